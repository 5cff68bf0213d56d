#include "platform/media/player.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace media {

Player::Player(std::unique_ptr<Backend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)) {
    connect(m_backend.get(), &Backend::started, this, &Player::onStarted);
    connect(m_backend.get(), &Backend::ended, this, &Player::onEnded);
    connect(m_backend.get(), &Backend::unplayable, this, &Player::onUnplayable);
    connect(m_backend.get(), &Backend::audioOutputFailed, this, &Player::onAudioOutputFailed);
}

Player::~Player() = default;

void Player::setURL(const QString& url) {
    ++m_epoch;
    m_failureQueued = false;
    m_url = url;
    if (url.isEmpty()) {
        m_backend->unload();
        if (m_state != Stopped) raise(Stopped);
        return;
    }
    // Transitioning first: a backend may report the start from inside load().
    raise(Transitioning);
    m_backend->load(url);
}

void Player::play() {
    if (m_url.isEmpty()) return;
    switch (m_state) {
    case Paused:
    case Stopped:
        m_backend->play();
        raise(Playing);
        break;
    case Ready:
        // Tries the media again; it raises Playing once it has started. A failure not
        // raised yet belongs to the attempt just made (a play right after setURL).
        if (!m_failureQueued) m_backend->play();
        break;
    default:
        break;
    }
}

void Player::pause() {
    if (m_state != Playing && m_state != Transitioning) return;
    m_backend->pause();
    raise(Paused);
}

void Player::stop() {
    // An end that is reported but not raised yet must not move playback on after a stop.
    const bool dropsQueued = !m_pending.empty();
    ++m_epoch;
    if (m_state != Stopped) m_backend->stop();
    if (m_state != Stopped || dropsQueued) raise(Stopped);
}

double Player::currentPosition() const {
    return m_backend->position();
}

void Player::setCurrentPosition(double seconds) {
    if (m_url.isEmpty()) return;
    m_backend->setPosition(std::max(0.0, seconds));
}

double Player::duration() const {
    return m_backend->duration();
}

int Player::volume() const {
    return m_backend->volume();
}

void Player::setVolume(int volume) {
    m_backend->setVolume(std::clamp(volume, 0, 100));
}

void Player::onStarted() {
    m_audioError.clear();
    if (m_state == Transitioning || m_state == Ready) raise(Playing);
}

void Player::onEnded() {
    raise(MediaEnded);
    raise(Transitioning);
    raise(Stopped);
}

void Player::onUnplayable() {
    failed();
    post([this, url = m_url, epoch = m_epoch] {
        if (epoch == m_epoch) emit MediaError(url);
    });
}

void Player::onAudioOutputFailed(const QString& reason) {
    failed();
    // One message for a missing device, not one per track.
    if (m_audioError.isEmpty()) post([this, reason] { emit audioOutputFailed(reason); });
    m_audioError = reason;
}

void Player::failed() {
    raise(Ready);
    m_failureQueued = true;
    post([this] { m_failureQueued = false; });
}

void Player::raise(int state) {
    m_state = state;
    post([this, state, epoch = m_epoch] {
        if (epoch == m_epoch) emit PlayStateChange(state);
    });
}

void Player::post(std::function<void()> emission) {
    m_pending.push_back(std::move(emission));
    if (m_pending.size() == 1) QMetaObject::invokeMethod(this, &Player::flush, Qt::QueuedConnection);
}

// Raises everything queued so far in one turn of the event loop; what the handlers queue
// meanwhile waits for the next turn.
void Player::flush() {
    const QPointer<Player> alive(this);
    const auto due = std::exchange(m_pending, {});
    for (const auto& emission : due) {
        if (!alive) return;
        emission();
    }
}

} // namespace media
