#pragma once

#include <memory>

namespace TagLib {
class IOStream;
namespace ID3v2 {
class Tag;
}
} // namespace TagLib

namespace tags {

// The ID3v2 tag at the start of the stream as it stands, when TagLib read only part of it.
// TagLib stops reading a tag at the first frame it cannot take (an empty one, for
// instance), and a tag written back from that reading keeps none of the frames after it.
// The tag returned is read from the frames with the empty ones left out; nothing is
// returned when TagLib read every frame there is. `parsed` is what TagLib made of the tag.
std::unique_ptr<TagLib::ID3v2::Tag> recoverId3v2(TagLib::IOStream& stream, const TagLib::ID3v2::Tag& parsed);

} // namespace tags
