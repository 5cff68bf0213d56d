/*
 * Tests db::backupLibrary on a fixture library. A copy must pass SQLite's integrity check and
 * match the source's rows, and a second copy to the same name replaces the first. Failures must
 * report an error and leave an existing target untouched with no .partial file. Copies taken while
 * another thread commits batches must hold only whole batches. Each copy is read back through
 * db::Database, so the library's own collation is present.
 */
#include "platform/db/backup.h"
#include "platform/db/database.h"
#include "tests/platform/db/fixturelibrary.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The first column of every row a query gives on a library file. The library's own
// collation is needed for its indexes, so the integrity check runs through our layer.
QStringList query(const QString& path, const QString& sql) {
    QStringList rows;
    auto library = db::Database::OpenDatabase(path);
    auto answer = library ? library->OpenRecordset(sql) : nullptr;
    // A failed open or query gives one marker row, so comparing two failures never passes as two
    // empty lists.
    if (!answer) return {QStringLiteral("<no answer>")};
    for (; !answer->eof(); answer->MoveNext())
        rows << answer->text(0);
    return rows;
}

class Backup : public ::testing::Test {
protected:
    void SetUp() override {
        library = testenv::home() + "/tracks.dat";
        fixture::create(library);
        backup = testenv::home() + "/user-backup-of-database-01-03-2024.mdb";
    }
    QString library;
    QString backup;
};

TEST_F(Backup, CopiesTheWholeLibrary) {
    QString error;
    ASSERT_TRUE(db::backupLibrary(library, backup, &error)) << qPrintable(error);
    EXPECT_EQ(query(backup, "PRAGMA integrity_check"), QStringList("ok"));
    for (const char* sql :
         {"SELECT count(*) FROM Song", "SELECT count(*) FROM Playlist", "SELECT * FROM Settings"})
        EXPECT_EQ(query(backup, sql), query(library, sql)) << sql;
    // No temporary file may remain beside the target after a successful copy.
    EXPECT_FALSE(QFileInfo::exists(backup + ".partial"));
}

TEST_F(Backup, ASecondBackupOfTheDayReplacesTheFirst) {
    ASSERT_TRUE(db::backupLibrary(library, backup));
    auto open = db::Database::OpenDatabase(library);
    ASSERT_TRUE(open && open->Execute("UPDATE Settings SET Val2 = '255'"));
    // The connection is released before the second backup, so its update is the last state the
    // copy sees.
    open.reset();
    ASSERT_TRUE(db::backupLibrary(library, backup));
    EXPECT_EQ(query(backup, "SELECT Val2 FROM Settings"), QStringList("255"));
    // One file matching the pattern shows the second copy took the first one's name instead of
    // adding another.
    EXPECT_EQ(QDir(testenv::home()).entryList({"user-backup-*"}, QDir::Files).size(), 1);
}

TEST_F(Backup, FailuresAreReportedAndLeaveTheTargetAlone) {
    QFile old(backup);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // These bytes stand for an earlier copy that must survive both failing calls below.
    old.write("yesterday");
    old.close();

    QString error;
    EXPECT_FALSE(db::backupLibrary(testenv::home() + "/missing.dat", backup, &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    // This call fails because the target's folder does not exist.
    EXPECT_FALSE(db::backupLibrary(library, testenv::home() + "/no such folder/copy.mdb", &error));
    EXPECT_FALSE(error.isEmpty());

    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("yesterday"));
    EXPECT_FALSE(QFileInfo::exists(backup + ".partial"));
}

// Another connection keeps adding rows in batches of fifty, each batch one transaction,
// while back-ups are taken: every copy is sound and holds whole batches only.
TEST_F(Backup, IsConsistentWhileTheLibraryIsWritten) {
    std::atomic<bool> stop = false;
    std::atomic<int> committed = 0;
    std::thread writer([&] {
        auto open = db::Database::OpenDatabase(library);
        for (int batch = 0; open && !stop; ++batch) {
            // A failed begin skips the batch, so no row is ever inserted outside a transaction.
            if (!open->BeginTrans()) continue;
            for (int row = 0; row < 50; ++row)
                open->Execute(
                    QStringLiteral("INSERT INTO Song (Path, DisplayName, Title) VALUES ('/w/%1/%2.mp3', "
                                   "'Writer - Batch', 'batch %1')")
                        .arg(batch)
                        .arg(row));
            // Only batches whose commit succeeded are counted.
            if (open->CommitTrans()) ++committed;
            std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the writer's own work
        }
    });
    QElapsedTimer clock;
    clock.start();
    // Waits up to 5 s for a first commit, so the copies start with writer rows present.
    while (committed == 0 && clock.elapsed() < 5000)
        std::this_thread::yield();
    const int before = committed;
    for (int copy = 0; copy < 10; ++copy) {
        QString error;
        const bool copied = db::backupLibrary(library, backup, &error);
        EXPECT_TRUE(copied) << qPrintable(error);
        // Breaking still reaches the stop and join below; a fatal assert here would return with
        // the thread joinable, and destroying it would call std::terminate.
        if (!copied) break; // the writer is still to be stopped
        EXPECT_EQ(query(backup, "PRAGMA integrity_check"), QStringList("ok"));
        // All fifty rows of batch N carry Title 'batch N', so any title whose count is not 50
        // marks a batch copied in part.
        const QStringList partial = query(backup, "SELECT Title FROM Song WHERE DisplayName = 'Writer - "
                                                  "Batch' GROUP BY Title HAVING count(*) <> 50");
        EXPECT_TRUE(partial.isEmpty()) << qPrintable(partial.join(", "));
    }
    stop = true;
    writer.join();
    // A count above the snapshot taken before the copies shows the writer kept committing while
    // they ran.
    EXPECT_GT(committed, before); // the copies were taken while the writer went on
}

} // namespace
