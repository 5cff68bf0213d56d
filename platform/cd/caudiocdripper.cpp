/*
 * Wraps drive access and single-track ripping behind a Qt object whose results arrive as queued
 * signals. The drive names and the selected disc's table of contents are cached, and the track
 * queries return nothing until SelectDrive has read a disc. StartRip builds a request from the
 * public fields, runs cd::ripTrack on a jthread and posts progress and the outcome back through
 * the event loop. A run counter tags each rip so that events of an abandoned rip are dropped. The
 * finished track stays in its part file until finishRip puts it in place.
 */
#include "platform/cd/caudiocdripper.h"

#include "platform/cd/cddrive.h"
#include "platform/cd/wmaencoder.h"

#include <QFile>

using cd::RipOutcome;

cAudioCDRipper::cAudioCDRipper(QObject* parent) : QObject(parent) {}

cAudioCDRipper::~cAudioCDRipper() {
    endWorker();
}

QStringList cAudioCDRipper::GetDrives() {
    drives_ = cd::CdDrive::names();
    return drives_;
}

QString cAudioCDRipper::driveName(int index) {
    // A call made before GetDrives lists the drives on demand; an index out of range gives an
    // empty name through QStringList::value.
    if (drives_.isEmpty()) drives_ = cd::CdDrive::names();
    return drives_.value(index);
}

bool cAudioCDRipper::SelectDrive(int index) {
    // The old table is dropped first, so a drive that fails to open leaves no disc reported by
    // DiscInDrive or DiscReady.
    toc_.reset();
    selected_ = driveName(index);
    const std::optional<cd::CdDrive> drive = cd::CdDrive::open(selected_);
    if (!drive) return false;
    toc_ = drive->readToc();
    return true;
}

bool cAudioCDRipper::DiscReady() const {
    return toc_ && toc_->hasAudio();
}

int cAudioCDRipper::TrackCount() const {
    return toc_ ? toc_->trackCount() : 0;
}

QString cAudioCDRipper::TrackLength(int track) const {
    return toc_ ? toc_->lengthText(track) : QString();
}

bool cAudioCDRipper::IsAudioTrack(int track) const {
    return toc_ && toc_->isAudio(track);
}

QStringList cAudioCDRipper::GetWMACodecs() const {
    return cd::WmaEncoder::codecNames();
}

QStringList cAudioCDRipper::GetWMAFormats(int codec) const {
    QStringList names;
    for (const cd::WmaFormat& format : cd::WmaEncoder::formats(codec))
        names.append(format.name());
    return names;
}

std::optional<cd::RipRequest> cAudioCDRipper::request(QString& error) {
    cd::RipRequest request;
    // Any OutputFormat other than the two constants ends with an error text instead of a request.
    if (OutputFormat == FormatMP3) {
        request.type = cd::RipFileType::Mp3;
        request.mp3 = {MP3Bitrate, MP3VBRMax, MP3VBR, MP3VBRQuality};
    } else if (OutputFormat == FormatWMA) {
        const QList<cd::WmaFormat> formats = cd::WmaEncoder::formats(WMACodecIndex);
        // The format index is checked against the chosen codec's list: with three formats, index 3
        // or -1 fails with the message below.
        if (WMAFormatIndex < 0 || WMAFormatIndex >= formats.size()) {
            error = QStringLiteral("The chosen WMA codec or format is not available.");
            return std::nullopt;
        }
        request.type = cd::RipFileType::Wma;
        request.wma = formats[WMAFormatIndex];
    } else {
        error = QStringLiteral("No output format is chosen.");
        return std::nullopt;
    }
    if (OutputFile.isEmpty()) {
        error = QStringLiteral("No output file is named.");
        return std::nullopt;
    }
    request.drive = driveName(DeviceIndex);
    request.track = TrackNumber;
    request.outputFile = OutputFile;
    request.tags = {TagAlbum, TagArtist, TagCompilation, TagGenre, TagYear, TagTitle, TagTrack};
    return request;
}

bool cAudioCDRipper::StartRip() {
    if (ripping_) return false;
    // The previous worker has already posted its final event, so this join waits only for its
    // thread to end before worker_ is replaced.
    if (worker_.joinable()) worker_.join(); // the last rip has sent its final event and is ending
    ripping_ = true;
    stopRequested_ = false;
    // Each start takes a new run number; the queued callbacks compare it with run_ and drop
    // anything from an older run.
    const int run = ++run_;
    QString error;
    const std::optional<cd::RipRequest> job = request(error);
    if (!job) {
        // Even a bad request is answered through the event queue as RipError, and StartRip still
        // returns true because a rip was accepted.
        postFinish(run, {RipOutcome::Kind::Failed, cd::RipBadSettings, error}, {});
        return true;
    }
    pendingPart_ = cd::partFile(job->outputFile);
    worker_ = std::jthread([this, run, job = *job](std::stop_token stop) {
        const RipOutcome outcome = cd::ripTrack(job, stop, [this, run](int percent) {
            QMetaObject::invokeMethod(
                this,
                [this, run, percent] {
                    // This check runs on the owner's thread, so progress from a run replaced by
                    // Shutdown or a newer start is not emitted.
                    if (run == run_) emit RipProgress(percent);
                },
                Qt::QueuedConnection);
        });
        postFinish(run, outcome, job.outputFile);
    });
    return true;
}

void cAudioCDRipper::postFinish(int run, const RipOutcome& outcome, const QString& outputFile) {
    QMetaObject::invokeMethod(
        this, [this, run, outcome, outputFile] { finishRip(run, outcome, outputFile); },
        Qt::QueuedConnection);
}

void cAudioCDRipper::finishRip(int run, const RipOutcome& outcome, const QString& outputFile) {
    // An outcome from an older run changes no state and sends no signal.
    if (run != run_) return;
    ripping_ = false;
    pendingPart_.clear();
    switch (outcome.kind) {
    case RipOutcome::Kind::Done:
        // The file gets its name only here, so that a stop that came while the track was
        // being finished still wins (the user asked for no more files) and never touches
        // an older file of that name.
        if (stopRequested_) {
            QFile::remove(cd::partFile(outputFile));
            emit RipStopped();
        } else if (!cd::putInPlace(outputFile)) {
            emit RipError(cd::RipWriteFailed,
                          QStringLiteral("The file %1 could not be written.").arg(outputFile));
        } else {
            emit TrackRipped();
        }
        break;
    case RipOutcome::Kind::Stopped:
        emit RipStopped();
        break;
    case RipOutcome::Kind::Failed:
        emit RipError(outcome.code, outcome.text);
        break;
    }
}

void cAudioCDRipper::StopRip() {
    // Stopping while idle does nothing; stopRequested_ also turns a rip that completes before the
    // worker sees the stop into RipStopped.
    if (!ripping_) return;
    stopRequested_ = true;
    worker_.request_stop();
}

void cAudioCDRipper::OpenTray() {
    cd::CdDrive::openTray(selected_.isEmpty() ? driveName(0) : selected_);
}

void cAudioCDRipper::CloseTray() {
    cd::CdDrive::closeTray(selected_.isEmpty() ? driveName(0) : selected_);
}

void cAudioCDRipper::Shutdown() {
    endWorker();
    selected_.clear();
    toc_.reset();
}

void cAudioCDRipper::endWorker() {
    // Bumping run_ before the join makes every event the worker has still queued fail the run
    // check, so Shutdown and the destructor send no signals.
    ++run_;
    ripping_ = false;
    worker_.request_stop();
    if (worker_.joinable()) worker_.join();
    // A track completed but not yet handed over is dropped with its events.
    if (!pendingPart_.isEmpty()) QFile::remove(pendingPart_);
    pendingPart_.clear();
}
