#pragma once

#include "platform/media/backend.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace media {

// A backend without sound for tests: media are paths with a length, and time moves only
// when the test calls advance(). A path not given a length plays for three minutes.
class ClockBackend : public Backend {
    Q_OBJECT

public:
    using Backend::Backend;

    void setDuration(const QString& path, double seconds);
    void setUnplayable(const QString& path);
    // Without an audio output every load fails as the real engine's does with no device.
    void setAudioOutputWorks(bool works);
    // Moves the clock on; a playing media that reaches its length ends.
    void advance(double seconds);

    void load(const QString& path) override;
    void unload() override;
    void play() override;
    void pause() override;
    void stop() override;
    double position() const override { return m_position; }
    void setPosition(double seconds) override;
    double duration() const override { return m_duration; }
    int volume() const override { return m_volume; }
    void setVolume(int volume) override { m_volume = volume; }

private:
    void start();
    void endIfPastTheEnd();

    QHash<QString, double> m_durations;
    QSet<QString> m_unplayable;
    bool m_audioWorks = true;

    QString m_path;
    bool m_loaded = false;
    bool m_playing = false;
    double m_position = 0;
    double m_duration = 0;
    int m_volume = 100;
};

} // namespace media
