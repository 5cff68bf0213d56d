#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The album cover files that the scanner window writes. Other programs go by a cover
// file's ".jpg" name, so it always holds JPEG data; and it is written whole or not at all.
namespace coverfile {

// The bytes of a picture file; empty when the file cannot be read or holds no picture.
QByteArray readPicture(const QString& path);

// Whether the bytes are a picture that can be read, judged by its header alone (its
// format and size), without decoding it.
bool isPicture(const QByteArray& bytes);

// The bytes of a cover file for `picture`, the bytes of a picture file in any format that
// can be read: JPEG bytes as they are, without decoding them; any other picture decoded and
// converted to JPEG (transparent parts on white). Nothing when it is no picture.
std::optional<QByteArray> asJpeg(const QByteArray& picture);

// Whether an album's `AlbumArt` names a cover file that is there ("No Picture", or a name
// that is no full path, names none).
bool isCoverFile(const QString& albumArt);

// Writes `picture` as asJpeg gives it to `path`. The file is written beside `path`, synced
// and then renamed over it, so a failure leaves whatever file had that name as it was.
// False when `picture` is no picture or the file cannot be written.
bool write(const QString& path, const QByteArray& picture);

// `stem` + a number + ".jpg" that names no existing file: the number drawn at random
// below `range`, or when that one is taken the next free one after it (counting round);
// "" when every number is taken.
QString freeNumberedName(const QString& stem, int range);

} // namespace coverfile
