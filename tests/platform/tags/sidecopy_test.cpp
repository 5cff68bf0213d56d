#include "platform/tags/sidecopy.h"
#include "tests/platform/tags/tagtestsupport.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using tags::ResultCode;
using tags::SideCopy;

namespace {

QStringList entriesOf(const QString& folder) {
    QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.sort();
    return entries;
}

// Moves the file's modification time on by one nanosecond: a change that keeps the size
// and lands within the same second.
void touchByANanosecond(const QString& path) {
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    timespec times[2] = {info.st_atim, info.st_mtim};
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

// Another program's change between the copy and the rename stays: the copy does not
// replace the file, and goes.
TEST(SideCopy, AFileChangedAfterItWasCopiedIsNotReplaced) {
    struct Case {
        const char* change;
        std::function<void(const QString& path)> make;
    };
    const Case cases[] = {
        {"nothing", [](const QString&) {}},
        {"longer", [](const QString& path) { writeFile(path, "their own, longer contents"); }},
        {"same size, a nanosecond later",
         [](const QString& path) {
             writeFile(path, "theirs!!");
             touchByANanosecond(path);
         }},
        {"another file in its place",
         [](const QString& path) {
             writeFile(path + ".new", "original");
             ::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const QString folder = testenv::home() + "/" + c.change;
        QDir().mkpath(folder);
        const QString path = folder + "/song.mp3";
        writeFile(path, "original");
        const std::unique_ptr<SideCopy> copy = SideCopy::of(path);
        ASSERT_TRUE(copy);
        writeFile(copy->path(), "tagged");
        c.make(path);
        const QByteArray theirs = fileBytes(path);

        const bool changed = std::string(c.change) != "nothing";
        EXPECT_EQ(copy->replaceOriginal(), changed ? ResultCode::ChangedWhileSaving : ResultCode::Success);
        EXPECT_EQ(fileBytes(path), changed ? theirs : QByteArray("tagged"));
        EXPECT_EQ(entriesOf(folder), QStringList{"song.mp3"});
    }
}

// Only what a writer can have made is taken for its leftover: a copy of a file of a format
// whose tags are written, beside that file itself, of one link and of a size a copy can
// have. A user's own files that happen to fit the name stay.
TEST(SideCopy, OnlyACopyAWriterCanHaveLeftIsRemoved) {
    const QString folder = testenv::home() + "/music";
    QDir().mkpath(folder);
    const auto at = [&folder](const QString& name) { return folder + "/" + name; };
    writeFile(at("song.mp3"), QByteArray(1000, 'a'));
    writeFile(at("notes.txt"), "notes");
    writeFile(at("target.mp3"), QByteArray(1000, 't'));
    ASSERT_TRUE(QFile::link(at("target.mp3"), at("linksong.mp3")));
    writeFile(at("important.doc"), "the user's own");
    writeFile(at("other.mp3"), QByteArray(1000, 'o'));

    const QString leftover = ".song.mp3.varlow-AbCdEf";
    writeFile(at(leftover), QByteArray(600, 'a')); // a copy killed midway
    const QStringList users = {
        ".notes.txt.varlow-backup",    // no tag is written into a text file
        ".linksong.mp3.varlow-viasym", // a link's copy is made beside its target
        ".other.mp3.varlow-hardln",    // another name of the user's document
        ".song.mp3.varlow-Larger",     // larger than a copy with a new tag can be
    };
    writeFile(at(users[0]), "backup of the notes");
    writeFile(at(users[1]), QByteArray(1000, 't'));
    ASSERT_EQ(::link(QFile::encodeName(at("important.doc")).constData(),
                     QFile::encodeName(at(users[2])).constData()),
              0);
    {
        QFile larger(at(users[3]));
        ASSERT_TRUE(larger.open(QIODevice::WriteOnly));
        ASSERT_TRUE(larger.resize(1000 + 3 * 0x10000000LL)); // sparse: no room is taken
    }

    const QStringList before = entriesOf(folder);
    for (const QString& name : before)
        SideCopy::removeLeftover(folder, name);

    QStringList expected = before;
    expected.removeOne(leftover);
    EXPECT_EQ(entriesOf(folder), expected);
    EXPECT_EQ(fileBytes(at("important.doc")), "the user's own");
}
