/*
 * Builds a small transport panel and keeps it in step with one media player. The buttons and the
 * volume slider send straight to the player, while the position slider reaches it through seek.
 * While the strip is visible, a half-second timer and each play-state change call refresh, which
 * reads the state, position, length and volume back into the controls with their signals blocked,
 * so nothing it writes is sent back to the player.
 */
#include "player/mediastrip.h"

#include "app/modules.h"
#include "platform/media/player.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include <cmath>

MediaStrip::MediaStrip(media::Player* player, QWidget* parent) : QFrame(parent), m_player(player) {
    setFrameShape(QFrame::StyledPanel);
    playButton = button(QStyle::SP_MediaPlay, QStringLiteral("Play"));
    pauseButton = button(QStyle::SP_MediaPause, QStringLiteral("Pause"));
    stopButton = button(QStyle::SP_MediaStop, QStringLiteral("Stop"));
    connect(playButton, &QToolButton::clicked, m_player, &media::Player::play);
    connect(pauseButton, &QToolButton::clicked, m_player, &media::Player::pause);
    connect(stopButton, &QToolButton::clicked, m_player, &media::Player::stop);

    position = new QSlider(Qt::Horizontal, this);
    position->setToolTip(QStringLiteral("Position"));
    connect(position, &QSlider::sliderReleased, this, &MediaStrip::seek);
    // A click or key beside the handle moves it without a release.
    connect(position, &QSlider::actionTriggered, this, [this] {
        // While the handle is dragged, the release does the seek. The call is queued because the
        // slider sets its new value only after this signal returns, so seek reads the moved
        // position.
        if (!position->isSliderDown())
            QMetaObject::invokeMethod(this, &MediaStrip::seek, Qt::QueuedConnection);
    });
    time = new QLabel(this);

    volume = new QSlider(Qt::Horizontal, this);
    volume->setRange(0, 100);
    volume->setToolTip(QStringLiteral("Volume"));
    // refresh writes the player's volume back under a signal blocker, so that write does not echo
    // here.
    connect(volume, &QSlider::valueChanged, m_player, &media::Player::setVolume);

    auto* top = new QHBoxLayout;
    top->addWidget(position, 1);
    top->addWidget(time);
    auto* bottom = new QHBoxLayout;
    for (QWidget* control : {playButton, pauseButton, stopButton})
        bottom->addWidget(control);
    bottom->addSpacing(8);
    bottom->addWidget(volume, 1);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    rows->addLayout(top);
    rows->addLayout(bottom);

    m_follow.setInterval(500);
    connect(&m_follow, &QTimer::timeout, this, &MediaStrip::refresh);
    connect(m_player, &media::Player::PlayStateChange, this, [this] {
        if (isVisible()) refresh();
    });
}

QToolButton* MediaStrip::button(QStyle::StandardPixmap icon, const QString& tip) {
    auto* control = new QToolButton(this);
    control->setIcon(style()->standardIcon(icon));
    control->setToolTip(tip);
    control->setAutoRaise(true);
    return control;
}

void MediaStrip::refresh() {
    // Paused, for example, leaves play and stop on and pause off.
    const int state = m_player->playState();
    playButton->setEnabled(state != media::Playing);
    pauseButton->setEnabled(state == media::Playing);
    stopButton->setEnabled(state != media::Stopped);

    const double length = m_player->duration();
    const double played = m_player->currentPosition();
    time->setText(app::timeformat(played) + QStringLiteral(" / ") + app::timeformat(length));
    // Skipped during a drag so the handle does not jump back under the pointer. The range is in
    // milliseconds: a length of 215.4 s gives 0 to 215400, and 12.3456 s played gives 12346.
    if (!position->isSliderDown()) {
        const QSignalBlocker quiet(position);
        position->setRange(0, static_cast<int>(std::lround(length * 1000)));
        position->setValue(static_cast<int>(std::lround(played * 1000)));
    }
    const QSignalBlocker quiet(volume);
    volume->setValue(m_player->volume());
}

void MediaStrip::seek() {
    // Without a known length the seek is skipped. A value of 90500 seeks to 90.5 s.
    if (m_player->duration() > 0) m_player->setCurrentPosition(position->value() / 1000.0);
    refresh();
}

void MediaStrip::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    // Refreshed at once so the strip does not show old values until the first tick.
    refresh();
    m_follow.start();
}

void MediaStrip::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    m_follow.stop();
}
