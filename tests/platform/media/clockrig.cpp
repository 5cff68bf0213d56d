/*
 * Runs a media::Player over a ClockBackend virtual clock. The rig keeps a pointer to the clock, so
 * tests can register track lengths and unplayable paths and advance time.
 */
#include "tests/platform/media/clockrig.h"

ClockRig::ClockRig(bool audioOutputWorks) {
    auto clock = std::make_unique<media::ClockBackend>();
    clock->setAudioOutputWorks(audioOutputWorks);
    // The pointer is taken before the move because the unique_ptr is empty afterwards.
    m_clock = clock.get();
    m_player = std::make_unique<media::Player>(std::move(clock));
}

QString ClockRig::track(double seconds) {
    const QString path = QStringLiteral("/music/track%1.mp3").arg(++m_tracks);
    m_clock->setDuration(path, seconds);
    return path;
}

QString ClockRig::unplayableFile() {
    const QString path = QStringLiteral("/music/broken.mp3");
    m_clock->setUnplayable(path);
    return path;
}

void ClockRig::elapse(double seconds) {
    m_clock->advance(seconds);
}

void ClockRig::runOut() {
    m_clock->advance(m_clock->duration() - m_clock->position());
}
