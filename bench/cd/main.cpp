// Rips a generated three-minute track from a disc image to MP3 with the ripper window's
// defaults and encodes the same PCM with the lame command-line encoder; prints both
// times (the best of a few runs) and their ratio, and fails when the ripper is more than
// 1.3 times slower.

#include "platform/cd/caudiocdripper.h"
#include "platform/cd/cddrive.h"
#include "platform/cd/discimage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

constexpr int trackSeconds = 180;
constexpr int runs = 3;
constexpr double limit = 1.3;

// One rip of track 1 of the first drive; the seconds it took, or nullopt on failure.
std::optional<double> rip(const QString& file) {
    cAudioCDRipper ripper;
    ripper.DeviceIndex = 0;
    ripper.TrackNumber = 1;
    ripper.OutputFormat = cAudioCDRipper::FormatMP3;
    ripper.MP3Bitrate = 128;
    ripper.MP3VBRMax = 128;
    ripper.MP3VBR = true;
    ripper.MP3VBRQuality = 4;
    ripper.OutputFile = file;
    ripper.TagArtist = "Bench";
    ripper.TagAlbum = "Bench";
    ripper.TagTitle = "Generated";
    ripper.TagTrack = "01";

    QEventLoop loop;
    bool ripped = false;
    QObject::connect(&ripper, &cAudioCDRipper::TrackRipped, &loop, [&] {
        ripped = true;
        loop.quit();
    });
    QObject::connect(&ripper, &cAudioCDRipper::RipStopped, &loop, &QEventLoop::quit);
    QObject::connect(&ripper, &cAudioCDRipper::RipError, &loop, [&](int, const QString& text) {
        std::printf("rip failed: %s\n", qPrintable(text));
        loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    ripper.StartRip();
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    return ripped ? std::optional(seconds) : std::nullopt;
}

// One run of lame on the raw PCM; the seconds it took, or nullopt on failure.
std::optional<double> lame(const QString& program, const QString& pcm, const QString& file) {
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(program, {"--quiet", "-r", "-s", "44.1", "--bitwidth", "16", "--signed", "--little-endian",
                            "-V", "4", "-b", "128", "-B", "128", pcm, file});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::printf("lame failed: %s\n", process.readAllStandardError().constData());
        return std::nullopt;
    }
    return clock.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString cue = folder.filePath("bench.cue");
    // One track from the start of the BIN, so the BIN is the track's raw PCM as well.
    if (!cd::writeDiscImage(cue, {{trackSeconds * cd::Toc::framesPerSecond}})) {
        std::printf("could not write the disc image\n");
        return 1;
    }
    cd::CdDrive::useImages({cue});
    const QString pcm = folder.filePath("bench.bin");
    const QString ripped = folder.filePath("01.  Generated.mp3");
    const QString encoded = folder.filePath("lame.mp3");
    const QString program = QStandardPaths::findExecutable("lame");

    std::optional<double> bestRip;
    std::optional<double> bestLame;
    for (int run = 0; run < runs; ++run) {
        const std::optional<double> ripTime = rip(ripped);
        if (!ripTime) return 1;
        bestRip = std::min(ripTime.value(), bestRip.value_or(ripTime.value()));
        if (program.isEmpty()) continue;
        const std::optional<double> lameTime = lame(program, pcm, encoded);
        if (!lameTime) return 1;
        bestLame = std::min(lameTime.value(), bestLame.value_or(lameTime.value()));
    }

    std::printf(
        "rip of a %d:%02d track to MP3 (VBR quality 4, 128-128 kbit/s), best of %d: %.3f s, %lld bytes\n",
        trackSeconds / 60, trackSeconds % 60, runs, *bestRip, QFileInfo(ripped).size());
    if (!bestLame) {
        std::printf("lame: not installed, comparison skipped (apt-get install lame)\n");
        return 0;
    }
    const double ratio = *bestRip / *bestLame;
    std::printf("lame -V 4 -b 128 -B 128 on the same PCM, best of %d: %.3f s, %lld bytes\n", runs, *bestLame,
                QFileInfo(encoded).size());
    std::printf("ratio: %.2f (limit %.1f) %s\n", ratio, limit, ratio <= limit ? "ok" : "TOO SLOW");
    return ratio <= limit ? 0 : 1;
}
