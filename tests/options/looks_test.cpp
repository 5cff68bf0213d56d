/*
 * Drives the settings window's look menus and dialogs, then checks the stored settings row, the
 * app look globals and what the main window's controls show. Each test opens the settings window
 * through the OptionsTest fixture. It then triggers menu entries or calls handlers directly.
 * Answers to colour, font, file and message dialogs are queued on prompter beforehand, in the
 * order the handlers ask for them. Pictures are compared as images through picture and shown,
 * which bring a file and a pixmap to one pixel format. Command1_Click is used as Save and
 * Command3_Click as Cancel, to see which changes reach the stored settings.
 */
#include "tests/options/optionstest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "options/Options.h"
#include "options/themes.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/twips.h"
#include "platform/shell/shell.h"
#include "player/mediastrip.h"
#include "tests/support/testenv.h"
#include "windows/Statistics.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace {

using forms::px;

// Fixture adding skin checks: buttons and skinFiles are parallel lists, so index i pairs a control
// with the file it must show, and showsSkin relies on both holding ten entries.
class Looks : public OptionsTest {
protected:
    // The ten button pictures of the main window, in the order the skin files name them.
    static std::vector<const QLabel*> buttons(const form1& window) {
        return {window.Image12, window.Image5, window.Image13, window.Image4,  window.Image7,
                window.Image2,  window.Image8, window.Image3,  window.Image11, window.Image10};
    }
    // File names in the same order as buttons, in up and down pairs: index 0 and 1 are the mode
    // pictures for Image12 and Image5, 2 and 3 the options pictures, and so on.
    static QStringList skinFiles() {
        return {"mode-up.gif", "mode-dn.gif",  "options-up.gif", "options-dn.gif", "left-up.gif",
                "left-dn.gif", "right-up.gif", "right-dn.gif",   "q-up.gif",       "q-dn.gif"};
    }
    // Whether the main window shows the ten pictures of the skin folder `skin`.
    ::testing::AssertionResult showsSkin(const QString& skin) const {
        // Expected pictures are read from the asset path, not through app::skinpath, so the check
        // does not lean on the path the code under test built.
        const QString folder = shell::assetPath("skins/" + skin);
        const auto images = buttons(main());
        // Stops at the first mismatch and names that file, so a failure points to one button
        // picture rather than the whole set.
        for (int i = 0; i < 10; ++i)
            if (shown(images[i]) != picture(folder + '/' + skinFiles()[i]))
                return ::testing::AssertionFailure()
                       << qPrintable(skinFiles()[i]) << " is not from " << qPrintable(folder);
        return ::testing::AssertionSuccess();
    }
    // Writes an 8x8 picture of one colour, giving a background file with known pixels; ASSERT_TRUE
    // in a void helper returns only from the helper, so the calling test keeps running if the save
    // fails.
    static void solid(const QString& path, Qt::GlobalColor colour) {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(path));
    }
};

TEST_F(Looks, EachSkinEntrySwapsTheTenButtonPictures) {
    // Pairs each menu caption with the folder name stored in the row; most differ only by a hyphen
    // for the space, but Original maps to Default.
    const std::pair<const char*, const char*> skins[] = {
        {"Black Vista", "Black-Vista"}, {"Base-Line", "Base-Line"},   {"Metal-Bar", "Metal-Bar"},
        {"Original", "Default"},        {"Grey-Face", "Grey-Face"},   {"Warm", "Warm"},
        {"Rainbow", "Rainbow"},         {"Clear Blue", "Clear-Blue"}, {"Red-Fire", "Red-Fire"},
        {"Purple", "Purple"},           {"Chrome", "Chrome"},         {"Green Thing", "Green-Thing"},
    };
    Options& options = open();
    for (const auto& [caption, folder] : skins) {
        QAction* skin = entry(options.mnuskin, caption);
        ASSERT_TRUE(skin) << caption;
        // Each entry is triggered twice and must show the same skin both times, so it acts as a
        // selection, not a toggle.
        skin->trigger();
        EXPECT_EQ(options.Data1.boxes.skin, folder);
        // app::skinpath is expected under the program folder with a trailing slash.
        EXPECT_EQ(app::skinpath, shell::programFolder() + "/skins/" + folder + "/");
        EXPECT_TRUE(showsSkin(folder));
        skin->trigger(); // twice is once
        EXPECT_TRUE(showsSkin(folder));
    }
    // Only the last skin triggered, Green Thing, reaches column v18 on Save.
    options.Command1_Click();
    EXPECT_EQ(setting("v18"), "Green-Thing");
}

TEST_F(Looks, SkinButtonsTakeTheColoursOfTheBoxesOntoEveryAlbumName) {
    Options& options = open();
    // The grid must hold three album names, one per album added in SetUp, so the loop below covers
    // every slot.
    ASSERT_EQ(main().X, 3);
    // Colour numbers use the BBGGRR layout noted further down: 255 is 0x0000FF, red, and 65280 is
    // 0x00FF00, green, which the labels and Frame2 must then show.
    options.Data1.boxes.textColour = "255";
    options.Data1.boxes.panelColour = "65280";
    options.skinbuttons();
    EXPECT_EQ(app::textcolour, "255");
    EXPECT_EQ(app::panelcolour, "65280");
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ((*main().Label1)[slot]->palette().color(QPalette::WindowText), QColor(Qt::red)) << slot;
    EXPECT_EQ(forms::BackColor(main().Frame2), QColor(Qt::green));
}

TEST_F(Looks, UserInstalledIsOfferedWhenTheUserHasASkin) {
    Options& options = open();
    // With no skins/User folder the entry starts hidden.
    EXPECT_FALSE(options.mnubutuser->isVisible());
    // The window is unloaded and opened again after the ten Chrome pictures are copied into
    // skins/User, so the new folder is seen as the window opens.
    forms::Unload(options);
    ASSERT_TRUE(QDir().mkpath(programFolder + "/skins/User"));
    for (const QString& file : skinFiles())
        ASSERT_TRUE(
            QFile::copy(programFolder + "/skins/Chrome/" + file, programFolder + "/skins/User/" + file));
    Options& again = open();
    EXPECT_TRUE(again.mnubutuser->isVisible());
    again.mnubutuser->trigger();
    EXPECT_EQ(again.Data1.boxes.skin, "User");
    EXPECT_TRUE(app::skinpath.endsWith("/skins/User/"));
    EXPECT_TRUE(showsSkin("User"));
}

TEST_F(Looks, FrameBordersToggleThePanelLook) {
    Options& options = open();
    // Borders start on, so the first trigger turns them off; Picture1 is checked for the off state
    // and Picture2 for the on state.
    ASSERT_TRUE(options.mnuborders->isChecked());
    options.mnuborders->trigger();
    EXPECT_EQ(options.Data1.boxes.borders, "False");
    EXPECT_EQ(main().Picture1->frameStyle(), QFrame::NoFrame);
    options.mnuborders->trigger();
    EXPECT_EQ(options.Data1.boxes.borders, "True");
    EXPECT_TRUE(options.mnuborders->isChecked());
    EXPECT_EQ(main().Picture2->frameStyle(), QFrame::Panel | QFrame::Raised);
}

TEST_F(Looks, TheRightPanelTakesTheBackgroundShownNow) {
    Options& options = open();
    // Turning the option on copies whatever Image6 shows into Image9; turning it off clears Image9
    // to a null pixmap.
    options.mnupanelimage->trigger();
    EXPECT_EQ(options.Data1.boxes.panelImage, "True");
    EXPECT_EQ(shown(main().Image9), shown(main().Image6));
    options.mnupanelimage->trigger();
    EXPECT_EQ(options.Data1.boxes.panelImage, "False");
    EXPECT_TRUE(main().Image9->pixmap().isNull());
}

// Each theme writes its seven columns, paints the main window at once and shows its
// skin and panel look; one after another, only the last one's values remain.
TEST_F(Looks, EachThemeSetsItsWholeLook) {
    Options& options = open();
    options.mnupanelimage->trigger(); // the right panel shows the background too
    // Themes come from options::themes(), so the test follows that table rather than fixed values;
    // SCOPED_TRACE tags each failure with the theme caption.
    for (const options::Theme& theme : options::themes()) {
        SCOPED_TRACE(qPrintable(theme.caption));
        QAction* chosen = entry(options.mnuthemes, theme.caption);
        ASSERT_TRUE(chosen);
        chosen->trigger();
        const settings::Row& boxes = options.Data1.boxes;
        // A background of None is stored as is; any other background is stored as a path under the
        // program folder.
        const bool none = theme.background == "None";
        EXPECT_EQ(boxes.background, none ? "None" : programFolder + '/' + theme.background);
        EXPECT_EQ(boxes.panelColour, QString::number(theme.panel));
        EXPECT_EQ(boxes.textColour, QString::number(theme.text));
        EXPECT_EQ(boxes.backColour, QString::number(theme.window));
        EXPECT_EQ(boxes.skin, theme.skin);
        EXPECT_EQ(boxes.borders, theme.borders ? "True" : "False");
        EXPECT_EQ(options.mnuborders->isChecked(), theme.borders);
        // The ripper picture is expected as a path under the program folder for every theme.
        EXPECT_EQ(boxes.ripPicture, programFolder + '/' + theme.ripper);
        // panelImage stays True through every theme because it was switched on before the loop.
        EXPECT_EQ(boxes.panelImage, "True");

        // Unlike the colour pickers, a theme updates the app globals at once, so app::panelcolour
        // already holds the theme's number before any Save.
        EXPECT_EQ(app::panelcolour, QString::number(theme.panel));
        EXPECT_EQ(app::textcolour, QString::number(theme.text));
        EXPECT_EQ(app::backcolour, QString::number(theme.window));
        EXPECT_EQ(forms::BackColor(&main()), forms::colourFromNumber(theme.window));
        EXPECT_EQ(forms::BackColor(main().Picture1), forms::colourFromNumber(theme.panel));
        EXPECT_EQ(main().SongsTidy->palette().color(QPalette::Text), forms::colourFromNumber(theme.text));
        EXPECT_EQ(main().Picture1->frameStyle(),
                  theme.borders ? QFrame::Panel | QFrame::Raised : QFrame::NoFrame);
        EXPECT_TRUE(showsSkin(theme.skin));
        // With no picture, all three pictures are cleared, the settings window's preview Image1
        // included.
        if (none) {
            EXPECT_TRUE(main().Image6->pixmap().isNull());
            EXPECT_TRUE(main().Image9->pixmap().isNull());
            EXPECT_TRUE(options.Image1->pixmap().isNull());
        } else {
            const QImage background = picture(programFolder + '/' + theme.background);
            EXPECT_EQ(shown(main().Image6), background);
            EXPECT_EQ(shown(main().Image9), background);
            EXPECT_EQ(shown(options.Image1), background);
        }
    }
    // Only the last theme's values are saved: marble, base-line and drape are expected from the
    // last entry of themes().
    options.Command1_Click();
    EXPECT_EQ(setting("Val5"), programFolder + "/files/marble.jpg");
    EXPECT_EQ(setting("v18"), "base-line");
    EXPECT_EQ(setting("spare"), "False");
    EXPECT_EQ(setting("sp2"), programFolder + "/files/drape.jpg");
    EXPECT_EQ(app::rippicpath, programFolder + "/files/drape.jpg");
}

TEST_F(Looks, AThemeLeavesTheRightPanelEmptyWhenItsOptionIsOff) {
    Options& options = open();
    // The panel picture option is not turned on first, so Image9 stays empty while Image6 still
    // takes gradient.jpg.
    entry(options.mnuthemes, "Blue Shade")->trigger();
    EXPECT_TRUE(main().Image9->pixmap().isNull());
    EXPECT_EQ(shown(main().Image6), picture(programFolder + "/files/gradient.jpg"));
}

TEST_F(Looks, CoolBlackAlsoBlackensTheSettingsWindowButNotItsMenus) {
    Options& options = open();
    // Cool Black paints the settings window black, but its menu bar must keep the application
    // palette's Window and ButtonText colours.
    entry(options.mnuthemes, "Cool Black")->trigger();
    EXPECT_EQ(forms::BackColor(&options), QColor(Qt::black));
    EXPECT_EQ(options.menus->palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(options.menus->palette().color(QPalette::ButtonText),
              QApplication::palette().color(QPalette::ButtonText));
}

// A theme goes through all its steps: a picture it cannot read is only left as it was.
TEST_F(Looks, AThemeWithAMissingPictureStillAppliesTheRest) {
    // Removing metal.jpg before opening makes Metal Box's picture unreadable; the stored path
    // still names it while Image6 keeps the picture it had.
    ASSERT_TRUE(QFile::remove(programFolder + "/files/metal.jpg"));
    form1& start = main();
    const QImage before = shown(start.Image6);
    Options& options = open();
    entry(options.mnuthemes, "Metal Box")->trigger();
    EXPECT_EQ(shown(start.Image6), before);
    EXPECT_EQ(options.Data1.boxes.background, programFolder + "/files/metal.jpg");
    EXPECT_EQ(app::panelcolour, "11053224");
    EXPECT_TRUE(showsSkin("metal-bar"));
    EXPECT_EQ(start.Picture1->frameStyle(), QFrame::Panel | QFrame::Raised);
}

// A theme without a picture, saved after one with a picture: the main window and the
// windows opened later show no background picture, only the panel colour.
TEST_F(Looks, ASavedThemeWithoutAPictureLeavesNoBackgroundAnywhere) {
    form1& start = main();
    // Each theme is saved in its own opening of the window, so the second save replaces the
    // first's background path with None.
    for (const char* theme : {"Metal Box", "Cool Black"}) {
        Options& options = open();
        entry(options.mnuthemes, QString::fromLatin1(theme))->trigger();
        options.Command1_Click();
    }
    EXPECT_EQ(setting("Val5"), "None");
    EXPECT_TRUE(start.Image6->pixmap().isNull());
    EXPECT_EQ(app::bgimagepath, "None");
    // Statistics is opened only after the saves, to show that a window reading the stored settings
    // gets no picture either.
    const Statistics& statistics = Statistics::open(start);
    EXPECT_TRUE(statistics.Image2->pixmap().isNull());
    EXPECT_TRUE(statistics.Picture6->pixmap().isNull());
}

TEST_F(Looks, AThemeThenCancelKeepsOnlyItsBordersAndRipperPicture) {
    form1& start = main();
    const QImage background = shown(start.Image6);
    Options& options = open();
    entry(options.mnuthemes, "Red or dead")->trigger();
    // After Cancel, Val2 and app::panelcolour both hold 12556358, Val5 and v18 keep their stored
    // values, and the background and Default skin are back, yet sp2 holds drape.jpg.
    options.Command3_Click();
    EXPECT_EQ(setting("Val2"), "12556358");
    EXPECT_EQ(setting("Val5"), "");
    EXPECT_EQ(setting("v18"), "Default");
    EXPECT_EQ(setting("spare"), "False");
    EXPECT_EQ(setting("sp2"), programFolder + "/files/drape.jpg");
    EXPECT_EQ(app::panelcolour, "12556358");
    EXPECT_EQ(shown(start.Image6), background);
    EXPECT_TRUE(showsSkin("Default"));
}

TEST_F(Looks, ColourPickersWriteTheirColumnAndPaintTheMainWindow) {
    Options& options = open();
    form1& window = main();
    // Three colour answers, consumed in call order by bc, bc1 and mnutextcol_Click.
    prompter->answerColour(QColor(0, 0, 255))
        .answerColour(QColor(0, 128, 0))
        .answerColour(QColor(255, 255, 0));
    // Blue, QColor(0, 0, 255), is stored as 0xFF0000 because the column keeps colours as
    // &H00BBGGRR with blue in the high byte; green gives 0x008000 and yellow 0x00FFFF the same
    // way.
    options.bc();
    EXPECT_EQ(options.Data1.boxes.panelColour, QString::number(0xFF0000)); // &H00BBGGRR
    EXPECT_EQ(forms::BackColor(window.Picture2), QColor(0, 0, 255));
    EXPECT_EQ(forms::BackColor(options.Picture1), QColor(0, 0, 255));
    EXPECT_EQ(app::panelcolour, "12556358"); // until "Save" rebuilds the grid
    options.bc1();
    EXPECT_EQ(options.Data1.boxes.backColour, QString::number(0x008000));
    EXPECT_EQ(forms::BackColor(&window), QColor(0, 128, 0));
    EXPECT_EQ(forms::BackColor(options.Text1), QColor(0, 128, 0));
    options.mnutextcol_Click();
    EXPECT_EQ(options.Data1.boxes.textColour, QString::number(0x00FFFF));
    // The loop covers window.X slots, the number of album names shown.
    for (int slot = 0; slot < window.X; ++slot)
        EXPECT_EQ((*window.Label1)[slot]->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(window.LblPlaying->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    // The dialog opens on the colour it gave last.
    ASSERT_EQ(prompter->prompts().size(), 3u);
    // Prompt 1 (bc1) opened on blue, the answer to prompt 0, and prompt 2 on green, so each picker
    // starts on the last colour given, whichever picker gave it.
    EXPECT_EQ(prompter->prompts()[1].colour, QColor(0, 0, 255));
    EXPECT_EQ(prompter->prompts()[2].colour, QColor(0, 128, 0));

    // Only after Save does app::panelcolour take the new value and the main window's Command1 turn
    // blue.
    options.Command1_Click();
    EXPECT_EQ(setting("Val2"), QString::number(0xFF0000));
    EXPECT_EQ(app::panelcolour, QString::number(0xFF0000));
    EXPECT_EQ(forms::BackColor(window.Command1), QColor(0, 0, 255));
}

TEST_F(Looks, TextColourReachesTheFirstAlbumNameOfAnEmptyGrid) {
    Options& options = open();
    // With X at 0 a loop over the shown slots would run zero times, yet slot 0 must still be
    // painted.
    main().X = 0;
    prompter->answerColour(QColor(Qt::red));
    options.mnutextcol_Click();
    EXPECT_EQ((*main().Label1)[0]->palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST_F(Looks, CancelledDialogsChangeNothing) {
    Options& options = open();
    const settings::Row before = options.Data1.boxes;
    const QColor window = forms::BackColor(&main());
    const QFont names = (*main().Label1)[0]->font();
    // Each handler below gets one cancel answer: nullopt for the three colours and two fonts, an
    // empty path for the file picker.
    prompter->answerColour(std::nullopt).answerColour(std::nullopt).answerColour(std::nullopt);
    prompter->answerFont(std::nullopt).answerFont(std::nullopt).answerOpenFile("");
    options.bc();
    options.bc1();
    options.mnutextcol_Click();
    options.mnualbtxt_Click();
    options.mnusonglisttxt_Click();
    options.backimage();
    // Compares every listed column through its member pointer, so a column added to
    // settings::columns() is checked without changing the test.
    for (const settings::Column& column : settings::columns())
        EXPECT_EQ(options.Data1.boxes.*column.value, before.*column.value) << qPrintable(column.name);
    EXPECT_EQ(forms::BackColor(&main()), window);
    EXPECT_EQ((*main().Label1)[0]->font(), names);
}

TEST_F(Looks, FontSizesAreWrittenWithAPointWhateverTheLocale) {
    const QLocale before;
    // A German default locale writes decimals with a comma, so 10.5 would come out as 10,5 if the
    // handler formatted through the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Options& options = open();
    QFont chosen("DejaVu Sans");
    chosen.setPointSizeF(10.5);
    QFont whole("DejaVu Sans", 12);
    prompter->answerFont(chosen).answerFont(whole);
    options.mnusonglisttxt_Click();
    options.mnualbtxt_Click();
    // The default locale is restored right after the handlers run, before any ASSERT below could
    // return early.
    QLocale::setDefault(before);
    EXPECT_EQ(options.Data1.boxes.listFontSize, "10.5");
    EXPECT_EQ(options.Data1.boxes.captionFontSize, "12");
    EXPECT_EQ(main().SongsTidy->font().pointSizeF(), 10.5);
    EXPECT_EQ((*main().Label1)[0]->font().pointSizeF(), 12.0);
    ASSERT_EQ(prompter->prompts().size(), 2u);
    // The first font dialog is expected to open on Arial 9.
    EXPECT_EQ(prompter->prompts()[0].font.family(), "Arial");
    EXPECT_EQ(prompter->prompts()[0].font.pointSize(), 9);

    // The rebuilt grid shows the sizes as chosen, on every album name.
    options.Command1_Click();
    // Column v12 holds the list font size, written with a point.
    EXPECT_EQ(setting("v12"), "10.5");
    EXPECT_EQ(main().SongsTidy->font().pointSizeF(), 10.5);
    EXPECT_EQ((*main().Label1)[2]->font().pointSizeF(), 12.0);
}

TEST_F(Looks, TheBackgroundPictureIsStoredOnlyOnceShown) {
    Options& options = open();
    const QString good = testenv::home() + "/sky.png";
    solid(good, Qt::cyan);
    const QImage sky = picture(good);
    // A .jpg file holding plain text, which no image reader accepts.
    const QString bad = testenv::home() + "/notes.jpg";
    QFile text(bad);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    // The unreadable file draws a message box, answered OK, and leaves the stored background empty
    // and app::bgimagepath different from that path.
    prompter->answerOpenFile(bad).answerMsgBox(prompts::vbOK);
    options.backimage();
    EXPECT_EQ(options.Data1.boxes.background, "");
    EXPECT_NE(app::bgimagepath, bad);
    ASSERT_EQ(prompter->prompts().size(), 2u);
    // The first prompt is the open-file dialog; its filter string and start folder are checked as
    // recorded.
    EXPECT_EQ(prompter->prompts()[0].filter, "All image files (*.bmp,*.jpg,*.pcx)|*.BMP;*.JPG;*.PCX|");
    EXPECT_EQ(prompter->prompts()[0].startFolder, programFolder);
    EXPECT_TRUE(prompter->prompts()[1].text.contains(bad));

    // A readable file draws no message box, so only the file answer is queued.
    prompter->answerOpenFile(good);
    options.backimage();
    EXPECT_EQ(options.Data1.boxes.background, good);
    EXPECT_EQ(app::bgimagepath, good);
    EXPECT_EQ(shown(main().Image6), sky);
    EXPECT_EQ(shown(options.Image1), sky);
}

TEST_F(Looks, BehaviourTogglesStoreTheirNewState) {
    Options& options = open();
    // Each toggle is paired with its row column through a member pointer; the column must then
    // hold the opposite of the checked state read before the trigger.
    const std::pair<QAction*, std::optional<QString> settings::Row::*> toggles[] = {
        {options.mnuscroll, &settings::Row::noScroll},
        {options.mnubounce, &settings::Row::bounce},
        {options.mnujukerand, &settings::Row::jukeRandom},
        {options.mnujukeshuff, &settings::Row::jukeShuffle},
        {options.mnuplayshuffled, &settings::Row::playlistShuffle},
        {options.mnuautoplay, &settings::Row::autoPlay},
    };
    for (const auto& [toggle, box] : toggles) {
        const bool was = toggle->isChecked();
        toggle->trigger();
        EXPECT_EQ(options.Data1.boxes.*box, was ? "False" : "True") << qPrintable(toggle->text());
    }
    // mnuautoplay also switches main().autoplay at once.
    EXPECT_TRUE(main().autoplay);
    // mnupromote clears app::jukeedit, which SetUp set to true.
    options.mnupromote->trigger();
    EXPECT_FALSE(app::jukeedit);
    // After Cancel, Val3, Val4 and sp3 keep their stored values, while jukeedit stays false and a
    // reopened window shows promote unchecked.
    options.Command3_Click();
    EXPECT_EQ(setting("Val3"), "True");
    EXPECT_EQ(setting("Val4"), "False");
    EXPECT_EQ(setting("sp3"), "True");
    EXPECT_FALSE(app::jukeedit); // not stored, and in force until the next start
    EXPECT_FALSE(open().mnupromote->isChecked());
}

TEST_F(Looks, TheMediaPlayersOwnInterfaceSwitchesAtOnce) {
    Options& options = open();
    form1& window = main();
    options.usewinmed->trigger();
    EXPECT_EQ(options.Data1.boxes.ownInterface, "True");
    EXPECT_FALSE(window.media1View->isHidden());
    EXPECT_TRUE(window.Picture3->isHidden());
    // Timer2 stops while the player's own interface is shown.
    EXPECT_FALSE(window.Timer2->isActive());
    // Picture3 is moved away first, so switching back must put it at 120 by 360 twips, turned into
    // pixels by px.
    forms::setTop(window.Picture3, 2000);
    options.usewinmed->trigger();
    EXPECT_EQ(options.Data1.boxes.ownInterface, "False");
    EXPECT_TRUE(window.media1View->isHidden());
    EXPECT_FALSE(window.Picture3->isHidden());
    EXPECT_EQ(window.Picture3->pos(), QPoint(px(120), px(360)));
    EXPECT_TRUE(window.Timer2->isActive());
}

TEST_F(Looks, CoverSizePresets) {
    const struct {
        const char* screen;
        const char* normal;
        const char* large;
        const char* normalGap;
        const char* largeGap;
    } presets[] = {
        {"Screens at 1024x678", "1500", "2300", "120", "140"},
        {"Screens at 1280x1024", "2450", "2450", "240", "240"},
        {"Screens at 1440x900", "2100", "3000", "160", "140"},
        {"Screens at 1680x1050", "3200", "3800", "140", "120"},
    };
    Options& options = open();
    for (const auto& preset : presets) {
        QAction* screen = entry(options.mnucovesz, preset.screen);
        ASSERT_TRUE(screen && screen->menu()) << preset.screen;
        // Each size choice shows one message box, so two OK answers are queued per screen.
        prompter->answerMsgBox(prompts::vbOK).answerMsgBox(prompts::vbOK);
        entry(screen->menu(), "Normal")->trigger();
        EXPECT_EQ(options.Text1->text(), preset.normal);
        EXPECT_EQ(options.Text2->text(), preset.normalGap);
        entry(screen->menu(), "Large")->trigger();
        EXPECT_EQ(options.Text1->text(), preset.large);
        EXPECT_EQ(options.Text2->text(), preset.largeGap);
    }
    EXPECT_EQ(prompter->prompts().back().text,
              "Cover art will resize after this window is closed.  You can choose your own cover size by "
              "experimenting with the manual cover and gap size option");
    EXPECT_EQ(prompter->prompts().back().title, "Varlow");
    // Image2 is still 2300 twips wide although Text1 now holds 3800.
    EXPECT_EQ(options.Image2->width(), px(2300)); // the preview waits for "OK"

    prompter->answerMsgBox(prompts::vbOK);
    // The manual entry only shows advice and leaves Text1 at the last preset, 3800, which Save
    // writes to Setting and to the first cover's width.
    options.mnuscreenother->trigger();
    EXPECT_TRUE(prompter->prompts().back().text.startsWith("Use the controls on this window"));
    EXPECT_EQ(options.Text1->text(), "3800");
    options.Command1_Click();
    EXPECT_EQ(setting("Setting"), "3800");
    EXPECT_EQ((*main().Image1)[0]->width(), px(3800));
}

} // namespace
