/*
 * Generates a CUE/BIN disc image from track descriptions. writeDiscImage writes each track's TRACK
 * and INDEX lines and, in the same loop, writeTrack appends that track's frames to the BIN. Audio
 * gets a synthesized 16-bit stereo chord and data gets zeros.
 */
#include "platform/cd/discimage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace cd {
namespace {

constexpr int bytesPerFrame = 2352;
// 2352 bytes hold 588 stereo pairs of 16-bit samples; 588 pairs times 75 frames gives 44100 pairs
// a second.
constexpr int samplesPerFrame = bytesPerFrame / 4;
constexpr int framesPerSecond = 75;

// 4580 frames are 61 seconds and 5 frames, so "01:01:05".
QString msf(int frames) {
    return QStringLiteral("%1:%2:%3")
        .arg(frames / framesPerSecond / 60, 2, 10, QLatin1Char('0'))
        .arg(frames / framesPerSecond % 60, 2, 10, QLatin1Char('0'))
        .arg(frames % framesPerSecond, 2, 10, QLatin1Char('0'));
}

// Writes one track's frames to the BIN file in blocks of a second.
bool writeTrack(QFile& bin, const ImageTrack& track) {
    // One second's buffer, 75 × 588 × 2 = 88200 values, is reused; a shorter last block fills only
    // its front.
    std::vector<qint16> block(static_cast<size_t>(framesPerSecond) * samplesPerFrame * 2);
    // A fixed seed, restarted for each track, makes every image of the same tracks byte-identical.
    quint32 noise = 12345;
    const double step = 2 * std::numbers::pi * track.toneHz / 44100;
    double phase = 0; // kept within one turn: sin() is slow on large arguments
    for (int done = 0; done < track.frames; done += framesPerSecond) {
        const int frames = std::min(framesPerSecond, track.frames - done);
        const size_t values = static_cast<size_t>(frames) * samplesPerFrame * 2;
        for (size_t i = 0; i < values; i += 2) {
            if (!track.audio) {
                block[i] = block[i + 1] = 0;
                continue;
            }
            noise = noise * 1664525u + 1013904223u;
            const double hiss = (static_cast<double>(noise >> 16) / 65535.0 - 0.5) * 0.04;
            const double fifth = 0.15 * std::sin(1.5 * phase);
            // Peaks stay under 0.3 + 0.15 + 0.02 = 0.47, so scaling by 32767 never leaves the
            // qint16 range.
            const double left = 0.3 * std::sin(phase) + fifth + hiss;
            const double right = 0.3 * std::sin(phase + 0.5) + fifth - hiss;
            block[i] = qToLittleEndian(static_cast<qint16>(left * 32767));
            block[i + 1] = qToLittleEndian(static_cast<qint16>(right * 32767));
            // Subtracting 4π changes neither sine: it is two periods of sin(phase) and three of
            // sin(1.5 × phase).
            phase += step;
            if (phase >= 4 * std::numbers::pi) // two turns, so the fifth stays in step too
                phase -= 4 * std::numbers::pi;
        }
        const qint64 bytes = static_cast<qint64>(values * sizeof(qint16));
        if (bin.write(reinterpret_cast<const char*>(block.data()), bytes) != bytes) return false;
    }
    return true;
}

} // namespace

bool writeDiscImage(const QString& cuePath, const QList<ImageTrack>& tracks) {
    const QFileInfo cueInfo(cuePath);
    // "a.b.cue" gives "a.b.bin" in the same directory, and the sheet's FILE line names it without
    // a path.
    const QString binName = cueInfo.completeBaseName() + QStringLiteral(".bin");
    QFile bin(cueInfo.dir().filePath(binName));
    QFile cue(cuePath);
    if (!bin.open(QIODevice::WriteOnly) || !cue.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    QTextStream sheet(&cue);
    sheet << "FILE \"" << binName << "\" BINARY\n";
    int start = 0;
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        sheet << QStringLiteral("  TRACK %1 %2\n")
                     .arg(i + 1, 2, 10, QLatin1Char('0'))
                     .arg(tracks[i].audio ? QStringLiteral("AUDIO") : QStringLiteral("MODE1/2352"));
        // Each INDEX 01 is the sum of the earlier tracks' frames: tracks of 150 and 300 frames
        // start at 00:00:00 and 00:02:00.
        sheet << "    INDEX 01 " << msf(start) << "\n";
        if (!writeTrack(bin, tracks[i])) return false;
        start += tracks[i].frames;
    }
    sheet.flush();
    return sheet.status() == QTextStream::Ok && bin.flush();
}

} // namespace cd
