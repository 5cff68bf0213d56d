/*
 * Parses an ASF file's header into a tree of objects, lets callers edit its description fields and
 * attribute stores, and renders it back to bytes. AsfHeader::read loads the header together with
 * the GUID and size of the data object that follows it, and readObjects walks the top-level
 * objects. readBody sorts each object into a description, an attribute store, an extension whose
 * inner objects it reads the same way, or an object kept byte for byte. Each entry keeps its raw
 * bytes, so an untouched entry renders exactly as it was read, and entryBytes builds the bytes for
 * new entries. render rebuilds every size and count and moves the file size in the file properties
 * by as much as the header grew or shrank.
 */
#include "platform/tags/asfheader.h"

#include <taglib/asfpicture.h>
#include <taglib/tiostream.h>

#include <algorithm>
#include <limits>

namespace tags {

namespace {

using Object = AsfHeader::Object;
using Store = AsfHeader::Store;
using TagLib::ByteVector;

// The object GUIDs as the file stores them.
const ByteVector headerGuid("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
// Not read as an object: read only checks that it sits directly after the header's last byte.
const ByteVector dataGuid("\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
const ByteVector filePropertiesGuid("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
const ByteVector descriptionGuid("\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
const ByteVector extendedDescriptionGuid("\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50",
                                         16);
const ByteVector extensionGuid("\xB5\x03\xBF\x5F\x2E\xA9\xCF\x11\x8E\xE3\x00\xC0\x0C\x20\x53\x65", 16);
const ByteVector metadataGuid("\xEA\xCB\xF8\xC5\xAF\x5B\x77\x48\x84\x67\xAA\x8C\x44\xFA\x4C\xCA", 16);
const ByteVector libraryGuid("\x94\x1C\x23\x44\x98\x94\xD1\x49\xA1\x41\x1D\x13\x4E\x45\x70\x54", 16);
// The header extension's first two fields: a GUID that every file holds alike, and the number 6.
const ByteVector extensionFields =
    ByteVector("\x11\xD2\xD3\xAB\xBA\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65", 16) +
    ByteVector("\x06\x00", 2);

constexpr unsigned int objectHeader = 24;     // GUID and size
constexpr unsigned int headerFields = 30;     // the header object's GUID, size, count, reserved
constexpr unsigned int largestCount = 0xFFFF; // an attribute store counts its entries in 16 bits
constexpr unsigned int largestField = 0xFFFF; // a description field states its length in 16 bits

// Reads the little-endian numbers and byte runs of one object, never past its end.
class Cursor {
public:
    // `at` and `end` are offsets into `bytes`, with at <= end <= bytes.size(). Every read checks
    // has() first, so a failed read leaves the position where it was.
    Cursor(const ByteVector& bytes, unsigned int at, unsigned int end)
        : m_bytes(bytes), m_at(at), m_end(end) {}

    bool atEnd() const { return m_at == m_end; }
    unsigned int at() const { return m_at; }
    // m_end - m_at cannot underflow because every advance is checked first. The comparison is done
    // in 64 bits, so a stated length of 0xFFFFFFFF simply fails instead of wrapping.
    bool has(unsigned long long length) const { return length <= m_end - m_at; }

    std::optional<unsigned long long> number(unsigned int width) {
        if (!has(width)) return std::nullopt;
        unsigned long long value = 0;
        // Builds the number from its highest byte down: the bytes 34 12 with width 2 give 0x1234.
        for (unsigned int i = width; i-- > 0;)
            value = value << 8 | static_cast<unsigned char>(m_bytes[m_at + i]);
        m_at += width;
        return value;
    }
    bool skip(unsigned long long length) {
        if (!has(length)) return false;
        m_at += static_cast<unsigned int>(length);
        return true;
    }
    std::optional<ByteVector> bytes(unsigned long long length) {
        if (!has(length)) return std::nullopt;
        const ByteVector taken = m_bytes.mid(m_at, static_cast<unsigned int>(length));
        m_at += static_cast<unsigned int>(length);
        return taken;
    }

private:
    const ByteVector& m_bytes;
    unsigned int m_at;
    unsigned int m_end;
};

// A name as TagLib reads it: UTF-16 without its closing nulls.
TagLib::String nameOf(ByteVector bytes) {
    // Only whole pairs of zero bytes are cut from the end: the 6 bytes "A\0B\0\0\0" keep 4. An odd
    // size stops as soon as the last two bytes are not both zero.
    unsigned int size = bytes.size();
    while (size >= 2 && bytes[size - 1] == '\0' && bytes[size - 2] == '\0')
        size -= 2;
    bytes.resize(size);
    return TagLib::String(bytes, TagLib::String::UTF16LE);
}

// Whether a value's stated size is the one TagLib reads for its type: it reads numbers by
// their width whatever the size says, and nothing of a type it does not know.
bool sizeFitsType(unsigned long long type, unsigned long long size, Store store) {
    using Type = TagLib::ASF::Attribute::AttributeTypes;
    // A type value outside the enumerators falls through to false, which rejects the entry. The
    // bool width, 4 bytes in the extended description and 2 elsewhere, matches valueBytes.
    switch (static_cast<Type>(type)) {
    case Type::UnicodeType:
    case Type::BytesType:
    case Type::GuidType:
        return true;
    case Type::BoolType:
        return size == (store == Store::ExtendedDescription ? 4u : 2u);
    case Type::DWordType:
        return size == 4;
    case Type::QWordType:
        return size == 8;
    case Type::WordType:
        return size == 2;
    }
    return false;
}

// An entry's name; its bytes are taken by the caller. The fields are read in turn, and a
// field missing leaves those after it missing too.
std::optional<AsfHeader::Entry> readEntry(Cursor& cursor, Store store) {
    // Layout: 2-byte name length, name, 2-byte type, 2-byte value size, value. Checking `size`
    // also covers `type`: when type cannot be read, fewer than 2 bytes remain, so size fails too.
    if (store == Store::ExtendedDescription) {
        const std::optional<unsigned long long> nameLength = cursor.number(2);
        const std::optional<ByteVector> name = nameLength ? cursor.bytes(*nameLength) : std::nullopt;
        const std::optional<unsigned long long> type = cursor.number(2);
        const std::optional<unsigned long long> size = cursor.number(2);
        if (!name || !size || !sizeFitsType(*type, *size, store) || !cursor.skip(*size)) return std::nullopt;
        return AsfHeader::Entry{nameOf(*name), {}};
    }
    // The language (nothing in the metadata object) and the stream.
    if (!cursor.skip(4)) return std::nullopt;
    const std::optional<unsigned long long> nameLength = cursor.number(2);
    const std::optional<unsigned long long> type = cursor.number(2);
    const std::optional<unsigned long long> size = cursor.number(4);
    if (!size || !sizeFitsType(*type, *size, store)) return std::nullopt;
    const std::optional<ByteVector> name = cursor.bytes(*nameLength);
    if (!name || !cursor.skip(*size)) return std::nullopt;
    return AsfHeader::Entry{nameOf(*name), {}};
}

// An attribute store's entries, which must fill it to its end in the number it states.
bool readEntries(const ByteVector& body, Object& object) {
    // A count of 0 accepts only a body of exactly those 2 bytes. Bytes left over after the counted
    // entries fail the whole object.
    Cursor cursor(body, 0, body.size());
    const std::optional<unsigned long long> count = cursor.number(2);
    if (!count) return false;
    for (unsigned long long i = 0; i < *count; ++i) {
        const unsigned int start = cursor.at();
        std::optional<AsfHeader::Entry> entry = readEntry(cursor, object.store);
        if (!entry) return false;
        // The span covers every field of the entry from its first byte, so renderObject can append
        // it unchanged.
        entry->bytes = body.mid(start, cursor.at() - start);
        object.entries.push_back(std::move(*entry));
    }
    return cursor.atEnd();
}

// The five fields, whose lengths must add up to the object's.
bool readDescription(const ByteVector& body, Object& object) {
    // Five 2-byte lengths come first, then the five fields in the same order. For example, lengths
    // 4, 0, 0, 0, 2 need a body of 10 + 6 = 16 bytes.
    Cursor cursor(body, 0, body.size());
    std::array<unsigned long long, 5> lengths{};
    for (unsigned long long& length : lengths) {
        const std::optional<unsigned long long> stated = cursor.number(2);
        if (!stated) return false;
        length = *stated;
    }
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const std::optional<ByteVector> field = cursor.bytes(lengths[i]);
        if (!field) return false;
        object.description[i] = *field;
    }
    return cursor.atEnd();
}

// Declared ahead because readExtension and readObjects call each other.
std::optional<std::list<Object>> readObjects(const ByteVector& bytes, unsigned int at, unsigned int end,
                                             bool inExtension);

// The header extension: its two fields, the size of its objects, and the objects, which
// must fill it.
bool readExtension(const ByteVector& body, Object& object) {
    // The 18 leading bytes are kept as read without being compared. The 4-byte size must equal
    // exactly the bytes left after these 22, and the inner objects must fill that span.
    Cursor cursor(body, 0, body.size());
    const std::optional<ByteVector> fields = cursor.bytes(extensionFields.size());
    const std::optional<unsigned long long> size = cursor.number(4);
    if (!fields || !size || *size != body.size() - cursor.at()) return false;
    object.body = *fields;
    std::optional<std::list<Object>> objects = readObjects(body, cursor.at(), body.size(), true);
    if (!objects) return false;
    object.objects = std::move(*objects);
    return true;
}

// GUIDs count only at their level. The description, extended description and extension are
// recognised at the top; metadata and library only inside the extension. Anything else stays Kept
// with its body as it was.
bool readBody(const ByteVector& body, Object& object, bool inExtension) {
    const auto attributes = [&](Store store) {
        object.kind = Object::Kind::Attributes;
        object.store = store;
        return readEntries(body, object);
    };
    if (!inExtension && object.guid == descriptionGuid) {
        object.kind = Object::Kind::Description;
        return readDescription(body, object);
    }
    if (!inExtension && object.guid == extendedDescriptionGuid) return attributes(Store::ExtendedDescription);
    if (!inExtension && object.guid == extensionGuid) {
        object.kind = Object::Kind::Extension;
        return readExtension(body, object);
    }
    if (inExtension && object.guid == metadataGuid) return attributes(Store::Metadata);
    if (inExtension && object.guid == libraryGuid) return attributes(Store::Library);
    object.body = body;
    return true;
}

// The objects from `at` to `end`, which they must fill exactly. An object that TagLib keeps
// one of (a description, an attribute store, the extension) must be there once at most.
std::optional<std::list<Object>> readObjects(const ByteVector& bytes, unsigned int at, unsigned int end,
                                             bool inExtension) {
    // Each object is a 16-byte GUID, an 8-byte size that includes these 24 bytes, and its body. A
    // stated size of 24 gives an empty body, and anything smaller is rejected.
    std::list<Object> objects;
    Cursor cursor(bytes, at, end);
    while (!cursor.atEnd()) {
        Object object;
        const std::optional<ByteVector> guid = cursor.bytes(16);
        const std::optional<unsigned long long> size = cursor.number(8);
        // A missing GUID means fewer than 16 bytes are left, so the 8-byte size fails as well and
        // this check catches both.
        if (!size || *size < objectHeader) return std::nullopt;
        const std::optional<ByteVector> body = cursor.bytes(*size - objectHeader);
        if (!guid || !body) return std::nullopt;
        object.guid = *guid;
        if (!readBody(*body, object, inExtension)) return std::nullopt;
        const bool kept = object.kind == Object::Kind::Kept;
        const auto same = [&object](const Object& other) {
            return other.guid == object.guid && other.kind == object.kind;
        };
        // Only recognised kinds are compared, so several Kept objects with one GUID pass. A second
        // description, store or extension fails the whole read.
        if (!kept && std::any_of(objects.begin(), objects.end(), same)) return std::nullopt;
        objects.push_back(std::move(object));
    }
    return objects;
}

// Writes `width` bytes, lowest first, and drops the higher bytes: little(0x1234, 2) gives 34 12.
ByteVector little(unsigned long long value, int width) {
    ByteVector bytes;
    for (int i = 0; i < width; ++i, value >>= 8)
        bytes.append(static_cast<char>(value & 0xFF));
    return bytes;
}

// The size written counts the 24-byte object header: an empty body gives 24.
ByteVector objectBytes(const ByteVector& guid, const ByteVector& body) {
    return guid + little(objectHeader + body.size(), 8) + body;
}

std::optional<ByteVector> renderObject(const Object& object);

// A single object that cannot be rendered (too many entries or too long a field) fails the whole
// list.
std::optional<std::vector<ByteVector>> renderEach(const std::list<Object>& objects) {
    std::vector<ByteVector> each;
    for (const Object& object : objects) {
        std::optional<ByteVector> rendered = renderObject(object);
        if (!rendered) return std::nullopt;
        each.push_back(std::move(*rendered));
    }
    return each;
}

ByteVector joined(const std::vector<ByteVector>& parts) {
    ByteVector bytes;
    for (const ByteVector& part : parts)
        bytes.append(part);
    return bytes;
}

// Mirrors the readers. A description writes its five lengths, then its fields. Attributes write a
// 2-byte count, then each entry's stored bytes. An extension writes its kept fields, a 4-byte size
// of its inner objects, then those objects.
std::optional<ByteVector> renderObject(const Object& object) {
    ByteVector body;
    switch (object.kind) {
    case Object::Kind::Kept:
        body = object.body;
        break;
    case Object::Kind::Description:
        for (const ByteVector& field : object.description) {
            if (field.size() > largestField) return std::nullopt;
            body.append(little(field.size(), 2));
        }
        for (const ByteVector& field : object.description)
            body.append(field);
        break;
    case Object::Kind::Attributes:
        if (object.entries.size() > largestCount) return std::nullopt;
        body = little(object.entries.size(), 2);
        for (const AsfHeader::Entry& entry : object.entries)
            body.append(entry.bytes);
        break;
    case Object::Kind::Extension: {
        const std::optional<std::vector<ByteVector>> objects = renderEach(object.objects);
        if (!objects) return std::nullopt;
        const ByteVector inner = joined(*objects);
        body = object.body + little(inner.size(), 4) + inner;
        break;
    }
    }
    return objectBytes(object.guid, body);
}

// Text gets two zero bytes as its terminator. A byte value that holds a valid picture is rendered
// as that picture. Bools take the same store-dependent width that sizeFitsType expects, and an
// unknown type gives no bytes.
ByteVector valueBytes(const TagLib::ASF::Attribute& value, Store store) {
    using Type = TagLib::ASF::Attribute::AttributeTypes;
    switch (value.type()) {
    case Type::UnicodeType:
        return value.toString().data(TagLib::String::UTF16LE) + ByteVector(2, '\0');
    case Type::BytesType:
        return value.toPicture().isValid() ? value.toPicture().render() : value.toByteVector();
    case Type::BoolType:
        return little(value.toBool(), store == Store::ExtendedDescription ? 4 : 2);
    case Type::DWordType:
        return little(value.toUInt(), 4);
    case Type::QWordType:
        return little(value.toULongLong(), 8);
    case Type::WordType:
        return little(value.toUShort(), 2);
    case Type::GuidType:
        return value.toByteVector();
    }
    return {};
}

} // namespace

// The first 30 bytes hold the GUID, an 8-byte size at 16, a 4-byte object count at 24 and 2
// reserved bytes at 28.
std::optional<AsfHeader> AsfHeader::read(TagLib::IOStream& stream) {
    AsfHeader header;
    header.m_fileLength = stream.length();
    stream.seek(0);
    const ByteVector fields = stream.readBlock(headerFields);
    if (fields.size() != headerFields || fields.mid(0, 16) != headerGuid) return std::nullopt;
    const unsigned long long size = fields.toLongLong(16, false);
    const unsigned int count = fields.toUInt(24, false);
    // The data object's GUID and size follow the header, which is read whole into memory.
    if (size < headerFields || size + objectHeader > static_cast<unsigned long long>(header.m_fileLength) ||
        size + objectHeader > std::numeric_limits<unsigned int>::max())
        return std::nullopt;
    // Reads size + 24 bytes, so a header of 5000 bytes reads 5024 and finds the data GUID at
    // offsets 5000 to 5015.
    stream.seek(0);
    const ByteVector bytes = stream.readBlock(static_cast<unsigned long>(size + objectHeader));
    if (bytes.size() != size + objectHeader || bytes.mid(static_cast<unsigned int>(size), 16) != dataGuid)
        return std::nullopt;
    std::optional<std::list<Object>> objects =
        readObjects(bytes, headerFields, static_cast<unsigned int>(size), false);
    // The stated count must match the top-level objects actually parsed; inner extension objects
    // do not count.
    if (!objects || objects->size() != count) return std::nullopt;
    header.m_reserved = fields.mid(28, 2);
    header.m_objects = std::move(*objects);
    // Kept so that render can tell how much the header's size changed.
    header.m_storedSize = static_cast<long>(size);
    return header;
}

// Returns the existing description, or appends one with five empty fields at the end of the
// top-level list.
AsfHeader::Description& AsfHeader::addDescription() {
    for (Object& object : m_objects)
        if (object.kind == Object::Kind::Description) return object.description;
    Object& added = m_objects.emplace_back();
    added.kind = Object::Kind::Description;
    added.guid = descriptionGuid;
    return added.description;
}

// Searches the top-level objects and one level of inner objects, which only an extension has, and
// returns the first match in list order.
AsfHeader::Object* AsfHeader::objectOf(Store store) {
    for (Object& object : m_objects) {
        if (object.kind == Object::Kind::Attributes && object.store == store) return &object;
        for (Object& inner : object.objects)
            if (inner.kind == Object::Kind::Attributes && inner.store == store) return &inner;
    }
    return nullptr;
}

// Inner stores are listed at the position of their extension among the top-level objects.
std::vector<Store> AsfHeader::storesInReadingOrder() {
    std::vector<Store> stores;
    for (const Object& object : m_objects) {
        if (object.kind == Object::Kind::Attributes) stores.push_back(object.store);
        for (const Object& inner : object.objects)
            if (inner.kind == Object::Kind::Attributes) stores.push_back(inner.store);
    }
    return stores;
}

AsfHeader::Entries* AsfHeader::entries(Store store) {
    Object* object = objectOf(store);
    return object ? &object->entries : nullptr;
}

// The extended description goes at the top level. Metadata and library go into the extension,
// which is appended with its default fields when there is none. The returned reference stays valid
// after later additions because std::list never moves its elements.
AsfHeader::Entries& AsfHeader::addStore(Store store) {
    if (Entries* found = entries(store)) return *found;
    Object added;
    added.kind = Object::Kind::Attributes;
    added.store = store;
    if (store == Store::ExtendedDescription) {
        added.guid = extendedDescriptionGuid;
        return m_objects.emplace_back(std::move(added)).entries;
    }
    added.guid = store == Store::Metadata ? metadataGuid : libraryGuid;
    const auto isExtension = [](const Object& object) { return object.kind == Object::Kind::Extension; };
    auto extension = std::find_if(m_objects.begin(), m_objects.end(), isExtension);
    if (extension == m_objects.end()) {
        Object& made = m_objects.emplace_back();
        made.kind = Object::Kind::Extension;
        made.guid = extensionGuid;
        made.body = extensionFields;
        extension = std::prev(m_objects.end());
    }
    return extension->objects.emplace_back(std::move(added)).entries;
}

// A small value is at most 0xFFFF bytes and not a GUID. The extended description needs a small
// value with language and stream 0; metadata needs a small value with language 0; the library
// takes any value.
bool AsfHeader::canHold(Store store, const TagLib::ASF::Attribute& value) {
    constexpr int largestSmallValue = 0xFFFF;
    const bool small =
        value.dataSize() <= largestSmallValue && value.type() != TagLib::ASF::Attribute::GuidType;
    switch (store) {
    case Store::ExtendedDescription:
        return small && value.language() == 0 && value.stream() == 0;
    case Store::Metadata:
        return small && value.language() == 0;
    case Store::Library:
        return true;
    }
    return false;
}

// Lays the fields out as readEntry expects. The name is UTF-16LE plus two zero bytes, so the name
// "A" has 4 bytes and a stated length of 4. Metadata always writes language 0.
ByteVector AsfHeader::entryBytes(Store store, const TagLib::String& name,
                                 const TagLib::ASF::Attribute& value) {
    const ByteVector nameBytes = name.data(TagLib::String::UTF16LE) + ByteVector(2, '\0');
    const ByteVector data = valueBytes(value, store);
    if (store == Store::ExtendedDescription)
        return little(nameBytes.size(), 2) + nameBytes + little(value.type(), 2) + little(data.size(), 2) +
               data;
    const int language = store == Store::Library ? value.language() : 0;
    return little(language, 2) + little(value.stream(), 2) + little(nameBytes.size(), 2) +
           little(value.type(), 2) + little(data.size(), 4) + nameBytes + data;
}

// The size starts at the 30 header bytes and adds each rendered object. For example, a 5000-byte
// header in a 100000-byte file that renders to 5100 bytes gives a file length of 100100.
std::optional<ByteVector> AsfHeader::render() const {
    std::optional<std::vector<ByteVector>> objects = renderEach(m_objects);
    if (!objects) return std::nullopt;
    unsigned long long size = headerFields;
    for (const ByteVector& object : *objects)
        size += object.size();
    // The file properties state the file's size, which grows or shrinks with the header.
    const long long fileLength = m_fileLength + static_cast<long long>(size) - m_storedSize;
    constexpr unsigned int fileSizeAt = objectHeader + 16; // after the file's own GUID
    // The file size sits at offset 40: the 24-byte object header plus a 16-byte GUID. Only a file
    // properties object whose field still equals the length read is patched, so any other value is
    // left alone.
    for (ByteVector& object : *objects) {
        if (object.mid(0, 16) != filePropertiesGuid || object.size() < fileSizeAt + 8 ||
            object.toLongLong(fileSizeAt, false) != m_fileLength)
            continue;
        const ByteVector fileSize = little(static_cast<unsigned long long>(fileLength), 8);
        std::copy(fileSize.begin(), fileSize.end(), object.begin() + fileSizeAt);
    }
    // The count written is the number of top-level objects, and the reserved bytes go back as they
    // were read.
    return headerGuid + little(size, 8) + little(objects->size(), 4) + m_reserved + joined(*objects);
}

} // namespace tags
