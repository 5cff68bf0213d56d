/*
 * Base fixture for window tests. SetUp gives each test a copy of the program folder, a scripted
 * prompter, a counter of form endings and a ClockBackend for media, and TearDown undoes each of
 * these after closing the forms. The library helpers open the database file in the test's home
 * directly, to seed songs and settings and to read settings back. later and waitFor drive the Qt
 * event loop, so a test can act once pending events have run or wait for a condition.
 */
#include "tests/support/uitest.h"

#include "app/modules.h"
#include "platform/db/database.h"
#include "platform/forms/form.h"
#include "platform/media/clockbackend.h"
#include "platform/media/defaultbackend.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/shell.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

void UiTest::SetUp() {
    // Working on a copy lets tests change templates or skins without touching the built folder.
    programFolder = testenv::copyProgramFolder();
    shell::setProgramFolder(programFolder);
    prompter = &prompts::installScripted();
    // Each end the forms layer reports increases ended, which tests can check.
    forms::setEndHandler([this] { ++ended; });
    // Clearing this leaves no library path from an earlier test's home.
    app::dbpathvar.clear();
    media::setBackendFactory([] { return std::make_unique<media::ClockBackend>(); });
}

void UiTest::TearDown() {
    // Any prompt the script did not expect fails the test, with those prompts listed one per line.
    EXPECT_TRUE(prompter->unexpected().isEmpty()) << prompter->unexpected().join('\n').toStdString();
    forms::reset();
    // Runs the deferred deletes posted by the closing forms, so the widgets are gone before the
    // hooks below are removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    forms::setEndHandler({});
    prompts::install(nullptr);
    shell::setProgramFolder(QString());
    media::setBackendFactory({});
}

QString UiTest::libraryPath() const {
    return testenv::home() + QStringLiteral("/Documents/Varlow/tracks.dat");
}

void UiTest::prepareLibrary() const {
    QDir().mkpath(QFileInfo(libraryPath()).path());
    // The program's tracks.dat is the starting library; QFile::copy does not overwrite a file
    // already there.
    QFile::copy(programFolder + QStringLiteral("/tracks.dat"), libraryPath());
    // The owner gets write access, because the copy may carry the source file's read-only
    // permissions.
    QFile::setPermissions(libraryPath(), QFile::ReadOwner | QFile::WriteOwner);
}

void UiTest::addSong(const Song& song) const {
    auto library = db::Database::OpenDatabase(libraryPath());
    ASSERT_TRUE(library);
    auto songs = library->OpenRecordset(QStringLiteral("SELECT * FROM Song"));
    ASSERT_TRUE(songs && songs->AddNew());
    // Path and RootPath are built from the display name, for example /music/Other -
    // Album/Song.mp3; no such file is created.
    const QString folder = QStringLiteral("/music/") + song.displayName + u'/';
    songs->setField(QStringLiteral("Path"), folder + song.title + QStringLiteral(".mp3"));
    songs->setField(QStringLiteral("RootPath"), folder);
    songs->setField(QStringLiteral("DisplayName"), song.displayName);
    songs->setField(QStringLiteral("Title"), song.title);
    songs->setField(QStringLiteral("TrackNo"), song.trackNo);
    songs->setField(QStringLiteral("Genre"), song.genre);
    songs->setField(QStringLiteral("AlbumArt"), song.albumArt);
    songs->setField(QStringLiteral("Skip"), song.skip);
    ASSERT_TRUE(songs->Update());
}

void UiTest::setSetting(const QString& column, const QVariant& value, const QString& path) const {
    auto library = db::Database::OpenDatabase(path.isEmpty() ? libraryPath() : path);
    ASSERT_TRUE(library);
    auto settings = library->OpenRecordset(QStringLiteral("SELECT * FROM Settings"));
    // The first Settings row is edited, the same row that setting reads.
    ASSERT_TRUE(settings && settings->Edit());
    settings->setField(column, value);
    ASSERT_TRUE(settings->Update());
}

QString UiTest::setting(const QString& column) const {
    auto library = db::Database::OpenDatabase(libraryPath());
    auto settings = library ? library->OpenRecordset(QStringLiteral("SELECT * FROM Settings")) : nullptr;
    // When the library cannot be opened, the result is "<no library>", so a failed comparison
    // shows why.
    return settings ? settings->text(column) : QStringLiteral("<no library>");
}

void UiTest::later(std::function<void()> step) {
    // A zero-delay single shot runs step once the event loop next gets to it, for example inside a
    // modal dialog's own loop.
    QTimer::singleShot(0, std::move(step));
}

bool UiTest::waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    // Events are processed for up to 20 ms at a time for about five seconds; the final check
    // decides, so a condition met right at the deadline still counts.
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}
