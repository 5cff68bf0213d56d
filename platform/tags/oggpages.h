#pragma once

namespace TagLib {
class IOStream;
}

namespace tags {

// Whether the stream is one logical Ogg stream read whole: its pages follow one another
// from its first byte to its last, each with its capture pattern, version 0, its stream's
// serial number and a checksum that matches; the first page alone begins the stream; each
// page's segment table states the length of what follows it; and a page continues a packet
// exactly when the page before left one unfinished. TagLib writes a changed packet's pages
// anew and renumbers every page after them: a page it cannot read right would be rewritten
// with a checksum that hides the damage, and the pages after it left unnumbered.
bool oggPagesWhole(TagLib::IOStream& stream);

} // namespace tags
