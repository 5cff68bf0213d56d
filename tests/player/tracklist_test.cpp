#include "tests/player/playertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/tagscan.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/menuarray.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "tables/settingsrow.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QString album = QStringLiteral("Band - Album");

class TrackList : public PlayerTest {
protected:
    // The album One, Two, Three listed and its first track playing, the window on screen.
    form1& listed() {
        addTrack(album, QStringLiteral("One"), QStringLiteral("01"));
        addTrack(album, QStringLiteral("Two"), QStringLiteral("02"));
        addTrack(album, QStringLiteral("Three"), QStringLiteral("03"));
        form1& main = start();
        main.show();
        clickAlbum(main, album);
        return main;
    }
    // The three tracks as the playlist "Party", playing from its first entry.
    form1& party() {
        for (const char* title : {"One", "Two", "Three"}) {
            addTrack(album, QString::fromLatin1(title));
            addPlaylistRow(QStringLiteral("Party"), album, QString::fromLatin1(title));
        }
        form1& main = start();
        main.show();
        main.mnuadd_Click(1);
        settle();
        return main;
    }
    // A press on the track list's line `line`, or below the lines when `line` is past them.
    static void press(form1& main, int line, Qt::MouseButton button = Qt::LeftButton) {
        const forms::ListBox* list = main.SongsTidy;
        const QRect last = list->visualItemRect(list->item(list->ListCount() - 1));
        const QPoint at = line < list->ListCount() ? list->visualItemRect(list->item(line)).center()
                                                   : QPoint(last.center().x(), last.bottom() + 40);
        QTest::mousePress(list->viewport(), button, {}, at);
        QTest::mouseRelease(list->viewport(), button, {}, at);
        settle();
    }
    QString playing(const form1& main) const {
        return main.media1->URL().section(u'/', -1).section(u'.', 0, 0);
    }
};

TEST_F(TrackList, PressesOnAnEmptyListDoNothing) {
    addTrack(album, QStringLiteral("One"));
    form1& main = start();
    main.show();
    main.SongsTidy_MouseDown(1, 0, 100, 100);
    main.SongsTidy_MouseDown(2, 0, 100, 100);
    EXPECT_TRUE(main.Command1->isEnabled());
    EXPECT_FALSE(main.mnupop->isVisible());
    EXPECT_EQ(main.media1->URL(), QString());
}

// A left press plays the entry pressed at once, and the seek bar follows it again after
// the album had ended; with the media player's own interface the seek-bar timer stays off.
TEST_F(TrackList, LeftPressPlaysTheEntry) {
    form1& main = listed();
    for (int track = 0; track < 3; ++track)
        finishTrack();
    ASSERT_FALSE(main.Timer2->isActive());
    main.Command4_Click();
    press(main, 1);
    EXPECT_EQ(playing(main), QStringLiteral("Two"));
    EXPECT_EQ(main.media1->playState(), media::Playing);
    EXPECT_FALSE(main.Command1->isEnabled());
    EXPECT_TRUE(main.Command2->isEnabled());
    EXPECT_TRUE(main.Timer2->isActive());
    finishTrack();
    EXPECT_EQ(rank(QStringLiteral("Two")), QStringLiteral("2"));
    EXPECT_EQ(playing(main), QStringLiteral("Three"));

    setSetting(settings::column::ownInterface, QStringLiteral("True"));
    main.Thumbs();
    ASSERT_FALSE(main.Timer2->isActive());
    press(main, 0);
    EXPECT_EQ(playing(main), QStringLiteral("One"));
    EXPECT_FALSE(main.Timer2->isActive());
}

// In a playlist a left press plays the entry by its path, and the playlist goes on from
// there; an entry whose track has left the library is reported and stops the player.
TEST_F(TrackList, LeftPressInAPlaylist) {
    form1& main = party();
    press(main, 2);
    EXPECT_EQ(playing(main), QStringLiteral("Three"));
    EXPECT_EQ(main.LblPlaying->Caption(), QStringLiteral("Playlist: Party - Band - Album"));
    press(main, 1);
    finishTrack();
    EXPECT_EQ(rank(QStringLiteral("Two")), QStringLiteral("1"));
    EXPECT_EQ(playing(main), QStringLiteral("Three"));

    deleteTrack(QStringLiteral("One"));
    prompter->answerMsgBox(prompts::vbOK);
    press(main, 0);
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts()[0].text, QStringLiteral("Track not found!  Has it been moved or deleted?"));
    EXPECT_EQ(main.media1->playState(), media::Stopped);
}

// Other buttons open the menus on the entry pressed: outside a playlist the track's menu,
// in a user playlist the entry's menu.
TEST_F(TrackList, OtherButtonsOpenTheMenus) {
    form1& main = listed();
    main.Command2_Click();
    settle();
    press(main, 2, Qt::RightButton);
    EXPECT_TRUE(main.mnupop->isVisible());
    main.mnupop->hide();
    EXPECT_EQ(main.SongsTidy->ListIndex(), 2);
    EXPECT_TRUE(main.Command1->isEnabled()); // still paused: a menu plays nothing
    EXPECT_EQ(app::selalbum, album);
    const QList<QAction*> entries = main.mnupop->actions();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Edit Tag for this Song"));
    EXPECT_EQ(entries[1], main.mnuplay2->menuAction());
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Add to Playlist"));
    EXPECT_EQ(entries[2]->text(), QStringLiteral("Delete this Song"));
    EXPECT_EQ(entries[3]->text(), QStringLiteral("Cancel"));
    forms::reset();

    form1& playlist = party();
    press(playlist, 2, Qt::MiddleButton);
    EXPECT_TRUE(playlist.mnuplaylist1->isVisible());
    playlist.mnuplaylist1->hide();
    EXPECT_EQ(playlist.SongsTidy->ListIndex(), 2);
    press(playlist, 1, Qt::RightButton);
    playlist.mnuplaylist1->hide();
    EXPECT_EQ(playlist.SongsTidy->ListIndex(), 1);
    press(playlist, 5, Qt::RightButton); // below the last line: the nearest, the last
    playlist.mnuplaylist1->hide();
    EXPECT_EQ(playlist.SongsTidy->ListIndex(), 2);

    // The top-100 list has no menu.
    for (const char* title : {"One", "Two", "Three"})
        setRank(QString::fromLatin1(title), 1);
    prompter->answerMsgBox(prompts::vbOK); // the list is still short
    playlist.mnutop100_Click();
    ASSERT_EQ(playlist.SongsTidy->ListCount(), 3);
    press(playlist, 2, Qt::RightButton);
    EXPECT_FALSE(playlist.mnuplaylist1->isVisible());
    EXPECT_EQ(playlist.SongsTidy->ListIndex(), 0);
}

// The track menu acts on the track pointed at, while the track playing plays on and is
// the one counted and moved on from at its end.
TEST_F(TrackList, TrackMenuActsOnTheTrackPointedAt) {
    addPlaylistRow(QStringLiteral("Keep"), QString(), QStringLiteral("MyPlayList"));
    form1& main = listed();
    ASSERT_EQ(playing(main), QStringLiteral("One"));
    press(main, 2, Qt::RightButton);
    main.mnupop->hide();
    main.mnuplaylists_Click(2); // "Add to Playlist" -> "Keep"
    EXPECT_EQ(playlistRows(QStringLiteral("Keep")), (QStringList{"MyPlayList", "Three"}));
    EXPECT_EQ(playing(main), QStringLiteral("One"));

    finishTrack();
    EXPECT_EQ(rank(QStringLiteral("One")), QStringLiteral("1"));
    EXPECT_EQ(rank(QStringLiteral("Three")), QString());
    EXPECT_EQ(playing(main), QStringLiteral("Two"));

    press(main, 0, Qt::RightButton);
    main.mnupop->hide();
    main.Command3_Click(); // next: the track after the one playing
    settle();
    EXPECT_EQ(playing(main), QStringLiteral("Three"));
}

// "Delete this Song" opens the scanner's page for the track selected in the list.
TEST_F(TrackList, DeleteThisSongOpensTheScanner) {
    form1& main = listed();
    press(main, 1);
    press(main, 1, Qt::RightButton);
    ASSERT_TRUE(main.mnupop->isVisible());
    main.mnudelsong->trigger();
    main.mnupop->hide();
    ASSERT_TRUE(forms::isLoaded<tagscan>());
    const tagscan& scanner = forms::get<tagscan>();
    EXPECT_TRUE(scanner.isVisible());
    EXPECT_EQ(scanner.Caption(), QStringLiteral("Varlow: Delete Song."));
    EXPECT_EQ(main.tagmode, QStringLiteral("DeleteSong"));
}

// "Edit Tag for this Song" opens the tag editor on the track selected in the list, and
// stops the album, whose files the editor writes.
TEST_F(TrackList, EditTagForThisSongOpensTheEditor) {
    form1& main = listed();
    press(main, 1);
    press(main, 1, Qt::RightButton);
    ASSERT_TRUE(main.mnupop->isVisible());
    main.mnutagedit->trigger();
    main.mnupop->hide();
    ASSERT_TRUE(forms::isLoaded<tagscan>());
    tagscan& scanner = forms::get<tagscan>();
    EXPECT_EQ(main.tagmode, QStringLiteral("Tag"));
    EXPECT_EQ(scanner.Caption(), QStringLiteral("Varlow Editor"));
    EXPECT_TRUE(scanner.Picture3->isVisible());
    EXPECT_TRUE(main.media1->URL().isEmpty());
    ASSERT_TRUE(waitFor([&scanner] { return scanner.isActiveWindow(); }));
    EXPECT_EQ(scanner.txtTitle->text(), QStringLiteral("Two"));
}

// Points in twips inside the track list, to the entry under them: whole twips with halves
// to the even neighbour, then whole pixels toward zero, the nearest entry below the last.
TEST_F(TrackList, EntryUnderAPoint) {
    form1& main = listed();
    for (int line = 0; line < 3; ++line)
        main.SongsTidy->item(line)->setSizeHint(QSize(100, 20)); // 300 twips a line
    main.SongsTidy->doItemsLayout();
    const int width = main.SongsTidy->viewport()->width() * 15;
    const int height = main.SongsTidy->viewport()->height() * 15;
    struct Case {
        float X, Y;
        int entry;
    };
    const Case cases[] = {
        {300, 150, 0},
        {300, 457.5, 1},  // 458 twips: pixel 30
        {300, 299.4f, 0}, // 299 twips: pixel 19
        {300, 299.5, 1},  // 300 twips: pixel 20
        {300, 899, 2},    // the last line
        {300, 2000, 2},   // below the last line
        {-7, 150, 0},     // pixel 0
        {-30, 150, -1},   // left of the list
        {float(width) + 30, 150, -1},
        {300, float(height) + 30, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(main.ListBoxHit(main.SongsTidy, c.X, c.Y), c.entry) << c.X << ", " << c.Y;
}

} // namespace
