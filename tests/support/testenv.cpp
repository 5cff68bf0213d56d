/*
 * Prepares the surroundings every test needs. A gtest listener makes a fresh temporary home with
 * the usual folders before each test, points HOME and the XDG variables at it, and drops it after
 * the test. The other helpers copy the built program folder into that home, switch the effective
 * user to an ordinary one for a scope, and cap file size for a scope. Until installListener has
 * run, home() returns an empty string.
 */
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testenv {
namespace {

// This owns the running test's home; resetting it removes the folder and everything in it.
std::unique_ptr<QTemporaryDir> currentHome;

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    // Files are copied, not linked, and hidden ones too, so a test may change them without
    // touching the build.
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + "/" + entry.fileName();
        if (entry.isDir())
            copyTree(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

// Gives each test a fresh home before it starts.
class FreshHome : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        currentHome = std::make_unique<QTemporaryDir>();
        const QString root = currentHome->path();
        for (const char* sub : {"Documents", "Music", ".config", ".local/share", ".cache", "runtime"})
            QDir().mkpath(root + "/" + sub);
        QDir(root + "/runtime").rmdir(".");
        QDir().mkpath(root + "/runtime");
        // The runtime folder is made owner-only, as the XDG runtime directory is meant to be.
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile dirs(root + "/.config/user-dirs.dirs");
        // The user-dirs file makes the documents and music folders resolve inside this home.
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n");
        // The variables are set only after the folders exist.
        qputenv("HOME", root.toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + "/.config").toUtf8());
        qputenv("XDG_DATA_HOME", (root + "/.local/share").toUtf8());
        qputenv("XDG_CACHE_HOME", (root + "/.cache").toUtf8());
        qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { currentHome.reset(); }
};

} // namespace

// Outside a test no home exists, and the result is empty.
QString home() { return currentHome ? currentHome->path() : QString(); }

QString copyProgramFolder() {
    const QString target = home() + "/program";
    copyTree(QStringLiteral(VARLOW_PROGRAM_DIR), target);
    return target;
}

QString dataFolder() { return QStringLiteral(VARLOW_TEST_DATA); }

namespace {
// "nobody" and "nogroup".
constexpr uid_t ordinaryUser = 65534;
constexpr gid_t ordinaryGroup = 65534;
} // namespace

AsOrdinaryUser::AsOrdinaryUser() {
    if (!administrator()) return;
    ::chmod(QFile::encodeName(home()).constData(), 0755);
    // The group is switched first, because once seteuid drops root, setegid would no longer be
    // allowed; switched is set only if both calls succeed.
    switched = ::setegid(ordinaryGroup) == 0 && ::seteuid(ordinaryUser) == 0;
    EXPECT_TRUE(switched) << "cannot act as an ordinary user";
}

AsOrdinaryUser::~AsOrdinaryUser() {
    if (!switched) return;
    // The reverse order: the user goes back to root first, since only then may the group be
    // restored.
    EXPECT_EQ(::seteuid(0), 0);
    EXPECT_EQ(::setegid(0), 0);
}

unsigned int AsOrdinaryUser::user() { return administrator() ? ordinaryUser : ::geteuid(); }

// The real user: while an AsOrdinaryUser lives, the effective one is the ordinary user.
bool AsOrdinaryUser::administrator() { return ::getuid() == 0; }

// SIGXFSZ is ignored while the limit stands, so a write past it fails with an error instead of
// ending the process; the old handler is kept for the destructor.
FileSizeLimit::FileSizeLimit(long long bytes) : previousSignal(std::signal(SIGXFSZ, SIG_IGN)) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes; the hard limit stays as it was.
    previous = limit.rlim_cur;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(previous);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousSignal);
}

// gtest takes ownership of the appended listener.
void installListener() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHome);
}

} // namespace testenv
