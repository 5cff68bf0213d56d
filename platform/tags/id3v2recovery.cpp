#include "platform/tags/id3v2recovery.h"

#include <taglib/id3v2extendedheader.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2synchdata.h>
#include <taglib/id3v2tag.h>
#include <taglib/tiostream.h>

namespace tags {

namespace {

using TagLib::ByteVector;

// The header of one frame, read as TagLib reads it.
struct FrameHeaderOf : TagLib::ID3v2::Frame {
    using Frame::Header;
};
using FrameHeader = FrameHeaderOf::Header;

// A tag read from frames given in memory.
class TagFromFrames : public TagLib::ID3v2::Tag {
public:
    TagFromFrames(const ByteVector& header, const ByteVector& frames) {
        this->header()->setData(header);
        parse(frames);
    }
};

bool isFrameId(const ByteVector& id) {
    for (const char c : id)
        if ((c < 'A' || c > 'Z') && (c < '0' || c > '9')) return false;
    return !id.isEmpty();
}

// Whether TagLib read the tag to its end: the frames it read, laid end to end, reach the
// padding or the end. Looked at without reading the tag again, as it almost always holds.
bool readToTheEnd(TagLib::IOStream& stream, const TagLib::ID3v2::Tag& parsed) {
    const TagLib::ID3v2::Header& header = *parsed.header();
    // An unsynchronised v2.3 tag is read from a decoded copy, whose positions differ.
    if (header.majorVersion() <= 3 && header.unsynchronisation()) return false;
    const unsigned int headerSize = TagLib::ID3v2::Frame::headerSize(header.majorVersion());
    unsigned int read = parsed.extendedHeader() ? parsed.extendedHeader()->size() : 0;
    for (const TagLib::ID3v2::Frame* frame : parsed.frameList())
        read += headerSize + frame->size();
    const unsigned int footer = header.footerPresent() ? TagLib::ID3v2::Header::size() : 0;
    if (read + headerSize + footer >= header.tagSize()) return true;
    stream.seek(TagLib::ID3v2::Header::size() + read);
    return stream.readBlock(1) == ByteVector(1, '\0');
}

} // namespace

std::unique_ptr<TagLib::ID3v2::Tag> recoverId3v2(TagLib::IOStream& stream, const TagLib::ID3v2::Tag& parsed) {
    if (readToTheEnd(stream, parsed)) return nullptr;
    stream.seek(0);
    const ByteVector headerData = stream.readBlock(TagLib::ID3v2::Header::size());
    if (!headerData.startsWith(TagLib::ID3v2::Header::fileIdentifier())) return nullptr;
    TagLib::ID3v2::Header header(headerData);
    const unsigned int version = header.majorVersion();
    ByteVector body = stream.readBlock(header.tagSize());
    if (version <= 3 && header.unsynchronisation()) body = TagLib::ID3v2::SynchData::decode(body);

    // The walk of the frames is TagLib's, up to where TagLib gives up on a tag.
    unsigned int position = 0;
    if (header.extendedHeader()) {
        TagLib::ID3v2::ExtendedHeader extended;
        extended.setData(body);
        position = extended.size();
    }
    unsigned int end = body.size();
    if (header.footerPresent() && end >= TagLib::ID3v2::Header::size()) end -= TagLib::ID3v2::Header::size();
    const unsigned int headerSize = TagLib::ID3v2::Frame::headerSize(version);

    ByteVector frames;
    bool skipped = false;
    bool lost = false;
    while (position + headerSize < end && body.at(position) != 0) {
        const FrameHeader frame(body.mid(position), version);
        const unsigned int size = frame.frameSize();
        if (!isFrameId(frame.frameID()) || size > end - position - headerSize) break;
        if (size <= (frame.dataLengthIndicator() ? 4u : 0u)) {
            skipped = true;
        } else {
            frames.append(body.mid(position, headerSize + size));
            lost = lost || skipped;
        }
        position += headerSize + size;
    }
    if (!lost) return nullptr;
    header.setTagSize(frames.size());
    return std::make_unique<TagFromFrames>(header.render(), frames);
}

} // namespace tags
