/*
 * Checks the slider control's values, events, size and drawing. The SeekBar fixture loads the main
 * window's seek bar, shows it at 249 × 20 and records every signal it raises by name in a
 * Recorder. Tests can then compare both the value and the order of Scroll, Change, Click,
 * DblClickValue and MouseUp. The Slider tests use fresh controls for the range the setters keep,
 * the qint32 extremes, the turning of the style and saving. The SliderDrawing tests read the
 * colour band and the track from grabbed pixels, against SliderPictures' pristine pictures.
 */
#include "controls/designvalues.h"
#include "controls/propertybag.h"
#include "controls/slider.h"
#include "controls/sliderpictures.h"
#include "tests/controls/controlstesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace controlstesting;

namespace {

// Packs a colour the way the slider's colour setters read it: red in the low byte and blue in the
// third. rgb(10, 20, 30) thus shows as QColor(10, 20, 30).
constexpr long long rgb(int red, int green, int blue) {
    return red | green << 8 | blue << 16;
}

// The main window's seek bar: 249 x 20 pixels, 0..100 from 0, snapping.
class SeekBar : public ::testing::Test {
protected:
    SeekBar() {
        slider.ReadProperties(controls::form1Slider1Properties());
        slider.resize(249, 20);
        slider.show();
        // One braced list of pairs needs a single pointer type, so it holds only these three
        // signals; DblClickValue and MouseUp take other parameters and are listened to one by one.
        for (auto [signal, name] :
             {std::pair{&Slider::Scroll, "Scroll"}, {&Slider::Change, "Change"}, {&Slider::Click, "Click"}})
            events.listen(&slider, signal, name);
        events.listen(&slider, &Slider::DblClickValue, "DblClickValue");
        events.listen(&slider, &Slider::MouseUp, "MouseUp");
    }
    // Row 8 crosses the colour band and the handle's straight left and right edges.
    static constexpr int bandRow = 8;

    // Whether the handle's left edge is at x: the handle's edge there, and the track
    // (the filled part) just left of it.
    bool handleAt(int x, const QColor& filled) {
        const QImage image = shown(slider);
        // The handle picture is drawn with its top at y 4, so image row 8 is the picture's row 4.
        const QImage& handle = SliderPictures::pristine().PicHandle;
        // This reads three pixels: the handle's first and last columns on the band row, and the
        // fill colour one pixel to the left, where the filled track must end.
        return image.pixelColor(x, bandRow) == handle.pixelColor(0, bandRow - 4) &&
               image.pixelColor(x + handle.width() - 1, bandRow) ==
                   handle.pixelColor(handle.width() - 1, bandRow - 4) &&
               image.pixelColor(x - 1, bandRow) == filled;
    }

    Slider slider;
    Recorder events;
};

TEST_F(SeekBar, HandleSitsAtTheValue) {
    // Both fore colours are the same, so the fill is one colour wherever the handle stands.
    slider.setForeColor(rgb(10, 20, 30));
    slider.setForeColor2(rgb(10, 20, 30));
    // Value 0 puts the handle's left edge at 10 and value 100 at 216, the two ends of the track on
    // 249 pixels.
    for (auto [value, left] : {std::pair{0, 10}, {50, 112}, {100, 216}}) {
        slider.setValue(value);
        EXPECT_TRUE(handleAt(left, QColor(10, 20, 30))) << value;
    }
}

// Setting the value the bar shows keeps its picture, unless the handle followed the mouse
// off the value's place: then it goes back there.
TEST_F(SeekBar, TheShownValueAgainKeepsThePictureOrPutsTheHandleBack) {
    // Without snap, the drag below leaves the handle under the mouse, off the place its value
    // would give it.
    slider.setSnap(false);
    slider.setValue(30);
    const QImage atThirty = shown(slider);
    // Setting the same value again changes nothing that shows.
    slider.setValue(30);
    EXPECT_EQ(shown(slider), atThirty);

    drag(slider, {96, 10});
    const int dragged = slider.Value();
    const QImage following = shown(slider);
    // Going through 0 first makes the next setValue a real change of value.
    slider.setValue(0);
    slider.setValue(dragged);
    const QImage atTheValue = shown(slider);
    EXPECT_NE(atTheValue, following);
    // Here the very same value, with no change in between, still brings the handle back.
    drag(slider, {96, 10});
    slider.setValue(dragged);
    EXPECT_EQ(shown(slider), atTheValue);
}

TEST_F(SeekBar, DragSetsTheValueUnderTheMouse) {
    // x 50 of 249 pixels gives 15 of 0..100, and the drag raises Scroll, then Change.
    drag(slider, {50, 10});
    EXPECT_EQ(slider.Value(), 15);
    EXPECT_EQ(events.names, QStringList({"Scroll", "Change"}));
    // Snapping: the handle stands where value 15 puts it, not under the mouse.
    slider.setForeColor(rgb(10, 20, 30));
    slider.setForeColor2(rgb(10, 20, 30));
    drag(slider, {50, 10});
    // Snapped, value 15 puts the left edge at 42, though the mouse is at 50.
    EXPECT_TRUE(handleAt(42, QColor(10, 20, 30)));
}

TEST_F(SeekBar, WithoutSnapTheHandleFollowsTheMouseBetweenTheCaps) {
    slider.setSnap(false);
    slider.setForeColor(rgb(10, 20, 30));
    slider.setForeColor2(rgb(10, 20, 30));
    drag(slider, {50, 10});
    EXPECT_TRUE(handleAt(40, QColor(10, 20, 30))); // centred on the mouse
    drag(slider, {2, 10});
    // Left of the track the value stops at Min and the handle at the left end, 10; far to the
    // right they stop at Max and 216.
    EXPECT_EQ(slider.Value(), 0);
    EXPECT_TRUE(handleAt(10, QColor(10, 20, 30)));
    drag(slider, {400, 10});
    EXPECT_EQ(slider.Value(), 100);
    EXPECT_TRUE(handleAt(216, QColor(10, 20, 30)));
    // A setter puts the handle back on the value.
    slider.setValue(50);
    EXPECT_TRUE(handleAt(112, QColor(10, 20, 30)));
}

TEST_F(SeekBar, EventsInTheOrderOfEachInput) {
    // Each case starts from 30 with the record cleared, and names the signals it must raise, in
    // order, and the value it must leave.
    const struct {
        const char* input;
        std::function<void(Slider&)> act;
        QStringList raised;
        qint32 value;
    } cases[] = {
        {"move without a button",
         [](Slider& s) {
             // A move changes the value only while the left button alone is held; every other set
             // of buttons leaves 30 and raises nothing.
             drag(s, {50, 10}, Qt::NoButton);
         },
         {},
         30},
        {"right-button drag",
         [](Slider& s) {
             drag(s, {50, 10}, Qt::RightButton);
         },
         {},
         30},
        {"middle-button drag",
         [](Slider& s) {
             drag(s, {50, 10}, Qt::MiddleButton);
         },
         {},
         30},
        {"two-button drag",
         [](Slider& s) {
             drag(s, {50, 10}, Qt::LeftButton | Qt::RightButton);
         },
         {},
         30},
        {"left drag, twice on one spot",
         [](Slider& s) {
             drag(s, {50, 10});
             drag(s, {50, 10});
         },
         {"Scroll", "Change", "Scroll", "Change"},
         15},
        {"left click",
         [](Slider& s) {
             // A click raises MouseUp, then Click, but leaves the value: neither its press nor its
             // release sets it.
             click(s, {50, 10});
         },
         {"MouseUp", "Click"},
         30},
        {"right click",
         [](Slider& s) {
             click(s, {50, 10}, Qt::RightButton);
         },
         {"MouseUp"},
         30},
        {"double click",
         [](Slider& s) {
             // The move sets the last mouse position, 50. After the first click's MouseUp and
             // Click, the double-click press takes the value from it and raises Scroll, Change and
             // DblClickValue.
             drag(s, {50, 10}, Qt::NoButton);
             doubleClick(s, {50, 10});
         },
         {"MouseUp", "Click", "Scroll", "Change", "DblClickValue", "MouseUp"},
         15},
        {"right arrow", [](Slider& s) { key(s, Qt::Key_Right); }, {"Change", "Scroll"}, 31},
        {"left arrow", [](Slider& s) { key(s, Qt::Key_Left); }, {"Change", "Scroll"}, 29},
        {"another key", [](Slider& s) { key(s, Qt::Key_Percent); }, {"Change", "Scroll"}, 30},
        {"up arrow", [](Slider& s) { key(s, Qt::Key_Up); }, {"Change", "Scroll"}, 30},
    };
    for (const auto& c : cases) {
        slider.setValue(30);
        events.names.clear();
        c.act(slider);
        // Keys raise Change before Scroll, the reverse of a drag. Every key raises both, even one
        // that leaves the value as it is, as Key_Up and Key_Percent do.
        EXPECT_EQ(events.names, c.raised) << c.input;
        EXPECT_EQ(slider.Value(), c.value) << c.input;
    }
}

TEST_F(SeekBar, DisabledIgnoresTheMouseButNotTheKeys) {
    // Only the mouse's setting of the value is switched off: the double click still raises
    // MouseUp, Click and DblClickValue, but no Scroll or Change.
    slider.setMouseEnabled(false);
    slider.setValue(30);
    events.names.clear();
    drag(slider, {50, 10});
    drag(slider, {50, 10}, Qt::NoButton);
    doubleClick(slider, {50, 10});
    EXPECT_EQ(events.names, QStringList({"MouseUp", "Click", "DblClickValue", "MouseUp"}));
    EXPECT_EQ(slider.Value(), 30);
    // The arrow keys still move the value by one.
    key(slider, Qt::Key_Right);
    EXPECT_EQ(slider.Value(), 31);
}

TEST_F(SeekBar, RightArrowAtMaxStaysAndStillReports) {
    slider.setValue(100);
    events.names.clear();
    // At Max the arrow leaves 100, yet it raises Change and Scroll as every key does.
    key(slider, Qt::Key_Right);
    EXPECT_EQ(slider.Value(), 100);
    EXPECT_EQ(events.names, QStringList({"Change", "Scroll"}));
}

TEST_F(SeekBar, MouseUpPassesButtonShiftAndTwips) {
    int button = 0, shift = 0;
    float x = 0, y = 0;
    QObject::connect(&slider, &Slider::MouseUp, [&](int b, int s, float bx, float by) {
        button = b;
        shift = s;
        x = bx;
        y = by;
    });
    mouse(slider, QEvent::MouseButtonPress, {50, 10}, Qt::MiddleButton, Qt::MiddleButton);
    mouse(slider, QEvent::MouseButtonRelease, {50, 10}, Qt::MiddleButton, Qt::NoButton,
          Qt::ShiftModifier | Qt::AltModifier);
    // The middle button arrives as 4, and Shift with Alt as 5.
    EXPECT_EQ(button, 4);
    EXPECT_EQ(shift, 5);
    // Positions arrive in twips, 15 to a pixel: 50 × 15 = 750 and 10 × 15 = 150.
    EXPECT_FLOAT_EQ(x, 750);
    EXPECT_FLOAT_EQ(y, 150);
}

TEST_F(SeekBar, DoubleClickTakesTheLastMousePosition) {
    drag(slider, {120, 10}, Qt::NoButton);
    // The press and release of the double click carry another position; the move counts.
    doubleClick(slider, {50, 10});
    // x 120 gives 49, where the 50 carried by the double click's own events would give 15.
    EXPECT_EQ(slider.Value(), 49);
}

TEST_F(SeekBar, AHandlerMaySetTheValueThroughDblClickValue) {
    // Drawn again (by a resize), a value out of range puts the handle at the nearer end of
    // the track, where Min or Max would put it, never beyond the control.
    for (auto [put, left] : {std::pair{12345, 216}, {-12345, 10}}) {
        const auto handler =
            QObject::connect(&slider, &Slider::DblClickValue, [put = put](qint32& value) { value = put; });
        // With the mouse switched off, the press sets nothing itself, so the value is only what
        // the handler wrote.
        slider.setMouseEnabled(false);
        events.names.clear();
        doubleClick(slider, {50, 10});
        QObject::disconnect(handler);
        EXPECT_EQ(slider.Value(), put); // as the handler put it: no range check
        EXPECT_FALSE(events.names.contains("Change"));
        // Two resizes that end at the same size force a redraw.
        slider.resize(250, 20);
        slider.resize(249, 20);
        EXPECT_TRUE(drawnAt(shown(slider), SliderPictures::pristine().PicHandle, {left, 4})) << put;
    }
}

TEST(Slider, SettersKeepTheRangeAndRaiseChange) {
    // A fresh slider starts at -100..100 with value 50. A new Max at or below Min becomes Min + 1,
    // and a new Min at or above Max becomes Max − 1; the value follows into the range. Every case
    // must raise Change at least once.
    const struct {
        const char* step;
        std::function<void(Slider&)> set;
        qint32 min, max, value;
    } cases[] = {
        {"value above Max", [](Slider& s) { s.setValue(150); }, -100, 100, 100},
        {"value below Min", [](Slider& s) { s.setValue(-500); }, -100, 100, -100},
        {"Max below Min", [](Slider& s) { s.setMax(-300); }, -100, -99, -99},
        {"Max at Min", [](Slider& s) { s.setMax(-100); }, -100, -99, -99},
        {"Max below the value", [](Slider& s) { s.setMax(20); }, -100, 20, 20},
        {"Min above Max", [](Slider& s) { s.setMin(300); }, 99, 100, 99},
        {"Min at Max", [](Slider& s) { s.setMin(100); }, 99, 100, 99},
        {"Min above the value", [](Slider& s) { s.setMin(70); }, 70, 100, 70},
        {"Min below the value", [](Slider& s) { s.setMin(0); }, 0, 100, 50},
        {"widest range",
         [](Slider& s) {
             s.setMax(std::numeric_limits<qint32>::max());
             s.setMin(std::numeric_limits<qint32>::min());
             s.setValue(std::numeric_limits<qint32>::max());
         },
         std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
         std::numeric_limits<qint32>::max()},
        {"Max at the lowest number",
         [](Slider& s) {
             s.setMin(std::numeric_limits<qint32>::min());
             // Max at the lowest qint32 has no room below Min, so it becomes Min + 1, with no
             // wrap.
             s.setMax(std::numeric_limits<qint32>::min());
         },
         std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::min() + 1,
         std::numeric_limits<qint32>::min() + 1},
    };
    for (const auto& c : cases) {
        Slider slider;
        // Sized like the seek bar, though never shown.
        slider.resize(249, 20);
        int changes = 0;
        QObject::connect(&slider, &Slider::Change, [&] { ++changes; });
        c.set(slider);
        EXPECT_EQ(slider.Min(), c.min) << c.step;
        EXPECT_EQ(slider.Max(), c.max) << c.step;
        EXPECT_EQ(slider.Value(), c.value) << c.step;
        EXPECT_GE(changes, 1) << c.step;
    }
}

TEST(Slider, EachColourOrRangeSetterRaisesOneChangeTheOthersNone) {
    Slider slider;
    int changes = 0;
    QObject::connect(&slider, &Slider::Change, [&] { ++changes; });
    // Each of these raises Change exactly once. That includes setValue(50) and setMax(100), which
    // match what a fresh slider already holds.
    const std::function<void()> raising[] = {
        [&] { slider.setBackColor(1); }, [&] { slider.setForeColor(1); }, [&] { slider.setForeColor2(1); },
        [&] { slider.setValue(50); },    [&] { slider.setMax(100); },     [&] { slider.setMin(-100); }};
    for (const auto& set : raising) {
        changes = 0;
        set();
        EXPECT_EQ(changes, 1);
    }
    changes = 0;
    // MouseEnabled, Snap and Style raise no Change.
    slider.setMouseEnabled(false);
    slider.setSnap(true);
    slider.setStyle(1);
    EXPECT_EQ(changes, 0);
}

TEST(Slider, ArrowAtTheLargestNumberStaysInRange) {
    Slider slider;
    slider.setMax(std::numeric_limits<qint32>::max());
    slider.setValue(std::numeric_limits<qint32>::max());
    // The value plus one at the largest qint32 would not fit, and the value stays where it was.
    key(slider, Qt::Key_Right);
    EXPECT_EQ(slider.Value(), std::numeric_limits<qint32>::max());
    slider.setMin(std::numeric_limits<qint32>::min());
    slider.setValue(std::numeric_limits<qint32>::min());
    key(slider, Qt::Key_Left);
    EXPECT_EQ(slider.Value(), std::numeric_limits<qint32>::min());
}

TEST(Slider, DragOverTheWidestRangeStaysInRange) {
    Slider slider;
    slider.setMax(std::numeric_limits<qint32>::max());
    slider.setMin(std::numeric_limits<qint32>::min());
    slider.resize(249, 20);
    // Max − Min here, 2^32 − 1, does not fit in a qint32, yet a drag past either end lands exactly
    // on Max or on Min.
    drag(slider, {1000, 10});
    EXPECT_EQ(slider.Value(), std::numeric_limits<qint32>::max());
    drag(slider, {-1000, 10});
    EXPECT_EQ(slider.Value(), std::numeric_limits<qint32>::min());
}

TEST(Slider, TurningTheStyleKeepsTheLongSideLong) {
    Slider slider;
    slider.resize(100, 20);
    // Turning the style swaps width and height: 100 × 20 becomes 20 × 100.
    slider.setStyle(1);
    EXPECT_EQ(slider.size(), QSize(20, 100));
    slider.resize(50, 30); // the cross size is fixed, the length has a minimum
    EXPECT_EQ(slider.size(), QSize(20, 63));
    slider.setStyle(0);
    // Back to horizontal, the 63-pixel minimum length now runs across.
    EXPECT_EQ(slider.size(), QSize(63, 20));
    slider.resize(10, 10);
    EXPECT_EQ(slider.size(), QSize(63, 20));
}

TEST(Slider, LoadsThroughTheSettersInTheSavedOrder) {
    // The value is read before the range: it is held to the default range first.
    Slider slider;
    slider.ReadProperties(PropertyBag{{"Value", 150}, {"Max", 200}});
    EXPECT_EQ(slider.Value(), 100);
    EXPECT_EQ(slider.Max(), 200);
    EXPECT_EQ(slider.Min(), -100);

    Slider seekBar;
    seekBar.ReadProperties(controls::form1Slider1Properties());
    EXPECT_EQ(seekBar.Min(), 0);
    EXPECT_EQ(seekBar.Max(), 100);
    EXPECT_EQ(seekBar.Value(), 0);
    EXPECT_TRUE(seekBar.Snap());
    EXPECT_TRUE(seekBar.MouseEnabled());
    EXPECT_EQ(seekBar.Style(), 0);
    EXPECT_EQ(seekBar.BackColor(), 0xFFFFFF);
    EXPECT_EQ(seekBar.ForeColor(), 0x80FFFF);
    EXPECT_EQ(seekBar.ForeColor2(), 0x80FFFF);
}

TEST(Slider, SavesWhatDiffersFromTheDefaults) {
    Slider slider;
    slider.ReadProperties(PropertyBag{});
    PropertyBag defaults;
    slider.WriteProperties(defaults);
    // When every property holds its default, none of these keys is written.
    for (const char* key :
         {"Value", "Max", "Min", "BackColor", "ForeColor", "ForeColor2", "Enabled", "Snap", "Style"})
        EXPECT_FALSE(defaults.contains(key)) << key;

    Slider seekBar;
    seekBar.ReadProperties(controls::form1Slider1Properties());
    // Style and MouseEnabled now differ from the loaded seek bar, and they come back along with
    // what it loaded.
    seekBar.setMouseEnabled(false);
    seekBar.setStyle(1);
    PropertyBag saved;
    seekBar.WriteProperties(saved);
    Slider again;
    again.ReadProperties(saved);
    EXPECT_EQ(again.Min(), 0);
    EXPECT_EQ(again.Value(), 0);
    EXPECT_EQ(again.ForeColor2(), 0x80FFFF);
    EXPECT_FALSE(again.MouseEnabled());
    EXPECT_EQ(again.Style(), 1);
}

// The colour band: rows 6 to 12 of the strips carry the control's colours, the rows
// above and below keep the track's shading.
TEST(SliderDrawing, BandColours) {
    Slider slider;
    slider.resize(249, 20);
    // Until the fore colours are set the fill is black; the empty part too.
    EXPECT_EQ(shown(slider).pixelColor(60, 9), QColor(Qt::black));
    slider.ReadProperties(PropertyBag{});
    slider.resize(249, 20); // loading squares the control: the place is given after
    EXPECT_EQ(shown(slider).pixelColor(60, 9), QColor(200, 50, 0)); // value 50 of -100..100

    slider.setMin(0);
    slider.setForeColor(rgb(200, 0, 0));
    slider.setForeColor2(rgb(0, 0, 200));
    slider.setBackColor(rgb(0, 255, 0));
    // With 0..100 and value 25, x 30 in the fill shows three parts ForeColor to one part
    // ForeColor2: 0.75 × 200 = 150 red and 0.25 × 200 = 50 blue. x 200, past the handle, shows
    // BackColor.
    slider.setValue(25);
    const QImage image = shown(slider);
    const QImage& strip = SliderPictures::pristine().PicFullFill;
    for (int row = 0; row < 20; ++row) {
        const bool band = row >= 6 && row <= 12;
        EXPECT_EQ(image.pixelColor(30, row), band ? QColor(150, 0, 50) : strip.pixelColor(0, row)) << row;
        EXPECT_EQ(image.pixelColor(200, row), band ? QColor(0, 255, 0) : strip.pixelColor(0, row)) << row;
    }
}

TEST(SliderDrawing, ABlendAbove255IsDrawnAs0) {
    // Dragging the vertical bar to its top puts the handle beyond the blend's end: the
    // share of ForeColor2 goes above 1.
    Slider slider;
    slider.setStyle(1);
    slider.resize(20, 100);
    slider.show();
    slider.setForeColor(rgb(0, 0, 0));
    slider.setForeColor2(rgb(255, 255, 255));
    // With snap off, the handle follows the mouse to the very top.
    drag(slider, {10, 0});
    EXPECT_EQ(slider.Value(), 100);
    // The pixel is black: with ForeColor black and ForeColor2 white, a ForeColor2 share above 1
    // gives a channel past 255, which is drawn as 0.
    EXPECT_EQ(shown(slider).pixelColor(9, 60), QColor(Qt::black));
    slider.setSnap(true); // on the value, the same handle position blends to white
    drag(slider, {10, 0});
    EXPECT_EQ(shown(slider).pixelColor(9, 60), QColor(Qt::white));
}

TEST(SliderDrawing, VerticalTrackFillsFromTheBottom) {
    Slider slider;
    slider.ReadProperties(PropertyBag{{"Style", 1}, {"Min", 0}, {"Value", 0}});
    slider.resize(20, 200);
    slider.setForeColor(rgb(255, 0, 0));
    slider.setForeColor2(rgb(255, 0, 0));
    slider.setBackColor(rgb(0, 0, 255));
    slider.setValue(50);
    const QImage image = shown(slider);
    const SliderPictures& pictures = SliderPictures::pristine();
    // The end pictures: PicUp at the top, and PicDown with its top at y 189.
    EXPECT_TRUE(drawnAt(image, pictures.PicUp, {0, 0}));
    EXPECT_TRUE(drawnAt(image, pictures.PicDown, {0, 200 - 11}));
    // Value 50 of 0..100 on 200 pixels: the handle's top edge 108 above the bottom.
    EXPECT_EQ(image.pixelColor(9, 200 - 108 - 1), QColor(0, 0, 255));
    // 19 rows below the handle's top lies the filled part in ForeColor, red; the fill runs from
    // the bottom up to the handle.
    EXPECT_EQ(image.pixelColor(9, 200 - 108 + 19), QColor(255, 0, 0));
    // The vertical handle is PicHandle2, drawn with its left edge at x 4 and its top at the
    // handle's top.
    EXPECT_EQ(image.pixelColor(4, 200 - 108 + 8), pictures.PicHandle2.pixelColor(0, 8));
}

} // namespace
