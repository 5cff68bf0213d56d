#include "platform/tags/mpegtagfile.h"

#include "platform/tags/id3v2frames.h"
#include "platform/tags/id3v2splice.h"
#include "platform/tags/tagtext.h"

#include <taglib/apetag.h>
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

// The key of an attribute's item in an APEv2 tag.
TagLib::String apeKey(Attribute attribute) {
    static const std::array<const char*, attributeCount> keys = {
        "TITLE",     "ARTIST", "ALBUM",     "GENRE",   "TRACK",          "YEAR",     "COMMENT",
        "COPYRIGHT", "LYRICS", "ENCODEDBY", "RELATED", "ORIGINALARTIST", "COMPOSER",
    };
    return keys[slot(attribute)];
}

// An ID3v1 tag holds Latin-1 only, and TagLib writes other text as nothing. A character
// outside Latin-1 is written as the letters it is made from where they are Latin-1 ("ő"
// as "o"), else as "?".
TagLib::String id3v1Text(const QString& text) {
    QString latin1;
    for (char32_t character : text.toUcs4()) {
        QString letters = QString::fromUcs4(&character, 1);
        if (character > 0xFF) {
            letters = letters.normalized(QString::NormalizationForm_KD);
            letters.removeIf([](QChar letter) { return letter.unicode() > 0xFF; });
            if (letters.isEmpty()) letters = QStringLiteral("?");
        }
        latin1 += letters;
    }
    return toTagString(latin1);
}

constexpr unsigned int id3v1Size = 128;

// Where an attribute's field lies in an ID3v1 tag, and how many bytes it takes.
struct Id3v1Field {
    unsigned int offset;
    unsigned int size;
};

// The field of the attribute in `tag`, in the tag's own layout: v1.1 gives the comment's
// last two bytes to a zero and the track number, v1.0 gives all thirty to the comment. A
// tag whose comment's 29th byte is not zero is of v1.0 and has no field for a track.
// Readers differ over such a tag (TagLib reads a 30-byte comment and no track, mutagen a
// 29-byte comment and the last byte as the track), so only the edited field is written:
// each reader then reads every other field as it did.
std::optional<Id3v1Field> id3v1Field(Attribute attribute, const TagLib::ByteVector& tag) {
    const bool hasTrack = tag.at(125) == '\0';
    switch (attribute) {
    case Attribute::Title:
        return Id3v1Field{3, 30};
    case Attribute::Author:
        return Id3v1Field{33, 30};
    case Attribute::AlbumTitle:
        return Id3v1Field{63, 30};
    case Attribute::Year:
        return Id3v1Field{93, 4};
    case Attribute::Description:
        return Id3v1Field{97, hasTrack ? 28u : 30u};
    case Attribute::TrackNumber:
        return hasTrack ? std::optional(Id3v1Field{125, 2}) : std::nullopt;
    case Attribute::Genre:
        return Id3v1Field{127, 1};
    default:
        return std::nullopt;
    }
}

// The bytes of the attribute's field as `tag` holds it now: a text as Latin-1 padded with
// zeros, the numbers and the genre as TagLib renders them.
TagLib::ByteVector id3v1Bytes(const TagLib::ID3v1::Tag& tag, Attribute attribute, const Id3v1Field& field) {
    const auto text = [&](const TagLib::String& value) {
        return value.data(TagLib::String::Latin1).resize(field.size, '\0');
    };
    switch (attribute) {
    case Attribute::Title:
        return text(tag.title());
    case Attribute::Author:
        return text(tag.artist());
    case Attribute::AlbumTitle:
        return text(tag.album());
    case Attribute::Description:
        return text(tag.comment());
    default:
        return tag.render().mid(field.offset, field.size);
    }
}

} // namespace

MpegTagFile::MpegTagFile(std::unique_ptr<TagLib::IOStream> stream)
    : TagFile(std::move(stream)), m_file(this->stream(), TagLib::ID3v2::FrameFactory::instance(), false),
      m_id3v2(*m_file.ID3v2Tag(true)), m_id3v1(*m_file.ID3v1Tag(true)),
      m_ape(m_file.hasAPETag() ? m_file.APETag() : nullptr),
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
    return own.isEmpty() ? otherTagValues(attribute) : own;
}

TagFile::AllValues MpegTagFile::allValues() {
    AllValues all = id3v2().allValues();
    for (Attribute attribute : allAttributes)
        if (all[slot(attribute)].isEmpty()) all[slot(attribute)] = otherTagValues(attribute);
    return all;
}

QList<TagValue> MpegTagFile::otherTagValues(Attribute attribute) const {
    QList<TagValue> values = m_ape ? apeValues(attribute) : QList<TagValue>();
    return values.isEmpty() && m_file.hasID3v1Tag() ? id3v1Values(attribute) : values;
}

QList<TagValue> MpegTagFile::apeValues(Attribute attribute) const {
    QList<TagValue> values;
    const TagLib::APE::ItemListMap& items = m_ape->itemListMap();
    const auto found = items.find(apeKey(attribute));
    if (found == items.end() || found->second.type() != TagLib::APE::Item::Text) return values;
    for (const TagLib::String& value : found->second.values())
        values.append({toQString(value), QStringLiteral("STRING")});
    return values;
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

// The tags beside the ID3v2 tag follow a changed attribute, so that no two tags of the
// file disagree: the APEv2 item takes the attribute's values in the ID3v2 tag, the ID3v1
// field the first of them; an attribute that the ID3v2 tag no longer holds is cleared.
void MpegTagFile::updateOtherTags(Attribute attribute) {
    if (m_ape) {
        TagLib::StringList texts;
        for (const TagValue& value : id3v2().values(attribute))
            texts.append(toTagString(value.text));
        if (texts.isEmpty())
            m_ape->removeItem(apeKey(attribute));
        else
            m_ape->setItem(apeKey(attribute), TagLib::APE::Item(apeKey(attribute), texts));
    }
    updateId3v1(attribute);
}

void MpegTagFile::updateId3v1(Attribute attribute) {
    if (!m_file.hasID3v1Tag()) return;
    m_id3v1Changed.insert(attribute);
    TagLib::ID3v1::Tag& tag = m_id3v1;
    const QString text = id3v2().values(attribute).value(0).text;
    switch (attribute) {
    case Attribute::Title:
        tag.setTitle(id3v1Text(text));
        break;
    case Attribute::Author:
        tag.setArtist(id3v1Text(text));
        break;
    case Attribute::AlbumTitle:
        tag.setAlbum(id3v1Text(text));
        break;
    case Attribute::Genre:
        tag.setGenre(id3v1Text(text));
        break;
    case Attribute::Description:
        tag.setComment(id3v1Text(text));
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

// The values that only another tag holds move into the ID3v2 tag before they change, so
// that the attribute's other values keep their places.
Id3v2Frames MpegTagFile::editableValues(Attribute attribute) {
    Id3v2Frames tag = editableId3v2();
    if (tag.values(attribute).isEmpty())
        for (const TagValue& value : otherTagValues(attribute))
            tag.appendValue(attribute, value.text);
    return tag;
}

bool MpegTagFile::replaceValue(Attribute attribute, int position, const QString& text) {
    if (!editableValues(attribute).replaceValue(attribute, position, text)) return false;
    updateOtherTags(attribute);
    return true;
}

bool MpegTagFile::appendValue(Attribute attribute, const QString& text) {
    if (!editableValues(attribute).appendValue(attribute, text)) return false;
    updateOtherTags(attribute);
    return true;
}

void MpegTagFile::removeValue(Attribute attribute, int position) {
    editableValues(attribute).removeValue(attribute, position);
    updateOtherTags(attribute);
}

bool MpegTagFile::canChange(Attribute attribute) const {
    return id3v2().canChange(attribute);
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

// Writes the changed fields into the ID3v1 tag at the end of the file, each in the tag's
// own layout; every other byte of the tag stays as it was.
bool MpegTagFile::writeId3v1() {
    TagLib::IOStream& file = *stream();
    const long at = file.length() - static_cast<long>(id3v1Size);
    if (at < 0) return false;
    file.seek(at);
    const TagLib::ByteVector asFiled = file.readBlock(id3v1Size);
    if (asFiled.size() != id3v1Size || !asFiled.startsWith("TAG")) return false;
    TagLib::ByteVector tag = asFiled;
    for (Attribute attribute : m_id3v1Changed)
        if (const std::optional<Id3v1Field> field = id3v1Field(attribute, asFiled)) {
            const TagLib::ByteVector bytes = id3v1Bytes(m_id3v1, attribute, *field);
            std::copy(bytes.begin(), bytes.end(), tag.begin() + field->offset);
        }
    file.seek(at);
    file.writeBlock(tag);
    return true;
}

// The tags at the end go first: the ID3v2 tag is written in place of the old one by its
// own means, after which TagLib's positions no longer hold.
bool MpegTagFile::save() {
    if (m_ape && !m_file.save(TagLib::MPEG::File::APE, TagLib::File::StripNone)) return false;
    if (!m_id3v1Changed.empty() && !writeId3v1()) return false;
    return !m_splice || m_splice->write(*stream(), id3v2Tag(), m_version);
}

} // namespace tags
