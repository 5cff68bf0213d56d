/*
 * Sets up the player fixture: SetUp makes every player built afterwards run on a clock backend the
 * test can reach, then prepares the library. Each table helper opens the library at libraryPath()
 * again and reads or writes Song and Playlist rows through a recordset. start, clickAlbum,
 * finishTrack and settle drive the main window; finishTrack moves the held clock and settle turns
 * the event loop so the player's queued states reach the window.
 */
#include "tests/player/playertest.h"

#include "app/form1.h"
#include "platform/db/database.h"
#include "platform/forms/label.h"
#include "platform/media/clockbackend.h"
#include "platform/media/defaultbackend.h"

#include <QCoreApplication>

void PlayerTest::SetUp() {
    UiTest::SetUp();
    // The factory returns ownership of each backend to its caller, while clock keeps a raw pointer
    // to the most recent one.
    media::setBackendFactory([this] {
        auto backend = std::make_unique<media::ClockBackend>();
        clock = backend.get();
        return backend;
    });
    prepareLibrary();
}

void PlayerTest::addTrack(const QString& album, const QString& title, const QString& trackNo,
                          const QString& albumArt, const QString& path) {
    auto library = db::Database::OpenDatabase(libraryPath());
    ASSERT_TRUE(library);
    auto songs = library->OpenRecordset(QStringLiteral("SELECT * FROM Song"));
    ASSERT_TRUE(songs && songs->AddNew());
    // An empty path falls back to pathOf, e.g. ("Band - Album", "One") gives "/music/Band -
    // Album/One.mp3".
    const QString file = path.isEmpty() ? pathOf(album, title) : path;
    songs->setField(QStringLiteral("Path"), file);
    // Keeps everything up to and including the last slash, here "/music/Band - Album/"; a path
    // with no slash gives lastIndexOf -1, so left(0) stores "".
    songs->setField(QStringLiteral("RootPath"), file.left(file.lastIndexOf(u'/') + 1));
    songs->setField(QStringLiteral("DisplayName"), album);
    songs->setField(QStringLiteral("Title"), title);
    songs->setField(QStringLiteral("TrackNo"), trackNo);
    songs->setField(QStringLiteral("AlbumArt"), albumArt);
    ASSERT_TRUE(songs->Update());
}

QString PlayerTest::pathOf(const QString& album, const QString& title) {
    return QStringLiteral("/music/") + album + u'/' + title + QStringLiteral(".mp3");
}

QString PlayerTest::rank(const QString& title) const {
    auto library = db::Database::OpenDatabase(libraryPath());
    // The title is passed through db::SqlQuote before going inside the quoted literal; no library,
    // or no matching row, yields "<no row>" instead of failing.
    auto row = library ? library->OpenRecordset(QStringLiteral("SELECT Rank FROM Song where Title = '") +
                                                db::SqlQuote(title) + u'\'')
                       : nullptr;
    return row && !row->eof() ? row->text(0) : QStringLiteral("<no row>");
}

void PlayerTest::setRank(const QString& title, const QVariant& rank) const {
    auto library = db::Database::OpenDatabase(libraryPath());
    auto row = library->OpenRecordset(QStringLiteral("SELECT Rank FROM Song where Title = '") +
                                      db::SqlQuote(title) + u'\'');
    ASSERT_TRUE(row && row->Edit());
    row->setField(QStringLiteral("Rank"), rank);
    ASSERT_TRUE(row->Update());
}

void PlayerTest::deleteTrack(const QString& title) const {
    auto library = db::Database::OpenDatabase(libraryPath());
    ASSERT_TRUE(
        library->Execute(QStringLiteral("Delete * from Song where Title = '") + db::SqlQuote(title) + u'\''));
}

void PlayerTest::addPlaylistRow(const QString& name, const QString& album, const QString& title) const {
    auto library = db::Database::OpenDatabase(libraryPath());
    ASSERT_TRUE(library);
    auto rows = library->OpenRecordset(QStringLiteral("SELECT * FROM Playlist"));
    ASSERT_TRUE(rows && rows->AddNew());
    rows->setField(QStringLiteral("Playlist"), name);
    rows->setField(QStringLiteral("Title"), title);
    // The comparison is case-sensitive; a "MyPlayList" placeholder gets only Playlist and Title,
    // with the other fields left unset.
    if (title != QLatin1String("MyPlayList")) {
        rows->setField(QStringLiteral("Path"), pathOf(album, title));
        rows->setField(QStringLiteral("Label"), album);
        rows->setField(QStringLiteral("Image"), QStringLiteral("No Picture"));
    }
    ASSERT_TRUE(rows->Update());
}

QStringList PlayerTest::playlistRows(const QString& name) const {
    auto library = db::Database::OpenDatabase(libraryPath());
    auto rows = library ? library->OpenRecordset(QStringLiteral("SELECT Title FROM Playlist where Playlist = '") +
                                                 db::SqlQuote(name) + u'\'')
                        : nullptr;
    QStringList titles;
    // Titles are collected in the order the recordset yields them; an unopened library gives an
    // empty list.
    for (; rows && !rows->eof(); rows->MoveNext())
        titles << rows->text(0);
    return titles;
}

form1& PlayerTest::start() {
    return forms::get<form1>();
}

void PlayerTest::clickAlbum(form1& main, const QString& album) {
    // Only slots 0 to X-1 are searched; the first label whose caption equals the album is clicked
    // with button 1.
    for (int slot = 0; slot < main.X; ++slot) {
        if ((*main.Label1)[slot]->Caption() == album) {
            main.Image1_MouseDown(slot, 1);
            settle();
            return;
        }
    }
    ADD_FAILURE() << "no cover for " << album.toStdString();
}

void PlayerTest::finishTrack() {
    // A single 1e6 step on the held clock, then settle lets the window act on the track's end.
    clock->advance(1e6);
    settle();
}

void PlayerTest::settle() {
    // Five fixed turns; events queued deeper than five turns stay unhandled when this returns.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
}
