#pragma once

#include <taglib/tbytevector.h>

namespace TagLib::Ogg {
class XiphComment;
}

// Vorbis comments written so that a change touches only what it changed.
namespace tags::vorbiscomment {

// The bytes of `changed`, a comment read from `original` (the comment as the file holds
// it, without the codec's header) and changed since: every field whose name the change
// did not touch stays exactly as it was, in its place, with the fields TagLib leaves out
// of its reading (empty values, legacy "COVERART" pictures, names it does not take) and
// whatever follows the last field. The values of a changed name take the place of its
// first field; new names and new pictures follow the fields. A legacy "COVERART" picture
// removed takes its MIME type, the "COVERARTMIME" field of the same rank, with it. Nothing when `original` is
// not a comment that can be taken apart.
TagLib::ByteVector merged(const TagLib::ByteVector& original, TagLib::Ogg::XiphComment& changed);

// The comment as a FLAC metadata block: the type and last-block mark of `header` (a block
// header), the comment's length. Nothing when the comment is longer than the header's 24
// bits can state.
TagLib::ByteVector asFlacBlock(const TagLib::ByteVector& header, const TagLib::ByteVector& comment);

} // namespace tags::vorbiscomment
