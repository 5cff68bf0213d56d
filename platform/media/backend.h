#pragma once

#include <QObject>
#include <QString>

namespace media {

// What plays the sound behind a Player: the real engine or a virtual clock for tests.
// A backend reports only what happens to its current media: whatever belonged to a media
// that was loaded over, unloaded or stopped is dropped before it reaches the player. It may
// report from inside its own calls; the player queues everything it passes on.
class Backend : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~Backend() override = default;

    // Makes `path` the current media and starts playing it from the beginning.
    virtual void load(const QString& path) = 0;
    // Forgets the current media; nothing plays and nothing is reported for it any more.
    virtual void unload() = 0;
    // Resumes a paused media, or plays the current media again after a stop, an end or a
    // failure, from the position put meanwhile (0 unless one was put).
    virtual void play() = 0;
    virtual void pause() = 0;
    // Stops with the position at 0; the stopped playback reports no end.
    virtual void stop() = 0;

    // Seconds into the current media; 0 when nothing plays.
    virtual double position() const = 0;
    // Seeks; a position at or past the end ends the media as if it had played there.
    virtual void setPosition(double seconds) = 0;
    // Length of the current media in seconds; 0 until it is known.
    virtual double duration() const = 0;

    // 0 to 100; it holds across media.
    virtual int volume() const = 0;
    virtual void setVolume(int volume) = 0;

signals:
    // The current media began to play after a load.
    void started();
    // The current media played to its end.
    void ended();
    // The current media cannot be played (missing, unreadable, not audio).
    void unplayable();
    // The sound device could not be opened, so the current media cannot be played.
    void audioOutputFailed(const QString& reason);
};

} // namespace media
