#include "tests/options/optionstest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "options/Options.h"
#include "platform/db/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/twips.h"
#include "platform/shell/shell.h"
#include "tables/settingsrow.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>

#include <unistd.h>

namespace {

using forms::px;

class Window : public OptionsTest {};

TEST_F(Window, OpensColouredFromTheMainWindowWithTheRowInItsBoxes) {
    setSetting("v14", "Shuffle");
    setSetting("Val4", "False");
    setSetting("v20", "True");
    form1& start = main();
    forms::setBackColor(start.Frame2, Qt::darkGreen);
    forms::setForeColor((*start.Label1)[0], Qt::yellow);
    Options& options = open();
    EXPECT_TRUE(options.isVisible());
    EXPECT_EQ(options.Caption(), "Varlow Settings");
    EXPECT_EQ(forms::BackColor(&options), QColor(Qt::darkGreen));
    for (const QWidget* label : {options.Label6, options.Label7, options.Label9, options.Label19})
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::yellow));

    EXPECT_EQ(options.Text1->text(), "2300");
    EXPECT_EQ(options.Text2->text(), "140");
    EXPECT_EQ(options.Image2->size(), QSize(px(2300), px(2300)));
    EXPECT_EQ(options.Label5->y(), px(2300 + 340));
    EXPECT_FALSE(options.Image2->pixmap().isNull());
    EXPECT_FALSE(options.mnubounce->isChecked());
    EXPECT_TRUE(options.mnuplayshuffled->isChecked());
    EXPECT_TRUE(options.mnuborders->isChecked());
    EXPECT_TRUE(options.mnupromote->isChecked());
    EXPECT_TRUE(options.mnushuuf1->isChecked());
    EXPECT_FALSE(options.mnunorm1->isChecked() || options.mnujuke1->isChecked());
    EXPECT_FALSE(options.mnubutuser->isVisible());
    // Swatches and boxes in the colours of the row (panel 12556358, window 7823400).
    EXPECT_EQ(forms::BackColor(options.Picture1), forms::colourFromNumber(12556358));
    EXPECT_EQ(forms::BackColor(options.Picture2), forms::colourFromNumber(7823400));
    EXPECT_EQ(forms::BackColor(options.Text1), forms::colourFromNumber(12556358));
    // The row's white text would not read on the panel colour (3.2:1): the box's is black.
    EXPECT_EQ(options.Text1->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(shown(options.Image1), shown(start.Image6));
}

TEST_F(Window, AStartModeOfNoKnownNameChecksNone) {
    setSetting("v14", "Sometimes");
    Options& options = open();
    EXPECT_FALSE(options.mnunorm1->isChecked() || options.mnujuke1->isChecked() ||
                 options.mnushuuf1->isChecked());
}

TEST_F(Window, OkKeepsTheCoverSizeWithinItsLimitsAndWritesNothing) {
    const struct {
        const char* typed;
        const char* kept;
        int preview;
    } cases[] = {
        {"1200", "1500", 1500}, {"7000", "5000", 5000}, {"3000", "3000", 3000},
        {"1500", "1500", 1500}, {"big", "1500", 1500},  {"", "1500", 1500},
    };
    Options& options = open();
    for (const auto& c : cases) {
        options.Text1->setText(c.typed);
        options.Command2_Click();
        EXPECT_EQ(options.Text1->text(), c.kept) << c.typed;
        EXPECT_EQ(options.Image2->size(), QSize(px(c.preview), px(c.preview))) << c.typed;
        EXPECT_EQ(options.Label5->y(), px(c.preview + 340)) << c.typed;
    }
    EXPECT_TRUE(options.isVisible());
    EXPECT_EQ(setting("Setting"), "2300");
}

// "Save" stores the numbers as typed (no limits) and keeps the stored value for a box
// that holds no number; the grid is laid out again at once.
TEST_F(Window, SaveStoresTypedNumbersAndRebuildsTheGrid) {
    const struct {
        const char* size;
        const char* gap;
        const char* storedSize;
        const char* storedGap;
        int shownSize;
    } cases[] = {
        {"800", "120", "800", "120", 800},      {"3000", "-60", "3000", "-60", 3000},
        {"many", "200", "2300", "200", 2300},   {"2600", "wide", "2600", "140", 2600},
        {" 1700 ", "90", " 1700 ", "90", 1700},
    };
    for (const auto& c : cases) {
        setSetting("Setting", "2300");
        setSetting("Val1", "140");
        Options& options = open();
        options.Text1->setText(c.size);
        options.Text2->setText(c.gap);
        options.Command1_Click();
        EXPECT_FALSE(forms::isLoaded<Options>());
        EXPECT_EQ(setting("Setting"), c.storedSize) << c.size;
        EXPECT_EQ(setting("Val1"), c.storedGap) << c.gap;
        EXPECT_EQ((*main().Image1)[0]->width(), px(c.shownSize)) << c.size;
        EXPECT_EQ(main().X > 0, true);
    }
}

// A cover size far beyond any screen: "Save" stores it as typed, yet the grid applies no
// more than its panel fits, and the window, opened again or cancelled, shows no more
// than its room either.
TEST_F(Window, AHugeCoverSizeIsStoredButShownNoLargerThanItsRoom) {
    Options& options = open();
    options.Text1->setText("999999");
    options.Command1_Click();
    EXPECT_EQ(setting("Setting"), "999999");
    const QSize panel = main().Picture1->size();
    const int fits = std::min(panel.width(), panel.height());
    EXPECT_EQ((*main().Image1)[0]->width(), fits);

    Options& again = open();
    EXPECT_EQ(again.Text1->text(), "999999");
    EXPECT_EQ(again.Image2->size(), QSize(px(5000), px(5000)));
    again.Command3_Click();
    EXPECT_EQ((*main().Image1)[0]->size(), QSize(fits, fits));
}

TEST_F(Window, SaveWritesEveryBoundColumnAndReadsItBack) {
    Options& options = open();
    // The volume is the main window's, the music folder the scanner's and the ripper's,
    // the article the rescan's: the window has no box for them.
    auto bound = [](const settings::Column& column) {
        return &column.name != &settings::column::volume && &column.name != &settings::column::musicFolder &&
               &column.name != &settings::column::article;
    };
    settings::Row typed = options.Data1.boxes;
    int n = 0;
    for (const settings::Column& column : settings::columns())
        if (bound(column)) typed.*column.value = QStringLiteral("%1-%2").arg(column.name).arg(++n);
    // Values the grid build can apply, so the rebuild after "Save" stays quiet.
    typed.panelColour = "255";
    typed.backColour = "65280";
    typed.textColour = "16711680";
    typed.noScroll = typed.bounce = typed.jukeRandom = typed.jukeShuffle = typed.panelImage = "True";
    typed.playlistShuffle = typed.ownInterface = typed.borders = typed.autoPlay = "True";
    typed.listFontSize = "11";
    typed.captionFontSize = "12.5";
    typed.startMode = "JukeMode";
    typed.skin = "Chrome";
    const settings::Row before = *options.Data1.read;
    options.Data1.boxes = typed;
    options.Text1->setText("2700");
    options.Text2->setText("150");
    options.Command1_Click();

    typed.coverSize = "2700";
    typed.gap = "150";
    for (const settings::Column& column : settings::columns())
        EXPECT_EQ(setting(column.name), bound(column) ? *(typed.*column.value) : *(before.*column.value))
            << qPrintable(column.name);
    Options& again = open();
    EXPECT_EQ(again.Data1.boxes.background, typed.background);
    EXPECT_EQ(again.Data1.boxes.ripPicture, typed.ripPicture);
    EXPECT_EQ(again.Text1->text(), "2700");
    EXPECT_TRUE(again.mnuautoplay->isChecked());
    EXPECT_TRUE(again.mnujuke1->isChecked());
    EXPECT_EQ(app::rippicpath, *typed.ripPicture);
}

// Only what the window changed is written: the volume that the main window stored while
// the window was open stays, and so does a column changed by another window.
TEST_F(Window, WritesOnlyTheColumnsItChanged) {
    Options& options = open();
    setSetting("v16", 77);
    setSetting("Val2", "255");
    options.mnubounce->trigger();
    options.Command1_Click();
    EXPECT_EQ(setting("v16"), "77");
    EXPECT_EQ(setting("Val2"), "255");
    EXPECT_EQ(setting("Val4"), "False");
}

TEST_F(Window, CancelPutsTheUndoCopyBackAndKeepsTheToggles) {
    form1& start = main();
    const QColor panel = forms::BackColor(start.Frame2);
    Options& options = open();
    options.Text1->setText("4000");
    options.Text2->setText("300");
    prompter->answerColour(QColor(Qt::red));
    options.bc();
    EXPECT_EQ(forms::BackColor(start.Frame2), QColor(Qt::red));
    options.startMode("JukeMode");
    options.mnubounce->trigger();
    options.mnuborders->trigger();
    options.Command3_Click();

    EXPECT_FALSE(forms::isLoaded<Options>());
    EXPECT_EQ(setting("Setting"), "2300");
    EXPECT_EQ(setting("Val1"), "140");
    EXPECT_EQ(setting("Val2"), "12556358");
    EXPECT_EQ(setting("v14"), "Normal");
    EXPECT_EQ(setting("Val4"), "False"); // toggled from "True", and kept
    EXPECT_EQ(setting("spare"), "False");
    EXPECT_EQ(app::panelcolour, "12556358");
    EXPECT_EQ(forms::BackColor(start.Frame2), panel);
    EXPECT_EQ(start.Picture1->frameStyle(), QFrame::NoFrame); // the flat look stays too
}

TEST_F(Window, TheTitleBarCloseIsCancel) {
    Options& options = open();
    options.Text1->setText("4000");
    options.mnujukerand->trigger();
    options.close();
    EXPECT_FALSE(forms::isLoaded<Options>());
    EXPECT_EQ(setting("Setting"), "2300");
    EXPECT_EQ(setting("v15"), "True");
}

// Qt activates the window again after each of its own dialogs: what the boxes hold and
// the undo copy survive that.
TEST_F(Window, TheRowIsBoundOncePerOpening) {
    Options& options = open();
    options.Text1->setText("4000");
    options.mnubounce->trigger();
    setSetting("Setting", "1800");
    options.Form_Activate();
    EXPECT_EQ(options.Text1->text(), "4000");
    EXPECT_FALSE(options.mnubounce->isChecked());
    EXPECT_EQ(options.undo.coverSize, "2300");
    options.open(); // "Settings" chosen again while the window is open
    EXPECT_EQ(options.Text1->text(), "4000");
    options.Command3_Click();
    EXPECT_EQ(setting("Setting"), "1800");
}

// A rescan replaces the library file while the window is open: what the window writes
// then goes to the new file, never to the old one.
TEST_F(Window, WritesGoToTheLibraryThatReplacedTheOldOne) {
    Options& options = open();
    const QString old = libraryPath() + ".old";
    // A second name for the old file, which stays when the rescan replaces the first.
    ASSERT_EQ(::link(QFile::encodeName(libraryPath()).constData(), QFile::encodeName(old).constData()), 0);
    const QString rebuilt = libraryPath() + ".new";
    ASSERT_TRUE(QFile::copy(libraryPath(), rebuilt));
    setSetting("Setting", "1900", rebuilt);
    ASSERT_TRUE(QFile::remove(libraryPath()) && QFile::rename(rebuilt, libraryPath()));

    options.mnubounce->trigger();
    options.Command1_Click();
    EXPECT_EQ(setting("Val4"), "False");
    EXPECT_EQ(setting("Setting"), "1900");
    auto stale = db::Database::OpenDatabase(old);
    auto row = stale ? stale->OpenRecordset("SELECT Val4 FROM Settings") : nullptr;
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(0), "True");
}

TEST_F(Window, ASettingsRowThatCannotBeWrittenIsReported) {
    Options& options = open();
    options.mnubounce->trigger();
    QFile::remove(libraryPath());
    prompter->answerMsgBox(prompts::vbOK);
    options.Command1_Click();
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_TRUE(prompter->prompts()[0].text.startsWith("Varlow could not keep its settings"));
}

TEST_F(Window, CancelRestoresTheBackgroundAsTheGridShowsItAndTheSkinButtons) {
    form1& start = main();
    const QImage background = shown(start.Image6);
    ASSERT_FALSE(background.isNull());
    Options& options = open();
    options.mnupanelimage->trigger();
    EXPECT_EQ(shown(start.Image9), background);
    options.skinEntry("Chrome");
    const QString painting = testenv::home() + "/painting.png";
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(painting));
    prompter->answerOpenFile(painting);
    options.backimage();
    EXPECT_EQ(shown(start.Image6).pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(app::bgimagepath, painting);

    options.Command3_Click();
    EXPECT_EQ(shown(start.Image6), background); // "" is the program's own picture
    EXPECT_EQ(app::bgimagepath, shell::assetPath("files/vis.jpg"));
    EXPECT_TRUE(start.Image9->pixmap().isNull()); // the right panel option is off again
    EXPECT_TRUE(app::skinpath.endsWith("/Default/"));
    EXPECT_EQ(shown(start.Image12), picture(shell::assetPath("skins/Default/mode-up.gif")));
}

TEST_F(Window, CancelAppliesTheSkinButtonsEvenWhenTheBackgroundIsGone) {
    const QString gone = testenv::home() + "/gone.jpg";
    setSetting("Val5", gone);
    form1& start = main();
    Options& options = open();
    options.skinEntry("Chrome");
    options.Command3_Click();
    EXPECT_TRUE(start.Image6->pixmap().isNull());
    EXPECT_TRUE(app::skinpath.endsWith("/Default/"));
}

TEST_F(Window, ASavedStartModeIsTheModeOfTheNextStart) {
    Options& options = open();
    options.mnushuuf1->trigger();
    EXPECT_TRUE(options.mnushuuf1->isChecked());
    EXPECT_FALSE(options.mnunorm1->isChecked() || options.mnujuke1->isChecked());
    options.formsetup(); // a theme or any refresh shows the mode chosen, not the stored one
    EXPECT_TRUE(options.mnushuuf1->isChecked());
    options.Command1_Click();
    EXPECT_EQ(setting("v14"), "Shuffle");
    EXPECT_EQ(main().Mode, "Normal");

    forms::reset();
    EXPECT_EQ(main().Mode, "Shuffle");
}

} // namespace
