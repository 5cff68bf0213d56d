/*
 * Tests the library's SQLite database layer through its public calls. Covers quoting, opening,
 * refusing and upgrading library files, and the connection kept between opens. Also covers
 * creating libraries and templates, rebuild copies, single-statement Execute, transactions, the
 * dialect's TOP, Rnd, Now and TimeValue, and the ReadTexts, ReadRows and CountRows shortcuts. Each
 * test works on files under testenv::home(). Some tests hold a second raw sqlite3 connection to
 * play another program taking locks or changing the file. Helpers open a library, read one value
 * or list its tables and indexes, so most checks compare plain strings.
 */
#include "platform/db/database.h"
#include "platform/random/random.h"
#include "tests/platform/db/fixturelibrary.h"
#include "tests/support/testenv.h"

#include <cstdio>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTime>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Opens the library and records a non-fatal failure carrying the path and the error text when the
// open fails; it still returns the null pointer in that case, so callers that need a library go on
// with ASSERT_TRUE.
std::unique_ptr<db::Database> openLibrary(const QString& path) {
    QString error;
    auto library = db::Database::OpenDatabase(path, &error);
    EXPECT_TRUE(library) << qPrintable(path) << ": " << qPrintable(error);
    return library;
}

// Reads field 0 of the first row as text; when the statement cannot be opened it returns the
// marker "<no recordset>", so an expectation fails with a readable value instead of a crash.
QString firstValue(db::Database& library, const QString& sql) {
    const auto rs = library.OpenRecordset(sql);
    return rs ? rs->text(0) : QStringLiteral("<no recordset>");
}

// ORDER BY type DESC lists every table before every index, because 'table' sorts after 'index',
// and each group by name; a new library therefore reads AlbumPlaylist, Playlist, Settings, Song,
// then SongArtist to SongRootPath.
QStringList tablesOf(db::Database& library) {
    QStringList names;
    const auto rs = library.OpenRecordset(
        "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite*' ORDER BY type DESC, name");
    for (; rs && !rs->eof(); rs->MoveNext())
        names << rs->text(0);
    return names;
}

// Table Song and its indexes, as tablesOf lists them.
const QStringList songAndItsIndexes = {"Song",     "SongArtist", "SongDisplayName", "SongGenre",
                                       "SongPath", "SongRank",   "SongRootPath"};

// Uses ASSERT inside a void helper, which only leaves this function; callers wrap it in
// ASSERT_NO_FATAL_FAILURE so a file that cannot be written stops the test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The last case shows that double quotes, ampersands and the LIKE and wildcard characters %, _, *
// and ? pass through untouched; only each apostrophe becomes two, so "''" grows to four.
TEST(SqlQuote, DoublesEveryApostropheAndNothingElse) {
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"Abba", "Abba"},
        {"Don't", "Don''t"},
        {"''", "''''"},
        {"'a' \"b\" && % _ * ?", "''a'' \"b\" && % _ * ?"},
    };
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(db::SqlQuote(text), quoted) << qPrintable(text);
}

// The path's folder is never made, so the open must fail without creating either the folder or the
// file, and its message must quote the full path.
TEST(OpenDatabase, MissingFileIsAnErrorAndIsNotCreated) {
    const QString path = testenv::home() + "/Documents/Varlow/tracks.dat";
    QString error;
    EXPECT_FALSE(db::Database::OpenDatabase(path, &error));
    EXPECT_TRUE(error.contains(path)) << qPrintable(error);
    EXPECT_FALSE(QFileInfo::exists(path));
    // A path that names an existing folder is refused as well.
    EXPECT_FALSE(db::Database::OpenDatabase(testenv::home(), &error)); // a folder
}

// Three kinds of non-library file are tried: plain text, a zero-length file, and a real SQLite
// file whose Song table was dropped; each must be refused with an error and keep its bytes
// unchanged.
TEST(OpenDatabase, FilesThatAreNotALibraryAreRefusedAndLeftAlone) {
    const QString text = testenv::home() + "/notes.dat";
    const QString empty = testenv::home() + "/empty.dat";
    const QString other = testenv::home() + "/other.dat";
    ASSERT_NO_FATAL_FAILURE(
        writeFile(text, "This is not a database, but it is long enough to look like one."));
    ASSERT_NO_FATAL_FAILURE(writeFile(empty, ""));
    // An SQLite file without the library's tables.
    ASSERT_TRUE(db::createLibrary(other));
    // Dropping Song is what turns a freshly created library into a file the open must refuse.
    openLibrary(other)->Execute("DROP TABLE Song");
    for (const QString& path : {text, empty, other}) {
        // Snapshots the bytes before the open; a file that cannot be read counts as empty, and the
        // comparison below then shows whether the failed open wrote anything.
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QString error;
        EXPECT_FALSE(db::Database::OpenDatabase(path, &error)) << qPrintable(path);
        EXPECT_FALSE(error.isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << qPrintable(path);
    }
}

// A library that another program holds is named so, and waited for once: a run of opens
// (start-up has a dozen) gives up at once after the first wait, until one gets through.
TEST(OpenDatabase, ALibraryInUseIsNamedAndWaitedForOnce) {
    // The second connection opened here takes an exclusive lock with hold() and drops it with
    // release(), standing in for another program holding the file.
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_NO_FATAL_FAILURE(fixture::create(path));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const auto hold = [&] {
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    };
    const auto release = [&] { sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr); };
    const QString inUse = "Could not open '" + path + "': The library is in use by another program.";

    // The first open against the held file must wait at least 1500 ms before giving up with the
    // in-use message.
    hold();
    QElapsedTimer clock;
    clock.start();
    QString error;
    EXPECT_FALSE(db::Database::OpenDatabase(path, &error));
    EXPECT_EQ(error, inUse);
    EXPECT_GE(clock.restart(), 1500);
    // Five further opens while the lock stays must each fail at once: all five together take under
    // 500 ms, which the restart of the clock measures from the end of the first wait.
    for (int open = 0; open < 5; ++open) {
        EXPECT_FALSE(db::Database::OpenDatabase(path, &error));
        EXPECT_EQ(error, inUse);
    }
    EXPECT_LT(clock.restart(), 500);

    // A successful open ends the run of quick failures, so the next open against a held file waits
    // its full 1500 ms again.
    release();
    EXPECT_TRUE(openLibrary(path));
    hold();
    clock.restart();
    EXPECT_FALSE(db::Database::OpenDatabase(path, &error));
    EXPECT_GE(clock.elapsed(), 1500);
    release();
    sqlite3_close_v2(other);
}

// A library found up to date is not checked again while its file stays as it was, yet an
// open still tells a library another program holds, and one changed since is checked again.
TEST(OpenDatabase, ALibraryCheckedBeforeIsStillHeldAndCheckedWhenChanged) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_NO_FATAL_FAILURE(fixture::create(path));
    // Pauses 2100 ms between writing the file and the first open; the skipped check that the test
    // relies on is tied to the file staying as it was from here on.
    QThread::msleep(2100);
    // This open checks the library; the next one should not need to, yet must still read Song.
    ASSERT_TRUE(openLibrary(path)); // checked
    {
        const auto library = openLibrary(path);
        ASSERT_TRUE(library);
        EXPECT_TRUE(library->ReadRows("SELECT ID FROM Song"));
    }
    // Even with the check skipped, an open must still see the exclusive lock another connection
    // holds and name it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QString error;
    EXPECT_FALSE(db::Database::OpenDatabase(path, &error));
    EXPECT_EQ(error, "Could not open '" + path + "': The library is in use by another program.");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    // Dropping the SongRank index changes the file, so the next open must check it again and
    // recreate the index, which the count of 1 below proves.
    ASSERT_EQ(sqlite3_exec(other, "DROP INDEX SongRank", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(other);
    ASSERT_TRUE(openLibrary(path));
    EXPECT_EQ(firstValue(*openLibrary(path), "SELECT count(*) FROM sqlite_master WHERE name = 'SongRank'"),
              "1");
}

// The connection an operation leaves is kept for the next open of the same file, unchanged
// since; nothing of the operation before reaches the next one: not a transaction it left
// open, not a setting it changed, and not the file it read once another has taken its name.
TEST(OpenDatabase, AConnectionKeptForTheNextOpenCarriesNothingOver) {
    const QString path = testenv::home() + "/tracks.dat";
    const QString song = "SELECT count(*) FROM Song";
    ASSERT_NO_FATAL_FAILURE(fixture::create(path));
    QThread::msleep(2100);
    // Counts the songs once, so later opens that reuse the kept connection can be compared against
    // this number.
    const QString songsBefore = firstValue(*openLibrary(path), song);
    {
        // Leaves a transaction open with an inserted row when the library goes out of scope; the
        // count below shows the row was rolled back instead of reaching the next open.
        const auto library = openLibrary(path);
        ASSERT_TRUE(library->BeginTrans());
        ASSERT_TRUE(library->Execute("INSERT INTO Song (Path) VALUES ('/music/left.mp3')"));
    }
    EXPECT_EQ(firstValue(*openLibrary(path), song), songsBefore);
    {
        const auto library = openLibrary(path);
        // Changes the cache size on the kept connection; the next open must read SQLite's default
        // of -2000 instead of 64.
        ASSERT_TRUE(library->Execute("PRAGMA cache_size = 64"));
    }
    EXPECT_EQ(firstValue(*openLibrary(path), "PRAGMA cache_size"), "-2000");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // BEGIN EXCLUSIVE succeeds only if no connection still holds a lock on the file, so this
    // proves the kept connection released everything.
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK)
        << "a lock was left on the library";
    sqlite3_close_v2(other);

    // Builds a second fixture library with one extra song, to be moved over the old file's name.
    const QString replacement = testenv::home() + "/replacement.dat";
    ASSERT_NO_FATAL_FAILURE(fixture::create(replacement));
    {
        const auto library = openLibrary(replacement);
        ASSERT_TRUE(library->Execute("INSERT INTO Song (Path) VALUES ('/music/new.mp3')"));
    }
    // Opening the old file first leaves its connection kept for the next open of that path.
    ASSERT_TRUE(openLibrary(path)); // kept for the next open of the old file
    // std::rename replaces the old file by name; the kept connection still refers to the old one,
    // so the open after the pause must notice and open the new file.
    ASSERT_EQ(std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()),
              0);
    QThread::msleep(2100);
    // The replacement has one more song than the original fixture, so reading songsBefore + 1
    // proves the new file was read instead of the kept connection's.
    EXPECT_EQ(firstValue(*openLibrary(path), song), QString::number(songsBefore.toInt() + 1));
}

// A library of an older version: a Settings table without some columns, no AlbumPlaylist
// table, and a column that is no longer used.
void writeOlderLibrary(const QString& path) {
    // Writes the older layout with raw SQLite so the library code plays no part in building it.
    sqlite3* older = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &older,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    const char* script =
        "CREATE TABLE Song (ID INTEGER PRIMARY KEY AUTOINCREMENT, Path TEXT, RootPath TEXT, DisplayName TEXT,"
        " Title TEXT, Artist TEXT, Album TEXT, Genre TEXT, TrackNo TEXT, Dated TEXT, Comment TEXT,"
        " AlbumArt TEXT, Rank INTEGER, Skip TEXT);"
        "INSERT INTO Song (Path, DisplayName, Title) VALUES ('/music/a.mp3', 'Band - Album', 'Song');"
        "CREATE TABLE Settings (Setting TEXT, Val1 TEXT, Val2 TEXT, Val3 TEXT, Val4 TEXT, Val5 TEXT,"
        " Colours TEXT, Fonts TEXT, v12 TEXT, v13 TEXT, v14 TEXT, v15 TEXT, v17 TEXT, v18 TEXT, v19 TEXT,"
        " v20 TEXT, spare TEXT, sp2 TEXT, sp3 TEXT, Val6 TEXT, Article INTEGER, OldColumn TEXT);"
        "INSERT INTO Settings VALUES ('3000', '200', '255', 'True', 'False', 'None', '0', '65535', '12', '9',"
        " 'JukeMode', 'True', 'True', 'Metal', 'True', 'True', 'False', '', 'True', '/music', 1, 'kept');"
        "CREATE TABLE Playlist (Playlist TEXT, Path TEXT, Title TEXT, Label TEXT, Image TEXT);"
        "INSERT INTO Playlist VALUES ('Party', '/music/a.mp3', 'Song', 'Band', NULL);";
    EXPECT_EQ(sqlite3_exec(older, script, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(older);
}

// An older library gets the tables and columns it lacks, Settings columns with the
// template's values; nothing it holds is lost. One that cannot be written is read as it is.
TEST(OpenDatabase, AnOlderLibraryIsBroughtUpToTheSchema) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_NO_FATAL_FAILURE(writeOlderLibrary(path));

    const auto library = openLibrary(path);
    ASSERT_TRUE(library);
    // v16 and wmp are columns the older Settings lacks; they arrive with the template's values 50
    // and "False".
    EXPECT_EQ(firstValue(*library, "SELECT v16 FROM Settings"), "50");
    EXPECT_EQ(firstValue(*library, "SELECT wmp FROM Settings"), "False");
    // Concatenating five columns checks in one read that old values, including the extra
    // OldColumn, survived the upgrade: "3000" + "/music" + "JukeMode" + "Metal" + "kept".
    EXPECT_EQ(firstValue(*library, "SELECT Setting || Val6 || v14 || v18 || OldColumn FROM Settings"),
              "3000/musicJukeModeMetalkept");
    EXPECT_EQ(firstValue(*library, "SELECT count(*) FROM Settings"), "1");
    EXPECT_EQ(firstValue(*library, "SELECT count(*) FROM AlbumPlaylist"), "0");
    EXPECT_EQ(firstValue(*library, "SELECT Title FROM Song"), "Song");
    EXPECT_EQ(firstValue(*library, "SELECT Playlist FROM Playlist"), "Party");
    // The added columns compare as the schema says.
    ASSERT_TRUE(library->Execute("UPDATE Settings SET v16 = 7, wmp = 'TRUE'"));
    EXPECT_EQ(firstValue(*library, "SELECT count(*) FROM Settings WHERE wmp = 'true'"), "1");

    const QString readOnly = testenv::home() + "/older.dat";
    ASSERT_NO_FATAL_FAILURE(writeOlderLibrary(readOnly));
    ::chmod(QFile::encodeName(readOnly).constData(), 0444);
    {
        // The older file is made mode 0444 before this; inside the AsOrdinaryUser scope the open
        // must still succeed and read the old values as they are.
        const testenv::AsOrdinaryUser user;
        const auto older = openLibrary(readOnly);
        ASSERT_TRUE(older);
        EXPECT_EQ(firstValue(*older, "SELECT v14 FROM Settings"), "JukeMode");
    }
}

TEST(OpenDatabase, AnyCharacterInThePath) {
    // The path holds an apostrophe, percent sign, hash, question mark, ampersand, parentheses and
    // accented letters, each of which must reach the file system unchanged.
    const QString path = testenv::home() + "/Ann's 100% #1 ?music& (Été)/tracks.dat";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QString error;
    ASSERT_TRUE(db::createLibrary(path, &error)) << qPrintable(error);
    const auto library = openLibrary(path);
    ASSERT_TRUE(library);
    // "Normal" is the template's v14 value, so reading it shows the library was created from the
    // template and opened at this path.
    EXPECT_EQ(firstValue(*library, "SELECT v14 FROM Settings"), "Normal");
}

TEST(CreateLibrary, AllTablesAndOneSettingsRowAndNeverOverwrites) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    auto library = openLibrary(path);
    // A new library holds the three tables besides Song, then Song and its six indexes, in the
    // order tablesOf gives.
    EXPECT_EQ(tablesOf(*library), (QStringList{"AlbumPlaylist", "Playlist", "Settings"} + songAndItsIndexes));
    EXPECT_EQ(firstValue(*library, "SELECT count(1) FROM Settings"), "1");
    EXPECT_EQ(firstValue(*library, "SELECT count(1) FROM Song"), "0");

    ASSERT_TRUE(library->Execute("UPDATE Settings SET v16 = 7"));
    library->Close();
    QString error;
    // Creating over an existing library must fail with an error rather than overwrite it, and
    // createRebuildTemplate must refuse the path too; v16 still reading 7 proves the file was left
    // alone.
    EXPECT_FALSE(db::createLibrary(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(db::createRebuildTemplate(path));
    EXPECT_EQ(firstValue(*openLibrary(path), "SELECT v16 FROM Settings"), "7");
}

// The library in memory is the one createLibrary writes, and writes no file.
TEST(CreateLibrary, InMemoryLikeANewFile) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    const auto onDisk = openLibrary(path);
    const auto inMemory = db::Database::OpenNewInMemory();
    ASSERT_TRUE(inMemory);
    EXPECT_EQ(tablesOf(*inMemory), tablesOf(*onDisk));
    auto settings = [](db::Database& library) {
        QStringList values;
        auto row = library.OpenRecordset("SELECT * FROM Settings");
        for (int i = 0; row && i < row->fieldCount(); ++i)
            values << row->text(i);
        return values;
    };
    EXPECT_EQ(settings(*inMemory), settings(*onDisk));
    // 23 fields is the full Settings row, the same count as the template's defaults checked
    // further down.
    EXPECT_EQ(settings(*inMemory).size(), 23);
    EXPECT_EQ(firstValue(*inMemory, "SELECT count(1) FROM Song"), "0");
    // The in-memory library must leave no file behind: the home folder still holds only
    // tracks.dat.
    EXPECT_EQ(QDir(testenv::home()).entryList(QDir::Files), QStringList{"tracks.dat"});
}

TEST(CreateLibrary, FailureLeavesNoFile) {
    const QString path = testenv::home() + "/no such folder/tracks.dat";
    // The parent folder does not exist, so creation fails and no partial file may appear.
    EXPECT_FALSE(db::createLibrary(path));
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The templates the build writes beside the program.
TEST(Templates, LibraryTemplateHoldsTheDefaultSettingsRow) {
    // VARLOW_PROGRAM_DIR comes from the build and points at the folder where the templates were
    // written.
    const auto library = openLibrary(QStringLiteral(VARLOW_PROGRAM_DIR) + "/tracks.dat");
    ASSERT_TRUE(library);
    EXPECT_EQ(tablesOf(*library), (QStringList{"AlbumPlaylist", "Playlist", "Settings"} + songAndItsIndexes));
    EXPECT_EQ(firstValue(*library, "SELECT count(1) FROM Song"), "0");
    EXPECT_EQ(firstValue(*library, "SELECT count(1) FROM Playlist"), "0");
    const auto rs = library->OpenRecordset("SELECT * FROM Settings");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 1);
    // Every Settings column with its default; v16 and Article are integers and all others are
    // text, and the loop checks both value and storage class.
    const std::pair<const char*, QVariant> defaults[] = {
        {"Setting", "2300"}, {"Val1", "140"},  {"Val2", "12556358"},   {"Val3", "False"},
        {"Val4", "True"},    {"Val5", ""},     {"Colours", "7823400"}, {"Fonts", "16777215"},
        {"v12", "10"},       {"v13", "10"},    {"v14", "Normal"},      {"v15", "False"},
        {"v16", 50},         {"v17", "False"}, {"v18", "Default"},     {"v19", "False"},
        {"v20", "False"},    {"wmp", "False"}, {"spare", "True"},      {"sp2", ""},
        {"sp3", "False"},    {"Val6", ""},     {"Article", 0},
    };
    EXPECT_EQ(rs->fieldCount(), int(std::size(defaults)));
    for (const auto& [column, value] : defaults) {
        const db::Value stored = rs->field(column);
        ASSERT_TRUE(stored.has_value()) << column;
        EXPECT_EQ(stored->toString(), value.toString()) << column;
        // Compares only whether each value is a string, so an integer stored as text, or text
        // stored as a number, fails here even though toString() matches.
        EXPECT_EQ(stored->typeId() == QMetaType::QString, value.typeId() == QMetaType::QString) << column;
    }
}

TEST(Templates, RebuildTemplateHoldsAnEmptySongOnly) {
    const auto rebuild = openLibrary(QStringLiteral(VARLOW_PROGRAM_DIR) + "/tracks.bak");
    ASSERT_TRUE(rebuild);
    // The rebuild template holds Song and its indexes and nothing else, so a rebuild copies the
    // other tables in itself.
    EXPECT_EQ(tablesOf(*rebuild), songAndItsIndexes);
    EXPECT_EQ(firstValue(*rebuild, "SELECT count(1) FROM Song"), "0");
}

TEST(Rebuild, IdsStartAfreshInTheRebuiltFileAndKeptTablesKeepTheirRows) {
    const QString library = testenv::home() + "/tracks.dat";
    const QString scratch = testenv::home() + "/temp.dat";
    ASSERT_NO_FATAL_FAILURE(fixture::create(library));
    ASSERT_TRUE(db::createRebuildTemplate(scratch));

    const auto old = openLibrary(library);
    // The fixture has 10 songs; after they are deleted, the next insert still gets ID 11, because
    // the Song ID is AUTOINCREMENT and never reuses a number within one file.
    ASSERT_TRUE(old->Execute("Delete * from Song"));
    ASSERT_TRUE(old->Execute("INSERT INTO Song (Title) VALUES ('x')"));
    EXPECT_EQ(firstValue(*old, "SELECT ID FROM Song"), "11"); // an ID is never given out twice in one file

    const auto rebuilt = openLibrary(scratch);
    // Copies each kept table from the old file with the dialect's SELECT INTO ... IN form;
    // SqlQuote keeps an apostrophe in the path from ending the string.
    for (const QString table : {"Settings", "Playlist", "AlbumPlaylist"}) {
        QString error;
        EXPECT_TRUE(rebuilt->Execute(
            "SELECT * INTO " + table + " FROM " + table + " IN '" + db::SqlQuote(library) + "';", &error))
            << qPrintable(error);
    }
    ASSERT_TRUE(rebuilt->Execute("INSERT INTO Song (Title) VALUES ('x')"));
    // The rebuilt file has its own Song counter, so its first ID is 1 even though the old file has
    // reached 11.
    EXPECT_EQ(firstValue(*rebuilt, "SELECT ID FROM Song"), "1");
    EXPECT_EQ(firstValue(*rebuilt, "SELECT count(1) FROM Playlist"), "4");
    // The copied tables compare as the schema says: paths exactly, names without case.
    EXPECT_EQ(firstValue(*rebuilt, "SELECT count(1) FROM Playlist where Playlist = 'PARTY'"), "3");
    // Upper-casing a fixture path must match no row, because Path compares exactly while Playlist
    // names match 'PARTY' without regard to case.
    EXPECT_EQ(firstValue(*rebuilt, "SELECT count(1) FROM Playlist where Path = '" +
                                       db::SqlQuote(fixture::annTrack1.toUpper()) + "'"),
              "0");
}

TEST(Rebuild, CopyFailuresChangeNothing) {
    const QString library = testenv::home() + "/Ann's tracks.dat";
    const QString scratch = testenv::home() + "/temp.dat";
    ASSERT_NO_FATAL_FAILURE(fixture::create(library));
    ASSERT_TRUE(db::createRebuildTemplate(scratch));
    const auto rebuilt = openLibrary(scratch);
    const QString missing = testenv::home() + "/gone.dat";
    // Each statement fails for its own reason: missing source file, target table already present,
    // a table the rebuild does not know, a source table absent, or a path whose apostrophe was not
    // doubled.
    const QString failing[] = {
        "SELECT * INTO Settings FROM Settings IN '" + db::SqlQuote(missing) + "';",
        "SELECT * INTO Song FROM Song IN '" + db::SqlQuote(library) + "';",            // exists already
        "SELECT * INTO Extra FROM Extra IN '" + db::SqlQuote(library) + "';",          // not a table of ours
        "SELECT * INTO Settings FROM NoSuchTable IN '" + db::SqlQuote(library) + "';", // not in the old file
        "SELECT * INTO Settings FROM Settings IN '" + library + "';", // apostrophe not doubled
    };
    for (const QString& sql : failing) {
        QString error;
        EXPECT_FALSE(rebuilt->Execute(sql, &error)) << qPrintable(sql);
        EXPECT_FALSE(error.isEmpty());
        // After each failure the scratch file must still hold only Song and its indexes, so no
        // partly made table remains.
        EXPECT_EQ(tablesOf(*rebuilt), songAndItsIndexes) << qPrintable(sql);
    }
    // A failed copy from a missing file must not create that file.
    EXPECT_FALSE(QFileInfo::exists(missing));
    // The scratch file is still usable: the source was detached after every attempt.
    EXPECT_TRUE(rebuilt->Execute("SELECT * INTO Settings FROM Settings IN '" + db::SqlQuote(library) + "';"));
}

TEST(Execute, OneActionQueryAtATime) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_NO_FATAL_FAILURE(fixture::create(path));
    const auto library = openLibrary(path);
    QString error;
    // Three statements are refused: two statements in one string, a SELECT, and an unknown table;
    // the counts below show neither the UPDATE nor the Delete ran.
    EXPECT_FALSE(library->Execute("UPDATE Settings SET v16 = 1; Delete * from Song", &error));
    EXPECT_FALSE(library->Execute("SELECT * FROM Song", &error));
    EXPECT_FALSE(library->Execute("UPDATE NoSuchTable SET x = 1", &error));
    EXPECT_FALSE(error.isEmpty());
    // The fixture's 10 songs and the default v16 of 50 are both unchanged.
    EXPECT_EQ(firstValue(*library, "SELECT count(1) FROM Song"), "10");
    EXPECT_EQ(firstValue(*library, "SELECT v16 FROM Settings"), "50");
}

TEST(Execute, TransactionsCommitOrRollBack) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    const auto library = openLibrary(path);
    ASSERT_TRUE(library->BeginTrans());
    ASSERT_TRUE(library->Execute("INSERT INTO Song (Title) VALUES ('a')"));
    // Rolling back discards the insert, so only the three rows added next are in the final count.
    ASSERT_TRUE(library->Rollback());
    ASSERT_TRUE(library->BeginTrans());
    // Adds three rows through the recordset inside a transaction; AddNew, setField and Update are
    // called in that order for each row.
    const auto rs = library->OpenRecordset("SELECT * FROM Song");
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rs->AddNew());
        rs->setField("Title", QString::number(i));
        ASSERT_TRUE(rs->Update());
    }
    ASSERT_TRUE(library->CommitTrans());
    EXPECT_EQ(firstValue(*openLibrary(path), "SELECT count(1) FROM Song"), "3");
    // The transaction was committed above, so a second commit has nothing to close and returns
    // false.
    EXPECT_FALSE(library->CommitTrans()); // none open
}

TEST(SqlFunctions, RndDrawsFromTheProgramsGenerator) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    const auto library = openLibrary(path);
    ASSERT_TRUE(library->Execute("INSERT INTO Song (Artist, AlbumArt) VALUES ('A', 'first.jpg')"));
    ASSERT_TRUE(library->Execute("INSERT INTO Song (Artist, AlbumArt) VALUES ('A', 'second.jpg')"));
    // Artist 'a' matches both 'A' rows because the column compares without regard to case, and the
    // rows are ordered by one Rnd draw each.
    const QString cover =
        "SELECT TOP 1 AlbumArt FROM Song where artist = 'a'ORDER BY Rnd(TimeValue(Now())*-10000000*ID)";
    // The rows draw in the order the table is read: the smaller draw comes first.
    vbrandom::script({0.9, 0.1});
    // With draws 0.9 then 0.1, first.jpg draws 0.9 and second.jpg draws 0.1, so the smaller draw
    // puts second.jpg first; swapping the draws flips the result.
    EXPECT_EQ(firstValue(*library, cover), "second.jpg");
    vbrandom::script({0.1, 0.9});
    EXPECT_EQ(firstValue(*library, cover), "first.jpg");
    // Clears the script so later tests do not consume scripted draws.
    vbrandom::script({});
}

TEST(SqlFunctions, NowAndTimeValue) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    const auto library = openLibrary(path);
    // TimeValue gives the time as a fraction of a day: 12:00 is 0.5, 06:00 is 0.25, and any date
    // part is dropped.
    EXPECT_EQ(firstValue(*library, "SELECT TimeValue('2024-05-01 12:00:00') FROM Settings"), "0.5");
    EXPECT_EQ(firstValue(*library, "SELECT TimeValue('06:00:00') FROM Settings"), "0.25");
    // A number keeps only its fractional part, so 45000.75 gives 0.75.
    EXPECT_EQ(firstValue(*library, "SELECT TimeValue(45000.75) FROM Settings"), "0.75");
    const double now = firstValue(*library, "SELECT TimeValue(Now()) FROM Settings").toDouble();
    const double expected = QTime::currentTime().msecsSinceStartOfDay() / 86400000.0;
    // Allows two seconds of drift, given as a fraction of the 86400 seconds in a day.
    EXPECT_NEAR(now, expected, 2.0 / 86400); // within two seconds (midnight aside)
    // A string that is not a time makes the statement fail, so no recordset is returned.
    EXPECT_FALSE(library->OpenRecordset("SELECT TimeValue('soon') FROM Settings"));
}

TEST(Top, TiesAtTheLastPlaceAreIncluded) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    const auto library = openLibrary(path);
    for (const int rank : {9, 7, 7, 7, 1})
        ASSERT_TRUE(library->Execute(QStringLiteral("INSERT INTO Song (Rank) VALUES (%1)").arg(rank)));
    // Ranks are 9, 7, 7, 7, 1: TOP 2 descending takes 9 and 7 and then both tying 7s, giving 4;
    // TOP 4 ends on a 7 that the 1 after it does not tie, so it also gives 4.
    const std::pair<QString, int> cases[] = {
        {"SELECT TOP 1 Rank FROM Song ORDER BY Rank DESC", 1},
        {"SELECT TOP 2 Rank FROM Song ORDER BY Rank DESC", 4},
        {"SELECT TOP 4 Rank FROM Song ORDER BY Rank DESC", 4},
        {"SELECT TOP 2 Rank FROM Song", 2},                        // no order: no ties
        {"SELECT DISTINCT TOP 2 Rank FROM Song ORDER BY Rank", 2}, // distinct rows cannot tie
        {"SELECT TOP 0 Rank FROM Song ORDER BY Rank", 0},
    };
    for (const auto& [sql, rows] : cases) {
        const auto rs = library->OpenRecordset(sql);
        ASSERT_TRUE(rs) << qPrintable(sql);
        EXPECT_EQ(rs->RecordCount(), rows) << qPrintable(sql);
        EXPECT_EQ(rs->fieldCount(), 1) << qPrintable(sql);
    }
}

// Ties are told as SQLite orders: names without regard to case, paths exactly, sums and
// several keys as well; the columns that tell them are not fields of the recordset.
TEST(Top, TiesFollowTheOrderOfTheKeys) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    const auto library = openLibrary(path);
    const char* rows[][3] = {{"b", "/b", "3"}, {"B", "/B", "1"}, {"a", "/a", "2"}, {"c", "/c", "2"}};
    for (const auto& [title, file, rank] : rows)
        ASSERT_TRUE(library->Execute(QStringLiteral("INSERT INTO Song (Title, Artist, Path, Rank) "
                                                    "VALUES ('%1', '%1', '%2', %3)")
                                         .arg(title, file, rank)));
    struct Case {
        QString sql;
        int field; // the field read
        QStringList expected;
    };
    // Titles b and B tie by name but not by path; ordering by Title then Rank DESC separates them,
    // so TOP 2 reads a then b, and b's rank 3 comes before B's 1.
    const Case cases[] = {
        {"SELECT TOP 2 Title FROM Song ORDER BY Title", 0, {"a", "b", "B"}},
        {"SELECT TOP 2 Path FROM Song ORDER BY Path", 0, {"/B", "/a"}},
        {"SELECT TOP 1 Title FROM Song ORDER BY Title DESC, Rank", 0, {"c"}},
        {"SELECT TOP 2 Title FROM Song ORDER BY Title, Rank DESC", 0, {"a", "b"}},
        // "b" and "B" are one artist of 4 plays; "a" and "c" tie at 2.
        {"SELECT top 1 artist, sum(Rank) as Goat from Song group by Artist order by sum(Rank) DESC",
         1,
         {"4"}},
        {"SELECT top 2 artist, sum(Rank) as Goat from Song group by Artist order by sum(Rank) DESC",
         1,
         {"4", "2", "2"}},
    };
    for (const auto& [sql, field, expected] : cases) {
        const auto rs = library->OpenRecordset(sql);
        ASSERT_TRUE(rs) << qPrintable(sql);
        QStringList read;
        for (; !rs->eof(); rs->MoveNext())
            read << rs->text(field);
        EXPECT_EQ(read, expected) << qPrintable(sql);
        // Only the grouped queries select two fields; the sort keys used to tell ties must not add
        // fields to the recordset.
        EXPECT_EQ(rs->fieldCount(), sql.contains("Goat") ? 2 : 1) << qPrintable(sql);
    }
}

// CountRows tells what RecordCount tells, without the rows being read out.
TEST(CountRows, AsManyAsTheRecordsetHas) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    const auto library = openLibrary(path);
    // Ann and ANN are one artist under the column's case-insensitive comparison, and the Null
    // artist is a row of its own.
    for (const char* artist : {"'Ann'", "'ANN'", "'Bo'", "NULL", "'Cy'"})
        ASSERT_TRUE(
            library->Execute(QStringLiteral("INSERT INTO Song (Artist, Rank) VALUES (%1, 5)").arg(artist)));
    // All five rows have Rank 5, so TOP 2 ordered by Rank ties through to all five, while TOP 2
    // with no order stops at two; CountRows must agree with RecordCount in both cases.
    for (const QString sql :
         {"Select * FROM Song", "select distinct Artist FROM Song", "SELECT * FROM Song where Artist = 'ann'",
          "SELECT TOP 2 Artist FROM Song ORDER BY Rank", "SELECT TOP 2 Artist FROM Song",
          "select distinct Artist FROM Song;", "SELECT * FROM Song WHERE 1 = 0"}) {
        QString error;
        const std::optional<qint64> counted = library->CountRows(sql, &error);
        ASSERT_TRUE(counted) << qPrintable(sql) << ": " << qPrintable(error);
        EXPECT_EQ(*counted, library->OpenRecordset(sql)->RecordCount()) << qPrintable(sql);
    }
    // Distinct artists are Ann, Bo, Cy and Null, since ANN folds into Ann.
    EXPECT_EQ(library->CountRows("select distinct Artist FROM Song"), 4); // Ann, Bo, Cy and Null
    for (const QString sql : {"SELECT * FROM Nothing", "UPDATE Song SET Rank = 1"}) {
        QString error;
        EXPECT_FALSE(library->CountRows(sql, &error)) << qPrintable(sql);
        EXPECT_FALSE(error.isEmpty()) << qPrintable(sql);
    }
    // An UPDATE given to CountRows must fail without running: no row has Rank 1 afterwards.
    EXPECT_EQ(firstValue(*library, "SELECT count(1) FROM Song WHERE Rank = 1"), "0");
}

namespace {

// A new library whose Song rows hold album names that differ in case, accent and Null,
// and ranks with a Null; the last row's rank is `lastRank`.
std::unique_ptr<db::Database> fiveAlbumRows(int lastRank) {
    const QString path = testenv::home() + "/tracks.dat";
    // Any failed step returns null, so the test's ASSERT_TRUE on the result stops it before use.
    if (!db::createLibrary(path)) return nullptr;
    auto library = openLibrary(path);
    if (!library) return nullptr;
    for (const QString& values :
         {QStringLiteral("'b - B', 3"), QStringLiteral("'A - a', NULL"), QStringLiteral("NULL, 2"),
          QStringLiteral("'\u00c9 - \u00e9', 1"), QStringLiteral("'a - A', %1").arg(lastRank)})
        if (!library->Execute(QStringLiteral("INSERT INTO Song (DisplayName, Rank) VALUES (%1)").arg(values)))
            return nullptr;
    return library;
}

} // namespace

// ReadTexts gives the first field of each row as the recordset's text() gives it.
TEST(ReadTexts, TheFirstFieldOfEveryRowAsText) {
    // Rows are 'b - B' 3, 'A - a' Null, Null 2, 'É - é' 1 and 'a - A' 5; Distinct leaves four
    // names because 'A - a' and 'a - A' differ only in case while the accented name stays apart.
    const auto library = fiveAlbumRows(5);
    ASSERT_TRUE(library);
    for (const QString sql :
         {"SELECT Distinct DisplayName FROM Song ORDER by DisplayName Asc",
          "SELECT Rank FROM Song ORDER BY ID", "SELECT TOP 2 DisplayName FROM Song ORDER BY Rank",
          "SELECT DisplayName FROM Song WHERE 1 = 0"}) {
        QStringList expected;
        for (auto rows = library->OpenRecordset(sql); !rows->eof(); rows->MoveNext())
            expected << rows->text(0);
        EXPECT_EQ(library->ReadTexts(sql), expected) << qPrintable(sql);
    }
    // The four distinct names are Null, 'A - a', 'b - B' and 'É - é'.
    EXPECT_EQ(library->ReadTexts("SELECT Distinct DisplayName FROM Song ORDER by DisplayName Asc")->size(),
              4);
    QString error;
    EXPECT_FALSE(library->ReadTexts("SELECT Nothing FROM Song", &error));
    EXPECT_FALSE(error.isEmpty());
}

// ReadRows gives every field of each row as the recordset's text() gives it, and no row
// past its limit.
TEST(ReadRows, EveryFieldOfTheRowsUpToTheLimit) {
    // With a last rank of 3, two rows share the top rank, so TOP 1 ordered by Rank DESC reads
    // both.
    const auto library = fiveAlbumRows(3);
    ASSERT_TRUE(library);
    for (const QString sql :
         {"SELECT DisplayName, Rank, ID FROM Song Order by Rank desc", "SELECT Rank FROM Song ORDER BY ID",
          "SELECT TOP 1 DisplayName, Rank FROM Song ORDER BY Rank DESC",
          "SELECT DisplayName FROM Song WHERE 1 = 0",
          "SELECT Distinct DisplayName FROM Song ORDER by DisplayName Asc"}) {
        std::vector<QStringList> expected;
        for (auto rows = library->OpenRecordset(sql); !rows->eof(); rows->MoveNext()) {
            QStringList& row = expected.emplace_back();
            for (int i = 0; i < rows->fieldCount(); ++i)
                row << rows->text(i);
        }
        EXPECT_EQ(library->ReadRows(sql), expected) << qPrintable(sql);
        // A limit cuts the rows the recordset would give to their first limit, and a limit past
        // the end leaves them all; the tie case shows the limit also applies to rows that TOP
        // added as ties.
        for (const qsizetype limit : {0, 1, 2}) {
            const auto read = library->ReadRows(sql, limit);
            ASSERT_TRUE(read) << qPrintable(sql);
            // Clamps the limit to the number of expected rows so the iterator never passes the
            // end.
            const auto shown = expected.begin() + std::min<qsizetype>(limit, qsizetype(expected.size()));
            EXPECT_EQ(*read, std::vector<QStringList>(expected.begin(), shown)) << qPrintable(sql) << limit;
        }
    }
    QString error;
    for (const QString sql : {"SELECT Nothing FROM Song", "UPDATE Song SET Rank = 1"}) {
        // A bad column and an action query both fail with an error message.
        EXPECT_FALSE(library->ReadRows(sql, -1, &error)) << qPrintable(sql);
        EXPECT_FALSE(error.isEmpty()) << qPrintable(sql);
    }
}

// ReadTextsBefore ends where the bound sorts under the library's collation: Null and
// numbers sort before any text and are read, a case or accent variant of the bound is
// not, and a blob sorts after every text.
TEST(ReadTexts, BeforeABoundEndsWhereTheBoundSorts) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    const auto library = openLibrary(path);
    // VARLOW_NOCASE is the collation the library registers; the table uses it so the bound is
    // compared the way the library sorts names.
    ASSERT_TRUE(library->Execute("CREATE TABLE Names (Name COLLATE VARLOW_NOCASE)"));
    for (const char* value :
         {"NULL", "''", "12", "'apple'", "'Bee'", "'bee'", "'b\u00e9e'", "'cat'", "x'00'"})
        ASSERT_TRUE(library->Execute(QStringLiteral("INSERT INTO Names VALUES (%1)").arg(value)));
    // Sorted, the rows read Null, 12, '', apple, Bee, bee, bée, cat, then the blob; rowid keeps
    // Bee before bee.
    const QString sql = "SELECT Name FROM Names ORDER BY Name, rowid";
    struct Case {
        const char* bound;
        QStringList read;
    };
    // Reading stops at the first row that does not sort before the bound, with Null read as an
    // empty string. With bound "" it stops at the empty text; with "BEE" at Bee, which equals it
    // without case; with "bée" at bée itself; with "zzz" at the blob.
    for (const Case& c : {Case{"", {"", "12"}}, Case{"BEE", {"", "12", "", "apple"}},
                          Case{"b\u00e9e", {"", "12", "", "apple", "Bee", "bee"}},
                          Case{"zzz", {"", "12", "", "apple", "Bee", "bee", "b\u00e9e", "cat"}}})
        EXPECT_EQ(library->ReadTextsBefore(sql, QString::fromUtf8(c.bound)), c.read) << c.bound;
    QString error;
    // A TOP query is refused by ReadTextsBefore, with an error.
    EXPECT_FALSE(library->ReadTextsBefore("SELECT TOP 2 Name FROM Names ORDER BY Name", "b", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace

// Another program's commit raises the counter; reading it changes nothing, and a WAL file,
// which does not keep it, has none.
TEST(ChangeCounter, RisesWithEveryCommitOfAnotherConnection) {
    const QString path = testenv::home() + "/tracks.dat";
    ASSERT_TRUE(db::createLibrary(path));
    const auto library = openLibrary(path);
    // BEGIN IMMEDIATE keeps any other connection from committing, so two reads inside it must give
    // the same counter.
    ASSERT_TRUE(library->Execute("BEGIN IMMEDIATE"));
    const std::optional<quint32> before = library->ChangeCounter();
    ASSERT_TRUE(before);
    EXPECT_EQ(library->ChangeCounter(), before);
    ASSERT_TRUE(library->CommitTrans());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // A commit made by the raw connection while the library has no transaction open is what must
    // move the counter.
    EXPECT_EQ(sqlite3_exec(other, "UPDATE Settings SET Val6 = 'x'", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(library->Execute("BEGIN IMMEDIATE"));
    const std::optional<quint32> after = library->ChangeCounter();
    ASSERT_TRUE(library->CommitTrans());
    ASSERT_TRUE(after);
    // The counter is compared only for a change, not for an exact step.
    EXPECT_NE(after, before);

    // The WAL journal mode stays set in the file after the raw connection closes, so the library
    // opened next has no counter to read and returns an empty optional.
    EXPECT_EQ(sqlite3_exec(other, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(other);
    EXPECT_FALSE(openLibrary(path)->ChangeCounter());
}
