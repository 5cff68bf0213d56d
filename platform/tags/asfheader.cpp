#include "platform/tags/asfheader.h"

#include <taglib/tbytevector.h>
#include <taglib/tfile.h>

namespace tags {

namespace {

// The object GUIDs as the file stores them.
const TagLib::ByteVector headerExtension("\xB5\x03\xBF\x5F\x2E\xA9\xCF\x11\x8E\xE3\x00\xC0\x0C\x20\x53\x65",
                                         16);
const TagLib::ByteVector
    extendedContentDescription("\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50", 16);

} // namespace

bool metadataLibraryComesFirst(TagLib::File& file) {
    // The header object: GUID, size, number of objects, two reserved bytes.
    file.seek(0);
    const TagLib::ByteVector header = file.readBlock(30);
    if (header.size() < 30) return false;
    const unsigned int objects = header.toUInt(24, false);
    long offset = 30;
    for (unsigned int i = 0; i < objects; ++i) {
        file.seek(offset);
        const TagLib::ByteVector object = file.readBlock(24);
        if (object.size() < 24) break;
        const TagLib::ByteVector guid = object.mid(0, 16);
        if (guid == headerExtension) return true;
        if (guid == extendedContentDescription) return false;
        offset += static_cast<long>(object.toLongLong(16, false));
    }
    return false;
}

} // namespace tags
