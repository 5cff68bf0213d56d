/*
 * Checks the fader control against what it draws and the events it raises. A fixture loads saved
 * properties, sizes and shows the fader, and counts its Scrolling signal. Tests then set values,
 * send mouse input through controlstesting and look for the knob picture in what the control
 * shows. The VolumeFader cases use the main window's saved volume fader at 90 × 22, while the
 * ShownFader cases load empty or hand-made property bags. The last tests check PropertyBag loading
 * and saving without showing anything.
 */
#include "controls/designvalues.h"
#include "controls/fader.h"
#include "controls/faderpictures.h"
#include "controls/propertybag.h"
#include "tests/controls/controlstesting.h"

#include <gtest/gtest.h>

using namespace controlstesting;

namespace {

// A grey in the control's packed form, with the same value in each byte;
// DrawsFrameTicksHalfMarkAndGroove compares it with QColor(0xC0, 0xC0, 0xC0).
constexpr long long grey = 0xC0C0C0;

// A fader shown at a size of its own, the saved properties loaded first.
class ShownFader : public ::testing::Test {
protected:
    void load(const PropertyBag& saved, QSize size) {
        fader.ReadProperties(saved);
        fader.resize(size);
        fader.show();
        // Connected after ReadProperties, so scrolls counts only what the test itself does.
        QObject::connect(&fader, &Fader::Scrolling, [this] { ++scrolls; });
    }
    // Whether `knob` is drawn at `at`, and nowhere else along the track.
    bool knobOnlyAt(const QImage& knob, QPoint at) {
        const QImage image = shown(fader);
        // Style 0 is the vertical fader, as VerticalFaderHasMaxAtTheTop shows; any other style
        // runs the track along x.
        const bool alongX = fader.Style() != 0;
        const int length = alongX ? image.width() : image.height();
        for (int i = 0; i < length; ++i) {
            const QPoint where = alongX ? QPoint(i, at.y()) : QPoint(at.x(), i);
            // This fails on a missing knob at `at` and also on a second knob anywhere else on that
            // line.
            if (drawnAt(image, knob, where) != (where == at)) return false;
        }
        return true;
    }
    // The knob pictures as the control ships them; drawnAt looks for these in the grab.
    const FaderPictures& pictures = FaderPictures::pristine();
    Fader fader;
    int scrolls = 0;
};

// The main window's volume fader: 90 x 22 pixels, horizontal, small knob, 0..100.
class VolumeFader : public ShownFader {
protected:
    VolumeFader() { load(controls::form1Fader1Properties(), {90, 22}); }
    bool knobAt(int x) { return knobOnlyAt(pictures.DraggerSourceH, {x, 1}); }
};

TEST_F(VolumeFader, KnobSitsAtTheValue) {
    // That is 0.79 of a pixel for each unit: from x 1 at value 0 to x 80 at value 100 is 79 pixels
    // over 100 units.
    EXPECT_EQ(fader.OneIncrement(), 0.79);
    for (auto [value, x] : {std::pair{0, 1}, {50, 40}, {100, 80}}) {
        fader.setValue(value);
        EXPECT_TRUE(knobAt(x)) << value;
    }
}

TEST_F(VolumeFader, LeftPressAndDragSetTheValue) {
    mouse(fader, QEvent::MouseButtonPress, {44, 10}, Qt::LeftButton, Qt::LeftButton);
    // The press alone sets the value and raises Scrolling once, before any move.
    EXPECT_EQ(fader.Value(), 49);
    EXPECT_EQ(scrolls, 1);
    drag(fader, {44, 10}); // raised again, though the value stays
    EXPECT_EQ(scrolls, 2);
    drag(fader, {86, 10});
    // Past the track's end the value stops at Max, 100, and the knob stops at its end, x 80.
    EXPECT_EQ(fader.Value(), 100);
    EXPECT_TRUE(knobAt(80));
    // Left of the groove's start the raw value is negative; the redraw makes it 0 before
    // the event.
    int seen = -1;
    QObject::connect(&fader, &Fader::Scrolling, [&] { seen = fader.Value(); });
    mouse(fader, QEvent::MouseButtonPress, {0, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(seen, 0);
}

TEST_F(VolumeFader, OtherButtonsAndDoubleClicksDoNothing) {
    fader.setValue(70);
    mouse(fader, QEvent::MouseButtonPress, {44, 10}, Qt::RightButton, Qt::RightButton);
    mouse(fader, QEvent::MouseButtonPress, {44, 10}, Qt::MiddleButton, Qt::MiddleButton);
    drag(fader, {44, 10}, Qt::RightButton);
    drag(fader, {44, 10}, Qt::LeftButton | Qt::RightButton);
    drag(fader, {44, 10}, Qt::NoButton);
    mouse(fader, QEvent::MouseButtonDblClick, {44, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(fader.Value(), 70);
    EXPECT_EQ(scrolls, 0);
}

// setValue accepts only numbers that fit in 16 bits, −32768 to 32767, and then holds them to
// 0..Max. Anything beyond 16 bits returns false and leaves the value at 30.
TEST_F(VolumeFader, ValueSetterHeldTo16BitsAndTheScale) {
    const struct {
        qint32 set;
        bool accepted;
        qint32 stored;
    } cases[] = {{150, true, 100},   {-5, true, 0},       {32767, true, 100}, {-32768, true, 0},
                 {40000, false, 30}, {-32769, false, 30}, {77, true, 77}};
    for (const auto& c : cases) {
        fader.setValue(30);
        EXPECT_EQ(fader.setValue(c.set), c.accepted) << c.set;
        EXPECT_EQ(fader.Value(), c.stored) << c.set;
    }
    // DrawPicAtValue holds the 16-bit value passed to it to the scale in place: 150 comes back as
    // 100.
    qint16 value = 150;
    fader.DrawPicAtValue(value);
    EXPECT_EQ(value, 100);
}

TEST_F(VolumeFader, MaxTakesEffectAtTheNextRedraw) {
    fader.setValue(100);
    // setMax alone does not redraw, so the knob stays at 80, where 100 of 100 put it. setTickMarks
    // redraws, and 100 of 200 then lands halfway, at 40.
    fader.setMax(200);
    EXPECT_TRUE(knobAt(80));
    fader.setTickMarks(true);
    EXPECT_TRUE(knobAt(40));
    fader.setMax(50);
    // A lower Max does not clamp the value either until a redraw; setHalfMark then holds 100 to
    // 50.
    EXPECT_EQ(fader.Value(), 100);
    fader.setHalfMark(true);
    EXPECT_EQ(fader.Value(), 50);
}

TEST_F(VolumeFader, NoScaleWithMaxZeroOrBelow) {
    for (qint32 max : {0, -5}) {
        fader.setMax(100);
        fader.setValue(30);
        fader.setMax(max);
        // The redraw after setMax(0) or setMax(-5) leaves the value alone, unlike a positive Max
        // below it. It also draws no knob and ignores presses.
        fader.setHalfMark(true);
        EXPECT_EQ(fader.OneIncrement(), std::nullopt) << max;
        EXPECT_EQ(fader.Value(), 30) << max;
        const QImage image = shown(fader);
        for (int x = 0; x < 90; ++x)
            EXPECT_FALSE(drawnAt(image, pictures.DraggerSourceH, {x, 1})) << max << " " << x;
        mouse(fader, QEvent::MouseButtonPress, {44, 10}, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(fader.Value(), 30) << max;
        EXPECT_EQ(scrolls, 0) << max;
    }
}

// At x 85 with Max 100000, the press falls on a value past 32767; the fader keeps 20 and raises
// nothing.
TEST_F(VolumeFader, AMouseValueBeyond16BitsKeepsTheValue) {
    fader.setValue(20);
    fader.setMax(100000);
    mouse(fader, QEvent::MouseButtonPress, {85, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(fader.Value(), 20);
    EXPECT_EQ(scrolls, 0);
}

TEST_F(VolumeFader, DrawsFrameTicksHalfMarkAndGroove) {
    fader.setBackColor(grey);
    fader.setValue(100);
    const QImage image = shown(fader);
    // Dark and white are the frame's two sides, black the ticks and the groove's top rows,
    // 0xE0E0E0 the half mark set by the loaded properties, and the grey back everything else.
    const QColor dark(0x40, 0x40, 0x40), white(Qt::white), black(Qt::black), back(0xC0, 0xC0, 0xC0);
    const QColor half(0xE0, 0xE0, 0xE0);
    const struct {
        int x, y;
        QColor colour;
    } expected[] = {
        {0, 0, dark},  {30, 0, dark},   {0, 10, dark},   {89, 10, white}, {30, 21, white}, // frame
        {4, 6, black}, {4, 16, black},  {4, 5, back},    {4, 17, back},   {9, 7, black},   // ticks every 5
        {3, 7, back},  {30, 10, black}, {30, 11, black}, {30, 12, white}, {30, 13, back},  // groove
        {44, 3, half}, {45, 3, half},   {43, 3, back},   {46, 3, back},                    // half mark
    };
    for (const auto& e : expected)
        EXPECT_EQ(image.pixelColor(e.x, e.y), e.colour) << e.x << "," << e.y;
    EXPECT_TRUE(knobAt(80));
}

TEST_F(VolumeFader, TickSpacingOfZeroOrLessDrawsNoTicks) {
    fader.setBackColor(grey);
    fader.setValue(100); // the knob out of the way, at the right end
    for (qint16 spacing : {0, -3}) {
        fader.setTickMarkCnt(spacing);
        const QImage image = shown(fader);
        // Row 7 holds the upper ticks; x stops short of 80, where the knob starts.
        for (int x = 1; x < 80; ++x)
            EXPECT_NE(image.pixelColor(x, 7), QColor(Qt::black)) << spacing << " " << x;
    }
    fader.setTickMarkCnt(10);
    const QImage image = shown(fader);
    // With a spacing of 10 the tick at x 9, seen with 5, is gone, and one stands at 14.
    EXPECT_EQ(image.pixelColor(14, 7), QColor(Qt::black));
    EXPECT_NE(image.pixelColor(9, 7), QColor(Qt::black));
}

TEST_F(ShownFader, VerticalFaderHasMaxAtTheTop) {
    load(PropertyBag{}, {22, 100});
    // An empty bag leaves Style 0, the vertical fader, and the size stays as given.
    EXPECT_EQ(fader.Style(), 0);
    EXPECT_EQ(fader.size(), QSize(22, 100));
    // Value 0 puts the knob at the bottom, y 90, and value 100 at the top, y 1.
    for (auto [value, y] : {std::pair{0, 90}, {50, 45}, {100, 1}}) {
        fader.setValue(value);
        EXPECT_TRUE(knobOnlyAt(pictures.DraggerSourceV, {1, y})) << value;
    }
    mouse(fader, QEvent::MouseButtonPress, {10, 50}, Qt::LeftButton, Qt::LeftButton);
    // y 50 on this 100-pixel track gives 49, as x 44 does on the volume fader.
    EXPECT_EQ(fader.Value(), 49);
    EXPECT_EQ(scrolls, 1);
}

TEST_F(ShownFader, KnobSizeTakesItsPictureAndTrackAtTheNextStyleChange) {
    // The large knob's rule holds at once; its picture and track wait for the style to be
    // set again (or a resize).
    load(PropertyBag{{"Style", 1}, {"Value", 50}}, {90, 22});
    fader.setButSz(1);
    EXPECT_TRUE(knobOnlyAt(pictures.DSH, {36, 1})); // 50 x (75 - 2) / 100
    fader.setStyle(1);
    EXPECT_TRUE(knobOnlyAt(pictures.DSH, {29, 1})); // 50 x (60 - 2) / 100
    mouse(fader, QEvent::MouseButtonPress, {44, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(fader.Value(), 50);
    // Back to the small knob's rule, still with the large picture and track.
    fader.setButSz(0);
    EXPECT_TRUE(knobOnlyAt(pictures.DSH, {33, 1})); // 50 x (60 + 4) / 100 + 1
}

TEST(Fader, LoadsTheMainWindowsVolumeFader) {
    Fader fader;
    fader.ReadProperties(controls::form1Fader1Properties());
    EXPECT_EQ(fader.Style(), 1);
    EXPECT_TRUE(fader.HalfMark());
    EXPECT_EQ(fader.HalfMarkColor(), 0xE0E0E0);
    EXPECT_EQ(fader.BackColor(), 0);
    EXPECT_EQ(fader.Max(), 100);
    EXPECT_EQ(fader.Value(), 0);
    EXPECT_TRUE(fader.TickMarks());
    EXPECT_EQ(fader.TickMarkCnt(), 5);
    EXPECT_EQ(fader.ButSz(), 0);
    fader.resize(90, 40);
    // Only the height is held, to 22; the width stays as asked.
    EXPECT_EQ(fader.size(), QSize(90, 22)); // 335 twips across
}

TEST(Fader, LoadOrderHoldsTheValueToTheLoadedMax) {
    Fader fader;
    // Max is applied before Value, so 40 is held to the loaded 10.
    fader.ReadProperties(PropertyBag{{"Max", 10}, {"Value", 40}});
    EXPECT_EQ(fader.Value(), 10);
}

TEST(Fader, SavesWhatDiffersFromTheDefaults) {
    Fader fader;
    fader.ReadProperties(PropertyBag{});
    PropertyBag defaults;
    fader.WriteProperties(defaults);
    // After an empty bag is loaded, every property holds its default, and none of these keys is
    // written.
    for (const char* key : {"Max", "Value", "Style", "HalfMark", "HalfMarkColor", "BackColor", "TickMarks",
                            "TickMarkCnt", "ButSz"})
        EXPECT_FALSE(defaults.contains(key)) << key;

    Fader volume;
    volume.ReadProperties(controls::form1Fader1Properties());
    // These are changed after loading, so the saved bag must carry them along with what came from
    // the main window's properties.
    volume.setValue(64);
    volume.setTickMarkCnt(7);
    PropertyBag saved;
    volume.WriteProperties(saved);
    Fader again;
    again.ReadProperties(saved);
    EXPECT_EQ(again.Value(), 64);
    EXPECT_EQ(again.TickMarkCnt(), 7);
    EXPECT_EQ(again.Style(), 1);
    EXPECT_EQ(again.HalfMarkColor(), 0xE0E0E0);
    EXPECT_EQ(again.BackColor(), 0);
}

} // namespace
