/*
 * Free helpers for the window tests. One writes TrackRow values into a library's Song table,
 * filling in a default folder and path for each row that leaves them empty; the other reads back
 * the AlbumArt of one track, found by its path.
 */
#include "tests/windows/trackrows.h"

#include "platform/db/database.h"

#include <gtest/gtest.h>

void addTracks(const QString& library, const std::vector<TrackRow>& rows) {
    auto db = db::Database::OpenDatabase(library);
    ASSERT_TRUE(db);
    auto songs = db->OpenRecordset(QStringLiteral("SELECT * FROM Song"));
    ASSERT_TRUE(songs);
    // All rows are added inside one transaction, which is committed only after every AddNew and
    // Update has passed.
    ASSERT_TRUE(db->BeginTrans());
    for (const TrackRow& row : rows) {
        // For displayName "A" and title "T" with both paths empty, the folder is "/music/A/" and
        // the path is "/music/A/T.mp3".
        const QString folder =
            row.rootPath.isEmpty() ? QStringLiteral("/music/") + row.displayName + u'/' : row.rootPath;
        ASSERT_TRUE(songs->AddNew());
        songs->setField(QStringLiteral("Path"),
                        row.path.isEmpty() ? folder + row.title + QStringLiteral(".mp3") : row.path);
        songs->setField(QStringLiteral("RootPath"), folder);
        songs->setField(QStringLiteral("DisplayName"), row.displayName);
        songs->setField(QStringLiteral("Title"), row.title);
        songs->setField(QStringLiteral("Artist"), row.artist);
        songs->setField(QStringLiteral("Genre"), row.genre);
        songs->setField(QStringLiteral("TrackNo"), QStringLiteral("01"));
        songs->setField(QStringLiteral("AlbumArt"), row.albumArt);
        ASSERT_TRUE(songs->Update());
    }
    ASSERT_TRUE(db->CommitTrans());
}

QString albumArtOf(const QString& library, const QString& path) {
    auto db = db::Database::OpenDatabase(library);
    // The path is passed through SqlQuote before it is placed inside the quoted literal.
    auto row = db ? db->OpenRecordset(QStringLiteral("SELECT AlbumArt FROM Song where Path = '") +
                                      db::SqlQuote(path) + u'\'')
                  : nullptr;
    // "<no row>" is returned when the database cannot be opened, the query fails, or no track has
    // that path.
    return row && !row->eof() ? row->text(0) : QStringLiteral("<no row>");
}
