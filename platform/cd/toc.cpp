/*
 * Builds a disc's table of contents from libcdio and derives per-track lengths, audio presence and
 * a database disc id from it. read() collects each track's start and format, the lead-out and the
 * last session's start; frames() then measures a track up to the next start, the lead-out or the
 * end of the audio before a data session. lengthText(), hasAudio() and discId() all build on
 * frames() or the stored starts.
 */
#include "platform/cd/toc.h"

#include <cdio/cdio.h>

#include <algorithm>

namespace cd {
namespace {

// Adds the decimal digits, so 135 gives 9; zero and negative numbers give 0.
int digitSum(int number) {
    int sum = 0;
    for (; number > 0; number /= 10)
        sum += number % 10;
    return sum;
}

} // namespace

Toc::Toc(QList<TocTrack> tracks, int leadout, int lastSession)
    : tracks_(std::move(tracks)), leadout_(leadout), lastSession_(lastSession) {}

std::optional<Toc> Toc::read(CdIo_t* cdio) {
    const track_t first = cdio_get_first_track_num(cdio);
    const track_t count = cdio_get_num_tracks(cdio);
    // A drive without a readable disc reports an invalid track number or no tracks at all.
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) return std::nullopt;
    QList<TocTrack> tracks;
    for (int number = first; number < first + count; ++number) {
        const lba_t start = cdio_get_track_lba(cdio, static_cast<track_t>(number));
        if (start == CDIO_INVALID_LBA) return std::nullopt;
        const bool audio = cdio_get_track_format(cdio, static_cast<track_t>(number)) == TRACK_FORMAT_AUDIO;
        tracks.append({number, start, audio});
    }
    const lba_t leadout = cdio_get_track_lba(cdio, CDIO_CDROM_LEADOUT_TRACK);
    if (leadout == CDIO_INVALID_LBA) return std::nullopt;
    lsn_t lastSession = 0;
    // Any failure is treated as one session; lastSession_ then cannot pass the first track's
    // start, so frames() applies no cut.
    if (cdio_get_last_session(cdio, &lastSession) != DRIVER_OP_SUCCESS) lastSession = 0;
    return Toc(std::move(tracks), leadout, cdio_lsn_to_lba(lastSession));
}

const TocTrack* Toc::at(int position) const {
    if (position < 1 || position > trackCount()) return nullptr;
    return &tracks_[position - 1];
}

bool Toc::isAudio(int position) const {
    const TocTrack* track = at(position);
    return track && track->audio;
}

int Toc::frames(int position) const {
    const TocTrack* track = at(position);
    if (!track) return 0;
    // Example: the next track is data at 200000 and lastSession_ is 200000, so the audio track
    // ends at 188600 instead of 200000.
    int end = position < trackCount() ? tracks_[position].start : leadout_;
    const bool beforeData = position < trackCount() && track->audio && !tracks_[position].audio;
    if (beforeData && lastSession_ > tracks_.first().start) {
        const int audioEnd = lastSession_ - sessionGap;
        // The cut is kept only when it falls inside the track, so a bad session start never
        // stretches or inverts it.
        if (audioEnd > track->start && audioEnd < end) end = audioEnd;
    }
    return std::max(0, end - track->start);
}

QString Toc::lengthText(int position) const {
    if (!at(position)) return {};
    const int seconds = frames(position) / framesPerSecond;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool Toc::hasAudio() const {
    for (int position = 1; position <= trackCount(); ++position) {
        if (isAudio(position) && frames(position) > 0) return true;
    }
    return false;
}

QString Toc::discId() const {
    // An empty or zero-length disc has no id.
    if (tracks_.isEmpty() || leadout_ <= tracks_.first().start) return {};
    int sum = 0;
    for (const TocTrack& track : tracks_)
        sum += digitSum(track.start / framesPerSecond);
    const int length = leadout_ / framesPerSecond - tracks_.first().start / framesPerSecond;
    // The top byte holds the digit-sum total modulo 0xff, the middle bits the playing seconds, and
    // the low byte the track count.
    const quint32 id = (static_cast<quint32>(sum % 0xff) << 24) | (static_cast<quint32>(length) << 8) |
                       static_cast<quint32>(trackCount());
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0'));
}

} // namespace cd
