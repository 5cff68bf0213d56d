#pragma once

#include <taglib/id3v2frame.h>
#include <taglib/tbytevector.h>

#include <optional>
#include <vector>

namespace TagLib {
class IOStream;
}

namespace tags {

// What a tag holds besides its frames and padding, which a tag written in its place keeps.
struct Id3v2Shape {
    unsigned int version = 3;
    unsigned char revision = 0;
    // The flags of the tag's header as they stand, that of unsynchronisation left out: a tag
    // is written with its frames as they stand in a tag not unsynchronised as a whole.
    unsigned char flags = 0;
    // The extended header as it stands in a tag not unsynchronised as a whole; empty when
    // there is none.
    TagLib::ByteVector extendedHeader;
    // Whether the frames of this v2.4 tag state their sizes as plain 32-bit numbers, as
    // some encoders wrote them, rather than syncsafe.
    bool plainFrameSizes = false;

    bool hasFooter() const;
};

// An ID3v2 tag at the start of a file as its bytes lie, walked frame by frame by the rules
// of its version, on past the frames TagLib gives up at.
struct Id3v2Layout {
    Id3v2Shape shape;
    // The bytes the tag takes in the file: header, frames, padding and footer.
    unsigned int sizeInFile = 0;
    // Each frame that a reader can take, header included, in the tag's order, as it stands
    // in a tag that is not unsynchronised as a whole: those of an unsynchronised v2.3 tag
    // (or older) decoded, those of a v2.4 tag marked unsynchronised each.
    std::vector<TagLib::ByteVector> frames;
    // Whether frames were passed over: empty ones, or ones whose id is no id.
    bool skipped = false;
    // Whether the walk ended at the end of the tag or where its padding starts, with zeros
    // alone from there on. It does not when a frame claims more bytes than the tag has
    // left, when bytes too few for a frame are left, when the padding holds other bytes,
    // or when the header, the extended header or the footer is not one the tag's version
    // defines.
    bool complete = false;
};

// Nothing when the stream does not start with an ID3v2 tag.
std::optional<Id3v2Layout> id3v2LayoutOf(TagLib::IOStream& stream);

// The frames of an ID3v2 tag rendered in memory, each whole.
std::vector<TagLib::ByteVector> framesOf(const TagLib::ByteVector& tag);

// The frames of `layout` as TagLib reads them in a tag with syncsafe frame sizes.
std::vector<TagLib::ByteVector> framesForTagLib(const Id3v2Layout& layout);

// The frame with its size stated as a tag of that shape states it.
TagLib::ByteVector inShape(const TagLib::ByteVector& frame, const Id3v2Shape& shape);

unsigned int frameHeaderSize(unsigned int version);

// Reaches the header of a frame read or made by TagLib, which keeps it to the frame's own
// kind.
struct FrameHeaderAccess : TagLib::ID3v2::Frame {
    using Frame::Header;
    static Header* of(const Frame* frame) { return (frame->*&FrameHeaderAccess::header)(); }
};

// Whether the fields of a whole frame follow its header as they are: not compressed,
// encrypted or unsynchronised, and with no data length before them.
bool fieldsStandPlain(const TagLib::ByteVector& frame, unsigned int version);

// The header of a tag of that version whose frames and padding take `size` bytes: no
// extended header, no footer, not unsynchronised as a whole.
TagLib::ByteVector id3v2Header(unsigned int version, unsigned int size);

// The tag of `shape` holding `frames`, padded to take `room` bytes where they fit in it
// and the shape allows padding (a tag with a footer has none), else to take them with
// room to spare for later edits.
TagLib::ByteVector id3v2Tag(const Id3v2Shape& shape, const TagLib::ByteVector& frames, unsigned int room);

} // namespace tags
