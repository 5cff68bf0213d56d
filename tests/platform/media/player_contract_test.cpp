/*
 * Runs one set of typed tests against each rig in Rigs. Each test pairs a player with a StateLog,
 * drives the player through calls, and then waits on the log while the event loop runs. The tests
 * check the order of play states, position and duration, volume limits and the error signals.
 * Several tests also check what a handler sees within the same event-loop turn, and that no state
 * is raised from inside a call.
 */
#include "platform/media/player.h"
#include "tests/platform/media/clockrig.h"
#include "tests/platform/media/mpvrig.h"
#include "tests/platform/media/statelog.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

// One contract for every backend: the windows rely on these states and their order.
namespace {

using States = std::vector<int>;
using media::MediaEnded;
using media::Paused;
using media::Playing;
using media::Ready;
using media::Stopped;
using media::Transitioning;

template <typename Rig> class PlayerContract : public ::testing::Test {
protected:
    // Members are initialized in declaration order: player binds to the rig's player and log
    // connects to player, so rig must stay first.
    Rig rig;
    media::Player& player = rig.player();
    StateLog log{player};

    // Sets a track of that length and waits until it plays.
    QString playTrack(double seconds) {
        const QString url = rig.track(seconds);
        // Counting from the states already logged lets this serve after earlier states; it waits
        // for the Transitioning and Playing that the new URL raises.
        const std::size_t before = log.states().size();
        player.setURL(url);
        log.await(before + 2);
        EXPECT_EQ(player.playState(), Playing);
        return url;
    }
};

struct RigNames {
    // Names each instantiation by the rig's name constant, so a failure shows which backend it
    // came from.
    template <typename Rig> static std::string GetName(int) { return Rig::name; }
};

using Rigs = ::testing::Types<ClockRig, MpvRig>;
TYPED_TEST_SUITE(PlayerContract, Rigs, RigNames);

TYPED_TEST(PlayerContract, SettingTheUrlPlaysByItselfAndTransitionsOnce) {
    const QString url = this->rig.track(2);
    this->player.setURL(url);
    this->player.play(); // what the windows do right after setting the URL
    EXPECT_EQ(this->player.URL(), url);

    EXPECT_EQ(this->log.await(2), (States{Transitioning, Playing}));
    EXPECT_NEAR(this->player.duration(), 2.0, 0.05);
    this->rig.elapse(0.3);
    EXPECT_GE(this->player.currentPosition(), 0.3);
    EXPECT_LT(this->player.currentPosition(), 2.0);
    // Only two states after 0.3 s of play: playing on raises nothing further.
    EXPECT_EQ(this->log.states().size(), 2u);
}

TYPED_TEST(PlayerContract, NaturalEndRaisesEndedThenTransitioningInOneTurn) {
    this->playTrack(0.5);
    States seenInTheSameTurn;
    // The handler queues a snapshot behind the current dispatch. When the snapshot runs, it shows
    // every state raised before control went back to the loop, so the expected five show that
    // MediaEnded, Transitioning and Stopped came in one turn.
    QObject::connect(&this->player, &media::Player::PlayStateChange, &this->log, [&](int state) {
        if (state == MediaEnded)
            QMetaObject::invokeMethod(
                &this->log, [&] { seenInTheSameTurn = this->log.states(); }, Qt::QueuedConnection);
    });

    this->rig.runOut();

    const States expected{Transitioning, Playing, MediaEnded, Transitioning, Stopped};
    EXPECT_EQ(this->log.await(5), expected);
    // await may return before the queued snapshot has run; this pass lets it run.
    QCoreApplication::processEvents();
    EXPECT_EQ(seenInTheSameTurn, expected);
    // The position is back at 0 after the end, while the duration of the ended track is still
    // reported.
    EXPECT_EQ(this->player.currentPosition(), 0);
    EXPECT_NEAR(this->player.duration(), 0.5, 0.05);
}

TYPED_TEST(PlayerContract, NextUrlSetWhileHandlingTheEndPlaysOn) {
    this->playTrack(0.5);
    const QString next = this->rig.track(2);
    QObject::connect(&this->player, &media::Player::PlayStateChange, &this->log, [&](int state) {
        const States& states = this->log.states();
        // The handler spots the Transitioning that directly follows MediaEnded. Setting the next
        // URL from inside it must give another Transitioning and then Playing, with no Stopped
        // between.
        if (state == Transitioning && states.size() >= 2 && states[states.size() - 2] == MediaEnded)
            this->player.setURL(next);
    });

    this->rig.runOut();

    EXPECT_EQ(this->log.await(6),
              (States{Transitioning, Playing, MediaEnded, Transitioning, Transitioning, Playing}));
    EXPECT_EQ(this->player.URL(), next);
    EXPECT_EQ(this->player.playState(), Playing);
}

TYPED_TEST(PlayerContract, EndOfAMediaThatIsNoLongerCurrentIsDropped) {
    this->playTrack(0.5);
    // mpv finishes the track while its end is still queued, so the new URL arrives before that end
    // is handled. The expected states hold no MediaEnded, which shows that end was dropped.
    this->rig.runOutUnseen();
    const QString next = this->rig.track(2);
    this->player.setURL(next);

    EXPECT_EQ(this->log.await(4), (States{Transitioning, Playing, Transitioning, Playing}));
    EXPECT_EQ(this->player.playState(), Playing);
}

TYPED_TEST(PlayerContract, StopRewindsAndRaisesNoEnd) {
    this->playTrack(0.5);
    this->rig.elapse(0.2);

    this->player.stop();
    // The position is checked both at once and after the queued states were handled, so a late
    // position update cannot bring the old position back.
    EXPECT_EQ(this->player.currentPosition(), 0);
    EXPECT_EQ(this->player.playState(), Stopped);
    EXPECT_EQ(this->log.await(3), (States{Transitioning, Playing, Stopped}));
    EXPECT_EQ(this->player.currentPosition(), 0);

    // Played again, the track runs whole: the stopped run ended nothing on its way.
    this->player.play();
    this->rig.runOut();
    EXPECT_EQ(this->log.await(7),
              (States{Transitioning, Playing, Stopped, Playing, MediaEnded, Transitioning, Stopped}));
}

TYPED_TEST(PlayerContract, StopDropsAnEndNotYetRaised) {
    this->playTrack(0.5);
    // As in the test above, the end is left pending, this time with stop; the expected states show
    // Stopped alone.
    this->rig.runOutUnseen();
    this->player.stop();

    EXPECT_EQ(this->log.await(3), (States{Transitioning, Playing, Stopped}));
    EXPECT_EQ(this->player.playState(), Stopped);
}

TYPED_TEST(PlayerContract, PositionPutOneSecondBeforeTheEndEndsTheTrack) {
    this->playTrack(2);
    // For a 2 s track this puts the position at 2 - 1 = 1 s.
    this->player.setCurrentPosition(this->player.duration() - 1);
    EXPECT_NEAR(this->player.currentPosition(), 1.0, 0.05);

    this->rig.runOut();
    EXPECT_EQ(this->log.await(5), (States{Transitioning, Playing, MediaEnded, Transitioning, Stopped}));
}

TYPED_TEST(PlayerContract, NegativePositionMeansTheStart) {
    this->playTrack(2);
    this->rig.elapse(0.2);
    // A negative position goes to the start and keeps the track playing.
    this->player.setCurrentPosition(-0.5);
    EXPECT_LT(this->player.currentPosition(), 0.1);
    EXPECT_EQ(this->player.playState(), Playing);
}

TYPED_TEST(PlayerContract, PauseHoldsThePositionAndPlayResumes) {
    this->playTrack(0.5);
    this->rig.elapse(0.1);
    this->player.pause();
    const double held = this->player.currentPosition();
    EXPECT_EQ(this->log.await(3), (States{Transitioning, Playing, Paused}));
    // The position is still held after the event loop ran for the Paused state.
    EXPECT_NEAR(this->player.currentPosition(), held, 0.02);

    this->player.play();
    this->rig.runOut();
    EXPECT_EQ(this->log.await(7),
              (States{Transitioning, Playing, Paused, Playing, MediaEnded, Transitioning, Stopped}));
}

TYPED_TEST(PlayerContract, VolumeStaysWithinRangeAndHoldsAcrossTracks) {
    // Each pair is the volume put and the volume kept: 150 is clamped to 100 and -5 to 0.
    const std::vector<std::pair<int, int>> puts{{37, 37}, {150, 100}, {-5, 0}, {0, 0}, {100, 100}, {64, 64}};
    for (const auto& [put, kept] : puts) {
        this->player.setVolume(put);
        EXPECT_EQ(this->player.volume(), kept) << "put " << put;
    }
    this->playTrack(0.5);
    // Two tracks in a row show that the volume outlives a URL change.
    this->playTrack(0.5);
    EXPECT_EQ(this->player.volume(), 64);
}

// An unplayable file is named once after its Ready; trying it again names it again.
TYPED_TEST(PlayerContract, UnplayableFileRaisesReadyAndAMediaErrorAndNoEnd) {
    const QString bad = this->rig.unplayableFile();
    this->player.setURL(bad);
    EXPECT_EQ(this->log.await(2), (States{Transitioning, Ready}));
    EXPECT_EQ(this->player.playState(), Ready);
    EXPECT_EQ(this->player.duration(), 0);
    // A bad file is not a device failure, so the audio error stays empty.
    EXPECT_EQ(this->player.audioOutputError(), "");
    // The media error comes after Ready, so one more event pass is needed before it is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(this->log.mediaErrors(), std::vector<QString>{bad});

    this->player.play();
    // Playing the bad file again is a second attempt: it raises another Ready and a second error,
    // as the states checked below show.
    ASSERT_TRUE(QTest::qWaitFor([this] { return this->log.mediaErrors().size() == 2; }, 10000));
    EXPECT_EQ(this->log.mediaErrors(), (std::vector<QString>{bad, bad}));

    this->playTrack(0.5);
    EXPECT_EQ(this->log.states(), (States{Transitioning, Ready, Ready, Transitioning, Playing}));
    EXPECT_EQ(this->log.audioFailures(), 0);
    EXPECT_EQ(this->log.mediaErrors().size(), 2u);
}

// The windows set the URL and call play at once: one attempt, one error.
TYPED_TEST(PlayerContract, PlayRightAfterSettingAnUnplayableFileIsOneAttempt) {
    const QString bad = this->rig.unplayableFile();
    this->player.setURL(bad);
    this->player.play();
    EXPECT_EQ(this->log.await(2), (States{Transitioning, Ready}));
    // Waiting 200 ms shows that the play call did not start another attempt.
    QTest::qWait(200);
    EXPECT_EQ(this->log.states().size(), 2u);
    EXPECT_EQ(this->log.mediaErrors(), std::vector<QString>{bad});
}

// A new URL set before the error of the last one was raised drops that error.
TYPED_TEST(PlayerContract, AReplacedUnplayableFileIsNotNamed) {
    this->player.setURL(this->rig.unplayableFile());
    // playTrack sets the next URL before the bad file's error could be raised, so that error must
    // never be recorded.
    this->playTrack(0.5);
    EXPECT_TRUE(this->log.mediaErrors().empty());
}

TYPED_TEST(PlayerContract, EmptyUrlStopsAndEmptiesThePlayer) {
    this->playTrack(2);
    this->player.setURL("");
    this->player.play();
    // Stopping and emptying take effect within the calls, but the Stopped state is only logged
    // once await runs the loop.
    EXPECT_EQ(this->player.playState(), Stopped);
    EXPECT_EQ(this->player.URL(), "");
    EXPECT_EQ(this->player.duration(), 0);
    EXPECT_EQ(this->player.currentPosition(), 0);
    EXPECT_EQ(this->log.await(3), (States{Transitioning, Playing, Stopped}));
}

TYPED_TEST(PlayerContract, NothingIsRaisedFromInsideACall) {
    auto& player = this->player;
    const QString url = this->rig.track(2);
    const std::vector<std::pair<const char*, std::function<void()>>> calls{
        {"setURL", [&] { player.setURL(url); }},
        {"pause", [&] { player.pause(); }},
        {"play", [&] { player.play(); }},
        {"setCurrentPosition", [&] { player.setCurrentPosition(1); }},
        {"setVolume", [&] { player.setVolume(20); }},
        {"runOut", [&] { this->rig.runOut(); }},
        {"stop", [&] { player.stop(); }},
        {"play after stop", [&] { player.play(); }},
        {"empty URL", [&] { player.setURL(""); }},
    };
    // Calls run in order, each from the state the last one left. The log must not grow during any
    // call, because every state is raised later from the event loop.
    for (const auto& [name, call] : calls) {
        const std::size_t before = this->log.states().size();
        call();
        EXPECT_EQ(this->log.states().size(), before) << name;
    }
    // The states held back during the calls do arrive once the loop runs.
    EXPECT_FALSE(this->log.await(1).empty());
}

TYPED_TEST(PlayerContract, MissingSoundDeviceIsToldOnce) {
    // A second rig is built with a missing sound device, apart from the fixture's rig, and gets
    // its own log.
    TypeParam deaf(false);
    StateLog log(deaf.player());

    deaf.player().setURL(deaf.track(0.5));
    // Without a device, the track reaches Ready but never Playing.
    EXPECT_EQ(log.await(2), (States{Transitioning, Ready}));
    ASSERT_TRUE(log.awaitAudioFailure());
    EXPECT_NE(deaf.player().audioOutputError(), "");

    deaf.player().setURL(deaf.track(0.5));
    EXPECT_EQ(log.await(4), (States{Transitioning, Ready, Transitioning, Ready}));
    // The failure is signalled once, though a second track met the same missing device.
    EXPECT_EQ(log.audioFailures(), 1);
    EXPECT_EQ(deaf.player().playState(), Ready);
    EXPECT_TRUE(log.mediaErrors().empty());
}

} // namespace
