#pragma once

#include <memory>

namespace TagLib {
class IOStream;
namespace ID3v2 {
class Tag;
}
} // namespace TagLib

namespace tags {

// What TagLib's reading of the ID3v2 tag at the start of a stream missed. TagLib stops
// reading a tag at the first frame it cannot take (an empty one, or one whose id is no
// id), and a tag written back from that reading keeps none of the frames after it.
struct Id3v2Reading {
    // The tag read from the frames with the ones TagLib cannot take left out; nothing
    // when no frame was left out.
    std::unique_ptr<TagLib::ID3v2::Tag> recovered;
    // Whether every frame of the tag was read: a tag with frames left out must not be
    // written.
    bool inFull = true;
};

// `parsed` is what TagLib made of the tag.
Id3v2Reading recoverId3v2(TagLib::IOStream& stream, const TagLib::ID3v2::Tag& parsed);

// Text marked UTF-8 whose bytes are no UTF-8 (Latin-1 text, as a common fault has it) is
// read by TagLib as empty: such frames of `tag`, read from the stream, are given the text
// their bytes plainly hold, read as Latin-1.
void readMisencodedText(TagLib::IOStream& stream, TagLib::ID3v2::Tag& tag);

} // namespace tags
