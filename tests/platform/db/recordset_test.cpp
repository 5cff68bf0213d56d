/*
 * Exercises db::Recordset, as returned by Database::OpenRecordset, over a fresh fixture library
 * for each test. The tests cover reading fields, moving between rows and to the BOF and EOF ends,
 * editing through Edit, AddNew, setField and Update, deleting, and the queries that refuse writes.
 * Further tests fix which rows a walk sees when the data changes under it, check that reading the
 * first row costs far less than counting every row, and check that an open recordset holds no
 * lock. The last tests cover how a recordset behaves once its database or the recordset itself is
 * closed.
 */
#include "platform/db/database.h"
#include "tests/platform/db/fixturelibrary.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <thread>

namespace {

// Each test gets its own tracks.dat under testenv::home, built by fixture::create, and one open
// connection to it in library.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = testenv::home() + "/tracks.dat";
        // fixture::create reports errors with ASSERTs inside a void function, which only return
        // from that function; this wrapper makes such a failure stop SetUp too.
        ASSERT_NO_FATAL_FAILURE(fixture::create(path));
        library = db::Database::OpenDatabase(path);
        ASSERT_TRUE(library);
    }

    // Opens sql as a recordset and records a non-fatal failure with the statement and error when
    // that fails; the result may then be null.
    std::unique_ptr<db::Recordset> open(const QString& sql) {
        QString error;
        std::unique_ptr<db::Recordset> rs = library->OpenRecordset(sql, &error);
        EXPECT_TRUE(rs) << qPrintable(sql) << ": " << qPrintable(error);
        return rs;
    }

    QString path;
    std::unique_ptr<db::Database> library;
};

TEST_F(RecordsetTest, FieldsByNameWithoutCaseByIndexAndNull) {
    // ID 6 is the fixture's untitled track, whose Genre and Rank are Null.
    const auto rs = open("SELECT Title, Genre, Rank, Skip FROM Song where ID = 6");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->fieldCount(), 4);
    EXPECT_EQ(rs->fieldName(1), "Genre");
    EXPECT_EQ(rs->field("TITLE"), QVariant("track"));
    EXPECT_EQ(rs->field(0), QVariant("track"));
    EXPECT_FALSE(rs->field("genre").has_value()); // Null
    // text reads a Null as an empty string, where field gives no value.
    EXPECT_EQ(rs->text("genre"), "");
    EXPECT_FALSE(rs->field("Rank").has_value());
    // An unknown name, index 4 (equal to fieldCount) and -1 all give no value, and an out-of-range
    // fieldName gives an empty name.
    EXPECT_FALSE(rs->field("NoSuchField").has_value());
    EXPECT_FALSE(rs->field(4).has_value());
    EXPECT_FALSE(rs->field(-1).has_value());
    EXPECT_EQ(rs->fieldName(9), "");

    const auto ranked = open("SELECT Rank, Dated FROM Song where ID = 1");
    EXPECT_EQ(ranked->field("Rank")->toInt(), 5);
    EXPECT_EQ(ranked->text("Rank"), "5");
    EXPECT_EQ(ranked->text("Dated"), "1999");
}

TEST_F(RecordsetTest, MovesAndTheEnds) {
    // The Ann album has IDs 1, 2 and 3, and the recordset starts on the first of them.
    const auto rs = open("SELECT ID FROM Song where DisplayName = '" + db::SqlQuote(fixture::annAlbum) + "'");
    ASSERT_TRUE(rs);
    EXPECT_FALSE(rs->bof());
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(rs->text("ID"), "1");
    // Moving back from the first row lands on BOF, where no field has a value. From BOF, MoveNext
    // returns to the first row; from EOF, MovePrevious returns to the last.
    rs->MovePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_FALSE(rs->field("ID").has_value());
    rs->MovePrevious(); // stays at BOF
    rs->MoveNext();
    EXPECT_EQ(rs->text("ID"), "1");
    rs->MoveLast();
    EXPECT_EQ(rs->text("ID"), "3");
    rs->MoveNext();
    EXPECT_TRUE(rs->eof());
    rs->MoveNext(); // stays at EOF
    EXPECT_TRUE(rs->eof());
    rs->MovePrevious();
    EXPECT_EQ(rs->text("ID"), "3");
    rs->MoveFirst();
    EXPECT_EQ(rs->text("ID"), "1");
    EXPECT_EQ(rs->RecordCount(), 3);
}

TEST_F(RecordsetTest, EmptyResultIsAtBothEnds) {
    // The DISTINCT form checks the same ends on a query that cannot be edited.
    for (const QString& sql : {QStringLiteral("SELECT * FROM Song where Path = 'none'"),
                               QStringLiteral("SELECT Distinct Genre FROM Song where Path = 'none'")}) {
        const auto rs = open(sql);
        ASSERT_TRUE(rs);
        EXPECT_TRUE(rs->eof());
        EXPECT_TRUE(rs->bof());
        EXPECT_EQ(rs->RecordCount(), 0);
        // On an empty result, MoveFirst and MoveLast leave it at EOF, and Edit and Delete have no
        // row to act on.
        rs->MoveFirst();
        rs->MoveLast();
        EXPECT_TRUE(rs->eof());
        EXPECT_FALSE(rs->field(0).has_value());
        EXPECT_FALSE(rs->Edit());
        EXPECT_FALSE(rs->Delete());
    }
}

TEST_F(RecordsetTest, EditWritesOnlyOnUpdateAndAMoveDropsIt) {
    auto rs = open("SELECT Title, Genre FROM Song where ID = 4");
    ASSERT_TRUE(rs->Edit());
    EXPECT_TRUE(rs->setField("genre", "Folk"));
    EXPECT_EQ(rs->text("Genre"), "Folk");             // pending values read as set
    EXPECT_FALSE(rs->setField("Path", "/elsewhere")); // not selected
    rs->MoveNext();                                   // drops the edit
    // Update after the move finds no edit, and the stored genre is still the fixture's Folk Rock.
    EXPECT_FALSE(rs->Update());
    EXPECT_EQ(open("SELECT Genre FROM Song where ID = 4")->text(0), "Folk Rock");

    rs = open("SELECT Title, Genre FROM Song where ID = 4");
    EXPECT_FALSE(rs->setField("Genre", "x")); // not editing
    ASSERT_TRUE(rs->Edit());
    ASSERT_TRUE(rs->setField("Genre", QVariant())); // Null
    // Quotes and a semicolon must be stored as plain text; the later count of 10 rows shows that
    // none of it ran as SQL.
    ASSERT_TRUE(rs->setField("Title", "Bridge's \"Over\"; DROP TABLE Song"));
    ASSERT_TRUE(rs->Update());
    EXPECT_FALSE(rs->field("Genre").has_value());
    EXPECT_EQ(rs->text("Title"), "Bridge's \"Over\"; DROP TABLE Song");
    const auto check = open("SELECT Title, Genre FROM Song where ID = 4");
    EXPECT_EQ(check->text("Title"), "Bridge's \"Over\"; DROP TABLE Song");
    EXPECT_FALSE(check->field("Genre").has_value());
    EXPECT_EQ(open("SELECT count(1) FROM Song")->text(0), "10");
}

TEST_F(RecordsetTest, AddNewAppendsAndKeepsThePosition) {
    auto rs = open("SELECT Path, Title, Rank FROM Song where RootPath = '/music/Quartet/Blue/'");
    ASSERT_TRUE(rs->AddNew());
    EXPECT_FALSE(rs->field("Title").has_value()); // a new row starts empty
    rs->setField("Path", "/music/Quartet/Blue/02 Green.mp3");
    rs->setField("Title", "Green");
    ASSERT_TRUE(rs->Update());
    EXPECT_EQ(rs->text("Title"), "Blue"); // still the row that was current
    // The added row joins this recordset: the count goes from 1 to 2, and MoveLast reaches it.
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->MoveLast();
    EXPECT_EQ(rs->text("Title"), "Green");
    EXPECT_FALSE(rs->field("Rank").has_value());

    // At EOF an added row leaves the recordset at EOF.
    rs = open("SELECT Title FROM Song where ID > 100");
    ASSERT_TRUE(rs->AddNew());
    ASSERT_TRUE(rs->Update()); // nothing set: a row of Nulls
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->RecordCount(), 1);
    // The 10 fixture rows, the Green row and this row of Nulls make 12.
    EXPECT_EQ(open("SELECT count(1) FROM Song")->text(0), "12");
}

// One recordset adding and changing many rows, each with its own set of fields: every row
// gets its own values and nothing of the row before.
TEST_F(RecordsetTest, RowsWrittenOneAfterAnotherGetOnlyTheirOwnValues) {
    // A query that selects no row but every column, used only to add rows.
    const auto rs = open("SELECT * from Song WHERE 1 = 0");
    // An empty string means the column is left unset for that row, so it must stay Null rather
    // than keep the value from the row added before it.
    const QList<QStringList> added = {{"/a.mp3", "A", "Rock"},
                                      {"/b.mp3", "", ""},
                                      {"/c.mp3", "C", ""},
                                      {"/d.mp3", "", "Jazz"},
                                      {"/e.mp3", "E", "Pop"}};
    for (const QStringList& row : added) {
        ASSERT_TRUE(rs->AddNew());
        rs->setField("Path", row[0]);
        if (!row[1].isEmpty()) rs->setField("Title", row[1]);
        if (!row[2].isEmpty()) rs->setField("Genre", row[2]);
        ASSERT_TRUE(rs->Update());
    }
    // Fixture paths start with /music, which sorts after /f, so only the five added rows are
    // selected, in path order.
    const auto edited = open("SELECT Title, Genre FROM Song WHERE Path < '/f' ORDER BY Path");
    for (int i = 0; !edited->eof(); edited->MoveNext(), ++i) {
        ASSERT_TRUE(edited->Edit());
        // Even rows get Genre x<i> and odd rows Title x<i>. For example, row 1 (/b.mp3) gets Title
        // x1 and keeps a Null Genre, which prints as -.
        edited->setField(i % 2 ? "Title" : "Genre", QStringLiteral("x%1").arg(i));
        ASSERT_TRUE(edited->Update());
    }
    QStringList rows;
    for (const auto all = open("SELECT Path, Title, Genre FROM Song WHERE Path < '/f' ORDER BY Path");
         !all->eof(); all->MoveNext()) {
        // A column with no value is printed as -, so a Null and an empty text read differently.
        rows << QStringLiteral("%1 %2 %3")
                    .arg(all->text(0), all->field(1) ? all->text(1) : "-",
                         all->field(2) ? all->text(2) : "-");
    }
    EXPECT_EQ(rows.join(", ").toStdString(),
              "/a.mp3 A x0, /b.mp3 x1 -, /c.mp3 C x2, /d.mp3 x3 Jazz, /e.mp3 E x4");
}

TEST_F(RecordsetTest, DeleteLeavesAGapThatMovesSkip) {
    auto rs =
        open("SELECT ID, Title FROM Song where DisplayName = '" + db::SqlQuote(fixture::annAlbum) + "'");
    // Moves to ID 2, the row to be deleted.
    rs->MoveNext();
    ASSERT_TRUE(rs->Delete());
    EXPECT_FALSE(rs->field("Title").has_value()); // still current, reads as Null
    EXPECT_FALSE(rs->Delete());
    EXPECT_FALSE(rs->Edit());
    // The deleted row no longer counts, and moves step over it: MoveNext from it reaches ID 3, and
    // MovePrevious from there reaches ID 1.
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->MoveNext();
    EXPECT_EQ(rs->text("ID"), "3");
    rs->MovePrevious();
    EXPECT_EQ(rs->text("ID"), "1");
    EXPECT_EQ(open("SELECT count(1) FROM Song where ID = 2")->text(0), "0");
}

TEST_F(RecordsetTest, ReadOnlyQueriesRefuseWrites) {
    // Each query has a DISTINCT, a grouping, an aggregate, a TOP with ORDER BY or a computed
    // column; each opens, but refuses every write and FindFirst.
    const QString readOnly[] = {
        "SELECT Distinct DisplayName FROM Song",
        "SELECT genre, count(1) as cntr from song group by genre",
        "SELECT count(1) FROM Song",
        "SELECT Top 3 Title FROM Song Order by Title",
        "SELECT Title || '!' FROM Song",
    };
    for (const QString& sql : readOnly) {
        const auto rs = open(sql);
        ASSERT_TRUE(rs);
        EXPECT_FALSE(rs->Edit()) << qPrintable(sql);
        EXPECT_FALSE(rs->AddNew()) << qPrintable(sql);
        EXPECT_FALSE(rs->Delete()) << qPrintable(sql);
        EXPECT_FALSE(rs->FindFirst("1 = 1")) << qPrintable(sql);
    }
    // The count of 10 shows that none of the refused calls changed the table.
    EXPECT_EQ(open("SELECT count(1) FROM Song")->text(0), "10");
}

TEST_F(RecordsetTest, ASnapshotReadsAsADynasetButKeepsItsValuesAndRefusesWrites) {
    const QString sql = "SELECT Title, Artist FROM Song WHERE ID <= 3 ORDER BY ID";
    const auto dynaset = open(sql);
    const auto snapshot = library->OpenRecordset(sql, db::Recordset::Type::Snapshot);
    ASSERT_TRUE(dynaset && snapshot);
    EXPECT_EQ(snapshot->fieldCount(), 2);
    EXPECT_EQ(snapshot->fieldName(1), dynaset->fieldName(1));
    const QString before = dynaset->text("Title");
    EXPECT_EQ(snapshot->text("title"), before);

    ASSERT_TRUE(dynaset->Edit() && dynaset->setField("Title", "Changed") && dynaset->Update());
    EXPECT_EQ(dynaset->text("Title"), "Changed");
    // The snapshot keeps the title it read before the dynaset's Update.
    EXPECT_EQ(snapshot->text("Title"), before);
    EXPECT_FALSE(snapshot->Edit());
    EXPECT_FALSE(snapshot->AddNew());
    EXPECT_FALSE(snapshot->Delete());
    EXPECT_EQ(snapshot->RecordCount(), 3);
}

TEST_F(RecordsetTest, FindFirstMatchesOrStaysPut) {
    const auto rs = open("SELECT * from Song where DisplayName = '" + db::SqlQuote(fixture::annAlbum) +
                         "' ORDER BY TrackNo ASC");
    // The lowercase 'second' finds the row titled Second, ID 2, so the test expects the match to
    // ignore letter case.
    ASSERT_TRUE(rs->FindFirst("Title = '" + db::SqlQuote("second") + "'"));
    EXPECT_EQ(rs->text("ID"), "2");
    // FindFirst searches only this recordset's rows. A failed search, like a criterion that is not
    // valid SQL, leaves the current row where it was.
    EXPECT_FALSE(rs->FindFirst("Title = 'Blue'")); // another album's track
    EXPECT_EQ(rs->text("ID"), "2");
    EXPECT_FALSE(rs->FindFirst("no such column = 1"));
    EXPECT_EQ(rs->text("ID"), "2");
}

TEST_F(RecordsetTest, RowsStayPutWhileTheLoopChangesWhatTheQuerySelects) {
    // Moving each row out of the query's range while walking it visits every row once.
    const auto rs = open("SELECT Title, TrackNo FROM Song where TrackNo < '05' ORDER BY TrackNo");
    int visited = 0;
    for (; !rs->eof(); rs->MoveNext(), ++visited) {
        ASSERT_TRUE(rs->Edit());
        rs->setField("TrackNo", "09");
        ASSERT_TRUE(rs->Update());
    }
    // Ten visits show the rows are fixed when the query opens: no row is skipped or visited twice
    // when its selecting value changes.
    EXPECT_EQ(visited, 10);
    EXPECT_EQ(open("SELECT count(1) FROM Song where TrackNo = '09'")->text(0), "10");
}

// The rows are read as the walk reaches them; a write in the middle of the walk, whichever
// way it is made, changes none of the rows the walk visits after it.
TEST_F(RecordsetTest, RowsStayThoseOfTheOpeningWhateverWritesInTheMiddleOfTheWalk) {
    // A label for how one write is made, and the write itself, which is given the walk's own
    // database and the file's path.
    struct Write {
        const char* how;
        std::function<bool(db::Database& same, const QString& path)> write;
    };
    const Write writes[] = {
        {"another connection moves every row out of the query",
         [](db::Database&, const QString& path) {
             const auto other = db::Database::OpenDatabase(path);
             return other && other->Execute("UPDATE Song SET TrackNo = '09'");
         }},
        {"the same database moves them out in a transaction",
         [](db::Database& same, const QString&) {
             return same.BeginTrans() && same.Execute("UPDATE Song SET TrackNo = '09'") && same.CommitTrans();
         }},
        {"another recordset adds a row the query would select",
         [](db::Database&, const QString& path) {
             const auto other = db::Database::OpenDatabase(path);
             const auto rows = other ? other->OpenRecordset("SELECT * from Song WHERE 1 = 0") : nullptr;
             return rows && rows->AddNew() && rows->setField("Path", "/music/new.mp3") &&
                    rows->setField("TrackNo", "01") && rows->Update();
         }},
    };
    const QString queries[] = {
        "SELECT ID, Title FROM Song where TrackNo < '05' ORDER BY ID",        // editable
        "SELECT ID, Title || '!' FROM Song where TrackNo < '05' ORDER BY ID", // read-only
    };
    int made = 0;
    for (const Write& write : writes) {
        for (const QString& sql : queries) {
            // Each pairing of write and query gets its own new file, walk0 to walk5, so no write
            // carries over into the next walk.
            const QString file = testenv::home() + QStringLiteral("/walk%1.dat").arg(made++);
            ASSERT_NO_FATAL_FAILURE(fixture::create(file));
            const auto same = db::Database::OpenDatabase(file);
            const auto rs = same->OpenRecordset(sql);
            ASSERT_TRUE(rs);
            QStringList visited;
            for (; !rs->eof(); rs->MoveNext()) {
                visited << rs->text("ID");
                // The write is made once, after the first row has been read, so the nine rows
                // after it are the ones checked.
                if (visited.size() == 1) {
                    EXPECT_TRUE(write.write(*same, file)) << write.how;
                }
            }
            // The rows moved out of range still appear, and the row that the third write adds does
            // not.
            EXPECT_EQ(visited.join(u' ').toStdString(), "1 2 3 4 5 6 7 8 9 10")
                << write.how << ": " << qPrintable(sql);
        }
    }
}

// An editable recordset reads a row's values when the walk first asks for them: a write
// between the move and the reading shows, as it did when each row was fetched by its key.
TEST_F(RecordsetTest, AMoveThenAWriteThenTheValuesShowTheWrite) {
    const auto other = db::Database::OpenDatabase(path);
    ASSERT_TRUE(other);
    for (db::Database* writer : {library.get(), other.get()}) {
        const auto rs = open("SELECT ID, Title FROM Song ORDER BY ID");
        // Asking for ID reads row 1; MoveNext then only moves, and row 2's Title is first asked
        // for after the UPDATE.
        ASSERT_EQ(rs->text("ID"), "1");
        rs->MoveNext();
        const QString title = writer == other.get() ? "by another connection" : "by the same database";
        ASSERT_TRUE(writer->Execute("UPDATE Song SET Title = '" + title + "' WHERE ID = 2"));
        EXPECT_EQ(rs->text("Title"), title);
        rs->MoveNext();
        ASSERT_TRUE(writer->Execute("UPDATE Song SET Title = 'x' WHERE ID = 3"));
        EXPECT_EQ(rs->text("Title"), "x");
    }
}

// A recordset left open while the user works (as the windows' data controls keep theirs)
// keeps no other thread or program from writing once the event loop has run.
TEST_F(RecordsetTest, AnOpenRecordsetHoldsNoLockOnceTheEventLoopHasRun) {
    const auto rs = open("SELECT ID FROM Song ORDER BY ID");
    ASSERT_EQ(rs->text(0), "1");
    // Runs the event loop once, as an application would between the user's actions, before another
    // thread writes.
    QCoreApplication::processEvents();
    bool written = false;
    // The write runs on its own thread with its own connection, and join finishes before written
    // is read.
    std::thread writer([&] {
        const auto other = db::Database::OpenDatabase(path);
        written = other && other->Execute("Delete * from Song WHERE ID > 1");
    });
    writer.join();
    EXPECT_TRUE(written);
    int rows = 0;
    for (; !rs->eof(); rs->MoveNext())
        ++rows;
    // The deleted rows are still walked: the recordset keeps the ten rows it opened with.
    EXPECT_EQ(rows, 10);
}

// Testing a query for rows, or reading its first row, costs one row however many the
// query has; RecordCount reads them all.
TEST_F(RecordsetTest, TestingForRowsReadsOneRowNotTheWholeQuery) {
    // Joining Song with itself five times adds 10^5 = 100000 rows, each with a distinct path built
    // from five IDs, making 100010 in all.
    ASSERT_TRUE(library->Execute(
        "INSERT INTO Song (Path, DisplayName) SELECT a.Path || '/' || b.ID || '/' || c.ID || '/' || d.ID || "
        "'/' || e.ID, a.DisplayName FROM Song a, Song b, Song c, Song d, Song e"));
    // Keeps the least of three timings in nanoseconds, so a single slow run does not decide the
    // comparison.
    auto fastest = [](const std::function<void()>& work) {
        qint64 best = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer clock;
            clock.start();
            work();
            best = std::min(best, clock.nsecsElapsed());
        }
        return best;
    };
    for (const QString& sql :
         {QStringLiteral("SELECT * from Song"), QStringLiteral("SELECT Path || '' FROM Song")}) {
        const qint64 first = fastest([&] {
            const auto rs = open(sql);
            EXPECT_FALSE(rs->eof());
            EXPECT_FALSE(rs->text(0).isEmpty());
        });
        const qint64 all = fastest([&] { EXPECT_EQ(open(sql)->RecordCount(), 100010); });
        // Opening the query and reading its first row must take under a tenth of the time
        // RecordCount takes; this is checked for an editable query and for a computed, read-only
        // one.
        EXPECT_LT(first * 10, all) << qPrintable(sql);
    }
}

TEST_F(RecordsetTest, RecordsetOutlivesItsDatabaseAndCloseEndsIt) {
    auto rs = open("SELECT Title FROM Song where ID = 1");
    // After Close, the database refuses new recordsets and statements, yet a recordset opened
    // before still reads and writes its row.
    library->Close();
    EXPECT_FALSE(library->OpenRecordset("SELECT * FROM Song"));
    EXPECT_FALSE(library->Execute("Delete * from Song"));
    EXPECT_EQ(rs->text("Title"), "It's Time");
    ASSERT_TRUE(rs->Edit());
    rs->setField("Title", "Its Time");
    EXPECT_TRUE(rs->Update());
    // Closing the recordset itself leaves it at EOF with no fields and makes it refuse edits; a
    // new connection then shows the Update was stored.
    rs->Close();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->fieldCount(), 0);
    EXPECT_FALSE(rs->Edit());
    EXPECT_EQ(db::Database::OpenDatabase(path)->OpenRecordset("SELECT Title FROM Song where ID = 1")->text(0),
              "Its Time");
}

TEST_F(RecordsetTest, AWriteTheFileRefusesIsReportedAndChangesNothing) {
    // Another connection in the middle of a write holds the file past the wait.
    const auto other = db::Database::OpenDatabase(path);
    // The other connection's open transaction has written to Settings, and it holds the file until
    // Rollback.
    ASSERT_TRUE(other->BeginTrans());
    ASSERT_TRUE(other->Execute("UPDATE Settings SET v16 = 1"));
    const auto rs = open("SELECT Rank FROM Song where ID = 1");
    EXPECT_EQ(rs->text(0), "5");
    ASSERT_TRUE(rs->Edit());
    rs->setField("Rank", 6);
    EXPECT_FALSE(rs->Update());
    EXPECT_EQ(rs->text(0), "6"); // the edit stays pending and can be tried again
    // Once the other transaction rolls back, the same pending edit goes through on retry, and a
    // new recordset reads Rank 6.
    EXPECT_TRUE(other->Rollback());
    EXPECT_TRUE(rs->Update());
    EXPECT_EQ(open("SELECT Rank FROM Song where ID = 1")->text(0), "6");
}

TEST_F(RecordsetTest, OnlyQueriesOpenAsRecordsets) {
    QString error;
    // A statement that is not a query gives no recordset and fills in an error text.
    EXPECT_FALSE(library->OpenRecordset("Delete * from Song", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(library->OpenRecordset("SELECT * FROM NoSuchTable", &error));
    // Two statements in one text are refused, and the count of 10 shows that the DELETE after the
    // semicolon did not run.
    EXPECT_FALSE(library->OpenRecordset("SELECT * FROM Song; DELETE FROM Song", &error));
    EXPECT_EQ(open("SELECT count(1) FROM Song")->text(0), "10");
}

} // namespace
