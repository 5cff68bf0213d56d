#include "tests/library/scannertest.h"

#include "app/form1.h"
#include "library/tagscan.h"
#include "platform/db/database.h"
#include "platform/prompts/prompts.h"
#include "tests/support/testenv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray checksum(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A connection of another program, through SQLite itself.
class OtherProgram {
public:
    explicit OtherProgram(const QString& library) {
        sqlite3_open_v2(QFile::encodeName(library).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~OtherProgram() { sqlite3_close_v2(db); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    int execute(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db = nullptr;
};

class Rebuild : public ScannerTest {
protected:
    // The main window on a library with one track, the scan page on a folder with one.
    tagscan& ready() {
        makeTrack(music(QStringLiteral("One/1.mp3")),
                  {{QStringLiteral("Author"), QStringLiteral("Band")},
                   {QStringLiteral("WM/AlbumTitle"), QStringLiteral("One")}});
        startWithOneTrack();
        return scanPage(music());
    }
    // Playlist rows enough to make the copy of the kept tables take a while.
    void manyPlaylistRows(int count) const {
        OtherProgram library(libraryPath());
        library.execute("BEGIN");
        for (int i = 0; i < count; ++i)
            library.execute(QStringLiteral("INSERT INTO Playlist VALUES ('List', '/music/%1.mp3', "
                                           "'Title %1 of a playlist row', 'Label', NULL)")
                                .arg(i)
                                .toUtf8()
                                .constData());
        library.execute("COMMIT");
    }
    // SCAN, answering the message that the rebuild failed; its text.
    QString failedScan(tagscan& scanner) {
        prompter->answerMsgBox(prompts::vbOK);
        const std::size_t asked = prompter->prompts().size();
        scanner.cmdSelectFile_Click();
        EXPECT_EQ(prompter->prompts().size(), asked + 1);
        return prompter->prompts().empty() ? QString() : prompter->prompts().back().text;
    }
    QString dataFolder() const { return QFileInfo(libraryPath()).path(); }
    QStringList dataFiles() const {
        return QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

} // namespace

// A library the user may not write is refused as "Add to Library" refuses it, never
// swapped for a new, writable file.
TEST_F(Rebuild, AReadOnlyLibraryIsNotReplaced) {
    tagscan& scanner = ready();
    ::chmod(QFile::encodeName(libraryPath()).constData(), 0444);
    ::chmod(QFile::encodeName(dataFolder()).constData(), 0777);
    const QByteArray before = checksum(libraryPath());

    QString message;
    {
        const testenv::AsOrdinaryUser user;
        message = failedScan(scanner);
    }
    EXPECT_EQ(message,
              QStringLiteral("Varlow could not rebuild its music library, so the library was left as "
                             "it was:\n\nThe library file %1 is read-only.")
                  .arg(libraryPath()));
    EXPECT_EQ(checksum(libraryPath()), before);
    EXPECT_EQ(QFileInfo(libraryPath()).permissions() & (QFile::WriteOwner | QFile::WriteOther), 0);
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("tracks.dat")});
}

// Another program that writes while the library is rebuilt loses nothing: its writes
// wait for the new file, or fail where it can see them fail.
TEST_F(Rebuild, WritesOfAnotherProgramDuringTheRebuildAreKept) {
    tagscan& scanner = ready();
    manyPlaylistRows(20000);
    const auto fileId = [this] {
        struct stat status {};
        ::stat(QFile::encodeName(libraryPath()).constData(), &status);
        return status.st_ino;
    };
    const ino_t oldFile = fileId();
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::atomic<int> writes{0};
    QStringList committed;
    // Each write adds its number to a setting, on a connection of its own, as another
    // program's operations would; a lock in the way is tried again at once. It stops once
    // it has written to the new library.
    std::thread writer([&] {
        for (int value = 1; !stop; ++value) {
            const bool replaced = fileId() != oldFile;
            OtherProgram library(libraryPath());
            int result = library.execute("BEGIN IMMEDIATE");
            const QByteArray update =
                "UPDATE Settings SET Val6 = Val6 || '," + QByteArray::number(value) + "'";
            if (result == SQLITE_OK) result = library.execute(update.constData());
            if (result == SQLITE_OK) {
                while ((result = library.execute("COMMIT")) == SQLITE_BUSY && !stop) {
                }
            }
            if (result == SQLITE_OK) {
                committed << u',' + QString::number(value);
                ++writes;
                if (replaced) break;
            } else {
                library.execute("ROLLBACK");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        done = true;
    });
    ASSERT_TRUE(waitFor([&] { return writes > 0; }));

    scanner.cmdSelectFile_Click();
    EXPECT_TRUE(waitFor([&] { return done.load(); }));
    stop = true;
    writer.join();

    EXPECT_EQ(scanner.Text3->text(), QStringLiteral("Library complete - Tracks catalogued: 1"));
    EXPECT_EQ(setting(QStringLiteral("Val6")), committed.join(QString()));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Playlist")), QList<QStringList>{{"20000"}});
}

// A library that is a symbolic link is rebuilt where the link points, and stays linked.
TEST_F(Rebuild, ALinkedLibraryIsRebuiltAtItsTarget) {
    tagscan& scanner = ready();
    setSetting(QStringLiteral("v14"), QStringLiteral("Shuffle"));
    const QString elsewhere = testenv::home() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    const QString target = elsewhere + QStringLiteral("/library.dat");
    ASSERT_TRUE(QFile::rename(libraryPath(), target));
    ASSERT_TRUE(QFile::link(target, libraryPath()));

    scanner.cmdSelectFile_Click();

    EXPECT_TRUE(QFileInfo(libraryPath()).isSymLink());
    EXPECT_EQ(QFileInfo(libraryPath()).symLinkTarget(), target);
    auto library = db::Database::OpenDatabase(target);
    ASSERT_TRUE(library);
    EXPECT_EQ(library->OpenRecordset(QStringLiteral("SELECT Title FROM Song"))->text(0), QStringLiteral("1"));
    EXPECT_EQ(setting(QStringLiteral("v14")), QStringLiteral("Shuffle"));
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("tracks.dat")});
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("library.dat")});
}

// A rebuild that cannot be done says why: a full disk, a folder the user may not write
// in, a library another program holds.
TEST_F(Rebuild, AFailedRebuildNamesItsCause) {
    tagscan& scanner = ready();
    manyPlaylistRows(5000);
    const QByteArray before = checksum(libraryPath());
    const QString prefix =
        QStringLiteral("Varlow could not rebuild its music library, so the library was left as it was:\n\n");
    {
        SCOPED_TRACE("full disk");
        QString message;
        {
            const testenv::FileSizeLimit limit(200000);
            message = failedScan(scanner);
        }
        EXPECT_EQ(message.toStdString(),
                  (prefix + QStringLiteral("There is no room left on the disk.")).toStdString());
    }
    {
        SCOPED_TRACE("data folder the user may not write in");
        ::chown(QFile::encodeName(libraryPath()).constData(), testenv::AsOrdinaryUser::user(), -1);
        ::chmod(QFile::encodeName(dataFolder()).constData(), 0555);
        QString message;
        {
            const testenv::AsOrdinaryUser user;
            message = failedScan(scanner);
        }
        ::chmod(QFile::encodeName(dataFolder()).constData(), 0755);
        EXPECT_EQ(message,
                  prefix + QStringLiteral("The new library could not be written in %1: Permission denied.")
                               .arg(dataFolder()));
    }
    {
        SCOPED_TRACE("library in use");
        OtherProgram other(libraryPath());
        ASSERT_EQ(other.execute("BEGIN EXCLUSIVE"), SQLITE_OK);
        EXPECT_EQ(failedScan(scanner),
                  prefix + QStringLiteral("Could not open '%1': The library is in use by "
                                          "another program.")
                               .arg(libraryPath()));
        other.execute("ROLLBACK");
    }
    EXPECT_EQ(checksum(libraryPath()), before);
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("tracks.dat")});
}

// The journal of a scratch file that an earlier rebuild left when it was stopped would be
// played back into the new scratch file: it goes with the old scratch file.
TEST_F(Rebuild, AStaleScratchJournalGoesWithTheScratchFile) {
    tagscan& scanner = ready();
    manyPlaylistRows(3000);
    setSetting(QStringLiteral("v14"), QStringLiteral("Shuffle"));
    const QString scratch = dataFolder() + QStringLiteral("/temp.dat");
    {
        // A rebuild stopped while it wrote: the scratch file's journal holds pages of a
        // file with other tables, written out to it when the cache ran full.
        ASSERT_TRUE(QFile::copy(libraryPath(), scratch));
        OtherProgram stopped(scratch);
        stopped.execute("PRAGMA cache_size = 10");
        ASSERT_EQ(stopped.execute("BEGIN"), SQLITE_OK);
        ASSERT_EQ(stopped.execute("UPDATE Settings SET v14 = 'JukeMode'"), SQLITE_OK);
        ASSERT_EQ(stopped.execute("DELETE FROM Playlist"), SQLITE_OK);
        ASSERT_TRUE(QFile::copy(scratch + QStringLiteral("-journal"), scratch + QStringLiteral(".kept")));
        stopped.execute("ROLLBACK");
    }
    ASSERT_TRUE(QFile::rename(scratch + QStringLiteral(".kept"), scratch + QStringLiteral("-journal")));

    scanner.cmdSelectFile_Click();

    EXPECT_EQ(scanner.Text3->text(), QStringLiteral("Library complete - Tracks catalogued: 1"));
    EXPECT_EQ(setting(QStringLiteral("v14")), QStringLiteral("Shuffle"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Playlist")), QList<QStringList>{{"3000"}});
    EXPECT_EQ(rows(QStringLiteral("PRAGMA integrity_check")), QList<QStringList>{{"ok"}});
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("tracks.dat")});
}
