#pragma once

#include <taglib/tbytevector.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace TagLib {
class IOStream;
}

namespace tags {

// One chunk of a WAV file: where its header starts, its name and the length of its data.
struct WavChunk {
    long long offset = 0;
    TagLib::ByteVector id;
    unsigned long long size = 0;
};

// The chunks of a WAV file as its bytes lie, walked by the format's own rules: a "RIFF"
// file states its length after its first eight bytes; an "RF64" file (or "BW64", the same
// layout) states 0xFFFFFFFF there and in its data chunk's length, and the true lengths in
// its first chunk, "ds64".
struct WavLayout {
    bool rf64 = false;
    // The length of the file after its first eight bytes, as the file states it.
    unsigned long long riffSize = 0;
    // The chunks from the first on, up to the end of the file or the first chunk that
    // claims more bytes than the file has left.
    std::vector<WavChunk> chunks;
    // Whether the chunks tile the file: each starts where the one before ends (after its
    // pad byte when its length is odd, a byte the last chunk may lack), and the last ends
    // where the stated length ends, which is the end of the file.
    bool whole = false;
};

// Nothing when the stream is no WAV file.
std::optional<WavLayout> wavLayoutOf(TagLib::IOStream& stream);

// The data of the chunk, as much of it as the file holds.
TagLib::ByteVector chunkData(TagLib::IOStream& stream, const WavChunk& chunk);

// Writes a chunk named `id` holding `data` in place of the chunk at `index` of `layout`, the
// layout of a whole file, or after its last chunk when there is no index; no data removes
// the chunk. The file's length is stated anew where its header keeps it (in "ds64" for
// RF64, whose data length stays as it is). False, and nothing written, when the file would
// outgrow what its header can state.
bool writeChunk(TagLib::IOStream& stream, const WavLayout& layout, std::optional<std::size_t> index,
                const TagLib::ByteVector& id, const TagLib::ByteVector& data);

} // namespace tags
