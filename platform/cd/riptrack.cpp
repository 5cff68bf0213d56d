/*
 * Rips one CD track into an encoded, tagged file. ripTrack reads the track sector by sector, feeds
 * each sector to the encoder for the request's type and reports whole-percent progress. It then
 * writes the tags, all into a ".part" file beside the output. PartialFile deletes that file on any
 * early return, and only a complete rip keeps it. putInPlace then renames it to the output name.
 */
#include "platform/cd/riptrack.h"

#include "platform/cd/trackreader.h"

#include <QFile>

#include <filesystem>

namespace cd {
namespace {

// Removes the file it guards unless told to keep it.
class PartialFile {
public:
    explicit PartialFile(QString path) : path_(std::move(path)) {}
    ~PartialFile() {
        if (!kept_) QFile::remove(path_);
    }
    // Copying is removed so that no two guards delete the same file.
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    const QString& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    QString path_;
    bool kept_ = false;
};

RipOutcome failed(RipErrorCode code, const QString& text) {
    return {RipOutcome::Kind::Failed, code, text};
}

RipOutcome writeFailed(const QString& outputFile) {
    return failed(RipWriteFailed, QStringLiteral("The file %1 could not be written.").arg(outputFile));
}

std::unique_ptr<Encoder> openEncoder(const RipRequest& request, const QString& path, QString& error) {
    if (request.type == RipFileType::Mp3) return Mp3Encoder::open(path, request.mp3, error);
    // Any type other than Mp3 gets the WMA encoder.
    return WmaEncoder::open(path, request.wma, error);
}

} // namespace

// "song.mp3" becomes "song.mp3.part".
QString partFile(const QString& outputFile) {
    return outputFile + QStringLiteral(".part");
}

RipOutcome ripTrack(const RipRequest& request, std::stop_token stop,
                    const std::function<void(int)>& progress) {
    QString error;
    const std::unique_ptr<TrackReader> reader = TrackReader::open(request.drive, request.track, error);
    if (!reader) return failed(RipReadFailed, error);
    // Declared before the encoder, so the encoder has closed the file when it goes.
    PartialFile partial(partFile(request.outputFile));
    const std::unique_ptr<Encoder> encoder = openEncoder(request, partial.path(), error);
    if (!encoder) return failed(RipWriteFailed, error);

    const int sectors = reader->sectorCount();
    // Starting at -1 makes the first sector report its percent, even when that percent is 0.
    int reported = -1;
    for (int sector = 0; sector < sectors; ++sector) {
        // Stopping returns early, so the guard deletes the part file.
        if (stop.stop_requested()) return {RipOutcome::Kind::Stopped, 0, {}};
        const int16_t* samples = reader->readSector();
        if (!samples)
            return failed(RipReadFailed, QStringLiteral("Track %1 could not be read.").arg(request.track));
        if (!encoder->write(samples, TrackReader::framesPerSector)) return writeFailed(request.outputFile);
        // 100LL keeps sector × 100 from overflowing int. With 300 sectors, sector index 2 reports
        // 1%, and each percent is reported once.
        const int percent = static_cast<int>((sector + 1) * 100LL / sectors);
        if (percent != reported) {
            reported = percent;
            progress(percent);
        }
    }
    if (!encoder->finish()) return writeFailed(request.outputFile);
    if (!writeRipTags(partial.path(), request.type, request.tags))
        return failed(RipTagFailed,
                      QStringLiteral("The tags of %1 could not be written.").arg(request.outputFile));
    // Only now, after encoding and tagging have both succeeded, does the part file survive.
    partial.keep();
    return {};
}

bool putInPlace(const QString& outputFile) {
    PartialFile partial(partFile(outputFile));
    // The error_code form reports failure instead of throwing; after a failed rename, the guard
    // deletes the part file.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(partial.path()).toStdString(),
                            QFile::encodeName(outputFile).toStdString(), error);
    if (!error) partial.keep();
    return !error;
}

} // namespace cd
