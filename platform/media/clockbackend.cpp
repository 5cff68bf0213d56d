/*
 * Simulates playback with plain fields. start() checks the test's unplayable set and the audio
 * flag before it marks the media loaded and playing. endIfPastTheEnd() ends a playing media
 * whenever its position reaches the duration, after a load, an advance or a seek.
 */
#include "platform/media/clockbackend.h"

namespace media {
namespace {
constexpr double kUnknownLength = 180;
}

void ClockBackend::setDuration(const QString& path, double seconds) {
    m_durations.insert(path, seconds);
}

void ClockBackend::setUnplayable(const QString& path) {
    m_unplayable.insert(path);
}

void ClockBackend::setAudioOutputWorks(bool works) {
    m_audioWorks = works;
}

void ClockBackend::advance(double seconds) {
    if (!m_playing) return;
    m_position += seconds;
    endIfPastTheEnd();
}

void ClockBackend::load(const QString& path) {
    m_path = path;
    m_position = 0;
    start();
}

void ClockBackend::unload() {
    m_path.clear();
    m_loaded = false;
    m_playing = false;
    m_position = 0;
    m_duration = 0;
}

void ClockBackend::play() {
    // A media that ended or was stopped stays loaded and resumes without another started; after a
    // failure the path is loaded again.
    if (m_loaded)
        m_playing = true;
    else if (!m_path.isEmpty())
        start();
}

void ClockBackend::pause() {
    m_playing = false;
}

void ClockBackend::stop() {
    m_playing = false;
    m_position = 0;
}

void ClockBackend::setPosition(double seconds) {
    if (m_path.isEmpty()) return;
    m_position = seconds;
    endIfPastTheEnd();
}

void ClockBackend::start() {
    // These are cleared first so that a failed load leaves nothing playing or timed.
    m_loaded = false;
    m_playing = false;
    m_duration = 0;
    if (m_unplayable.contains(m_path)) {
        emit unplayable();
        return;
    }
    if (!m_audioWorks) {
        emit audioOutputFailed(QStringLiteral("no audio output device"));
        return;
    }
    m_loaded = true;
    m_playing = true;
    m_duration = m_durations.value(m_path, kUnknownLength);
    emit started();
    // A length of 0 or less ends the media at once.
    endIfPastTheEnd();
}

void ClockBackend::endIfPastTheEnd() {
    if (!m_playing || m_position < m_duration) return;
    m_playing = false;
    m_position = 0;
    emit ended();
}

} // namespace media
