/*
 * Builds the SQL texts run on table Song and returns each as a fresh QString, with no state kept
 * between calls and no order of calls needed. Each text value goes through quoted, which wraps
 * db::SqlQuote's result in apostrophes. Lookups of one album share byAlbum and lookups of one
 * track share byPath. Both end on their WHERE condition, so callers can append further "AND"
 * conditions and then an ORDER BY, which must come last.
 */
#include "tables/song.h"

#include "platform/db/database.h"

namespace songs {
namespace {

// A text value between apostrophes, its own apostrophes doubled.
QString quoted(const QString& text) {
    return u'\'' + db::SqlQuote(text) + u'\'';
}

// The columns text must begin with SELECT. For example, byAlbum("SELECT rootpath", "X") gives
// "SELECT rootpath FROM Song where DisplayName = 'X'", with no ORDER BY, so callers may still add
// conditions.
QString byAlbum(const QString& columns, const QString& album) {
    return columns + QStringLiteral(" FROM Song where DisplayName = ") + quoted(album);
}

// Same shape as byAlbum, but matching the Path column, which identifies a single track.
QString byPath(const QString& columns, const QString& path) {
    return columns + QStringLiteral(" FROM Song where Path = ") + quoted(path);
}

} // namespace

// everyRow, everyRowToCount and everyRowToAdd return the same statement, differing only in letter
// case.
QString everyRow() {
    return QStringLiteral("SELECT * from Song");
}
QString everyRowToCount() {
    return QStringLiteral("Select * FROM Song");
}
QString everyRowToAdd() {
    return QStringLiteral("SELECT * From Song");
}
// The condition 1 = 0 matches no row, so the result has the table's columns but no data, and rows
// can be added through it without reading any.
QString noRowToAdd() {
    return QStringLiteral("SELECT * from Song WHERE 1 = 0");
}
QString deleteEveryRow() {
    return QStringLiteral("Delete * from Song");
}

QString albumNames() {
    return QStringLiteral("SELECT Distinct DisplayName FROM Song ORDER by DisplayName Asc");
}

// The bound is inclusive, so the range read from "Album 5" includes "Album 5" itself. The
// comparison follows the database's collation.
QString albumNamesFrom(const QString& from) {
    return QStringLiteral("SELECT Distinct DisplayName FROM Song WHERE DisplayName >= ") + quoted(from) +
           QStringLiteral(" ORDER by DisplayName Asc");
}

// Rowids are numbers, so they are joined without quotes; {3, 7} gives "rowid IN (3,7)". Rows with
// a NULL name are left out, and the result is sorted by DisplayName.
QString albumNamesOfRows(const QList<qint64>& rowids) {
    QStringList listed;
    for (const qint64 rowid : rowids)
        listed << QString::number(rowid);
    return QStringLiteral("SELECT DisplayName FROM Song WHERE rowid IN (%1) AND DisplayName IS NOT NULL "
                          "ORDER BY DisplayName")
        .arg(listed.join(u','));
}

// Over an empty table min and max give NULL rather than a number.
QString firstRowid() {
    return QStringLiteral("SELECT min(rowid) FROM Song");
}
QString lastRowid() {
    return QStringLiteral("SELECT max(rowid) FROM Song");
}

// The genre is a LIKE pattern whose wildcards are kept; only its apostrophes are doubled, so
// "Rock'n'Roll" becomes 'Rock''n''Roll'.
QString albumNamesOfGenre(const QString& genre) {
    return QStringLiteral("SELECT Distinct DisplayName FROM Song where genre like ") + quoted(genre) +
           QStringLiteral(" ORDER by DisplayName Asc");
}

QString genreCounts() {
    return QStringLiteral("SELECT genre, count(1) as cntr from song group by genre order by count(1) desc");
}

QString topGenreCounts() {
    return QStringLiteral(
        "SELECT top 5 genre, count(1) as cntr from song group by genre order by count(1) desc");
}

QString albumCover(const QString& album) {
    return QStringLiteral("SELECT AlbumArt FROM Song Where DisplayName = ") + quoted(album);
}

QString albumSkip(const QString& album) {
    return byAlbum(QStringLiteral("SELECT  Skip"), album);
}

// The ORDER BY is appended after albumSkip's WHERE condition, which is where SQL requires it.
QString albumSkipInOrder(const QString& album) {
    return albumSkip(album) + QStringLiteral(" ORDER By TrackNo");
}

// The genre condition has to be added before the ORDER BY. With album "Mix" and genre "Rock" the
// text ends "DisplayName = 'Mix' AND genre like 'Rock' ORDER By TrackNo, Title".
QString albumTracks(const QString& album, const std::optional<QString>& genre) {
    QString sql =
        byAlbum(QStringLiteral("SELECT  TrackNo, Title, rootpath, AlbumArt, DisplayName, Skip"), album);
    if (genre) sql += QStringLiteral(" AND genre like ") + quoted(*genre);
    return sql + QStringLiteral(" ORDER By TrackNo, Title");
}

// Neither branch sorts, so the rows come in whatever order the database returns them.
QString albumTracksToPick(const QString& album, const std::optional<QString>& genre) {
    if (!genre) return byAlbum(QStringLiteral("SELECT path, AlbumArt, Title, Skip"), album);
    return byAlbum(QStringLiteral("SELECT path, AlbumArt, Title, Skip "), album) +
           QStringLiteral(" AND genre like ") + quoted(*genre);
}

QString albumTrackListing(const QString& album) {
    return byAlbum(QStringLiteral("SELECT  TrackNo, Title"), album) +
           QStringLiteral("  ORDER By TrackNo, Title");
}

QString albumForDrop(const QString& album) {
    return byAlbum(
        QStringLiteral(
            "SELECT path, album, genre, rootpath, skip, artist, displayname, albumart, Title, Comment"),
        album);
}

QString albumFolder(const QString& album) {
    return byAlbum(QStringLiteral("SELECT rootpath"), album);
}

QString albumRows(const QString& album) {
    return QStringLiteral("SELECT * from Song where DisplayName = ") + quoted(album);
}

QString albumRowsByTrack(const QString& album) {
    return albumRows(album) + QStringLiteral(" ORDER BY TrackNo ASC");
}

QString albumToRename(const QString& album) {
    return byAlbum(QStringLiteral("SELECT Album, Comment, DisplayName"), album);
}

QString albumToDelete(const QString& album) {
    return byAlbum(QStringLiteral("SELECT DisplayName, Comment"), album);
}
QString albumRowsToDelete(const QString& album) {
    return byAlbum(QStringLiteral("SELECT DisplayName"), album);
}
QString albumPathsToDelete(const QString& album) {
    return byAlbum(QStringLiteral("SELECT DisplayName, Path"), album);
}
QString albumGenres(const QString& album) {
    return byAlbum(QStringLiteral("SELECT genre, Comment"), album);
}

QString albumNamesToRename(const QString& album) {
    return byAlbum(QStringLiteral("SELECT DisplayName, Artist, Comment"), album);
}

QString albumFolderAndCover(const QString& album) {
    return byAlbum(QStringLiteral("SELECT RootPath, AlbumArt"), album);
}
QString albumCoversToSet(const QString& album) {
    return byAlbum(QStringLiteral("SELECT AlbumArt"), album);
}

// The title is a second equality, quoted like the album, so both must match exactly.
QString albumTrackPath(const QString& album, const QString& title) {
    return byAlbum(QStringLiteral("SELECT path"), album) + QStringLiteral(" and  Title = ") + quoted(title);
}

QString albumTrackPathToQueue(const QString& album, const QString& title) {
    return byAlbum(QStringLiteral("SELECT path"), album) + QStringLiteral(" and Title = ") + quoted(title);
}

QString albumTrackRank(const QString& album, const QString& title) {
    return byAlbum(QStringLiteral("SELECT Path, Rank"), album) + QStringLiteral("  AND Title = ") +
           quoted(title);
}

QString albumTrackForPlaylist(const QString& album, const QString& title) {
    return byAlbum(QStringLiteral("SELECT  Path, Title, DisplayName, AlbumArt"), album) +
           QStringLiteral("  AND Title = ") + quoted(title);
}

QString albumTrackToDelete(const QString& album, const QString& title) {
    return byAlbum(QStringLiteral("SELECT Title, Path"), album) + QStringLiteral(" and Title = ") +
           quoted(title);
}

QString trackAlbumAndCover(const QString& path) {
    return byPath(QStringLiteral("SELECT DisplayName, AlbumArt"), path);
}
QString trackCover(const QString& path) {
    return byPath(QStringLiteral("SELECT AlbumArt"), path);
}
QString trackRank(const QString& path) {
    return byPath(QStringLiteral("SELECT Path, Rank"), path);
}
QString trackRankOfQueue(const QString& path) {
    return byPath(QStringLiteral("SELECT  Path, Rank"), path);
}
QString tracksNamingCover(const QString& cover) {
    return QStringLiteral("SELECT AlbumArt FROM Song where AlbumArt = ") + quoted(cover);
}
// All three values must match for a row to be returned; each is quoted separately.
QString folderTracksNaming(const QString& rootPath, const QString& album, const QString& albumArt) {
    return QStringLiteral("SELECT AlbumArt FROM Song where RootPath = ") + quoted(rootPath) +
           QStringLiteral(" and DisplayName = ") + quoted(album) + QStringLiteral(" and AlbumArt = ") +
           quoted(albumArt);
}
QString trackToDelete(const QString& path) {
    return byPath(QStringLiteral("SELECT Title"), path);
}
QString trackFileToDelete(const QString& path) {
    return byPath(QStringLiteral("SELECT Title, path"), path);
}

// The id is inserted as given, without quotes, so it must already be a numeric text.
QString rowById(const QString& id) {
    return QStringLiteral("SELECT * from Song where ID = ") + id;
}

// titleIs, idIs and pathIs return only a condition, with no SELECT, for searching a recordset that
// is already open; idIs leaves its id unquoted like rowById.
QString titleIs(const QString& title) {
    return QStringLiteral("Title = ") + quoted(title);
}
QString idIs(const QString& id) {
    return QStringLiteral("ID = ") + id;
}
QString pathIs(const QString& path) {
    return QStringLiteral("Path = ") + quoted(path);
}

// The column order is what ByRank indexes: Title 0, DisplayName 1, path 2, Rank 3.
QString byRank() {
    return QStringLiteral("SELECT Title, DisplayName, path, Rank from Song Order by Rank desc");
}

// Plays are the sum of Rank over each artist's tracks, returned as Goat and sorted from most to
// least.
QString topArtists() {
    return QStringLiteral(
        "SELECT top 10 artist, sum(Rank) as Goat from Song  group by Artist order by sum(Rank) DESC");
}

QString artistsByPlays() {
    return QStringLiteral(
        "SELECT artist, sum(Rank) as Goat from Song  group by Artist order by sum(Rank) DESC");
}

QString topTracks() {
    return QStringLiteral("SELECT Top 30 Title, Artist, Rank from Song Order by Rank desc");
}
QString tracksByPlays() {
    return QStringLiteral("SELECT Title, Artist, Rank from Song Order by Rank desc");
}

QString randomCoverOf(const QString& artist) {
    return QStringLiteral("SELECT TOP 1 AlbumArt FROM Song where artist = ") + quoted(artist) +
           QStringLiteral("ORDER BY Rnd(TimeValue(Now())*-10000000*ID)");
}

QString artistNames() {
    return QStringLiteral("select distinct Artist FROM Song");
}
QString albumNamesUnsorted() {
    return QStringLiteral("select distinct DisplayName FROM Song");
}
QString albumNamesToCount() {
    return QStringLiteral("Select distinct displayname  FROM Song");
}

// The column is inserted as given and must be a column name. The text is escaped and wrapped in
// '*...*' so it matches anywhere in the value; column "Title" with text "love" gives "where Title
// LIKE '*love*'".
QString search(const QString& column, const QString& text) {
    return QStringLiteral("SELECT DisplayName, Title, Path FROM Song where ") + column +
           QStringLiteral(" LIKE '*") + db::SqlQuote(text) + QStringLiteral("*'");
}

// The literal 'No Picture' is the same text as noPicture.
QString albumsWithoutCover() {
    return QStringLiteral("SELECT distinct rootpath, displayname  from song where AlbumArt = 'No Picture'");
}

// This uses noPicture from the header, so it matches exactly the value that marks an album without
// a cover.
QString coverlessTracksInFolder(const QString& rootPath, const QString& album) {
    return QStringLiteral("SELECT displayname, albumart from song where rootpath = ") + quoted(rootPath) +
           QStringLiteral(" and displayname = ") + quoted(album) + QStringLiteral(" and AlbumArt = ") +
           quoted(noPicture);
}

} // namespace songs
