/*
 * Tests the scanner's maintenance tasks: deleting an album or one song, setting an album's genre
 * and renaming an album. Each test fills a library with `prepareLibrary` and `addTrackRow`, then
 * loads the main window. It opens the `tagscan` window on a task through `openTask`. It queues the
 * prompter's answers before the click that will ask for them. It then checks the Song rows, the
 * files and the trash folders, and what the main window shows. The `Maintenance` fixture adds
 * helpers for building albums, opening the delete pages, counting rows and locating the trash.
 */
#include "tests/library/scannertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/tagscan.h"
#include "platform/db/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/twips.h"
#include "platform/media/player.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

using prompts::ScriptedPrompter;

// Fixture whose helpers all work on the library that `prepareLibrary` set up, so each test calls
// that first.
class Maintenance : public ScannerTest {
protected:
    // An album of `count` tracks whose files exist, each with a row of its own.
    QStringList makeAlbum(const QString& displayName, int count, const QString& artist = QString()) {
        // Paths are collected in track order so callers can index them, e.g. `files[0]` is always
        // `.../1.mp3`.
        QStringList paths;
        for (int i = 1; i <= count; ++i) {
            // For `count` 2 and "X - Y" this yields `X - Y/1.mp3` and `X - Y/2.mp3` under the
            // music folder, titled "Track 1" and "Track 2".
            const QString path = music(displayName + QStringLiteral("/%1.mp3").arg(i));
            makeTrack(path);
            addTrackRow(path, displayName, QStringLiteral("Track %1").arg(i), artist);
            paths << path;
        }
        return paths;
    }
    tagscan& openDelete(const QString& album, bool oneSong = false) {
        // The whole-album and single-song pages are one task page shown with a flag; only the task
        // name passed to `openTask` differs.
        return openTask(oneSong ? QStringLiteral("DeleteSong") : QStringLiteral("Delete"), album,
                        [oneSong](tagscan& scanner) { scanner.showDeletePage(oneSong); });
    }
    int count(const QString& album) const {
        // The album name goes through `app::SqlQuote` so names with an apostrophe, such as "Band's
        // - Case 1", still form a valid query.
        return static_cast<int>(
            rows(QStringLiteral("SELECT ID FROM Song WHERE DisplayName = '%1'").arg(app::SqlQuote(album)))
                .size());
    }
    static QString trash(const QString& folder) {
        // The per-user trash under the test home; callers append "files/" for the moved file or
        // "info/" for its `.trashinfo` record.
        return testenv::home() + QStringLiteral("/.local/share/Trash/") + folder;
    }
};

// A row the loop never touches is added first, so the final check shows that no case deleted more
// than its own album.
TEST_F(Maintenance, DeletingAnAlbumByTheAnswerGiven) {
    prepareLibrary();
    addTrackRow(QStringLiteral("/music/keep/1.mp3"), QStringLiteral("Keep - Me"), QStringLiteral("Kept"));
    // Per case: whether "delete from disk" is ticked, the input box answer (nullopt is Cancel),
    // and whether the rows go and the window stays. Only an exact lower-case "yes" deletes. Cancel
    // and an empty answer keep the window open; "y" and "Yes" close it without deleting.
    const struct {
        bool fromDisk;
        std::optional<QString> answer;
        bool deleted;
        bool windowStays;
    } cases[] = {
        {false, QStringLiteral("yes"), true, false}, // the default answer
        {false, std::nullopt, false, true},          // Cancel
        {false, QStringLiteral("y"), false, false},  {true, QStringLiteral(""), false, true},
        {true, QStringLiteral("Yes"), false, false}, // "yes" only, in lower case
        {true, QStringLiteral("yes"), true, false},
    };
    forms::get<form1>();
    int number = 0;
    for (const auto& test : cases) {
        // A fresh album per case, e.g. "Band's - Case 3", so one case's deletion cannot hide
        // another's.
        const QString album = QStringLiteral("Band's - Case %1").arg(++number);
        const QStringList files = makeAlbum(album, 2);
        forms::get<form1>().unloader();
        tagscan& scanner = openDelete(album);
        EXPECT_EQ(scanner.Text4->text(), album);
        // The checkbox starts unticked on every opening, so each case sets it from scratch.
        EXPECT_FALSE(scanner.Check5->isChecked());
        scanner.Check5->setChecked(test.fromDisk);
        prompter->answerInputBox(test.answer);
        // The prompt count is taken just before the click so the assertion below proves the click
        // asked exactly once.
        const size_t asked = prompter->prompts().size();
        scanner.Command12->click();

        ASSERT_EQ(prompter->prompts().size(), asked + 1) << number;
        const auto& prompt = prompter->prompts().back();
        EXPECT_EQ(prompt.title, QStringLiteral("Varlow"));
        EXPECT_EQ(prompt.text, test.fromDisk
                                   ? QStringLiteral("Are you sure?  This will remove your target from "
                                                    "Varlow and your disk! You must type \"yes\" to "
                                                    "confirm...")
                                   : QStringLiteral("Are you sure?  This will remove your target from "
                                                    "Varlow (but not delete it from your disk)"));
        // The library-only prompt offers "yes" ready to accept; the disk prompt starts empty so
        // the user must type it.
        EXPECT_EQ(prompt.defaultText, test.fromDisk ? QString() : QStringLiteral("yes"));
        EXPECT_EQ(count(album), test.deleted ? 0 : 2) << number;
        EXPECT_EQ(forms::isLoaded<tagscan>(), test.windowStays) << number;
        for (const QString& file : files) {
            // Files go to the trash only when the case both asks for the disk and deletes; the
            // rows-only cases leave the files in place.
            const bool trashed = test.fromDisk && test.deleted;
            EXPECT_EQ(QFileInfo::exists(file), !trashed) << number;
            const QString name = QFileInfo(file).fileName();
            // The trash keeps the bare file name, and every case's files are named 1.mp3 and
            // 2.mp3, which is why the trash is emptied after each case.
            EXPECT_EQ(QFileInfo::exists(trash(QStringLiteral("files/")) + name), trashed);
            EXPECT_EQ(QFileInfo::exists(trash(QStringLiteral("info/")) + name + QStringLiteral(".trashinfo")),
                      trashed);
        }
        // Without this the next case's 1.mp3 would meet the earlier one in the trash, and the
        // existence checks would pass for the wrong file.
        QDir(trash(QString())).removeRecursively();
        // A window left open by Cancel or an empty answer is unloaded so the next `openDelete`
        // starts on a fresh page.
        if (forms::isLoaded<tagscan>()) forms::Unload(forms::get<tagscan>());
    }
    EXPECT_EQ(count(QStringLiteral("Keep - Me")), 1);
}

// The main window is made to look as if this album is playing, with a caption, one listed track
// and a player URL.
TEST_F(Maintenance, DeletingAnAlbumShownAsPlayingClearsTheTrackList) {
    prepareLibrary();
    makeAlbum(QStringLiteral("Gone - Album"), 1);
    form1& main = forms::get<form1>();
    main.LblPlaying->setCaption(QStringLiteral("Gone - Album"));
    main.SongsTidy->AddItem(QStringLiteral("Track 1"));
    main.media1->setURL(music(QStringLiteral("Gone - Album/1.mp3")));

    tagscan& scanner = openDelete(QStringLiteral("Gone - Album"));
    scanner.Check5->setChecked(true);
    prompter->answerInputBox(QStringLiteral("yes"));
    scanner.Command12->click();
    EXPECT_EQ(main.LblPlaying->Caption(), QStringLiteral("Album deleted"));
    EXPECT_EQ(main.SongsTidy->ListCount(), 0);
    // The cover picture is expected to be set rather than cleared when the playing album goes.
    EXPECT_FALSE(main.ImagePic->pixmap().isNull());
    EXPECT_EQ(main.media1->URL(), QString()); // stopped before its files went
    // This was the only album in the library, so the album list is expected to end up empty.
    EXPECT_EQ(main.ListAlbums->ListCount(), 0);
}

// Rows go even when the files cannot be trashed, and the report names only the files that really
// stayed.
TEST_F(Maintenance, FilesThatCannotBeTrashedStayAndAreNamedWhileTheirRowsGo) {
    prepareLibrary();
    const QStringList files = makeAlbum(QStringLiteral("Stuck - Album"), 2);
    const QString missing = music(QStringLiteral("Stuck - Album/gone.mp3"));
    // A row whose file was never written; its absence must not be reported as a failure to trash.
    addTrackRow(missing, QStringLiteral("Stuck - Album"), QStringLiteral("Gone"));
    forms::get<form1>();
    // A trash that cannot be made: a file stands where its folder should be.
    writeFile(testenv::home() + QStringLiteral("/.local/share/Trash"), "not a folder");

    tagscan& scanner = openDelete(QStringLiteral("Stuck - Album"));
    scanner.Check5->setChecked(true);
    // Two answers are queued in order: "yes" for the confirmation, then OK for the report that
    // follows, which is why exactly two prompts are expected.
    prompter->answerInputBox(QStringLiteral("yes")).answerMsgBox(prompts::vbOK);
    scanner.Command12->click();

    EXPECT_EQ(count(QStringLiteral("Stuck - Album")), 0);
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo::exists(file));
    ASSERT_EQ(prompter->prompts().size(), 2u);
    const QString told = prompter->prompts().back().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("These files could not be moved to the trash")));
    EXPECT_TRUE(told.contains(files[0]) && told.contains(files[1]));
    EXPECT_FALSE(told.contains(missing)); // already gone: nothing stayed
}

// The first track's path gets a second row, so each of the two deletions below takes one row of
// that path.
TEST_F(Maintenance, DeletingASongRemovesTheFirstRowOfItsPath) {
    prepareLibrary();
    const QStringList files = makeAlbum(QStringLiteral("Twice - Album"), 2);
    // A duplicate row for `files[0]`, making three rows in the album: two for 1.mp3 and one for
    // 2.mp3.
    addTrackRow(files[0], QStringLiteral("Twice - Album"), QStringLiteral("Track 1"));
    form1& main = forms::get<form1>();
    for (bool fromDisk : {false, true}) {
        // The song page finds its song through the selected track list entry, so "Track 1" is put
        // back and selected before each opening.
        main.SongsTidy->Clear();
        main.SongsTidy->AddItem(QStringLiteral("Track 1"));
        main.SongsTidy->setListIndex(0);
        tagscan& scanner = openDelete(QStringLiteral("Twice - Album"), true);
        EXPECT_EQ(scanner.Text4->text(), QStringLiteral("Track 1"));
        // The song page shows the path of the selected track's row, here the first track's file.
        EXPECT_EQ(scanner.Label3->text(), files[0]);
        // The first pass removes a row only, and the second also trashes the file; after both,
        // only the "Track 2" row remains.
        scanner.Check5->setChecked(fromDisk);
        prompter->answerInputBox(QStringLiteral("yes")).answerMsgBox(prompts::vbOK);
        scanner.Command12->click();
        EXPECT_EQ(prompter->prompts().back().text,
                  QStringLiteral("Removed. Click on the Album Cover to refresh the Tracks list"));
        EXPECT_FALSE(forms::isLoaded<tagscan>());
        EXPECT_EQ(main.SongsTidy->ListCount(), 1); // the main window is left as it was
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Title FROM Song WHERE DisplayName = 'Twice - Album'")),
              QList<QStringList>{QStringList{QStringLiteral("Track 2")}});
    EXPECT_FALSE(QFileInfo::exists(files[0]));
    // The trash record proves the second pass moved 1.mp3 rather than deleting it outright.
    EXPECT_TRUE(QFileInfo::exists(trash(QStringLiteral("info/1.mp3.trashinfo"))));
}

// "&" in a path, a title or an album's name shows on the delete pages as it is, and the
// song deleted is the file of that very path.
TEST_F(Maintenance, TheDeletePagesShowNamesAndPathsAsTheyAre) {
    prepareLibrary();
    // The album is filed with a doubled "&", as the captions need, while the page is expected to
    // show a single one.
    const QString album = QStringLiteral("Rock && Roll - Blues"); // kept as labels read it
    const QString title = QStringLiteral("Track 5 of Rock & Roll");
    // The file name holds "&" too and must reach the trash unchanged.
    const QString path = music(QStringLiteral("Rock & Roll & Blues/05 Track 5 of Rock & Roll & Blue.mp3"));
    makeTrack(path);
    addTrackRow(path, album, title);
    form1& main = forms::get<form1>();

    tagscan& albumPage = openDelete(album);
    EXPECT_EQ(albumPage.Text4->text(), QStringLiteral("Rock & Roll - Blues"));

    main.SongsTidy->Clear();
    main.SongsTidy->AddItem(title);
    main.SongsTidy->setListIndex(0);
    tagscan& songPage = openDelete(album, true);
    EXPECT_EQ(songPage.Text4->text(), title);
    EXPECT_EQ(songPage.Label3->text(), path);
    songPage.Check5->setChecked(true);
    prompter->answerInputBox(QStringLiteral("yes")).answerMsgBox(prompts::vbOK);
    songPage.Command12->click();
    EXPECT_EQ(count(album), 0);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(trash(QStringLiteral("files/05 Track 5 of Rock & Roll & Blue.mp3"))));
}

TEST_F(Maintenance, TheGenreOfEveryTrackInTheLibraryOnlyAndTheGridKeepsItsPage) {
    prepareLibrary();
    // Forty one-row albums "Album 00" to "Album 39" fill more than one grid page.
    for (int i = 0; i < 40; ++i)
        addTrackRow(QStringLiteral("/music/%1.mp3").arg(i),
                    QStringLiteral("Album %1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("Track"));
    // Writing `Album 17` a second time gives that name three rows: the earlier one plus two with
    // real files.
    const QStringList files = makeAlbum(QStringLiteral("Album 17"), 2);
    const Tags tagsBefore = fileTags(files[0]);
    form1& main = forms::get<form1>();
    // Twips sizes converted to pixels fix how many albums fit on a page. The assertion below, that
    // page two starts at "Album 15", ties the test to 15 slots a page.
    main.Picture1->resize(forms::px(14175), forms::px(9615));
    main.unloader();
    main.Image3_Click(); // the second page
    ASSERT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("Album 15"));

    tagscan& scanner = openTask(QStringLiteral("Genre"), QStringLiteral("Album 17"),
                                [](tagscan& window) { window.showGenrePage(QStringLiteral("Album 17")); });
    scanner.Combo2->setCurrentText(QStringLiteral("Films & Musicals"));
    scanner.Command23->click();

    // DISTINCT returns one value only if every row of Album 17, including the one without a file,
    // took the new genre.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Genre FROM Song WHERE DisplayName = 'Album 17'")),
              QList<QStringList>{QStringList{QStringLiteral("Films & Musicals")}});
    // Rows print NULL as "<null>", so the neighbouring album's genre is shown to be untouched.
    EXPECT_EQ(rows(QStringLiteral("SELECT Genre FROM Song WHERE DisplayName = 'Album 16'")),
              QList<QStringList>{QStringList{QStringLiteral("<null>")}});
    // The genre change is made in the database only; the track's tags are compared with those read
    // before.
    EXPECT_EQ(fileTags(files[0]), tagsBefore);
    EXPECT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("Album 15"));
    EXPECT_FALSE(forms::isLoaded<tagscan>());
}

// Each track's new display name is built from its own artist, unless the rename marks a
// compilation.
TEST_F(Maintenance, RenamingGivesEachTrackItsOwnArtist) {
    prepareLibrary();
    // Per case: the album, one track per artist, the starting comment, the compilation box, the
    // expected names in row order, and the expected comment. Ticking the box gives the bare name
    // and the "Compilation" comment; a comment already "Compilation" keeps the artist prefix.
    const struct {
        const char* album;
        QStringList artists;
        const char* comment;
        bool compilation;
        QStringList displayNames;
        const char* commentAfter;
    } cases[] = {
        {"Mixed's - Live", {"The Band", "Solo"}, "", false, {"Band - New", "Solo - New"}, "<null>"},
        {"The Band - Live",
         {"The Band", "the band"},
         "",
         false,
         {"The Band - New", "the band - New"},
         "<null>"},
        {"Thebes - Live", {"Theatre"}, "", false, {"Theatre - New"}, "<null>"},
        {"Hits", {"Various"}, "", true, {"New"}, "Compilation"},
        {"Old Hits", {"Various"}, "Compilation", false, {"Various - New"}, "Compilation"},
    };
    for (const auto& test : cases) {
        // Each track's path ends in its artist, so paths within an album stay distinct and rows
        // sort in the listed order by ID.
        for (const QString& artist : test.artists)
            addTrackRow(QStringLiteral("/music/") + QString::fromLatin1(test.album) + u'/' + artist,
                        QString::fromLatin1(test.album), QStringLiteral("T"), artist,
                        QString::fromLatin1(test.comment));
    }
    forms::get<form1>();
    for (const auto& test : cases) {
        const QString album = QString::fromLatin1(test.album);
        tagscan& scanner = openTask(QStringLiteral("Rename"), album,
                                    [&album](tagscan& window) { window.showRenamePage(album); });
        scanner.Text2->setText(QStringLiteral("New"));
        scanner.Check8->setChecked(test.compilation);
        scanner.OKButton->click();
        EXPECT_FALSE(forms::isLoaded<tagscan>());
        QStringList names;
        // Rows are picked by their path under the album's folder, not by display name, because the
        // rename changes the display name.
        for (const QStringList& row :
             rows(QStringLiteral("SELECT DisplayName, Comment, Album FROM Song WHERE Path LIKE '/music/") +
                  app::SqlQuote(album) + QStringLiteral("/*' ORDER BY ID"))) {
            names << row[0];
            EXPECT_EQ(row[1], QString::fromLatin1(test.commentAfter)) << test.album;
            EXPECT_EQ(row[2], QStringLiteral("<null>")) << test.album; // the album column stays
        }
        EXPECT_EQ(names, test.displayNames) << test.album;
    }
}

// The new name is filed as the scan files album names: ":", "\\", "/", "*" and the double
// quote become "-", "?" goes, "&" is doubled for the captions, and nothing left is "Not
// Specified". The box offers the name as the user reads it, so a name left as it was
// comes back unchanged.
TEST_F(Maintenance, RenamingFilesTheNameAsTheScanDoes) {
    prepareLibrary();
    const struct {
        // Each case types a new name, or keeps the offered one, and checks both the filed
        // DisplayName and the caption the grid shows.
        const char* typed; // nullptr: the name the box offers, left as it was
        bool compilation;
        const char* displayName;
        const char* caption; // as the grid shows it
    } cases[] = {
        {"Ogg & Roll/Live", false, "Gamma - Ogg && Roll-Live", "Gamma - Ogg & Roll-Live"},
        {"Why? \"Live\": 1*2\\3", true, "Why -Live-- 1-2-3", "Why -Live-- 1-2-3"},
        {nullptr, false, "Gamma - Rock && Roll", "Gamma - Rock & Roll"},
        {"", false, "Gamma - Not Specified", "Gamma - Not Specified"},
    };
    const auto albumOf = [](int number) { return QStringLiteral("Gamma - Case %1").arg(number); };
    const auto pathOf = [&albumOf](int number) { return music(albumOf(number) + QStringLiteral("/1.mp3")); };
    for (int number = 0; number < std::ssize(cases); ++number)
        addTrackRow(pathOf(number), albumOf(number), QStringLiteral("T"), QStringLiteral("Gamma"));
    // Every row's Album is set to "Rock && Roll", so the rename box is expected to offer "Rock &
    // Roll" for each case.
    ASSERT_TRUE(db::Database::OpenDatabase(libraryPath())
                    ->Execute(QStringLiteral("UPDATE Song SET Album = 'Rock && Roll'")));
    form1& main = forms::get<form1>();
    for (int number = 0; number < std::ssize(cases); ++number) {
        const auto& test = cases[number];
        const QString album = albumOf(number);
        const QString path = pathOf(number);
        tagscan& scanner = openTask(QStringLiteral("Rename"), album,
                                    [&album](tagscan& window) { window.showRenamePage(album); });
        EXPECT_EQ(scanner.Text2->text(), QStringLiteral("Rock & Roll"));
        // With nullptr nothing is typed, so the offered "Rock & Roll" is filed back as "Rock &&
        // Roll".
        if (test.typed) scanner.Text2->setText(QString::fromUtf8(test.typed));
        scanner.Check8->setChecked(test.compilation);
        scanner.OKButton->click();
        const QString displayName = QString::fromUtf8(test.displayName);
        EXPECT_EQ(
            rows(QStringLiteral("SELECT DisplayName FROM Song WHERE Path = '") + app::SqlQuote(path) + u'\''),
            QList<QStringList>{{displayName}});
        QStringList shown;
        // Grid slots are matched on the filed Caption and the shown text is collected; exactly one
        // slot must show the album, with "&" single.
        for (int slot = 0; slot < main.X; ++slot)
            if ((*main.Label1)[slot]->Caption() == displayName) shown << (*main.Label1)[slot]->text();
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(test.caption)});
    }
}

// A grid with room to spare shrinks with the albums: it still starts at the first.
TEST_F(Maintenance, AfterAnAlbumGoesTheGridStillStartsAtTheFirstAlbum) {
    // Three one-track albums at this window size fill the grid exactly, which `main.X` being 3
    // confirms.
    prepareLibrary();
    for (const char* album : {"A - One", "B - Two", "C - Three"})
        makeAlbum(QString::fromLatin1(album), 1);
    form1& main = forms::get<form1>();
    main.Picture1->resize(forms::px(14175), forms::px(9615));
    main.unloader();
    ASSERT_EQ(main.X, 3);
    tagscan& scanner = openDelete(QStringLiteral("A - One"));
    scanner.Check5->setChecked(true);
    prompter->answerInputBox(QStringLiteral("yes"));
    scanner.Command12->click();
    // After "A - One" goes, the remaining albums move up one slot rather than leaving the first
    // slot empty.
    EXPECT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("B - Two"));
    EXPECT_EQ((*main.Label1)[1]->Caption(), QStringLiteral("C - Three"));
}

} // namespace
