#include "platform/tags/id3v2layout.h"

#include <taglib/id3v2extendedheader.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2synchdata.h>
#include <taglib/tiostream.h>

namespace tags {

namespace {

using TagLib::ByteVector;

// The header of one frame, read as TagLib reads it.
struct FrameHeaderOf : TagLib::ID3v2::Frame {
    using Frame::Header;
};
using FrameHeader = FrameHeaderOf::Header;

constexpr char frameUnsynchronised = 0x02;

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

// Walks the frames of `body` from `position` to `end`, up to the padding. The frames of a
// v2.4 tag unsynchronised as a whole are marked so each.
void walk(const ByteVector& body, unsigned int position, unsigned int end, bool unsynchronised,
          Id3v2Layout& layout) {
    const unsigned int headerSize = frameHeaderSize(layout.version);
    while (position + headerSize < end && body.at(position) != 0) {
        const FrameHeader frame(body.mid(position, headerSize), layout.version);
        const unsigned int size = frame.frameSize();
        if (size > end - position - headerSize) return;
        if (!isFrameId(frame.frameID(), layout.version) || size <= (frame.dataLengthIndicator() ? 4u : 0u)) {
            layout.skipped = true;
        } else {
            ByteVector whole = body.mid(position, headerSize + size);
            if (unsynchronised && layout.version == 4)
                whole[9] = static_cast<char>(whole[9] | frameUnsynchronised);
            layout.frames.push_back(whole);
        }
        position += headerSize + size;
    }
    layout.complete = true;
}

} // namespace

unsigned int frameHeaderSize(unsigned int version) {
    return TagLib::ID3v2::Frame::headerSize(version);
}

ByteVector id3v2Header(unsigned int version, unsigned int size) {
    ByteVector header = TagLib::ID3v2::Header::fileIdentifier();
    header.append(static_cast<char>(version));
    header.append('\0');
    header.append('\0');
    header.append(TagLib::ID3v2::SynchData::fromUInt(size));
    return header;
}

bool fieldsStandPlain(const ByteVector& frame, unsigned int version) {
    const FrameHeader header(frame.mid(0, frameHeaderSize(version)), version);
    return !header.compression() && !header.encryption() && !header.unsynchronisation() &&
           !header.dataLengthIndicator();
}

std::optional<Id3v2Layout> id3v2LayoutOf(TagLib::IOStream& stream) {
    stream.seek(0);
    const ByteVector headerData = stream.readBlock(TagLib::ID3v2::Header::size());
    if (headerData.size() != TagLib::ID3v2::Header::size() ||
        !headerData.startsWith(TagLib::ID3v2::Header::fileIdentifier()))
        return std::nullopt;
    const TagLib::ID3v2::Header header(headerData);
    Id3v2Layout layout;
    layout.version = header.majorVersion();
    layout.sizeInFile = header.completeTagSize();
    ByteVector body = stream.readBlock(header.tagSize());
    if (layout.version <= 3 && header.unsynchronisation()) body = TagLib::ID3v2::SynchData::decode(body);

    unsigned int start = 0;
    if (header.extendedHeader()) {
        TagLib::ID3v2::ExtendedHeader extended;
        extended.setData(body);
        start = extended.size();
    }
    unsigned int end = body.size();
    if (header.footerPresent() && end >= TagLib::ID3v2::Header::size()) end -= TagLib::ID3v2::Header::size();
    walk(body, start, end, header.unsynchronisation(), layout);
    return layout;
}

std::vector<ByteVector> framesOf(const ByteVector& tag) {
    const TagLib::ID3v2::Header header(tag.mid(0, TagLib::ID3v2::Header::size()));
    Id3v2Layout layout;
    layout.version = header.majorVersion();
    const ByteVector body = tag.mid(TagLib::ID3v2::Header::size(), header.tagSize());
    walk(body, 0, body.size(), false, layout);
    return std::move(layout.frames);
}

} // namespace tags
