#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tags {

// A picture held in a file's tags, in memory.
struct TagPicture {
    QByteArray data;
    QString mime;
    QString description;
};

// The picture to embed from the bytes of a picture file: JPEG and PNG as they are, any
// other picture format converted to JPEG; nothing when the bytes are no picture.
std::optional<TagPicture> pictureForEmbedding(const QByteArray& bytes, const QString& description);

} // namespace tags
