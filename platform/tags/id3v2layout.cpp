#include "platform/tags/id3v2layout.h"

#include <taglib/id3v2frame.h>
#include <taglib/id3v2synchdata.h>
#include <taglib/tiostream.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace tags {

namespace {

using TagLib::ByteVector;

// The header of one frame, read as TagLib reads it.
using FrameHeader = FrameHeaderAccess::Header;

constexpr unsigned int tagHeaderSize = 10;
constexpr unsigned char unsynchronisedTag = 0x80;
constexpr unsigned char extendedHeaderPresent = 0x40;
constexpr unsigned char footerPresent = 0x10;
constexpr char frameUnsynchronised = 0x02;
constexpr char frameDataLength = 0x01;

// Room left for later edits when a tag outgrows its place, as TagLib leaves.
constexpr unsigned int sparePadding = 1024;

// The flags of the tag's header that its version defines: v2.2's second one marks a
// compressed tag, which no reader takes.
unsigned char definedFlags(unsigned int version) {
    return version == 2 ? 0x80 : version == 3 ? 0xE0 : 0xF0;
}

unsigned char byteAt(const ByteVector& bytes, unsigned int position) {
    return static_cast<unsigned char>(bytes.at(position));
}

// Nothing when a byte has its high bit set: that is no syncsafe number.
std::optional<unsigned int> syncsafe(const ByteVector& bytes) {
    unsigned int value = 0;
    for (char byte : bytes) {
        if (byte & 0x80) return std::nullopt;
        value = (value << 7) | static_cast<unsigned char>(byte);
    }
    return value;
}

ByteVector syncsafeBytes(std::uint64_t value, unsigned int count) {
    ByteVector bytes(count, '\0');
    for (unsigned int i = count; i-- > 0; value >>= 7)
        bytes[i] = static_cast<char>(value & 0x7F);
    return bytes;
}

// CRC-32 of ISO 3309, as the extended headers carry it; `crc` continues an earlier sum.
std::uint32_t crc32(const ByteVector& bytes, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> made{};
        for (std::uint32_t i = 0; i < made.size(); ++i) {
            std::uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
            made[i] = value;
        }
        return made;
    }();
    crc = ~crc;
    for (char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void overwrite(ByteVector& bytes, unsigned int position, const ByteVector& with) {
    std::copy(with.begin(), with.end(), bytes.begin() + position);
}

bool isIdCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Upper-case letters and digits; a v2.3 tag may hold a v2.2 id padded with a zero byte,
// which TagLib takes too.
bool isFrameId(const ByteVector& id, unsigned int version) {
    if (id.size() != (version < 3 ? 3u : 4u)) return false;
    const unsigned int letters = version == 3 && id[3] == '\0' ? 3 : id.size();
    for (unsigned int i = 0; i < letters; ++i)
        if (!isIdCharacter(id[i])) return false;
    return true;
}

// The size the frame's header at `position` states, by the rule of the version; a v2.4
// tag may state plain numbers. Nothing when it is no number of that rule.
std::optional<unsigned int> frameSizeAt(const ByteVector& body, unsigned int position, unsigned int version,
                                        bool plainSizes) {
    if (version == 2) return body.toUInt(position + 3, 3, true);
    const ByteVector size = body.mid(position + 4, 4);
    return version == 3 || plainSizes ? size.toUInt(true) : syncsafe(size);
}

struct Walk {
    std::vector<ByteVector> frames;
    bool skipped = false;
    bool complete = false;
};

bool isZero(char byte) {
    return byte == '\0';
}

// Walks the frames of `body` from `position` on, up to its end or its padding. Padding is
// zeros to the end: a walk that meets a zero among other bytes has misread a frame's size
// and landed inside a frame, with more frames behind it.
Walk walk(const ByteVector& body, unsigned int position, unsigned int version, bool plainSizes) {
    Walk walked;
    const unsigned int headerSize = frameHeaderSize(version);
    const unsigned int end = body.size();
    while (position < end && body.at(position) != 0) {
        if (end - position <= headerSize) return walked;
        const std::optional<unsigned int> size = frameSizeAt(body, position, version, plainSizes);
        if (!size || *size > end - position - headerSize) return walked;
        const ByteVector whole = body.mid(position, headerSize + *size);
        const bool dataLength = version == 4 && (whole[9] & frameDataLength);
        if (!isFrameId(whole.mid(0, version < 3 ? 3 : 4), version) || *size <= (dataLength ? 4u : 0u))
            walked.skipped = true;
        else
            walked.frames.push_back(whole);
        position += headerSize + *size;
    }
    walked.complete = std::all_of(body.begin() + position, body.end(), isZero);
    return walked;
}

// The frames of a v2.4 tag: their sizes syncsafe as the standard has them, or plain as
// some encoders wrote them, whichever walks the whole tag.
Walk walkBySizeRule(const ByteVector& body, unsigned int position, Id3v2Shape& shape) {
    Walk walked = walk(body, position, shape.version, false);
    if (shape.version != 4 || (walked.complete && !walked.skipped)) return walked;
    Walk plain = walk(body, position, shape.version, true);
    if (!plain.complete || plain.skipped) return walked;
    shape.plainFrameSizes = true;
    return plain;
}

// The flags of a v2.4 extended header, and the length of each one's data, in their order.
constexpr unsigned char extendedUpdate = 0x40;
constexpr unsigned char extendedCrc = 0x20;
constexpr unsigned char extendedRestrictions = 0x10;
constexpr std::array<std::pair<unsigned char, unsigned char>, 3> extendedFlagData = {
    {{extendedUpdate, 0}, {extendedCrc, 5}, {extendedRestrictions, 1}}};

// The length of the extended header at the start of `body`; nothing when it is not one of
// the version's.
std::optional<unsigned int> extendedHeaderSize(const ByteVector& body, unsigned int version) {
    if (body.size() < 6) return std::nullopt;
    if (version == 3) {
        // Its size leaves out the four bytes that state it: six, or ten with a CRC.
        const unsigned int size = body.toUInt(0, true);
        const bool crc = byteAt(body, 4) & 0x80;
        if (size != (crc ? 10u : 6u) || body.size() < 4 + size) return std::nullopt;
        return 4 + size;
    }
    // Its size counts the whole extended header: the flags' data follow one flag byte.
    const std::optional<unsigned int> size = syncsafe(body.mid(0, 4));
    const unsigned char flags = byteAt(body, 5);
    if (!size || *size > body.size() || byteAt(body, 4) != 1 || (flags & 0x8F)) return std::nullopt;
    unsigned int at = 6;
    for (const auto& [flag, length] : extendedFlagData) {
        if (!(flags & flag)) continue;
        if (at >= *size || byteAt(body, at) != length) return std::nullopt;
        at += 1 + length;
    }
    if (at != *size) return std::nullopt;
    return at;
}

// The extended header of `shape` over a tag of these frames and padding: the padding's
// size and the CRC as they now are.
ByteVector extendedHeaderOver(const Id3v2Shape& shape, const ByteVector& frames, unsigned int padding) {
    ByteVector extended = shape.extendedHeader;
    if (extended.isEmpty()) return extended;
    if (shape.version == 3) {
        overwrite(extended, 6, ByteVector::fromUInt(padding));
        // v2.3's CRC covers the frames alone.
        if (extended.size() == 14) overwrite(extended, 10, ByteVector::fromUInt(crc32(frames)));
    } else if (byteAt(extended, 5) & extendedCrc) {
        // v2.4's CRC covers the frames and the padding; the update flag's empty data may
        // come before it.
        const unsigned int at = byteAt(extended, 5) & extendedUpdate ? 8 : 7;
        overwrite(extended, at, syncsafeBytes(crc32(ByteVector(padding, '\0'), crc32(frames)), 5));
    }
    return extended;
}

ByteVector headerOf(const ByteVector& identifier, unsigned int version, unsigned char revision,
                    unsigned char flags, unsigned int size) {
    ByteVector header = identifier;
    header.append(static_cast<char>(version));
    header.append(static_cast<char>(revision));
    header.append(static_cast<char>(flags));
    header.append(syncsafeBytes(size, 4));
    return header;
}

// The frame with its size field stated plain or syncsafe.
ByteVector withSizeStated(const ByteVector& frame, bool plain) {
    const unsigned int size = frame.size() - frameHeaderSize(4);
    ByteVector stated = frame;
    overwrite(stated, 4, plain ? ByteVector::fromUInt(size) : syncsafeBytes(size, 4));
    return stated;
}

} // namespace

bool Id3v2Shape::hasFooter() const {
    return version == 4 && (flags & footerPresent);
}

unsigned int frameHeaderSize(unsigned int version) {
    return TagLib::ID3v2::Frame::headerSize(version);
}

ByteVector id3v2Header(unsigned int version, unsigned int size) {
    return headerOf("ID3", version, 0, 0, size);
}

bool fieldsStandPlain(const ByteVector& frame, unsigned int version) {
    const FrameHeader header(frame.mid(0, frameHeaderSize(version)), version);
    return !header.compression() && !header.encryption() && !header.unsynchronisation() &&
           !header.dataLengthIndicator();
}

std::optional<Id3v2Layout> id3v2LayoutOf(TagLib::IOStream& stream) {
    stream.seek(0);
    const ByteVector header = stream.readBlock(tagHeaderSize);
    if (header.size() != tagHeaderSize || !header.startsWith("ID3")) return std::nullopt;
    Id3v2Layout layout;
    Id3v2Shape& shape = layout.shape;
    shape.version = byteAt(header, 3);
    shape.revision = byteAt(header, 4);
    const unsigned char flags = byteAt(header, 5);
    shape.flags = flags & ~unsynchronisedTag;
    const std::optional<unsigned int> size = syncsafe(header.mid(6, 4));
    if (shape.version < 2 || shape.version > 4 || (flags & ~definedFlags(shape.version)) || !size)
        return layout;
    const unsigned int footerSize = shape.hasFooter() ? tagHeaderSize : 0;
    layout.sizeInFile = tagHeaderSize + *size + footerSize;

    ByteVector body = stream.readBlock(*size);
    if (body.size() != *size || (footerSize > 0 && !stream.readBlock(footerSize).startsWith("3DI")))
        return layout;
    if (shape.version <= 3 && (flags & unsynchronisedTag)) body = TagLib::ID3v2::SynchData::decode(body);
    const std::optional<unsigned int> start =
        flags & extendedHeaderPresent ? extendedHeaderSize(body, shape.version) : 0u;
    if (!start) return layout;
    shape.extendedHeader = body.mid(0, *start);

    Walk walked = walkBySizeRule(body, *start, shape);
    if (shape.version == 4 && (flags & unsynchronisedTag))
        for (ByteVector& frame : walked.frames)
            frame[9] = static_cast<char>(frame[9] | frameUnsynchronised);
    layout.frames = std::move(walked.frames);
    layout.skipped = walked.skipped;
    layout.complete = walked.complete;
    return layout;
}

std::vector<ByteVector> framesOf(const ByteVector& tag) {
    const unsigned int version = byteAt(tag, 3);
    const ByteVector body = tag.mid(tagHeaderSize, syncsafe(tag.mid(6, 4)).value_or(0));
    return walk(body, 0, version, false).frames;
}

std::vector<ByteVector> framesForTagLib(const Id3v2Layout& layout) {
    if (!layout.shape.plainFrameSizes) return layout.frames;
    std::vector<ByteVector> frames;
    frames.reserve(layout.frames.size());
    for (const ByteVector& frame : layout.frames)
        frames.push_back(withSizeStated(frame, false));
    return frames;
}

ByteVector inShape(const ByteVector& frame, const Id3v2Shape& shape) {
    return shape.plainFrameSizes ? withSizeStated(frame, true) : frame;
}

ByteVector id3v2Tag(const Id3v2Shape& shape, const ByteVector& frames, unsigned int room) {
    const unsigned int footerSize = shape.hasFooter() ? tagHeaderSize : 0;
    const unsigned int filled = tagHeaderSize + shape.extendedHeader.size() + frames.size() + footerSize;
    // A tag with a footer has no padding.
    const unsigned int padding = footerSize > 0 ? 0 : filled <= room ? room - filled : sparePadding;
    const ByteVector extended = extendedHeaderOver(shape, frames, padding);
    const unsigned int size = extended.size() + frames.size() + padding;
    ByteVector tag = headerOf("ID3", shape.version, shape.revision, shape.flags, size);
    tag.append(extended);
    tag.append(frames);
    tag.resize(tag.size() + padding, '\0');
    if (footerSize > 0) tag.append(headerOf("3DI", shape.version, shape.revision, shape.flags, size));
    return tag;
}

} // namespace tags
