#include "tests/player/playertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "controls/slider.h"
#include "platform/forms/caption.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/menuarray.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "platform/random/random.h"
#include "tables/settingsrow.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {

const QString album = QStringLiteral("Band - Album");
const QString none = QStringLiteral("[No User Playlists Created]");

class Playlists : public PlayerTest {
protected:
    // The names of a playlist menu's items from `first` on, as shown.
    static QStringList names(const forms::MenuArray* menu, int first = 1) {
        QStringList shown;
        for (int i = first; i <= menu->UBound(); ++i)
            if (menu->exists(i)) shown << forms::shownCaption(menu->Caption(i));
        return shown;
    }
    static int indexOf(const forms::MenuArray* menu, const QString& name) {
        for (int i = 1; i <= menu->UBound(); ++i)
            if (menu->exists(i) && forms::shownCaption(menu->Caption(i)) == name) return i;
        ADD_FAILURE() << "no item " << name.toStdString();
        return -1;
    }
    void create(form1& main, const QString& name) {
        prompter->answerInputBox(name).answerMsgBox(prompts::vbOK);
        main.mnucreatenew_Click();
    }
    void play(form1& main, const QString& name) {
        main.mnuadd_Click(indexOf(main.mnuadd, name));
        settle();
    }
    // A library of three tracks, One, Two and Three, in the playlist "Party".
    form1& party() {
        addPlaylistRow(QStringLiteral("Party"), QString(), QStringLiteral("MyPlayList"));
        for (const char* title : {"One", "Two", "Three"}) {
            addTrack(album, QString::fromLatin1(title));
            addPlaylistRow(QStringLiteral("Party"), album, QString::fromLatin1(title));
        }
        return start();
    }
    QString playing(const form1& main) const {
        return main.media1->URL().section(u'/', -1).section(u'.', 0, 0);
    }
    // Selects the line and deletes it through the playlist's pop-up.
    void deleteLine(form1& main, int line) {
        main.SongsTidy->setListIndex(line);
        main.mnuplaydel_Click();
    }
};

// The three menus from start-up through a creation and a deletion, without a restart.
TEST_F(Playlists, MenusFollowTheTable) {
    addTrack(album, QStringLiteral("One"));
    form1& main = start();
    EXPECT_EQ(main.mnuadd->UBound(), 0);
    EXPECT_FALSE(main.mnuadd->operator[](0)->isVisible());
    EXPECT_EQ(names(main.mnudelplays, 0), QStringList{none});
    EXPECT_EQ(names(main.mnuplaylists, 0), QStringList{none});
    EXPECT_TRUE(main.mnuplaylists->operator[](0)->isVisible());
    const QList<QAction*> order = main.mnuplaylist->actions();
    EXPECT_EQ(order.indexOf(main.mnuadd->operator[](0)) + 1, order.indexOf(main.mnucreatenew));
    EXPECT_LT(order.indexOf(main.mnucreatenew), order.indexOf(main.mnutop100));
    EXPECT_LT(order.indexOf(main.mnutop100), order.indexOf(main.mnudelplay->menuAction()));

    create(main, QStringLiteral("Rock & Roll"));
    ASSERT_EQ(prompter->prompts().size(), 2u);
    EXPECT_EQ(prompter->prompts()[0].text,
              QStringLiteral(
                  "Enter a name for your new playlist, e.g \"Dance Stuff\" or \"Party Mix\" or \"Dravik's "
                  "Songs\""));
    EXPECT_EQ(prompter->prompts()[1].text, QStringLiteral("Playlist Rock & Roll created."));
    EXPECT_EQ(playlistRows(QStringLiteral("Rock & Roll")), QStringList{QStringLiteral("MyPlayList")});
    EXPECT_EQ(main.mnudelplays->Caption(0), QStringLiteral("-"));
    EXPECT_EQ(names(main.mnuadd), QStringList{QStringLiteral("Rock & Roll")});
    EXPECT_EQ(names(main.mnudelplays), QStringList{QStringLiteral("Rock & Roll")});
    EXPECT_TRUE(main.mnudelplays->operator[](0)->isSeparator());
    EXPECT_FALSE(main.mnuplaylists->exists(1));
    EXPECT_EQ(names(main.mnuplaylists, 2), QStringList{QStringLiteral("Rock & Roll")});
    EXPECT_FALSE(main.mnuplaylists->operator[](0)->isVisible());
    EXPECT_EQ(main.mnuadd->operator[](1)->text(), QStringLiteral("Rock && Roll")); // "&" is no mnemonic
    clickAlbum(main, album);
    main.mnuplaylists_Click(2);
    play(main, QStringLiteral("Rock & Roll"));
    EXPECT_EQ(main.LblPlaying->text(), QStringLiteral("Playlist: Rock & Roll - ") + album);
    EXPECT_EQ(main.Caption(), QStringLiteral("Varlow: Mode = Playlist -  Now Playing: Rock & Roll"));

    prompter->answerMsgBox(prompts::vbOK);
    (*main.mnudelplays)[1]->trigger();
    EXPECT_EQ(prompter->prompts().back().text,
              QStringLiteral("Are you sure you want to delete the playlist: Rock & Roll"));
    EXPECT_EQ(prompter->prompts().back().buttons, prompts::vbOKCancel);
    EXPECT_TRUE(playlistRows(QStringLiteral("Rock & Roll")).isEmpty());
    EXPECT_EQ(main.mnuadd->UBound(), 0);
    EXPECT_EQ(main.mnudelplays->UBound(), 0);
    EXPECT_TRUE(main.mnudelplays->operator[](0)->isSeparator()); // until the next start
    EXPECT_EQ(names(main.mnuplaylists, 0), QStringList{none});
    EXPECT_TRUE(main.mnuplaylists->operator[](0)->isVisible());
}

// Names are one playlist without regard to case; a name created twice shows once.
TEST_F(Playlists, NamesShowOnceWithoutRegardToCase) {
    for (const char* name : {"Dance", "dance", "Dravik's Songs", "Dance"})
        addPlaylistRow(QString::fromLatin1(name), QString(), QStringLiteral("MyPlayList"));
    addTrack(album, QStringLiteral("One"));
    addPlaylistRow(QStringLiteral("dance"), album, QStringLiteral("One"));
    form1& main = start();
    EXPECT_EQ(main.mnuadd->UBound(), 2);
    const QStringList shown = names(main.mnuadd);
    EXPECT_TRUE(shown.contains(QStringLiteral("Dravik's Songs")));
    EXPECT_EQ(shown.filter(QStringLiteral("dance"), Qt::CaseInsensitive).size(), 1);
    play(main, shown.filter(QStringLiteral("dance"), Qt::CaseInsensitive).first());
    EXPECT_EQ(main.SongsTidy->ListCount(), 1);
    EXPECT_EQ(playing(main), QStringLiteral("One"));
}

// Twelve playlists are the most: the thirteenth is refused before the name is asked.
// An empty name or Cancel creates nothing.
TEST_F(Playlists, CreationLimitAndEmptyName) {
    for (int i = 1; i <= 11; ++i)
        addPlaylistRow(QStringLiteral("List %1").arg(i), QString(), QStringLiteral("MyPlayList"));
    addTrack(album, QStringLiteral("One"));
    form1& main = start();
    for (const std::optional<QString>& answer :
         {std::optional<QString>(QString()), std::optional<QString>()}) {
        prompter->answerInputBox(answer);
        main.mnucreatenew_Click();
    }
    EXPECT_EQ(main.mnuadd->UBound(), 11);
    EXPECT_EQ(prompter->prompts().size(), 2u);

    create(main, QStringLiteral("Twelfth"));
    EXPECT_EQ(main.mnuadd->UBound(), 12);
    prompter->answerMsgBox(prompts::vbOK);
    main.mnucreatenew_Click();
    EXPECT_EQ(prompter->prompts().back().text,
              QStringLiteral("Sorry, maximum number of playlists allowed has been reached!"));
    EXPECT_EQ(prompter->prompts().back().kind, prompts::ScriptedPrompter::Kind::MsgBox);
    EXPECT_EQ(main.mnuadd->UBound(), 12);
    EXPECT_EQ(main.genre, app::noGenreFilter);
}

// "Add to Playlist" on the track list: one row per addition, the same track twice gives two;
// outside the playlist's own view the track list is left alone.
TEST_F(Playlists, AddingWritesARowPerAddition) {
    addPlaylistRow(QStringLiteral("Dravik's Songs"), QString(), QStringLiteral("MyPlayList"));
    addTrack(QStringLiteral("Ann's Band - It's Here"), QStringLiteral("It's Time"), QStringLiteral("01"),
             QStringLiteral("/covers/ann.jpg"));
    addTrack(QStringLiteral("Ann's Band - It's Here"), QStringLiteral("Second"), QStringLiteral("02"));
    form1& main = start();
    clickAlbum(main, QStringLiteral("Ann's Band - It's Here"));
    const int item = indexOf(main.mnuplaylists, QStringLiteral("Dravik's Songs"));
    main.mnuplaylists_Click(item);
    main.mnuplaylists_Click(item);
    EXPECT_EQ(playlistRows(QStringLiteral("Dravik's Songs")),
              (QStringList{"MyPlayList", "It's Time", "It's Time"}));
    EXPECT_EQ(main.SongsTidy->ListCount(), 2);
    EXPECT_EQ(main.playlistpath->ListCount(), 0);
    EXPECT_TRUE(prompter->prompts().empty());

    play(main, QStringLiteral("Dravik's Songs"));
    EXPECT_EQ(main.SongsTidy->List(0), QStringLiteral("It's Time - Ann's Band - It's Here"));
    EXPECT_EQ(main.SongsTidy->ListCount(), 2);
    EXPECT_EQ(main.LblPlaying->Caption(),
              QStringLiteral("Playlist: Dravik's Songs - Ann's Band - It's Here"));
    EXPECT_EQ(main.Caption(), QStringLiteral("Varlow: Mode = Playlist -  Now Playing: Dravik's Songs"));
}

// What an addition that cannot be made says; none of them writes a row.
TEST_F(Playlists, AdditionsThatWriteNothing) {
    addTrack(album, QStringLiteral("One"));
    form1& main = start();
    clickAlbum(main, album);
    prompter->answerMsgBox(prompts::vbOK);
    main.mnuplaylists_Click(0);
    EXPECT_EQ(prompter->prompts().back().text,
              QStringLiteral("Please click on the Mode button to Select Playlists and create a New one"));
    EXPECT_EQ(prompter->prompts().back().title, QStringLiteral("Varlow"));

    create(main, QStringLiteral("Party"));
    // The track was renamed since it was listed.
    auto library = db::Database::OpenDatabase(libraryPath());
    ASSERT_TRUE(library->Execute(QStringLiteral("UPDATE Song SET Title = 'Uno'")));
    prompter->answerMsgBox(prompts::vbOK);
    main.mnuplaylists_Click(indexOf(main.mnuplaylists, QStringLiteral("Party")));
    EXPECT_EQ(prompter->prompts().back().text,
              QStringLiteral("Track not found!  Has it been moved or deleted?"));
    EXPECT_EQ(playlistRows(QStringLiteral("Party")), QStringList{QStringLiteral("MyPlayList")});
}

// Entries play in the order of the table; placeholders and entries titled "MyPlayList" in
// any case never play; after the last entry the player stops.
TEST_F(Playlists, PlaysInOrderWithoutPlaceholders) {
    form1& main = party();
    addPlaylistRow(QStringLiteral("Party"), album, QStringLiteral("myPLAYlist"));
    play(main, QStringLiteral("Party"));
    EXPECT_EQ(main.Mode, app::mode::Playlist);
    EXPECT_EQ(app::playlistname, QStringLiteral("Party"));
    EXPECT_EQ(main.SongsTidy->ListCount(), 3);
    EXPECT_EQ(main.playlistpath->ListCount(), 3);
    QStringList played;
    for (int track = 0; track < 3; ++track) {
        played << playing(main);
        finishTrack();
    }
    EXPECT_EQ(played, (QStringList{"One", "Two", "Three"}));
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_FALSE(main.Timer2->isActive());
    EXPECT_EQ(rank(QStringLiteral("Three")), QStringLiteral("1"));
}

// The library keeps "&" doubled in display names (for the labels); the track list shows
// one, whether the line comes from the playlist, from an addition while it plays, or from
// the top-100 list.
TEST_F(Playlists, AmpersandsShowOnceInTheList) {
    const QString night = QStringLiteral("Bob && Co - Night && Day");
    addPlaylistRow(QStringLiteral("Mix"), QString(), QStringLiteral("MyPlayList"));
    addTrack(night, QStringLiteral("Blue"));
    addTrack(night, QStringLiteral("Green"), QStringLiteral("02"));
    addPlaylistRow(QStringLiteral("Mix"), night, QStringLiteral("Blue"));
    setRank(QStringLiteral("Green"), 3);
    form1& main = start();
    play(main, QStringLiteral("Mix"));
    main.addToPlaylist(QStringLiteral("Mix"), night, QStringLiteral("Green"), &main);
    EXPECT_EQ(main.SongsTidy->List(0), QStringLiteral("Blue - Bob & Co - Night & Day"));
    EXPECT_EQ(main.SongsTidy->List(1), QStringLiteral("Green - Bob & Co - Night & Day"));

    prompter->answerMsgBox(prompts::vbOK);
    main.mnutop100->trigger();
    settle();
    ASSERT_EQ(main.SongsTidy->ListCount(), 1);
    EXPECT_EQ(main.SongsTidy->List(0), QStringLiteral("Green - Bob & Co - Night & Day"));
}

// A new playlist has only its placeholder: it plays as empty, and the caption names it.
TEST_F(Playlists, EmptyPlaylist) {
    addTrack(album, QStringLiteral("One"));
    form1& main = start();
    create(main, QStringLiteral("New"));
    prompter->answerMsgBox(prompts::vbOK);
    play(main, QStringLiteral("New"));
    EXPECT_EQ(prompter->prompts().back().text,
              QStringLiteral("Playlist is empty - click on album covers to add tracks"));
    EXPECT_EQ(main.SongsTidy->ListCount(), 0);
    EXPECT_EQ(main.media1->URL(), QString());
    EXPECT_EQ(main.Caption(), QStringLiteral("Varlow: Mode = Playlist -  Now Playing: New"));

    // The hidden designed item names no playlist.
    prompter->answerMsgBox(prompts::vbOK);
    main.mnuadd_Click(0);
    EXPECT_EQ(prompter->prompts().back().text,
              QStringLiteral("Playlist is empty - click on album covers to add tracks"));
    EXPECT_EQ(app::playlistname, none);
}

// Deleting entries of the playing playlist: the entry playing keeps its place in the
// sequence, whichever line is deleted.
TEST_F(Playlists, DeletingEntries) {
    struct Case {
        const char* name;
        int deleted;          // line deleted while "Two" (line 1) plays
        const char* next;     // what plays after "Two"
        const char* rowsLeft; // titles of Party's entries afterwards
    };
    const Case cases[] = {
        {"the entry playing", 1, "Three", "One,Three"},
        {"an earlier entry", 0, "Three", "Two,Three"},
        {"a later entry", 2, "", "One,Two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form1& main = party();
        play(main, QStringLiteral("Party"));
        finishTrack();
        ASSERT_EQ(playing(main), QStringLiteral("Two"));
        deleteLine(main, c.deleted);
        EXPECT_EQ(main.SongsTidy->ListCount(), 2);
        EXPECT_EQ(playing(main), QStringLiteral("Two")); // playback goes on
        EXPECT_EQ(main.media1->playState(), media::Playing);
        finishTrack();
        EXPECT_EQ(rank(QStringLiteral("Two")), QStringLiteral("1"));
        if (*c.next)
            EXPECT_EQ(playing(main), QString::fromLatin1(c.next));
        else
            EXPECT_EQ(main.media1->playState(), media::Stopped);
        QStringList left = playlistRows(QStringLiteral("Party"));
        left.removeAll(QStringLiteral("MyPlayList"));
        EXPECT_EQ(left.join(u','), QString::fromLatin1(c.rowsLeft));
        EXPECT_TRUE(prompter->prompts().empty());
        forms::reset();
        ASSERT_TRUE(
            db::Database::OpenDatabase(libraryPath())->Execute(QStringLiteral("Delete * from Playlist")));
        ASSERT_TRUE(db::Database::OpenDatabase(libraryPath())->Execute(QStringLiteral("Delete * from Song")));
    }
}

// The same track twice: one deletion removes one row and the selected line only. The last
// line deleted stops the player and puts the stand-by cover up.
TEST_F(Playlists, DeletingDuplicatesAndTheLastEntry) {
    addTrack(album, QStringLiteral("One"));
    addPlaylistRow(QStringLiteral("Twice"), album, QStringLiteral("One"));
    addPlaylistRow(QStringLiteral("Twice"), album, QStringLiteral("One"));
    form1& main = start();
    play(main, QStringLiteral("Twice"));
    deleteLine(main, 1);
    EXPECT_EQ(playlistRows(QStringLiteral("Twice")), QStringList{QStringLiteral("One")});
    EXPECT_EQ(main.SongsTidy->ListCount(), 1);
    EXPECT_EQ(main.media1->playState(), media::Playing);

    deleteLine(main, 0);
    EXPECT_TRUE(playlistRows(QStringLiteral("Twice")).isEmpty());
    EXPECT_EQ(main.SongsTidy->ListCount(), 0);
    EXPECT_EQ(main.playlistpath->ListCount(), 0);
    EXPECT_EQ(main.media1->URL(), QString());
    EXPECT_EQ(main.LblPlaying->Caption(), QString());
    EXPECT_FALSE(main.ImagePic->pixmap().isNull());

    main.SongsTidy->setListIndex(-1);
    main.mnuplaydel_Click(); // nothing selected: nothing to delete
    EXPECT_TRUE(prompter->prompts().empty());
}

// A shuffled playlist draws every entry once and then starts again by its name, even when
// creations have left the menu index it was started from naming another playlist.
TEST_F(Playlists, ShuffledPlaylistRestartsByName) {
    setSetting(settings::column::playlistShuffle, QStringLiteral("True"));
    form1& main = party();
    vbrandom::script({0.0, 0.0, 0.0});
    play(main, QStringLiteral("Party"));
    EXPECT_EQ(main.shufflist->ListCount(), 2);
    create(main, QStringLiteral("A first"));
    create(main, QStringLiteral("Zed"));
    main.MarkPlay = indexOf(main.mnuadd, QStringLiteral("Zed")); // whatever the menu's index now names
    finishTrack();
    finishTrack();
    ASSERT_EQ(main.shufflist->ListCount(), 0);
    vbrandom::script({0.5});
    finishTrack();
    EXPECT_EQ(app::playlistname, QStringLiteral("Party"));
    EXPECT_EQ(main.SongsTidy->ListCount(), 3);
    EXPECT_EQ(main.shufflist->ListCount(), 2);
    EXPECT_EQ(playing(main), QStringLiteral("Two"));
    EXPECT_TRUE(prompter->unexpected().isEmpty());
}

// Deleting any playlist stops playback and empties the track list; Cancel keeps it all.
TEST_F(Playlists, DeletingAPlaylist) {
    form1& main = party();
    addPlaylistRow(QStringLiteral("Other"), QString(), QStringLiteral("MyPlayList"));
    main.playlistsload();
    main.playlistMenuRefresh();
    play(main, QStringLiteral("Party"));
    const int other = indexOf(main.mnudelplays, QStringLiteral("Other"));

    prompter->answerMsgBox(prompts::vbCancel);
    main.mnudelplays_Click(other);
    EXPECT_EQ(main.mnuadd->UBound(), 2);
    EXPECT_EQ(main.media1->playState(), media::Playing);

    prompter->answerMsgBox(prompts::vbOK);
    (*main.mnudelplays)[other]->trigger();
    EXPECT_EQ(names(main.mnuadd), QStringList{QStringLiteral("Party")});
    EXPECT_EQ(names(main.mnuplaylists, 2), QStringList{QStringLiteral("Party")});
    EXPECT_EQ(main.SongsTidy->ListCount(), 0);
    EXPECT_EQ(main.playlistpath->ListCount(), 0);
    EXPECT_EQ(main.media1->URL(), QString());
    EXPECT_EQ(main.Slider1->Value(), 0);
    EXPECT_EQ(main.Mode, app::mode::Playlist);
    EXPECT_EQ(playlistRows(QStringLiteral("Party")).size(), 4);
}

} // namespace
