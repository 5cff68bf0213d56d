#pragma once

#include "platform/tags/resultcode.h"
#include "platform/tags/tagpicture.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace tags {

// Reads and writes the named attributes and the pictures of an audio file (MP3, WMA, Ogg
// Vorbis, Opus, Speex or FLAC in .ogg or .oga files, FLAC, M4A, WAV). Every operation
// opens the file, does its work and closes the file again before it returns its result;
// the events are raised on the calling thread, after the file is closed. A change is
// written to a copy beside the file, which then takes the file's place in one rename: a
// failure or a kill midway leaves the file as it was (a kill leaves the copy, which the
// file's next write removes), and a file reached through a symbolic link is changed at
// its target.
//
// A file's attributes are numbered from 0: the text attributes in the order of
// `allAttributes`, several values of one name in the order the file holds them, then the
// pictures ("WM/Picture") in the file's order. The numbers stay the same while the file is
// unchanged; a change or a deletion names the attribute by its number and by the name the
// caller expects there, and is refused with InvalidArgument when they no longer match.
// An empty value is no attribute: adding one changes nothing, modifying to one deletes.
// A second value where the format holds only one (a WMA title, an M4A track number) and a
// value the format cannot hold are refused with InvalidArgument too.
class TagComponent : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Raises ReadTags for every attribute, pictures included, before it returns.
    ResultCode ReadAttributes(const QString& path);
    // As ReadAttributes; then, when the file holds pictures and `picturesWanted` (asked
    // after the last ReadTags) answers true, raises ReadBinaryTags for every picture as
    // ReadPictures does. One reading of the file serves both, for a caller that wants the
    // pictures of some files only and knows which from their attributes: the file is
    // closed after the pictures are taken, and they are those it held when it was read.
    ResultCode ReadAttributes(const QString& path, const std::function<bool()>& picturesWanted);
    // Raises ReadBinaryTags for every picture, in order, before it returns.
    ResultCode ReadPictures(const QString& path);
    ResultCode AddAttribute(const QString& path, const QString& name, const QString& value);
    ResultCode ModifyAttribute(const QString& path, int index, const QString& name, const QString& value);
    ResultCode DeleteAttribute(const QString& path, int index, const QString& name);
    // Embeds the picture file as the front cover: JPEG and PNG as they are, other
    // pictures converted to JPEG. A picture larger than the file's tag can hold is refused
    // with PictureTooLarge.
    ResultCode AddPicture(const QString& path, const QString& pictureFile, const QString& description);

signals:
    // One attribute: type is "STRING" for text, "BINARY" for a picture (whose value is
    // empty), or the type word of a number stored as a number; the value is the plain text.
    void ReadTags(int index, const QString& name, const QString& type, const QString& value);
    // One picture, its bytes in memory.
    void ReadBinaryTags(int index, const QString& name, const QByteArray& picture, const QString& mime,
                        const QString& description);

private:
    // Raises ReadBinaryTags for `pictures`, numbered from `first`.
    void emitPictures(int first, const QList<TagPicture>& pictures);
};

} // namespace tags
