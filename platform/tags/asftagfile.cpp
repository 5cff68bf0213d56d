#include "platform/tags/asftagfile.h"

#include "platform/tags/tagtext.h"

#include <taglib/asfpicture.h>
#include <taglib/tstringlist.h>

#include <iterator>
#include <optional>
#include <set>
#include <utility>

namespace tags {

namespace {

using AsfAttribute = TagLib::ASF::Attribute;
using AttributeList = TagLib::ASF::AttributeList;
using AttributeListMap = TagLib::ASF::AttributeListMap;
using Store = AsfHeader::Store;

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
// keep only that: it stands in for an empty description, takes the value whenever it is
// written, so that every reader finds the one value, and goes with it.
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

// The value in place of the old, with the old one's language and stream.
AsfAttribute replacing(const AsfAttribute& old, AsfAttribute value) {
    value.setLanguage(old.language());
    value.setStream(old.stream());
    return value;
}

void setContentDescription(TagLib::ASF::Tag& tag, Attribute attribute, const TagLib::String& text) {
    for (const TagLib::String& name : copiesOf(tag, attribute)) {
        if (text.isEmpty()) {
            tag.removeItem(name);
            continue;
        }
        AttributeList copies = tag.attribute(name);
        for (AsfAttribute& copy : copies)
            if (copy.type() == AsfAttribute::UnicodeType) copy = replacing(copy, AsfAttribute(text));
        tag.setAttribute(name, copies);
    }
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

using DescriptionTexts = std::array<TagLib::String, 5>;

// The content description's texts in the order the header stores them.
DescriptionTexts descriptionTexts(const TagLib::ASF::Tag& tag) {
    return {tag.title(), tag.artist(), tag.copyright(), tag.comment(), tag.rating()};
}

// A changed field: UTF-16 with a closing null, or nothing at all for an empty text, which
// readers then take for no field rather than an empty one.
TagLib::ByteVector fieldBytes(const TagLib::String& text) {
    if (text.isEmpty()) return {};
    return text.data(TagLib::String::UTF16LE) + TagLib::ByteVector(2, '\0');
}

void spliceDescription(AsfHeader& header, const DescriptionTexts& read, const DescriptionTexts& now) {
    if (read == now) return;
    AsfHeader::Description& fields = header.addDescription();
    for (std::size_t i = 0; i < now.size(); ++i)
        if (read[i] != now[i]) fields[i] = fieldBytes(now[i]);
}

bool same(const AsfAttribute& one, const AsfAttribute& other) {
    return one.type() == other.type() &&
           AsfHeader::entryBytes(Store::Library, {}, one) == AsfHeader::entryBytes(Store::Library, {}, other);
}

// Where one stored value of a name is; nowhere without entries.
struct Place {
    Store store = Store::ExtendedDescription;
    AsfHeader::Entries* entries = nullptr;
    AsfHeader::Entries::iterator entry{};

    explicit operator bool() const { return entries != nullptr; }
};

// The stored values of a name in the order TagLib reads them: the header's order.
std::vector<Place> placesOf(AsfHeader& header, const TagLib::String& name) {
    std::vector<Place> places;
    for (const Store store : header.storesInReadingOrder()) {
        AsfHeader::Entries& entries = *header.entries(store);
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            if (entry->name == name) places.push_back({store, &entries, entry});
    }
    return places;
}

// Whether the header stores each value that TagLib read from it, and nothing besides.
bool storesWhatWasRead(AsfHeader& header, const AttributeListMap& read) {
    std::size_t values = 0;
    for (const auto& [name, list] : read) {
        if (placesOf(header, name).size() != list.size()) return false;
        values += list.size();
    }
    std::size_t stored = 0;
    for (const Store store : header.storesInReadingOrder())
        stored += header.entries(store)->size();
    return stored == values;
}

// Stores a new value of the name after the value before it, in the same store when that
// can hold it, or else before the value after it: so the values read back in their order.
// A name's first value goes to the extended content description where it fits, as other
// writers put it; any other value that fits nowhere near goes to the metadata library.
Place insert(AsfHeader& header, const TagLib::String& name, const AsfAttribute& value, const Place& previous,
             const Place& next) {
    const auto at = [&](Store store, AsfHeader::Entries& entries, AsfHeader::Entries::iterator position) {
        return Place{store, &entries,
                     entries.insert(position, {name, AsfHeader::entryBytes(store, name, value)})};
    };
    if (previous && AsfHeader::canHold(previous.store, value))
        return at(previous.store, *previous.entries, std::next(previous.entry));
    if (next && AsfHeader::canHold(next.store, value)) return at(next.store, *next.entries, next.entry);
    const Store store = !previous && !next && AsfHeader::canHold(Store::ExtendedDescription, value)
                            ? Store::ExtendedDescription
                            : Store::Library;
    AsfHeader::Entries& entries = header.addStore(store);
    return at(store, entries, entries.end());
}

// Writes the values of one name where its stored values were. The values that stayed at
// the start and at the end keep their entries; a changed value is written in the entry of
// the value it replaces where that store can hold it, and the others are inserted.
void spliceAttribute(AsfHeader& header, const TagLib::String& name, const AttributeList& read,
                     const AttributeList& now) {
    const std::vector<Place> places = placesOf(header, name);
    std::size_t first = 0;
    while (first < read.size() && first < now.size() && same(read[first], now[first]))
        ++first;
    std::size_t last = 0;
    while (first + last < read.size() && first + last < now.size() &&
           same(read[read.size() - 1 - last], now[now.size() - 1 - last]))
        ++last;
    const std::size_t readEnd = read.size() - last;
    Place previous = first > 0 ? places[first - 1] : Place();
    const Place next = last > 0 ? places[readEnd] : Place();
    for (std::size_t i = first; i < now.size() - last; ++i) {
        const bool replaces = i < readEnd;
        if (replaces && AsfHeader::canHold(places[i].store, now[i])) {
            places[i].entry->bytes = AsfHeader::entryBytes(places[i].store, name, now[i]);
            previous = places[i];
            continue;
        }
        if (replaces) places[i].entries->erase(places[i].entry);
        previous = insert(header, name, now[i], previous, next);
    }
    for (std::size_t i = std::max(first, now.size() - last); i < readEnd; ++i)
        places[i].entries->erase(places[i].entry);
}

AttributeList valuesIn(const AttributeListMap& map, const TagLib::String& name) {
    const auto found = map.find(name);
    return found == map.end() ? AttributeList() : found->second;
}

} // namespace

AsfTagFile::AsfTagFile(std::unique_ptr<TagLib::IOStream> stream)
    : TagFile(std::move(stream)), m_file(this->stream(), false) {
    if (!m_file.isValid() || !m_file.tag()) return;
    m_read = std::as_const(tag()).attributeListMap();
    m_readDescription = descriptionTexts(tag());
    m_header = AsfHeader::read(*this->stream());
    if (m_header && !storesWhatWasRead(*m_header, m_read)) m_header.reset();
}

bool AsfTagFile::readInFull() const {
    return m_header.has_value();
}

bool AsfTagFile::save() {
    if (!m_header) return false;
    AsfHeader header = *m_header;
    spliceDescription(header, m_readDescription, descriptionTexts(tag()));
    const AttributeListMap& now = std::as_const(tag()).attributeListMap();
    std::set<TagLib::String> names;
    for (const AttributeListMap* map : {&std::as_const(m_read), &now})
        for (const auto& [name, values] : *map)
            names.insert(name);
    for (const TagLib::String& name : names)
        spliceAttribute(header, name, valuesIn(m_read, name), valuesIn(now, name));
    const std::optional<TagLib::ByteVector> rendered = header.render();
    if (!rendered) return false;
    stream()->insert(*rendered, 0, static_cast<unsigned long>(header.storedSize()));
    return true;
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
    *old = replacing(*old, attributeOf(text, old->type()));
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
