#pragma once

#include <taglib/tbytevector.h>

#include <optional>
#include <vector>

namespace TagLib {
class IOStream;
}

namespace tags {

// An ID3v2 tag at the start of a file as its bytes lie, walked frame by frame as TagLib
// walks it, but on past the frames TagLib gives up at.
struct Id3v2Layout {
    unsigned int version = 0;
    // The bytes the tag takes in the file: header, frames, padding and footer.
    unsigned int sizeInFile = 0;
    // Each frame that a reader can take, header included, in the tag's order, as it stands
    // in a tag that is not unsynchronised as a whole: those of an unsynchronised v2.3 tag
    // (or older) decoded, those of a v2.4 tag marked unsynchronised each.
    std::vector<TagLib::ByteVector> frames;
    // Whether frames were passed over: empty ones, or ones whose id is no id.
    bool skipped = false;
    // Whether the walk reached the padding or the end of the tag; it stops early at a
    // frame that claims more bytes than the tag has left.
    bool complete = false;
};

// Nothing when the stream does not start with an ID3v2 tag.
std::optional<Id3v2Layout> id3v2LayoutOf(TagLib::IOStream& stream);

// The frames of an ID3v2 tag rendered in memory, each whole.
std::vector<TagLib::ByteVector> framesOf(const TagLib::ByteVector& tag);

unsigned int frameHeaderSize(unsigned int version);

// Whether the fields of a whole frame follow its header as they are: not compressed,
// encrypted or unsynchronised, and with no data length before them.
bool fieldsStandPlain(const TagLib::ByteVector& frame, unsigned int version);

// The header of a tag of that version whose frames and padding take `size` bytes: no
// extended header, no footer, not unsynchronised as a whole.
TagLib::ByteVector id3v2Header(unsigned int version, unsigned int size);

} // namespace tags
