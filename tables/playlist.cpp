/*
 * Builds the SQL texts for tables Playlist and AlbumPlaylist as plain strings. Every text value
 * goes through quoted, so it is passed through db::SqlQuote and wrapped in single quotes before it
 * is joined in.
 */
#include "tables/playlist.h"

#include "platform/db/database.h"

namespace playlists {
namespace {

QString quoted(const QString& text) {
    return u'\'' + db::SqlQuote(text) + u'\'';
}

} // namespace

QString names() {
    return QStringLiteral("SELECT  Distinct Playlist FROM Playlist");
}
QString rowsToAdd() {
    return QStringLiteral("SELECT Playlist, Path, Title, Label, Image FRom Playlist");
}

QString entries(const QString& name) {
    // The row titled MyPlayList is left out, so only the playlist's tracks come back and not its
    // own marker row.
    return QStringLiteral("SELECT  Title, Label, Path FROM Playlist where Playlist = ") + quoted(name) +
           QStringLiteral("  AND  Title NOT LIKE 'MyPlayList'");
}

QString everyRowOf(const QString& name) {
    return QStringLiteral("SELECT  * FROM Playlist where Playlist = ") + quoted(name);
}

QString entriesOfFile(const QString& name, const QString& path) {
    return QStringLiteral("SELECT * FROM Playlist where Path = ") + quoted(path) +
           QStringLiteral(" AND Playlist = ") + quoted(name);
}

QString copyFrom(const QString& file) {
    // IN with the quoted file reads Playlist from that database file, and SELECT INTO writes its
    // rows into a table named Playlist in the open one.
    return QStringLiteral("SELECT * INTO Playlist FROM Playlist IN ") + quoted(file) + u';';
}

QString copyAlbumPlaylistsFrom(const QString& file) {
    return QStringLiteral("SELECT * INTO AlbumPlaylist FROM AlbumPlaylist IN ") + quoted(file) + u';';
}

} // namespace playlists
