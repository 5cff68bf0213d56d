/*
 * Walks the stream page by page from its first byte and rejects it at the first page that fails a
 * check. Each page is read as three parts: the fixed header, the segment table whose size the
 * header gives, and the body whose size is the sum of that table's entries. Between pages, two
 * things are carried: the first page's serial number and whether the last page left a packet open.
 * The checksum is recomputed over the whole page with its own field zeroed.
 */
#include "platform/tags/oggpages.h"

#include <taglib/tbytevector.h>
#include <taglib/tiostream.h>

#include <optional>

namespace tags {

namespace {

using TagLib::ByteVector;

constexpr unsigned int pageHeaderSize = 27;
constexpr unsigned int checksumAt = 22;
constexpr char continuesPacket = 0x01;
constexpr char beginsStream = 0x02;
constexpr char knownFlags = 0x07;
// A lacing value of 255 means the packet goes on past this segment, so a page whose last segment
// is 255 leaves its packet for the next page.
constexpr unsigned char segmentOfUnfinishedPacket = 255;

} // namespace

bool oggPagesWhole(TagLib::IOStream& stream) {
    const long end = stream.length();
    std::optional<unsigned int> serial;
    bool packetUnfinished = false;
    long at = 0;
    while (at < end) {
        stream.seek(at);
        ByteVector page = stream.readBlock(pageHeaderSize);
        if (page.size() != pageHeaderSize || !page.startsWith("OggS") || page[4] != 0) return false;
        const char flags = page[5];
        if ((flags & ~knownFlags) != 0 || ((flags & beginsStream) != 0) != (at == 0) ||
            ((flags & continuesPacket) != 0) != packetUnfinished)
            return false;
        // value_or makes the first page compare with itself, so only later pages are held to the
        // first page's serial number.
        if (serial.value_or(page.toUInt(14U, false)) != page.toUInt(14U, false)) return false;
        serial = page.toUInt(14U, false);

        // The cast keeps a count above 127 from turning negative where char is signed; a page has
        // at most 255 segments.
        const auto segments = static_cast<unsigned char>(page[26]);
        const ByteVector table = stream.readBlock(segments);
        if (table.size() != segments) return false;
        unsigned int length = 0;
        for (const char segment : table)
            length += static_cast<unsigned char>(segment);
        const ByteVector body = stream.readBlock(length);
        if (body.size() != length) return false;

        const unsigned int checksum = page.toUInt(checksumAt, false);
        page.append(table);
        page.append(body);
        // The stored checksum was computed with this field zero, so it is zeroed before the page's
        // checksum is taken.
        for (unsigned int i = checksumAt; i < checksumAt + 4; ++i)
            page[i] = 0;
        if (page.checksum() != checksum) return false;

        // A page with no segments leaves packetUnfinished as the page before set it.
        if (segments > 0)
            packetUnfinished = static_cast<unsigned char>(table[segments - 1]) == segmentOfUnfinishedPacket;
        at += static_cast<long>(pageHeaderSize + segments + length);
    }
    // An empty stream has no pages and so is not whole.
    return at > 0;
}

} // namespace tags
