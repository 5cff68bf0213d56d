#include "platform/tags/tagpicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace tags {

namespace {

// The MIME type of a picture that is embedded as it stands, judged by its content: files
// saved from the screen may hold another format whatever their extension says.
QString embeddableMime(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xD8\xFF")) return QStringLiteral("image/jpeg");
    if (bytes.startsWith("\x89PNG\r\n\x1A\n")) return QStringLiteral("image/png");
    return {};
}

} // namespace

std::optional<TagPicture> pictureForEmbedding(const QByteArray& bytes, const QString& description) {
    QBuffer source;
    source.setData(bytes);
    QImageReader reader(&source);
    if (!reader.canRead()) return std::nullopt;
    if (const QString mime = embeddableMime(bytes); !mime.isEmpty())
        return TagPicture{bytes, mime, description};

    const QImage image = reader.read();
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.convertToFormat(QImage::Format_RGB32).save(&jpeg, "JPEG"))
        return std::nullopt;
    return TagPicture{jpeg.data(), QStringLiteral("image/jpeg"), description};
}

} // namespace tags
