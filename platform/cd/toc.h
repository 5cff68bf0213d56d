#pragma once

#include <QList>
#include <QString>

#include <optional>

using CdIo_t = struct _CdIo;

namespace cd {

// One track of a disc's table of contents; `start` counts frames (1/75 s) from the
// very beginning of the disc, the two-second lead-in included, as CD databases do.
struct TocTrack {
    int number = 0;
    int start = 0;
    bool audio = true;
    bool operator==(const TocTrack&) const = default;
};

// A disc's table of contents. Tracks are addressed by their 1-based position on the
// disc, which is the track number on every ordinary disc.
//
// A disc with a second (data) session after its music holds no audio in the gap before
// that session: the last audio track ends where the drive's audio ends, 11,400 sectors
// (the first session's lead-out, the second's lead-in and a pregap) before the session.
class Toc {
public:
    // `lastSession`: where the disc's last session starts, counted like the track starts;
    // 0 (or the first track's start) for a disc of one session.
    Toc(QList<TocTrack> tracks, int leadout, int lastSession = 0);

    // The table of contents of the disc in an opened drive; nullopt when it holds no disc.
    static std::optional<Toc> read(CdIo_t* cdio);

    int trackCount() const { return static_cast<int>(tracks_.size()); }
    const QList<TocTrack>& tracks() const { return tracks_; }
    int leadout() const { return leadout_; }

    bool isAudio(int position) const;
    // Frames from the start of the track to the start of the next one (or the lead-out),
    // or to the end of the audio before a data session.
    int frames(int position) const;
    // The track's length as "mm:ss"; "" for a position off the disc.
    QString lengthText(int position) const;
    // True when some audio track holds sound.
    bool hasAudio() const;

    // Total playing time in whole seconds, counted from the start of the disc.
    int totalSeconds() const { return leadout_ / framesPerSecond; }
    // The CD database's disc id as eight lower-case hex digits; "" for a disc without length.
    QString discId() const;

    bool operator==(const Toc&) const = default;

    static constexpr int framesPerSecond = 75;
    static constexpr int sessionGap = 11400;

private:
    const TocTrack* at(int position) const;

    QList<TocTrack> tracks_;
    int leadout_ = 0;
    int lastSession_ = 0;
};

} // namespace cd
