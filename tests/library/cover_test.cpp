#include "tests/library/scannertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/tagscan.h"
#include "platform/db/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/twips.h"
#include "platform/random/random.h"
#include "platform/shell/shell.h"
#include "tables/song.h"
#include "tests/support/testenv.h"
#include "windows/PicForm.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextBrowser>

namespace {

using forms::px;

class CoverArt : public ScannerTest {
protected:
    void TearDown() override {
        shell::setOpener({});
        ScannerTest::TearDown();
    }

    // One row of the library whose track lies in `folder` (ending with "/").
    void addTrack(const QString& album, const QString& folder, const QString& title,
                  const QString& albumArt) {
        auto library = db::Database::OpenDatabase(libraryPath());
        ASSERT_TRUE(library);
        auto songs = library->OpenRecordset(QStringLiteral("SELECT * FROM Song"));
        ASSERT_TRUE(songs && songs->AddNew());
        songs->setField(QStringLiteral("Path"), folder + title + QStringLiteral(".mp3"));
        songs->setField(QStringLiteral("RootPath"), folder);
        songs->setField(QStringLiteral("DisplayName"), album);
        songs->setField(QStringLiteral("Title"), title);
        songs->setField(QStringLiteral("TrackNo"), QStringLiteral("01"));
        songs->setField(QStringLiteral("AlbumArt"), albumArt);
        ASSERT_TRUE(songs->Update());
    }

    // The main window with its grid on screen, on a library of the albums added so far.
    form1& mainWindow() {
        form1& main = forms::get<form1>();
        main.Picture1->resize(px(14175), px(9615));
        main.unloader();
        return main;
    }

    // The grid's slot of `album`; -1 when it is not on the page.
    static int slotOf(form1& main, const QString& album) {
        for (int slot = 0; slot < main.X; ++slot)
            if ((*main.Label1)[slot]->Caption() == album) return slot;
        return -1;
    }

    // "Get Cover Art" on the album's cover: the window opened on the cover task.
    tagscan& getCoverArt(form1& main, const QString& album) {
        main.marker = std::max(slotOf(main, album), 0);
        app::selalbum = album;
        main.tagmode = QStringLiteral("Cover");
        tagscan& scanner = forms::get<tagscan>();
        scanner.showCoverPage();
        scanner.Form_Activate();
        return scanner;
    }

    // A picture of one colour as a picture file, and "Browse PC" choosing it.
    void browse(tagscan& scanner, const QColor& colour, const char* format = "PNG") {
        const QString file =
            testenv::home() + QStringLiteral("/picked.") + QString::fromLatin1(format).toLower();
        writeFile(file, picture(colour, format));
        prompter->answerOpenFile(file);
        scanner.Command5->click();
    }

    // The colour in the middle of a picture file or a shown picture, near enough for JPEG.
    static bool near(const QImage& image, const QColor& colour) {
        if (image.isNull()) return false;
        const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
        return std::abs(middle.red() - colour.red()) < 24 && std::abs(middle.green() - colour.green()) < 24 &&
               std::abs(middle.blue() - colour.blue()) < 24;
    }

    const QString live = QStringLiteral("Band's - Live");
};

TEST_F(CoverArt, OpenerAndSetUp) {
    prepareLibrary();
    addTrack(live, music(QStringLiteral("live/")), QStringLiteral("One"), songs::noPicture);
    form1& main = mainWindow();
    app::panelcolour = QStringLiteral("255");
    tagscan& scanner = forms::get<tagscan>();
    scanner.Check1->setChecked(true);
    scanner.Picture5->setVisible(true);

    getCoverArt(main, live);
    browse(scanner, Qt::green);
    ASSERT_FALSE(scanner.imagecoll->pixmap().isNull());
    getCoverArt(main, live); // the task opened again starts without a picture

    EXPECT_EQ(scanner.windowTitle(), QStringLiteral("Varlow - Cover Art"));
    EXPECT_EQ(scanner.width(), px(12015));
    EXPECT_EQ(scanner.height(), px(9135));
    EXPECT_FALSE(scanner.Frame4->isHidden());
    EXPECT_EQ(scanner.Frame4->pos(), QPoint(0, 0));
    EXPECT_TRUE(scanner.Picture5->isHidden());
    EXPECT_EQ(forms::BackColor(scanner.Frame4), QColor(Qt::red));
    EXPECT_TRUE(scanner.imagecoll->pixmap().isNull());
    EXPECT_FALSE(scanner.Check1->isChecked());
    EXPECT_EQ(scanner.Labelcoll->Caption(), live);
    EXPECT_EQ(scanner.rootpath->text(), music(QStringLiteral("live/")));
    EXPECT_FALSE(scanner.Command6->isEnabled());
    EXPECT_EQ(scanner.Command4->toolTip(),
              QStringLiteral("Use this button to paste a picture you have just copied"));
}

// "Okay" writes the picture as the album's cover file, points every row of the album at
// it, shows it in the grid and in the large cover, and closes the window.
TEST_F(CoverArt, OkayMakesANewCoverFile) {
    prepareLibrary();
    const QString folder = music(QStringLiteral("live/"));
    QDir().mkpath(folder);
    addTrack(live, folder, QStringLiteral("One"), songs::noPicture);
    addTrack(live, music(QStringLiteral("live/cd2/")), QStringLiteral("Two"), songs::noPicture);
    addTrack(QStringLiteral("Other"), music(QStringLiteral("other/")), QStringLiteral("Else"),
             songs::noPicture);
    form1& main = mainWindow();
    main.LblPlaying->setCaption(live);
    const int slot = slotOf(main, live);
    ASSERT_GE(slot, 0);
    const QImage otherBefore = (*main.Image1)[slotOf(main, QStringLiteral("Other"))]->pixmap().toImage();

    tagscan& scanner = getCoverArt(main, live);
    browse(scanner, Qt::green);
    vbrandom::script({0.4567});
    scanner.Command7->click();

    // The name keeps the display name's apostrophe doubled, as the rows store it.
    const QString cover = folder + QStringLiteral("ZZZ_Band''s - Live456.jpg");
    ASSERT_TRUE(QFileInfo::exists(cover));
    EXPECT_TRUE(bytesOf(cover).startsWith("\xFF\xD8\xFF")) << "JPEG data";
    EXPECT_TRUE(near(QImage(cover), Qt::green));
    EXPECT_FALSE(shell::isHidden(cover));
    EXPECT_EQ(albumArt(live), QStringList({cover, cover}));
    EXPECT_EQ(albumArt(QStringLiteral("Other")), QStringList({songs::noPicture}));
    EXPECT_TRUE(near((*main.Image1)[slot]->pixmap().toImage(), Qt::green));
    EXPECT_TRUE(near(main.ImagePic->pixmap().toImage(), Qt::green));
    EXPECT_EQ((*main.Image1)[slotOf(main, QStringLiteral("Other"))]->pixmap().toImage(), otherBefore);
    EXPECT_FALSE(forms::isLoaded<tagscan>());

    // The album's cover file now exists: the next picture goes into it.
    tagscan& again = getCoverArt(main, live);
    browse(again, Qt::blue, "JPG");
    again.Command7->click();
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.jpg")}), QStringList({QFileInfo(cover).fileName()}));
    EXPECT_EQ(bytesOf(cover), picture(Qt::blue, "JPG")) << "a JPEG picture is written as it is";
    EXPECT_TRUE(near((*main.Image1)[slot]->pixmap().toImage(), Qt::blue));
}

// An existing cover file keeps its name and place, loses its hidden mark, and takes the
// new picture; a new file's number never lands on an existing file.
TEST_F(CoverArt, CoverFileNames) {
    prepareLibrary();
    const QString folder = music(QStringLiteral("hidden/"));
    const QString hidden = music(QStringLiteral("elsewhere/ZZZ_Hidden.jpg"));
    writeFile(hidden, picture(Qt::red, "JPG"));
    ASSERT_TRUE(shell::setHidden(hidden, true));
    addTrack(QStringLiteral("Hidden"), folder, QStringLiteral("One"), hidden);
    const QString taken = music(QStringLiteral("new/ZZZ_New500.jpg"));
    writeFile(taken, "not mine");
    addTrack(QStringLiteral("New"), music(QStringLiteral("new/")), QStringLiteral("One"), songs::noPicture);
    // A cover that names no file, or a name relative to the working folder, is no cover file.
    addTrack(QStringLiteral("Gone"), music(QStringLiteral("new/")), QStringLiteral("Two"),
             music(QStringLiteral("new/gone.jpg")));
    form1& main = mainWindow();

    tagscan* scanner = &getCoverArt(main, QStringLiteral("Hidden"));
    browse(*scanner, Qt::green);
    scanner->Command7->click();
    EXPECT_TRUE(near(QImage(hidden), Qt::green));
    EXPECT_FALSE(shell::isHidden(hidden));
    EXPECT_EQ(albumArt(QStringLiteral("Hidden")), QStringList({hidden}));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    scanner = &getCoverArt(main, QStringLiteral("New"));
    browse(*scanner, Qt::green);
    vbrandom::script({0.5});
    scanner->Command7->click();
    EXPECT_EQ(bytesOf(taken), "not mine");
    EXPECT_EQ(albumArt(QStringLiteral("New")), QStringList({music(QStringLiteral("new/ZZZ_New501.jpg"))}));

    scanner = &getCoverArt(main, QStringLiteral("Gone"));
    browse(*scanner, Qt::green);
    vbrandom::script({0.999});
    scanner->Command7->click();
    EXPECT_EQ(albumArt(QStringLiteral("Gone")), QStringList({music(QStringLiteral("new/ZZZ_Gone999.jpg"))}));
}

// Without a picture "Okay" does nothing; "Cancel" closes and writes nothing.
TEST_F(CoverArt, NothingWrittenWithoutAPictureOrOnCancel) {
    prepareLibrary();
    const QString folder = music(QStringLiteral("live/"));
    QDir().mkpath(folder);
    addTrack(live, folder, QStringLiteral("One"), songs::noPicture);
    form1& main = mainWindow();

    tagscan& scanner = getCoverArt(main, live);
    scanner.show();
    scanner.Command7->click();
    EXPECT_TRUE(forms::isLoaded<tagscan>());
    EXPECT_TRUE(scanner.isVisible());

    browse(scanner, Qt::green);
    scanner.Command2->click();
    EXPECT_FALSE(forms::isLoaded<tagscan>());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(albumArt(live), QStringList({songs::noPicture}));
}

// A cover that cannot be written is reported with its number, the window closes, and
// nothing is left behind: no file, no row changed.
TEST_F(CoverArt, FailureIsReported) {
    prepareLibrary();
    const QString missing = music(QStringLiteral("moved away/"));
    addTrack(live, missing, QStringLiteral("One"), songs::noPicture);
    form1& main = mainWindow();

    tagscan& scanner = getCoverArt(main, live);
    browse(scanner, Qt::green);
    vbrandom::script({0.25});
    prompter->answerMsgBox(prompts::vbOK);
    scanner.Command7->click();

    ASSERT_EQ(prompter->prompts().size(), 2u); // the file dialog, then the message
    EXPECT_EQ(prompter->prompts().back().text,
              QStringLiteral("The cover file ") + missing +
                  QStringLiteral("ZZZ_Band''s - Live250.jpg could not be written(75)"));
    EXPECT_EQ(prompter->prompts().back().title, QStringLiteral("Varlow"));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(albumArt(live), QStringList({songs::noPicture}));
    EXPECT_FALSE(forms::isLoaded<tagscan>());
}

// "Browse PC" starts in the album's folder with the window's picture filter; a cancelled
// dialog keeps the picture shown, a file that is no picture empties it. "Paste from
// Clipboard" takes a copied picture, and anything else empties the preview.
TEST_F(CoverArt, PictureFromAFileOrTheClipboard) {
    prepareLibrary();
    const QString folder = music(QStringLiteral("live/"));
    QDir().mkpath(folder);
    addTrack(live, folder, QStringLiteral("One"), songs::noPicture);
    form1& main = mainWindow();
    tagscan& scanner = getCoverArt(main, live);

    browse(scanner, Qt::green, "BMP");
    EXPECT_TRUE(near(scanner.imagecoll->pixmap().toImage(), Qt::green));
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts().front().startFolder, folder);
    EXPECT_EQ(prompter->prompts().front().filter,
              QStringLiteral("All image files (*.bmp,*.jpg,*.gif)|*.BMP;*.JPG;*.gif|BMP files (*.bmp)|*.BMP|"
                             "JPG files (*.jpg)|*.JPG|GIF files (*.gif)|*.GIF"));
    prompter->answerOpenFile(QString());
    scanner.Command5->click();
    EXPECT_FALSE(scanner.imagecoll->pixmap().isNull());
    // A file that is no picture empties the preview, and the user is told.
    for (const auto& [name, bytes] : {std::pair{"notes.jpg", QByteArray("no picture")}, {"empty.jpg", {}}}) {
        const QString file = testenv::home() + u'/' + QString::fromLatin1(name);
        writeFile(file, bytes);
        prompter->answerOpenFile(file).answerMsgBox(prompts::vbOK);
        scanner.Command5->click();
        EXPECT_TRUE(scanner.imagecoll->pixmap().isNull()) << name;
        EXPECT_EQ(prompter->prompts().back().text, file + QStringLiteral(" is no picture that can be read."));
        EXPECT_EQ(prompter->pendingAnswers(), 0);
    }

    QImage copied(20, 20, QImage::Format_ARGB32);
    copied.fill(Qt::transparent);
    QGuiApplication::clipboard()->setImage(copied);
    scanner.Command4->click();
    EXPECT_FALSE(scanner.imagecoll->pixmap().isNull());
    vbrandom::script({0});
    scanner.Command7->click();
    // A picture that is not JPEG becomes one; what was transparent shows white.
    const QString cover = folder + QStringLiteral("ZZZ_Band''s - Live0.jpg");
    EXPECT_TRUE(bytesOf(cover).startsWith("\xFF\xD8\xFF"));
    EXPECT_TRUE(near(QImage(cover), Qt::white));

    tagscan& next = getCoverArt(main, live);
    browse(next, Qt::green);
    QGuiApplication::clipboard()->setText(QStringLiteral("just words"));
    next.Command4->click();
    EXPECT_TRUE(next.imagecoll->pixmap().isNull());
}

// The image search opens in the desktop's web browser with the album's words joined by
// commas; "<< Back" follows the panel's own pages.
TEST_F(CoverArt, ImageSearchAndBack) {
    prepareLibrary();
    addTrack(live, music(QStringLiteral("live/")), QStringLiteral("One"), songs::noPicture);
    form1& main = mainWindow();
    QStringList opened;
    shell::setOpener([&](const QString& address) {
        opened << address;
        return true;
    });
    const QString search = QStringLiteral("https://www.google.com/images?svnum=10&hl=en&lr=&q=");
    const std::pair<QString, QString> albums[] = {
        {live, QStringLiteral("Band%27s,-,Live")},
        {QStringLiteral("Simon && Garfunkel - Brücke #2"),
         QStringLiteral("Simon,%26%26,Garfunkel,-,Br%C3%BCcke,%232")},
    };
    for (const auto& [album, terms] : albums) {
        opened.clear();
        tagscan& scanner = getCoverArt(main, album);
        scanner.Command1->click();
        EXPECT_EQ(opened, QStringList({search + terms}));
    }

    tagscan& scanner = forms::get<tagscan>();
    EXPECT_FALSE(scanner.Command6->isEnabled());
    const QUrl start = scanner.WebBrowser1->source();
    scanner.WebBrowser1->setSource(QUrl::fromLocalFile(shell::assetPath(QStringLiteral("files/help.htm"))));
    EXPECT_TRUE(scanner.Command6->isEnabled());
    scanner.Command6->click();
    EXPECT_EQ(scanner.WebBrowser1->source(), start);
    EXPECT_FALSE(scanner.Command6->isEnabled());
    scanner.Form_Activate(); // each return to the window shows the start page again
    EXPECT_FALSE(scanner.Command6->isEnabled());
}

// A desktop with no web browser to start is reported, and the chooser stays usable.
TEST_F(CoverArt, ImageSearchWithNoBrowserSaysSo) {
    prepareLibrary();
    addTrack(live, music(QStringLiteral("live/")), QStringLiteral("One"), songs::noPicture);
    form1& main = mainWindow();
    shell::setOpener([](const QString&) { return false; });
    prompter->answerMsgBox(prompts::vbOK);
    tagscan& scanner = getCoverArt(main, live);
    scanner.Command1->click();
    ASSERT_EQ(prompter->prompts().size(), 1U);
    EXPECT_EQ(prompter->prompts()[0].text,
              QStringLiteral("Varlow could not start a web browser for the image search."));
    EXPECT_EQ(prompter->prompts()[0].title, QStringLiteral("Varlow"));
    EXPECT_TRUE(scanner.Command5->isEnabled());
}

// "Auto Scan" opens the web cover finder and leaves this window open beside it.
TEST_F(CoverArt, AutoScanOpensTheCoverFinder) {
    prepareLibrary();
    addTrack(live, music(QStringLiteral("live/")), QStringLiteral("One"), songs::noPicture);
    form1& main = mainWindow();
    tagscan& scanner = getCoverArt(main, live);
    scanner.show();
    scanner.Command25->click();
    EXPECT_TRUE(forms::isLoaded<PicForm>());
    EXPECT_TRUE(forms::get<PicForm>().isVisible());
    EXPECT_TRUE(forms::isLoaded<tagscan>());
    EXPECT_TRUE(scanner.isVisible());
}

} // namespace
