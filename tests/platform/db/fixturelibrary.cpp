/*
 * Builds the fixture library at a new path. createLibrary makes the empty file; ten Song rows, the
 * Playlist rows and one AlbumPlaylist row are then turned into INSERT texts and run on one
 * connection inside a single transaction. Text values pass through literal, so a null QString
 * becomes NULL, while Rank goes in unquoted as a number. Any failing statement stops the test and
 * names itself and the database's error.
 */
#include "tests/platform/db/fixturelibrary.h"

#include "platform/db/database.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace fixture {

namespace {

// A text literal, or NULL for a null QString.
QString literal(const QString& value) {
    return value.isNull() ? QStringLiteral("NULL") : u'\'' + db::SqlQuote(value) + u'\'';
}

// One Song row, in the column order of the initializers below; a null member is stored as NULL.
struct Track {
    QString path, displayName, title, artist, album, genre, trackNo, albumArt;
    QString rank; // a number, or null for Null
    QString skip;
};

// Keeps the path up to and including its last slash, so /music/Unknown/track.mp3 gives
// /music/Unknown/. For a path with no slash, lastIndexOf gives -1, so left(0) keeps nothing.
QString rootOf(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

} // namespace

void create(const QString& path) {
    ASSERT_TRUE(db::createLibrary(path));
    const QString none;
    const QString noPicture = QStringLiteral("No Picture");
    // The tests address these rows by ID in this order: ID 4 is the Simon && Garfunkel track and
    // ID 6 the untitled one with no genre or rank. Reordering shifts those IDs, and adding rows
    // changes the count of ten that the tests expect. Rows 7 and 8 share a path and differ only in
    // rank.
    const QList<Track> tracks = {
        {annTrack1, annAlbum, "It's Time", "Ann's Band", "Don't Stop", "Rock", "01", annArt, "5", "False"},
        {annRoot + "02 Second.mp3", annAlbum, "Second", "Ann's Band", "Don't Stop", "Rock", "02", annArt,
         none, "False"},
        {annRoot + "02 Also Second.mp3", annAlbum, "Also Second", "Ann's Band", "Don't Stop", "Rock", "02",
         annArt, none, "False"},
        {"/music/Simon && Garfunkel/Bridge/01 Bridge Over.mp3", simonAlbum, "Bridge Over",
         "Simon && Garfunkel", "Bridge", "Folk Rock", "01", noPicture, "4", "True"},
        {emileTrack, emileAlbum, "Straße", "Émile", "Été", "chanson", "01", "/music/Émile/Été/cover.jpg", "3",
         none},
        {"/music/Unknown/track.mp3", "No Artist Specified - Not Specified", "track", "No Artist Specified",
         "Not Specified", none, "00", noPicture, none, none},
        {dupePath, "Dupes - Twice", "Once", "Dupes", "Twice", "rock", "01", noPicture, "1", "False"},
        {dupePath, "Dupes - Twice", "Once", "Dupes", "Twice", "rock", "01", noPicture, none, "False"},
        {"/music/Order By/From Dusk/01 Where.mp3", keywordAlbum, "Where", "Order By", "From Dusk", "Pop",
         "01", "/music/Order By/From Dusk/zzz_Order By - From Dusk.jpg", "2", "False"},
        {"/music/Quartet/Blue/01 Blue.mp3", "Quartet - Blue", "Blue", "Quartet", "Blue", "Jazz", "01",
         noPicture, none, "False"},
    };
    QStringList statements;
    for (const Track& t : tracks) {
        // Every row gets the same Dated and Comment; rank is spliced in as written, so a number
        // stays a number and a null one becomes NULL.
        statements << QStringLiteral(
                          "INSERT INTO Song (Path, RootPath, DisplayName, Title, Artist, Album, Genre, "
                          "TrackNo, Dated, Comment, AlbumArt, Rank, Skip) VALUES (%1)")
                          .arg(QStringList{literal(t.path), literal(rootOf(t.path)), literal(t.displayName),
                                           literal(t.title), literal(t.artist), literal(t.album),
                                           literal(t.genre), literal(t.trackNo), literal("1999"),
                                           literal("None"), literal(t.albumArt),
                                           t.rank.isNull() ? QStringLiteral("NULL") : t.rank, literal(t.skip)}
                                   .join(u", "));
    }
    const QString playlistRow = QStringLiteral("INSERT INTO Playlist (Playlist, Path, Title, Label, Image) "
                                               "VALUES (%1, %2, %3, %4, %5)");
    // Each playlist opens with a row that has no Path and holds the list's title; the two titles
    // differ only in letter case.
    statements << playlistRow.arg(literal("Party"), literal(none), literal("MyPlayList"), literal(none),
                                  literal(none))
               << playlistRow.arg(literal("Party"), literal(annTrack1), literal("It's Time"),
                                  literal(annAlbum), literal(annArt))
               << playlistRow.arg(literal("Party"), literal(emileTrack), literal("Straße"),
                                  literal(emileAlbum), literal(noPicture))
               << playlistRow.arg(literal("Ann's Mix"), literal(none), literal("myplaylist"), literal(none),
                                  literal(none))
               << QStringLiteral("INSERT INTO AlbumPlaylist (Playlist, DisplayName) VALUES ('Party', %1)")
                      .arg(literal(annAlbum));

    const std::unique_ptr<db::Database> library = db::Database::OpenDatabase(path);
    ASSERT_TRUE(library);
    // Nothing is committed unless every statement succeeds, since a failed ASSERT returns before
    // CommitTrans.
    ASSERT_TRUE(library->BeginTrans());
    for (const QString& statement : statements) {
        QString error;
        ASSERT_TRUE(library->Execute(statement, &error))
            << qPrintable(statement) << ": " << qPrintable(error);
    }
    ASSERT_TRUE(library->CommitTrans());
}

} // namespace fixture
