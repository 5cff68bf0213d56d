/*
 * Converts pictures both ways between TagLib's FLAC picture blocks and TagPicture values: reading
 * keeps the data, MIME type and description, and writing builds a front-cover block and measures
 * the image for its width and height.
 */
#include "platform/tags/flacpictures.h"

#include "platform/tags/tagtext.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace tags::flacpictures {

QList<TagPicture> toTagPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures) {
    QList<TagPicture> converted;
    for (const TagLib::FLAC::Picture* picture : pictures)
        converted.append({toQByteArray(picture->data()), toQString(picture->mimeType()),
                          toQString(picture->description())});
    return converted;
}

std::unique_ptr<TagLib::FLAC::Picture> toFlacPicture(const TagPicture& picture) {
    auto block = std::make_unique<TagLib::FLAC::Picture>();
    block->setType(TagLib::FLAC::Picture::FrontCover);
    block->setMimeType(toTagString(picture.mime));
    block->setDescription(toTagString(picture.description));
    block->setData(toByteVector(picture.data));
    // The block also states the picture's size.
    QBuffer buffer;
    buffer.setData(picture.data);
    const QSize size = QImageReader(&buffer).size();
    // An image the reader cannot size gives an invalid size of -1 by -1, which is stored as 0 by
    // 0.
    block->setWidth(std::max(size.width(), 0));
    block->setHeight(std::max(size.height(), 0));
    return block;
}

} // namespace tags::flacpictures
