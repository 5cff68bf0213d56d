#include "tests/player/playertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "platform/db/database.h"
#include "platform/forms/caption.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/menuarray.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "player/Form3.h"
#include "tables/settingsrow.h"

#include <QAction>
#include <QMenu>

namespace {

const QString ann = QStringLiteral("Ann's Band - It's Here");
const QString band = QStringLiteral("Band - Album");

class TrackListing : public PlayerTest {
protected:
    // Ann's album of two tracks, the album "Band - Album" of one, and the playlists
    // "Dravik's Songs" (holding Band's track) and "Party" (empty).
    form1& library() {
        addTrack(ann, QStringLiteral("Second"), QStringLiteral("02"));
        addTrack(ann, QStringLiteral("It's Time"), QStringLiteral("01"), QStringLiteral("/covers/ann.jpg"));
        addTrack(band, QStringLiteral("One"));
        addPlaylistRow(QStringLiteral("Dravik's Songs"), band, QStringLiteral("One"));
        addPlaylistRow(QStringLiteral("Party"), QString(), QStringLiteral("MyPlayList"));
        return start();
    }
    static int slotOf(form1& main, const QString& album) {
        for (int slot = 0; slot < main.X; ++slot)
            if ((*main.Label1)[slot]->Caption() == album) return slot;
        ADD_FAILURE() << "no cover for " << album.toStdString();
        return 0;
    }
    // "List Tracks" from the cover's menu; the window as it is once active.
    Form3& listTracks(form1& main, const QString& album) {
        main.Image1_MouseDown(slotOf(main, album), 2);
        main.mnumain->hide();
        main.mnult_Click();
        Form3& window = forms::get<Form3>();
        window.Form_Activate();
        return window;
    }
    void play(form1& main, const QString& name) {
        for (int i = 1; i <= main.mnuadd->UBound(); ++i)
            if (main.mnuadd->exists(i) && forms::shownCaption(main.mnuadd->Caption(i)) == name) {
                main.mnuadd_Click(i);
                settle();
                return;
            }
        ADD_FAILURE() << "no playlist " << name.toStdString();
    }
    template <typename List> static QStringList entries(const List& list) {
        QStringList texts;
        for (int i = 0; i < list->ListCount(); ++i)
            texts << list->List(i);
        return texts;
    }
    static QStringList menu(const Form3& window) {
        QStringList items;
        for (int i = 0; i <= window.mnuplaylists->UBound(); ++i) {
            const QAction* item = (*window.mnuplaylists)[i];
            if (!item) continue;
            items << (!item->isVisible()    ? QStringLiteral("(hidden)")
                      : item->isSeparator() ? QStringLiteral("(line)")
                                            : forms::shownCaption(item->text()));
        }
        return items;
    }
    // A click on the track of line `line`, then the playlist `name` in the menu.
    void add(Form3& window, int line, const QString& name) {
        window.List1->setListIndex(line);
        window.List1_Click();
        EXPECT_TRUE(window.mnuOpt3->isVisible());
        window.mnuOpt3->hide();
        for (int i = 1; i <= window.mnuplaylists->UBound(); ++i) {
            if (window.mnuplaylists->exists(i) &&
                forms::shownCaption(window.mnuplaylists->Caption(i)) == name) {
                window.mnuplaylists_Click(i);
                return;
            }
        }
        ADD_FAILURE() << "no item " << name.toStdString();
    }
};

// The album's tracks are listed once however often the window is activated; the menu is
// built anew from the main window's playlists each time, the line there a separator.
TEST_F(TrackListing, ListsTheAlbumOnceAndThePlaylistsEachTime) {
    form1& main = library();
    Form3& window = listTracks(main, ann);
    EXPECT_EQ(window.Caption(), QStringLiteral("Track Listing"));
    EXPECT_EQ(window.Label1->Caption(), ann);
    window.Form_Activate();
    EXPECT_EQ(entries(window.List1), (QStringList{"01 - It's Time", "02 - Second"}));
    EXPECT_EQ(entries(window.List3), (QStringList{"It's Time", "Second"}));
    EXPECT_EQ(window.List1->toolTip(), QStringLiteral("Click to add a song to Favourite songs"));
    const QStringList before = menu(window);
    ASSERT_EQ(before.size(), 4);
    EXPECT_EQ(before.mid(0, 2), (QStringList{"(hidden)", "(line)"}));
    EXPECT_TRUE(before.contains(QStringLiteral("Dravik's Songs")) &&
                before.contains(QStringLiteral("Party")));

    prompter->answerInputBox(QStringLiteral("New")).answerMsgBox(prompts::vbOK);
    main.mnucreatenew_Click();
    window.Form_Activate();
    EXPECT_EQ(menu(window), before + QStringList{QStringLiteral("New")});
    EXPECT_EQ(window.List1->ListCount(), 2);
}

// Without any playlist the menu offers the main window's placeholder, which only tells
// how to make one.
TEST_F(TrackListing, NoPlaylistYet) {
    addTrack(band, QStringLiteral("One"));
    form1& main = start();
    Form3& window = listTracks(main, band);
    EXPECT_EQ(menu(window), (QStringList{"(hidden)", "[No User Playlists Created]"}));
    prompter->answerMsgBox(prompts::vbOK);
    add(window, 0, QStringLiteral("[No User Playlists Created]"));
    EXPECT_EQ(prompter->prompts().back().text,
              QStringLiteral("Please click on the Mode button to Select Playlists and create a New one"));
    EXPECT_EQ(prompter->prompts().back().title, QStringLiteral("Varlow"));
}

// An addition writes one row; it joins the main window's list only while that playlist
// is on show, at its end, and starts it when it was empty.
TEST_F(TrackListing, AddingJoinsThePlayingPlaylistAtOnce) {
    form1& main = library();
    Form3& window = listTracks(main, ann);
    add(window, 0, QStringLiteral("Dravik's Songs")); // nothing on show
    EXPECT_EQ(playlistRows(QStringLiteral("Dravik's Songs")), (QStringList{"One", "It's Time"}));
    EXPECT_EQ(main.SongsTidy->ListCount(), 0);
    EXPECT_EQ(main.playlistpath->ListCount(), 0);

    prompter->answerMsgBox(prompts::vbOK);
    play(main, QStringLiteral("Party"));
    EXPECT_EQ(prompter->prompts().back().text,
              QStringLiteral("Playlist is empty - click on album covers to add tracks"));
    main.Image1_MouseDown(slotOf(main, ann), 1); // in a playlist a left click lists the album
    Form3& again = forms::get<Form3>();
    EXPECT_NE(&again, &window);
    again.Form_Activate();
    EXPECT_EQ(again.Caption(), QStringLiteral("Add to Playlist?"));
    add(again, 1, QStringLiteral("Party"));
    EXPECT_EQ(main.SongsTidy->ListCount(), 1);
    EXPECT_EQ(main.media1->URL(), pathOf(ann, QStringLiteral("Second")));
    EXPECT_EQ(main.LblPlaying->Caption(), QStringLiteral("Playlist: Party - ") + ann);

    add(again, 0, QStringLiteral("Party"));
    add(again, 0, QStringLiteral("Dravik's Songs"));
    EXPECT_EQ(entries(main.SongsTidy), (QStringList{"Second - " + ann, "It's Time - " + ann}));
    EXPECT_EQ(entries(main.playlistpath),
              (QStringList{pathOf(ann, QStringLiteral("Second")), pathOf(ann, QStringLiteral("It's Time"))}));
    EXPECT_EQ(main.media1->URL(), pathOf(ann, QStringLiteral("Second")));
    finishTrack();
    EXPECT_EQ(main.media1->URL(), pathOf(ann, QStringLiteral("It's Time")));
    EXPECT_EQ(playlistRows(QStringLiteral("Party")), (QStringList{"MyPlayList", "Second", "It's Time"}));
}

// With playlists shuffled, an addition to the playlist on show joins the titles still to
// be drawn; once an album is on show instead, the titles to draw are not the playlist's.
TEST_F(TrackListing, ShuffledAdditions) {
    setSetting(settings::column::playlistShuffle, QStringLiteral("True"));
    form1& main = library();
    play(main, QStringLiteral("Dravik's Songs"));
    ASSERT_EQ(main.shufflist->ListCount(), 0); // its one entry drawn
    main.Image1_MouseDown(slotOf(main, ann), 1);
    Form3& window = forms::get<Form3>();
    window.Form_Activate();
    add(window, 1, QStringLiteral("Dravik's Songs"));
    EXPECT_EQ(entries(main.shufflist), QStringList{"Second - " + ann});

    main.Mode = app::mode::Normal;
    clickAlbum(main, band);
    add(window, 0, QStringLiteral("Dravik's Songs"));
    EXPECT_EQ(main.shufflist->ListCount(), 0);
    EXPECT_EQ(entries(main.SongsTidy), QStringList{QStringLiteral("One")});
    EXPECT_EQ(playlistRows(QStringLiteral("Dravik's Songs")).size(), 3);
}

// A track renamed since the window listed it is not found: nothing is written.
TEST_F(TrackListing, RenamedTrackWritesNothing) {
    form1& main = library();
    Form3& window = listTracks(main, ann);
    ASSERT_TRUE(db::Database::OpenDatabase(libraryPath())
                    ->Execute(QStringLiteral("UPDATE Song SET Title = 'Later' where Title = 'Second'")));
    prompter->answerMsgBox(prompts::vbOK);
    add(window, 1, QStringLiteral("Party"));
    EXPECT_EQ(prompter->prompts().back().text,
              QStringLiteral("Track not found!  Has it been moved or deleted?"));
    EXPECT_EQ(playlistRows(QStringLiteral("Party")), QStringList{QStringLiteral("MyPlayList")});
}

} // namespace
