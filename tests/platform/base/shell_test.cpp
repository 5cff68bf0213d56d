#include "platform/shell/shell.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(shell::SpecialFolderPath(46), home + "/Documents");
    EXPECT_EQ(shell::SpecialFolderPath(13), home + "/Music");
}

TEST_F(ShellTest, SpecialFolderFallsBackToHomeWhenUnknownOrMissing) {
    const QString home = testenv::home();
    EXPECT_EQ(shell::SpecialFolderPath(5), home);

    ASSERT_TRUE(QDir(home + "/Music").removeRecursively());
    EXPECT_EQ(shell::SpecialFolderPath(13), home);

    // A desktop that names no documents folder at all.
    ASSERT_TRUE(QFile::remove(home + "/.config/user-dirs.dirs"));
    ASSERT_TRUE(QDir(home + "/Documents").removeRecursively());
    EXPECT_EQ(shell::SpecialFolderPath(46), home);
}

TEST_F(ShellTest, SpecialFolderFollowsAMovedXdgFolder) {
    const QString home = testenv::home();
    QDir().mkpath(home + "/Papers/");
    QFile dirs(home + "/.config/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Papers/\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n");
    dirs.close();
    EXPECT_EQ(shell::SpecialFolderPath(46), home + "/Papers");
}

TEST_F(ShellTest, ProgramFolderIsTheExecutablesFolderUnlessSet) {
    EXPECT_EQ(shell::programFolder(), QCoreApplication::applicationDirPath());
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
    for (const auto& c : cases)
        EXPECT_EQ(shell::assetPath(c.asked), c.found) << c.asked;
}

TEST_F(ShellTest, MoveToTrashKeepsTheFileInTheTrash) {
    const QString track = testenv::home() + "/Music/Album/01 Song.mp3";
    writeFile(track, "audio");

    EXPECT_TRUE(shell::moveToTrash(track));

    EXPECT_FALSE(QFileInfo::exists(track));
    QFile trashed(testenv::home() + "/.local/share/Trash/files/01 Song.mp3");
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
    EXPECT_EQ(trashed.readAll(), "audio");
    EXPECT_TRUE(QFileInfo::exists(testenv::home() + "/.local/share/Trash/info/01 Song.mp3.trashinfo"));
}

TEST_F(ShellTest, MoveToTrashOfNothingFails) {
    EXPECT_FALSE(shell::moveToTrash(testenv::home() + "/Music/gone.mp3"));
    EXPECT_FALSE(shell::moveToTrash(QString()));
}

TEST_F(ShellTest, OpenExternallyGoesThroughTheInstalledOpener) {
    QStringList opened;
    shell::setOpener([&opened](const QString& what) {
        opened << what;
        return what.startsWith('/');
    });
    EXPECT_TRUE(shell::openExternally("/home/me/Documents/Varlow/albums.htm"));
    EXPECT_FALSE(shell::openExternally("http://example.invalid/"));
    EXPECT_EQ(opened, QStringList({"/home/me/Documents/Varlow/albums.htm", "http://example.invalid/"}));
}

} // namespace
