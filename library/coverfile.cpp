#include "library/coverfile.h"

#include "platform/random/random.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>

namespace coverfile {

namespace {

bool isJpeg(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xD8\xFF");
}

// JPEG holds no transparency: what shows through is white, as on a page.
QImage opaque(const QImage& image) {
    if (!image.hasAlphaChannel()) return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

} // namespace

QByteArray readPicture(const QString& path) {
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return QImage::fromData(bytes).isNull() ? QByteArray() : bytes;
}

bool isCoverFile(const QString& albumArt) {
    const QFileInfo file(albumArt);
    return file.isAbsolute() && file.isFile();
}

bool isPicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return reader.size().isValid() || !reader.read().isNull();
}

std::optional<QByteArray> asJpeg(const QByteArray& picture) {
    if (isJpeg(picture)) return picture;
    const QImage image = QImage::fromData(picture);
    if (image.isNull()) return std::nullopt;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!opaque(image).save(&buffer, "JPG", 90)) return std::nullopt;
    return jpeg;
}

bool write(const QString& path, const QByteArray& picture) {
    const std::optional<QByteArray> jpeg = asJpeg(picture);
    if (!jpeg) return false;
    // A disk that takes only part of the bytes must not leave that part under the name: the
    // flush says whether all of them were written before the file takes the name.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(*jpeg) == jpeg->size() && file.flush() &&
           file.commit();
}

QString freeNumberedName(const QString& stem, int range) {
    const int drawn = static_cast<int>(vbrandom::Rnd() * range);
    for (int step = 0; step < range; ++step) {
        const QString name = stem + QString::number((drawn + step) % range) + QStringLiteral(".jpg");
        if (!QFileInfo::exists(name)) return name;
    }
    return QString();
}

} // namespace coverfile
