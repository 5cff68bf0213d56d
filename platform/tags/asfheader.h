#pragma once

#include <taglib/asfattribute.h>
#include <taglib/tbytevector.h>
#include <taglib/tstring.h>

#include <array>
#include <list>
#include <optional>
#include <vector>

namespace TagLib {
class IOStream;
}

namespace tags {

// The header of an ASF file as the file stores it, object by object, so that a change of
// its tags renders anew only what changes and keeps every other byte. It is read only when
// its objects tile it exactly as their sizes and counts state, each attribute store and
// the content description too, and the data object follows it: a header read otherwise
// could not be written back whole.
class AsfHeader {
public:
    // Where an attribute is stored: in the extended content description (the first value
    // of a name, small and without language or stream), the metadata object (small values
    // of a stream) or the metadata library (any value).
    enum class Store { ExtendedDescription, Metadata, Library };
    // One stored attribute: its name as TagLib reads it, and its bytes.
    struct Entry {
        TagLib::String name;
        TagLib::ByteVector bytes;
    };
    using Entries = std::list<Entry>;
    // The content description's fields as stored, in their order: title, author, copyright,
    // description, rating.
    using Description = std::array<TagLib::ByteVector, 5>;

    static std::optional<AsfHeader> read(TagLib::IOStream& stream);

    long storedSize() const { return m_storedSize; }

    // The content description, added empty at the header's end when it has none.
    Description& addDescription();

    // The stores the header has, in the order a reader meets them.
    std::vector<Store> storesInReadingOrder();
    // The entries of a store; nothing when the header has none.
    Entries* entries(Store store);
    // The entries of a store, which is added when the header has none: the extended content
    // description at the header's end, the others at the end of the header extension.
    Entries& addStore(Store store);

    // Whether the store can hold the value, and its bytes there.
    static bool canHold(Store store, const TagLib::ASF::Attribute& value);
    static TagLib::ByteVector entryBytes(Store store, const TagLib::String& name,
                                         const TagLib::ASF::Attribute& value);

    // The header with its sizes and counts as its objects now make them, and the file's
    // size in its file properties grown with it (where it stated the file's size); nothing
    // when an object holds more than its counts and lengths can state.
    std::optional<TagLib::ByteVector> render() const;

    // One object of the header. Objects the header keeps without reading them into
    // fields are kept as their bytes.
    struct Object {
        enum class Kind { Kept, Description, Attributes, Extension };
        Kind kind = Kind::Kept;
        TagLib::ByteVector guid;
        // A kept object's bytes after its GUID and size; the header extension's fields
        // before its objects.
        TagLib::ByteVector body;
        Description description;
        Store store = Store::ExtendedDescription;
        Entries entries;
        // The header extension's objects. Lists, as the entries are: an object or entry added
        // moves none that a change holds on to.
        std::list<Object> objects;
    };

private:
    Object* objectOf(Store store);

    // The header object's two reserved bytes.
    TagLib::ByteVector m_reserved;
    std::list<Object> m_objects;
    long m_storedSize = 0;
    long m_fileLength = 0;
};

} // namespace tags
