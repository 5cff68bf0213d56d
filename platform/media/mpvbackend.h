#pragma once

#include "platform/media/backend.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

struct mpv_handle;
struct mpv_event;

namespace media {

// The real engine: libmpv, audio only, one file at a time. Its events are drained on the
// thread that owns this object, through mpv's wakeup callback and a queued call.
//
// The audio output: empty leaves the choice to mpv, which tries the desktop's sound
// servers and devices in turn (PipeWire, PulseAudio, ALSA, ...) but never falls back to
// silence; with no device at all each load reports audioOutputFailed, so the user can be
// told instead of watching tracks "play" without sound. Tests pass "null", which plays in
// real time without a device. `audioDevice` picks one device of that output (mpv's
// "output/device" names); empty means its default.
class MpvBackend : public Backend {
    Q_OBJECT

public:
    explicit MpvBackend(const QString& audioOutput = QString(), const QString& audioDevice = QString(),
                        QObject* parent = nullptr);
    ~MpvBackend() override;

    void load(const QString& path) override;
    void unload() override;
    void play() override;
    void pause() override;
    void stop() override;
    double position() const override;
    void setPosition(double seconds) override;
    double duration() const override { return m_duration; }
    int volume() const override;
    void setVolume(int volume) override;

private:
    struct Destroy {
        void operator()(mpv_handle* mpv) const;
    };

    static void wakeup(void* self);
    void drainEvents();
    void handle(const mpv_event& event);
    void onFileLoaded();
    void onPlaybackRestart();
    void onEndFile(const mpv_event& event);

    void start();
    void halt();
    bool audioOutputOpen() const;
    bool seek(double seconds);
    bool command(std::initializer_list<const char*> args);
    void setOption(const char* name, const QString& value);
    void setDouble(const char* name, double value);
    void setFlag(const char* name, bool value);
    std::optional<double> getDouble(const char* name) const;

    std::unique_ptr<mpv_handle, Destroy> m_mpv;
    QString m_path;
    // mpv's playlist entry of the current media, 0 while none is loaded; events of any
    // other entry belong to a media that was replaced or stopped.
    std::int64_t m_entry = 0;
    // The entry whose start the latest events describe.
    std::int64_t m_startedEntry = 0;
    bool m_loaded = false;
    bool m_startReported = false;
    double m_duration = 0;
    // A position put that mpv has not reached yet (or will seek to once loaded).
    std::optional<double> m_pendingSeek;
    int m_volume = 100;
};

} // namespace media
