#pragma once

#include "platform/media/backend.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace media {

// The play-state numbers that PlayStateChange reports.
enum PlayState : int {
    Stopped = 1,
    Paused = 2,
    Playing = 3,
    MediaEnded = 8,
    Transitioning = 9,
    Ready = 10,
};

// The media player the windows drive: a URL that plays as soon as it is set, transport
// controls, the current media's length, a volume, and a play-state signal.
//
// The old control's members map as: URL -> URL()/setURL(); controls.play/pause/stop ->
// play()/pause()/stop(); controls.currentPosition -> currentPosition()/setCurrentPosition();
// currentMedia.duration -> duration(); settings.volume -> volume()/setVolume().
//
// Signals are never emitted from inside a call: every state is queued and raised from the
// event loop, so a handler may set a new URL or stop without re-entering itself.
// - setURL(path) raises Transitioning once, then Playing when the media has started, or
//   Ready followed by MediaError(path) when it cannot be played (never MediaEnded).
// - A media that plays to its end raises MediaEnded, Transitioning and Stopped in one turn of
//   the event loop; a state still queued for a media that a new URL or a stop replaced is
//   dropped (so a new URL set while handling Transitioning also drops that Stopped).
// - stop() leaves the position at 0 and raises Stopped, never MediaEnded or Transitioning;
//   an end already reported but not yet raised is dropped with it.
// - play() resumes after pause() (Playing), starts again after a stop or an end (Playing at
//   once), and tries a media that failed again (Playing once it starts).
// - A position put at or past the end ends the media as a natural end does.
// - The volume (0 to 100) holds across media.
// - When the sound device cannot be opened, the media raises Ready and audioOutputFailed is
//   emitted once; it is told again only after a media has played in between. That is no
//   MediaError: the media itself may be fine.
class Player : public QObject {
    Q_OBJECT

public:
    explicit Player(std::unique_ptr<Backend> backend, QObject* parent = nullptr);
    ~Player() override;

    QString URL() const { return m_url; }
    // Starts playing `url` at once; "" empties the player and stops it.
    void setURL(const QString& url);

    void play();
    void pause();
    void stop();

    // Seconds; 0 when stopped or empty.
    double currentPosition() const;
    // Seconds; a negative position means the start.
    void setCurrentPosition(double seconds);
    // Length of the current media in seconds; 0 until it is known and when empty.
    double duration() const;

    int volume() const;
    // Kept within 0 to 100.
    void setVolume(int volume);

    int playState() const { return m_state; }
    // Why the sound device could not be opened; empty while it works.
    QString audioOutputError() const { return m_audioError; }

signals:
    void PlayStateChange(int NewState);
    // The media at `url` cannot be played (missing, unreadable, not audio); once per attempt.
    void MediaError(const QString& url);
    void audioOutputFailed(const QString& reason);

private:
    void onStarted();
    void onEnded();
    void onUnplayable();
    void onAudioOutputFailed(const QString& reason);
    // The current media cannot be played: Ready, and no retry until that is raised.
    void failed();

    // Becomes `state` now and raises it from the event loop, unless a new URL or a stop
    // comes first.
    void raise(int state);
    void post(std::function<void()> emission);
    void flush();

    std::unique_ptr<Backend> m_backend;
    QString m_url;
    int m_state = Stopped;
    QString m_audioError;
    // Grows with every new URL and every stop; a queued state of an older epoch is dropped.
    quint64 m_epoch = 0;
    bool m_failureQueued = false;
    std::vector<std::function<void()>> m_pending;
};

} // namespace media
