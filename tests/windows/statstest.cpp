/*
 * Fixture helpers for the statistics window tests. SetUp runs the base setup, replaces the desktop
 * opener with one that records each path in `opened`, and prepares the library; TearDown restores
 * the default opener after the base teardown. Tests fill table Song with addTracks or clear it
 * with emptyLibrary, then start the main window. The remaining helpers write plain-colour picture
 * files under the test home and read the report pages written into its Documents folder.
 */
#include "tests/windows/statstest.h"

#include "app/form1.h"
#include "platform/db/database.h"
#include "platform/shell/shell.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QImage>

void StatsTest::SetUp() {
    UiTest::SetUp();
    // The path is only recorded, and true is returned as if the open had succeeded.
    shell::setOpener([this](const QString& path) {
        opened << path;
        return true;
    });
    prepareLibrary();
}

void StatsTest::TearDown() {
    UiTest::TearDown();
    // An empty function puts the default opener back, so the lambda that captures this fixture
    // does not outlive it.
    shell::setOpener({});
}

void StatsTest::addTracks(const QList<Track>& tracks) const {
    auto library = db::Database::OpenDatabase(libraryPath());
    // ASSERT_TRUE inside a helper returns from this helper only; the calling test goes on unless
    // it checks for fatal failures.
    ASSERT_TRUE(library);
    auto songs = library->OpenRecordset(QStringLiteral("SELECT * FROM Song"));
    ASSERT_TRUE(songs);
    for (const Track& track : tracks) {
        ASSERT_TRUE(songs->AddNew());
        // For artist "Ann" and the default album "Album", DisplayName is "Ann - Album", RootPath
        // is "/music/Ann - Album/", and Path is that folder followed by the title and ".mp3".
        const QString album = track.artist + QStringLiteral(" - ") + track.album;
        const QString folder = QStringLiteral("/music/") + album + u'/';
        songs->setField(QStringLiteral("Path"), folder + track.title + QStringLiteral(".mp3"));
        songs->setField(QStringLiteral("RootPath"), folder);
        songs->setField(QStringLiteral("DisplayName"), album);
        songs->setField(QStringLiteral("Title"), track.title);
        songs->setField(QStringLiteral("Artist"), track.artist);
        songs->setField(QStringLiteral("Album"), track.album);
        songs->setField(QStringLiteral("Genre"), track.genre);
        songs->setField(QStringLiteral("TrackNo"), QStringLiteral("01"));
        songs->setField(QStringLiteral("AlbumArt"), track.albumArt);
        songs->setField(QStringLiteral("Rank"), track.rank);
        ASSERT_TRUE(songs->Update());
    }
}

form1& StatsTest::start() {
    return forms::get<form1>();
}

void StatsTest::emptyLibrary() const {
    auto library = db::Database::OpenDatabase(libraryPath());
    ASSERT_TRUE(library && library->Execute(QStringLiteral("Delete * from Song")));
}

QString StatsTest::cover(const QString& name, const QColor& colour) const {
    const QString folder = testenv::home() + QStringLiteral("/covers");
    QDir().mkpath(folder);
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    picture.save(path);
    return path;
}

QString StatsTest::pagePath(const QString& name) {
    return testenv::home() + QStringLiteral("/Documents/") + name;
}

QByteArray StatsTest::pageBytes(const QString& name) {
    QFile page(pagePath(name));
    // A page that is missing or cannot be opened reads as empty bytes.
    return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
}

QString StatsTest::pageText(const QString& name) {
    const QByteArray bytes = pageBytes(name);
    // The three bytes are the UTF-8 byte-order mark, and they are dropped before decoding.
    return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
}
