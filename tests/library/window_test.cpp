/*
 * Tests how a scanner window sets itself up for each task it opens on, using a library catalogued
 * by a real scan of made tracks. The Window fixture's library() makes the tracks, scans them and
 * unloads the scanner. activate() then sets form1's tagmode and app::selalbum, runs cleantagscan,
 * optionally shows a panel and calls Form_Activate. The tests check text fields, captions, the tag
 * grid, panel visibility and placement, colours taken from the app::*colour globals, the album
 * pager after updater, and the buttons that close the window.
 */
#include "tests/library/scannertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/tagscan.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/twips.h"
#include "platform/shell/shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>

#include <functional>

namespace {

using forms::px;

class Window : public ScannerTest {
protected:
    // Two albums catalogued by the scanner: "Band's - Live" with three tracks and a tag
    // picture, and the compilation "Hits".
    form1& library() {
        const Tags live = {{QStringLiteral("Author"), QStringLiteral("Band's")},
                           {QStringLiteral("WM/AlbumTitle"), QStringLiteral("Live")}};
        // Track numbers run against the titles (First is 3, Second 2, Third 1), so the editor's
        // grid, sorted by TrackNo, lists Third first and Second in row 1.
        const char* titles[] = {"First", "Second", "Third"};
        for (int i = 0; i < 3; ++i) {
            Tags tags = live;
            tags << std::pair(QStringLiteral("Title"), QString::fromLatin1(titles[i]))
                 << std::pair(QStringLiteral("WM/TrackNumber"), QString::number(3 - i));
            // Each Live track carries a tag picture, which the scan turns into the album's cover;
            // the editor later reports one picture tag for the track.
            makeTrack(music(QStringLiteral("live/%1.mp3").arg(i)), tags, {picture(Qt::red)});
        }
        makeTrack(music(QStringLiteral("hits/1.mp3")),
                  {{QStringLiteral("Title"), QStringLiteral("Hit")},
                   {QStringLiteral("Author"), QStringLiteral("Various")},
                   {QStringLiteral("WM/AlbumTitle"), QStringLiteral("Hits")},
                   {QStringLiteral("Description"), QStringLiteral("Compilation")}});
        // The scanner is unloaded after the scan, so the scan's state is not carried into the
        // windows the tests activate.
        form1& main = startWithOneTrack();
        scanPage(music()).cmdSelectFile_Click();
        forms::Unload(forms::get<tagscan>());
        return main;
    }
    // A fresh scanner window activated on `mode` for `album`.
    tagscan& activate(const QString& mode, const QString& album, QFrame* tagscan::*panel) {
        // Unloading first matters because Form_Activate on a window that is already loaded adds to
        // what the last activation filled in; the genre test shows its list doubling.
        if (forms::isLoaded<tagscan>()) forms::Unload(forms::get<tagscan>());
        forms::get<form1>().tagmode = mode;
        app::selalbum = album;
        forms::get<form1>().cleantagscan();
        tagscan& scanner = forms::get<tagscan>();
        // A null member pointer leaves every panel as the window made it.
        if (panel) (scanner.*panel)->setVisible(true);
        scanner.Form_Activate();
        return scanner;
    }
};

TEST_F(Window, RenameAndDeleteSetUps) {
    form1& main = library();
    // The selected entry of SongsTidy is the song the DeleteSong task works on; "Second" is
    // live/1.mp3, since i is 1 for it.
    main.SongsTidy->AddItem(QStringLiteral("Second"));
    main.SongsTidy->setListIndex(0);
    const QString live = QStringLiteral("Band's - Live");

    tagscan* scanner = &activate(QStringLiteral("Rename"), live, nullptr);
    EXPECT_EQ(scanner->Text2->text(), QStringLiteral("Live"));
    EXPECT_EQ(scanner->Label2->Caption(), QString()); // no comment, and not the add page's hint
    EXPECT_FALSE(scanner->Check8->isChecked());
    // Only Hits carries the Description "Compilation", so Label2 shows that text, and Check8 is
    // checked for Hits and not for Live.
    scanner = &activate(QStringLiteral("Rename"), QStringLiteral("Hits"), nullptr);
    EXPECT_EQ(scanner->Text2->text(), QStringLiteral("Hits"));
    EXPECT_EQ(scanner->Label2->Caption(), QStringLiteral("Compilation"));
    EXPECT_TRUE(scanner->Check8->isChecked());

    scanner = &activate(QStringLiteral("Delete"), live, nullptr);
    EXPECT_EQ(scanner->Text4->text(), live);

    // For DeleteSong, Text4 shows the selected song's title and Label3 shows its path, not the
    // album name.
    scanner = &activate(QStringLiteral("DeleteSong"), live, nullptr);
    EXPECT_EQ(scanner->Text4->text(), QStringLiteral("Second"));
    EXPECT_EQ(scanner->Label3->Caption(), music(QStringLiteral("live/1.mp3")));

    // An album that is not there leaves the controls as they were made.
    scanner = &activate(QStringLiteral("Rename"), QStringLiteral("Nobody's - Nothing"), nullptr);
    EXPECT_EQ(scanner->Text2->text(), QString());
}

TEST_F(Window, GenreNamesAreAddedAtEveryActivation) {
    library();
    tagscan& scanner = activate(QStringLiteral("Genre"), QStringLiteral("Hits"), nullptr);
    // Forty genre names are loaded; index 12 shows that "&" appears once in the list.
    EXPECT_EQ(scanner.Combo2->count(), 40);
    EXPECT_EQ(scanner.Combo2->itemText(0), QStringLiteral("Alternative"));
    EXPECT_EQ(scanner.Combo2->itemText(12), QStringLiteral("Films & Musicals"));
    EXPECT_EQ(scanner.Combo2->itemText(39), QStringLiteral("Swing"));
    EXPECT_EQ(scanner.Combo2->currentText(), QStringLiteral("Pop/Rock"));
    // A second activation of the same window appends the forty names again, giving 80, because the
    // list is not cleared first.
    scanner.Form_Activate();
    EXPECT_EQ(scanner.Combo2->count(), 80);
}

TEST_F(Window, TagEditorSetUp) {
    form1& main = library();
    main.SongsTidy->AddItem(QStringLiteral("second")); // found without regard to case
    main.SongsTidy->setListIndex(0);

    tagscan& scanner = activate(QStringLiteral("Tag"), QStringLiteral("Band's - Live"), &tagscan::Picture3);

    ASSERT_EQ(scanner.grid->rowCount(), 3);
    EXPECT_EQ(scanner.grid->item(0, 4)->text(), QStringLiteral("Third")); // in TrackNo order
    EXPECT_EQ(scanner.grid->horizontalHeaderItem(2)->text(), QStringLiteral("TrackNo"));
    // Widths are in twips, and 0 means the column is hidden. A shown column gets the larger of
    // px(width) and its header's size hint, so column 2 ("TrackNo", 600 twips) is never narrower
    // than its header text.
    const int widths[] = {0, 0, 600, 2000, 2000, 2000, 1000, 0, 0, 4000, 0, 0, 0, 0, 0};
    for (int column = 0; column < 15; ++column) {
        EXPECT_EQ(scanner.grid->isColumnHidden(column), widths[column] == 0) << column;
        if (widths[column] > 0) {
            EXPECT_EQ(scanner.grid->columnWidth(column),
                      std::max(px(widths[column]), scanner.grid->horizontalHeader()->sectionSizeHint(column)))
                << column;
        }
    }
    // The grid's current row is the track in hand, which the editor's saves write into.
    EXPECT_EQ(scanner.grid->currentRow(), 1);
    // Column 4 holds the title, as row 0 showing "Third" confirms.
    EXPECT_EQ(scanner.grid->currentColumn(), 4);
    EXPECT_EQ(scanner.txtSourceFile->Caption(), music(QStringLiteral("live/1.mp3")));
    EXPECT_EQ(scanner.txtTitle->text(), QStringLiteral("Second"));
    EXPECT_EQ(tagscan::Tag(scanner.txtTitle), QStringLiteral("0"));
    EXPECT_EQ(scanner.txtTrackNum->text(), QStringLiteral("2"));
    EXPECT_EQ(scanner.Combotxt->text(), QStringLiteral("Band's - Live"));
    EXPECT_EQ(scanner.lblnumofpics->Caption(), QStringLiteral("1 picture tags."));
    EXPECT_FALSE(scanner.LocImage->pixmap().isNull());
    EXPECT_FALSE(scanner.Check1->isChecked());
    EXPECT_EQ(scanner.Label4->Caption(), QStringLiteral("Album will be displayed as:   Band's - Live"));
    EXPECT_TRUE(scanner.Picture8->isHidden());

    // With SongsTidy empty no song is selected, and the editor still fills in Hit, the only track
    // of the Hits album.
    main.SongsTidy->Clear();
    tagscan& hits = activate(QStringLiteral("Tag"), QStringLiteral("Hits"), &tagscan::Picture3);
    EXPECT_EQ(hits.txtTitle->text(), QStringLiteral("Hit"));
    EXPECT_TRUE(hits.Check1->isChecked());
    EXPECT_EQ(
        hits.Label4->Caption(),
        QStringLiteral("Album is marked as a Multi-artist Compilation:  It will be displayed as:   Hits"));
}

TEST_F(Window, CoverSetUpAndOtherTasks) {
    library();
    tagscan& cover = activate(QStringLiteral("Cover"), QStringLiteral("Band's - Live"), &tagscan::Frame4);
    EXPECT_EQ(cover.Labelcoll->Caption(), QStringLiteral("Band's - Live"));
    EXPECT_EQ(cover.WebBrowser1->source(),
              QUrl::fromLocalFile(shell::assetPath(QStringLiteral("files/copy.htm"))));
    EXPECT_TRUE(cover.Picture8->isHidden());

    // Any other task gets the common part only.
    tagscan& other = activate(QStringLiteral("tag"), QStringLiteral("Hits"), &tagscan::Picture3);
    EXPECT_FALSE(other.Picture8->isHidden());
    EXPECT_EQ(other.grid->rowCount(), 0);
    EXPECT_TRUE(other.Label19->Caption().startsWith(QStringLiteral("Scanning can take a short while")));
    EXPECT_TRUE(
        other.Label20->Caption().endsWith(QStringLiteral("auto-scan for cover art on the Settings screen.")));
    EXPECT_TRUE(other.cmdSelectFile->isEnabled());
}

TEST_F(Window, TaskOpenersShowTheirPanelAloneWithCaptionSizeAndColours) {
    form1& main = library();
    app::panelcolour = QStringLiteral("128");  // dark red: green reads on it
    app::textcolour = QStringLiteral("65280"); // green
    forms::setBackColor(&main, Qt::blue);
    const QString album = QStringLiteral("Band's - Live");
    // Each row gives a task, the call that opens it, the panel expected alone on screen, and the
    // expected caption and window size in twips.
    const struct {
        const char* task;
        std::function<void(tagscan&)> opener;
        QFrame* tagscan::*panel;
        const char* caption;
        int width;
        int height;
    } openers[] = {
        {"Tag", [](tagscan& window) { window.showEditorPage(); }, &tagscan::Picture3, "Varlow Editor", 13155,
         7970},
        {"Delete", [](tagscan& window) { window.showDeletePage(false); }, &tagscan::Picture6,
         "Varlow: Delete Album.", 9015, 2695},
        {"DeleteSong", [](tagscan& window) { window.showDeletePage(true); }, &tagscan::Picture6,
         "Varlow: Delete Song.", 9015, 2695},
        {"Rename", [&](tagscan& window) { window.showRenamePage(album); }, &tagscan::Picture5,
         "Varlow: Rename Album.", 9015, 2695},
        {"Genre", [&](tagscan& window) { window.showGenrePage(album); }, &tagscan::genrebox,
         "Varlow: Genre Update.", 9015, 2695},
    };
    main.SongsTidy->AddItem(QStringLiteral("First"));
    main.SongsTidy->setListIndex(0);
    // Every opener must leave exactly its own panel visible, at the origin. The editor's panel
    // takes the main form's back colour (blue), and every other panel takes panelcolour (dark
    // red).
    for (const auto& opened : openers) {
        tagscan& scanner = openTask(QString::fromLatin1(opened.task), album, opened.opener);
        EXPECT_EQ(scanner.Caption(), QString::fromLatin1(opened.caption));
        EXPECT_EQ(scanner.width(), px(opened.width)) << opened.task;
        EXPECT_EQ(scanner.height(), px(opened.height)) << opened.task;
        for (QFrame* panel : {scanner.Picture3, scanner.genrebox, scanner.Picture4, scanner.Picture5,
                              scanner.Picture6, scanner.Picture7, scanner.Frame4})
            EXPECT_EQ(panel->isVisible(), panel == scanner.*opened.panel) << opened.task;
        EXPECT_EQ((scanner.*opened.panel)->pos(), QPoint(0, 0)) << opened.task;
        const bool editor = opened.panel == &tagscan::Picture3;
        EXPECT_EQ(forms::BackColor(scanner.*opened.panel), editor ? QColor(Qt::blue) : QColor(Qt::darkRed))
            << opened.task;
    }

    // Check1 is set before showEditorPage to prove that opening the editor clears it.
    tagscan& editor = openTask(QStringLiteral("Tag"), album, [](tagscan& window) {
        window.Check1->setChecked(true);
        window.showEditorPage();
    });
    EXPECT_FALSE(editor.Check1->isChecked());
    EXPECT_EQ(editor.grid->rowCount(), 3);
    // Inside the editor the frame and grid use panelcolour, and text uses textcolour.
    EXPECT_EQ(forms::BackColor(editor.Picture1), QColor(Qt::darkRed));
    EXPECT_EQ(forms::BackColor(editor.grid), QColor(Qt::darkRed));
    EXPECT_EQ(editor.grid->palette().color(QPalette::Text), QColor(Qt::green));
    EXPECT_EQ(editor.lblartist->palette().color(QPalette::WindowText), QColor(Qt::green));
    tagscan& rename =
        openTask(QStringLiteral("Rename"), album, [&](tagscan& window) { window.showRenamePage(album); });
    EXPECT_EQ(rename.Label3->Caption(), album);
    EXPECT_EQ(rename.Text2->text(), QStringLiteral("Live"));
    EXPECT_EQ(forms::BackColor(rename.Check8), QColor(Qt::darkRed));
}

// Label3 and Label2 are shared between panels: showing a panel after cleantagscan moves Label3
// into it. Label3 is visible there except in Picture7, and Label2 ends up in Picture7.
TEST_F(Window, SharedLabelsGoToThePanelShown) {
    startWithOneTrack();
    tagscan& scanner = forms::get<tagscan>();
    scanner.show();
    const std::pair<QFrame*, bool> panels[] = {{scanner.Picture5, true},
                                               {scanner.Picture6, true},
                                               {scanner.genrebox, true},
                                               {scanner.Picture7, false}};
    for (const auto& [panel, label3Shown] : panels) {
        // cleantagscan runs before each panel is shown, so only one panel is shown at a time when
        // the label is checked.
        forms::get<form1>().cleantagscan();
        panel->setVisible(true);
        EXPECT_EQ(scanner.Label3->parentWidget(), panel);
        EXPECT_EQ(scanner.Label3->isVisible(), label3Shown);
    }
    EXPECT_EQ(scanner.Label2->parentWidget(), scanner.Picture7);
}

TEST_F(Window, UpdaterKeepsThePageOnScreen) {
    prepareLibrary();
    for (int i = 0; i < 40; ++i) {
        Song song;
        // Two-digit numbers ("Album 05") make the names sort in the order they are added.
        song.displayName = QStringLiteral("Album %1").arg(i, 2, 10, QChar(u'0'));
        song.title = QStringLiteral("Track");
        addSong(song);
    }
    form1& main = forms::get<form1>();
    // At this size unloader sets X to 15, the figure albumx is checked against below.
    main.Picture1->resize(px(14175), px(9615));
    main.unloader();
    ASSERT_EQ(main.X, 15);

    // updater unloads the scanner and keeps the page the user was on. Both times albumx equals the
    // first shown album's number plus 15: 0 + 15, then, after Image3_Click moved on to Album 15,
    // 15 + 15 = 30.
    forms::get<tagscan>().updater();
    EXPECT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("Album 00"));
    EXPECT_EQ(main.albumx, 15);
    EXPECT_FALSE(forms::isLoaded<tagscan>());

    main.Image3_Click();
    ASSERT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("Album 15"));
    forms::get<tagscan>().updater();
    EXPECT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("Album 15"));
    EXPECT_EQ(main.albumx, 30);
}

TEST_F(Window, ColoursFollowTheGlobals) {
    startWithOneTrack();
    tagscan& scanner = forms::get<tagscan>();
    scanner.Picture4->setVisible(true);
    // The colour globals are decimal values with red in the low byte, so 16711680 (0xFF0000) is
    // blue. They are set after the window exists and are applied on its next paint.
    app::panelcolour = QStringLiteral("128");     // dark red: green reads on it
    app::textcolour = QStringLiteral("65280");    // green
    app::backcolour = QStringLiteral("16711680"); // blue
    scanner.grab();                               // a paint
    // Buttons, panels and check boxes take panelcolour as back colour; labels and check boxes take
    // textcolour as text; Text3 and Label1 take backcolour.
    EXPECT_EQ(forms::BackColor(scanner.Command8), QColor(Qt::darkRed));
    EXPECT_EQ(forms::BackColor(scanner.cmdSelectFile), QColor(Qt::darkRed));
    EXPECT_EQ(forms::BackColor(scanner.Picture4), QColor(Qt::darkRed));
    EXPECT_EQ(scanner.Label19->palette().color(QPalette::WindowText), QColor(Qt::green));
    EXPECT_EQ(scanner.Check2->palette().color(QPalette::WindowText), QColor(Qt::green));
    EXPECT_EQ(forms::BackColor(scanner.Check6), QColor(Qt::darkRed));
    EXPECT_EQ(forms::BackColor(scanner.Text3), QColor(Qt::blue));
    EXPECT_EQ(forms::BackColor(scanner.Label1), QColor(Qt::blue));

    app::panelcolour = QStringLiteral("65535"); // yellow, on the next paint
    scanner.grab();
    EXPECT_EQ(forms::BackColor(scanner.Command8), QColor(Qt::yellow));
}

TEST_F(Window, ClosingButtons) {
    startWithOneTrack();
    tagscan* scanner = &forms::get<tagscan>();
    scanner->Picture4->setVisible(true);
    scanner->Picture9->setVisible(true);
    // Command8 hides Picture4 and Picture9 as well as unloading the window.
    scanner->Command8->click();
    EXPECT_TRUE(scanner->Picture4->isHidden());
    EXPECT_TRUE(scanner->Picture9->isHidden());
    EXPECT_FALSE(forms::isLoaded<tagscan>());

    for (QPushButton* tagscan::*button : {&tagscan::Command13, &tagscan::Command19, &tagscan::CancelButton}) {
        // Each pass gets a new window, because the button in the last pass unloaded the previous
        // one; each button must both unload the window and hide it.
        scanner = &forms::get<tagscan>();
        scanner->show();
        (scanner->*button)->click();
        EXPECT_FALSE(forms::isLoaded<tagscan>());
        EXPECT_FALSE(scanner->isVisible());
    }
}

} // namespace
