/*
 * Extracts the audio data of a file by walking its container's structure and skipping the tag
 * data, choosing the parser by file suffix.
 */
#include "tests/platform/tags/audiopayload.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <utility>

namespace {

quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

quint32 littleEndian32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Between a leading ID3v2 tag and a trailing ID3v1 tag.
QByteArray mp3Payload(const QByteArray& bytes) {
    qsizetype start = 0;
    if (bytes.startsWith("ID3")) {
        const auto byte = [&](int i) { return static_cast<quint32>(static_cast<uchar>(bytes[i])); };
        // The ID3v2 size is synchsafe, with seven bits per byte; size bytes 0,0,2,1 give 2<<7 | 1
        // = 257, so the audio starts at 10 + 257 = 267.
        start = 10 + ((byte(6) << 21) | (byte(7) << 14) | (byte(8) << 7) | byte(9));
        // With the footer flag set, a 10-byte footer follows the tag.
        if (byte(5) & 0x10) start += 10;
    }
    qsizetype end = bytes.size();
    // An ID3v1 tag is the last 128 bytes and starts with "TAG".
    if (bytes.mid(end - 128, 3) == "TAG") end -= 128;
    return bytes.mid(start, end - start);
}

// The "data" chunk.
QByteArray wavPayload(const QByteArray& bytes) {
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const quint32 size = littleEndian32(bytes, at + 4);
        if (bytes.mid(at, 4) == "data") return bytes.mid(at + 8, size);
        // RIFF chunks are padded to an even size: for a size of 5, the next chunk starts 8 + 5 + 1
        // = 14 bytes on.
        at += 8 + size + (size & 1);
    }
    return {};
}

// Everything after the metadata blocks.
QByteArray flacPayload(const QByteArray& bytes) {
    qsizetype at = 4;
    bool last = false;
    while (!last && at + 4 <= bytes.size()) {
        // In each metadata block header, the high bit marks the last block and the low 24 bits
        // give the block's length; the walk starts after the four-byte stream marker.
        last = bytes[at] & 0x80;
        at += 4 + (bigEndian32(bytes, at) & 0xFFFFFF);
    }
    return bytes.mid(at);
}

// The "mdat" atom.
QByteArray mp4Payload(const QByteArray& bytes) {
    for (qsizetype at = 0; at + 8 <= bytes.size();) {
        const quint32 size = bigEndian32(bytes, at);
        if (bytes.mid(at + 4, 4) == "mdat") return bytes.mid(at + 8, size - 8);
        // An atom size below 8 cannot move past its own header, so the walk stops instead of
        // looping.
        if (size < 8) break;
        at += size;
    }
    return {};
}

// Everything after the header object: the data object and any index.
QByteArray asfPayload(const QByteArray& bytes) {
    // The header object's size sits at offset 16; only its low 32 bits are read.
    return bytes.mid(littleEndian32(bytes, 16));
}

// The packets after the three header packets, whatever pages they now sit in.
QByteArray vorbisPayload(const QByteArray& bytes) {
    QByteArray audio;
    // The first three Vorbis packets are the identification, comment and setup headers; only the
    // packets after them are audio.
    for (const QByteArray& packet : oggPackets(bytes).mid(3))
        audio += packet;
    return audio;
}

} // namespace

QByteArray audioPayload(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == "mp3") return mp3Payload(bytes);
    if (suffix == "wav") return wavPayload(bytes);
    if (suffix == "flac") return flacPayload(bytes);
    if (suffix == "m4a") return mp4Payload(bytes);
    if (suffix == "wma") return asfPayload(bytes);
    if (suffix == "ogg") return vorbisPayload(bytes);
    return {};
}

QList<QByteArray> oggPackets(const QByteArray& bytes) {
    QList<QByteArray> packets;
    QByteArray packet;
    // A page header is 27 bytes, with its segment count at byte 26 and the lacing table right
    // after it.
    for (qsizetype at = 0; at + 27 <= bytes.size() && bytes.mid(at, 4) == "OggS";) {
        const int segments = static_cast<uchar>(bytes[at + 26]);
        qsizetype body = at + 27 + segments;
        for (int segment = 0; segment < segments; ++segment) {
            const int lacing = static_cast<uchar>(bytes[at + 27 + segment]);
            packet += bytes.mid(body, lacing);
            body += lacing;
            // A lacing value of 255 carries the packet into the next segment, even across pages;
            // any smaller value ends it. A 600-byte packet is laced 255, 255, 90.
            if (lacing < 255) packets.append(std::exchange(packet, QByteArray()));
        }
        at = body;
    }
    return packets;
}
