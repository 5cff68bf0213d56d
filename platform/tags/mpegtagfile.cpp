#include "platform/tags/mpegtagfile.h"

#include "platform/tags/id3v2frames.h"
#include "platform/tags/id3v2splice.h"
#include "platform/tags/tagtext.h"

#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>

namespace tags {

namespace {

// The leading number of a text such as "7/12" or "1999-05-01"; 0 when there is none.
unsigned int leadingNumber(const QString& text) {
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    return text.left(digits).toUInt();
}

} // namespace

MpegTagFile::MpegTagFile(std::unique_ptr<TagLib::IOStream> stream)
    : TagFile(std::move(stream)), m_file(this->stream(), TagLib::ID3v2::FrameFactory::instance(), false),
      m_id3v2(*m_file.ID3v2Tag(true)), m_id3v1(*m_file.ID3v1Tag(true)),
      m_version(m_file.hasID3v2Tag() ? m_id3v2.header()->majorVersion() : 3) {
    if (!m_file.hasID3v2Tag()) return;
    m_reading = recoverId3v2(*this->stream(), m_id3v2);
    readMisencodedText(*this->stream(), id3v2Tag());
}

MpegTagFile::~MpegTagFile() = default;

// A file with no MPEG frame is no MP3 file, whatever its name says.
bool MpegTagFile::isValid() {
    return m_file.isValid() && m_file.firstFrameOffset() >= 0;
}

TagLib::ID3v2::Tag& MpegTagFile::id3v2Tag() const {
    return m_reading.recovered ? *m_reading.recovered : m_id3v2;
}

Id3v2Frames MpegTagFile::id3v2() const {
    return Id3v2Frames(id3v2Tag());
}

Id3v2Frames MpegTagFile::editableId3v2() {
    if (!m_splice) m_splice = std::make_unique<Id3v2Splice>(id3v2Tag());
    return Id3v2Frames(id3v2Tag(), m_splice.get());
}

QList<TagValue> MpegTagFile::values(Attribute attribute) {
    const QList<TagValue> own = id3v2().values(attribute);
    return own.isEmpty() && m_file.hasID3v1Tag() ? id3v1Values(attribute) : own;
}

TagFile::AllValues MpegTagFile::allValues() {
    AllValues all = id3v2().allValues();
    if (m_file.hasID3v1Tag())
        for (Attribute attribute : allAttributes)
            if (all[slot(attribute)].isEmpty()) all[slot(attribute)] = id3v1Values(attribute);
    return all;
}

QList<TagValue> MpegTagFile::id3v1Values(Attribute attribute) const {
    const TagLib::ID3v1::Tag& tag = m_id3v1;
    QString text;
    switch (attribute) {
    case Attribute::Title:
        text = toQString(tag.title());
        break;
    case Attribute::Author:
        text = toQString(tag.artist());
        break;
    case Attribute::AlbumTitle:
        text = toQString(tag.album());
        break;
    case Attribute::Genre:
        text = toQString(tag.genre());
        break;
    case Attribute::Description:
        text = toQString(tag.comment());
        break;
    case Attribute::TrackNumber:
        text = tag.track() > 0 ? QString::number(tag.track()) : QString();
        break;
    case Attribute::Year:
        text = tag.year() > 0 ? QString::number(tag.year()) : QString();
        break;
    default:
        break;
    }
    if (text.isEmpty()) return {};
    return {{text, QStringLiteral("STRING")}};
}

// Gives the ID3v1 field of a changed attribute the attribute's first value in the ID3v2
// tag, or clears it when that has none.
void MpegTagFile::updateId3v1(Attribute attribute) {
    if (!m_file.hasID3v1Tag()) return;
    TagLib::ID3v1::Tag& tag = m_id3v1;
    const QString text = id3v2().values(attribute).value(0).text;
    switch (attribute) {
    case Attribute::Title:
        tag.setTitle(toTagString(text));
        break;
    case Attribute::Author:
        tag.setArtist(toTagString(text));
        break;
    case Attribute::AlbumTitle:
        tag.setAlbum(toTagString(text));
        break;
    case Attribute::Genre:
        tag.setGenre(toTagString(text));
        break;
    case Attribute::Description:
        tag.setComment(toTagString(text));
        break;
    case Attribute::TrackNumber:
        tag.setTrack(leadingNumber(text));
        break;
    case Attribute::Year:
        tag.setYear(leadingNumber(text));
        break;
    default:
        break;
    }
}

// A value that only the ID3v1 tag holds is changed by giving the ID3v2 tag the new one.
bool MpegTagFile::replaceValue(Attribute attribute, int position, const QString& text) {
    Id3v2Frames tag = editableId3v2();
    const bool own = !tag.values(attribute).isEmpty();
    if (!(own ? tag.replaceValue(attribute, position, text) : tag.appendValue(attribute, text))) return false;
    updateId3v1(attribute);
    return true;
}

// A value that only the ID3v1 tag holds moves into the ID3v2 tag first, so that it keeps
// its place before the new one.
bool MpegTagFile::appendValue(Attribute attribute, const QString& text) {
    Id3v2Frames tag = editableId3v2();
    if (tag.values(attribute).isEmpty())
        for (const TagValue& value : id3v1Values(attribute))
            tag.appendValue(attribute, value.text);
    if (!tag.appendValue(attribute, text)) return false;
    updateId3v1(attribute);
    return true;
}

void MpegTagFile::removeValue(Attribute attribute, int position) {
    Id3v2Frames tag = editableId3v2();
    if (!tag.values(attribute).isEmpty()) tag.removeValue(attribute, position);
    updateId3v1(attribute);
}

QList<TagPicture> MpegTagFile::pictures() {
    return id3v2().pictures();
}

qsizetype MpegTagFile::pictureCount() {
    return id3v2().pictureCount();
}

void MpegTagFile::appendPicture(const TagPicture& picture) {
    editableId3v2().appendPicture(picture);
}

void MpegTagFile::removePicture(int position) {
    editableId3v2().removePicture(position);
}

// The tags at the end go first: the ID3v2 tag is written in place of the old one by its
// own means, after which TagLib's positions no longer hold.
bool MpegTagFile::save() {
    if (m_file.hasID3v1Tag() && !m_file.save(TagLib::MPEG::File::ID3v1, TagLib::File::StripNone))
        return false;
    return !m_splice || m_splice->write(*stream(), id3v2Tag(), m_version);
}

} // namespace tags
