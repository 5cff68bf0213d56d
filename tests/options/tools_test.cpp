/*
 * Checks the settings window's tools, backing up the library and starting a disk scan, and that
 * both close the window without saving what it held. Backup names come from Options::backupFile; a
 * copy is checked by opening it and querying it, and the message that reports it is read from
 * prompter. The scan page is inspected by a callback queued with later, which also unloads it. The
 * last test runs both ways after a theme and expects the stored look back on the main window and
 * the stored row unchanged.
 */
#include "tests/options/optionstest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/tagscan.h"
#include "options/Options.h"
#include "platform/db/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/twips.h"
#include "platform/shell/shell.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <functional>

namespace {

class Tools : public OptionsTest {};

TEST_F(Tools, TheBackupIsNamedDayMonthYear) {
    // Day and month are zero-padded in day-month-year order: 1 March 2024 gives 01-03-2024.
    EXPECT_EQ(Options::backupFile("/opt/varlow", QDate(2024, 3, 1)),
              "/opt/varlow/user-backup-of-database-01-03-2024.mdb");
    EXPECT_EQ(Options::backupFile("/x", QDate(1999, 12, 31)), "/x/user-backup-of-database-31-12-1999.mdb");
}

TEST_F(Tools, BackupCopiesTheOpenLibraryBesideTheProgram) {
    Options& options = open();
    // Toggling an option gives the window unsaved state, which must not reach the stored row.
    options.mnubounce->trigger();
    auto held = db::Database::OpenDatabase(libraryPath()); // the library stays open meanwhile
    // An open recordset on the library shows the backup works while another connection reads it.
    auto rows = held->OpenRecordset("SELECT * FROM Song");
    prompter->answerMsgBox(prompts::vbOK);
    options.mnubackup_Click();

    const QString copy = Options::backupFile(programFolder, QDate::currentDate());
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts()[0].text, "Database backed up to application folder as : " + copy);
    EXPECT_EQ(prompter->prompts()[0].title, "Varlow");
    EXPECT_FALSE(forms::isLoaded<Options>());
    auto backup = db::Database::OpenDatabase(copy);
    ASSERT_TRUE(backup);
    // integrity_check and a count of three show a complete copy holding the three songs from
    // SetUp.
    EXPECT_EQ(backup->OpenRecordset("PRAGMA integrity_check")->text(0), "ok");
    EXPECT_EQ(backup->OpenRecordset("SELECT count(*) FROM Song")->text(0), "3");
    EXPECT_EQ(setting("Val4"), "True"); // what the window held is dropped
}

TEST_F(Tools, AnUnwritableProgramFolderGetsTheBackupBesideTheLibrary) {
    Options& options = open();
    // With the program folder unwritable, the copy goes to the library's folder and the message
    // names the data folder.
    shell::setProgramFolder(testenv::home() + "/installed/varlow"); // no such folder to write into
    prompter->answerMsgBox(prompts::vbOK);
    options.mnubackup_Click();
    const QString copy = Options::backupFile(QFileInfo(libraryPath()).absolutePath(), QDate::currentDate());
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts()[0].text, "Database backed up to data folder as : " + copy);
    EXPECT_TRUE(db::Database::OpenDatabase(copy));
}

TEST_F(Tools, AFailedBackupIsReportedAsAFailure) {
    // A back-up made by hand from the build's program folder comes along in the copy.
    QFile::remove(Options::backupFile(programFolder, QDate::currentDate()));
    Options& options = open();
    // Pointing dbpathvar at a missing file makes the copy fail; the window still closes.
    app::dbpathvar = testenv::home() + "/missing/tracks.dat";
    prompter->answerMsgBox(prompts::vbOK);
    options.mnubackup_Click();
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_TRUE(prompter->prompts()[0].text.startsWith("Varlow could not back up the database to "));
    EXPECT_FALSE(QFileInfo::exists(Options::backupFile(programFolder, QDate::currentDate())));
    EXPECT_FALSE(forms::isLoaded<Options>());
}

TEST_F(Tools, ScanDiskOpensTheScanPageAndDropsWhatTheWindowHeld) {
    // The apostrophe shows the stored path reaches the scan page's field unchanged.
    setSetting("Val6", "/music/Bob's");
    Options& options = open();
    // An unsaved edit; Setting must still read 2300 afterwards.
    options.Text1->setText("4000");
    bool sawScanPage = false;
    // The check is queued with later so it runs while the scan page is shown, and it unloads the
    // page itself.
    later([&] {
        tagscan& scanner = forms::get<tagscan>();
        sawScanPage = scanner.isVisible() && scanner.isModal() && scanner.Picture4->isVisible() &&
                      scanner.textpath->text() == "/music/Bob's" &&
                      scanner.Caption() == "Varlow Library Database";
        forms::Unload(scanner);
    });
    options.Command5_Click();
    EXPECT_TRUE(sawScanPage);
    EXPECT_EQ(main().tagmode, "TagNew");
    EXPECT_FALSE(forms::isLoaded<Options>());
    EXPECT_EQ(setting("Setting"), "2300");
}

// "Back-up Database" and "Scan disk for music" leave the window without saving: the looks
// it showed at once go back to the stored row's, as "Cancel" puts them back, the panel
// look with them, and the row is not written.
TEST_F(Tools, LeavingWithoutSavingPutsTheLooksBack) {
    // Each way is a lambda that queues any answer it needs, then leaves the window.
    const std::pair<const char*, std::function<void(Options&)>> ways[] = {
        {"Back-up Database",
         [this](Options& options) {
             prompter->answerMsgBox(prompts::vbOK);
             options.mnubackup_Click();
         }},
        {"Scan disk for music",
         [](Options& options) {
             later([] { forms::Unload(forms::get<tagscan>()); });
             options.Command5_Click();
         }},
    };
    // Reads the seven stored columns fresh on each call, to compare before and after.
    const auto row = [this] {
        QStringList values;
        for (const char* column : {"Val2", "Val5", "Colours", "Fonts", "v18", "spare", "sp2"})
            values << setting(column);
        return values;
    };
    const QStringList stored = row();
    form1& start = main();
    const QImage background = shown(start.Image6);
    const QImage modeButton = shown(start.Image12);
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        Options& options = open();
        entry(options.mnuthemes, "Red or dead")->trigger();
        // Red or dead changes app::panelcolour at once, so there is something that must be put
        // back.
        ASSERT_EQ(app::panelcolour, "268390");
        leave(options);
        EXPECT_FALSE(forms::isLoaded<Options>());
        // After leaving, the globals return to the stored numbers, and the main window's colours,
        // background, mode button and borders match what it showed before.
        EXPECT_EQ(app::panelcolour, "12556358");
        EXPECT_EQ(app::textcolour, "16777215");
        EXPECT_EQ(app::backcolour, "7823400");
        EXPECT_EQ(forms::BackColor(start.Frame2), forms::colourFromNumber(12556358));
        EXPECT_EQ(forms::BackColor(&start), forms::colourFromNumber(7823400));
        EXPECT_EQ(shown(start.Image6), background);
        EXPECT_EQ(shown(start.Image12), modeButton);
        EXPECT_EQ(start.Picture1->frameStyle(), QFrame::Panel | QFrame::Raised);
        EXPECT_EQ(row(), stored);
    }
}

} // namespace
