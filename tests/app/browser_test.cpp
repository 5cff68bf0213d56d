#include "platform/db/database.h"
#include "tests/support/testenv.h"
#include "tests/support/uitest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "controls/fader.h"
#include "controls/slider.h"
#include "platform/forms/caption.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/menuarray.h"
#include "platform/forms/twips.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/shell.h"
#include "tables/song.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace {

using forms::px;

class Browser : public UiTest {
protected:
    // A library of `count` albums "Album 00", "Album 01", ... with two tracks each.
    void albums(int count) {
        prepareLibrary();
        for (int i = 0; i < count; ++i)
            addSong({QStringLiteral("Album %1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("Track")});
    }
    // Starts the window, then gives the grid panel the size asked and rebuilds it.
    form1& start(int panelWidth = 14175, int panelHeight = 9615) {
        form1& main = forms::get<form1>();
        main.Picture1->resize(px(panelWidth), px(panelHeight));
        main.unloader();
        return main;
    }
    static QStringList captions(const form1& main) {
        QStringList shown;
        for (int i = 0; i < main.X; ++i)
            shown << (*main.Label1)[i]->Caption();
        return shown;
    }
    static QString album(int i) { return QStringLiteral("Album %1").arg(i, 2, 10, QChar(u'0')); }
    // A red square picture file of `side` pixels in the home folder; its path.
    static QString redPicture(int side) {
        const QString path = testenv::home() + QStringLiteral("/red.png");
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(Qt::red);
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    static QStringList albumsFrom(int first, int count, int total) {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << (first + i < total ? album(first + i) : QString());
        return names;
    }
};

TEST_F(Browser, GridOfTheWidePanel) {
    albums(20);
    form1& main = start();
    EXPECT_EQ(main.X, 15);
    const int lefts[] = {140, 2720, 5300, 7880, 10460};
    const int tops[] = {200, 3140, 6080};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column) {
            const int slot = row * 5 + column;
            EXPECT_EQ((*main.Image1)[slot]->geometry(), QRect(px(lefts[column]), px(tops[row]), px(2300), px(2300)))
                << slot;
            EXPECT_EQ((*main.Shape2)[slot]->pos(), QPoint(px(lefts[column] + 60), px(tops[row] + 60)));
            EXPECT_EQ((*main.Label1)[slot]->y(), px(tops[row] + 2300 + 100));
        }
    EXPECT_FALSE(main.Image1->exists(15));
    EXPECT_EQ(captions(main), albumsFrom(0, 15, 20));
    EXPECT_EQ(main.Caption(), QStringLiteral("Varlow: 20 albums loaded.  Mode = Normal"));
}

TEST_F(Browser, FewAlbumsFillFewSlotsAndLeaveTheListAlone) {
    albums(7);
    form1& main = start();
    EXPECT_EQ(main.X, 7);
    main.X = 0;
    main.albumlister();
    main.Thumbs();
    EXPECT_EQ(main.X, 7);
    EXPECT_EQ(main.ListAlbums->ListIndex(), -1);
}

TEST_F(Browser, EmptyLibraryHidesTheDesignedSlot) {
    prepareLibrary();
    addSong({QStringLiteral("Gone"), QStringLiteral("x")});
    form1& main = forms::get<form1>();
    auto library = db::Database::OpenDatabase(libraryPath());
    ASSERT_TRUE(library->Execute(QStringLiteral("Delete * from Song")));
    main.unloader();
    EXPECT_EQ(main.X, 0);
    EXPECT_TRUE((*main.Image1)[0]->isHidden());
    EXPECT_TRUE((*main.Label1)[0]->isHidden());
    EXPECT_EQ(main.Caption(), QStringLiteral("Varlow: 0 albums loaded.  Mode = Normal"));
    // Nothing to jump to: letters and keys do nothing.
    main.Charlabel_Click(2);
    main.Form_KeyDown(66, 0);
    main.Image3_Click();
    main.Image2_Click();
    EXPECT_EQ(main.X, 0);
}

TEST_F(Browser, UnloaderWithoutGridOnlyShowsTheDesignedSlot) {
    albums(3);
    form1& main = start();
    main.unloader();
    (*main.Image1)[0]->hide();
    main.X = 0;
    main.unloader();
    EXPECT_FALSE((*main.Image1)[0]->isHidden());
    EXPECT_EQ(main.X, 0);
    EXPECT_TRUE(main.Image1->exists(2)); // nothing was torn down
}

// 30 albums on 12 slots, paging with and without wrapping.
TEST_F(Browser, PagingWrapsAroundTheList) {
    albums(30);
    setSetting(QStringLiteral("Val3"), QStringLiteral("False"));
    form1& main = start(12000, 9615);
    ASSERT_EQ(main.X, 12);
    EXPECT_EQ(captions(main), albumsFrom(0, 12, 30));
    main.Image3_Click();
    EXPECT_EQ(captions(main), albumsFrom(12, 12, 30));
    main.Form_KeyDown(190, 0);
    EXPECT_EQ(captions(main), albumsFrom(24, 6, 30) + albumsFrom(0, 6, 30));
    main.Image2_Click();
    EXPECT_EQ(captions(main), albumsFrom(12, 12, 30));
    main.Image3_Click();
    main.Image3_Click();
    EXPECT_EQ(captions(main).first(), album(6));
}

TEST_F(Browser, PagingStopsAtTheEndsWithNoscroll) {
    albums(30);
    setSetting(QStringLiteral("Val3"), QStringLiteral("True"));
    form1& main = start(12000, 9615);
    main.Form_KeyDown(188, 0); // back from the first page stays there
    EXPECT_EQ(captions(main), albumsFrom(0, 12, 30));
    main.Image3_Click();
    main.Image3_Click();
    EXPECT_EQ(captions(main), albumsFrom(24, 12, 30)); // six albums and six empty cases
    main.Image3_Click();
    EXPECT_EQ(captions(main), albumsFrom(24, 12, 30));
    main.Image2_Click();
    EXPECT_EQ(captions(main), albumsFrom(12, 12, 30));
}

// A page forward paints every slot, cover and caption, before it returns: nothing of the
// page is left for a later paint, whichever covers came in first.
TEST_F(Browser, APageForwardPaintsEverySlotBeforeItReturns) {
    prepareLibrary();
    const QString red = redPicture(400);
    for (int i = 0; i < 30; ++i) // every other album without a cover, which shows the stand-by
        addSong({album(i), QStringLiteral("Track"), QStringLiteral("01"), QVariant(),
                 i % 2 ? songs::noPicture : red});
    form1& main = start(12000, 9615);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QCoreApplication::processEvents();

    struct PaintCounter : QObject {
        std::map<QObject*, int> painted;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++painted[watched];
            return false;
        }
    } counter;
    std::vector<QWidget*> controls;
    for (int i = 0; i < main.X; ++i)
        for (QWidget* control : std::initializer_list<QWidget*>{(*main.Image1)[i], (*main.Label1)[i]}) {
            control->installEventFilter(&counter);
            if (!control->visibleRegion().isEmpty()) controls.push_back(control); // within the window
        }
    ASSERT_GE(controls.size(), 12U);
    main.Image3_Click();
    EXPECT_EQ(captions(main), albumsFrom(12, 12, 30));
    for (QWidget* control : controls)
        EXPECT_GE(counter.painted[control], 1)
            << control->metaObject()->className() << " at " << control->x() << "," << control->y();
}

TEST_F(Browser, LettersJumpToTheFirstAlbumOfTheirInitial) {
    prepareLibrary();
    for (const char* name : {"abba - Gold", "Blondie - Parallel", "beck - Odelay", "Cream - Wheels", "Zappa - Hot"})
        addSong({QString::fromLatin1(name), QStringLiteral("t")});
    form1& main = start(4000, 9615); // one cover a row
    ASSERT_GE(main.X, 1);
    main.Charlabel_Click(2); // "B"
    EXPECT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("beck - Odelay"));
    main.Form_KeyDown(67, 0); // "C"
    EXPECT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("Cream - Wheels"));
    main.Charlabel_Click(0); // "#"
    EXPECT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("abba - Gold"));

    main.Charlabel_Click(17); // "Q": nothing there
    EXPECT_EQ((*main.Charlabel)[17]->toolTip(), QStringLiteral("No albums found"));
    EXPECT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("abba - Gold"));
    main.Form_KeyDown(81, 0); // a key leaves no tool tip
    EXPECT_TRUE((*main.Charlabel)[16]->toolTip().isEmpty());
}

TEST_F(Browser, LetterHighlightFollowsTheMouse) {
    albums(1);
    form1& main = start();
    main.Charlabel_MouseMove(26);
    main.Charlabel_MouseMove(3);
    for (int i = 0; i <= 26; ++i)
        EXPECT_EQ((*main.Charlabel)[i]->frameShape(), i == 3 ? QFrame::Box : QFrame::NoFrame) << i;
}

TEST_F(Browser, GenreFilterUsesPatternsAndQuotes) {
    prepareLibrary();
    addSong({QStringLiteral("A - Rock"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("Rock")});
    addSong({QStringLiteral("B - Roll"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("Rock'n'Roll")});
    addSong({QStringLiteral("C - None"), QStringLiteral("1"), QStringLiteral("01"), QVariant()});
    addSong({QStringLiteral("D - Rnb"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("R&B")});
    form1& main = start();

    main.Label4_Click();
    QStringList menu;
    for (int i = 0; i <= main.mnuglist->UBound(); ++i)
        menu << main.mnuglist->Caption(i);
    EXPECT_EQ(menu.first(), QStringLiteral("All Albums"));
    EXPECT_EQ(menu.size(), 4); // the Null genre has no entry
    EXPECT_TRUE(menu.contains(QStringLiteral("R&&B"))); // shown as "R&B"
    main.mnujbgenre->hide();

    const int roll = menu.indexOf(QStringLiteral("Rock'n'Roll"));
    ASSERT_GT(roll, 0);
    main.mnuglist_Click(roll);
    EXPECT_EQ(main.genre, QStringLiteral("Rock'n'Roll"));
    EXPECT_EQ(captions(main), QStringList{QStringLiteral("B - Roll")});
    EXPECT_EQ(main.Label4->text(), QStringLiteral("Showing: Only Rock'n'Roll albums."));

    main.genre = QStringLiteral("*ock*");
    main.unloader();
    EXPECT_EQ(captions(main), (QStringList{QStringLiteral("A - Rock"), QStringLiteral("B - Roll")}));

    main.mnuglist_Click(menu.indexOf(QStringLiteral("R&&B")));
    EXPECT_EQ(captions(main), QStringList{QStringLiteral("D - Rnb")});

    main.mnuglist_Click(0);
    EXPECT_EQ(main.genre, QStringLiteral("VarlowFalse"));
    EXPECT_EQ(main.X, 4);
    EXPECT_EQ(main.Label4->text(), QStringLiteral("Showing: ALL Albums."));
}

// A rebuild for a change of mode may show the album list read before, on a library file
// that has not changed since, but never one read under another genre filter or before the
// library changed.
TEST_F(Browser, ARebuildNeverShowsAStaleAlbumList) {
    prepareLibrary();
    addSong({album(0), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("Rock")});
    addSong({album(1), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("Jazz")});
    form1& main = start();
    QThread::msleep(2100); // a file changed within the last seconds is always read again
    main.mnunormal_Click();
    EXPECT_EQ(captions(main), (QStringList{album(0), album(1)}));

    main.genre = QStringLiteral("Jazz");
    main.genreFilterChanged();
    EXPECT_EQ(captions(main), QStringList{album(1)});
    main.mnunormal_Click(); // all albums again
    EXPECT_EQ(captions(main), (QStringList{album(0), album(1)}));

    addSong({album(2), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("Rock")});
    main.mnunormal_Click();
    EXPECT_EQ(captions(main), (QStringList{album(0), album(1), album(2)}));
}

TEST_F(Browser, AlbumNamesShowTheirAmpersandOnce) {
    prepareLibrary();
    addSong({QStringLiteral("Rock && Roll - Hits"), QStringLiteral("1")});
    form1& main = start();
    EXPECT_EQ((*main.Label1)[0]->Caption(), QStringLiteral("Rock && Roll - Hits"));
    EXPECT_EQ((*main.Label1)[0]->text(), QStringLiteral("Rock & Roll - Hits"));
    main.Label1_MouseMove(0);
    EXPECT_EQ((*main.Label1)[0]->toolTip(), QStringLiteral("Rock & Roll - Hits"));
    main.Image1_MouseDown(0, 1);
    EXPECT_EQ(app::selalbum, QStringLiteral("Rock && Roll - Hits"));
    EXPECT_EQ(main.SongsTidy->ListCount(), 1);
}

TEST_F(Browser, CoversComeFromTheLibraryOrTheStandBy) {
    prepareLibrary();
    const QString red = redPicture(40);
    addSong({QStringLiteral("A - Red"), QStringLiteral("1"), QStringLiteral("01"), QVariant(), red});
    addSong({QStringLiteral("B - None"), QStringLiteral("1")});
    addSong({QStringLiteral("C - Broken"), QStringLiteral("1"), QStringLiteral("01"), QVariant(),
             testenv::home() + QStringLiteral("/missing.jpg")});
    form1& main = start();
    const QImage standBy = main.ImageBank1->pixmap().toImage();
    ASSERT_FALSE(standBy.isNull());
    EXPECT_EQ((*main.Image1)[0]->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ((*main.Image1)[1]->pixmap().toImage(), standBy);
    EXPECT_EQ((*main.Image1)[2]->pixmap().toImage(), standBy); // not the red of the slot before
}

// A rebuild shows a cover whose file is as it was without decoding it again, and a cover
// file changed since as it is now, never the picture it held before.
TEST_F(Browser, ARebuildShowsEachCoverFileAsItIsNow) {
    prepareLibrary();
    const QString cover = redPicture(40);
    addSong({QStringLiteral("A - Red"), QStringLiteral("1"), QStringLiteral("01"), QVariant(), cover});
    // A file is known to be unchanged only once it is a few seconds old (shell::fileStamp).
    for (int wait = 0; wait < 40 && !shell::fileStamp(cover); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(shell::fileStamp(cover));
    form1& main = start();
    const qint64 shown = (*main.Image1)[0]->pixmap().cacheKey();
    main.libraryChanged();
    EXPECT_EQ((*main.Image1)[0]->pixmap().cacheKey(), shown);

    QImage blue(40, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(cover));
    main.libraryChanged();
    EXPECT_EQ((*main.Image1)[0]->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
}

// A grid laid out again keeps the slots it still needs, each as a new slot would be (no
// border, not the picture of the album it showed before), and lets the others go.
TEST_F(Browser, ARebuiltGridKeepsTheSlotsItNeedsAsNewOnes) {
    prepareLibrary();
    const QString red = redPicture(40);
    for (int i = 0; i < 6; ++i)
        addSong({album(i), QStringLiteral("1"), QStringLiteral("01"),
                 i == 0 || i == 3 ? QStringLiteral("Rock") : QStringLiteral("Pop"),
                 i == 3 ? songs::noPicture : red});
    form1& main = start();
    ASSERT_EQ(main.X, 6);
    (*main.Image1)[1]->setFrameShape(QFrame::Box);
    main.genre = QStringLiteral("Rock");
    main.genreFilterChanged();
    EXPECT_EQ(captions(main), QStringList({album(0), album(3)}));
    EXPECT_EQ(main.Image1->UBound(), 1);
    EXPECT_EQ(main.Label1->UBound(), 1);
    EXPECT_EQ(main.Shape2->UBound(), 1);
    EXPECT_EQ((*main.Image1)[1]->frameShape(), QFrame::NoFrame);
    EXPECT_EQ((*main.Image1)[1]->pixmap().toImage(), main.ImageBank1->pixmap().toImage());
    EXPECT_EQ((*main.Image1)[0]->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(Browser, LeftClickListsTheAlbumInTrackOrder) {
    prepareLibrary();
    addSong({QStringLiteral("Bob's - Best"), QStringLiteral("Zed"), QStringLiteral("02")});
    addSong({QStringLiteral("Bob's - Best"), QStringLiteral("Beta"), QStringLiteral("01")});
    addSong({QStringLiteral("Bob's - Best"), QStringLiteral("Alpha"), QStringLiteral("01")});
    addSong({QStringLiteral("Other"), QStringLiteral("x")});
    // A row without a title (first in track order) is not listed.
    auto library = db::Database::OpenDatabase(libraryPath());
    ASSERT_TRUE(library->Execute(QStringLiteral("INSERT INTO Song (Path, DisplayName, TrackNo) VALUES "
                                                "('/music/untitled.mp3', 'Bob''s - Best', '00')")));
    form1& main = start();
    EXPECT_EQ(main.LblPlaying->Caption(), QStringLiteral("Click on an Album to start..."));
    main.Image1_MouseDown(0, 1);
    EXPECT_EQ(main.marker, 0);
    EXPECT_EQ(app::selalbum, QStringLiteral("Bob's - Best"));
    EXPECT_EQ(main.LblPlaying->Caption(), QStringLiteral("Bob's - Best"));
    ASSERT_EQ(main.SongsTidy->ListCount(), 3);
    EXPECT_EQ(main.SongsTidy->List(0), QStringLiteral("Alpha"));
    EXPECT_EQ(main.SongsTidy->List(1), QStringLiteral("Beta"));
    EXPECT_EQ(main.SongsTidy->List(2), QStringLiteral("Zed"));
    EXPECT_EQ(main.SongsTidy->ListIndex(), 0);
    EXPECT_EQ(main.ImagePic->pixmap().toImage(), (*main.Image1)[0]->pixmap().toImage());
}

TEST_F(Browser, LeftClickUnderAGenreListsOnlyThatGenre) {
    prepareLibrary();
    addSong({QStringLiteral("Mix"), QStringLiteral("Jazzy"), QStringLiteral("01"), QStringLiteral("Jazz")});
    addSong({QStringLiteral("Mix"), QStringLiteral("Rocky"), QStringLiteral("02"), QStringLiteral("Rock")});
    form1& main = forms::get<form1>();
    main.genre = QStringLiteral("Rock");
    main.unloader();
    main.Image1_MouseDown(0, 1);
    ASSERT_EQ(main.SongsTidy->ListCount(), 1);
    EXPECT_EQ(main.SongsTidy->List(0), QStringLiteral("Rocky"));
}

// The genre banner is framed while a mouse button is down on it, whichever button.
TEST_F(Browser, GenreBannerIsFramedWhileAnyButtonIsDown) {
    albums(1);
    form1& main = start();
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        for (const auto& [type, shape] : {std::pair{QEvent::MouseButtonPress, QFrame::Box},
                                          std::pair{QEvent::MouseButtonRelease, QFrame::NoFrame}}) {
            QMouseEvent event(type, QPointF(2, 2), main.Label4->mapToGlobal(QPointF(2, 2)), button,
                              type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(main.Label4, &event);
            EXPECT_EQ(main.Label4->frameShape(), shape) << button << ' ' << type;
        }
        main.mnujbgenre->hide();
    }
}

TEST_F(Browser, ClickOnAnEmptySlotDoesNothing) {
    albums(2);
    setSetting(QStringLiteral("Val3"), QStringLiteral("True"));
    form1& main = start(12000, 9615);
    main.Image1_MouseDown(0, 1);
    main.Image1_MouseDown(5, 2); // an empty case
    EXPECT_EQ(main.marker, 0);
    EXPECT_FALSE(main.mnumain->isVisible());
}

TEST_F(Browser, ClicksInPlaylistModeAreRefused) {
    albums(2);
    form1& main = start();
    main.Mode = QStringLiteral("Playlist");
    main.top100list = true;
    prompter->answerMsgBox(prompts::vbOK).answerMsgBox(prompts::vbOK);
    main.Image1_MouseDown(1, 1);
    main.Image1_MouseDown(1, 2);
    ASSERT_EQ(prompter->prompts().size(), 2u);
    EXPECT_EQ(prompter->prompts()[0].text, QStringLiteral("Sorry - This is an automated PlayList and can't be edited"));
    EXPECT_EQ(prompter->prompts()[1].text, QStringLiteral("Not available in this mode."));
    EXPECT_FALSE(main.mnumain->isVisible());
    EXPECT_EQ(main.SongsTidy->ListCount(), 0);
}

TEST_F(Browser, JukeboxModeListsWithoutPlaying) {
    albums(1);
    form1& main = start();
    main.Mode = QStringLiteral("Jukemode");
    main.Image1_MouseDown(0, 1);
    EXPECT_EQ(main.SongsTidy->ListCount(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.media1->URL(), QString());
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_TRUE(main.Command1->isEnabled()); // the transport is not in its playing state either
}

TEST_F(Browser, RightClickShowsTheAlbumMenuWithItsSkipMark) {
    prepareLibrary();
    addSong({QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("01"), QVariant(), QStringLiteral("No Picture"),
             QStringLiteral("True")});
    addSong({QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("01"), QVariant(), QStringLiteral("No Picture"),
             QVariant()});
    addSong({QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("01"), QVariant(), QStringLiteral("No Picture"),
             QStringLiteral("true")});
    form1& main = start();
    const struct {
        int slot;
        bool checked;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const auto& c : cases) {
        main.Image1_MouseDown(c.slot, 2);
        EXPECT_TRUE(main.mnumain->isVisible());
        EXPECT_EQ(main.mnuskip->isChecked(), c.checked) << c.slot;
        main.mnumain->hide();
    }
    EXPECT_EQ(main.SongsTidy->ListCount(), 0);
}

TEST_F(Browser, PictureButtonsSwapOnHover) {
    albums(1);
    form1& main = start();
    main.Image7_MouseMove();
    main.Image8_MouseMove();
    EXPECT_TRUE(main.Image2->isVisibleTo(&main));
    EXPECT_TRUE(main.Image3->isVisibleTo(&main));
    main.Picture2_MouseMove();
    EXPECT_FALSE(main.Image2->isVisibleTo(&main));
    EXPECT_FALSE(main.Image3->isVisibleTo(&main));
    EXPECT_TRUE(main.Image7->isVisibleTo(&main));
    EXPECT_TRUE(main.Image12->isVisibleTo(&main));
}

// The up pictures of mode, options and help give way under the mouse to the down
// pictures beneath them; the strip's own surface puts them back.
TEST_F(Browser, UpPicturesHideUnderTheMouse) {
    albums(1);
    form1& main = start();
    for (QWidget* up : {static_cast<QWidget*>(main.Image11), static_cast<QWidget*>(main.Image12),
                        static_cast<QWidget*>(main.Image13)}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), up->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(up, &move);
        EXPECT_FALSE(up->isVisibleTo(&main)) << up->objectName().toStdString();
    }
    EXPECT_TRUE(main.Image4->isVisibleTo(&main));
    EXPECT_TRUE(main.Image5->isVisibleTo(&main));
    EXPECT_TRUE(main.Image10->isVisibleTo(&main));
    main.Picture2_MouseMove();
    EXPECT_TRUE(main.Image11->isVisibleTo(&main));
    EXPECT_TRUE(main.Image12->isVisibleTo(&main));
    EXPECT_TRUE(main.Image13->isVisibleTo(&main));
}

// With the effect on, a cover loses its border when entered and the cover entered last
// gets one when the mouse reaches the grid's background; the gaps between covers change
// nothing. With the effect off no border ever changes.
TEST_F(Browser, CoverBordersFollowTheMouse) {
    for (const bool bounce : {true, false}) {
        albums(3);
        setSetting(QStringLiteral("Val4"), bounce ? QStringLiteral("True") : QStringLiteral("False"));
        form1& main = start();
        const auto borders = [&main] {
            QList<QFrame::Shape> shapes;
            for (int i = 0; i < 3; ++i)
                shapes << (*main.Image1)[i]->frameShape();
            return shapes;
        };
        const QFrame::Shape none = QFrame::NoFrame;
        const QFrame::Shape single = bounce ? QFrame::Box : QFrame::NoFrame;
        main.Image1_MouseMove(1);
        main.Image6_MouseMove();
        EXPECT_EQ(borders(), QList<QFrame::Shape>({none, single, none})) << bounce;
        main.Image1_MouseMove(0);
        main.Image1_MouseMove(1); // over the gap onto the next cover
        EXPECT_EQ(borders(), QList<QFrame::Shape>({none, none, none})) << bounce;
        main.Image1_MouseMove(2);
        main.Image6_MouseMove();
        EXPECT_EQ(borders(), QList<QFrame::Shape>({none, none, single})) << bounce;
        forms::reset();
        QFile::remove(libraryPath());
    }
}

// A grid rebuilt with fewer covers leaves the cover entered last behind: moving onto the
// background then only hides the letter bar.
TEST_F(Browser, CoverEnteredLastMayBeGone) {
    albums(3);
    setSetting(QStringLiteral("Val4"), QStringLiteral("True"));
    form1& main = start();
    main.Image1_MouseMove(2);
    auto library = db::Database::OpenDatabase(libraryPath());
    ASSERT_TRUE(library->Execute(QStringLiteral("DELETE FROM Song WHERE DisplayName <> 'Album 00'")));
    main.unloader();
    ASSERT_EQ(main.X, 1);
    main.show();
    main.loadletter();
    main.Image6_MouseMove();
    EXPECT_FALSE(main.letterbar->isVisible());
    EXPECT_EQ((*main.Image1)[0]->frameShape(), QFrame::NoFrame);
}

TEST_F(Browser, SettingsRowShapesTheWindow) {
    albums(1);
    setSetting(QStringLiteral("Val2"), QStringLiteral("255"));     // red panels
    setSetting(QStringLiteral("Colours"), QStringLiteral("bad"));  // unreadable: left as it was
    setSetting(QStringLiteral("v18"), QStringLiteral("base-line")); // found whatever its case
    setSetting(QStringLiteral("wmp"), QStringLiteral("True"));
    setSetting(QStringLiteral("v15"), QStringLiteral("True"));
    form1& main = start();
    EXPECT_EQ(forms::BackColor(main.Picture1), QColor(255, 0, 0));
    EXPECT_EQ(forms::BackColor(main.Frame2), QColor(255, 0, 0));
    EXPECT_TRUE(app::skinpath.endsWith(QStringLiteral("/skins/Base-Line/")));
    EXPECT_FALSE(main.Image12->pixmap().isNull());
    EXPECT_TRUE(main.Picture3->isHidden());
    EXPECT_EQ(main.Label2->Caption(), QStringLiteral("True"));
    EXPECT_EQ(forms::BackColor(&main), QApplication::palette().color(QPalette::Window));

    // An unreadable colour after a good one leaves the good one.
    setSetting(QStringLiteral("Colours"), QStringLiteral("65280"));
    main.unloader();
    EXPECT_EQ(forms::BackColor(&main), QColor(0, 255, 0));
    setSetting(QStringLiteral("Colours"), QStringLiteral("bad"));
    main.unloader();
    EXPECT_EQ(forms::BackColor(&main), QColor(0, 255, 0));
}

TEST_F(Browser, BadCoverSizesFallBackToTheDefault) {
    albums(20);
    setSetting(QStringLiteral("Setting"), QStringLiteral("0"));
    setSetting(QStringLiteral("Val1"), QStringLiteral("-5"));
    form1& main = start();
    EXPECT_EQ(main.X, 15);
    EXPECT_EQ((*main.Image1)[1]->x(), px(2720));
}

// A stored cover size far beyond the panel is applied no larger than the panel fits, so
// the covers and the pictures stretched to them stay within the window's size whatever
// the row holds; the row keeps what was typed.
TEST_F(Browser, AHugeStoredCoverSizeIsAppliedNoLargerThanThePanel) {
    prepareLibrary();
    const QString picture = testenv::home() + QStringLiteral("/cover.png");
    QImage blue(40, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(picture));
    addSong({album(0), QStringLiteral("Track"), QStringLiteral("01"), QVariant(), picture});
    addSong({album(1), QStringLiteral("Track")});
    for (const char* stored : {"999999", "100000", "32767"}) {
        SCOPED_TRACE(stored);
        setSetting(QStringLiteral("Setting"), QString::fromLatin1(stored));
        form1& main = start();
        const QSize panel = main.Picture1->size();
        EXPECT_EQ(main.X, 1);
        EXPECT_EQ((*main.Image1)[0]->size(), QSize(px(9615), px(9615)));
        EXPECT_LE((*main.Image1)[0]->stretchedSize().width(), panel.width());
        EXPECT_EQ((*main.Image1)[0]->pixmap().toImage().pixelColor(1, 1), QColor(Qt::blue));
        EXPECT_EQ(setting(QStringLiteral("Setting")), QString::fromLatin1(stored));
    }
    // Within the panel the stored size holds.
    setSetting(QStringLiteral("Setting"), QStringLiteral("3000"));
    EXPECT_EQ((*start().Image1)[0]->width(), px(3000));
}

// "None" in the row is no background picture: each rebuild clears the picture shown, and
// the right-hand panel's when it shows the background, and names "None" as the
// background of the windows opened later.
TEST_F(Browser, ANoneBackgroundClearsThePictureAtEachRebuild) {
    albums(1);
    setSetting(QStringLiteral("v19"), QStringLiteral("True"));
    form1& main = start();
    ASSERT_FALSE(main.Image6->pixmap().isNull());
    ASSERT_FALSE(main.Image9->pixmap().isNull());
    setSetting(QStringLiteral("Val5"), QStringLiteral("None"));
    main.unloader();
    EXPECT_TRUE(main.Image6->pixmap().isNull());
    EXPECT_TRUE(main.Image9->pixmap().isNull());
    EXPECT_EQ(app::bgimagepath, QStringLiteral("None"));
}

TEST_F(Browser, LetterBarShowsOverTheStripAndHidesOverTheBackground) {
    albums(1);
    form1& main = start();
    main.show();
    main.Image6_MouseMove();
    EXPECT_FALSE(main.letterbar->isVisible());
    main.Label6_MouseMove();
    EXPECT_TRUE(main.letterbar->isVisible());
    EXPECT_EQ(main.letterbar->x(), px(forms::Width(main.Picture1) / 2 - 5340));
}

// A click on the seek bar, the fader or a transport button leaves the keys with the
// window: "." still pages, a letter still jumps, and the seek bar keeps following the track.
TEST_F(Browser, KeysReachTheWindowAfterAClickOnThePlayer) {
    albums(30);
    form1& main = start(12000, 9615);
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    for (QWidget* control : std::initializer_list<QWidget*>{main.Slider1, main.Fader1, main.Command4}) {
        SCOPED_TRACE(control->metaObject()->className());
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(control->width() / 2, control->height() / 2));
        ASSERT_TRUE(main.Timer2->isActive());
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Period);
        EXPECT_EQ((*main.Label1)[0]->Caption(), album(12));
        EXPECT_TRUE(main.Timer2->isActive());
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_A);
        EXPECT_EQ((*main.Label1)[0]->Caption(), album(0));
    }
}

// Every grid rebuild (here a genre choice) brings the covers to the front; the letter bar
// stays above them, each letter whole and the one a click there reaches.
TEST_F(Browser, LetterBarStaysAboveTheCoversAfterARebuild) {
    prepareLibrary();
    for (int i = 0; i < 20; ++i)
        addSong({album(i), QStringLiteral("Track"), QStringLiteral("01"), QStringLiteral("Rock")});
    form1& main = start();
    main.show();
    main.Image6_MouseMove(); // out and in again: the bar is placed on the panel as it is now
    main.Label6_MouseMove();
    main.Label4_Click();
    main.mnujbgenre->hide();
    ASSERT_EQ(forms::shownCaption(main.mnuglist->Caption(1)), QStringLiteral("Rock"));
    main.mnuglist_Click(1);
    ASSERT_EQ(main.X, 15);
    ASSERT_TRUE(main.letterbar->isVisible());
    main.Charlabel->forEach([&main](int index, forms::Label* letter) {
        const QRect area = letter->rect();
        for (const QPoint at :
             {QPoint(area.center().x(), area.top()), area.center(), QPoint(area.center().x(), area.bottom())})
            EXPECT_EQ(main.Picture1->childAt(letter->mapTo(main.Picture1, at)), letter) << index;
    });
}

} // namespace

namespace {

// Press, release, double click, release: what the platform sends for a double click.
void doubleClick(QWidget* control) {
    const QPointF at(2, 2);
    const QPointF global = control->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &event);
    }
}

TEST_F(Browser, DoubleClickOnAPageButtonPagesOnce) {
    albums(30);
    form1& main = start(12000, 9615);
    doubleClick(main.Image3);
    EXPECT_EQ((*main.Label1)[0]->Caption(), album(12));
    doubleClick(main.Image3);
    EXPECT_EQ((*main.Label1)[0]->Caption(), album(24));
}

} // namespace
