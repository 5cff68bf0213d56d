#include "platform/tags/vorbistagfile.h"

#include "platform/tags/flacpictures.h"

namespace tags {

VorbisTagFile::VorbisTagFile(std::unique_ptr<TagLib::IOStream> stream)
    : XiphTagFile(std::move(stream)), m_file(this->stream(), false) {}

QList<TagPicture> VorbisTagFile::pictures() {
    return flacpictures::toTagPictures(comment().pictureList());
}

void VorbisTagFile::appendPicture(const TagPicture& picture) {
    comment().addPicture(flacpictures::toFlacPicture(picture).release());
}

void VorbisTagFile::removePicture(int position) {
    // The copy of the list that pictureList returns must be gone before the comment's own
    // list changes: the last copy of a TagLib list of pointers deletes what they point to.
    TagLib::FLAC::Picture* const picture = comment().pictureList()[position];
    comment().removePicture(picture);
}

} // namespace tags
