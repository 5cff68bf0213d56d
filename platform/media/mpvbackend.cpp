/*
 * Drives a libmpv core as a one-file audio player. start() loads the path with loadfile replace
 * and keeps the playlist entry id that mpv returns in m_entry. The wakeup callback queues
 * drainEvents() onto this object's thread, and each handler drops events that are not for m_entry,
 * so a replaced or stopped file reports nothing. A position put before the file loads waits in
 * m_pendingSeek until FILE_LOADED seeks there. started is emitted once per start, and the end
 * reason picks ended, unplayable or audioOutputFailed.
 */
#include "platform/media/mpvbackend.h"

#include <mpv/client.h>

#include <QByteArray>
#include <QtGlobal>

#include <clocale>
#include <vector>

namespace media {

void MpvBackend::Destroy::operator()(mpv_handle* mpv) const {
    mpv_terminate_destroy(mpv);
}

MpvBackend::MpvBackend(const QString& audioOutput, const QString& audioDevice, QObject* parent)
    : Backend(parent) {
    // mpv parses its numbers with the C library and refuses to start under a locale
    // whose decimal separator is not a point.
    std::setlocale(LC_NUMERIC, "C");
    m_mpv.reset(mpv_create());
    // Without a core the backend does nothing: the command and property helpers check m_mpv first.
    if (!m_mpv) return;
    // Options go in before mpv_initialize. idle keeps the core running with no file, and config,
    // scripts and ytdl are off so that user settings cannot change playback.
    setOption("vid", "no");
    setOption("gapless-audio", "no");
    setOption("idle", "yes");
    setOption("config", "no");
    setOption("load-scripts", "no");
    setOption("ytdl", "no");
    setOption("audio-client-name", "Varlow");
    if (!audioOutput.isEmpty()) setOption("ao", audioOutput);
    if (!audioDevice.isEmpty()) setOption("audio-device", audioDevice);
    if (mpv_initialize(m_mpv.get()) < 0) {
        m_mpv.reset();
        return;
    }
    mpv_set_wakeup_callback(m_mpv.get(), &MpvBackend::wakeup, this);
}

MpvBackend::~MpvBackend() {
    // After this returns mpv runs no callback that could reach a destroyed object.
    if (m_mpv) mpv_set_wakeup_callback(m_mpv.get(), nullptr, nullptr);
}

void MpvBackend::load(const QString& path) {
    m_path = path;
    m_duration = 0;
    m_pendingSeek.reset();
    start();
}

void MpvBackend::unload() {
    halt();
    m_path.clear();
    m_duration = 0;
    m_pendingSeek.reset();
}

// After a stop, an end or a failure m_entry is 0, so the path is loaded again and any pending seek
// applies once it loads.
void MpvBackend::play() {
    if (m_entry != 0)
        setFlag("pause", false);
    else if (!m_path.isEmpty())
        start();
}

void MpvBackend::pause() {
    if (m_entry != 0) setFlag("pause", true);
}

void MpvBackend::stop() {
    halt();
    m_pendingSeek.reset();
}

double MpvBackend::position() const {
    // A position that was put but not yet reached is reported at once, so callers see the seek
    // before mpv does.
    if (m_pendingSeek) return *m_pendingSeek;
    if (!m_loaded) return 0;
    return getDouble("time-pos").value_or(0);
}

void MpvBackend::setPosition(double seconds) {
    if (m_path.isEmpty()) return;
    // Example: setPosition(30) before FILE_LOADED keeps 30, onFileLoaded seeks there, and the next
    // playback restart clears it. A refused seek on a loaded file changes nothing.
    if (!m_loaded || seek(seconds)) m_pendingSeek = seconds;
}

int MpvBackend::volume() const {
    // Falls back to the last value put when the property cannot be read.
    return qRound(getDouble("volume").value_or(m_volume));
}

void MpvBackend::setVolume(int volume) {
    m_volume = volume;
    setDouble("volume", volume);
}

void MpvBackend::wakeup(void* self) {
    // Called on one of mpv's threads: hand over to ours.
    QMetaObject::invokeMethod(static_cast<MpvBackend*>(self), &MpvBackend::drainEvents, Qt::QueuedConnection);
}

void MpvBackend::drainEvents() {
    while (m_mpv) {
        // A zero timeout drains without blocking, so one wakeup handles every event that is
        // waiting.
        const mpv_event* event = mpv_wait_event(m_mpv.get(), 0);
        if (event->event_id == MPV_EVENT_NONE) return;
        handle(*event);
    }
}

void MpvBackend::handle(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        // FILE_LOADED and PLAYBACK_RESTART are not matched by their own data here, so they are
        // checked against the entry of the latest START_FILE.
        m_startedEntry = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        break;
    case MPV_EVENT_FILE_LOADED:
        onFileLoaded();
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        onPlaybackRestart();
        break;
    case MPV_EVENT_END_FILE:
        onEndFile(event);
        break;
    default:
        break;
    }
}

void MpvBackend::onFileLoaded() {
    if (m_entry == 0 || m_startedEntry != m_entry) return;
    m_loaded = true;
    m_duration = getDouble("duration").value_or(0);
    if (m_pendingSeek && !seek(*m_pendingSeek)) m_pendingSeek.reset();
}

void MpvBackend::onPlaybackRestart() {
    if (!m_loaded || m_startedEntry != m_entry) return;
    // A restart also follows each seek, and that is the point at which a pending position has been
    // reached.
    m_pendingSeek.reset();
    // Without a sound device mpv still restarts, then ends the file with an error.
    if (!m_startReported && audioOutputOpen()) {
        m_startReported = true;
        emit started();
    }
}

void MpvBackend::onEndFile(const mpv_event& event) {
    const auto& end = *static_cast<const mpv_event_end_file*>(event.data);
    if (m_entry == 0 || end.playlist_entry_id != m_entry) return;
    m_entry = 0;
    m_loaded = false;
    m_pendingSeek.reset();
    switch (end.reason) {
    case MPV_END_FILE_REASON_EOF:
        emit ended();
        break;
    case MPV_END_FILE_REASON_ERROR:
        if (end.error == MPV_ERROR_AO_INIT_FAILED)
            emit audioOutputFailed(QString::fromUtf8(mpv_error_string(end.error)));
        else
            emit unplayable();
        break;
    case MPV_END_FILE_REASON_REDIRECT:
        // A playlist file: mpv would go on with its entries behind our back.
        command({"stop"});
        emit unplayable();
        break;
    default:
        break;
    }
}

// Opens the current path afresh; a position put meanwhile is applied once it is loaded.
void MpvBackend::start() {
    // Loading replaces whatever the core plays; its events now belong to an old entry.
    m_entry = 0;
    m_loaded = false;
    // The pause flag belongs to the core, not to the file, so an earlier pause would otherwise
    // hold the new media.
    setFlag("pause", false);
    const QByteArray path = m_path.toUtf8();
    const char* args[] = {"loadfile", path.constData(), "replace", nullptr};
    mpv_node result{};
    // The result's playlist_entry_id becomes m_entry; a refused load or a missing id leaves it at
    // 0, which reports unplayable from inside load() or play().
    if (m_mpv && mpv_command_ret(m_mpv.get(), args, &result) >= 0) {
        if (result.format == MPV_FORMAT_NODE_MAP) {
            const mpv_node_list& map = *result.u.list;
            for (int i = 0; i < map.num; ++i) {
                if (qstrcmp(map.keys[i], "playlist_entry_id") == 0 &&
                    map.values[i].format == MPV_FORMAT_INT64)
                    m_entry = map.values[i].u.int64;
            }
        }
        mpv_free_node_contents(&result);
    }
    m_startReported = false;
    if (m_entry == 0) emit unplayable();
}

// Ends whatever the core plays without reporting it.
void MpvBackend::halt() {
    // The entry is cleared, so the END_FILE that this stop produces is ignored.
    if (m_entry != 0) command({"stop"});
    m_entry = 0;
    m_loaded = false;
}

bool MpvBackend::audioOutputOpen() const {
    // current-ao cannot be read while no output is open; only whether a name came back counts.
    char* name = mpv_get_property_string(m_mpv.get(), "current-ao");
    mpv_free(name);
    return name != nullptr;
}

bool MpvBackend::seek(double seconds) {
    // Example: 12.3456 becomes "12.346"; exact seeks to that time rather than to a nearby
    // keyframe.
    const QByteArray target = QByteArray::number(seconds, 'f', 3);
    return command({"seek", target.constData(), "absolute+exact"});
}

bool MpvBackend::command(std::initializer_list<const char*> args) {
    if (!m_mpv) return false;
    std::vector<const char*> argv(args);
    argv.push_back(nullptr);
    // Returns false without a core or when mpv refuses the command.
    return mpv_command(m_mpv.get(), argv.data()) >= 0;
}

void MpvBackend::setOption(const char* name, const QString& value) {
    mpv_set_option_string(m_mpv.get(), name, value.toUtf8().constData());
}

void MpvBackend::setDouble(const char* name, double value) {
    if (m_mpv) mpv_set_property(m_mpv.get(), name, MPV_FORMAT_DOUBLE, &value);
}

void MpvBackend::setFlag(const char* name, bool value) {
    int flag = value ? 1 : 0;
    if (m_mpv) mpv_set_property(m_mpv.get(), name, MPV_FORMAT_FLAG, &flag);
}

std::optional<double> MpvBackend::getDouble(const char* name) const {
    double value = 0;
    // Returns nullopt without a core or while the property is unavailable, such as the duration
    // before a file loads.
    if (!m_mpv || mpv_get_property(m_mpv.get(), name, MPV_FORMAT_DOUBLE, &value) < 0) return std::nullopt;
    return value;
}

} // namespace media
