#pragma once

#include <QString>

// The SQL texts on table `Playlist` (and the `AlbumPlaylist` that the rebuild carries
// over), each exactly as the program runs it, with every text value quoted inside.
namespace playlists {

QString names();                         // one row per playlist
QString rowsToAdd();                     // a new playlist or entry is added through it
QString entries(const QString& name);    // a playlist's tracks, without its own marker row
QString everyRowOf(const QString& name); // every row of a playlist, to delete it
// The entries of a playlist with that file, to delete the first of them.
QString entriesOfFile(const QString& name, const QString& path);

// Full rescan: the table copied from the library file `file` into the rebuilt one.
QString copyFrom(const QString& file);
QString copyAlbumPlaylistsFrom(const QString& file);

} // namespace playlists
