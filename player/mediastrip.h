#pragma once

#include <QFrame>
#include <QStyle>
#include <QTimer>

class QLabel;
class QSlider;
class QToolButton;
namespace media {
class Player;
}

// The media player's own interface: play, pause and stop, the position with the time
// played and the length, and the volume, all acting on one player. The main window shows
// it in place of its own player panel when the settings ask for it. While shown it
// follows the player twice a second and at every change of the play state.
class MediaStrip : public QFrame {
    Q_OBJECT
public:
    explicit MediaStrip(media::Player* player, QWidget* parent = nullptr);

    QToolButton* playButton = nullptr;
    QToolButton* pauseButton = nullptr;
    QToolButton* stopButton = nullptr;
    QSlider* position = nullptr; // milliseconds of the current media
    QLabel* time = nullptr;      // "played / length"
    QSlider* volume = nullptr;   // 0 to 100

    // Shows the player's state, position and volume now.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QToolButton* button(QStyle::StandardPixmap icon, const QString& tip);
    void seek();

    media::Player* m_player;
    QTimer m_follow;
};
