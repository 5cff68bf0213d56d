/*
 * Writes a ripped track's tags with TagLib: fill sets the same fields on any TagLib tag, and
 * writeRipTags opens the file as MPEG or ASF by type and saves it.
 */
#include "platform/cd/riptags.h"

#include <QFile>

#include <taglib/asffile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tstring.h>

namespace cd {
namespace {

TagLib::String text(const QString& value) {
    return TagLib::String(value.toStdString(), TagLib::String::UTF8);
}

void fill(TagLib::Tag* tag, const RipTags& tags) {
    tag->setTitle(text(tags.title));
    tag->setArtist(text(tags.artist));
    tag->setAlbum(text(tags.album));
    tag->setGenre(text(tags.genre));
    tag->setComment(text(tags.compilation));
    // Year and track go through toUInt, so "2001" stays 2001, while empty or non-numeric text
    // gives 0.
    tag->setYear(tags.year.trimmed().toUInt());
    tag->setTrack(tags.track.trimmed().toUInt());
}

} // namespace

bool writeRipTags(const QString& path, RipFileType type, const RipTags& tags) {
    const QByteArray name = QFile::encodeName(path);
    if (type == RipFileType::Mp3) {
        TagLib::MPEG::File file(name.constData(), false);
        if (!file.isValid()) return false;
        fill(file.ID3v2Tag(true), tags);
        // Keeps only an ID3v2.4 tag, removing the other kinds of tag the file holds.
        return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4,
                         TagLib::File::DoNotDuplicate);
    }
    TagLib::ASF::File file(name.constData(), false);
    if (!file.isValid()) return false;
    fill(file.tag(), tags);
    return file.save();
}

} // namespace cd
