#pragma once

#include <QString>

#include <optional>

namespace rebuild {

// Replaces the library file by a new one made from the rebuild template: an empty Song
// table whose ID counts from 1 again, and the tables Settings, Playlist and AlbumPlaylist
// copied whole from the library. The new file is built as "temp.dat" beside the library's
// file, checked, and only then put in its place in one rename; at any failure the library
// stays as it was and no scratch file is left. A library reached through a symbolic link
// is rebuilt where the link points, and the link stays. From the copy to the rename the
// library is held for writing, so that another program's write waits for the new file or
// fails rather than landing in the file being replaced. A library that the user may not
// write is not replaced. Returns why it failed, or nothing.
std::optional<QString> replaceLibrary(const QString& library, const QString& rebuildTemplate);

} // namespace rebuild
