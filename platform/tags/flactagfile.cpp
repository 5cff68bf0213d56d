#include "platform/tags/flactagfile.h"

#include "platform/tags/flacpictures.h"

#include <taglib/id3v2framefactory.h>

namespace tags {

FlacTagFile::FlacTagFile(std::unique_ptr<TagLib::IOStream> stream)
    : XiphTagFile(std::move(stream)), m_file(this->stream(), TagLib::ID3v2::FrameFactory::instance(), false) {
}

QList<TagPicture> FlacTagFile::pictures() {
    return flacpictures::toTagPictures(m_file.pictureList());
}

void FlacTagFile::appendPicture(const TagPicture& picture) {
    m_file.addPicture(flacpictures::toFlacPicture(picture).release());
}

void FlacTagFile::removePicture(int position) {
    // The copy of the list that pictureList returns must be gone before the file's own list
    // changes: the last copy of a TagLib list of pointers deletes what they point to.
    TagLib::FLAC::Picture* const picture = m_file.pictureList()[position];
    m_file.removePicture(picture);
}

} // namespace tags
