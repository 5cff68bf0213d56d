#include "platform/tags/wavlayout.h"

#include <taglib/tiostream.h>

#include <algorithm>

namespace tags {

namespace {

using TagLib::ByteVector;

constexpr unsigned long long fileHeaderSize = 12; // "RIFF", the length, "WAVE"
constexpr unsigned long long chunkHeaderSize = 8;
// Where the length of the file stands: in the header of a RIFF file, first in the ds64
// chunk of an RF64 file, which is the first chunk.
constexpr long riffSizeAt = 4;
constexpr long ds64RiffSizeAt = fileHeaderSize + chunkHeaderSize;
// What an RF64 file states in place of a length that its ds64 chunk holds.
constexpr unsigned long long seeDs64 = 0xFFFFFFFF;
constexpr unsigned long long largestRiffSize = 0xFFFFFFFF;

// The true lengths an RF64 file states in its ds64 chunk: its own and its data chunk's.
struct Ds64 {
    unsigned long long riffSize = 0;
    unsigned long long dataSize = 0;
};

std::optional<Ds64> ds64Of(TagLib::IOStream& stream) {
    constexpr unsigned int sizes = 16;
    stream.seek(fileHeaderSize);
    const ByteVector chunk = stream.readBlock(chunkHeaderSize + sizes);
    if (chunk.size() != chunkHeaderSize + sizes || !chunk.startsWith("ds64") ||
        chunk.toUInt(4U, false) < sizes)
        return std::nullopt;
    return Ds64{static_cast<unsigned long long>(chunk.toLongLong(8U, false)),
                static_cast<unsigned long long>(chunk.toLongLong(16U, false))};
}

unsigned long long padded(unsigned long long size) {
    return size + (size & 1);
}

} // namespace

std::optional<WavLayout> wavLayoutOf(TagLib::IOStream& stream) {
    stream.seek(0);
    const ByteVector header = stream.readBlock(fileHeaderSize);
    if (header.size() != fileHeaderSize || header.mid(8, 4) != "WAVE") return std::nullopt;
    const ByteVector form = header.mid(0, 4);
    WavLayout layout;
    layout.rf64 = form == "RF64" || form == "BW64";
    if (!layout.rf64 && form != "RIFF") return std::nullopt;
    layout.riffSize = header.toUInt(4U, false);
    unsigned long long dataSize = seeDs64;
    if (layout.rf64) {
        const std::optional<Ds64> ds64 = ds64Of(stream);
        if (!ds64) return layout;
        layout.riffSize = ds64->riffSize;
        dataSize = ds64->dataSize;
    }
    const auto fileEnd = static_cast<unsigned long long>(stream.length());
    // A length beyond the file's end is taken as just beyond it: no chunk may reach past it.
    const unsigned long long end = layout.riffSize < fileEnd ? 8 + layout.riffSize : fileEnd + 1;
    unsigned long long at = fileHeaderSize;
    while (at + chunkHeaderSize <= std::min(end, fileEnd)) {
        stream.seek(static_cast<long>(at));
        const ByteVector chunkHeader = stream.readBlock(chunkHeaderSize);
        WavChunk chunk{static_cast<long long>(at), chunkHeader.mid(0, 4), chunkHeader.toUInt(4U, false)};
        if (layout.rf64 && chunk.size == seeDs64 && chunk.id == "data") chunk.size = dataSize;
        if (chunk.size > end - at - chunkHeaderSize) break;
        layout.chunks.push_back(chunk);
        at += chunkHeaderSize + chunk.size;
        if (at < end) at += chunk.size & 1;
    }
    layout.whole = at == end && end == fileEnd;
    return layout;
}

ByteVector chunkData(TagLib::IOStream& stream, const WavChunk& chunk) {
    stream.seek(static_cast<long>(chunk.offset + chunkHeaderSize));
    return stream.readBlock(static_cast<unsigned long>(chunk.size));
}

bool writeChunk(TagLib::IOStream& stream, const WavLayout& layout, std::optional<std::size_t> index,
                const ByteVector& id, const ByteVector& data) {
    const auto fileEnd = static_cast<unsigned long long>(stream.length());
    unsigned long long start = fileEnd;
    unsigned long long replaced = 0;
    ByteVector bytes;
    if (index) {
        const WavChunk& chunk = layout.chunks.at(*index);
        start = static_cast<unsigned long long>(chunk.offset);
        replaced = std::min(chunkHeaderSize + padded(chunk.size), fileEnd - start);
    } else if (!layout.chunks.empty()) {
        // The last chunk's pad byte, which the file may lack.
        const WavChunk& last = layout.chunks.back();
        bytes.resize(static_cast<unsigned int>(last.offset + chunkHeaderSize + padded(last.size) - fileEnd),
                     '\0');
    }
    if (!data.isEmpty()) {
        bytes.append(id + ByteVector::fromUInt(data.size(), false) + data);
        if (data.size() & 1) bytes.append(ByteVector(1, '\0'));
    }
    const unsigned long long riffSize = layout.riffSize - replaced + bytes.size();
    if (!layout.rf64 && riffSize > largestRiffSize) return false;
    if (bytes.isEmpty())
        stream.removeBlock(static_cast<unsigned long>(start), static_cast<unsigned long>(replaced));
    else
        stream.insert(bytes, static_cast<unsigned long>(start), static_cast<unsigned long>(replaced));
    stream.seek(layout.rf64 ? ds64RiffSizeAt : riffSizeAt);
    stream.writeBlock(layout.rf64 ? ByteVector::fromLongLong(static_cast<long long>(riffSize), false)
                                  : ByteVector::fromUInt(static_cast<unsigned int>(riffSize), false));
    return true;
}

} // namespace tags
