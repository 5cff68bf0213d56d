/*
 * Tests a MediaStrip bound to a media::Player whose backend is a virtual clock, so playback time
 * moves only when the test calls advance. Each test starts with a two-minute track loaded and
 * events settled. It then either clicks strip controls and checks the player, or changes the
 * player and calls refresh to check the strip.
 */
#include "player/mediastrip.h"

#include "platform/media/clockbackend.h"
#include "platform/media/player.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

namespace {

// The strip over a player on the virtual clock, playing a track of two minutes.
class Strip : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<media::ClockBackend>();
        // Taken before the move, which empties backend; the player then owns the backend, and this
        // pointer stays valid while player lives.
        clock = backend.get();
        clock->setDuration(QStringLiteral("/music/a.mp3"), 120);
        player = std::make_unique<media::Player>(std::move(backend));
        strip = std::make_unique<MediaStrip>(player.get());
        strip->show();
        player->setURL(QStringLiteral("/music/a.mp3"));
        settle();
    }
    // Three rounds of event processing, so events posted while earlier ones are handled also
    // arrive before a check.
    static void settle() {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }
    // One letter per button, in the order play, pause, stop: "FTT" means play is disabled and the
    // other two are enabled.
    QString enabled() const {
        QString states;
        for (const QToolButton* button : {strip->playButton, strip->pauseButton, strip->stopButton})
            states += button->isEnabled() ? u'T' : u'F';
        return states;
    }

    media::ClockBackend* clock = nullptr;
    std::unique_ptr<media::Player> player;
    std::unique_ptr<MediaStrip> strip;
};

TEST_F(Strip, ButtonsDriveThePlayerAndFollowItsState) {
    EXPECT_EQ(enabled(), QStringLiteral("FTT"));
    strip->pauseButton->click();
    settle();
    EXPECT_EQ(player->playState(), media::Paused);
    EXPECT_EQ(enabled(), QStringLiteral("TFT"));
    strip->playButton->click();
    settle();
    EXPECT_EQ(player->playState(), media::Playing);
    clock->advance(40);
    strip->stopButton->click();
    settle();
    EXPECT_EQ(player->playState(), media::Stopped);
    EXPECT_EQ(player->currentPosition(), 0);
    EXPECT_EQ(enabled(), QStringLiteral("TFF"));
}

TEST_F(Strip, PositionFollowsAndSeeks) {
    clock->advance(30);
    strip->refresh();
    // The slider counts milliseconds, so 120 s gives a maximum of 120000 and 30 s a value of
    // 30000.
    EXPECT_EQ(strip->position->maximum(), 120000);
    EXPECT_EQ(strip->position->value(), 30000);
    EXPECT_EQ(strip->time->text(), QStringLiteral("0:30 / 2:00"));

    strip->position->setValue(90000);
    emit strip->position->sliderReleased();
    // The player seeks when the slider is released, and 90000 ms lands at 90 s.
    EXPECT_DOUBLE_EQ(player->currentPosition(), 90);
}

TEST_F(Strip, VolumeIsThePlayers) {
    strip->volume->setValue(25);
    EXPECT_EQ(player->volume(), 25);
    player->setVolume(70); // set elsewhere, e.g. by the fader
    strip->refresh();
    EXPECT_EQ(strip->volume->value(), 70);
}

} // namespace
