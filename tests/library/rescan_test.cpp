/*
 * Tests the scanner page (tagscan) end to end: the full rescan that rebuilds the library, adding a
 * folder to it, the folder pickers, and the menu and first-run paths that lead there. Each test
 * lays out music files on disk, starts the main window on a library, calls the page's click
 * handlers directly, and then reads the results back through SQL queries, labels and control
 * states. A checksum of the library file taken beforehand proves that refused or failed operations
 * leave the file byte for byte as it was. Checks that must run mid-walk are queued with later(...)
 * before the blocking click, and they assert that walking() is true when they run. Answers to
 * message boxes and folder pickers are queued on the prompter before the click, and counting the
 * recorded prompts shows which messages appeared.
 */
#include "tests/library/scannertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "controls/fader.h"
#include "controls/slider.h"
#include "library/tagscan.h"
#include "options/Options.h"
#include "platform/db/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/twips.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "tests/support/testenv.h"
#include "windows/DialogStart.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Hashes the file's whole contents, so a before/after comparison catches any change at all; the
// open is not checked, so a file that cannot be read hashes as no bytes.
QByteArray checksum(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Lists the main window's album list box from index 0 to ListCount()-1 in its own order, so
// comparisons also check the sort order.
QStringList albums(const form1& main) {
    QStringList names;
    for (int i = 0; i < main.ListAlbums->ListCount(); ++i)
        names << main.ListAlbums->List(i);
    return names;
}

// Fixture helpers for laying out the music folder, running raw SQL on the library, snapshotting
// the tables a rebuild must carry over, and locating the rebuild's scratch file.
class Rescan : public ScannerTest {
protected:
    // Two tracks of one album and one of another, and a file that is no music.
    void musicFolder() {
        // Both tracks share author and album, so they make one album ("Band - One"); the three
        // tracks here give the "Albums scanned: 2 ... Tracks catalogued: 3" that the tests expect.
        makeTrack(music(QStringLiteral("One/1.mp3")),
                  {{QStringLiteral("Author"), QStringLiteral("Band")},
                   {QStringLiteral("WM/AlbumTitle"), QStringLiteral("One")}});
        makeTrack(music(QStringLiteral("One/2.mp3")),
                  {{QStringLiteral("Author"), QStringLiteral("Band")},
                   {QStringLiteral("WM/AlbumTitle"), QStringLiteral("One")}});
        // A full rescan catalogues this Ogg track, but adding the folder leaves it out; see
        // AddToLibrary.
        makeTrack(music(QStringLiteral("Two/1.ogg")),
                  {{QStringLiteral("Author"), QStringLiteral("Other")},
                   {QStringLiteral("WM/AlbumTitle"), QStringLiteral("Two")}});
        // The scans must skip this file: no test counts it as a track.
        writeFile(music(QStringLiteral("Two/notes.txt")), "not music");
    }
    // Opens a fresh connection for each statement. An ASSERT here ends only this helper, and the
    // calling test goes on.
    void execute(const QString& sql) const {
        auto library = db::Database::OpenDatabase(libraryPath());
        ASSERT_TRUE(library);
        ASSERT_TRUE(library->Execute(sql)) << sql.toStdString();
    }
    // Concatenates the three tables in a fixed order, so a snapshot taken before a rebuild equals
    // one taken after only if every row of each table survives unchanged and in the same order.
    QList<QStringList> kept() const {
        return rows(QStringLiteral("SELECT * FROM Settings")) +
               rows(QStringLiteral("SELECT * FROM Playlist")) +
               rows(QStringLiteral("SELECT * FROM AlbumPlaylist"));
    }
    // The rebuild's scratch library sits beside the real one; tests expect it to be gone after
    // both successful and failed rebuilds.
    QString scratch() const { return QFileInfo(libraryPath()).path() + QStringLiteral("/temp.dat"); }
};

TEST_F(Rescan, KeepsSettingsAndPlaylistsAndStartsTheTracksAfresh) {
    musicFolder();
    form1& main = startWithOneTrack();
    // The library's songs are swapped for four rows whose files do not exist. The rebuild must
    // drop these rows, yet keep the playlist rows that point at them.
    execute(QStringLiteral("DELETE FROM Song"));
    for (int i = 0; i < 4; ++i)
        execute(QStringLiteral("INSERT INTO Song (Path, DisplayName) VALUES ('/gone/%1.mp3', 'Gone - Album')")
                    .arg(i));
    execute(QStringLiteral("INSERT INTO Playlist VALUES ('Party', '/gone/0.mp3', 'Gone''s', 'Label', NULL)"));
    // A playlist row made only of empty strings must also come through the rebuild unchanged.
    execute(QStringLiteral("INSERT INTO Playlist VALUES ('Empty', '', '', '', '')"));
    execute(QStringLiteral("INSERT INTO AlbumPlaylist VALUES ('Party', 'Gone - Album')"));
    setSetting(QStringLiteral("Val2"), QStringLiteral("255"));
    setSetting(QStringLiteral("v14"), QStringLiteral("Shuffle"));
    setSetting(QStringLiteral("Val6"), QStringLiteral("/somewhere"));
    // Article is set to 1 here; the second half of the test shows that an unticked Check6 rebuild
    // stores 0.
    setSetting(QStringLiteral("Article"), 1);
    const QList<QStringList> before = kept();
    // A track is loaded into the player, and the rebuild is expected to leave the player Stopped.
    main.media1->setURL(music(QStringLiteral("One/1.mp3")));
    tagscan& scanner = scanPage(music());
    scanner.Check6->setChecked(true);

    scanner.cmdSelectFile_Click();

    EXPECT_EQ(kept(), before);
    // Three rows are expected: the four stale ones are gone and the text file was skipped.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, DisplayName FROM Song ORDER BY ID")).size(), 3);
    // IDs run from 1 to 3 even though the old table used other IDs, so numbering starts afresh on
    // each rebuild.
    EXPECT_EQ(rows(QStringLiteral("SELECT min(ID), max(ID) FROM Song")),
              (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("3")}}));
    EXPECT_FALSE(QFile::exists(scratch()));
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_EQ(scanner.Text3->text(), QStringLiteral("Library complete - Tracks catalogued: 3"));
    // Only the start and end of the elapsed-time text are checked, because the seconds vary from
    // run to run.
    EXPECT_TRUE(scanner.Text5->text().startsWith(QStringLiteral("Time taken: 0:0")))
        << scanner.Text5->text().toStdString();
    EXPECT_TRUE(scanner.Text5->text().endsWith(u's'));
    EXPECT_FALSE(scanner.Picture9->isHidden());
    EXPECT_EQ(scanner.Label21->Caption(), QStringLiteral("Finished! Click done to continue..."));
    EXPECT_EQ(scanner.Label22->Caption(),
              QStringLiteral("Albums scanned: 2.   Artists identified: 2.  Tracks catalogued: 3"));
    EXPECT_EQ(scanner.Label23->Caption(),
              QStringLiteral("* Don't forget to go to Settings to pick an album cover "
                             "size and colour scheme that suits you"));
    // After a finished rebuild, Command8 is the only control left enabled; Form_Activate
    // re-enables cmdSelectFile below.
    EXPECT_TRUE(scanner.Command8->isEnabled());
    for (QWidget* control : std::initializer_list<QWidget*>{scanner.cmdSelectFile, scanner.Check2,
                                                            scanner.Check6, scanner.Command10})
        EXPECT_FALSE(control->isEnabled());
    EXPECT_EQ(albums(main), (QStringList{QStringLiteral("Band - One"), QStringLiteral("Other - Two")}));
    EXPECT_TRUE(main.isEnabled());
    // A successful rebuild shows no message box at all.
    EXPECT_TRUE(prompter->prompts().empty());

    // Unticked, the setting says so; the activation makes the page usable again.
    scanner.Form_Activate();
    EXPECT_TRUE(scanner.cmdSelectFile->isEnabled());
    scanner.Check6->setChecked(false);
    // A second rebuild on the same page, now with Check6 unticked.
    scanner.cmdSelectFile_Click();
    EXPECT_EQ(setting(QStringLiteral("Article")), QStringLiteral("0"));
    // IDs restart at 1 on this rebuild as well.
    EXPECT_EQ(rows(QStringLiteral("SELECT min(ID), max(ID) FROM Song")),
              (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("3")}}));
}

// A row the library refuses is told of once the walk ends; the page still shows what was
// found and counted, and the tracks saved are in the library.
TEST_F(Rescan, TracksTheLibraryRefusesAreToldOf) {
    musicFolder();
    startWithOneTrack();
    {
        // The trigger is placed in tracks.bak, not in the live library. The saved rows below then
        // show that the rebuilt library takes its schema from this file.
        auto rebuildTemplate = db::Database::OpenDatabase(programFolder + QStringLiteral("/tracks.bak"));
        ASSERT_TRUE(rebuildTemplate);
        ASSERT_TRUE(rebuildTemplate->Execute(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Song WHEN instr(NEW.Path, '/Two/') > 0 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
    tagscan& scanner = scanPage(music());
    prompter->answerMsgBox(prompts::vbOK);

    scanner.cmdSelectFile_Click();

    // All refusals are reported in a single message after the walk, not one message per track.
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts().back().text,
              QStringLiteral("Varlow could not save 1 of the 3 tracks it found into its music library."));
    EXPECT_EQ(rows(QStringLiteral("SELECT DisplayName FROM Song")).size(), 2);
    // The album and artist counts reflect the one album that was saved, while the track count
    // still counts all three tracks found.
    EXPECT_EQ(scanner.Label22->Caption(),
              QStringLiteral("Albums scanned: 1.   Artists identified: 1.  Tracks catalogued: 3"));
    EXPECT_FALSE(scanner.walking());
}

// A readable folder with no music is not refused: the rebuild runs and leaves the Song table
// empty.
TEST_F(Rescan, FolderWithoutMusicEmptiesTheLibrary) {
    writeFile(music(QStringLiteral("notes.txt")), "not music");
    startWithOneTrack();
    tagscan& scanner = scanPage(music());
    scanner.cmdSelectFile_Click();
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM Song")).isEmpty());
    EXPECT_EQ(scanner.Label22->Caption(),
              QStringLiteral("Albums scanned: 0.   Artists identified: 0.  Tracks catalogued: 0"));
}

// Two unreadable cases, a missing folder and a path that names a file, are each tried through both
// the rebuild and the add button.
TEST_F(Rescan, FolderThatCannotBeReadTouchesNothing) {
    writeFile(music(QStringLiteral("a-file.mp3")), "x");
    startWithOneTrack();
    const QByteArray before = checksum(libraryPath());
    tagscan& scanner = forms::get<tagscan>();
    for (const QString& folder : {music(QStringLiteral("missing")), music(QStringLiteral("a-file.mp3"))}) {
        SCOPED_TRACE(folder.toStdString());
        // Two answers per folder, one for each of the two clicks below, which gives the four
        // prompts checked after the loop.
        prompter->answerMsgBox(prompts::vbOK).answerMsgBox(prompts::vbOK);
        scanPage(folder).cmdSelectFile_Click();
        // A refused rebuild never starts, so the status stays at Ready and the start button stays
        // usable.
        EXPECT_EQ(scanner.Text3->text(), QStringLiteral("Status: Ready"));
        EXPECT_TRUE(scanner.cmdSelectFile->isEnabled());
        scanner.textpath2->setText(folder);
        scanner.Command20_Click();
        EXPECT_EQ(checksum(libraryPath()), before);
    }
    ASSERT_EQ(prompter->prompts().size(), 4u);
    // Only the first message, the rebuild refusing the missing folder, is checked word for word.
    EXPECT_EQ(prompter->prompts()[0].text,
              QStringLiteral("Varlow cannot read the folder \"%1\", so the library was left as it was.")
                  .arg(music(QStringLiteral("missing"))));
    EXPECT_EQ(prompter->prompts()[0].title, QStringLiteral("Varlow"));
}

TEST_F(Rescan, EmptyFolderBoxDoesNothing) {
    startWithOneTrack();
    const QByteArray before = checksum(libraryPath());
    tagscan& scanner = scanPage(QString());
    scanner.cmdSelectFile_Click();
    // With an empty box the status text has already changed, yet the library is untouched and no
    // prompt was queued or shown.
    EXPECT_EQ(scanner.Text3->text(), QStringLiteral("Clearing existing database"));
    EXPECT_TRUE(scanner.cmdSelectFile->isEnabled());
    scanner.Command20_Click();
    // An add with an empty box writes no result to Label17 and leaves its button enabled.
    EXPECT_EQ(scanner.Label17->Caption(), QString());
    EXPECT_TRUE(scanner.Command20->isEnabled());
    EXPECT_EQ(checksum(libraryPath()), before);
}

// Whatever step of the rebuild fails, the library stays as it was and the user is told.
TEST_F(Rescan, FailedRebuildKeepsTheLibrary) {
    musicFolder();
    startWithOneTrack();
    const QByteArray before = checksum(libraryPath());
    const QString rebuildTemplate = programFolder + QStringLiteral("/tracks.bak");
    // Each case breaks the rebuild template differently. The cases run in order on the same page,
    // and each one overwrites whatever the previous one left.
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"no template", [&] { QFile::remove(rebuildTemplate); }},
        {"a template that is no database", [&] { writeFile(rebuildTemplate, QByteArray(4096, 'x')); }},
        {"a template whose tables clash",
         [&] {
             QFile::remove(rebuildTemplate);
             // The live library is copied in as the template.
             QFile::copy(programFolder + QStringLiteral("/tracks.dat"), rebuildTemplate);
         }},
    };
    tagscan& scanner = scanPage(music());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        // One answer per case; exactly one new prompt must appear for each.
        prompter->answerMsgBox(prompts::vbOK);
        const std::size_t asked = prompter->prompts().size();
        scanner.cmdSelectFile_Click();
        ASSERT_EQ(prompter->prompts().size(), asked + 1);
        EXPECT_TRUE(prompter->prompts().back().text.startsWith(QStringLiteral(
            "Varlow could not rebuild its music library, so the library was left as it was:")));
        EXPECT_EQ(checksum(libraryPath()), before);
        EXPECT_FALSE(QFile::exists(scratch()));
        EXPECT_EQ(scanner.Text3->text(), QStringLiteral("Status: Ready"));
        // Unlike after a successful rebuild, a failed one re-enables every control, Command8
        // included, so the user can try again at once.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 scanner.cmdSelectFile, scanner.Command8, scanner.Check2, scanner.Check6, scanner.Command10})
            EXPECT_TRUE(control->isEnabled());
        EXPECT_FALSE(scanner.walking());
    }
}

TEST_F(Rescan, FolderPicker) {
    startWithOneTrack();
    setSetting(QStringLiteral("Val6"), QStringLiteral("/old"));
    tagscan& scanner = scanPage(QStringLiteral("/typed"));

    // An empty answer stands for a cancelled picker: both the box and the Val6 setting keep their
    // values.
    prompter->answerFolder(QString());
    scanner.Command10_Click();
    EXPECT_EQ(scanner.textpath->text(), QStringLiteral("/typed"));
    EXPECT_EQ(setting(QStringLiteral("Val6")), QStringLiteral("/old"));
    EXPECT_EQ(prompter->prompts().back().title,
              QStringLiteral("Locate the area that contains your music files"));

    // A chosen folder fills the box and is also stored in Val6.
    prompter->answerFolder(music());
    scanner.Command10_Click();
    EXPECT_EQ(scanner.textpath->text(), music());
    EXPECT_EQ(setting(QStringLiteral("Val6")), music());

    // The add page's picker: a cancelled one leaves the box, and either way the page can add.
    scanner.textpath2->setText(QStringLiteral("/kept"));
    // Disabled beforehand, so the checks show that the picker re-enables the add button even when
    // cancelled.
    scanner.Command20->setEnabled(false);
    prompter->answerFolder(QString());
    scanner.Command22_Click();
    EXPECT_EQ(scanner.textpath2->text(), QStringLiteral("/kept"));
    EXPECT_TRUE(scanner.Command20->isEnabled());
    prompter->answerFolder(music());
    scanner.Command22_Click();
    EXPECT_EQ(scanner.textpath2->text(), music());
}

// While the walk runs, nothing starts a second one, switches the task or closes a window.
TEST_F(Rescan, NothingInterruptsAWalk) {
    musicFolder();
    form1& main = startWithOneTrack();
    main.show();
    Options& settings = forms::get<Options>();
    settings.show();
    tagscan& scanner = scanPage(music());
    scanner.setCaption(QStringLiteral("scan page"));
    bool checked = false;
    // Runs during the walk and tries each thing that could interrupt it: closing Options, a second
    // start, an add, a task switch, unloading or closing a window.
    later([&] {
        checked = true;
        EXPECT_TRUE(scanner.walking());
        EXPECT_FALSE(main.Picture2->isEnabled()); // its options open the scanner
        EXPECT_FALSE(main.Picture1->isEnabled()); // its album menu changes the library
        EXPECT_FALSE(settings.isEnabled());
        settings.close();
        // The close of the disabled Options window was refused: the form is still loaded.
        EXPECT_TRUE(forms::isLoaded<Options>());
        // A nested start click made here must not begin a second walk; the three rows counted
        // afterwards show that only one rebuild ran.
        scanner.cmdSelectFile_Click();
        scanner.textpath2->setText(music());
        scanner.Command20_Click();
        scanner.Command21_Click();
        EXPECT_EQ(scanner.Caption(), QStringLiteral("scan page"));
        scanner.Command8_Click();
        EXPECT_TRUE(scanner.Picture4->isVisible());
        forms::Unload(scanner);
        scanner.close();
        main.close();
        // Both the unload and the close were refused while the walk ran.
        EXPECT_TRUE(forms::isLoaded<tagscan>());
        EXPECT_TRUE(forms::isLoaded<form1>());
        EXPECT_TRUE(main.isVisible());
        // Mid-walk, Form_Activate leaves the start button disabled, unlike after a finished walk.
        scanner.Form_Activate();
        EXPECT_FALSE(scanner.cmdSelectFile->isEnabled());
    });
    scanner.show();

    scanner.cmdSelectFile_Click();

    EXPECT_TRUE(checked);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Song")).size(), 3);
    EXPECT_TRUE(main.Picture1->isEnabled());
    EXPECT_TRUE(main.Picture2->isEnabled());
    EXPECT_TRUE(settings.isEnabled());
    EXPECT_FALSE(scanner.walking());
    EXPECT_TRUE(prompter->prompts().empty());
    // Once the walk has ended, Command8 unloads the page.
    scanner.Command8_Click();
    EXPECT_FALSE(forms::isLoaded<tagscan>());
}

// A long walk does not take the music away: the transport, the seek bar and the fader
// work while it runs.
TEST_F(Rescan, ThePlayerStaysLiveDuringAWalk) {
    musicFolder();
    form1& main = startWithOneTrack();
    main.show();
    // Starts playback, which is asserted just below, so the walk begins with a track playing.
    main.Image1_MouseDown(0, 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(main.media1->playState(), media::Playing);
    tagscan& scanner = forms::get<tagscan>();
    scanner.textpath2->setText(music());
    bool checked = false;
    later([&] {
        checked = true;
        ASSERT_TRUE(scanner.walking());
        // Play is off while a track plays, as ever.
        for (QWidget* control :
             std::initializer_list<QWidget*>{main.Command2, main.Command3, main.Command4, main.Slider1,
                                             main.Fader1, main.ImagePic, main.SongsTidy})
            EXPECT_TRUE(control->isEnabled()) << control->toolTip().toStdString();
        // Pause and resume are both driven during the walk, and each change of state is checked
        // after pending events are processed.
        main.Command2->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(main.media1->playState(), media::Paused);
        ASSERT_TRUE(main.Command1->isEnabled());
        main.Command1->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(main.media1->playState(), media::Playing);
        main.Fader1->setValue(20);
        // The fader applies its value only when Scrolling is emitted, which sets the volume to the
        // fader's 20.
        emit main.Fader1->Scrolling();
        EXPECT_EQ(main.media1->volume(), 20);
    });
    // This walk is started by adding a folder, not by a rebuild.
    scanner.Command20_Click();
    EXPECT_TRUE(checked);
    EXPECT_EQ(main.media1->playState(), media::Playing);
}

// The main window's menus open no task of the scanner while it walks: it keeps its page.
TEST_F(Rescan, MenusLeaveAWalkingScannerOnItsPage) {
    musicFolder();
    form1& main = startWithOneTrack();
    main.tagmode = QStringLiteral("scan");
    tagscan& scanner = scanPage(music());
    scanner.setCaption(QStringLiteral("scan page"));
    bool checked = false;
    later([&] {
        checked = true;
        ASSERT_TRUE(scanner.walking());
        // Outside a walk this menu switches tagmode to "TagNew" and shows the add panel (see
        // AddNewMusicFromTheMenu); here tagmode, caption and page must all stay as they were.
        main.mnuaddnew_Click();
        EXPECT_EQ(main.tagmode, QStringLiteral("scan"));
        EXPECT_EQ(scanner.Caption(), QStringLiteral("scan page"));
        EXPECT_TRUE(scanner.Picture4->isVisible());
        EXPECT_TRUE(scanner.Picture7->isHidden());
    });
    scanner.show();
    scanner.cmdSelectFile_Click();
    EXPECT_TRUE(checked);
}

TEST_F(Rescan, AddToLibrary) {
    musicFolder();
    makeTrack(music(QStringLiteral("Two/2.wma")));
    form1& main = startWithOneTrack();
    tagscan& scanner = forms::get<tagscan>();
    const QString two = music(QStringLiteral("Two/"));
    // The same folder is given without and with a trailing slash; both store the slashed form as
    // RootPath, as the rows below show.
    for (const QString& folder : {music(QStringLiteral("Two")), two}) {
        // Reset before each add, so each pass shows that the add itself hides Label2 and disables
        // its button.
        scanner.Label2->show();
        scanner.Command20->setEnabled(true);
        scanner.textpath2->setText(folder);
        scanner.Command20_Click();
        EXPECT_TRUE(scanner.Label17->Caption().startsWith(
            QStringLiteral("Update complete - tracks catalogued: 1 - Time taken: ")));
        EXPECT_TRUE(scanner.Label17->Caption().endsWith(QStringLiteral("  seconds")));
        EXPECT_TRUE(scanner.Label2->isHidden());
        EXPECT_FALSE(scanner.Command20->isEnabled());
    }
    // The Ogg file is left to the full rescan; the same folder added twice is there twice.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Path, RootPath FROM Song WHERE ID > 1")),
        (QList<QStringList>{{two + QStringLiteral("2.wma"), two}, {two + QStringLiteral("2.wma"), two}}));
    // The untagged .wma track gets the placeholder artist and album names.
    EXPECT_EQ(albums(main), (QStringList{QStringLiteral("No Artist Specified - Not Specified"),
                                         QStringLiteral("Old - Album")}));
    // The grid was rebuilt: it shows the new album first.
    ASSERT_EQ(main.X, 2);
    // The new album takes the first label, ahead of the library's old one.
    EXPECT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("No Artist Specified - Not Specified"));
    EXPECT_EQ((*main.Label1)[1]->Caption(), QStringLiteral("Old - Album"));
    EXPECT_TRUE(scanner.Picture9->isHidden());
}

// A folder typed relative to wherever the program was started is kept in the library as a
// full path, so its tracks are found again after a start from another folder.
TEST_F(Rescan, TypedRelativeFolderIsCataloguedWithFullPaths) {
    makeTrack(music(QStringLiteral("One/1.mp3")));
    startWithOneTrack();
    const QString started = QDir::currentPath();
    // Relative folders typed below are resolved against this working directory.
    ASSERT_TRUE(QDir::setCurrent(music()));
    tagscan& scanner = scanPage(QStringLiteral("One"));
    scanner.cmdSelectFile_Click();
    scanner.textpath2->setText(QStringLiteral("./One"));
    scanner.Command20_Click();
    // Restored before the checks, so later tests do not run from the music folder.
    QDir::setCurrent(started);
    const QString one = music(QStringLiteral("One/"));
    const QStringList row = {one + QStringLiteral("1.mp3"), one};
    // One row from the rebuild and one from the add, each holding absolute paths.
    EXPECT_EQ(rows(QStringLiteral("SELECT Path, RootPath FROM Song")), (QList<QStringList>{row, row}));
}

TEST_F(Rescan, AddNewMusicFromTheMenu) {
    musicFolder();
    form1& main = startWithOneTrack();
    app::panelcolour = QStringLiteral("255");
    // With marker 0, Label3 on the add page is expected to show the caption of the first grid
    // label.
    main.marker = 0;
    ASSERT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("Old - Album"));

    main.mnuaddnew->trigger();

    tagscan& scanner = forms::get<tagscan>();
    EXPECT_TRUE(scanner.isVisible());
    EXPECT_FALSE(scanner.isModal());
    EXPECT_EQ(main.tagmode, QStringLiteral("TagNew"));
    EXPECT_EQ(scanner.Caption(), QStringLiteral("Varlow: Add New Album(s)."));
    // The expected size is given in twips and converted to pixels with forms::px.
    EXPECT_EQ(scanner.size(), QSize(forms::px(9015), forms::px(2695)));
    EXPECT_TRUE(scanner.Picture7->isVisible());
    for (QWidget* panel :
         std::initializer_list<QWidget*>{scanner.Picture3, scanner.genrebox, scanner.Picture4,
                                         scanner.Picture5, scanner.Picture6, scanner.Frame4})
        EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(scanner.Picture7->pos(), QPoint(0, 0));
    EXPECT_EQ(forms::BackColor(scanner.Picture7), QColor(Qt::red));
    EXPECT_EQ(
        scanner.Label11->Caption(),
        QStringLiteral("Use the \"Rebuild Library\" button to rescan and rebuild the database from scratch "
                       "(Slower), or browse to where the new tracks are located and click on \"Add to "
                       "Library\" (Faster)."));
    EXPECT_EQ(scanner.Label3->Caption(), QStringLiteral("Old - Album"));
    EXPECT_EQ(scanner.Label2->parentWidget(), scanner.Picture7);
    EXPECT_TRUE(scanner.Label2->isVisible());
    EXPECT_TRUE(scanner.Command20->isEnabled());
    EXPECT_TRUE(scanner.Command22->isEnabled());

    // The queued folder is taken by the picker (Command22) and then added (Command20).
    prompter->answerFolder(music(QStringLiteral("One")));
    scanner.Command22->click();
    scanner.Command20->click();
    EXPECT_EQ(albums(main), (QStringList{QStringLiteral("Band - One"), QStringLiteral("Old - Album")}));
    EXPECT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("Band - One"));

    // Command19 unloads the add page.
    scanner.Command19->click();
    EXPECT_FALSE(forms::isLoaded<tagscan>());

    // A library without albums offers only the rebuild.
    main.ListAlbums->Clear();
    main.mnuaddnew->trigger();
    EXPECT_FALSE(forms::get<tagscan>().Command20->isEnabled());
    EXPECT_FALSE(forms::get<tagscan>().Command22->isEnabled());

    // "Rebuild Library" turns the add page into the scan page.
    setSetting(QStringLiteral("Val6"), music());
    // Val6 is set first so the rebuild page opens with its box prefilled from it.
    forms::get<tagscan>().Command21->click();
    // Fetched again, and checked for the scan page's caption, layout and size.
    tagscan& rebuild = forms::get<tagscan>();
    EXPECT_EQ(rebuild.Caption(), QStringLiteral("Varlow Library Database"));
    EXPECT_TRUE(rebuild.Picture4->isVisible());
    EXPECT_TRUE(rebuild.Picture7->isHidden());
    EXPECT_EQ(rebuild.textpath->text(), music());
    EXPECT_EQ(rebuild.size(), QSize(forms::px(13155), forms::px(7970)));
}

// A new user's first start, from the greeting to the albums in the main window.
TEST_F(Rescan, FirstRunRoad) {
    musicFolder();
    setSetting(QStringLiteral("Val6"), music(), programFolder + QStringLiteral("/tracks.dat"));
    // The only answer queued, which matches the single prompt counted at the end.
    prompter->answerMsgBox(prompts::vbOK); // the cover-size message after the scanner
    QString scanned;
    bool doneWasDisabled = false;
    // The outer step runs while the greeting is open: it queues the inner step and then presses
    // OK, and the inner step runs once the scanner has opened.
    later([&] {
        DialogStart& start = forms::get<DialogStart>();
        ASSERT_EQ(start.Caption(), QStringLiteral("Varlow - Getting Started:"));
        later([&] {
            tagscan& scanner = forms::get<tagscan>();
            ASSERT_TRUE(scanner.Picture4->isVisible());
            ASSERT_EQ(scanner.textpath->text(), music());
            doneWasDisabled = !scanner.Command8->isEnabled();
            scanner.cmdSelectFile->click();
            scanned = scanner.Text3->text();
            scanner.Command8->click();
        });
        start.OKButton->click();
    });

    // The queued steps have all run by the time this returns, and the checks below rely on that.
    form1& main = forms::get<form1>();

    EXPECT_TRUE(doneWasDisabled);
    EXPECT_EQ(scanned, QStringLiteral("Library complete - Tracks catalogued: 3"));
    EXPECT_FALSE(forms::isLoaded<tagscan>());
    EXPECT_EQ(albums(main), (QStringList{QStringLiteral("Band - One"), QStringLiteral("Other - Two")}));
    EXPECT_EQ(main.X, 2);
    EXPECT_EQ((*main.Label1)[1]->Caption(), QStringLiteral("Other - Two"));
    EXPECT_EQ(prompter->prompts().size(), 1u);
}

} // namespace
