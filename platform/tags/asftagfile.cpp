#include "platform/tags/asftagfile.h"

#include "platform/tags/asfheader.h"
#include "platform/tags/tagtext.h"

#include <taglib/asfpicture.h>
#include <taglib/tstringlist.h>

#include <iterator>
#include <optional>

namespace tags {

namespace {

using AsfAttribute = TagLib::ASF::Attribute;
using AttributeList = TagLib::ASF::AttributeList;

const TagLib::String& attributeKey(Attribute attribute) {
    static const std::array<TagLib::String, attributeCount> keys = {
        "Title",       "Author",    "WM/AlbumTitle", "WM/Genre",     "WM/TrackNumber", "WM/Year",
        "Description", "Copyright", "WM/Lyrics",     "WM/EncodedBy", "WM/UserWebURL",  "WM/OriginalArtist",
        "WM/Composer",
    };
    return keys[slot(attribute)];
}

const TagLib::String pictureKey = "WM/Picture";

// These four live in the content description, one value each; the others are attributes.
// Some writers also keep an attribute of the same name, in any case ("title"), and some
// keep only that: it stands in for an empty description, and goes whenever the value is
// written, so that every reader finds the one value.
bool isContentDescription(Attribute attribute) {
    return attribute == Attribute::Title || attribute == Attribute::Author ||
           attribute == Attribute::Copyright || attribute == Attribute::Description;
}

// A content description field states its length, in bytes of UTF-16 with a closing null,
// in 16 bits.
bool fitsDescriptionField(const QString& text) {
    constexpr qsizetype largestField = 0xFFFF;
    return (text.size() + 1) * 2 <= largestField;
}

TagLib::String describedText(const TagLib::ASF::Tag& tag, Attribute attribute) {
    switch (attribute) {
    case Attribute::Title:
        return tag.title();
    case Attribute::Author:
        return tag.artist();
    case Attribute::Copyright:
        return tag.copyright();
    default:
        return tag.comment();
    }
}

// The names of the attributes that copy a content description's value.
TagLib::StringList copiesOf(const TagLib::ASF::Tag& tag, Attribute attribute) {
    TagLib::StringList names;
    const TagLib::String key = attributeKey(attribute).upper();
    for (const auto& [name, values] : tag.attributeListMap())
        if (name.upper() == key) names.append(name);
    return names;
}

TagLib::String contentDescription(const TagLib::ASF::Tag& tag, Attribute attribute) {
    if (TagLib::String text = describedText(tag, attribute); !text.isEmpty()) return text;
    for (const TagLib::String& name : copiesOf(tag, attribute))
        for (const AsfAttribute& value : tag.attribute(name))
            if (value.type() == AsfAttribute::UnicodeType) return value.toString();
    return {};
}

void setContentDescription(TagLib::ASF::Tag& tag, Attribute attribute, const TagLib::String& text) {
    for (const TagLib::String& name : copiesOf(tag, attribute))
        tag.removeItem(name);
    switch (attribute) {
    case Attribute::Title:
        tag.setTitle(text);
        break;
    case Attribute::Author:
        tag.setArtist(text);
        break;
    case Attribute::Copyright:
        tag.setCopyright(text);
        break;
    default:
        tag.setComment(text);
        break;
    }
}

std::optional<TagValue> valueOf(const AsfAttribute& attribute) {
    switch (attribute.type()) {
    case AsfAttribute::UnicodeType:
        return TagValue{toQString(attribute.toString()), QStringLiteral("STRING")};
    case AsfAttribute::DWordType:
        return TagValue{QString::number(attribute.toUInt()), QStringLiteral("DWORD")};
    case AsfAttribute::QWordType:
        return TagValue{QString::number(attribute.toULongLong()), QStringLiteral("QWORD")};
    case AsfAttribute::WordType:
        return TagValue{QString::number(attribute.toUShort()), QStringLiteral("WORD")};
    case AsfAttribute::BoolType:
        return TagValue{QString::number(attribute.toBool()), QStringLiteral("BOOL")};
    default:
        return std::nullopt;
    }
}

// The text as an attribute of the given type where it is a number that fits, else as text.
AsfAttribute attributeOf(const QString& text, AsfAttribute::AttributeTypes type) {
    bool number = false;
    const qulonglong value = text.toULongLong(&number);
    if (number && type == AsfAttribute::DWordType && value <= 0xFFFFFFFFu)
        return AsfAttribute(static_cast<unsigned int>(value));
    if (number && type == AsfAttribute::QWordType)
        return AsfAttribute(static_cast<unsigned long long>(value));
    if (number && type == AsfAttribute::WordType && value <= 0xFFFFu)
        return AsfAttribute(static_cast<unsigned short>(value));
    return AsfAttribute(toTagString(text));
}

bool isText(const AsfAttribute& attribute) {
    return valueOf(attribute).has_value();
}

bool isPicture(const AsfAttribute& attribute) {
    return attribute.type() == AsfAttribute::BytesType && attribute.toPicture().isValid();
}

// Where the n-th attribute of a kind sits among all values of the name.
template <typename IsOfKind>
AttributeList::Iterator nthOfKind(AttributeList& attributes, int n, IsOfKind isOfKind) {
    auto it = attributes.begin();
    for (; it != attributes.end(); ++it)
        if (isOfKind(*it) && n-- == 0) break;
    return it;
}

// Whether TagLib may write the value to the extended content description, which holds
// the first such value of each name; the other values go to the metadata library.
bool fitsContentDescription(const AsfAttribute& attribute) {
    return attribute.type() != AsfAttribute::GuidType && attribute.dataSize() <= 65535 &&
           attribute.language() == 0 && attribute.stream() == 0;
}

// The order in which to hand several values of a name to TagLib so that they read back
// in the same order: when the library is read first, the value read last must be the one
// that goes to the description.
AttributeList inStorageOrder(const AttributeList& values, bool libraryFirst) {
    if (!libraryFirst || !fitsContentDescription(values.back())) return values;
    AttributeList stored;
    stored.append(values.back());
    for (auto it = values.begin(); it != std::prev(values.end()); ++it)
        stored.append(*it);
    return stored;
}

} // namespace

AsfTagFile::AsfTagFile(std::unique_ptr<TagLib::IOStream> stream)
    : TagFile(std::move(stream)), m_file(this->stream(), false) {}

bool AsfTagFile::save() {
    const bool libraryFirst = metadataLibraryComesFirst(m_file);
    const TagLib::ASF::AttributeListMap all = tag().attributeListMap();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->second.size() > 1) tag().setAttribute(it->first, inStorageOrder(it->second, libraryFirst));
    return m_file.save();
}

void AsfTagFile::setAttributes(const TagLib::String& name, const AttributeList& attributes) {
    if (attributes.isEmpty())
        tag().removeItem(name);
    else
        tag().setAttribute(name, attributes);
}

QList<TagValue> AsfTagFile::values(Attribute attribute) {
    QList<TagValue> values;
    if (isContentDescription(attribute)) {
        if (const TagLib::String text = contentDescription(tag(), attribute); !text.isEmpty())
            values.append({toQString(text), QStringLiteral("STRING")});
        return values;
    }
    const auto found = tag().attributeListMap().find(attributeKey(attribute));
    if (found == tag().attributeListMap().end()) return values;
    for (const AsfAttribute& stored : found->second)
        if (const std::optional<TagValue> value = valueOf(stored)) values.append(*value);
    return values;
}

bool AsfTagFile::replaceValue(Attribute attribute, int position, const QString& text) {
    if (isContentDescription(attribute)) {
        if (!fitsDescriptionField(text)) return false;
        setContentDescription(tag(), attribute, toTagString(text));
        return true;
    }
    AttributeList attributes = tag().attribute(attributeKey(attribute));
    const auto old = nthOfKind(attributes, position, isText);
    AsfAttribute changed = attributeOf(text, old->type());
    changed.setLanguage(old->language());
    changed.setStream(old->stream());
    *old = changed;
    setAttributes(attributeKey(attribute), attributes);
    return true;
}

bool AsfTagFile::appendValue(Attribute attribute, const QString& text) {
    if (isContentDescription(attribute)) {
        if (!contentDescription(tag(), attribute).isEmpty() || !fitsDescriptionField(text)) return false;
        setContentDescription(tag(), attribute, toTagString(text));
        return true;
    }
    const auto type =
        attribute == Attribute::TrackNumber ? AsfAttribute::DWordType : AsfAttribute::UnicodeType;
    tag().addAttribute(attributeKey(attribute), attributeOf(text, type));
    return true;
}

void AsfTagFile::removeValue(Attribute attribute, int position) {
    if (isContentDescription(attribute)) {
        setContentDescription(tag(), attribute, TagLib::String());
        return;
    }
    AttributeList attributes = tag().attribute(attributeKey(attribute));
    attributes.erase(nthOfKind(attributes, position, isText));
    setAttributes(attributeKey(attribute), attributes);
}

QList<TagPicture> AsfTagFile::pictures() {
    QList<TagPicture> pictures;
    for (const AsfAttribute& attribute : tag().attribute(pictureKey)) {
        if (!isPicture(attribute)) continue;
        const TagLib::ASF::Picture picture = attribute.toPicture();
        pictures.append({toQByteArray(picture.picture()), toQString(picture.mimeType()),
                         toQString(picture.description())});
    }
    return pictures;
}

void AsfTagFile::appendPicture(const TagPicture& picture) {
    TagLib::ASF::Picture asfPicture;
    asfPicture.setType(TagLib::ASF::Picture::FrontCover);
    asfPicture.setMimeType(toTagString(picture.mime));
    asfPicture.setDescription(toTagString(picture.description));
    asfPicture.setPicture(toByteVector(picture.data));
    tag().addAttribute(pictureKey, AsfAttribute(asfPicture));
}

void AsfTagFile::removePicture(int position) {
    AttributeList attributes = tag().attribute(pictureKey);
    attributes.erase(nthOfKind(attributes, position, isPicture));
    setAttributes(pictureKey, attributes);
}

} // namespace tags
