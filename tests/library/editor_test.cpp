/*
 * Drives the editor page of the tagscan window against a small catalogued album and checks both
 * sides of each save: the attribute written into the audio file, and the Song row in the library
 * database. The Editor fixture builds the album with makeTrack and the scanner, and opens the
 * editor through openTask. It reads rows back with SQL helpers and file attributes with fileTags.
 * Most tests follow one order: library(), openEditor, typing into a box and clicking its save
 * button, then choose() or Command3 so that the row follows. Message boxes are answered through
 * the prompter before the click that raises them, and several tests compare a snapshot of every
 * row taken before the edits with the table afterwards.
 */
#include "tests/library/scannertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/tagscan.h"
#include "options/themes.h"
#include "platform/db/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/prompts/prompts.h"
#include "platform/tags/tagcomponent.h"
#include "tests/platform/tags/audiopayload.h"
#include "tests/support/readability.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using prompts::ScriptedPrompter;

// Fixture that adds an album builder, an editor opener and readers for the Song table and for tag
// files to ScannerTest.
class Editor : public ScannerTest {
protected:
    // "The Band - Live", catalogued by the scanner (in the file system's order): "One" (track 1), "Two"
    // (track 2, with year, comment, composer and copyright) and a track 3 whose file has no title.
    form1& library() {
        // Artist and album attributes shared by all three tracks, joined to each track's own title
        // and number.
        const Tags band = {{QStringLiteral("Author"), QStringLiteral("The Band")},
                           {QStringLiteral("WM/AlbumTitle"), QStringLiteral("Live")}};
        makeTrack(track(1), band + Tags{{QStringLiteral("Title"), QStringLiteral("One")},
                                        {QStringLiteral("WM/TrackNumber"), QStringLiteral("1")}});
        makeTrack(track(2), band + Tags{{QStringLiteral("Title"), QStringLiteral("Two")},
                                        {QStringLiteral("WM/TrackNumber"), QStringLiteral("2")},
                                        {QStringLiteral("WM/Year"), QStringLiteral("2001")},
                                        {QStringLiteral("Description"), QStringLiteral("Bonus")},
                                        {QStringLiteral("WM/Composer"), QStringLiteral("Someone")},
                                        {QStringLiteral("Copyright"), QStringLiteral("(c) Band")}});
        // Track 3 has a number but no Title attribute, so the first title save on it has to add
        // the attribute rather than modify one.
        makeTrack(track(3), band + Tags{{QStringLiteral("WM/TrackNumber"), QStringLiteral("3")}});
        form1& main = startWithOneTrack();
        // Scanning the music folder files the three tracks as rows. The scanner window is then
        // unloaded, so each test opens the editor itself.
        scanPage(music()).cmdSelectFile_Click();
        forms::Unload(forms::get<tagscan>());
        return main;
    }
    // Path of a numbered track under the music folder; for example, track(2) is
    // music("live/2.mp3").
    static QString track(int number) { return music(QStringLiteral("live/%1.mp3").arg(number)); }

    // The editor opened on `album`, on the track selected in the main window's list.
    tagscan& openEditor(const QString& album, const QString& selectedTitle = QString()) {
        // SongsTidy is cleared first so that a selection from an earlier call does not carry over.
        // Without a title, the editor starts on the first grid row, which is track 1 in these
        // tests.
        form1& main = forms::get<form1>();
        main.SongsTidy->Clear();
        if (!selectedTitle.isEmpty()) {
            main.SongsTidy->AddItem(selectedTitle);
            main.SongsTidy->setListIndex(0);
        }
        // The callback switches the scanner to its editor page before the window is handed back.
        return openTask(QStringLiteral("Tag"), album, [](tagscan& scanner) { scanner.showEditorPage(); });
    }
    // Chooses the grid's row `row`, as a click does.
    static void choose(tagscan& editor, int row) { editor.grid->setCurrentCell(row, 4); }

    // Returns the given columns of the first Song row with this Path, or an empty list when no row
    // matches.
    QStringList row(const QString& path, const QString& columns) const {
        const auto found = rows(QStringLiteral("SELECT %1 FROM Song WHERE Path = '%2'").arg(columns, path));
        return found.isEmpty() ? QStringList() : found.front();
    }
    // Returns the whole table ordered by ID, so that two snapshots compare row by row.
    QList<QStringList> everyRow() const { return rows(QStringLiteral("SELECT * FROM Song ORDER BY ID")); }
    // Returns an empty array when the file can't be opened, so a missing file reads as no bytes at
    // all.
    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Returns every value of the attribute in file order. Two entries show a duplicated attribute,
    // and none shows that it is absent.
    static QStringList valuesOf(const QString& path, const QString& name) {
        QStringList values;
        for (const auto& [attribute, value] : fileTags(path))
            if (attribute == name) values << value;
        return values;
    }
};

TEST_F(Editor, ASaveAddsTheAttributeThenModifiesItAndTheRowFollowsAtTheNextMove) {
    library();
    tagscan& editor = openEditor(QStringLiteral("The Band - Live"));
    // Row 2 is track 3, whose file has no Title: the first save below must add the attribute, and
    // the second must modify the one just added.
    choose(editor, 2);
    ASSERT_EQ(editor.txtSourceFile->Caption(), track(3));
    EXPECT_EQ(editor.txtTitle->text(), QStringLiteral("3")); // the row's title: the file has none
    EXPECT_EQ(tagscan::Tag(editor.txtTitle), QString());
    // Snapshot of every row taken before any save, to show that saving alone leaves the library
    // untouched.
    const QList<QStringList> before = everyRow();

    editor.txtTitle->setText(QStringLiteral("Three"));
    editor.Command16->click();
    EXPECT_EQ(valuesOf(track(3), QStringLiteral("Title")), QStringList{QStringLiteral("Three")});
    // After the save, the box's Tag holds the new attribute's index, so the next save targets that
    // attribute instead of adding another.
    EXPECT_FALSE(tagscan::Tag(editor.txtTitle).isEmpty());
    EXPECT_EQ(editor.grid->item(2, 4)->text(), QStringLiteral("Three"));
    // Command11 is disabled after a title save that worked; the failed-write test below expects it
    // to stay enabled when the write fails.
    EXPECT_FALSE(editor.Command11->isEnabled());
    EXPECT_EQ(everyRow(), before); // the row follows at the next move, not yet

    editor.txtTitle->setText(QStringLiteral("Three!"));
    editor.Command16->click();
    // The second save still leaves exactly one Title value, so the attribute was modified, not
    // duplicated.
    EXPECT_EQ(valuesOf(track(3), QStringLiteral("Title")), QStringList{QStringLiteral("Three!")});

    // Moving to row 0 files the pending title of track 3; only that row's Title may differ from
    // the snapshot.
    choose(editor, 0);
    QList<QStringList> expected = before;
    for (QStringList& fields : expected)
        if (fields[1] == track(3)) fields[4] = QStringLiteral("Three!"); // Path, Title
    EXPECT_EQ(everyRow(), expected);
    // The boxes now show track 1, whose title is "One".
    EXPECT_EQ(editor.txtTitle->text(), QStringLiteral("One"));
}

// Each box is checked twice: in the file as typed, and in the grid and row as filed. For example,
// "Live: 1/2 & *More?" is filed as "Live- 1-2 && -More", and track "7" is filed as "07".
TEST_F(Editor, TheFileKeepsTheTextAsTypedAndTheRowTakesItAsTheLibraryFilesIt) {
    library();
    tagscan& editor = openEditor(QStringLiteral("The Band - Live"));
    // Pointers to members let one table name each button and box of the editor that is opened
    // below.
    const struct {
        QPushButton* tagscan::*button;
        QLineEdit* tagscan::*box;
        const char* attribute;
        const char* typed;
        const char* column;
        const char* filed;
        int gridColumn;
    } saves[] = {
        {&tagscan::Command15, &tagscan::txtAlbum, "WM/AlbumTitle", "Live: 1/2 & *More?", "Album",
         "Live- 1-2 && -More", 3},
        {&tagscan::cmdSaveArtist, &tagscan::txtArtist, "Author", "AC/DC", "Artist", "AC-DC", 5},
        {&tagscan::Command16, &tagscan::txtTitle, "Title", "It's \"Q\"", "Title", "It's \"Q\"", 4},
        {&tagscan::Command18, &tagscan::txtTrackNum, "WM/TrackNumber", "7", "TrackNo", "07", 2},
        {&tagscan::Command9, &tagscan::txtyear, "WM/Year", "1999", "Dated", "1999", 8},
        {&tagscan::Command17, &tagscan::cboGenre, "WM/Genre", "Jazz", "Genre", "Jazz", 6},
    };
    // The saves run on track 1 in table order, so the album and artist saved first make up the
    // display name checked after the loop.
    for (const auto& save : saves) {
        (editor.*save.box)->setText(QString::fromUtf8(save.typed));
        (editor.*save.button)->click();
        EXPECT_EQ(valuesOf(track(1), QString::fromLatin1(save.attribute)),
                  QStringList{QString::fromUtf8(save.typed)})
            << save.attribute;
        EXPECT_EQ(editor.grid->item(0, save.gridColumn)->text(), QString::fromUtf8(save.filed))
            << save.attribute;
    }
    // Combotxt and the grid show the filed "&&", while Label4 shows a single "&" in the same name.
    EXPECT_EQ(editor.Combotxt->text(), QStringLiteral("AC-DC - Live- 1-2 && -More"));
    EXPECT_EQ(editor.grid->item(0, 9)->text(), QStringLiteral("AC-DC - Live- 1-2 && -More"));
    EXPECT_EQ(editor.Label4->text(),
              QStringLiteral("Album will be displayed as:   AC-DC - Live- 1-2 & -More"));

    // Command3 closes the editor and files the current track's row, so every column now holds its
    // filed form.
    editor.Command3->click();
    EXPECT_FALSE(forms::isLoaded<tagscan>());
    for (const auto& save : saves)
        EXPECT_EQ(row(track(1), QString::fromLatin1(save.column)), QStringList{QString::fromUtf8(save.filed)})
            << save.column;
    // No comment was saved, so the Comment column still reads "<null>".
    EXPECT_EQ(row(track(1), QStringLiteral("DisplayName, Comment")),
              (QStringList{QStringLiteral("AC-DC - Live- 1-2 && -More"), QStringLiteral("<null>")}));
    // The main window lists the album under its new name beside the other two tracks'.
    EXPECT_EQ(forms::get<form1>().ListAlbums->ListCount(), 2);
}

// Check4 drops a leading "The" word from the artist in the display name. "THE WHO" loses it
// regardless of case, while "Theatre" and a lone "The" keep it.
TEST_F(Editor, TheDisplayNameFollowsTheTheBoxAndTheCompilationBox) {
    library();
    tagscan& editor = openEditor(QStringLiteral("The Band - Live"));
    const struct {
        const char* artist;
        bool dropThe;
        const char* displayName;
    } cases[] = {
        {"The Band", true, "Band - Live"}, {"The Band", false, "The Band - Live"},
        {"THE WHO", true, "WHO - Live"},   {"Theatre", true, "Theatre - Live"},
        {"The", true, "The - Live"},
    };
    // Each case saves the artist, then sets Check4 to the wanted state, and the preview and grid
    // must agree.
    for (const auto& change : cases) {
        editor.txtArtist->setText(QString::fromLatin1(change.artist));
        editor.cmdSaveArtist->click();
        // Check4 is clicked only when its state differs from the case, since a click toggles it.
        if (editor.Check4->isChecked() != change.dropThe) editor.Check4->click();
        EXPECT_EQ(editor.Combotxt->text(), QString::fromLatin1(change.displayName)) << change.artist;
        EXPECT_EQ(editor.grid->item(0, 9)->text(), QString::fromLatin1(change.displayName)) << change.artist;
    }
    // After five artist saves, the file holds a single Author value: the last one, "The".
    EXPECT_EQ(valuesOf(track(1), QStringLiteral("Author")), QStringList{QStringLiteral("The")});

    editor.Check1->click(); // a compilation: the album alone
    EXPECT_EQ(editor.Combotxt->text(), QStringLiteral("Live"));
    EXPECT_EQ(editor.Label4->Caption(), QStringLiteral("Album is marked as a Multi-artist Compilation:  It "
                                                       "will be displayed as:   Live"));
    // The compilation box writes "Compilation" into the file's Description at once, while the row
    // waits for the next move.
    EXPECT_EQ(valuesOf(track(1), QStringLiteral("Description")), QStringList{QStringLiteral("Compilation")});
    choose(editor, 1); // the row follows when another track is chosen
    EXPECT_EQ(row(track(1), QStringLiteral("DisplayName, Comment")),
              (QStringList{QStringLiteral("Live"), QStringLiteral("Compilation")}));
    choose(editor, 0);

    editor.Check1->click(); // no longer: its comment becomes "None"
    EXPECT_EQ(editor.Combotxt->text(), QStringLiteral("The - Live"));
    EXPECT_EQ(valuesOf(track(1), QStringLiteral("Description")), QStringList{QStringLiteral("None")});
    editor.Command3->click();
    // With Check4 still off after the last case, the display name keeps "The": "The - Live".
    EXPECT_EQ(row(track(1), QStringLiteral("DisplayName, Comment")),
              (QStringList{QStringLiteral("The - Live"), QStringLiteral("None")}));
}

// A filing box the user changed holds for every track shown after it: each is filed as
// the preview says, row and comment, so that "Done" leaves the album under one name.
TEST_F(Editor, AFilingBoxTheUserChangedFilesEveryTrackShown) {
    // No selection is given, so the changed boxes apply first to track 1.
    library();
    tagscan& editor = openEditor(QStringLiteral("The Band - Live"));
    ASSERT_FALSE(editor.Check4->isChecked());
    editor.Check4->click(); // on track 1: "Band - Live"
    // Visiting tracks 2 and 3 and coming back to 1 files each one as the changed box previews.
    for (int row : {1, 2, 0})
        choose(editor, row);
    for (int number : {1, 2, 3})
        EXPECT_EQ(row(track(number), QStringLiteral("DisplayName")),
                  QStringList{QStringLiteral("Band - Live")})
            << number;

    editor.Check1->click(); // on track 1: a compilation, "Live"
    // The compilation box was changed on track 1 and still applies on tracks 2 and 3, as the
    // preview shows.
    choose(editor, 1);
    choose(editor, 2);
    EXPECT_EQ(editor.Label4->Caption(), QStringLiteral("Album is marked as a Multi-artist Compilation:  It "
                                                       "will be displayed as:   Live"));
    // Command3 files the current track too, so all three rows and files end as a compilation.
    editor.Command3->click();
    for (int number : {1, 2, 3}) {
        EXPECT_EQ(row(track(number), QStringLiteral("DisplayName, Comment")),
                  (QStringList{QStringLiteral("Live"), QStringLiteral("Compilation")}))
            << number;
        EXPECT_EQ(valuesOf(track(number), QStringLiteral("Description")),
                  QStringList{QStringLiteral("Compilation")})
            << number;
    }
    const auto& albums = forms::get<form1>().ListAlbums;
    ASSERT_EQ(albums->ListCount(), 1); // the grid shows the album once
    EXPECT_EQ(albums->List(0), QStringLiteral("Live"));
}

TEST_F(Editor, ViewingTracksNeverRewritesTheirRows) {
    library();
    // A track marked as a compilation (in the library only) within an album that is not one.
    {
        // The Comment is changed in the database only, so track 3's file gains no Description
        // here.
        auto library = db::Database::OpenDatabase(libraryPath());
        ASSERT_TRUE(library->Execute(
            QStringLiteral("UPDATE Song SET Comment = 'Compilation' WHERE Path = '") + track(3) + u'\''));
    }
    // Both snapshots are taken before the editor opens, so that anything the editor writes shows
    // up.
    const QList<QStringList> before = everyRow();
    const QByteArray fileBefore = fileBytes(track(2));
    tagscan& editor = openEditor(QStringLiteral("The Band - Live"));
    EXPECT_FALSE(editor.Check1->isChecked());
    // Rows 1, 2, 0 and 2: each move must show the chosen row's file without writing anything.
    for (int row : {1, 2, 0, 2}) {
        choose(editor, row);
        EXPECT_EQ(editor.txtSourceFile->Caption(), track(row + 1));
    }
    EXPECT_EQ(editor.txtDescription->text(), QString()); // the preview of the rule
    editor.Form_Activate();                              // coming back to the window
    editor.Command3->click();
    // Neither the rows nor track 2's bytes may differ, and track 3's row-only compilation mark
    // must not reach its file.
    EXPECT_EQ(everyRow(), before);
    EXPECT_EQ(fileBytes(track(2)), fileBefore);
    EXPECT_EQ(valuesOf(track(3), QStringLiteral("Description")), QStringList());
}

TEST_F(Editor, EachReadStartsWithoutTheIndicesAndValuesOfTheFileBefore) {
    library();
    tagscan& editor = openEditor(QStringLiteral("The Band - Live"), QStringLiteral("Two"));
    ASSERT_EQ(editor.txtSourceFile->Caption(), track(2));
    EXPECT_EQ(editor.txtComposer->text(), QStringLiteral("Someone"));
    EXPECT_FALSE(tagscan::Tag(editor.txtyear).isEmpty());

    // Track 1 has none of those attributes, so both the text and the Tag index of each of those
    // boxes must be cleared.
    choose(editor, 0);
    EXPECT_EQ(editor.txtComposer->text(), QString());
    EXPECT_EQ(editor.txtCopyright->text(), QString());
    for (QWidget* box :
         {static_cast<QWidget*>(editor.txtyear), static_cast<QWidget*>(editor.txtDescription),
          static_cast<QWidget*>(editor.txtComposer), static_cast<QWidget*>(editor.txtCopyright)})
        EXPECT_EQ(tagscan::Tag(box), QString());

    // A year for the first track is added to its file, not written over another attribute.
    const Tags twoBefore = fileTags(track(2));
    editor.txtyear->setText(QStringLiteral("1999"));
    editor.Command9->click();
    // The year is added to track 1 as a fifth attribute after its four, and track 2's file is left
    // as it was.
    EXPECT_EQ(fileTags(track(1)), (Tags{{QStringLiteral("Title"), QStringLiteral("One")},
                                        {QStringLiteral("Author"), QStringLiteral("The Band")},
                                        {QStringLiteral("WM/AlbumTitle"), QStringLiteral("Live")},
                                        {QStringLiteral("WM/TrackNumber"), QStringLiteral("1")},
                                        {QStringLiteral("WM/Year"), QStringLiteral("1999")}}));
    EXPECT_EQ(fileTags(track(2)), twoBefore);
}

TEST_F(Editor, AfterItsAlbumNameChangedTheTrackIsShownByItsId) {
    // Rows are added straight to the database here, without the scanner; addTrackRow returns the
    // new row's ID.
    prepareLibrary();
    const QString solo = music(QStringLiteral("solo/1.mp3"));
    makeTrack(solo, {{QStringLiteral("Title"), QStringLiteral("Alone")}});
    const QString id =
        addTrackRow(solo, QStringLiteral("Solo - One"), QStringLiteral("Alone"), QStringLiteral("Solo"));
    addTrackRow(music(QStringLiteral("other/1.mp3")), QStringLiteral("Other - Album"),
                QStringLiteral("Else"));
    // Loads the main window on the rows just added, before the editor opens.
    forms::get<form1>();
    tagscan& editor = openEditor(QStringLiteral("Solo - One"));
    // Saving album "Two" changes the display name from "Solo - One" to "Solo - Two", so the album
    // name the editor was opened on no longer matches.
    editor.txtAlbum->setText(QStringLiteral("Two"));
    editor.Command15->click();

    // After fresher reloads the grid, the one track is still found, with its ID in column 1 and in
    // Label16.
    editor.fresher();
    ASSERT_EQ(editor.grid->rowCount(), 1);
    EXPECT_EQ(editor.grid->item(0, 1)->text(), id);
    EXPECT_EQ(editor.Label16->Caption(), id);
    EXPECT_EQ(row(solo, QStringLiteral("DisplayName, Album")),
              (QStringList{QStringLiteral("Solo - Two"), QStringLiteral("Two")}));
}

TEST_F(Editor, AFailedTagWriteIsShownAndChangesNeitherTheGridNorTheRow) {
    library();
    tagscan& editor = openEditor(QStringLiteral("The Band - Live"));
    const QList<QStringList> before = everyRow();
    // With track 1's file removed, every write to it fails on opening.
    ASSERT_TRUE(QFile::remove(track(1)));

    prompter->answerMsgBox(prompts::vbOK);
    editor.txtTitle->setText(QStringLiteral("Lost"));
    editor.Command16->click();
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts()[0].text, QStringLiteral("Failed to open a file."));
    EXPECT_EQ(prompter->prompts()[0].title, QStringLiteral("Varlow"));
    // The grid keeps the old title "One", and Command11 stays enabled after the failed save.
    EXPECT_EQ(editor.grid->item(0, 4)->text(), QStringLiteral("One"));
    EXPECT_TRUE(editor.Command11->isEnabled());

    // The compilation box stays as it was when the comment cannot be written.
    prompter->answerMsgBox(prompts::vbOK);
    // The second prompt comes from the compilation box, whose comment can't be written either.
    editor.Check1->click();
    EXPECT_FALSE(editor.Check1->isChecked());
    EXPECT_EQ(editor.Combotxt->text(), QStringLiteral("The Band - Live"));

    // Closing adds no prompt of its own: the two prompts counted are the title's and the
    // compilation box's, and no row changes.
    editor.Command3->click();
    EXPECT_EQ(prompter->prompts().size(), 2u);
    EXPECT_EQ(everyRow(), before);
}

// Every heading of the grid has the room it needs ("TrackNo" is not cut).
// Every label, box and hint of the editor reads in each theme: as the editor opens, while
// a box is edited, once it is saved (a saved box turns white) and on the next track.
TEST_F(Editor, EveryTextReadsInEveryTheme) {
    form1& main = library();
    // The three colour settings are kept here, because the loop overwrites them for each theme and
    // restores them afterwards.
    const QStringList colours = {app::panelcolour, app::textcolour, app::backcolour};
    for (const options::Theme& theme : options::themes()) {
        SCOPED_TRACE(theme.caption.toStdString());
        // Each theme's panel, text and window colours are stored as numbers and applied to the
        // main window before the editor opens.
        app::panelcolour = QString::number(theme.panel);
        app::textcolour = QString::number(theme.text);
        app::backcolour = QString::number(theme.window);
        main.applyLook();
        tagscan& editor = openEditor(QStringLiteral("The Band - Live"), QStringLiteral("Two"));
        auto shown = [&editor] {
            editor.grab(); // painted as on screen
            return readability::unreadable(&editor);
        };
        ASSERT_EQ(editor.txtTitle->text(), QStringLiteral("Two"));
        EXPECT_EQ(shown(), QString()) << "opened";
        // A click on the title box puts it into the edited state.
        QTest::mouseClick(editor.txtTitle, Qt::LeftButton);
        EXPECT_EQ(shown(), QString()) << "edited";
        editor.Command16->click();
        // Checking for white first makes sure the "saved" check below sees a saved box.
        ASSERT_EQ(forms::BackColor(editor.txtTitle), QColor(Qt::white));
        EXPECT_EQ(shown(), QString()) << "saved";
        choose(editor, 0);
        EXPECT_EQ(shown(), QString()) << "next track";
        // The editor is unloaded so that the next theme opens a new one with its colours.
        forms::Unload(editor);
    }
    app::panelcolour = colours[0];
    app::textcolour = colours[1];
    app::backcolour = colours[2];
}

TEST_F(Editor, EveryHeadingFitsItsColumn) {
    library();
    tagscan& editor = openEditor(QStringLiteral("The Band - Live"));
    const QHeaderView* header = editor.grid->horizontalHeader();
    for (int column = 0; column < editor.grid->columnCount(); ++column)
        if (!editor.grid->isColumnHidden(column)) {
            // Hidden columns are skipped, and every shown column must be at least as wide as its
            // heading's size hint.
            EXPECT_GE(editor.grid->columnWidth(column), header->sectionSizeHint(column))
                << editor.grid->horizontalHeaderItem(column)->text().toStdString();
        }
}

// A disk without room for the rewritten file is named as the cause, as the scanner names
// it; the file stays as it was.
TEST_F(Editor, AFullDiskIsNamedAsTheCause) {
    library();
    tagscan& editor = openEditor(QStringLiteral("The Band - Live"));
    const QByteArray before = fileBytes(track(1));
    prompter->answerMsgBox(prompts::vbOK);
    {
        // The limit caps file size at half of track 1's bytes, so a rewrite with a longer title
        // cannot fit; the limit ends at the closing brace, before the checks.
        const testenv::FileSizeLimit limit(before.size() / 2);
        editor.txtTitle->setText(QStringLiteral("Longer than before"));
        editor.Command16->click();
    }
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts()[0].text, QStringLiteral("There is no room left on the disk."));
    // The failed rewrite leaves the file byte for byte as it was.
    EXPECT_EQ(fileBytes(track(1)), before);
}

TEST_F(Editor, ARowThatCannotBeWrittenIsReported) {
    library();
    tagscan& editor = openEditor(QStringLiteral("The Band - Live"));
    // The title is saved to the file now and filed in the row only when the track is left, after
    // the trigger exists.
    editor.txtTitle->setText(QStringLiteral("Uno"));
    editor.Command16->click();
    {
        auto library = db::Database::OpenDatabase(libraryPath());
        // The trigger aborts every UPDATE on Song, so filing at the next move fails.
        ASSERT_TRUE(library->Execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON Song BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
    prompter->answerMsgBox(prompts::vbOK);
    choose(editor, 1);
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts()[0].text,
              QStringLiteral("The track's Title could not be saved in the library."));
    // The row keeps the old title, and exactly one message names the Title column.
    EXPECT_EQ(row(track(1), QStringLiteral("Title")), QStringList{QStringLiteral("One")});
}

TEST_F(Editor, CancelAfterAnArtistSaveStillWritesTheRow) {
    library();
    tagscan& editor = openEditor(QStringLiteral("The Band - Live"));
    // An "&" in the artist is filed doubled, as "Band && Co".
    editor.txtArtist->setText(QStringLiteral("Band & Co"));
    editor.cmdSaveArtist->click();
    ASSERT_TRUE(editor.Command11->isEnabled());
    // Command11 closes the editor, and the row still receives the artist saved before.
    editor.Command11->click();
    EXPECT_FALSE(forms::isLoaded<tagscan>());
    EXPECT_EQ(row(track(1), QStringLiteral("Artist, DisplayName")),
              (QStringList{QStringLiteral("Band && Co"), QStringLiteral("Band && Co - Live")}));
}

TEST_F(Editor, SavesIntoEveryFormatLeaveTheAudioAlone) {
    prepareLibrary();
    const QStringList formats = {QStringLiteral("mp3"), QStringLiteral("wma"), QStringLiteral("ogg"),
                                 QStringLiteral("flac"), QStringLiteral("m4a")};
    QMap<QString, QByteArray> audio;
    for (const QString& format : formats) {
        // Copies each blank test file into the music folder with owner read and write rights, so
        // that the editor can rewrite the copy.
        const QString file = music(QStringLiteral("formats/blank.") + format);
        QDir().mkpath(QFileInfo(file).path());
        ASSERT_TRUE(QFile::copy(testenv::dataFolder() + QStringLiteral("/tags/blank.") + format, file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        // The audio payload is taken before any tag is saved; it must come out of the saves
        // unchanged.
        audio[format] = audioPayload(file);
        ASSERT_FALSE(audio[format].isEmpty()) << format.toStdString();
        addTrackRow(file, QStringLiteral("Format - ") + format, QStringLiteral("blank"));
    }
    forms::get<form1>();

    // The non-ASCII title and artist test how text is encoded in each format.
    const QStringList typed = {QStringLiteral("Tïtle"), QStringLiteral("Ärtist"), QStringLiteral("Album"),
                               QStringLiteral("4"),     QStringLiteral("2004"),   QStringLiteral("Folk")};
    const QStringList names = {QStringLiteral("Title"),         QStringLiteral("Author"),
                               QStringLiteral("WM/AlbumTitle"), QStringLiteral("WM/TrackNumber"),
                               QStringLiteral("WM/Year"),       QStringLiteral("WM/Genre")};
    for (const QString& format : formats) {
        const QString file = music(QStringLiteral("formats/blank.") + format);
        tagscan& editor = openEditor(QStringLiteral("Format - ") + format);
        const std::pair<QLineEdit*, QPushButton*> boxes[] = {
            {editor.txtTitle, editor.Command16}, {editor.txtArtist, editor.cmdSaveArtist},
            {editor.txtAlbum, editor.Command15}, {editor.txtTrackNum, editor.Command18},
            {editor.txtyear, editor.Command9},   {editor.cboGenre, editor.Command17}};
        // Each box is typed and saved through its own button, in the order title, artist, album,
        // track number, year, genre.
        for (int i = 0; i < 6; ++i) {
            boxes[i].first->setText(typed[i]);
            boxes[i].second->click();
        }
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(boxes[i].first->text(), typed[i]) << format.toStdString(); // read back from the file
            EXPECT_EQ(valuesOf(file, names[i]), QStringList{typed[i]}) << format.toStdString();
        }
        editor.Command3->click();
        EXPECT_EQ(audioPayload(file), audio[format]) << format.toStdString();
        // After closing, the row holds the filed forms: track "4" becomes "04", and the display
        // name is artist and album.
        EXPECT_EQ(row(file, QStringLiteral("Title, Artist, Album, TrackNo, Dated, Genre, DisplayName")),
                  (QStringList{QStringLiteral("Tïtle"), QStringLiteral("Ärtist"), QStringLiteral("Album"),
                               QStringLiteral("04"), QStringLiteral("2004"), QStringLiteral("Folk"),
                               QStringLiteral("Ärtist - Album")}))
            << format.toStdString();
    }
}

} // namespace
