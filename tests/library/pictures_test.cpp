#include "tests/library/scannertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/datacontrol.h"
#include "library/tagscan.h"
#include "platform/db/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/random/random.h"
#include "platform/shell/shell.h"
#include "platform/tags/tagcomponent.h"
#include "tables/song.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>

namespace {

class TagPictures : public ScannerTest {
protected:
    // A track of `album` in `folder` (ending with "/"), copied from the blank fixture of
    // its format, and its row; the track's path.
    QString addTrack(const QString& album, const QString& folder, const QString& file,
                     const QString& albumArt) {
        const QString path = folder + file;
        QFile blank(testenv::dataFolder() + QStringLiteral("/tags/blank.") + QFileInfo(file).suffix());
        EXPECT_TRUE(blank.open(QIODevice::ReadOnly)) << file.toStdString();
        writeFile(path, blank.readAll());
        auto library = db::Database::OpenDatabase(libraryPath());
        auto songs = library ? library->OpenRecordset(QStringLiteral("SELECT * FROM Song")) : nullptr;
        EXPECT_TRUE(songs && songs->AddNew());
        if (!songs) return path;
        songs->setField(QStringLiteral("Path"), path);
        songs->setField(QStringLiteral("RootPath"), folder);
        songs->setField(QStringLiteral("DisplayName"), album);
        songs->setField(QStringLiteral("Title"), QFileInfo(file).baseName());
        songs->setField(QStringLiteral("TrackNo"), QStringLiteral("01"));
        songs->setField(QStringLiteral("AlbumArt"), albumArt);
        EXPECT_TRUE(songs->Update());
        return path;
    }

    // The tag editor opened on `album`, its first track in hand.
    tagscan& editor(const QString& album) {
        if (forms::isLoaded<tagscan>()) forms::Unload(forms::get<tagscan>());
        forms::get<form1>().tagmode = QStringLiteral("Tag");
        app::selalbum = album;
        forms::get<form1>().cleantagscan();
        tagscan& scanner = forms::get<tagscan>();
        scanner.Picture3->setVisible(true);
        scanner.Form_Activate();
        return scanner;
    }

    // A picture file of one colour, and the next open-file dialog choosing it.
    QByteArray choose(const QColor& colour, const char* format = "PNG") {
        const QString file =
            testenv::home() + QStringLiteral("/chosen.") + QString::fromLatin1(format).toLower();
        const QByteArray bytes = picture(colour, format);
        writeFile(file, bytes);
        prompter->answerOpenFile(file);
        return bytes;
    }

    // The pictures in a track's tags.
    static QList<QByteArray> tagPictures(const QString& path) {
        QList<QByteArray> pictures;
        tags::TagComponent component;
        QObject::connect(&component, &tags::TagComponent::ReadBinaryTags,
                         [&](int, const QString&, const QByteArray& picture) { pictures << picture; });
        component.ReadPictures(path);
        return pictures;
    }

    static bool isJpegOf(const QString& path, const QColor& colour) {
        const QImage image(path);
        if (!bytesOf(path).startsWith("\xFF\xD8\xFF") || image.isNull()) return false;
        const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
        return std::abs(middle.red() - colour.red()) < 24 && std::abs(middle.green() - colour.green()) < 24 &&
               std::abs(middle.blue() - colour.blue()) < 24;
    }
};

// "Add an Image to Tag" embeds the picture and makes the tag picture the album's hidden
// cover file; "Save Tag Image to Disk" writes copies under free numbers; "Delete an Image
// from tag" takes it out again and leaves the cover file.
TEST_F(TagPictures, AddSaveAndDeleteOnEachFormat) {
    startWithOneTrack();
    for (const char* format : {"mp3", "wma", "ogg", "flac"}) {
        SCOPED_TRACE(format);
        const QString album = QStringLiteral("Band's - ") + QString::fromLatin1(format);
        const QString folder = music(album + u'/');
        const QString track =
            addTrack(album, folder, QStringLiteral("It's.") + QString::fromLatin1(format), songs::noPicture);
        tagscan& scanner = editor(album);
        ASSERT_EQ(scanner.txtSourceFile->Caption(), track);

        const QByteArray png = choose(Qt::green);
        scanner.mnuimgtag->trigger();
        EXPECT_EQ(tagPictures(track), QList<QByteArray>({png}));
        EXPECT_FALSE(scanner.ImgCover->pixmap().isNull());
        EXPECT_FALSE(tagscan::Tag(scanner.ImgCover).isEmpty());
        EXPECT_EQ(scanner.lblnumofpics->Caption(), QStringLiteral("1 picture tags."));
        const QString cover = folder + QStringLiteral("ZZZ_") + album + QStringLiteral(".jpg");
        EXPECT_TRUE(isJpegOf(cover, Qt::green));
        EXPECT_TRUE(shell::isHidden(cover));
        EXPECT_EQ(scanner.textimg->text(), cover);
        scanner.DBsong->UpdateRecord(); // as the editor's next move or "Done" does
        EXPECT_EQ(albumArt(album), QStringList({cover}));

        vbrandom::script({0.42, 0.42});
        scanner.mnusavetag->trigger();
        scanner.mnusavetag->trigger();
        for (const char* number : {"42", "43"}) {
            const QString copy =
                folder + QStringLiteral("ZZZ_") + album + QString::fromLatin1(number) + ".jpg";
            EXPECT_TRUE(isJpegOf(copy, Qt::green)) << number;
            EXPECT_FALSE(shell::isHidden(copy)) << number;
        }

        scanner.mnudeltag->trigger();
        EXPECT_TRUE(tagPictures(track).isEmpty());
        EXPECT_TRUE(scanner.ImgCover->pixmap().isNull());
        EXPECT_EQ(tagscan::Tag(scanner.ImgCover), QString());
        EXPECT_EQ(scanner.lblnumofpics->Caption(), QStringLiteral("0 picture tags."));
        EXPECT_TRUE(isJpegOf(cover, Qt::green));

        // With no tag picture shown, neither deletes nor saves anything.
        const QByteArray before = bytesOf(track);
        scanner.mnudeltag->trigger();
        scanner.mnusavetag->trigger();
        EXPECT_EQ(bytesOf(track), before);
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.jpg")}).size(), 3);
    }
}

// Of several pictures the editor shows the last; deleting it shows the one before.
TEST_F(TagPictures, DeleteShowsThePictureBefore) {
    startWithOneTrack();
    const QString album = QStringLiteral("Two Pictures");
    const QString track =
        addTrack(album, music(QStringLiteral("two/")), QStringLiteral("a.mp3"), songs::noPicture);
    tagscan& scanner = editor(album);
    const QByteArray red = choose(Qt::red, "JPG");
    scanner.mnuimgtag->trigger();
    choose(Qt::blue, "JPG");
    scanner.mnuimgtag->trigger();
    EXPECT_EQ(scanner.lblnumofpics->Caption(), QStringLiteral("2 picture tags."));

    scanner.mnudeltag->trigger();
    EXPECT_EQ(tagPictures(track), QList<QByteArray>({red}));
    const QImage shown = scanner.ImgCover->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(QColor(shown.pixel(8, 8)).red(), 200);
}

// After a picture is added, the boxes still show the tags as the file holds them, not the
// row's filed forms: saving a box then must not write "AC-DC" over the tag's "AC/DC".
TEST_F(TagPictures, AddingAPictureKeepsTheTagsShown) {
    startWithOneTrack();
    const QString album = QStringLiteral("AC-DC - Rock && Roll");
    addTrack(album, music(QStringLiteral("acdc/")), QStringLiteral("a.mp3"), songs::noPicture);
    tagscan& scanner = editor(album);
    scanner.txtArtist->setText(QStringLiteral("AC/DC"));
    scanner.cmdSaveArtist_Click();
    ASSERT_EQ(scanner.txtArtist->text(), QStringLiteral("AC/DC"));

    choose(Qt::green);
    scanner.mnuimgtag->trigger();
    EXPECT_EQ(scanner.lblnumofpics->Caption(), QStringLiteral("1 picture tags."));
    EXPECT_EQ(scanner.txtArtist->text(), QStringLiteral("AC/DC"));
}

// A cancelled dialog changes nothing; a picture the tags cannot take, or a track whose
// tags cannot be written, is reported and leaves the cover file and the row alone.
TEST_F(TagPictures, NothingChangesWhenTheTagTakesNoPicture) {
    startWithOneTrack();
    const QString album = QStringLiteral("Band - Live");
    const QString folder = music(QStringLiteral("live/"));
    const QString track = addTrack(album, folder, QStringLiteral("a.mp3"), songs::noPicture);
    const QByteArray before = bytesOf(track);
    tagscan& scanner = editor(album);

    prompter->answerOpenFile(QString());
    scanner.mnuimgtag->trigger();
    prompter->answerOpenFile(QString());
    scanner.mnueditimg->trigger();

    const QString notes = testenv::home() + QStringLiteral("/notes.jpg");
    writeFile(notes, "no picture");
    prompter->answerOpenFile(notes).answerMsgBox(prompts::vbOK);
    scanner.mnuimgtag->trigger();
    EXPECT_EQ(prompter->prompts().back().text, QStringLiteral("Invalid or corrupt data was encountered."));

    writeFile(track, "no audio");
    tagscan& unreadable = editor(album);
    choose(Qt::green);
    prompter->answerMsgBox(prompts::vbOK);
    unreadable.mnuimgtag->trigger();
    EXPECT_EQ(prompter->prompts().back().text, QStringLiteral("Invalid or corrupt data was encountered."));

    EXPECT_EQ(prompter->pendingAnswers(), 0);
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.jpg")}).isEmpty());
    EXPECT_EQ(unreadable.textimg->text(), songs::noPicture);
    EXPECT_EQ(albumArt(album), QStringList({songs::noPicture}));
    writeFile(track, before);
    EXPECT_TRUE(tagPictures(track).isEmpty());
}

// "Local Image" shows what the album's cover file holds: on opening, after a click on a
// track, after "Add an Image to Tag" made the file anew, and after an "Add/Edit Image"
// that could not write it; "No Cover" when there is no file.
TEST_F(TagPictures, LocalImageShowsWhatTheCoverFileHolds) {
    startWithOneTrack();
    const QString album = QStringLiteral("Band - Live");
    const QString folder = music(QStringLiteral("live/"));
    addTrack(album, folder, QStringLiteral("a.mp3"), songs::noPicture);
    addTrack(album, folder, QStringLiteral("b.mp3"), songs::noPicture);
    tagscan& scanner = editor(album);
    const QImage noCover = scanner.LocImage->pixmap().toImage();
    ASSERT_FALSE(noCover.isNull());
    scanner.grid->setCurrentCell(1, 4);
    EXPECT_EQ(scanner.LocImage->pixmap().toImage(), noCover);
    scanner.grid->setCurrentCell(0, 4);

    choose(Qt::green);
    scanner.mnuimgtag->trigger();
    const QString cover = folder + QStringLiteral("ZZZ_Band - Live.jpg");
    ASSERT_TRUE(isJpegOf(cover, Qt::green));
    const QImage shown = scanner.LocImage->pixmap().toImage();
    EXPECT_EQ(shown, QImage(cover).scaled(shown.size()));

    choose(Qt::blue, "BMP");
    prompter->answerMsgBox(prompts::vbOK); // the cover file could not be written
    {
        const testenv::FileSizeLimit limit(16);
        scanner.mnueditimg->trigger();
    }
    ASSERT_TRUE(isJpegOf(cover, Qt::green));
    EXPECT_EQ(scanner.LocImage->pixmap().toImage(), shown);
}

// "Add/Edit Image" puts the chosen picture into the album's cover file, which keeps its
// name and is hidden; an album without one gets the cover file the folder walk would
// make, named by every row of the album.
TEST_F(TagPictures, AddEditImageReplacesTheCoverFile) {
    startWithOneTrack();
    const QString folderPicture = music(QStringLiteral("live/folder.jpg"));
    writeFile(folderPicture, picture(Qt::red, "JPG"));
    const QString live = QStringLiteral("Band - Live");
    addTrack(live, music(QStringLiteral("live/")), QStringLiteral("a.mp3"), folderPicture);
    tagscan* scanner = &editor(live);
    choose(Qt::green, "BMP");
    scanner->mnueditimg->trigger();
    EXPECT_TRUE(isJpegOf(folderPicture, Qt::green));
    EXPECT_TRUE(shell::isHidden(folderPicture));
    EXPECT_EQ(albumArt(live), QStringList({folderPicture}));
    EXPECT_FALSE(scanner->LocImage->pixmap().isNull());

    const QString bare = QStringLiteral("Band - Bare's");
    const QString folder = music(QStringLiteral("bare/"));
    addTrack(bare, folder, QStringLiteral("a.flac"), songs::noPicture);
    addTrack(bare, folder + QStringLiteral("cd2/"), QStringLiteral("b.ogg"), songs::noPicture);
    scanner = &editor(bare);
    const QByteArray jpeg = choose(Qt::blue, "JPG");
    scanner->mnueditimg->trigger();
    const QString cover = folder + QStringLiteral("ZZZ_Band - Bare's.jpg");
    EXPECT_EQ(bytesOf(cover), jpeg);
    EXPECT_TRUE(shell::isHidden(cover));
    EXPECT_EQ(albumArt(bare), QStringList({cover, cover}));
    EXPECT_EQ(scanner->textimg->text(), cover);

    const QString notes = testenv::home() + QStringLiteral("/notes.jpg");
    writeFile(notes, "no picture");
    prompter->answerOpenFile(notes).answerMsgBox(prompts::vbOK);
    scanner->mnueditimg->trigger();
    EXPECT_EQ(prompter->prompts().back().text, notes + QStringLiteral(" is no picture that can be read."));
    EXPECT_EQ(bytesOf(cover), jpeg);
}

// A picture larger than a FLAC picture block can state is refused with a message of its
// own; the track stays as it was and no cover file is made.
TEST_F(TagPictures, APictureTooLargeForTheTagIsReported) {
    startWithOneTrack();
    const QString album = QStringLiteral("Band - Live");
    const QString folder = music(QStringLiteral("live/"));
    const QString track = addTrack(album, folder, QStringLiteral("a.flac"), songs::noPicture);
    const QByteArray before = bytesOf(track);
    tagscan& scanner = editor(album);
    const QString large = testenv::home() + QStringLiteral("/large.jpg");
    writeFile(large, picture(Qt::red, "JPG") + QByteArray(17 * 1024 * 1024, '\0'));

    prompter->answerOpenFile(large).answerMsgBox(prompts::vbOK);
    scanner.mnuimgtag->trigger();

    EXPECT_EQ(prompter->prompts().back().text,
              QStringLiteral("The picture is too large for this file's tag."));
    EXPECT_TRUE(bytesOf(track) == before);
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.jpg")}).isEmpty());
    EXPECT_EQ(albumArt(album), QStringList({songs::noPicture}));
}

TEST_F(TagPictures, ClickingAPictureOpensItsMenu) {
    startWithOneTrack();
    tagscan& scanner = forms::get<tagscan>();
    const std::pair<forms::Image*, QMenu*> pictures[] = {{scanner.ImgCover, scanner.imgmnu},
                                                         {scanner.LocImage, scanner.mnuimg2}};
    for (const auto& [image, menu] : pictures) {
        emit image->Click();
        EXPECT_TRUE(menu->isVisible());
        menu->hide();
    }
    QStringList captions;
    for (const QMenu* menu : {scanner.imgmnu, scanner.mnuimg2})
        for (const QAction* action : menu->actions())
            captions << action->text();
    EXPECT_EQ(captions, QStringList({"Add an Image to Tag", "Delete an Image from tag",
                                     "Save Tag Image to Disk", "Add/Edit Image"}));
}

} // namespace
