#pragma once

#include <QString>

#include <optional>

// The SQL texts on table `Song`, each exactly as the program runs it, with every text
// value quoted inside. Windows call these; none builds an SQL text of its own.
namespace songs {

// The `AlbumArt` of an album without a cover.
inline const QString noPicture = QStringLiteral("No Picture");

// Every row: counted at start-up, and the scanner's data control adds rows through it.
QString everyRow();        // "SELECT * from Song"
QString everyRowToCount(); // "Select * FROM Song" (statistics and report pages)
QString everyRowToAdd();   // "SELECT * From Song" (the ripper adds a row)
QString noRowToAdd();      // an empty result to add rows through (the scanner's writer)
QString deleteEveryRow();  // "Delete * from Song" (full rescan)

// The album list, all albums or those of a genre filter (a `LIKE` pattern).
QString albumNames();
QString albumNamesOfGenre(const QString& genre);
// The same list from the name `from` on (a long list is read in key ranges on threads),
// and the names of the rows whose rowids are listed, in the list's order (where the
// ranges split).
QString albumNamesFrom(const QString& from);
QString albumNamesOfRows(const QList<qint64>& rowids);
QString firstRowid(); // the span of rowids over which those rows are spread
QString lastRowid();
QString genreCounts();
QString topGenreCounts(); // the five most used

// One album, by its display name.
QString albumCover(const QString& album);       // the grid's cover of a page slot
QString albumSkip(const QString& album);        // the album menu's skip tick
QString albumSkipInOrder(const QString& album); // the shuffle's skip check
// The track list of a clicked cover; with a genre filter, only the tracks of that genre.
QString albumTracks(const QString& album, const std::optional<QString>& genre = std::nullopt);
// The album's tracks for a random pick; with a genre filter, only the tracks of that genre.
QString albumTracksToPick(const QString& album, const std::optional<QString>& genre = std::nullopt);
QString albumTrackListing(const QString& album); // the track-listing window
QString albumForDrop(const QString& album);      // a file dropped on a cover takes the album's fields
QString albumFolder(const QString& album);       // "Explore Folder"
QString albumRows(const QString& album);         // every column, for the cover art chooser
QString albumRowsByTrack(const QString& album);  // every column in track order, for the tag editor
QString albumToRename(const QString& album);
QString albumToDelete(const QString& album);
QString albumRowsToDelete(const QString& album);   // library only
QString albumPathsToDelete(const QString& album);  // files too
QString albumGenres(const QString& album);         // "Update Genre"
QString albumNamesToRename(const QString& album);  // "Rename Album"
QString albumFolderAndCover(const QString& album); // the cover art chooser's set-up
QString albumCoversToSet(const QString& album);    // the cover art chooser's "Okay"

// One track of an album, by display name and title.
QString albumTrackPath(const QString& album, const QString& title);        // the track list plays it
QString albumTrackPathToQueue(const QString& album, const QString& title); // a random pick joins the queue
QString albumTrackRank(const QString& album, const QString& title);        // a counted album play
QString albumTrackForPlaylist(const QString& album, const QString& title);
QString albumTrackToDelete(const QString& album, const QString& title); // "Delete Song" set-up

// One track, by its path.
QString trackAlbumAndCover(const QString& path); // a playlist entry plays
QString trackCover(const QString& path);         // a jukebox entry plays
QString trackRank(const QString& path);          // a counted playlist play
QString trackRankOfQueue(const QString& path);   // a counted jukebox play
QString trackToDelete(const QString& path);      // library only
QString trackFileToDelete(const QString& path);  // file too
// The tracks whose `AlbumArt` is `cover`: a scan gives them another when it could not write it.
QString tracksNamingCover(const QString& cover);
// The scan: the album's tracks of one folder that name `albumArt`, catalogued before the
// track whose tag picture became the album's cover.
QString folderTracksNaming(const QString& rootPath, const QString& album, const QString& albumArt);
// One row by its ID.
QString rowById(const QString& id);

// The criteria of a search in a recordset already open.
QString titleIs(const QString& title);
QString idIs(const QString& id);
QString pathIs(const QString& path); // the tag editor finds the track whose file it wrote

// Top-100 list, statistics and reports.
QString byRank(); // top-100 list, its columns in the order of ByRank
enum ByRank { rankedTitle, rankedDisplayName, rankedPath, rankedRank };
QString topArtists(); // the ten with most plays
QString artistsByPlays();
QString topTracks(); // the thirty most played
QString tracksByPlays();
QString randomCoverOf(const QString& artist);
QString artistNames();
QString albumNamesUnsorted();
QString albumNamesToCount(); // the scanner's summary

// Search window: `column` is "Title", "Artist" or another column the window offers; the
// user's text keeps its wildcards.
QString search(const QString& column, const QString& text);

// Cover finder.
QString albumsWithoutCover();
// The album's tracks in one folder that still have no cover: the finder's cover goes to
// them and to no other album's tracks of that folder.
QString coverlessTracksInFolder(const QString& rootPath, const QString& album);

} // namespace songs
