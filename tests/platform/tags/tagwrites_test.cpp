#include "platform/tags/tagcomponent.h"
#include "tests/platform/tags/independentreader.h"
#include "tests/platform/tags/tagtestsupport.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using tags::ResultCode;
using tags::TagComponent;

namespace {

// An MP3 file of some megabytes: embedding a picture moves all of its audio.
QString largeMp3(const QString& folder) {
    QDir().mkpath(folder);
    const QString path = folder + "/large.mp3";
    writeFile(path, fileBytes(fixturePath("blank.mp3")).repeated(40000));
    return path;
}

// A JPEG picture of about 100 kB: its header is what a reader checks.
QString largePicture() {
    const QString path = testenv::home() + "/large.jpg";
    writeFile(path, fileBytes(fixturePath("cover.jpg")) + QByteArray(100000, '\0'));
    return path;
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// A write killed at any moment leaves the file as it was or as it was meant to become,
// never a mixture.
TEST(TagWrites, AKilledWriteLeavesTheFileWholeOrWritten) {
    const QString folder = testenv::home() + "/music";
    const QString path = largeMp3(folder);
    const QString picture = largePicture();
    const QByteArray before = fileBytes(path);

    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(QProcess::execute(VARLOW_TAGWRITER, {path, picture}), 0);
    const qint64 wholeWrite = clock.elapsed();
    const QByteArray after = fileBytes(path);
    ASSERT_NE(after, before);

    constexpr int kills = 12;
    for (int kill = 1; kill <= kills; ++kill) {
        SCOPED_TRACE(kill);
        writeFile(path, before);
        QProcess writer;
        writer.start(VARLOW_TAGWRITER, {path, picture});
        ASSERT_TRUE(writer.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(wholeWrite * kill / (kills + 1)));
        writer.kill();
        writer.waitForFinished();
        const QByteArray found = fileBytes(path);
        EXPECT_TRUE(found == before || found == after) << "a file of " << found.size() << " bytes";
        // A killed writer may leave its unfinished copy, hidden, beside the file.
        for (const QString& entry : entriesOf(folder)) {
            if (entry == "large.mp3") continue;
            EXPECT_TRUE(entry.startsWith(".large.mp3.varlow-")) << entry.toStdString();
        }
    }
    // The next write removes what the killed ones left.
    writeFile(path, before);
    ASSERT_EQ(QProcess::execute(VARLOW_TAGWRITER, {path, picture}), 0);
    EXPECT_EQ(entriesOf(folder), QStringList{"large.mp3"});
}

// The next write of a file removes the copies that writes killed midway left beside it,
// and only those: not a copy whose writer is still at work, not a copy of a file that is
// gone, not a name of another program's.
TEST(TagWrites, TheNextWriteRemovesTheCopiesThatKilledWritesLeft) {
    const QString folder = testenv::home() + "/music";
    QDir().mkpath(folder);
    const QString path = folder + "/song.mp3";
    writeFile(path, fileBytes(fixturePath("blank.mp3")));
    const QStringList leftovers = {".song.mp3.varlow-AbCdEf", ".song.mp3.varlow-GhIjKl"};
    const QString alive = ".song.mp3.varlow-Locked";
    const QStringList others = {
        alive,
        ".gone.mp3.varlow-AbCdEf", // its file is not there
        ".song.mp3.backup",        // not a name of ours
        ".song.mp3.varlow-AbCdE",  // one letter short
        ".song.mp3.varlow-AbC1Ef", // a digit where only letters go
    };
    for (const QString& name : leftovers + others)
        writeFile(folder + "/" + name, "partial copy");
    const QString link = ".song.mp3.varlow-Linked"; // a link, not a copy
    ASSERT_TRUE(QFile::link(folder + "/.song.mp3.backup", folder + "/" + link));
    QFile locked(folder + "/" + alive);
    ASSERT_TRUE(locked.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(locked.handle(), LOCK_EX | LOCK_NB), 0);

    TagComponent component;
    ASSERT_EQ(component.AddAttribute(path, "Title", "Written"), ResultCode::Success);

    QStringList expected = others + QStringList{link, "song.mp3"};
    expected.sort();
    QStringList found = entriesOf(folder);
    found.sort();
    EXPECT_EQ(found, expected);
}

// Whichever step of a write fails, the file stays as it was and nothing is left beside it.
TEST(TagWrites, AFailureAtAnyStepLeavesTheFileAsItWas) {
    struct Case {
        const char* step;
        // Prepares the folder and the file, and runs the write as the failure needs.
        std::function<ResultCode(const QString& folder, const QString& path, const QString& picture)> write;
        bool needsAdministrator = false;
    };
    TagComponent component;
    const auto addPicture = [&](const QString& path, const QString& picture) {
        return component.AddPicture(path, picture, "Cover");
    };
    const Case cases[] = {
        {"no room for the copy",
         [&](const QString&, const QString& path, const QString& picture) {
             const testenv::FileSizeLimit limit(QFileInfo(path).size() / 2);
             return addPicture(path, picture);
         }},
        {"no room for the new tag",
         [&](const QString&, const QString& path, const QString& picture) {
             const testenv::FileSizeLimit limit(QFileInfo(path).size() + 1000);
             return addPicture(path, picture);
         }},
        {"a folder the user may not write in",
         [&](const QString& folder, const QString& path, const QString& picture) {
             ::chmod(QFile::encodeName(folder).constData(), 0755);
             EXPECT_EQ(::chown(QFile::encodeName(path).constData(), testenv::AsOrdinaryUser::user(), -1), 0);
             const testenv::AsOrdinaryUser user;
             return addPicture(path, picture);
         }},
        {"a file the user may write but not replace",
         [&](const QString& folder, const QString& path, const QString& picture) {
             // A shared folder: anyone may add files, only a file's owner may replace it.
             ::chmod(QFile::encodeName(folder).constData(), 01777);
             ::chmod(QFile::encodeName(path).constData(), 0666);
             const testenv::AsOrdinaryUser user;
             return addPicture(path, picture);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        if (c.needsAdministrator && !testenv::AsOrdinaryUser::administrator()) continue;
        const QString folder = testenv::home() + "/" + c.step;
        const QString path = largeMp3(folder);
        const QString picture = largePicture();
        ::chmod(QFile::encodeName(testenv::home()).constData(), 0755);
        ::chmod(QFile::encodeName(picture).constData(), 0644);
        const QByteArray before = fileBytes(path);

        EXPECT_EQ(c.write(folder, path, picture), ResultCode::ErrorWritingFile);
        EXPECT_TRUE(fileBytes(path) == before);
        EXPECT_EQ(entriesOf(folder), QStringList{"large.mp3"});
    }
}

// The file keeps its permissions, and a link to it stays a link with the change at its target.
TEST(TagWrites, TheFileKeepsItsPermissionsAndALinkStaysALink) {
    const QString path = copyFixture("blank.mp3");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QString linkFolder = testenv::home() + "/links";
    QDir().mkpath(linkFolder);
    const QString link = linkFolder + "/link.mp3";
    ASSERT_TRUE(QFile::link(path, link));
    const IndependentCheck independent(path);

    TagComponent component;
    ASSERT_EQ(component.AddAttribute(link, "Title", "Through the link"), ResultCode::Success);
    independent.expectKeptBeside({"Title"});

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), path);
    EXPECT_EQ(QFile::permissions(path),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    EXPECT_EQ(entriesOf(linkFolder), QStringList{"link.mp3"});
    EventRecorder events(component);
    ASSERT_EQ(component.ReadAttributes(path), ResultCode::Success);
    ASSERT_EQ(events.tags.size(), 1);
    EXPECT_EQ(events.tags[0].value, "Through the link");
}
