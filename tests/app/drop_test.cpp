#include "tests/support/testenv.h"
#include "tests/support/uitest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "platform/db/database.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Files dropped onto a cover of an album whose one track lives in `album()`.
class Drop : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(album()));
        ASSERT_TRUE(QDir().mkpath(desktop()));
    }
    static QString album() { return testenv::home() + QStringLiteral("/Music/Ann's Band/First/"); }
    static QString desktop() { return testenv::home() + QStringLiteral("/Desktop/"); }

    // The album "Ann's Band - First" (a second album beside it) and the main window on them.
    form1& start(const QString& displayName = QStringLiteral("Ann's Band - First")) {
        prepareLibrary();
        auto library = db::Database::OpenDatabase(libraryPath());
        auto rows = library->OpenRecordset(QStringLiteral("SELECT * FROM Song"));
        const auto add = [&rows](const QString& name, const QString& folder, const QString& title) {
            ASSERT_TRUE(rows->AddNew());
            rows->setField(QStringLiteral("Path"), folder + title + QStringLiteral(".mp3"));
            rows->setField(QStringLiteral("RootPath"), folder);
            rows->setField(QStringLiteral("Artist"), QStringLiteral("Ann's Band"));
            rows->setField(QStringLiteral("Album"), QStringLiteral("First"));
            rows->setField(QStringLiteral("DisplayName"), name);
            rows->setField(QStringLiteral("Title"), title);
            rows->setField(QStringLiteral("TrackNo"), QStringLiteral("01"));
            rows->setField(QStringLiteral("Genre"), QStringLiteral("Rock"));
            rows->setField(QStringLiteral("Comment"), QStringLiteral("Compilation"));
            rows->setField(QStringLiteral("AlbumArt"), QStringLiteral("No Picture"));
            rows->setField(QStringLiteral("Skip"), QStringLiteral("True"));
            rows->setField(QStringLiteral("Rank"), 7);
            ASSERT_TRUE(rows->Update());
        };
        add(displayName, album(), QStringLiteral("Opening"));
        add(QStringLiteral("Zed - Other"), testenv::home() + QStringLiteral("/Music/Zed/"),
            QStringLiteral("Z"));
        return forms::get<form1>();
    }
    // A file on the desktop with `content`; its path.
    static QString file(const QString& name, const QByteArray& content = "audio") {
        QFile out(desktop() + name);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return out.fileName();
    }
    // What the desktop's file manager sends: the drag entering the cover, then the drop.
    static bool drop(form1& main, int slot, const QList<QUrl>& urls) {
        QWidget* cover = (*main.Image1)[slot];
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = cover->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cover, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
        QCoreApplication::sendEvent(cover, &dropped);
        EXPECT_EQ(dropped.dropAction(), Qt::CopyAction) << "the dragged files stay where they are";
        return dropped.isAccepted();
    }
    static bool drop(form1& main, int slot, const QStringList& files) {
        QList<QUrl> urls;
        for (const QString& path : files)
            urls << QUrl::fromLocalFile(path);
        return drop(main, slot, urls);
    }
    // The album's rows after the first, as "Title|Path" in the order they were added.
    QStringList added() const {
        QStringList rows;
        auto library = db::Database::OpenDatabase(libraryPath());
        auto songs = library->OpenRecordset(
            QStringLiteral("SELECT Title, Path FROM Song WHERE RootPath = '") + db::SqlQuote(album()) +
            QStringLiteral("' AND Title <> 'Opening' ORDER BY ID"));
        for (; songs && !songs->eof(); songs->MoveNext())
            rows << songs->text(0) + u'|' + songs->text(1);
        return rows;
    }
    static QStringList tracks(const form1& main) {
        QStringList listed;
        for (int i = 0; i < main.SongsTidy->ListCount(); ++i)
            listed << main.SongsTidy->List(i);
        return listed;
    }
    static QByteArray contents(const QString& path) {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
};

TEST_F(Drop, ThreeTracksAreCopiedAndTakeTheAlbumsFields) {
    form1& main = start();
    ASSERT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("Ann's Band - First"));
    main.Image1_MouseDown(1, 1);
    const QStringList listed = tracks(main);
    const QStringList files = {file(QStringLiteral("One.mp3"), "1"), file(QStringLiteral("Two.mp3"), "22"),
                               file(QStringLiteral("Three.mp3"), "333")};

    EXPECT_TRUE(drop(main, 0, files));

    EXPECT_EQ(added(), QStringList({"One|" + album() + "One.mp3", "Two|" + album() + "Two.mp3",
                                    "Three|" + album() + "Three.mp3"}));
    EXPECT_EQ(contents(album() + QStringLiteral("Three.mp3")), QByteArray("333"));
    EXPECT_TRUE(QFileInfo::exists(files[0])) << "a drop copies, it does not move";
    auto library = db::Database::OpenDatabase(libraryPath());
    auto row = library->OpenRecordset(QStringLiteral("SELECT * FROM Song WHERE Title = 'Two'"));
    ASSERT_TRUE(row && !row->eof());
    const std::pair<const char*, QString> taken[] = {
        {"RootPath", album()},      {"Artist", "Ann's Band"},
        {"Album", "First"},         {"DisplayName", "Ann's Band - First"},
        {"AlbumArt", "No Picture"}, {"Genre", "Rock"},
        {"Comment", "Compilation"}, {"Skip", "True"}};
    for (const auto& [column, value] : taken)
        EXPECT_EQ(row->text(QString::fromLatin1(column)), value) << column;
    for (const char* untouched : {"TrackNo", "Dated", "Rank"})
        EXPECT_FALSE(row->field(QString::fromLatin1(untouched))) << untouched;
    // The slot dropped on is not the album in hand, and nothing on screen changes.
    EXPECT_EQ(main.marker, 1);
    EXPECT_EQ(app::selalbum, QStringLiteral("Zed - Other"));
    EXPECT_EQ(tracks(main), listed);
    EXPECT_TRUE(prompter->prompts().empty());
}

// Only names ending exactly in one of the audio endings are taken, and no folder.
TEST_F(Drop, EndingsDecideWhichFilesAreTaken) {
    form1& main = start();
    ASSERT_TRUE(QDir().mkpath(desktop() + QStringLiteral("Folder.mp3")));
    const struct {
        QString name;
        QString title; // "" when the file is not taken
    } cases[] = {
        {"Track 1.flac", "Track 1"},
        {"Track 2.m4b", "Track 2"},
        {"Track 3.m4a", "Track 3"},
        {"Track 4.ogg", "Track 4"},
        {"Track 5.wma", "Track 5"},
        {"Track 6.wav", "Track 6"},
        {"Loud.MP3", ""},
        {"Mixed.Mp3", ""},
        {"Notes.txt", ""},
        {"Folder.mp3", ""},
        {"flac", ""},
    };
    for (const auto& c : cases) {
        const QString path = c.name == QLatin1String("Folder.mp3") ? desktop() + c.name : file(c.name);
        drop(main, 0, QStringList{path});
        const QStringList rows = added();
        if (c.title.isEmpty()) {
            EXPECT_TRUE(rows.isEmpty()) << c.name.toStdString();
            EXPECT_FALSE(QFileInfo::exists(album() + c.name)) << c.name.toStdString();
        } else {
            EXPECT_EQ(rows, QStringList(c.title + u'|' + album() + c.name)) << c.name.toStdString();
        }
        auto library = db::Database::OpenDatabase(libraryPath());
        library->Execute(QStringLiteral("DELETE FROM Song WHERE Title <> 'Opening' AND Title <> 'Z'"));
    }
}

TEST_F(Drop, MixedDropAddsTheAudioFileOnly) {
    form1& main = start();
    drop(main, 0, QStringList{file(QStringLiteral("Song.mp3")), file(QStringLiteral("Song.txt"))});
    EXPECT_EQ(added(), QStringList("Song|" + album() + "Song.mp3"));
    EXPECT_FALSE(QFileInfo::exists(album() + QStringLiteral("Song.txt")));
}

// A file already in the album folder is never replaced. It gets a row only when it is the
// dropped file itself (or the copy an earlier drop made of it).
TEST_F(Drop, FilesOfTheAlbumFolderAreNeverReplaced) {
    form1& main = start();
    QFile::copy(file(QStringLiteral("Taken.mp3"), "theirs"), album() + QStringLiteral("Taken.mp3"));
    const QString mine = file(QStringLiteral("Taken.mp3"), "mine!!");
    const QString again = file(QStringLiteral("Again.mp3"), "again");
    const QString inFolder = album() + QStringLiteral("Encore.mp3");
    QFile::copy(file(QStringLiteral("Encore.mp3"), "encore"), inFolder);

    drop(main, 0, QStringList{mine, again, inFolder});
    drop(main, 0, QStringList{again});

    EXPECT_EQ(contents(album() + QStringLiteral("Taken.mp3")), QByteArray("theirs"));
    EXPECT_EQ(contents(inFolder), QByteArray("encore"));
    EXPECT_EQ(added(), QStringList({"Again|" + album() + "Again.mp3", "Encore|" + inFolder,
                                    "Again|" + album() + "Again.mp3"}));
}

TEST_F(Drop, FileThatCannotBeCopiedGetsNoRow) {
    form1& main = start();
    drop(main, 0, QStringList{desktop() + QStringLiteral("Vanished.mp3"), file(QStringLiteral("Fine.mp3"))});
    EXPECT_EQ(added(), QStringList("Fine|" + album() + "Fine.mp3"));

    ASSERT_TRUE(QDir(album()).removeRecursively());
    drop(main, 0, QStringList{file(QStringLiteral("Later.mp3"))});
    EXPECT_EQ(added(), QStringList("Fine|" + album() + "Fine.mp3"));
}

// Without the album's rows, or without its folder, there is nowhere to copy to.
TEST_F(Drop, NothingIsCopiedWithoutAnAlbumAndItsFolder) {
    form1& main = start();
    const QString song = file(QStringLiteral("Song.mp3"));
    auto library = db::Database::OpenDatabase(libraryPath());

    main.Image1_OLEDragDrop(2, QStringList{song}); // a slot the grid does not have
    library->Execute(QStringLiteral("UPDATE Song SET RootPath = NULL WHERE Title = 'Z'"));
    drop(main, 1, QStringList{song});
    (*main.Label1)[1]->setCaption(QString()); // a slot past the end of the list
    drop(main, 1, QStringList{song});
    library->Execute(QStringLiteral("DELETE FROM Song WHERE Title = 'Opening'"));
    drop(main, 0, QStringList{song});
    // Addresses that are no files of this machine, and data without a file list.
    drop(main, 0, QList<QUrl>{QUrl(QStringLiteral("https://example.com/Song.mp3"))});

    auto rows = library->OpenRecordset(QStringLiteral("SELECT * FROM Song"));
    EXPECT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(QDir(album()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(testenv::home() + QStringLiteral("/Music")).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(prompter->prompts().empty());
}

// Only regular files are copied, links followed: a pipe or a device named like a track
// is left out at once (its copy would wait for a writer, or never end), and so is a link
// to the library file, which is no track. A link to a track is taken.
TEST_F(Drop, OnlyRegularFilesAreTakenAndNeverTheLibrary) {
    form1& main = start();
    const QString pipe = desktop() + QStringLiteral("Pipe.mp3");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = desktop() + QStringLiteral("Device.mp3");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
    const QString library = desktop() + QStringLiteral("Library.mp3");
    ASSERT_TRUE(QFile::link(libraryPath(), library));
    const QString linked = desktop() + QStringLiteral("Linked.mp3");
    ASSERT_TRUE(QFile::link(file(QStringLiteral("Real.mp3"), "real"), linked));

    // Were the pipe opened for reading, this writer would let it go after a while.
    std::atomic<bool> waiting = true;
    std::thread writer([&] {
        for (int i = 0; i < 50 && waiting; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const int end = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (end >= 0) ::close(end);
    });
    QElapsedTimer clock;
    clock.start();
    drop(main, 0, QStringList{pipe, device, library, linked});
    const qint64 took = clock.elapsed();
    waiting = false;
    writer.join();

    EXPECT_LT(took, 2000);
    EXPECT_EQ(added(), QStringList("Linked|" + album() + "Linked.mp3"));
    EXPECT_EQ(contents(album() + QStringLiteral("Linked.mp3")), QByteArray("real"));
    EXPECT_EQ(QDir(album()).entryList(QDir::Files | QDir::System), QStringList("Linked.mp3"));
}

TEST_F(Drop, DataWithoutAFileListIsRefused) {
    form1& main = start();
    QWidget* cover = (*main.Image1)[0];
    QMimeData text;
    text.setText(QStringLiteral("Song.mp3"));
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cover, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

} // namespace
