#pragma once

#include "platform/cd/mp3encoder.h"
#include "platform/cd/riptags.h"
#include "platform/cd/wmaencoder.h"

#include <QString>

#include <functional>
#include <stop_token>

namespace cd {

// Everything one track's rip needs, copied when the rip starts.
struct RipRequest {
    QString drive;
    int track = 0; // 1-based position on the disc
    RipFileType type = RipFileType::Mp3;
    Mp3Settings mp3;
    WmaFormat wma;
    QString outputFile;
    RipTags tags;
};

// The codes of the ripper's error event.
enum RipErrorCode { RipReadFailed = 1, RipWriteFailed = 2, RipTagFailed = 3, RipBadSettings = 4 };

struct RipOutcome {
    enum class Kind { Done, Stopped, Failed };
    Kind kind = Kind::Done;
    int code = 0;
    QString text;
};

// Reads the track, encodes it and tags it under a temporary name beside the output
// file, and gives it the output file's name (replacing an older file) only when it is
// complete; a stop or a failure leaves no new file behind. `progress` hears the
// percentage done whenever it changes. Runs on whatever thread calls it.
RipOutcome ripTrack(const RipRequest& request, std::stop_token stop,
                    const std::function<void(int)>& progress);

} // namespace cd
