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
class Toc {
public:
    Toc(QList<TocTrack> tracks, int leadout);

    // The table of contents of the disc in an opened drive; nullopt when it holds no disc.
    static std::optional<Toc> read(CdIo_t* cdio);

    int trackCount() const { return static_cast<int>(tracks_.size()); }
    const QList<TocTrack>& tracks() const { return tracks_; }
    int leadout() const { return leadout_; }

    bool isAudio(int position) const;
    // Frames from the start of the track to the start of the next one (or the lead-out).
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

private:
    const TocTrack* at(int position) const;

    QList<TocTrack> tracks_;
    int leadout_ = 0;
};

} // namespace cd
