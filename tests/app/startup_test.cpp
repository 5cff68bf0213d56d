/*
 * Exercises the start of the program, which runs the first time the main window is fetched with
 * forms::get<form1>(): the library is found, or copied from the tracks.dat template in
 * programFolder, or rebuilt from a built-in schema, and an empty library leads through DialogStart
 * into the tagscan scanner. Modal windows are driven by callbacks queued with later(), which run
 * inside the modal loop the start is blocked in; message boxes are answered beforehand through
 * prompter and read afterwards. checksum and textOrderOf inspect the library file from outside the
 * program, and PaintedNotices records which top-level labels get painted during a start. The
 * screen is 800 pixels wide here, as the layout and resolution checks show.
 */
#include "tests/support/uitest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/tagscan.h"
#include "options/themes.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/sqlfunctions.h"
#include "platform/db/statement.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/twips.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "tests/support/readability.h"
#include "tests/support/testenv.h"
#include "windows/DialogStart.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// A SHA-256 of the file's bytes; equal checksums taken before and after a start show that the
// start left the file as it was.
QByteArray checksum(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class Startup : public UiTest {
protected:
    // A library in the data folder that already holds one track.
    void libraryWithOneSong() {
        prepareLibrary();
        addSong({QStringLiteral("A - B"), QStringLiteral("One")});
    }
};

TEST_F(Startup, FirstStartCopiesTheTemplateAndLeadsIntoTheScanner) {
    // The third argument writes into the template in programFolder, not the library, so the music
    // folder reaches the new library only by the copy.
    setSetting(QStringLiteral("Val6"), QStringLiteral("/music/Bob's"), programFolder + QStringLiteral("/tracks.dat"));
    // Only the cover-size message is expected; anything more fails the size check at the end.
    prompter->answerMsgBox(prompts::vbOK); // the cover-size message after the scanner
    bool sawDialog = false;
    bool sawScanPage = false;
    // Runs once DialogStart is up and blocking the start; main.X reads 1 here and 0 at the end,
    // after the rebuild that follows the scanner.
    later([&] {
        ASSERT_TRUE(forms::isLoaded<DialogStart>());
        DialogStart& start = forms::get<DialogStart>();
        sawDialog = start.isVisible() && start.isModal() &&
                    start.Caption() == QStringLiteral("Varlow - Getting Started:") &&
                    start.Label1->text().startsWith(QStringLiteral("Welcome!  Varlow has detected"));
        EXPECT_FALSE(forms::get<tagscan>().Command8->isEnabled());
        EXPECT_EQ(forms::get<form1>().X, 1);
        // Queued before OK is pressed, so it runs once the scanner shows modally after the welcome
        // dialog closes; unloading the scanner ends its loop and lets the start go on.
        later([&] {
            tagscan& scanner = forms::get<tagscan>();
            sawScanPage = scanner.isVisible() && scanner.isModal() && scanner.Picture4->isVisible() &&
                          !scanner.Picture7->isVisible() && scanner.textpath->text() == QStringLiteral("/music/Bob's") &&
                          scanner.Caption() == QStringLiteral("Varlow Library Database");
            forms::Unload(scanner);
        });
        start.OKButton->click();
    });

    // Returns only after both modal windows have been closed by the callbacks above.
    form1& main = forms::get<form1>();

    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(sawScanPage);
    EXPECT_FALSE(forms::isLoaded<DialogStart>());
    EXPECT_EQ(app::dbpathvar, libraryPath());
    EXPECT_TRUE(QFile::exists(libraryPath()));
    EXPECT_EQ(main.X, 0); // rebuilt from the library the scanner left: still empty
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_TRUE(prompter->prompts()[0].text.contains(QStringLiteral("screen resolution of 800-800 : - you can")));
    EXPECT_EQ(setting(QStringLiteral("Setting")), QStringLiteral("2300"));
    EXPECT_EQ(setting(QStringLiteral("Val1")), QStringLiteral("140"));
    EXPECT_EQ(main.genre, QStringLiteral("VarlowFalse"));
    EXPECT_EQ(main.Mode, QStringLiteral("Normal"));
    EXPECT_EQ(app::apptitle, QStringLiteral("Varlow"));
    EXPECT_EQ(ended, 0);
}

TEST_F(Startup, ClickOnTheWelcomeTextEndsTheProgramWithoutTheScanner) {
    prompter->answerMsgBox(prompts::vbOK);
    // Clicking the welcome text must request the end at once, with the scanner never shown; the
    // dialog is then unloaded here so its modal loop ends and the start can return.
    later([&] {
        DialogStart& start = forms::get<DialogStart>();
        start.Label1->Click();
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(forms::get<tagscan>().isVisible());
        forms::Unload(start); // the test's stand-in for the program's end
    });
    forms::get<form1>();
    EXPECT_EQ(ended, 1);
}

// Mode is read from v14, and the checksum shows the start rewrote nothing in a library that
// already holds a track.
TEST_F(Startup, LibraryWithTracksShowsNoDialogAndIsLeftAsItWas) {
    libraryWithOneSong();
    setSetting(QStringLiteral("v14"), QStringLiteral("Shuffle"));
    const QByteArray before = checksum(libraryPath());

    form1& main = forms::get<form1>();

    EXPECT_FALSE(forms::isLoaded<DialogStart>());
    EXPECT_TRUE(prompter->prompts().empty());
    EXPECT_EQ(checksum(libraryPath()), before);
    EXPECT_EQ(main.X, 1);
    EXPECT_EQ(main.Mode, QStringLiteral("Shuffle"));
}

// The version of the text order the library at path is stamped with.
int textOrderOf(const QString& path) {
    const auto library = db::Connection::open(path, db::Connection::Mode::Existing, nullptr);
    db::Statement stamp(library->handle(), QStringLiteral("PRAGMA user_version"));
    return stamp.next() ? stamp.text(0).toInt() : -1;
}

// The texts of the windows of one label that are painted while it lives, and the stamp of
// the library at each paint.
class PaintedNotices : public QObject {
public:
    // The filter is application-wide and lives exactly as long as this object, so its scope
    // decides which paints get recorded.
    explicit PaintedNotices(const QString& library) : library(library) { qApp->installEventFilter(this); }
    ~PaintedNotices() override { qApp->removeEventFilter(this); }

    QStringList texts;
    QList<int> stamps;

protected:
    // Only paints of labels that are windows of their own are recorded, each with the library's
    // stamp read at that very moment; returning false lets the paint go ahead.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* label = qobject_cast<QLabel*>(watched);
        if (event->type() == QEvent::Paint && label && label->isWindow()) {
            texts << label->text();
            stamps << textOrderOf(library);
        }
        return false;
    }

private:
    QString library;
};

// A library that must be brought up to date first (here: re-indexed in this version's text
// order) takes seconds when large, before the window shows: a notice on the screen says so
// meanwhile, and is gone once the library is open. The next start has nothing to tell.
TEST_F(Startup, BringingTheLibraryUpToDateIsToldOnTheScreenMeanwhile) {
    libraryWithOneSong();
    {
        const auto library = db::Connection::open(libraryPath(), db::Connection::Mode::Existing, nullptr);
        // A stamp of 0 forces the start to bring the library up to date; the block closes this
        // connection before the start opens the file.
        ASSERT_TRUE(library && library->execute(QStringLiteral("PRAGMA user_version = 0"), nullptr));
    }
    const QString notice = QStringLiteral("Bringing the library up to date...");
    {
        const PaintedNotices painted(libraryPath());
        forms::get<form1>();
        // The first paint of the notice is the one checked, so its stamp must still be 0, proving
        // the notice appeared before the work began.
        const qsizetype at = painted.texts.indexOf(notice);
        ASSERT_GE(at, 0) << qPrintable(painted.texts.join(u'|'));
        EXPECT_EQ(painted.stamps[at], 0) << "painted before the library is brought up to date";
    }
    // After the start the stamp has been raised to the current text order.
    EXPECT_EQ(textOrderOf(libraryPath()), db::textOrderVersion);
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        const auto* label = qobject_cast<const QLabel*>(window);
        EXPECT_FALSE(label && label->text() == notice) << "the notice is gone";
    }

    // forms::reset lets the next get run a whole start again, now over a library whose stamp is
    // current, so no notice should be painted.
    forms::reset();
    const PaintedNotices painted(libraryPath());
    forms::get<form1>();
    EXPECT_FALSE(painted.texts.contains(notice));
}

TEST_F(Startup, StartModeIsTakenAsStored) {
    libraryWithOneSong();
    setSetting(QStringLiteral("v14"), QStringLiteral("jukemode"));
    // The stored text is taken as the mode as it stands, even though it is not one of the mode
    // names used elsewhere.
    EXPECT_EQ(forms::get<form1>().Mode, QStringLiteral("jukemode"));
}

TEST_F(Startup, NullStartModeLeavesNormal) {
    libraryWithOneSong();
    // A Null v14 leaves the mode at its default of Normal.
    setSetting(QStringLiteral("v14"), QVariant());
    EXPECT_EQ(forms::get<form1>().Mode, QStringLiteral("Normal"));
}

TEST_F(Startup, MissingTemplateIsReplacedByTheBuiltInSchema) {
    // With no template file, the library has to come from the built-in schema, with exactly one
    // Settings row.
    QFile::remove(programFolder + QStringLiteral("/tracks.dat"));
    prompter->answerMsgBox(prompts::vbOK);
    // The new library is empty, so the welcome dialog appears, and closing it ends the modal wait.
    later([] { forms::Unload(forms::get<DialogStart>()); });

    forms::get<form1>();

    auto library = db::Database::OpenDatabase(libraryPath());
    ASSERT_TRUE(library);
    auto settings = library->OpenRecordset(QStringLiteral("SELECT * FROM Settings"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->RecordCount(), 1);
    ASSERT_EQ(prompter->prompts().size(), 1u); // only the cover-size message
}

TEST_F(Startup, DamagedTemplateIsReplacedByTheBuiltInSchema) {
    QFile broken(programFolder + QStringLiteral("/tracks.dat"));
    // The template exists but holds text instead of a database, so copying it would give an
    // unusable library.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("this is no database");
    broken.close();
    prompter->answerMsgBox(prompts::vbOK);
    later([] { forms::Unload(forms::get<DialogStart>()); });

    forms::get<form1>();

    EXPECT_TRUE(db::Database::OpenDatabase(libraryPath()));
}

// A file already at the library path that is no library is reported once, naming the path, and its
// bytes are kept; no welcome dialog follows.
TEST_F(Startup, ExistingFileThatIsNoLibraryIsReportedOnceAndKept) {
    QDir().mkpath(QFileInfo(libraryPath()).path());
    QFile junk(libraryPath());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("my precious data");
    junk.close();
    const QByteArray before = checksum(libraryPath());
    prompter->answerMsgBox(prompts::vbOK);

    forms::get<form1>();

    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts()[0].title, QStringLiteral("Varlow"));
    EXPECT_TRUE(prompter->prompts()[0].text.contains(libraryPath()));
    EXPECT_EQ(checksum(libraryPath()), before);
    EXPECT_FALSE(forms::isLoaded<DialogStart>());
}

// The data folder cannot be made (a file stands in its place): the message names what
// failed, and the window still has the look of a new library: skin, colours, player.
TEST_F(Startup, DataFolderThatCannotBeMadeIsReportedAndTheWindowKeepsItsLook) {
    // A plain file is created where the data folder belongs, so making the folder must fail.
    const QString folder = QFileInfo(libraryPath()).path();
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompter->answerMsgBox(prompts::vbOK);

    form1& main = forms::get<form1>();

    ASSERT_EQ(prompter->prompts().size(), 1u);
    const QString text = prompter->prompts()[0].text;
    // The message names the folder and the reason for the failure, not the later failure to find
    // the library file inside it.
    EXPECT_TRUE(text.contains(QStringLiteral("Cannot create the folder ") + folder + QStringLiteral(": ")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Could not find file"))) << text.toStdString();
    EXPECT_FALSE(forms::isLoaded<DialogStart>());
    EXPECT_FALSE(main.Image12->pixmap().isNull()); // the default skin's buttons
    // The colours are compared with the values colourFromNumber gives for the stored numbers, not
    // with literal colours.
    EXPECT_EQ(forms::BackColor(main.Picture1), forms::colourFromNumber(12556358));
    EXPECT_EQ(forms::BackColor(&main), forms::colourFromNumber(7823400));
    EXPECT_FALSE(main.Picture3->isHidden());
    EXPECT_TRUE(main.Timer2->isActive());
    EXPECT_EQ(main.X, 0);
}

TEST_F(Startup, DataFolderWithoutLibraryGetsTheTemplate) {
    // The folder exists but holds no library, so the template is copied in and the welcome dialog
    // follows.
    QDir().mkpath(QFileInfo(libraryPath()).path());
    prompter->answerMsgBox(prompts::vbOK);
    later([] { forms::Unload(forms::get<DialogStart>()); });
    forms::get<form1>();
    EXPECT_TRUE(db::Database::OpenDatabase(libraryPath()));
}

TEST_F(Startup, LayoutFollowsTheScreen) {
    libraryWithOneSong();
    form1& main = forms::get<form1>();
    const int W = main.Width();
    const int H = main.Height();
    // 800 pixels at 15 twips each; px rounds twips to the nearest pixel.
    EXPECT_EQ(W, 800 * 15);
    // Twips land on the nearest pixel.
    using forms::px;
    // Traced with W = 12000: Frame2 starts at px(8000), and 8000 / 15 = 533.3 gives 533;
    // Picture1's width px(7600) is 506.7, giving 507.
    EXPECT_EQ(main.Frame2->x(), px(W - 4000));
    EXPECT_EQ(main.Frame2->y(), px(-100));
    EXPECT_EQ(main.Frame2->height(), px(H));
    EXPECT_EQ(main.Picture1->geometry(), QRect(px(200), px(200), px(W - 4400), px(H - 2200)));
    EXPECT_EQ(main.Image6->geometry(), QRect(0, 0, px(W - 4400), px(H - 2200)));
    EXPECT_EQ(main.Picture2->x(), px(200));
    EXPECT_EQ(main.Picture2->width(), px(W - 4400));
    // Picture2 sits 400 twips below Picture1's height, measured back in twips from the pixel
    // height.
    EXPECT_EQ(main.Picture2->y(), px(forms::Height(main.Picture1) + 400));
    const int strip = forms::Width(main.Picture2);
    EXPECT_EQ(main.Image3->x(), px(strip - 1500));
    EXPECT_EQ(main.Image8->x(), px(strip - 1500));
    EXPECT_EQ(main.Image2->x(), px(strip - 2800));
    EXPECT_EQ(main.Image7->x(), px(strip - 2800));
    for (QLabel* button : {main.Image12, main.Image13, main.Image4, main.Image5, main.Image2, main.Image11,
                           main.Image10, main.Image3, main.Image8, main.Image7})
        EXPECT_EQ(button->y(), px(160));
    // The track list runs down to 800 twips above the bottom of Frame2.
    EXPECT_EQ(main.SongsTidy->height(),
              px(forms::Height(main.Frame2) - forms::Top(main.SongsTidy) - 800));
    EXPECT_FALSE(main.ImagePic->pixmap().isNull()); // the logo at rest
}

TEST_F(Startup, ClosingUnloadsEveryOtherWindow) {
    libraryWithOneSong();
    form1& main = forms::get<form1>();
    // The scanner is shown over the main window and DialogStart is loaded, so unloading the main
    // window has two other windows to close.
    forms::get<tagscan>().Show(&main);
    forms::get<DialogStart>();

    forms::Unload(main);

    EXPECT_TRUE(forms::loadedForms().empty());
}

// Started on a saved theme with nothing playing, the transport shows stopped from the
// first paint: Play live, Pause and Stop greyed, and greyed so that they look it.
TEST_F(Startup, TheTransportShowsStoppedAfterASavedTheme) {
    libraryWithOneSong();
    // Each saved theme is written into the four settings before a fresh start, and is traced so
    // that a failure names it.
    for (const options::Theme& theme : options::themes()) {
        SCOPED_TRACE(theme.caption.toStdString());
        setSetting(settings::column::panelColour, QString::number(theme.panel));
        setSetting(settings::column::textColour, QString::number(theme.text));
        setSetting(settings::column::backColour, QString::number(theme.window));
        setSetting(settings::column::skin, theme.skin);
        form1& main = forms::get<form1>();
        main.show();
        // grab forces a full paint, so the state is checked as it is first drawn.
        main.grab();
        EXPECT_TRUE(main.Command1->isEnabled());
        for (const QPushButton* button : {main.Command2, main.Command4}) {
            EXPECT_FALSE(button->isEnabled()) << qPrintable(button->toolTip());
            const QPalette& palette = button->palette();
            const QColor greyed = palette.color(QPalette::Disabled, QPalette::ButtonText);
            // The disabled text must differ from the active text and reach a contrast of at least
            // 3.0 against the button colour, so greyed buttons visibly look greyed.
            EXPECT_NE(greyed, palette.color(QPalette::Active, QPalette::ButtonText))
                << qPrintable(button->toolTip());
            EXPECT_GE(readability::contrast(greyed, palette.color(QPalette::Button)), 3.0)
                << qPrintable(button->toolTip());
        }
        forms::Unload(main);
        // Windows scheduled for deletion by the unload are deleted now, before the next theme
        // starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Startup, CleantagscanHidesEveryTaskPanel) {
    libraryWithOneSong();
    form1& main = forms::get<form1>();
    tagscan& scanner = forms::get<tagscan>();
    // Every panel is shown first, so a panel that cleantagscan does not hide fails the check.
    for (QWidget* panel : {scanner.Picture3, scanner.genrebox, scanner.Picture4, scanner.Picture5, scanner.Picture6,
                           scanner.Picture7, scanner.Frame4})
        panel->show();
    main.cleantagscan();
    for (QWidget* panel : {scanner.Picture3, scanner.genrebox, scanner.Picture4, scanner.Picture5, scanner.Picture6,
                           scanner.Picture7, scanner.Frame4})
        EXPECT_TRUE(panel->isHidden());
}

} // namespace

namespace {

// A library of an older version, whose Settings table lacks columns of today, gets them
// with the template's values and keeps every setting it had.
TEST_F(Startup, AnOlderLibraryKeepsItsSettings) {
    // Val2 and v18 get non-default values, to show the start keeps them while adding the two
    // dropped columns back.
    libraryWithOneSong();
    setSetting(QStringLiteral("Val2"), QStringLiteral("255"));
    setSetting(QStringLiteral("v18"), QStringLiteral("base-line"));
    {
        auto library = db::Database::OpenDatabase(libraryPath());
        ASSERT_TRUE(library);
        // The two columns are dropped after the settings were written, giving a Settings table
        // like an older library's.
        ASSERT_TRUE(library->Execute(QStringLiteral("ALTER TABLE Settings DROP COLUMN v16")));
        ASSERT_TRUE(library->Execute(QStringLiteral("ALTER TABLE Settings DROP COLUMN wmp")));
    }

    form1& main = forms::get<form1>();

    EXPECT_TRUE(prompter->prompts().empty());
    EXPECT_EQ(forms::BackColor(main.Picture1), QColor(255, 0, 0));
    // The skin folder ends in "Base-Line" although the stored value is written in lower case.
    EXPECT_TRUE(app::skinpath.endsWith(QStringLiteral("/skins/Base-Line/")));
    EXPECT_FALSE(main.Picture3->isHidden());
    EXPECT_EQ(main.media1->volume(), 50);
    // The restored columns carry the template's values, 50 and False; the volume of 50 is already
    // in effect.
    EXPECT_EQ(setting(QStringLiteral("v16")), QStringLiteral("50"));
    EXPECT_EQ(setting(QStringLiteral("wmp")), QStringLiteral("False"));
}

TEST_F(Startup, VolumeIsAppliedOnceAtStartAndStoredAtClose) {
    libraryWithOneSong();
    // The stored volume 37 is applied when the window starts.
    setSetting(QStringLiteral("v16"), 37);
    form1& main = forms::get<form1>();
    EXPECT_EQ(main.media1->volume(), 37);

    setSetting(QStringLiteral("v16"), 90);
    // Thumbs rebuilds the window and does not read v16 again, so the volume stays 37 although 90
    // is stored.
    main.Thumbs(); // later rebuilds leave the volume alone
    EXPECT_EQ(main.media1->volume(), 37);

    main.media1->setVolume(64);
    // Unloading stores the player's volume at that moment, 64, over the stored 90.
    forms::Unload(main);
    EXPECT_EQ(setting(QStringLiteral("v16")), QStringLiteral("64"));
}

} // namespace
