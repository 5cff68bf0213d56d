// The library's text collation as other SQLite clients meet it: a library a stock client
// filled, a library the program wrote, an older library brought over on open.
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dialect.h"
#include "platform/db/schema.h"
#include "platform/db/sqlfunctions.h"
#include "platform/db/statement.h"
#include "platform/db/textcompare.h"
#include "platform/random/random.h"
#include "tables/song.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QStringList albums = {"Zeta", "Ébène", "Öl", "Über", "Ñu", "Él"};

QString displayName(const QString& album) {
    return QStringLiteral("Tester - ") + album;
}

// A connection without the program's functions and collation, as any SQLite tool has.
class Stock {
public:
    explicit Stock(const QString& path) {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
    }
    ~Stock() { sqlite3_close_v2(db); }
    Stock(const Stock&) = delete;
    Stock& operator=(const Stock&) = delete;

    void run(const QString& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message), SQLITE_OK)
            << message << "\n"
            << qPrintable(sql);
        sqlite3_free(message);
    }
    // Every row of the query, its columns joined by "|"; an error as "error: <message>".
    QStringList rows(const QString& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db))};
        QStringList found;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                columns << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
            found << columns.join(u'|');
        }
        sqlite3_finalize(statement);
        return found;
    }
    sqlite3* db = nullptr;
};

// The schema as older versions wrote it: the text columns under SQLite's own NOCASE, and
// without the Rank and Artist indexes.
QString olderSchema() {
    QString sql =
        QString::fromUtf8(db::schemaSql).replace(QStringLiteral("VARLOW_NOCASE"), QStringLiteral("NOCASE"));
    for (const char* index :
         {"CREATE INDEX SongRank ON Song (Rank);", "CREATE INDEX SongArtist ON Song (Artist, ID, Rank);"})
        sql.remove(QString::fromLatin1(index));
    return sql;
}

QString trackInsert(const QString& album, int track) {
    const QString name = displayName(album);
    return QStringLiteral(
               "INSERT INTO Song (Path, RootPath, DisplayName, Title, Artist, Album, Genre, TrackNo, "
               "AlbumArt) VALUES ('/music/%1/%2.mp3', '/music/%1/', '%3', '%1 %2', 'Tester', '%1', "
               "'%1', '0%2', 'No Picture');")
        .arg(album)
        .arg(track)
        .arg(name);
}

// An older library filled by a stock client: two tracks of each album.
void writeStockLibrary(const QString& path) {
    Stock stock(path);
    stock.run(olderSchema());
    for (const QString& album : albums)
        for (int track = 1; track <= 2; ++track)
            stock.run(trackInsert(album, track));
}

QStringList column(db::Database& library, const QString& sql, int index = 0) {
    QStringList values;
    const auto rows = library.OpenRecordset(sql);
    for (; rows && !rows->eof(); rows->MoveNext())
        values << rows->text(index);
    return values;
}

TEST(TextCollation, RowsAStockClientWroteAreFoundAndDeletedRight) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_NO_FATAL_FAILURE(writeStockLibrary(path));
    auto library = db::Database::OpenDatabase(path);
    ASSERT_TRUE(library);
    for (const QString& album : albums) {
        EXPECT_EQ(column(*library, songs::albumTracks(displayName(album)), 1),
                  (QStringList{album + " 1", album + " 2"}))
            << qPrintable(album);
        EXPECT_EQ(column(*library, songs::albumNamesOfGenre(album.toUpper())),
                  QStringList{displayName(album)});
    }

    const QString el = displayName(QStringLiteral("Él"));
    EXPECT_EQ(column(*library, songs::albumToDelete(el)).value(0), el);
    const auto doomed = library->OpenRecordset(songs::albumRowsToDelete(el));
    ASSERT_TRUE(doomed);
    for (; !doomed->eof(); doomed->MoveNext())
        ASSERT_TRUE(doomed->Delete());
    QStringList left = column(*library, QStringLiteral("SELECT DISTINCT Album FROM Song"));
    left.sort();
    QStringList expected = albums.mid(0, 5);
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(column(*library, "SELECT count(*) FROM Song").value(0), "10");
    EXPECT_EQ(column(*library, "PRAGMA integrity_check"), QStringList{"ok"});
}

// A stock client checks the library the program wrote, or refuses for want of the
// collation; it never finds index rows missing.
TEST(TextCollation, AStockIntegrityCheckPassesOrRefuses) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    {
        auto library = db::Database::OpenDatabase(path);
        ASSERT_TRUE(library);
        for (const QString& album : albums + QStringList{"Électro", "zydeco", "Eagle", "eel"})
            ASSERT_TRUE(library->Execute(trackInsert(album, 1)));
    }
    Stock stock(path);
    const QStringList check = stock.rows(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_EQ(check.size(), 1) << qPrintable(check.join(u'\n'));
    EXPECT_TRUE(check[0] == "ok" || check[0].contains("no such collation sequence")) << qPrintable(check[0]);
    // Nor can it write an order of its own into them.
    for (const QString& sql : {QStringLiteral("VACUUM"), QStringLiteral("REINDEX"), trackInsert("Ärger", 1)})
        EXPECT_NE(sqlite3_exec(stock.db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << qPrintable(sql);
}

int collateAsOlderVersions(void*, int sizeA, const void* a, int sizeB, const void* b) {
    return db::textcompare::compareUtf8(static_cast<const char*>(a), sizeA, static_cast<const char*>(b),
                                        sizeB);
}

// An older library as older versions wrote it (their collation in place of NOCASE): rows
// with holes in the IDs, settings, playlists, a column and an index of the user's own.
void writeOlderLibrary(const QString& path) {
    Stock older(path);
    sqlite3_create_collation(older.db, "NOCASE", SQLITE_UTF8, nullptr, collateAsOlderVersions);
    older.run(olderSchema());
    for (const QString& album : albums + QStringList{"Électro", "eagle"})
        older.run(trackInsert(album, 1) + trackInsert(album, 2));
    older.run("DELETE FROM Song WHERE Album = 'eagle';"
              "UPDATE Song SET Rank = ID % 3, Skip = 'True' WHERE Album = 'Öl';"
              "UPDATE Settings SET Setting = '3000', v14 = 'JukeMode', Val6 = '/music/Ünïcode';"
              "INSERT INTO Playlist VALUES ('Party', '/music/Öl/1.mp3', 'Öl 1', 'Tester', NULL);"
              "ALTER TABLE Song ADD COLUMN Mood TEXT COLLATE NOCASE;"
              "UPDATE Song SET Mood = 'Calm' WHERE Album = 'Ñu';"
              "CREATE INDEX MyMood ON Song (Mood);");
}

// Every row of every table, as a stock client reads it, with the ID counter.
QStringList contents(const QString& path) {
    Stock stock(path);
    QStringList all;
    for (const char* table : {"Song", "Settings", "Playlist", "AlbumPlaylist", "sqlite_sequence"})
        all << stock.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
    return all;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TextCollation, AnOlderLibraryIsBroughtOverWithEverythingKept) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_NO_FATAL_FAILURE(writeOlderLibrary(path));
    const QStringList before = contents(path);
    {
        auto library = db::Database::OpenDatabase(path);
        ASSERT_TRUE(library);
        EXPECT_EQ(column(*library, "PRAGMA integrity_check"), QStringList{"ok"});
        EXPECT_EQ(column(*library, songs::albumNamesOfGenre("électro")), QStringList{"Tester - Électro"});
        EXPECT_EQ(column(*library, "SELECT Album FROM Song WHERE Mood = 'CALM'"), (QStringList{"Ñu", "Ñu"}));
        ASSERT_TRUE(library->Execute(trackInsert("Ohne", 1)));
        EXPECT_EQ(column(*library, "SELECT ID FROM Song WHERE Album = 'Ohne'"), QStringList{"17"});
        ASSERT_TRUE(library->Execute("DELETE FROM Song WHERE Album = 'Ohne'"));
    }
    Stock stock(path);
    for (const char* text :
         {"Song WHERE Genre", "Song WHERE DisplayName", "Settings WHERE v14", "Playlist WHERE Playlist"})
        EXPECT_EQ(stock.rows(QStringLiteral("SELECT count(*) FROM %1 = 'x'").arg(QLatin1String(text))),
                  QStringList{"error: no such collation sequence: VARLOW_NOCASE"})
            << text << " is declared under the program's collation";
    EXPECT_EQ(
        stock.rows("SELECT count(*) FROM sqlite_master WHERE name IN ('SongRank', 'SongArtist', 'MyMood')"),
        QStringList{"3"});
    const QStringList after = contents(path);
    EXPECT_EQ(after.mid(0, after.size() - 1), before.mid(0, before.size() - 1));
    EXPECT_EQ(after.back(), "Song|17") << "an ID is never given out twice";

    // Brought over once: the next opening changes nothing.
    const QByteArray converted = bytesOf(path);
    EXPECT_TRUE(db::Database::OpenDatabase(path));
    EXPECT_EQ(bytesOf(path), converted);
}

// One the user may not write stays as it is, and is read as older versions read it.
TEST(TextCollation, AnOlderLibraryThatCannotBeWrittenIsReadAsBefore) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_NO_FATAL_FAILURE(writeOlderLibrary(path));
    ::chmod(QFile::encodeName(path).constData(), 0444);
    const QByteArray original = bytesOf(path);
    {
        const testenv::AsOrdinaryUser user;
        auto library = db::Database::OpenDatabase(path);
        ASSERT_TRUE(library);
        for (const QString& album : albums)
            EXPECT_EQ(column(*library, songs::albumTracks(displayName(album)), 1),
                      (QStringList{album + " 1", album + " 2"}))
                << qPrintable(album);
        EXPECT_EQ(column(*library, songs::albumNamesOfGenre("électro")), QStringList{"Tester - Électro"});
    }
    EXPECT_EQ(bytesOf(path), original);
}

// The conversion ends in one commit: killed there, or refused there, it leaves the file as
// it was (the next opening rolls back what a killed process left).
TEST(TextCollation, AnInterruptedConversionLeavesTheLibraryAsItWas) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_NO_FATAL_FAILURE(writeOlderLibrary(path));
    const QByteArray original = bytesOf(path);
    const QStringList before = contents(path);
    ASSERT_EQ(bytesOf(path), original);

    const auto openForConversion = [&path] {
        QString error;
        auto connection = db::Connection::open(path, db::Connection::Mode::Existing, &error);
        // Pages go to the file before the commit, so an interruption must undo them.
        if (connection) connection->execute(QStringLiteral("PRAGMA cache_size = 1"), nullptr);
        return connection;
    };

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto connection = openForConversion();
        if (!connection) _exit(2);
        sqlite3_commit_hook(
            connection->handle(), [](void*) -> int { _exit(9); }, nullptr);
        db::upgradeSchema(*connection);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9) << "killed at the commit";
    EXPECT_TRUE(QFile::exists(path + "-journal"));
    EXPECT_EQ(contents(path), before);
    EXPECT_EQ(bytesOf(path), original);

    const auto connection = openForConversion();
    ASSERT_TRUE(connection);
    sqlite3_commit_hook(
        connection->handle(), [](void*) { return 1; }, nullptr);
    QString error;
    EXPECT_FALSE(db::upgradeSchema(*connection, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bytesOf(path), original);
    // The connection reads the schema the file has, and goes on working.
    sqlite3_commit_hook(connection->handle(), nullptr, nullptr);
    EXPECT_TRUE(db::upgradeSchema(*connection, &error)) << qPrintable(error);
    Stock stock(path);
    EXPECT_EQ(stock.rows("SELECT count(*) FROM Song WHERE Genre = 'x'"),
              QStringList{"error: no such collation sequence: VARLOW_NOCASE"});
}

// Album names as a Turkish collection spells them, the dotted capital I composed and not,
// beside the letters that sort next to it.
QStringList spelledBothWays() {
    QStringList names;
    for (const char* start :
         {"I\u0307", "İ", "I", "ı", "i", "H", "h", "Ş", "S\u0327", "s", "Ö", "O\u0308", "Z"})
        for (const char* rest : {"stanbul", "zmir", "z", "", " Band", "ş"})
            names << QString::fromUtf8(start) + QString::fromUtf8(rest);
    return names;
}

// A track of the album, named in the display name, the artist and the genre.
QString spelledTrack(const QString& name, int track) {
    return QStringLiteral("INSERT INTO Song (Path, DisplayName, Artist, Genre, Title) "
                          "VALUES ('/music/%1/%2.mp3', '%1', '%1', '%1', '%2')")
        .arg(name)
        .arg(track);
}

// Every index lists every row, and each album's tracks are found through the index as a
// full scan of the table finds them.
void expectWholeIndexes(db::Database& library, const QStringList& names) {
    EXPECT_EQ(column(library, "PRAGMA integrity_check").join(u'\n').toStdString(), "ok");
    for (const QString& name : names) {
        const QString quoted = db::SqlQuote(name);
        const QStringList scanned =
            column(library, QStringLiteral("SELECT Title FROM Song NOT INDEXED WHERE DisplayName = '%1' "
                                           "ORDER BY Path")
                                .arg(quoted));
        EXPECT_GE(scanned.size(), 2) << qPrintable(name);
        EXPECT_EQ(column(library, songs::albumTracks(name), 1).size(), scanned.size()) << qPrintable(name);
        EXPECT_EQ(column(library, QStringLiteral("SELECT count(*) FROM Song WHERE Genre = '%1'").arg(quoted))
                      .value(0)
                      .toInt(),
                  scanned.size())
            << qPrintable(name);
    }
}

TEST(TextCollation, NamesSpelledEveryWayLeaveTheIndexesWhole) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    auto library = db::Database::OpenDatabase(path);
    ASSERT_TRUE(library);
    const QStringList names = spelledBothWays();
    ASSERT_TRUE(library->BeginTrans());
    for (int track = 1; track <= 2; ++track)
        for (const QString& name : names)
            ASSERT_TRUE(library->Execute(spelledTrack(name, track)));
    ASSERT_TRUE(library->CommitTrans());
    expectWholeIndexes(*library, names);
}

int collateBackwards(void*, int sizeA, const void* a, int sizeB, const void* b) {
    return -db::textcompare::compareUtf8(static_cast<const char*>(a), sizeA, static_cast<const char*>(b),
                                         sizeB);
}

QStringList userVersion(const QString& path) {
    return Stock(path).rows(QStringLiteral("PRAGMA user_version"));
}

// A library whose indexes were built in another text order (as by a version before this
// order, whose file bears no stamp) is re-indexed when it is opened, once: every row kept,
// and the next opening changes nothing.
TEST(TextCollation, ALibraryInAnotherTextOrderIsReindexedOnce) {
    const QString path = testenv::home() + "/tracks.dat";
    const QStringList names = spelledBothWays();
    {
        Stock other(path);
        sqlite3_create_collation(other.db, db::textCollation, SQLITE_UTF8, nullptr, collateBackwards);
        other.run(QString::fromUtf8(db::schemaSql));
        for (const QString& name : names)
            other.run(spelledTrack(name, 1) + u';' + spelledTrack(name, 2));
    }
    ASSERT_EQ(userVersion(path), QStringList{"0"});
    {
        const auto connection = db::Connection::open(path, db::Connection::Mode::Existing, nullptr);
        ASSERT_TRUE(connection);
        db::Statement check(connection->handle(), QStringLiteral("PRAGMA integrity_check"));
        ASSERT_TRUE(check.next());
        ASSERT_NE(check.text(0), "ok") << "the indexes are out of this version's order";
    }
    const QStringList before = contents(path);
    {
        auto library = db::Database::OpenDatabase(path);
        ASSERT_TRUE(library);
        expectWholeIndexes(*library, names);
    }
    EXPECT_EQ(userVersion(path), QStringList{QString::number(db::textOrderVersion)});
    EXPECT_EQ(contents(path), before);

    const QByteArray reindexed = bytesOf(path);
    EXPECT_TRUE(db::Database::OpenDatabase(path));
    EXPECT_EQ(bytesOf(path), reindexed);
}

// The libraries the program makes are stamped with the order their indexes are in.
TEST(TextCollation, ANewLibraryIsStampedWithItsTextOrder) {
    const QString library = testenv::home() + "/tracks.dat";
    const QString rebuild = testenv::home() + "/tracks.bak";
    ASSERT_TRUE(db::createLibrary(library));
    ASSERT_TRUE(db::createRebuildTemplate(rebuild));
    for (const QString& path : {library, rebuild})
        EXPECT_EQ(userVersion(path), QStringList{QString::number(db::textOrderVersion)}) << qPrintable(path);
}

QString indexText(const QString& path, const QString& index) {
    return Stock(path)
        .rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(index))
        .value(0);
}

// A schema found up to date is not looked at again while the file declares the same, but
// another writer's change to it is seen: an index it dropped is made again, and one it
// defined otherwise (as the previous version defined the Artist index) is made again as
// the schema defines it, every row kept.
TEST(TextCollation, AnIndexAnotherWriterDroppedOrDefinedOtherwiseIsMadeAgain) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    {
        auto library = db::Database::OpenDatabase(path);
        ASSERT_TRUE(library);
        for (const QString& album : albums)
            ASSERT_TRUE(library->Execute(trackInsert(album, 1)));
        ASSERT_TRUE(library->Execute("UPDATE Song SET Rank = ID"));
    }
    const QString schemaArtist = indexText(path, "SongArtist");
    ASSERT_EQ(schemaArtist, "CREATE INDEX SongArtist ON Song (Artist, ID, Rank)");
    const QStringList before = contents(path);
    {
        Stock other(path);
        sqlite3_create_collation(other.db, db::textCollation, SQLITE_UTF8, nullptr, collateAsOlderVersions);
        other.run("DROP INDEX SongRank; DROP INDEX SongArtist; CREATE INDEX SongArtist ON Song (Artist);");
    }
    {
        auto library = db::Database::OpenDatabase(path);
        ASSERT_TRUE(library);
        EXPECT_EQ(column(*library, "PRAGMA integrity_check"), QStringList{"ok"});
        const QStringList plan =
            column(*library, "EXPLAIN QUERY PLAN " + db::dialect::translate(songs::topArtists()), 3);
        EXPECT_TRUE(plan.join(u'\n').contains("COVERING INDEX SongArtist")) << qPrintable(plan.join(u'\n'));
    }
    EXPECT_EQ(indexText(path, "SongArtist"), schemaArtist);
    EXPECT_EQ(indexText(path, "SongRank"), "CREATE INDEX SongRank ON Song (Rank)");
    EXPECT_EQ(contents(path), before);
}

// Every row of the query as the library's own connection reads it, columns joined by "|",
// the file's schema left as it is.
QStringList rowsAsIs(const QString& path, const QString& sql) {
    const auto connection = db::Connection::open(path, db::Connection::Mode::Existing, nullptr);
    db::Statement query(connection->handle(), db::dialect::translate(sql));
    QStringList rows;
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.columnCount(); ++i)
            columns << query.text(i);
        rows << columns.join(u'|');
    }
    EXPECT_TRUE(query.error().isEmpty()) << qPrintable(query.error());
    return rows;
}

// The Artist index carries Rank so that the plays are summed from the index alone, and ID
// before it to keep each artist's rows in the order they had, so the artists' order, their
// ties, the spelling shown for an artist written in several ways and the rows a random
// order visits are those of the index on Artist alone.
TEST(TextCollation, TheArtistIndexKeepsEveryOrderOfTheArtistsRows) {
    const QString current = testenv::home() + "/current.dat";
    const QString previous = testenv::home() + "/previous.dat";
    const QList<std::pair<QString, QString>> rows = {
        {"abba", "5"},  {"Zed", "2"}, {"ABBA", "1"}, {"Mo", "6"}, {"zed", "4"}, {"Abba", "NULL"},
        {"mo", "NULL"}, {"Cy", "3"},  {"ZED", "0"},  {"cy", "3"}, {"Él", "1"},  {"él", "5"}};
    for (const QString& path : {current, previous}) {
        ASSERT_TRUE(db::createLibrary(path));
        const auto connection = db::Connection::open(path, db::Connection::Mode::Existing, nullptr);
        ASSERT_TRUE(connection);
        for (int i = 0; i < rows.size(); ++i)
            ASSERT_TRUE(connection->execute(QStringLiteral("INSERT INTO Song (Artist, Rank, AlbumArt) "
                                                           "VALUES ('%1', %2, 'cover%3.jpg')")
                                                .arg(rows[i].first, rows[i].second)
                                                .arg(i),
                                            nullptr));
    }
    {
        const auto connection = db::Connection::open(previous, db::Connection::Mode::Existing, nullptr);
        ASSERT_TRUE(connection->execute("DROP INDEX SongArtist", nullptr));
        ASSERT_TRUE(connection->execute("CREATE INDEX SongArtist ON Song (Artist)", nullptr));
    }
    for (const QString& sql :
         {songs::topArtists(), songs::artistsByPlays(), QStringLiteral("SELECT DISTINCT Artist FROM Song"),
          QStringLiteral("SELECT Artist, count(*) FROM Song GROUP BY Artist")})
        EXPECT_EQ(rowsAsIs(current, sql), rowsAsIs(previous, sql)) << qPrintable(sql);
    for (const char* artist : {"abba", "zed", "EL"}) {
        const std::vector<double> draws = {0.7, 0.2, 0.9, 0.4};
        vbrandom::script(draws);
        const QStringList fromCurrent = rowsAsIs(current, songs::randomCoverOf(artist));
        vbrandom::script(draws);
        EXPECT_EQ(fromCurrent, rowsAsIs(previous, songs::randomCoverOf(artist))) << qPrintable(artist);
    }
}

} // namespace

namespace {

// Texts whose order under the collation puts them near the prefixes below, or folds them.
const QStringList genres = {"Rock",
                            "rock 'n' roll",
                            "ROCKABILLY",
                            "Rocó",
                            "Róck",
                            "Electro",
                            "Électro",
                            "E\u0301lectro",
                            "Straße",
                            "STRASSE",
                            "a&b",
                            "a'b",
                            "a(b",
                            "Zz",
                            "{",
                            "~x",
                            "",
                            "Ärger",
                            "q\u0301x",
                            "rock\u0301",
                            "Rock & Roll",
                            "rockx\u00e9"};

TEST(LikeThroughIndexes, FindsWhatLikeMatches) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    auto library = db::Database::OpenDatabase(path);
    ASSERT_TRUE(library);
    for (const QString& genre : genres)
        ASSERT_TRUE(library->Execute(
            QStringLiteral("INSERT INTO Song (Genre, Path) VALUES ('%1', '%1')").arg(db::SqlQuote(genre))));
    ASSERT_TRUE(library->Execute("INSERT INTO Song (Genre, Path) VALUES (NULL, NULL)"));
    const char* patterns[] = {"rock",     "ROCK*", "roc?",       "ro*k", "*rock*", "électro", "É*", "e*",
                              "E\u0301*", "a&*",   "a'*",        "a?b",  "straße", "stra*",   "~*", "*",
                              "?",        "z*",    "rock 'n' *", "{*",   "rock*é", "q*",      ""};
    for (const char* utf8 : patterns) {
        const QString pattern = QString::fromUtf8(utf8);
        QStringList expected;
        for (const QString& genre : genres)
            if (db::textcompare::LikePattern(pattern).matches(genre)) expected << genre;
        for (const char* searched : {"Genre", "Path"}) {
            QStringList found = column(*library, QStringLiteral("SELECT Genre FROM Song WHERE %1 LIKE '%2'")
                                                     .arg(QLatin1String(searched), db::SqlQuote(pattern)));
            found.sort();
            expected.sort();
            EXPECT_EQ(found.join(u'|'), expected.join(u'|')) << searched << " LIKE " << utf8;
        }
    }
}

QString plan(db::Database& library, const QString& sql) {
    return column(library, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, 3).join(u'\n');
}

TEST(LikeThroughIndexes, PatternsWithAFixedStartUseTheIndex) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    auto library = db::Database::OpenDatabase(path);
    ASSERT_TRUE(library);
    EXPECT_TRUE(plan(*library, songs::albumNamesOfGenre("Rock")).contains("INDEX SongGenre (Genre=?)"));
    EXPECT_TRUE(plan(*library, songs::albumNamesOfGenre("Électro")).contains("INDEX SongGenre (Genre=?)"));
    EXPECT_TRUE(
        plan(*library, songs::albumNamesOfGenre("Ro*")).contains("INDEX SongGenre (Genre>? AND Genre<?)"));
    EXPECT_FALSE(plan(*library, songs::albumNamesOfGenre("*rock*")).contains("SongGenre"));
}

// Only a LIKE of a text column that stands as a condition of its own is changed; the rest
// are left to LIKE.
TEST(LikeThroughIndexes, OtherUsesOfLikeStayAsWritten) {
    const char* unchanged[] = {
        "SELECT * FROM Song WHERE Genre NOT LIKE 'Rock'",
        "SELECT * FROM Song WHERE Artist || Genre LIKE 'Rock'",
        "SELECT * FROM Song WHERE Genre LIKE 'Rock' ESCAPE '!'",
        "SELECT * FROM Song WHERE Genre LIKE 'Rock' || '*'",
        "SELECT * FROM Song WHERE Rank BETWEEN 1 AND Genre LIKE 'Rock'",
        "SELECT * FROM Song WHERE Title = 'Genre LIKE ''Rock'''",
        "SELECT * FROM Song WHERE Genre LIKE '*Rock'",
        "SELECT * FROM Song WHERE lower(Genre) LIKE 'rock'",
        "SELECT * FROM Song WHERE Rank LIKE '1*'", // a number: 10 is not between '1' and '2'
        "SELECT * FROM Song WHERE Path LIKE '/music/*'",
    };
    for (const char* sql : unchanged)
        EXPECT_EQ(db::dialect::translate(QString::fromUtf8(sql)), QString::fromUtf8(sql));
    EXPECT_EQ(
        db::dialect::translate("select * from song where (genre like 'Jazz' or Song.genre like 'Bo''s*')"),
        "select * from song where ((genre = 'Jazz' COLLATE VARLOW_NOCASE AND genre like 'Jazz') or "
        "(Song.genre >= 'bo''s' COLLATE VARLOW_NOCASE AND Song.genre < 'bo''t' COLLATE VARLOW_NOCASE AND "
        "Song.genre like 'Bo''s*'))");
}

} // namespace
