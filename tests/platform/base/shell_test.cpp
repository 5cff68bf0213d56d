/*
 * Tests for shell: SpecialFolderPath mapping folder ids to the XDG user folders, programFolder and
 * assetPath lookups that ignore letter case, moveToTrash into the freedesktop trash under
 * ~/.local/share/Trash, hidden files through each folder's ".hidden" list, fileStamp, and
 * openExternally through a replaceable opener. The tests use testenv::home() as home and expect
 * Documents, Music and .config/user-dirs.dirs to be there, since they remove and rewrite them.
 * TearDown clears the program folder and the opener so the next test starts from the defaults.
 */
#include "platform/shell/shell.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Parent folders are made first so a file can be written at any depth; the content defaults to the
// single byte "x".
void writeFile(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class ShellTest : public ::testing::Test {
protected:
    void TearDown() override {
        shell::setProgramFolder(QString());
        shell::setOpener({});
    }
};

TEST_F(ShellTest, SpecialFoldersAreTheXdgFoldersWithoutTrailingSlash) {
    const QString home = testenv::home();
    EXPECT_EQ(shell::SpecialFolderPath(shell::CSIDL_COMMON_DOCUMENTS), home + "/Documents");
    EXPECT_EQ(shell::SpecialFolderPath(shell::CSIDL_MYMUSIC), home + "/Music");
    // The plain ids 46 and 13 give the same paths as the named ids above.
    EXPECT_EQ(shell::SpecialFolderPath(46), home + "/Documents");
    EXPECT_EQ(shell::SpecialFolderPath(13), home + "/Music");
}

TEST_F(ShellTest, SpecialFolderFallsBackToHomeWhenUnknownOrMissing) {
    const QString home = testenv::home();
    // An id with no folder falls back to home, and so does a known folder that no longer exists on
    // disk.
    EXPECT_EQ(shell::SpecialFolderPath(5), home);

    ASSERT_TRUE(QDir(home + "/Music").removeRecursively());
    EXPECT_EQ(shell::SpecialFolderPath(13), home);

    // A desktop that names no documents folder at all.
    ASSERT_TRUE(QFile::remove(home + "/.config/user-dirs.dirs"));
    ASSERT_TRUE(QDir(home + "/Documents").removeRecursively());
    // With neither the user-dirs file nor the Documents folder left, home is the answer.
    EXPECT_EQ(shell::SpecialFolderPath(46), home);
}

TEST_F(ShellTest, SpecialFolderFollowsAMovedXdgFolder) {
    const QString home = testenv::home();
    QDir().mkpath(home + "/Papers/");
    QFile dirs(home + "/.config/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file may name a folder through $HOME and end it with a slash; the result is expanded and
    // loses the slash, giving home + "/Papers".
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Papers/\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n");
    dirs.close();
    EXPECT_EQ(shell::SpecialFolderPath(46), home + "/Papers");
}

TEST_F(ShellTest, ProgramFolderIsTheExecutablesFolderUnlessSet) {
    EXPECT_EQ(shell::programFolder(), QCoreApplication::applicationDirPath());
    // A folder that is set loses its trailing slash; setting an empty string goes back to the
    // executable's folder.
    shell::setProgramFolder(testenv::home() + "/program/");
    EXPECT_EQ(shell::programFolder(), testenv::home() + "/program");
    shell::setProgramFolder(QString());
    EXPECT_EQ(shell::programFolder(), QCoreApplication::applicationDirPath());
}

TEST_F(ShellTest, AssetPathIgnoresLetterCase) {
    const QString program = testenv::home() + "/program";
    writeFile(program + "/files/nocover.jpg");
    writeFile(program + "/skins/Metal-Bar/Up.bmp");
    writeFile(program + "/files/Both.htm");
    // Both.htm and both.htm sit side by side, so the cases below show that an exact match wins
    // over one found by ignoring case.
    writeFile(program + "/files/both.htm");
    shell::setProgramFolder(program);

    const struct {
        const char* asked;
        QString found;
    } cases[] = {
        {"files/nocover.jpg", program + "/files/nocover.jpg"},
        {"files/NoCover.jpg", program + "/files/nocover.jpg"},
        {"FILES/NOCOVER.JPG", program + "/files/nocover.jpg"},
        {"files\\nocover.jpg", program + "/files/nocover.jpg"},
        {"skins/metal-bar/up.BMP", program + "/skins/Metal-Bar/Up.bmp"},
        {"files/both.htm", program + "/files/both.htm"},
        {"files/Both.htm", program + "/files/Both.htm"},
        {"skins/metal-bar", program + "/skins/Metal-Bar"},
        {"files/missing.jpg", program + "/files/missing.jpg"},
        {"Missing/NoCover.jpg", program + "/Missing/NoCover.jpg"},
        {"files\\Missing.jpg", program + "/files/Missing.jpg"},
    };
    // Backslashes count as separators and a folder can be found like a file; a path that matches
    // nothing is joined to the program folder as asked, keeping its case, with backslashes turned
    // into slashes, e.g. "files\\Missing.jpg" gives program + "/files/Missing.jpg".
    for (const auto& c : cases)
        EXPECT_EQ(shell::assetPath(c.asked), c.found) << c.asked;
}

TEST_F(ShellTest, MoveToTrashKeepsTheFileInTheTrash) {
    const QString track = testenv::home() + "/Music/Album/01 Song.mp3";
    writeFile(track, "audio");

    // The file's bytes go to Trash/files under the same name, and a matching ".trashinfo" goes to
    // Trash/info.
    EXPECT_TRUE(shell::moveToTrash(track));

    EXPECT_FALSE(QFileInfo::exists(track));
    QFile trashed(testenv::home() + "/.local/share/Trash/files/01 Song.mp3");
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
    EXPECT_EQ(trashed.readAll(), "audio");
    EXPECT_TRUE(QFileInfo::exists(testenv::home() + "/.local/share/Trash/info/01 Song.mp3.trashinfo"));
}

TEST_F(ShellTest, TheTrashRecordsWhereEachFileCameFromAndNumbersNamesThatClash) {
    const QString trash = testenv::home() + "/.local/share/Trash";
    const QString first = testenv::home() + "/Music/A #1/01 Song.mp3";
    const QString second = testenv::home() + "/Music/B/01 Song.mp3";
    writeFile(first, "first");
    writeFile(second, "second");

    ASSERT_TRUE(shell::moveToTrash(first));
    ASSERT_TRUE(shell::moveToTrash(second));

    QFile info(trash + "/info/01 Song.mp3.trashinfo");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(info.readAll()).split(u'\n');
    // The Path line is percent-encoded, so the space becomes %20 and '#' becomes %23; in the
    // expected line only spaces in home are encoded, which holds while home contains no other
    // character needing encoding.
    EXPECT_EQ(lines.value(0), "[Trash Info]");
    EXPECT_EQ(lines.value(1),
              "Path=" + QString(testenv::home()).replace(" ", "%20") + "/Music/A%20%231/01%20Song.mp3");
    EXPECT_TRUE(
        lines.value(2).startsWith("DeletionDate=" + QDate::currentDate().toString(Qt::ISODate) + "T"));
    // The second file of the same name is stored as "01 Song.2.mp3", its number put before the
    // extension, with its own info file.
    QFile renamed(trash + "/files/01 Song.2.mp3");
    ASSERT_TRUE(renamed.open(QIODevice::ReadOnly));
    EXPECT_EQ(renamed.readAll(), "second");
    EXPECT_TRUE(QFileInfo::exists(trash + "/info/01 Song.2.mp3.trashinfo"));
}

TEST_F(ShellTest, TheFirstTrashingMakesTheDataFolderAndTheTrash) {
    // With .local gone, the folders in between are made as well, and Trash/files gets no read
    // permission for group or others.
    ASSERT_TRUE(QDir(testenv::home() + "/.local").removeRecursively());
    const QString track = testenv::home() + "/Music/01 Song.mp3";
    writeFile(track, "audio");

    EXPECT_TRUE(shell::moveToTrash(track));

    EXPECT_FALSE(QFileInfo::exists(track));
    const QFileInfo trash(testenv::home() + "/.local/share/Trash/files");
    EXPECT_TRUE(trash.isDir());
    EXPECT_EQ(trash.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_TRUE(QFileInfo::exists(testenv::home() + "/.local/share/Trash/info/01 Song.mp3.trashinfo"));
}

TEST_F(ShellTest, AFileNoTrashCanTakeStaysWhereItIs) {
    const QString track = testenv::home() + "/Music/Album/01 Song.mp3";
    writeFile(track, "audio");
    // A plain file where the trash folder should be makes trashing fail; the track stays, and
    // nothing is written relative to the working folder instead.
    writeFile(testenv::home() + "/.local/share/Trash", "not a folder");
    const QString workingFolder = QDir::currentPath();

    EXPECT_FALSE(shell::moveToTrash(track));

    EXPECT_TRUE(QFileInfo::exists(track));
    EXPECT_FALSE(QFileInfo::exists(workingFolder + "/files/01 Song.mp3"));
    EXPECT_FALSE(QFileInfo::exists(workingFolder + "/info/01 Song.mp3.trashinfo"));
}

TEST_F(ShellTest, MoveToTrashOfNothingFails) {
    // A missing file and an empty path both fail.
    EXPECT_FALSE(shell::moveToTrash(testenv::home() + "/Music/gone.mp3"));
    EXPECT_FALSE(shell::moveToTrash(QString()));
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Hiding lists the name in the folder's ".hidden", as file managers read it; showing takes
// it out again. What else the file lists stays as it was.
TEST_F(ShellTest, HiddenAttributeGoesThroughTheFoldersHiddenList) {
    const QString folder = testenv::home() + "/Music/Album";
    const QString cover = folder + "/ZZZ_Band - Album.jpg";
    const QString list = folder + "/.hidden";
    writeFile(cover);
    writeFile(folder + "/front.jpg");
    writeFile(folder + "/notes.txt");
    writeFile(list, "notes.txt"); // written by hand: no line end
    EXPECT_FALSE(shell::isHidden(cover));
    EXPECT_TRUE(shell::isHidden(folder + "/notes.txt"));

    const struct {
        const char* step;
        bool hide;
        QByteArray listed; // the content of ".hidden" afterwards
    } steps[] = {
        {"hide", true, "notes.txt\nZZZ_Band - Album.jpg\n"},
        {"hide again", true, "notes.txt\nZZZ_Band - Album.jpg\n"},
        {"show", false, "notes.txt\n"},
        {"show again", false, "notes.txt\n"},
        {"hide once more", true, "notes.txt\nZZZ_Band - Album.jpg\n"},
    };
    // Hiding appends the name on its own line, first ending the hand-written last line; hiding or
    // showing a second time changes nothing yet still reports true, and the other names stay.
    for (const auto& step : steps) {
        EXPECT_TRUE(shell::setHidden(cover, step.hide)) << step.step;
        EXPECT_EQ(shell::isHidden(cover), step.hide) << step.step;
        EXPECT_EQ(contentOf(list), step.listed) << step.step;
    }
    EXPECT_FALSE(shell::isHidden(folder + "/front.jpg"));
    EXPECT_EQ(shell::hiddenNames(folder), (QSet<QString>{"notes.txt", "ZZZ_Band - Album.jpg"}));

    // The last name shown again leaves no empty list behind.
    EXPECT_TRUE(shell::setHidden(cover, false));
    EXPECT_TRUE(shell::setHidden(folder + "/notes.txt", false));
    // Once the last name is shown again, ".hidden" is deleted rather than left empty.
    EXPECT_FALSE(QFileInfo::exists(list));
    EXPECT_TRUE(shell::hiddenNames(folder).isEmpty());
}

// The user's own lines may be in any encoding, or none: hiding and showing the program's
// files, and a list with many names, keep every byte of them.
TEST_F(ShellTest, TheUsersHiddenLinesKeepTheirBytes) {
    const QString folder = testenv::home() + "/Music/Album";
    const QString cover = folder + "/\u00c9t\u00e9.jpg";
    const QString list = folder + "/.hidden";
    writeFile(cover);
    // Blank lines and a CRLF line end are among the user's lines; none may be rewritten.
    const QByteArray users = "caf\xe9 notes.txt\n\nr\xc3\xa9sum\xc3\xa9\r\n\xff\xfe\xc3\n";
    writeFile(list, users);

    EXPECT_TRUE(shell::setHidden(cover, true));
    // The cover's name is appended as UTF-8 after the user's bytes, and showing it removes exactly
    // that line, leaving the user's bytes as they were.
    EXPECT_EQ(contentOf(list), users + "\xc3\x89t\xc3\xa9.jpg\n");
    EXPECT_TRUE(shell::isHidden(cover));
    EXPECT_TRUE(shell::setHidden(cover, false));
    EXPECT_EQ(contentOf(list), users);
    EXPECT_FALSE(shell::isHidden(cover));

    // hiddenListWith builds the text in the same way and keeps the user's bytes too.
    const auto added = shell::hiddenListWith(folder, {"ZZZ_A.jpg"});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->text, users + "ZZZ_A.jpg\n");
}

TEST_F(ShellTest, HiddenAttributeEdgeCases) {
    const QString folder = testenv::home() + "/Music/Album";
    writeFile(folder + "/.dotted.jpg");
    writeFile(folder + "/cover.jpg");
    // A name starting with "." is hidden whatever is asked, without a line in ".hidden".
    EXPECT_TRUE(shell::isHidden(folder + "/.dotted.jpg"));
    EXPECT_TRUE(shell::setHidden(folder + "/.dotted.jpg", true));
    // A dotted name cannot be shown, so asking for that fails; neither call writes a ".hidden".
    EXPECT_FALSE(shell::setHidden(folder + "/.dotted.jpg", false));
    EXPECT_FALSE(QFileInfo::exists(folder + "/.hidden"));
    // Nothing to hide.
    EXPECT_FALSE(shell::setHidden(folder + "/gone.jpg", true));
    EXPECT_FALSE(QFileInfo::exists(folder + "/.hidden"));
    // A ".hidden" that cannot be written.
    ASSERT_TRUE(QDir().mkpath(folder + "/.hidden"));
    // With a folder at ".hidden", hiding fails and the file stays not hidden.
    EXPECT_FALSE(shell::setHidden(folder + "/cover.jpg", true));
    EXPECT_FALSE(shell::isHidden(folder + "/cover.jpg"));
}

// Many names of a folder are hidden in one write by whoever writes ".hidden": its path and
// its text with the names added, what it listed before kept.
TEST_F(ShellTest, TheHiddenListWithManyNamesKeepsWhatItListed) {
    const QString folder = testenv::home() + "/Music/Album";
    QDir().mkpath(folder);
    const QStringList covers = {"ZZZ_A - One.jpg", "ZZZ_A - Two.jpg"};

    // hiddenListWith gives the list's path and its new text without writing it.
    const auto fresh = shell::hiddenListWith(folder, covers);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->path, folder + "/.hidden");
    EXPECT_EQ(fresh->text, "ZZZ_A - One.jpg\nZZZ_A - Two.jpg\n");
    EXPECT_FALSE(QFileInfo::exists(fresh->path)); // the caller writes it

    writeFile(folder + "/.hidden", "notes.txt\nZZZ_A - Two.jpg"); // by hand: no line end
    // The name already listed and the dotted name are skipped, and the hand-written last line gets
    // its line end before the new name.
    const auto added = shell::hiddenListWith(folder, covers + QStringList{".dotted.jpg"});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->text, "notes.txt\nZZZ_A - Two.jpg\nZZZ_A - One.jpg\n");
    // Nothing to add: every name listed already, or hidden by its leading ".".
    EXPECT_FALSE(shell::hiddenListWith(folder, {"ZZZ_A - Two.jpg", ".dotted.jpg"}));
}

// A stamp tells a file that has not changed from one that has: a file changed within the
// last seconds, and what is no plain file, have none.
TEST_F(ShellTest, AFileStampChangesWithTheFile) {
    const QString folder = testenv::home() + "/stamps";
    const QString kept = folder + "/kept.dat";
    const QString rewritten = folder + "/rewritten.dat";
    writeFile(kept, "same");
    writeFile(rewritten, "abcd");
    // A file written a moment ago has no stamp yet.
    EXPECT_FALSE(shell::fileStamp(kept)) << "changed just now";
    // The 2.1 s wait takes both files past the time in which a recent change leaves them without a
    // stamp.
    QThread::msleep(2100);
    const std::optional<QString> stamp = shell::fileStamp(kept);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(shell::fileStamp(kept), stamp);
    const std::optional<QString> before = shell::fileStamp(rewritten);
    ASSERT_TRUE(before);
    // The two files hold four bytes each, so their stamps differ on more than size.
    EXPECT_NE(before, stamp);
    writeFile(rewritten, "dcba"); // the same size
    // Rewritten at the same size, the file is recent again and has no stamp.
    EXPECT_FALSE(shell::fileStamp(rewritten));
    // A folder, a missing file and an empty path have no stamp.
    for (const QString& none : {folder, folder + "/missing.dat", QString()})
        EXPECT_FALSE(shell::fileStamp(none)) << qPrintable(none);
}

TEST_F(ShellTest, OpenExternallyGoesThroughTheInstalledOpener) {
    QStringList opened;
    // The opener receives each target unchanged and openExternally returns its result; TearDown
    // clears it after the test.
    shell::setOpener([&opened](const QString& what) {
        opened << what;
        return what.startsWith('/');
    });
    EXPECT_TRUE(shell::openExternally("/home/me/Documents/Varlow/albums.htm"));
    EXPECT_FALSE(shell::openExternally("http://example.invalid/"));
    EXPECT_EQ(opened, QStringList({"/home/me/Documents/Varlow/albums.htm", "http://example.invalid/"}));
}

} // namespace
