#include "tests/library/scannertest.h"

#include "app/form1.h"
#include "library/tagscan.h"
#include "platform/forms/label.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QScopeGuard>

#include <memory>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Walk : public ScannerTest {
protected:
    tagscan& rescan(const QString& folder, bool coversFromFolder = false) {
        startWithOneTrack();
        tagscan& scanner = scanPage(folder);
        scanner.Check2->setChecked(coversFromFolder);
        scanner.cmdSelectFile_Click();
        return scanner;
    }
    QStringList column(const QString& name) const {
        QStringList values;
        for (const QStringList& row : rows(QStringLiteral("SELECT %1 FROM Song ORDER BY ID").arg(name)))
            values << row[0];
        return values;
    }
    QString albumArtOf(const QString& path) const {
        const auto found = rows(QStringLiteral("SELECT AlbumArt FROM Song WHERE Path = '%1'").arg(path));
        return found.size() == 1 ? found[0][0] : QStringLiteral("<%1 rows>").arg(found.size());
    }
};

// Each folder's entries in name order as the old platform listed them: letters compared in
// upper case ("_" after "Z"), names that differ only in case by their bytes.
TEST_F(Walk, EveryPatternDepthFirstInNameOrder) {
    const QString root = music() + u'/';
    makeTrack(root + QStringLiteral("a.mp3"), {{QStringLiteral("Title"), QStringLiteral("Song A")},
                                               {QStringLiteral("Author"), QStringLiteral("Band")},
                                               {QStringLiteral("WM/AlbumTitle"), QStringLiteral("One")},
                                               {QStringLiteral("WM/TrackNumber"), QStringLiteral("1")},
                                               {QStringLiteral("WM/Genre"), QStringLiteral("Rock")},
                                               {QStringLiteral("WM/Year"), QStringLiteral("1999")},
                                               {QStringLiteral("Description"), QStringLiteral("Fine")}});
    makeTrack(root + QStringLiteral("B.MP3"));
    makeTrack(root + QStringLiteral("c.Wma")); // MP3 bytes: its tags cannot be read
    makeTrack(root + QStringLiteral("d.ogg"));
    makeTrack(root + QStringLiteral(".hidden.mp3"));
    makeTrack(root + QStringLiteral(".dot/x.mp3"));
    makeTrack(root + QStringLiteral("sub/e.mp3"));
    makeTrack(root + QStringLiteral("sub/deeper/f.mp3"));
    writeFile(root + QStringLiteral("notes.txt"), "not music");
    writeFile(root + QStringLiteral("cover.jpg"), picture(Qt::red));
    const QByteArray rootBytes = QFile::encodeName(root);
    ASSERT_EQ(mkfifo(rootBytes + "pipe.mp3", 0600), 0);
    // Qt cannot name this file, so the test removes it itself.
    const QByteArray invalidName = rootBytes + "\xff\xfe.mp3";
    const int invalid = ::open(invalidName.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(invalid, 0);
    ::close(invalid);
    const std::unique_ptr<const char, void (*)(const char*)> removeInvalid(
        invalidName.constData(), [](const char* name) { ::unlink(name); });
    ASSERT_EQ(symlink(rootBytes.constData(), rootBytes + "sub/loop"), 0);
    ASSERT_EQ(symlink(rootBytes + "sub", rootBytes + "alias"), 0);

    tagscan& scanner = rescan(music());

    // What the full rescan's patterns take, whatever the letter case and the blank before
    // "*.ogg"; not the picture, the notes, the pipe, the file whose name is not UTF-8, nor
    // what lies below ".dot". The folder "sub" is walked once, first as "alias".
    const QStringList expected = {root + QStringLiteral(".hidden.mp3"),
                                  root + QStringLiteral("a.mp3"),
                                  root + QStringLiteral("alias/deeper/f.mp3"),
                                  root + QStringLiteral("alias/e.mp3"),
                                  root + QStringLiteral("B.MP3"),
                                  root + QStringLiteral("c.Wma"),
                                  root + QStringLiteral("d.ogg")};
    EXPECT_EQ(column(QStringLiteral("Path")), expected);
    EXPECT_EQ(scanner.trackCount, 7);
    EXPECT_EQ(
        scanner.Text3->text(),
        QStringLiteral("Library complete - Tracks catalogued: 7 - Passed over: 1 name that is not UTF-8"));
    EXPECT_EQ(column(QStringLiteral("ID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}));

    const QString columns = QStringLiteral(
        "RootPath, DisplayName, Title, Artist, Album, Genre, TrackNo, Dated, Comment, AlbumArt, Rank, "
        "Skip FROM Song WHERE Path = '%1'");
    EXPECT_EQ(rows(QStringLiteral("SELECT ") + columns.arg(root + QStringLiteral("a.mp3"))),
              (QList<QStringList>{{root, QStringLiteral("Band - One"), QStringLiteral("Song A"),
                                   QStringLiteral("Band"), QStringLiteral("One"), QStringLiteral("Rock"),
                                   QStringLiteral("01"), QStringLiteral("1999"), QStringLiteral("Fine"),
                                   QStringLiteral("No Picture"), QStringLiteral("<null>"),
                                   QStringLiteral("<null>")}}));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT ") + columns.arg(root + QStringLiteral("c.Wma"))),
        (QList<QStringList>{{root, QStringLiteral("No Artist Specified - Not Specified"), QStringLiteral("c"),
                             QStringLiteral("No Artist Specified"), QStringLiteral("Not Specified"),
                             QStringLiteral("<null>"), QStringLiteral("00"), QStringLiteral("<null>"),
                             QStringLiteral("<null>"), QStringLiteral("No Picture"), QStringLiteral("<null>"),
                             QStringLiteral("<null>")}}));
}

TEST_F(Walk, CoverRules) {
    const QByteArray red = picture(Qt::red);
    const Tags band = {{QStringLiteral("Author"), QStringLiteral("Band")}};
    auto album = [&band](const QString& name) {
        Tags tags = band;
        tags << std::pair(QStringLiteral("WM/AlbumTitle"), name);
        return tags;
    };
    // The tag picture becomes the album's cover file, written once for the album.
    makeTrack(music(QStringLiteral("tagged/1.mp3")), album(QStringLiteral("Tagged")), {red});
    makeTrack(music(QStringLiteral("tagged/2.mp3")), album(QStringLiteral("Tagged")), {red});
    // An existing cover file wins over the tag, whatever the case of its prefix.
    makeTrack(music(QStringLiteral("lower/1.mp3")), album(QStringLiteral("Lower")), {red});
    writeFile(music(QStringLiteral("lower/zzz_Band - Lower.jpg")), picture(Qt::green));
    // Another picture format is written as JPEG.
    makeTrack(music(QStringLiteral("png/1.mp3")), album(QStringLiteral("Png")), {picture(Qt::blue, "PNG")});
    // No tag picture: the folder's first picture when asked for.
    makeTrack(music(QStringLiteral("folder/1.mp3")), album(QStringLiteral("Folder")));
    for (const char* name : {"front.jpg", "Back.gif", ".hidden.jpg", "aa.png"})
        writeFile(music(QStringLiteral("folder/")) + QString::fromLatin1(name), picture(Qt::gray));
    // A cover file whose name is too long to be written falls through to the next rule, for
    // every track of the album.
    makeTrack(music(QStringLiteral("long/1.mp3")), album(QString(250, u'L')), {red});
    makeTrack(music(QStringLiteral("long/2.mp3")), album(QString(250, u'L')), {red});
    writeFile(music(QStringLiteral("long/art.jpg")), picture(Qt::gray));

    rescan(music(), true);

    const QString tagged = music(QStringLiteral("tagged/ZZZ_Band - Tagged.jpg"));
    EXPECT_EQ(albumArtOf(music(QStringLiteral("tagged/1.mp3"))), tagged);
    EXPECT_EQ(albumArtOf(music(QStringLiteral("tagged/2.mp3"))), tagged);
    QFile cover(tagged);
    ASSERT_TRUE(cover.open(QIODevice::ReadOnly));
    EXPECT_EQ(cover.readAll(), red);
    EXPECT_EQ(QDir(music(QStringLiteral("tagged"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("1.mp3"), QStringLiteral("2.mp3"),
                           QStringLiteral("ZZZ_Band - Tagged.jpg")}));

    EXPECT_EQ(albumArtOf(music(QStringLiteral("lower/1.mp3"))),
              music(QStringLiteral("lower/zzz_Band - Lower.jpg")));
    EXPECT_FALSE(QFile::exists(music(QStringLiteral("lower/ZZZ_Band - Lower.jpg"))));

    const QString png = music(QStringLiteral("png/ZZZ_Band - Png.jpg"));
    EXPECT_EQ(albumArtOf(music(QStringLiteral("png/1.mp3"))), png);
    QFile pngCover(png);
    ASSERT_TRUE(pngCover.open(QIODevice::ReadOnly));
    const QByteArray pngBytes = pngCover.readAll();
    EXPECT_TRUE(pngBytes.startsWith("\xFF\xD8\xFF"));
    EXPECT_GT(qBlue(QImage::fromData(pngBytes).pixel(8, 8)), 240);

    EXPECT_EQ(albumArtOf(music(QStringLiteral("folder/1.mp3"))), music(QStringLiteral("folder/Back.gif")));
    EXPECT_EQ(albumArtOf(music(QStringLiteral("long/1.mp3"))), music(QStringLiteral("long/art.jpg")));
    EXPECT_EQ(albumArtOf(music(QStringLiteral("long/2.mp3"))), music(QStringLiteral("long/art.jpg")));
    EXPECT_EQ(QDir(music(QStringLiteral("long"))).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(Walk, NamesInTheOldPlatformsOrder) {
    for (const char* name : {"b.mp3", "a.mp3", "A.mp3", "_x.mp3", "Z.mp3", "\u00e4.mp3", "M/1.mp3"})
        makeTrack(music(QString::fromUtf8(name)));

    rescan(music());

    QStringList expected;
    for (const char* name : {"A.mp3", "a.mp3", "b.mp3", "M/1.mp3", "Z.mp3", "_x.mp3", "\u00e4.mp3"})
        expected << music(QString::fromUtf8(name));
    EXPECT_EQ(column(QStringLiteral("Path")), expected);
}

// A first scan gives every track of an album the cover that its tag picture makes,
// whichever track carries the picture: the tracks catalogued before that one, and those
// given the folder's picture meanwhile, name it too; another album of the folder keeps what
// it had.
TEST_F(Walk, EveryTrackOfAnAlbumNamesTheCoverOfItsPicturedTrack) {
    const QByteArray red = picture(Qt::red);
    const auto album = [](const QString& artist, const QString& name) {
        return Tags{{QStringLiteral("Author"), artist}, {QStringLiteral("WM/AlbumTitle"), name}};
    };
    const struct {
        const char* folder;
        int pictured; // the track whose tag holds the picture
    } albums[] = {{"first", 1}, {"middle", 3}, {"last", 6}};
    for (const auto& [folder, pictured] : albums)
        for (int track = 1; track <= 6; ++track)
            makeTrack(music(QStringLiteral("%1/0%2.mp3").arg(folder).arg(track)),
                      album(QStringLiteral("Band"), QString::fromLatin1(folder)),
                      track == pictured ? QList<QByteArray>{red} : QList<QByteArray>{});
    // Amid the tracks of "middle": a folder of another album, another album's track and a
    // picture that the tracks before the pictured one take meanwhile.
    makeTrack(music(QStringLiteral("middle/02b/1.mp3")),
              album(QStringLiteral("Band"), QStringLiteral("Inner")));
    makeTrack(music(QStringLiteral("middle/02c.mp3")),
              album(QStringLiteral("Else"), QStringLiteral("Other")));
    writeFile(music(QStringLiteral("middle/art.jpg")), picture(Qt::gray));

    rescan(music(), true);

    for (const auto& [folder, pictured] : albums) {
        SCOPED_TRACE(folder);
        const QString cover = music(QStringLiteral("%1/ZZZ_Band - %1.jpg").arg(folder));
        EXPECT_EQ(bytesOf(cover), red);
        EXPECT_EQ(albumArt(QStringLiteral("Band - ") + QString::fromLatin1(folder)), QStringList(6, cover));
    }
    EXPECT_EQ(albumArt(QStringLiteral("Band - Inner")), QStringList{QStringLiteral("No Picture")});
    EXPECT_EQ(albumArt(QStringLiteral("Else - Other")), QStringList{music(QStringLiteral("middle/art.jpg"))});
}

// The cover file the scan writes for one album is hidden the way file managers hide files,
// so another album of the same folder never takes it for its folder picture, in this scan
// or the next.
TEST_F(Walk, ACoverFileWrittenForOneAlbumIsNotAnotherAlbumsFolderPicture) {
    makeTrack(music(QStringLiteral("mixed/1.mp3")),
              {{QStringLiteral("Author"), QStringLiteral("ZZZ_Alpha")},
               {QStringLiteral("WM/AlbumTitle"), QStringLiteral("First")}},
              {picture(Qt::red)});
    makeTrack(music(QStringLiteral("mixed/2.mp3")),
              {{QStringLiteral("Author"), QStringLiteral("Beta")},
               {QStringLiteral("WM/AlbumTitle"), QStringLiteral("Second")}});
    const QString cover = QStringLiteral("ZZZ_ZZZ_Alpha - First.jpg");

    tagscan& scanner = rescan(music(), true);
    scanner.cmdSelectFile_Click(); // the cover file is in the folder from the start now

    EXPECT_EQ(albumArtOf(music(QStringLiteral("mixed/1.mp3"))), music(QStringLiteral("mixed/")) + cover);
    EXPECT_EQ(albumArtOf(music(QStringLiteral("mixed/2.mp3"))), QStringLiteral("No Picture"));
    QFile hiddenList(music(QStringLiteral("mixed/.hidden")));
    ASSERT_TRUE(hiddenList.open(QIODevice::ReadOnly));
    EXPECT_EQ(hiddenList.readAll(), cover.toUtf8() + '\n');
}

// The walk judges a tag picture by its header and writes the one it keeps as it is: the
// file's last picture that reads is the cover, its bytes unchanged; bytes that are no
// picture make none.
TEST_F(Walk, ATagPictureThatIsNoPictureMakesNoCover) {
    const auto addUnreadablePicture = [](const QString& path) {
        TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType("image/jpeg");
        frame->setPicture(TagLib::ByteVector("\xFF\xD8\xFF but no picture after all"));
        file.ID3v2Tag(true)->addFrame(frame);
        ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone));
    };
    const QByteArray red = picture(Qt::red);
    const Tags band = {{QStringLiteral("Author"), QStringLiteral("Band")}};
    makeTrack(music(QStringLiteral("kept/1.mp3")), band + Tags{{QStringLiteral("WM/AlbumTitle"), "Kept"}},
              {red});
    addUnreadablePicture(music(QStringLiteral("kept/1.mp3")));
    makeTrack(music(QStringLiteral("none/1.mp3")), band + Tags{{QStringLiteral("WM/AlbumTitle"), "None"}});
    addUnreadablePicture(music(QStringLiteral("none/1.mp3")));

    rescan(music(), false);

    const QString kept = music(QStringLiteral("kept/ZZZ_Band - Kept.jpg"));
    EXPECT_EQ(albumArtOf(music(QStringLiteral("kept/1.mp3"))), kept);
    EXPECT_EQ(bytesOf(kept), red);
    EXPECT_EQ(albumArtOf(music(QStringLiteral("none/1.mp3"))), QStringLiteral("No Picture"));
    EXPECT_EQ(QDir(music(QStringLiteral("none"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("1.mp3")});
}

TEST_F(Walk, WithoutFolderPicturesAnAlbumWithoutCoverHasNone) {
    makeTrack(music(QStringLiteral("folder/1.mp3")));
    writeFile(music(QStringLiteral("folder/front.jpg")), picture(Qt::gray));
    makeTrack(music(QStringLiteral("long/1.mp3")), {{QStringLiteral("WM/AlbumTitle"), QString(250, u'L')}},
              {picture(Qt::red)});

    rescan(music(), false);

    EXPECT_EQ(albumArtOf(music(QStringLiteral("folder/1.mp3"))), QStringLiteral("No Picture"));
    EXPECT_EQ(albumArtOf(music(QStringLiteral("long/1.mp3"))), QStringLiteral("No Picture"));
}

// The walk's progress shows the album as the user knows it; the library keeps the name
// with "&" doubled, as captions show it once.
TEST_F(Walk, TheProgressShowsTheAlbumWithItsAmpersandOnce) {
    makeTrack(music(QStringLiteral("amp/1.mp3")),
              {{QStringLiteral("Author"), QStringLiteral("Band")},
               {QStringLiteral("WM/AlbumTitle"), QStringLiteral("Rock & Roll")}});

    tagscan& scanner = rescan(music());

    EXPECT_EQ(scanner.Text9->text(), QStringLiteral("Band - Rock & Roll"));
    EXPECT_EQ(rows(QStringLiteral("SELECT DisplayName FROM Song")),
              (QList<QStringList>{{QStringLiteral("Band - Rock && Roll")}}));
}

// The tips panel shows from the 1000th track on, and its texts change at the 2000th.
TEST_F(Walk, TipsChangeAsTheCountGrows) {
    makeTrack(music(QStringLiteral("many/0.mp3")));
    for (int i = 1; i < 2000; ++i)
        ASSERT_TRUE(
            QFile::copy(music(QStringLiteral("many/0.mp3")), music(QStringLiteral("many/%1.mp3").arg(i))));
    startWithOneTrack();
    tagscan& scanner = forms::get<tagscan>();
    ASSERT_TRUE(scanner.Picture9->isHidden());
    scanner.textpath2->setText(music(QStringLiteral("many")));

    scanner.Command20_Click();

    EXPECT_FALSE(scanner.Picture9->isHidden());
    EXPECT_EQ(scanner.Label21->Caption(), QStringLiteral("You can also:"));
    EXPECT_EQ(scanner.Label24->Caption(),
              QStringLiteral("* Create a Playlist of your favourite songs.  * Edit tags via right click"));
    EXPECT_TRUE(scanner.Label17->Caption().startsWith(
        QStringLiteral("Update complete - tracks catalogued: 2,000 - Time taken: ")));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Song")),
              (QList<QStringList>{{QStringLiteral("2001")}}));
}

} // namespace

// A walk killed before its covers took their names leaves the files written beside them;
// the next walk of the folder removes them, and nothing else of the kind.
TEST_F(Walk, WhatAKilledWalkWroteBesideItsCoversGoesWhenTheScanPassesItsFolder) {
    makeTrack(music(QStringLiteral("album/1.mp3")));
    const QStringList left = {QStringLiteral(".ZZZ_Band - Album.jpg.part"), QStringLiteral("..hidden.part")};
    const QStringList kept = {QStringLiteral(".notes.part"), QStringLiteral(".ZZZ_Band.png.part"),
                              QStringLiteral(".zzz_Band - Album.jpg.part"), QStringLiteral(".part")};
    for (const QString& name : left + kept)
        writeFile(music(QStringLiteral("album/") + name), QByteArray("partial"));

    rescan(music());

    EXPECT_EQ(QDir(music(QStringLiteral("album"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({kept[1], kept[0], kept[3], kept[2], QStringLiteral("1.mp3")}));
}

// A file that is not what its name says costs a bounded read: a large file named as music
// that holds none is catalogued, without tags, at once.
TEST_F(Walk, AHugeFileThatHoldsNoMusicIsCataloguedAtOnce) {
    const QByteArray smallId3v2Tag = QByteArray("ID3\x03\x00\x00\x00\x00\x00\x10", 10) + QByteArray(16, '\0');
    const struct {
        const char* name;
        QByteArray head;
    } files[] = {{"zeros.mp3", {}}, {"tagged.mp3", smallId3v2Tag}, {"zeros.wma", {}}, {"zeros.ogg", {}}};
    constexpr qint64 size = 2LL << 30;
    for (const auto& [name, head] : files) {
        const QString path = music(QStringLiteral("huge/")) + QString::fromLatin1(name);
        writeFile(path, head);
        ASSERT_TRUE(QFile::resize(path, size)) << name; // sparse: no room taken on the disk
    }
    startWithOneTrack();
    tagscan& scanner = forms::get<tagscan>();
    scanner.textpath2->setText(music(QStringLiteral("huge")));
    QElapsedTimer clock;
    clock.start();

    scanner.Command20_Click();

    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(rows(QStringLiteral("SELECT Title, Artist FROM Song WHERE ID > 1 ORDER BY Title")),
              (QList<QStringList>{{QStringLiteral("tagged"), QStringLiteral("No Artist Specified")},
                                  {QStringLiteral("zeros"), QStringLiteral("No Artist Specified")},
                                  {QStringLiteral("zeros"), QStringLiteral("No Artist Specified")}}));
}

// Folders the walk cannot read, and names it cannot make a path of, are passed over and
// told of in the status.
TEST_F(Walk, WhatTheWalkPassesOverIsTold) {
    makeTrack(music(QStringLiteral("open/1.mp3")));
    makeTrack(music(QStringLiteral("locked/1.mp3")));
    makeTrack(music(QStringLiteral("locked too/1.mp3")));
    for (const char* locked : {"locked", "locked too"})
        ASSERT_EQ(::chmod(QFile::encodeName(music(QString::fromLatin1(locked))).constData(), 0300), 0);
    // Names Qt cannot give, so the test makes and removes them itself: a folder and an MP3
    // file are passed over, a text file is no music and does not count.
    const QByteArray root = QFile::encodeName(music()) + '/';
    const QByteArray folder = root + "caf\xe9", mp3 = root + "open/caf\xe9.mp3",
                     text = root + "open/caf\xe9.txt";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    for (const QByteArray& file : {mp3, text})
        ::close(::open(file.constData(), O_CREAT | O_WRONLY, 0644));
    const auto removeInvalid = qScopeGuard([&] {
        ::rmdir(folder.constData());
        ::unlink(mp3.constData());
        ::unlink(text.constData());
    });
    startWithOneTrack();
    // The ordinary user writes the library as a user who owns it does.
    ASSERT_EQ(::chown(QFile::encodeName(libraryPath()).constData(), testenv::AsOrdinaryUser::user(), -1), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(libraryPath()).path()).constData(), 0777), 0);
    tagscan& scanner = scanPage(music());

    {
        const testenv::AsOrdinaryUser user;
        scanner.cmdSelectFile_Click();
    }

    EXPECT_EQ(
        scanner.Text3->text(),
        QStringLiteral("Library complete - Tracks catalogued: 1 - Passed over: 2 folders that could not be "
                       "read, 2 names that are not UTF-8"));
    EXPECT_EQ(column(QStringLiteral("Path")), QStringList{music(QStringLiteral("open/1.mp3"))});
}

// A tag write killed midway leaves its copy, hidden, beside the file: the scan removes it
// when the file is still there, and leaves every other hidden file alone.
TEST_F(Walk, ACopyLeftByAKilledTagWriteGoesWhenTheScanPassesItsFolder) {
    makeTrack(music(QStringLiteral("album/1.mp3")));
    const QStringList kept = {QStringLiteral(".2.mp3.varlow-AbCdEf"), QStringLiteral(".1.mp3.backup")};
    for (const QString& name : kept + QStringList{QStringLiteral(".1.mp3.varlow-AbCdEf")})
        writeFile(music(QStringLiteral("album/") + name), QByteArray("partial copy"));

    rescan(music());

    EXPECT_EQ(QDir(music(QStringLiteral("album"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({kept[1], kept[0], QStringLiteral("1.mp3")}));
}
