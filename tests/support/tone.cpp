/*
 * Writes a 16-bit mono PCM WAV tone, header first and then the samples.
 */
#include "tests/support/tone.h"

#include <QDataStream>
#include <QFile>

#include <cmath>
#include <numbers>

namespace testenv {

bool writeTone(const QString& path, double seconds) {
    constexpr int rate = 8000;
    const auto frames = static_cast<quint32>(seconds * rate);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size is the 36 header bytes that follow it plus 2 bytes per frame; one second gives
    // 8000 frames and 16036.
    out << quint32(36 + frames * 2);
    out.writeRawData("WAVEfmt ", 8);
    // The fmt chunk holds 16 bytes: PCM format 1, one channel, a byte rate of rate times 2, a
    // block align of 2 and 16 bits.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(frames * 2);
    for (quint32 i = 0; i < frames; ++i)
        out << qint16(8000 * std::sin(2 * std::numbers::pi * 440 * i / rate));
    return out.status() == QDataStream::Ok;
}

} // namespace testenv
