#pragma once

namespace TagLib {
class File;
}

namespace tags {

// Whether the header extension (which holds the metadata library) comes before the
// extended content description in the header of an ASF file, so that a reader meets the
// values stored in the library first. A description that is still missing would be added
// at the end of the header.
bool metadataLibraryComesFirst(TagLib::File& file);

} // namespace tags
