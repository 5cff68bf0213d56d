#include "tests/player/playertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "controls/slider.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/media/clockbackend.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "platform/random/random.h"
#include "player/playermodule.h"
#include "tables/settingsrow.h"
#include "tests/support/testenv.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QString album = QStringLiteral("Band - Album");

class Player : public PlayerTest {
protected:
    // "Band - Album" with the tracks First, Second and Third, listed in that order.
    form1& albumOfThree() {
        addTrack(album, QStringLiteral("Second"), QStringLiteral("02"));
        addTrack(album, QStringLiteral("First"), QStringLiteral("01"));
        addTrack(album, QStringLiteral("Third"), QStringLiteral("03"));
        return start();
    }
    static QString buttons(const form1& main) {
        QString states;
        for (const QPushButton* button : {main.Command1, main.Command2, main.Command4})
            states += button->isEnabled() ? u'T' : u'F';
        return states;
    }
};

// What each transport step leaves: play, pause and stop enabled, and the player's state.
TEST_F(Player, TransportButtonsFollowThePlayer) {
    form1& main = albumOfThree();
    EXPECT_EQ(buttons(main), QStringLiteral("TFF")); // nothing plays yet

    clickAlbum(main, album);
    EXPECT_EQ(buttons(main), QStringLiteral("FTT"));
    EXPECT_EQ(main.media1->playState(), media::Playing);
    EXPECT_TRUE(main.Timer2->isActive());

    struct Step {
        QPushButton* button;
        const char* enabled;
        int state;
    };
    const Step steps[] = {
        {main.Command2, "TFT", media::Paused},  {main.Command1, "FTT", media::Playing},
        {main.Command4, "TFF", media::Stopped}, {main.Command1, "FTT", media::Playing},
        {main.Command2, "TFT", media::Paused},  {main.Command4, "TFF", media::Stopped},
    };
    for (const Step& step : steps) {
        clock->advance(20);
        main.Slider1->setValue(40);
        step.button->click();
        settle();
        EXPECT_EQ(buttons(main), QString::fromLatin1(step.enabled)) << step.button->toolTip().toStdString();
        EXPECT_EQ(main.media1->playState(), step.state) << step.button->toolTip().toStdString();
        if (step.state == media::Stopped) { // the position read after the stop
            EXPECT_EQ(main.Slider1->Value(), 0);
        }
    }
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("First")));
}

TEST_F(Player, StopplayerEmptiesThePlayerAndShowsItStopped) {
    form1& main = albumOfThree();
    clickAlbum(main, album);
    clock->advance(90);
    main.Slider1->setValue(50);
    app::stopplayer();
    settle();
    EXPECT_EQ(main.media1->URL(), QString());
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_EQ(main.Slider1->Value(), 0);
    EXPECT_EQ(buttons(main), QStringLiteral("TFF"));
    EXPECT_EQ(main.SongsTidy->ListIndex(), 0); // nothing moved on

    main.Command1_Click(); // an empty player has nothing to play
    settle();
    EXPECT_EQ(buttons(main), QStringLiteral("TFF"));
}

// Whatever starts or ends the music, the buttons tell whether a track plays: pause and
// stop while it does, play when nothing does.
TEST_F(Player, ButtonsTellWhetherATrackPlays) {
    const QString other = QStringLiteral("Z - Other");
    addTrack(other, QStringLiteral("Lone"));
    form1& main = albumOfThree();
    const struct Route {
        const char* name;
        std::function<void()> act;
        const char* enabled;
    } routes[] = {
        {"stop", [&] { main.Command4->click(); }, "TFF"},
        {"another album after a stop", [&] { clickAlbum(main, other); }, "FTT"},
        {"the album's end", [&] { finishTrack(); }, "TFF"},
        {"an album after its end", [&] { clickAlbum(main, album); }, "FTT"},
        {"Normal Play", [&] { main.mnunormal_Click(); }, "TFF"},
        {"a shuffled album",
         [&] {
             main.marker = 1;
             main.mnuplayshuff_Click();
         },
         "FTT"},
        {"the shuffled album's end", [&] { finishTrack(); }, "TFF"},
    };
    vbrandom::script({0.0});
    for (const Route& route : routes) {
        route.act();
        settle();
        EXPECT_EQ(buttons(main), QString::fromLatin1(route.enabled)) << route.name;
        EXPECT_EQ(main.media1->playState() == media::Playing, route.enabled[0] == 'F') << route.name;
    }
}

// Next starts the next track at once, without counting the one cut short; on the last
// track it plays the final second, and the album then ends as at any end.
TEST_F(Player, NextMovesOnAtOnceAndSeeksToTheEndOfTheLastTrack) {
    form1& main = albumOfThree();
    clickAlbum(main, album);
    main.Command3->click();
    settle();
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("Second")));
    QTest::mouseClick(main.ImagePic, Qt::LeftButton);
    settle();
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("Third")));
    EXPECT_EQ(main.SongsTidy->ListIndex(), 2);
    EXPECT_EQ(rank(QStringLiteral("First")), QString());
    EXPECT_EQ(rank(QStringLiteral("Second")), QString());

    clock->advance(10);
    main.ImagePic_Click();
    settle();
    EXPECT_DOUBLE_EQ(main.media1->currentPosition(), 179);
    EXPECT_EQ(main.media1->playState(), media::Playing);
    finishTrack();
    EXPECT_EQ(rank(QStringLiteral("Third")), QStringLiteral("1"));
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_FALSE(main.Timer2->isActive());

    main.SongsTidy->Clear(); // nothing listed: next does nothing
    main.ImagePic_Click();
    settle();
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("Third")));
}

TEST_F(Player, ApostrophesInAlbumAndTitle) {
    const QString guns = QStringLiteral("Guns 'n' Roses - Use Your Illusion");
    addTrack(guns, QStringLiteral("Don't Cry"), QStringLiteral("01"));
    addTrack(guns, QStringLiteral("You Ain't the First"), QStringLiteral("02"));
    form1& main = start();
    clickAlbum(main, guns);
    EXPECT_EQ(main.media1->URL(), pathOf(guns, QStringLiteral("Don't Cry")));
    finishTrack();
    EXPECT_EQ(rank(QStringLiteral("Don't Cry")), QStringLiteral("1"));
    EXPECT_EQ(main.media1->URL(), pathOf(guns, QStringLiteral("You Ain't the First")));
}

// Decision: a title that is no longer in the library plays nothing, rather than the
// player going on with the media it held.
TEST_F(Player, NothingPlaysWhenTheTrackIsNotInTheLibrary) {
    form1& main = albumOfThree();
    clickAlbum(main, album);
    deleteTrack(QStringLiteral("Second"));
    main.ImagePic_Click();
    settle();
    EXPECT_EQ(main.SongsTidy->Text(), QStringLiteral("Second"));
    EXPECT_EQ(main.media1->URL(), QString());
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_TRUE(prompter->prompts().empty());
    main.Command1_Click(); // play has nothing to start again
    settle();
    EXPECT_EQ(main.media1->playState(), media::Stopped);
}

// The shuffled pick: Int(Rnd × count) over the titles still to play.
TEST_F(Player, ShuffledAlbumPlaysEachTitleOnceAndStops) {
    for (const char* title : {"A", "B", "C", "D"})
        addTrack(album, QString::fromLatin1(title), QString::fromLatin1(title));
    form1& main = start();
    vbrandom::script({0.5, 0.9, 0.0, 0.0});
    main.marker = 0;
    main.newTrackSource(true);
    main.picker();
    settle();
    QStringList played;
    for (int track = 0; track < 4; ++track) {
        played << main.SongsTidy->Text();
        EXPECT_EQ(main.media1->URL(), pathOf(album, main.SongsTidy->Text()));
        finishTrack();
    }
    EXPECT_EQ(played, (QStringList{"C", "D", "A", "B"}));
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("B")));
    for (const char* title : {"A", "B", "C", "D"})
        EXPECT_EQ(rank(QString::fromLatin1(title)), QStringLiteral("1")) << title;

    // The run is over: next plays the album in order again.
    main.ImagePic_Click();
    settle();
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("C")));
}

// Decision: a cover click gives the track list a new source and ends any shuffled run,
// even one whose last pick is still playing.
TEST_F(Player, ShuffledRunEndsWhenAnotherAlbumIsListed) {
    const QString solo = QStringLiteral("A - Solo");
    addTrack(solo, QStringLiteral("Only"));
    const QString other = QStringLiteral("B - Other");
    for (const char* title : {"One", "Two", "Three"})
        addTrack(other, QString::fromLatin1(title), QString::number(qstrlen(title)));
    form1& main = start();
    main.marker = 0;
    main.newTrackSource(true);
    main.picker(); // the one pick ends the run after this track
    settle();
    EXPECT_EQ(main.media1->URL(), pathOf(solo, QStringLiteral("Only")));

    clickAlbum(main, other);
    EXPECT_EQ(main.shufflist->ListCount(), 0);
    EXPECT_EQ(main.media1->URL(), pathOf(other, QStringLiteral("One")));
    finishTrack();
    EXPECT_EQ(main.media1->URL(), pathOf(other, QStringLiteral("Two")));
    finishTrack();
    EXPECT_EQ(main.media1->URL(), pathOf(other, QStringLiteral("Three")));
}

// Decision: without a sound device the user is told once, and nothing runs on.
TEST_F(Player, NoSoundDeviceIsToldOnceAndPlaybackStaysPut) {
    form1& main = albumOfThree();
    addTrack(QStringLiteral("Z - Other"), QStringLiteral("Lone"));
    main.unloader();
    clock->setAudioOutputWorks(false);
    prompter->answerMsgBox(prompts::vbOK);
    clickAlbum(main, album);
    settle();
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_TRUE(prompter->prompts()[0].text.contains(QStringLiteral("sound device")));
    EXPECT_EQ(prompter->prompts()[0].buttons, prompts::vbExclamation);
    EXPECT_EQ(main.SongsTidy->ListIndex(), 0);
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("First")));

    clickAlbum(main, QStringLiteral("Z - Other"));
    main.ImagePic_Click();
    settle();
    EXPECT_EQ(prompter->prompts().size(), 1u);

    clock->setAudioOutputWorks(true); // the device is back: choosing the music plays it
    clickAlbum(main, QStringLiteral("Z - Other"));
    EXPECT_EQ(main.media1->playState(), media::Playing);
    EXPECT_EQ(main.media1->URL(), pathOf(QStringLiteral("Z - Other"), QStringLiteral("Lone")));
}

// The playlist view: "title - album" lines with the file of each entry beside them.
class PlaylistPlay : public Player {
protected:
    form1& playlist(const QStringList& titles, bool shuffled = false) {
        form1& main = start();
        app::playlistname = QStringLiteral("Road Trip");
        main.Mode = QStringLiteral("Playlist");
        main.playlistshuff = shuffled;
        for (const QString& title : titles) {
            main.SongsTidy->AddItem(title + QStringLiteral(" - ") + album);
            main.playlistpath->AddItem(pathOf(album, title));
            if (shuffled) main.shufflist->AddItem(title + QStringLiteral(" - ") + album);
        }
        main.SongsTidy->setListIndex(0);
        main.player();
        settle();
        return main;
    }
};

TEST_F(PlaylistPlay, EntriesPlayByTheirPathAndCount) {
    const QString red = testenv::home() + QStringLiteral("/red.png");
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(red));
    addTrack(album, QStringLiteral("One"), QStringLiteral("01"), red);
    addTrack(album, QStringLiteral("Two"));
    form1& main = playlist({QStringLiteral("One"), QStringLiteral("Two")});
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("One")));
    EXPECT_EQ(main.LblPlaying->Caption(), QStringLiteral("Playlist: Road Trip - Band - Album"));
    EXPECT_EQ(main.ImagePic->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));

    main.ImagePic_Click(); // next in a playlist is always a seek to the end
    settle();
    EXPECT_DOUBLE_EQ(main.media1->currentPosition(), 179);
    finishTrack();
    EXPECT_EQ(rank(QStringLiteral("One")), QStringLiteral("1"));
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("Two")));
    EXPECT_EQ(main.ImagePic->pixmap().toImage(), main.ImageBank1->pixmap().toImage()); // "No Picture"
    finishTrack();
    EXPECT_EQ(rank(QStringLiteral("Two")), QStringLiteral("1"));
    EXPECT_FALSE(main.Timer2->isActive());
}

// Decision: a cover picture that cannot be read shows the stand-by cover; the track plays.
TEST_F(PlaylistPlay, UnreadableCoverShowsTheStandByAndStillPlays) {
    addTrack(album, QStringLiteral("One"), QStringLiteral("01"),
             testenv::home() + QStringLiteral("/gone.jpg"));
    form1& main = playlist({QStringLiteral("One")});
    EXPECT_EQ(main.ImagePic->pixmap().toImage(), main.ImageBank1->pixmap().toImage());
    EXPECT_EQ(main.media1->playState(), media::Playing);
    EXPECT_TRUE(prompter->prompts().empty());
}

TEST_F(PlaylistPlay, EntryMissingFromTheLibraryIsReportedAndStops) {
    addTrack(album, QStringLiteral("One"));
    prompter->answerMsgBox(prompts::vbOK);
    form1& main = playlist({QStringLiteral("One"), QStringLiteral("Gone")});
    finishTrack();
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts()[0].text, QStringLiteral("Track not found!  Has it been moved or deleted?"));
    EXPECT_EQ(prompter->prompts()[0].title, QStringLiteral("Varlow"));
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_EQ(main.SongsTidy->ListIndex(), 1);
    EXPECT_EQ(buttons(main), QStringLiteral("TFF"));
    EXPECT_TRUE(main.Timer2->isActive());
}

// Each entry once, then the playlist starts again with a fresh draw.
TEST_F(PlaylistPlay, ShuffledPlaylistPlaysEachEntryOnce) {
    for (const char* title : {"One", "Two", "Three"}) {
        addTrack(album, QString::fromLatin1(title));
        addPlaylistRow(QStringLiteral("Road Trip"), album, QString::fromLatin1(title));
    }
    setSetting(settings::column::playlistShuffle, QStringLiteral("True"));
    vbrandom::script({0.99, 0.0, 0.0, 0.5});
    form1& main = playlist({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}, true);
    QStringList played;
    for (int track = 0; track < 3; ++track) {
        played << main.media1->URL().section(u'/', -1);
        finishTrack();
    }
    EXPECT_EQ(played, (QStringList{"Three.mp3", "One.mp3", "Two.mp3"}));
    for (const char* title : {"One", "Two", "Three"})
        EXPECT_EQ(rank(QString::fromLatin1(title)), QStringLiteral("1")) << title;
    EXPECT_EQ(main.SongsTidy->ListCount(), 3);
    EXPECT_EQ(main.shufflist->ListCount(), 2);
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("Two")));
}

} // namespace
