#pragma once

#include <QString>

#include <optional>

namespace rebuild {

// Replaces the library file by a new one made from the rebuild template: an empty Song
// table whose ID counts from 1 again, and the tables Settings, Playlist and AlbumPlaylist
// copied whole from the library. The new file is built as `scratch` (in the library's
// folder), checked, and only then put in the library's place in one rename; at any
// failure the library stays as it was and no scratch file is left. Returns why it
// failed, or nothing.
std::optional<QString> replaceLibrary(const QString& library, const QString& rebuildTemplate,
                                      const QString& scratch);

} // namespace rebuild
