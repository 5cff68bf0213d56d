#include "tests/library/scannertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/tagscan.h"
#include "platform/db/database.h"
#include "platform/prompts/prompts.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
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
    QList<QStringList> kept() const {
        return rows(QStringLiteral("SELECT * FROM Settings")) +
               rows(QStringLiteral("SELECT * FROM Playlist"));
    }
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

namespace {

const char* const killedLibrary = "VARLOW_KILLED_SCAN_LIBRARY";
const char* const killedMusic = "VARLOW_KILLED_SCAN_MUSIC";

// Every file below `folder` whose name passes `keep`.
QStringList filesBelow(const QString& folder, const std::function<bool(const QString&)>& keep) {
    QStringList found;
    QDirIterator each(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (each.hasNext()) {
        const QString path = each.next();
        if (keep(each.fileName())) found << path;
    }
    return found;
}

} // namespace

// The scan that the test below starts in a process of its own, and kills: alone, it has
// nothing to do.
TEST_F(Rebuild, ScanOfAnotherProcess) {
    if (qEnvironmentVariableIsEmpty(killedLibrary)) GTEST_SKIP() << "started by AKilledRebuild...";
    startWithOneTrack();
    app::dbpathvar = qEnvironmentVariable(killedLibrary);
    scanPage(qEnvironmentVariable(killedMusic)).cmdSelectFile_Click();
}

// A rebuild killed at any moment leaves the old library or the new one, whole: its rows
// all there, its kept tables, the covers it names; the next scan completes and clears
// what the killed ones left.
TEST_F(Rebuild, AKilledRebuildLeavesTheOldLibraryOrTheNewWhole) {
    constexpr int albums = 12, tracks = 5;
    const QByteArray red = picture(Qt::red);
    for (int album = 0; album < albums; ++album)
        for (int track = 1; track <= tracks; ++track)
            makeTrack(music(QStringLiteral("Album %1/0%2.mp3").arg(album).arg(track)),
                      {{QStringLiteral("Author"), QStringLiteral("Band")},
                       {QStringLiteral("WM/AlbumTitle"), QStringLiteral("Album %1").arg(album)}},
                      track == 1 ? QList<QByteArray>{red} : QList<QByteArray>{});
    startWithOneTrack();
    setSetting(QStringLiteral("v14"), QStringLiteral("Shuffle"));
    setSetting(QStringLiteral("Article"), 0); // as a finished scan stores it
    manyPlaylistRows(50);
    const QList<QStringList> before = kept();
    const QString scratch = dataFolder() + QStringLiteral("/temp.dat");
    const auto isCover = [](const QString& name) {
        return name.startsWith(QStringLiteral("ZZZ_")) || name == QStringLiteral(".hidden");
    };
    const auto isPart = [](const QString& name) { return name.endsWith(QStringLiteral(".part")); };
    const auto expectWhole = [&] {
        EXPECT_EQ(rows(QStringLiteral("PRAGMA integrity_check")), QList<QStringList>{{"ok"}});
        const QString count = rows(QStringLiteral("SELECT count(*) FROM Song")).value(0).value(0);
        EXPECT_TRUE(count == QStringLiteral("1") || count == QString::number(albums * tracks))
            << count.toStdString();
        for (const QStringList& cover : rows(QStringLiteral("SELECT DISTINCT AlbumArt FROM Song")))
            EXPECT_TRUE(cover[0] == QStringLiteral("No Picture") || QFile::exists(cover[0]))
                << cover[0].toStdString();
        EXPECT_EQ(kept(), before);
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(killedLibrary), libraryPath());
    environment.insert(QString::fromLatin1(killedMusic), music());
    // A child killed leaves its own folders where this test's go.
    const QString childFolders = testenv::home() + QStringLiteral("/children");
    QDir().mkpath(childFolders);
    environment.insert(QStringLiteral("TMPDIR"), childFolders);
    // The scan of another process on the old library: the time from the making of its new
    // library to the new library's taking the old one's place, or the scan killed
    // `killAfter` milliseconds after the making.
    const QByteArray old = bytesOf(libraryPath());
    const auto runScan = [&](std::optional<int> killAfter) {
        writeFile(libraryPath(), old);
        QFile::remove(scratch);
        for (const QString& cover : filesBelow(music(), isCover))
            QFile::remove(cover);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=Rebuild.ScanOfAnotherProcess")});
        EXPECT_TRUE(child.waitForStarted());
        const auto waitWhile = [&child](const std::function<bool()>& condition) {
            while (condition() && child.state() != QProcess::NotRunning)
                child.waitForFinished(1);
        };
        waitWhile([&] { return !QFile::exists(scratch); });
        QElapsedTimer clock;
        clock.start();
        if (killAfter) {
            waitWhile([&] { return clock.elapsed() < *killAfter; });
            child.kill();
        } else {
            waitWhile([&] { return QFile::exists(scratch); });
        }
        const auto elapsed = static_cast<int>(clock.elapsed());
        child.waitForFinished(30000); // false when it has ended already
        EXPECT_EQ(child.state(), QProcess::NotRunning);
        if (!killAfter) {
            EXPECT_EQ(child.exitCode(), 0);
        }
        return elapsed;
    };

    const int span = runScan(std::nullopt);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Song")),
              QList<QStringList>{{QString::number(albums * tracks)}});
    for (int kill = 0; kill < 8; ++kill) {
        const int after = static_cast<int>(QRandomGenerator::global()->bounded(span + 1));
        SCOPED_TRACE(
            QStringLiteral("killed %1 ms into a rebuild of %2 ms").arg(after).arg(span).toStdString());
        runScan(after);
        expectWhole();
    }

    scanPage(music()).cmdSelectFile_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Song")),
              QList<QStringList>{{QString::number(albums * tracks)}});
    expectWhole();
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Song WHERE AlbumArt = 'No Picture'")),
              QList<QStringList>{{"0"}});
    EXPECT_EQ(filesBelow(music(), isPart), QStringList());
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("tracks.dat")});
}
