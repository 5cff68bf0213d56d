#pragma once

#include <taglib/tbytevector.h>

#include <vector>

namespace TagLib {
class IOStream;
namespace ID3v2 {
class Frame;
class Tag;
} // namespace ID3v2
} // namespace TagLib

namespace tags {

// Writes an edited ID3v2 tag in place of the one a file holds so that every frame the
// edit left alone stays as the file held it, byte for byte. TagLib's own writing would
// drop the frames that the tag's version has and v2.4 has not (a v2.3 volume adjustment),
// rename others (a v2.3 tag's TDOR becomes TORY), write a v2.2 tag as v2.3, and write
// back as empty a text that did not decode. Only the frames the edit changed or added
// are rendered, in the tag's own version.
class Id3v2Splice {
public:
    // Remembers the frames of `tag`, read from the file's tag whole, in the file's order.
    explicit Id3v2Splice(const TagLib::ID3v2::Tag& tag);

    // Called before `frame` is changed or removed: it is no longer as the file holds it.
    void forget(const TagLib::ID3v2::Frame* frame);

    // Writes `tag` as an ID3v2 tag of `version` (2, 3 or 4) in place of the tag at the
    // start of `stream`, in its shape (extended header, footer, frame sizes), or before its
    // first byte when there is none. False, with the stream untouched, when the stream's
    // tag is not the one the frames were read from whole, or a frame renders as nothing.
    bool write(TagLib::IOStream& stream, const TagLib::ID3v2::Tag& tag, unsigned int version) const;

private:
    bool readFrom(const std::vector<TagLib::ByteVector>& asFiled, unsigned int version) const;

    // The frames as read; none in the place of a frame forgotten.
    std::vector<const TagLib::ID3v2::Frame*> m_asRead;
    // The size of each frame read, as its header stated it.
    std::vector<unsigned int> m_sizesAsRead;
};

} // namespace tags
