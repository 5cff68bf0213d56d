#include "tests/player/playertest.h"

#include "app/form1.h"
#include "controls/fader.h"
#include "controls/slider.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/media/backend.h"
#include "platform/media/clockbackend.h"
#include "platform/media/defaultbackend.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "platform/random/random.h"
#include "player/mediastrip.h"

#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace {

const QString album = QStringLiteral("Band - Album");

class EndOfTrack : public PlayerTest {
protected:
    form1& albumOfTwo() {
        addTrack(album, QStringLiteral("First"), QStringLiteral("01"));
        addTrack(album, QStringLiteral("Second"), QStringLiteral("02"));
        form1& main = start();
        clickAlbum(main, album);
        return main;
    }
};

// What the end of the first of two tracks does, by mode and by the top-100 mark.
TEST_F(EndOfTrack, CountAndNextByMode) {
    struct Case {
        const char* mode;
        bool top100;           // the top-100 list is on show
        const char* firstRank; // after the end
        const char* playing;   // the file loaded afterwards
    };
    const Case cases[] = {
        {"Normal", false, "1", "Second"},
        {"Normal", true, "", "Second"},
        {"Shuffle", false, "", "Second"}, // the random pick: album 2 of 3, track 2 of 2
    };
    const int count = static_cast<int>(std::size(cases));
    auto name = [](const char* title, int i) {
        return QString::fromLatin1(title) + u' ' + QString::number(i);
    };
    auto albumOf = [](int i) { return QStringLiteral("Case %1").arg(i); };
    for (int i = 0; i < count; ++i) {
        addTrack(albumOf(i), name("First", i), QStringLiteral("01"));
        addTrack(albumOf(i), name("Second", i), QStringLiteral("02"));
    }
    form1& main = start();
    for (int i = 0; i < count; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.mode) + (c.top100 ? " top 100" : ""));
        main.Mode = QStringLiteral("Normal");
        clickAlbum(main, albumOf(i));
        main.Mode = QString::fromLatin1(c.mode);
        main.top100list = c.top100;
        if (main.Mode == QLatin1String("Shuffle")) vbrandom::script({0.7, 0.6});
        finishTrack();
        EXPECT_EQ(rank(name("First", i)), QString::fromLatin1(c.firstRank));
        EXPECT_EQ(main.media1->URL(), pathOf(albumOf(i), name(c.playing, i)));
    }
}

TEST_F(EndOfTrack, CountGrowsByOneFromNull) {
    form1& main = albumOfTwo();
    setRank(QStringLiteral("Second"), 41);
    finishTrack();
    finishTrack();
    EXPECT_EQ(rank(QStringLiteral("First")), QStringLiteral("1"));
    EXPECT_EQ(rank(QStringLiteral("Second")), QStringLiteral("42"));
    // After the last track the album stops: the seek bar takes the position, the timer stops.
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("Second")));
    EXPECT_EQ(main.SongsTidy->ListIndex(), 1);
    EXPECT_EQ(main.Slider1->Value(), 0);
    EXPECT_FALSE(main.Timer2->isActive());
}

// Only the transitioning that follows a media ended moves on, and only once.
TEST_F(EndOfTrack, MovesOnAtTheSecondEventOnly) {
    form1& main = albumOfTwo();
    main.media1_PlayStateChange(media::Transitioning);
    main.media1_PlayStateChange(media::Playing);
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("First")));
    main.media1_PlayStateChange(media::MediaEnded);
    EXPECT_EQ(rank(QStringLiteral("First")), QString());
    main.media1_PlayStateChange(media::MediaEnded);
    main.media1_PlayStateChange(media::Transitioning);
    main.media1_PlayStateChange(media::Transitioning);
    settle();
    EXPECT_EQ(rank(QStringLiteral("First")), QStringLiteral("1"));
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("Second")));
    EXPECT_EQ(main.media1->playState(), media::Playing);
}

// Kept: a count whose row was deleted while the track played stops the player, silently,
// with the lists as they were.
TEST_F(EndOfTrack, DeletedRowStopsThePlayer) {
    form1& main = albumOfTwo();
    deleteTrack(QStringLiteral("First"));
    finishTrack();
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("First")));
    EXPECT_EQ(main.SongsTidy->ListIndex(), 0);
    EXPECT_EQ(rank(QStringLiteral("Second")), QString());
    EXPECT_TRUE(main.Command1->isEnabled()); // nothing plays: play is offered
    EXPECT_FALSE(main.Command4->isEnabled());
    EXPECT_TRUE(main.Timer2->isActive());
    EXPECT_TRUE(prompter->prompts().empty());
}

// The playlist entry that played is counted and followed, whatever became of the
// selections of the track list and the path list meanwhile; after the last entry the
// player stops.
TEST_F(EndOfTrack, PlaylistEntryPlayedIsCountedWhateverTheSelection) {
    addTrack(album, QStringLiteral("One"));
    addTrack(album, QStringLiteral("Two"));
    form1& main = start();
    main.Mode = QStringLiteral("Playlist");
    for (const char* title : {"One", "Two"}) {
        main.SongsTidy->AddItem(QString::fromLatin1(title) + QStringLiteral(" - ") + album);
        main.playlistpath->AddItem(pathOf(album, QString::fromLatin1(title)));
    }
    main.SongsTidy->setListIndex(0);
    main.player();
    settle();
    main.playlistpath->setListIndex(-1);
    main.SongsTidy->setListIndex(-1);
    finishTrack();
    EXPECT_EQ(rank(QStringLiteral("One")), QStringLiteral("1"));
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("Two")));
    main.playlistpath->setListIndex(-1);
    main.SongsTidy->setListIndex(0);
    finishTrack();
    EXPECT_EQ(rank(QStringLiteral("Two")), QStringLiteral("1"));
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("Two")));
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_FALSE(main.Timer2->isActive());
    EXPECT_TRUE(prompter->prompts().empty());
}

// A file that cannot be played is passed over as if it had ended, uncounted, and the
// window names it in one note; the last one stops.
TEST_F(EndOfTrack, UnplayableFilesArePassedOverUncountedWithOneNote) {
    addTrack(album, QStringLiteral("First"), QStringLiteral("01"));
    addTrack(album, QStringLiteral("Second"), QStringLiteral("02"));
    addTrack(album, QStringLiteral("Third"), QStringLiteral("03"));
    addTrack(album, QStringLiteral("Fourth"), QStringLiteral("04"));
    form1& main = start();
    for (const char* title : {"First", "Fourth"})
        clock->setUnplayable(pathOf(album, QString::fromLatin1(title)));
    EXPECT_TRUE(main.passedOverNote->isHidden());

    clickAlbum(main, album);
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("Second")));
    EXPECT_EQ(main.media1->playState(), media::Playing);
    EXPECT_EQ(main.SongsTidy->ListIndex(), 1);
    EXPECT_EQ(main.passedOverNote->Caption(),
              QStringLiteral("Passed over \"First.mp3\": it cannot be played."));
    EXPECT_EQ(main.passedOverNote->toolTip(), pathOf(album, QStringLiteral("First")));
    EXPECT_TRUE(main.passedOverNote->isVisibleTo(&main));

    finishTrack();
    finishTrack(); // the third ends; the fourth cannot be played and is the last
    EXPECT_EQ(rank(QStringLiteral("First")), QString());
    EXPECT_EQ(rank(QStringLiteral("Second")), QStringLiteral("1"));
    EXPECT_EQ(rank(QStringLiteral("Third")), QStringLiteral("1"));
    EXPECT_EQ(rank(QStringLiteral("Fourth")), QString());
    EXPECT_EQ(main.SongsTidy->ListIndex(), 3);
    EXPECT_NE(main.media1->playState(), media::Playing);
    EXPECT_FALSE(main.Timer2->isActive());
    EXPECT_EQ(main.passedOverNote->Caption(),
              QStringLiteral("Passed over \"Fourth.mp3\": it cannot be played."));
    EXPECT_TRUE(prompter->prompts().empty());

    EXPECT_TRUE(main.noteTimer->isActive()); // the note goes after a while
    QMetaObject::invokeMethod(main.noteTimer, "timeout");
    EXPECT_TRUE(main.passedOverNote->isHidden());
}

// The same in the other modes that move on through a list: a playlist and a shuffled album.
TEST_F(EndOfTrack, UnplayableFilesArePassedOverInPlaylistsAndShuffledAlbums) {
    for (const char* title : {"One", "Two", "Three"})
        addTrack(album, QString::fromLatin1(title), QString::fromLatin1(title));
    form1& main = start();
    clock->setUnplayable(pathOf(album, QStringLiteral("Two")));

    main.Mode = QStringLiteral("Playlist");
    for (const char* title : {"Two", "One"}) {
        main.SongsTidy->AddItem(QString::fromLatin1(title) + QStringLiteral(" - ") + album);
        main.playlistpath->AddItem(pathOf(album, QString::fromLatin1(title)));
    }
    main.SongsTidy->setListIndex(0);
    main.player();
    settle();
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("One")));
    EXPECT_EQ(main.media1->playState(), media::Playing);
    EXPECT_EQ(rank(QStringLiteral("Two")), QString());
    EXPECT_TRUE(main.passedOverNote->Caption().contains(QStringLiteral("\"Two.mp3\"")));

    // A shuffled album draws Two first and moves on to the next draw.
    main.Mode = QStringLiteral("Normal");
    main.marker = 0;
    main.newTrackSource(true);
    vbrandom::script({0.9, 0.0, 0.0});
    main.picker();
    settle();
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("One")));
    EXPECT_EQ(main.shufflist->ListCount(), 1);
    finishTrack();
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("Three")));
    EXPECT_EQ(rank(QStringLiteral("Two")), QString());
    EXPECT_TRUE(prompter->prompts().empty());
}

// Without a sound device nothing is passed over: the one message comes at the first
// attempt and the album stays where it was.
TEST_F(EndOfTrack, WithoutASoundDeviceTheAlbumIsNotRunThrough) {
    addTrack(album, QStringLiteral("First"), QStringLiteral("01"));
    addTrack(album, QStringLiteral("Second"), QStringLiteral("02"));
    form1& main = start();
    clock->setAudioOutputWorks(false);
    prompter->answerMsgBox(prompts::vbOK);
    clickAlbum(main, album);
    EXPECT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(main.SongsTidy->ListIndex(), 0);
    EXPECT_EQ(main.media1->URL(), pathOf(album, QStringLiteral("First")));
    EXPECT_TRUE(main.passedOverNote->isHidden());
}

// A run of files that cannot be played ends by itself, so that endless play (random picks,
// a repeating playlist) over a library whose files are gone does not spin for ever.
TEST_F(EndOfTrack, ALongRunOfUnplayableFilesStops) {
    QStringList titles;
    for (int i = 0; i < 120; ++i) {
        titles << QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0'));
        addTrack(album, titles.back(), titles.back());
    }
    form1& main = start();
    for (const QString& title : titles)
        clock->setUnplayable(pathOf(album, title));
    clickAlbum(main, album);
    for (int turn = 0; turn < 100; ++turn)
        settle();
    EXPECT_EQ(main.SongsTidy->ListIndex(), 99);
    EXPECT_EQ(main.passedOverNote->Caption(),
              QStringLiteral("Passed over 100 files that cannot be played, the last \"T099.mp3\"."));
    EXPECT_NE(main.media1->playState(), media::Playing);
}

// A backend that stands still at a given position of a media of a given length.
class StillBackend : public media::Backend {
public:
    void load(const QString&) override { emit started(); }
    void unload() override {}
    void play() override {}
    void pause() override {}
    void stop() override {}
    double position() const override { return at; }
    void setPosition(double seconds) override { at = seconds; }
    double duration() const override { return length; }
    int volume() const override { return 100; }
    void setVolume(int) override {}

    double at = 0;
    double length = 0;
};

// The seek bar shows the position in whole percent of the track, halves to even.
TEST_F(EndOfTrack, SeekBarFigures) {
    StillBackend* still = nullptr;
    media::setBackendFactory([&still] {
        auto backend = std::make_unique<StillBackend>();
        still = backend.get();
        return backend;
    });
    addTrack(album, QStringLiteral("First"));
    form1& main = start();
    main.media1->setURL(QStringLiteral("/music/x.mp3"));
    struct Case {
        double position, duration;
        int shown;
    };
    const Case cases[] = {{30, 120, 25}, {1, 8, 12}, {3, 8, 38}, {120, 120, 100}, {0, 120, 77}, {30, 0, 77}};
    for (const Case& c : cases) {
        main.Slider1->setValue(77);
        still->at = c.position;
        still->length = c.duration;
        main.Timer2_Timer();
        EXPECT_EQ(main.Slider1->Value(), c.shown) << c.position << " of " << c.duration;
    }
}

TEST_F(EndOfTrack, SeekBarSeeksOnRelease) {
    form1& main = albumOfTwo();
    EXPECT_EQ(main.Timer2->interval(), 500);
    emit main.Slider1->Scroll();
    EXPECT_FALSE(main.Timer2->isActive()); // the user drags: the timer keeps off the handle
    main.Slider1->setValue(50);
    emit main.Slider1->MouseUp(1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(main.media1->currentPosition(), 90);
    EXPECT_TRUE(main.Timer2->isActive());
    clock->advance(18);
    main.Timer2_Timer();
    EXPECT_EQ(main.Slider1->Value(), 60);
}

TEST_F(EndOfTrack, FaderSetsTheVolumeKeptForTheNextStart) {
    form1& first = albumOfTwo();
    first.Fader1->setValue(30);
    emit first.Fader1->Scrolling();
    EXPECT_EQ(first.media1->volume(), 30);
    finishTrack(); // the volume holds across tracks
    EXPECT_EQ(first.media1->volume(), 30);
    forms::Unload(first);
    EXPECT_EQ(setting(QStringLiteral("v16")), QStringLiteral("30"));

    form1& next = start();
    EXPECT_EQ(next.media1->volume(), 30);
    EXPECT_EQ(next.Fader1->Value(), 30);
}

// The media player's own interface stands in for the panel and drives the same player.
TEST_F(EndOfTrack, OwnInterfaceReplacesThePanel) {
    setSetting(QStringLiteral("wmp"), QStringLiteral("True"));
    form1& main = albumOfTwo();
    EXPECT_FALSE(main.media1View->isHidden());
    EXPECT_TRUE(main.Picture3->isHidden());
    EXPECT_EQ(main.media1View->geometry(), main.Picture3->geometry());
    main.media1View->stopButton->click();
    settle();
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    main.media1View->playButton->click();
    settle();
    EXPECT_EQ(main.media1->playState(), media::Playing);
    main.media1View->volume->setValue(42);
    EXPECT_EQ(main.media1->volume(), 42);
    EXPECT_EQ(main.Fader1->Value(), 42); // the panel's fader shows it when it comes back

    setSetting(QStringLiteral("wmp"), QStringLiteral("False"));
    main.unloader();
    EXPECT_TRUE(main.media1View->isHidden());
    EXPECT_FALSE(main.Picture3->isHidden());
    EXPECT_TRUE(main.Timer2->isActive());
}

} // namespace
