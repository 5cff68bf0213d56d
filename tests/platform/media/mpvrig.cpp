/*
 * Builds the mpv-backed player the contract tests drive and writes the media files they play. It
 * also gives two ways to wait on playback: elapse runs the Qt event loop while it waits, and
 * runOutUnseen polls without it, so the player's queued events stay unhandled until the test next
 * runs the loop.
 */
#include "tests/platform/media/mpvrig.h"

#include "platform/media/mpvbackend.h"
#include "tests/support/testenv.h"
#include "tests/support/tone.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Each wait is bounded by ten seconds, so a backend that stalls fails the test instead of hanging
// it.
constexpr int kPatienceMs = 10000;

} // namespace

MpvRig::MpvRig(bool audioOutputWorks) {
    auto backend = audioOutputWorks
                       ? std::make_unique<media::MpvBackend>("null")
                       : std::make_unique<media::MpvBackend>("alsa", "alsa/varlow-no-such-device");
    m_player = std::make_unique<media::Player>(std::move(backend));
}

QString MpvRig::track(double seconds) {
    // The counter gives each call a new name, track1.wav, track2.wav and so on, so a track written
    // later never overwrites an earlier one.
    const QString path = testenv::home() + QStringLiteral("/track%1.wav").arg(++m_tracks);
    EXPECT_TRUE(testenv::writeTone(path, seconds));
    return path;
}

QString MpvRig::unplayableFile() {
    const QString path = testenv::home() + "/broken.mp3";
    QFile file(path);
    // The file is 4096 copies of one byte; the tests rely on it being unplayable.
    if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(4096, '\x5a'));
    return path;
}

void MpvRig::elapse(double seconds) {
    // The target is relative to the position now: at 1.2 s, elapse(0.3) waits until the position
    // reads 1.5 s or more.
    const double target = m_player->currentPosition() + seconds;
    if (!QTest::qWaitFor([&] { return m_player->currentPosition() >= target; }, kPatienceMs))
        ADD_FAILURE() << "the position did not reach " << target;
}

// mpv plays on its own threads; once the media is over the core no longer has a position,
// which reads as 0 while its events wait unhandled.
void MpvRig::runOutUnseen() {
    const QDeadlineTimer deadline(kPatienceMs);
    bool moving = false;
    while (!deadline.hasExpired()) {
        const double position = m_player->currentPosition();
        // The position must first pass 0.05 s. Without this, the 0 read before playback starts
        // would be taken as the end; only a return to 0 after moving counts.
        moving = moving || position > 0.05;
        if (moving && position == 0) return;
        // Sleeping rather than running the event loop keeps the player's end events queued.
        QThread::msleep(5);
    }
    ADD_FAILURE() << "the media did not end";
}
