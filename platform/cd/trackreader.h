#pragma once

#include "platform/cd/cddrive.h"

#include <QString>

#include <cstdint>
#include <memory>

using cdrom_drive_t = struct cdrom_drive_s;
using cdrom_paranoia_t = struct cdrom_paranoia_s;

namespace cd {

// Reads one audio track sector by sector through cd-paranoia, which re-reads and
// verifies what a scratched disc or a jittery drive returns.
class TrackReader {
public:
    // Opens track `position` (1-based) of the disc in the named drive; on failure
    // returns null and says why in `error`.
    static std::unique_ptr<TrackReader> open(const QString& driveName, int position, QString& error);

    int sectorCount() const { return sectorCount_; }
    // The next sector: 588 stereo frames of 16-bit samples in host byte order; null on
    // a read failure. Valid until the next call.
    const int16_t* readSector();

    static constexpr int framesPerSector = 588;

private:
    struct CddaCloser {
        void operator()(cdrom_drive_t* cdda) const;
    };
    struct ParanoiaFreer {
        void operator()(cdrom_paranoia_t* paranoia) const;
    };
    explicit TrackReader(CdDrive drive) : drive_(std::move(drive)) {}

    // Declared in the order they are set up, so they are released in reverse.
    CdDrive drive_;
    std::unique_ptr<cdrom_drive_t, CddaCloser> cdda_;
    std::unique_ptr<cdrom_paranoia_t, ParanoiaFreer> paranoia_;
    int sectorCount_ = 0;
};

} // namespace cd
