#include "tests/library/scannertest.h"

#include "app/form1.h"
#include "library/tagscan.h"
#include "platform/forms/label.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QSet>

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

// The walk as it is meant to go, by Qt's own listing in the file system's order: the
// files named in `catalogued`, depth first.
void expectedWalk(const QString& folder, const QSet<QString>& catalogued, QStringList& paths,
                  QSet<QString>& seen) {
    if (seen.contains(QFileInfo(folder).canonicalFilePath())) return;
    seen.insert(QFileInfo(folder).canonicalFilePath());
    const QDir dir(folder);
    for (const QString& name : dir.entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        const QFileInfo entry(folder + name);
        if (entry.isDir() && !name.startsWith(u'.'))
            expectedWalk(folder + name + u'/', catalogued, paths, seen);
        else if (entry.isFile() && catalogued.contains(name))
            paths << folder + name;
    }
}

TEST_F(Walk, EveryPatternDepthFirstInTheFileSystemsOrder) {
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
    // "*.ogg"; not the picture, the notes, the pipe, the file Qt cannot name, nor what lies
    // below ".dot".
    const QSet<QString> catalogued = {QStringLiteral(".hidden.mp3"), QStringLiteral("B.MP3"),
                                      QStringLiteral("a.mp3"),       QStringLiteral("c.Wma"),
                                      QStringLiteral("d.ogg"),       QStringLiteral("e.mp3"),
                                      QStringLiteral("f.mp3")};
    QStringList expected;
    QSet<QString> seen;
    expectedWalk(root, catalogued, expected, seen);
    ASSERT_EQ(expected.size(), 7);
    EXPECT_EQ(column(QStringLiteral("Path")), expected);
    EXPECT_EQ(scanner.trackCount, 7);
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

// An album whose first tracks carry no picture gets its cover file from the first that
// does, and every track of the album walked after that one names it; the tracks walked
// before it have none (no folder picture is asked for).
TEST_F(Walk, TheTracksAfterAnAlbumsFirstTagPictureNameTheCoverItMade) {
    const Tags album = {{QStringLiteral("Author"), QStringLiteral("Band")},
                        {QStringLiteral("WM/AlbumTitle"), QStringLiteral("Late")}};
    const QString withPicture = music(QStringLiteral("late/pictured.mp3"));
    makeTrack(withPicture, album, {picture(Qt::red)});
    for (int track = 1; track <= 6; ++track)
        makeTrack(music(QStringLiteral("late/%1.mp3").arg(track)), album);

    rescan(music(), false);

    const QString cover = music(QStringLiteral("late/ZZZ_Band - Late.jpg"));
    ASSERT_TRUE(QFile::exists(cover));
    bool coverMade = false;
    for (const QStringList& row : rows(QStringLiteral("SELECT Path, AlbumArt FROM Song ORDER BY ID"))) {
        coverMade = coverMade || row[0] == withPicture;
        EXPECT_EQ(row[1], coverMade ? cover : QStringLiteral("No Picture")) << row[0].toStdString();
    }
    EXPECT_TRUE(coverMade);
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
