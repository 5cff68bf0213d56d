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

// The temporary name beside `outputFile` that a track is written under until it is complete.
QString partFile(const QString& outputFile);

// Reads the track, encodes it and tags it under partFile(request.outputFile); Done
// leaves that file complete for the caller to give its name (putInPlace) or remove.
// A stop or a failure leaves no file behind. `progress` hears the percentage done
// whenever it changes. Runs on whatever thread calls it.
RipOutcome ripTrack(const RipRequest& request, std::stop_token stop,
                    const std::function<void(int)>& progress);

// Gives the complete partFile(outputFile) the name `outputFile`, replacing an older file
// of that name; false (the temporary file removed) when it cannot.
bool putInPlace(const QString& outputFile);

} // namespace cd
