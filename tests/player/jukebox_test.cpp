#include "tests/player/playertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "controls/slider.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/media/clockbackend.h"
#include "platform/media/defaultbackend.h"
#include "platform/media/mpvbackend.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "platform/random/random.h"
#include "platform/shell/shell.h"
#include "tests/support/testenv.h"
#include "tests/support/tone.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>

namespace {

const QString album = QStringLiteral("Band - Album");
const QString refillMark = QStringLiteral("  ...[Random track added By Varlow - Hey, the list was empty!]");

class Jukebox : public PlayerTest {
protected:
    // "Band - Album" with the tracks T0, T1, … in that order; the window in jukebox mode
    // with the album listed.
    form1& jukebox(int tracks) {
        for (int i = 0; i < tracks; ++i)
            addTrack(album, title(i), QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0')));
        form1& main = start();
        main.mnujukebox->trigger();
        clickAlbum(main, album);
        return main;
    }
    static QString title(int i) { return QStringLiteral("T%1").arg(i); }
    // A left press on a listed track, as the track list passes it on in the jukebox.
    static void press(form1& main, const QString& track) {
        for (int i = 0; i < main.SongsTidy->ListCount(); ++i) {
            if (main.SongsTidy->List(i) == track) {
                main.SongsTidy->setListIndex(i);
                main.queueListedTrack();
                settle();
                return;
            }
        }
        ADD_FAILURE() << "not listed: " << track.toStdString();
    }
    // The queue as the numbers of its tracks ("0 4 1 2 3"), read from both lists; "out of
    // step" when an entry's text and file name different tracks.
    static QString order(const form1& main) {
        QStringList numbers;
        if (main.Jukelist->ListCount() != main.jukepathlist->ListCount())
            return QStringLiteral("out of step");
        for (int i = 0; i < main.Jukelist->ListCount(); ++i) {
            const QString shown = main.Jukelist->List(i).section(QStringLiteral(" - "), 0, 0);
            if (main.jukepathlist->List(i) != pathOf(album, shown)) return QStringLiteral("out of step");
            numbers << shown.mid(1);
        }
        return numbers.join(u' ');
    }
    QString playing(const form1& main) const { return main.media1->URL(); }
    // A mouse press on entry `index` of a list.
    static void pressEntry(forms::ListBox* list, int index, Qt::MouseButton button) {
        const QPointF at = list->visualItemRect(list->item(index)).center();
        QMouseEvent event(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &event);
    }
    // The queue's menu opened by a left press on entry `index` (the window shown).
    static void openMenuOn(form1& main, int index) {
        pressEntry(main.Jukelist, index, Qt::LeftButton);
        ASSERT_TRUE(main.mnujuke->isVisible());
    }
    // The queue T0 … T4 afresh, T0 playing.
    void queueFive(form1& main) {
        main.Jukelist->Clear();
        main.jukepathlist->Clear();
        for (int i = 0; i < 5; ++i)
            main.queueTrack(title(i) + QStringLiteral(" - ") + album, pathOf(album, title(i)));
        settle();
        ASSERT_EQ(playing(main), pathOf(album, title(0)));
    }
};

// Entering the jukebox gives the queue the foot of the grid; entering twice changes
// nothing; "Normal Play" gives the grid its height back and empties the queue.
TEST_F(Jukebox, EnteringAndLeavingTheJukebox) {
    addTrack(album, QStringLiteral("One"));
    form1& main = start();
    const int height = forms::Height(main.Picture1);
    main.mnujukebox->trigger();
    main.mnujukebox->trigger();
    EXPECT_EQ(main.Mode, QStringLiteral("Jukemode"));
    EXPECT_NEAR(forms::Height(main.Picture1), height - 2420, 15); // within a pixel
    EXPECT_TRUE(main.Caption().endsWith(QStringLiteral("Mode = Jukemode")));
    EXPECT_FALSE(main.Jukelist->isHidden());
    EXPECT_FALSE(main.jukepic->isHidden());
    EXPECT_NEAR(forms::Top(main.Jukelist), forms::Height(main.Picture1) + 400, 15);
    EXPECT_EQ(forms::Top(main.jukepic), forms::Top(main.Jukelist));
    EXPECT_GT(main.X, 0);

    clickAlbum(main, album);
    press(main, QStringLiteral("One"));
    EXPECT_EQ(main.Jukelist->ListCount(), 1);

    main.mnunormal->trigger();
    EXPECT_EQ(main.Mode, QStringLiteral("Normal"));
    EXPECT_EQ(forms::Height(main.Picture1), height);
    EXPECT_TRUE(main.Jukelist->isHidden());
    EXPECT_TRUE(main.jukepic->isHidden());
    EXPECT_EQ(main.Jukelist->ListCount(), 0);
    EXPECT_EQ(main.jukepathlist->ListCount(), 0);
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_EQ(main.SongsTidy->ListCount(), 0);
    EXPECT_TRUE(main.Caption().endsWith(QStringLiteral("Mode = Normal")));
}

// A grid lower than the queue's space shrinks to nothing, not below, and gets back
// exactly what it had.
TEST_F(Jukebox, LowGridNeverGoesBelowNothing) {
    addTrack(album, QStringLiteral("One"));
    form1& main = start();
    forms::setHeight(main.Picture1, 1500);
    main.mnujukebox->trigger();
    EXPECT_EQ(forms::Height(main.Picture1), 0);
    EXPECT_NEAR(forms::Top(main.Jukelist), 400, 15);
    main.mnunormal->trigger();
    EXPECT_EQ(forms::Height(main.Picture1), 1500);
}

TEST_F(Jukebox, StoredStartModeOpensTheJukebox) {
    addTrack(album, QStringLiteral("One"));
    setSetting(QStringLiteral("v14"), QStringLiteral("JukeMode"));
    form1& main = start();
    EXPECT_EQ(main.Mode, QStringLiteral("Jukemode"));
    EXPECT_FALSE(main.Jukelist->isHidden());
    EXPECT_GT(main.X, 0);
    EXPECT_EQ(main.media1->playState(), media::Stopped);
}

// Pressed tracks queue; the first plays at once, the others in turn, each counted.
TEST_F(Jukebox, QueuePlaysInTurn) {
    form1& main = jukebox(3);
    main.show();
    EXPECT_EQ(main.media1->playState(), media::Stopped); // listing plays nothing here
    pressEntry(main.SongsTidy, 2, Qt::RightButton);
    EXPECT_EQ(main.Jukelist->ListCount(), 0);
    pressEntry(main.SongsTidy, 2, Qt::LeftButton);
    settle();
    press(main, title(2)); // the same title again in a row is not queued twice
    press(main, title(0));
    EXPECT_EQ(order(main), QStringLiteral("2 0"));
    EXPECT_EQ(main.Jukelist->List(0), QStringLiteral("T2 - Band - Album"));
    EXPECT_EQ(playing(main), pathOf(album, title(2)));
    EXPECT_EQ(main.media1->playState(), media::Playing);

    finishTrack();
    EXPECT_EQ(rank(title(2)), QStringLiteral("1"));
    EXPECT_EQ(order(main), QStringLiteral("0"));
    EXPECT_EQ(playing(main), pathOf(album, title(0)));
    EXPECT_EQ(main.Label8->Caption(), QString()); // an end allows the same title again
    press(main, title(0));
    EXPECT_EQ(order(main), QStringLiteral("0 0"));

    finishTrack();
    finishTrack();
    EXPECT_EQ(rank(title(0)), QStringLiteral("2"));
    EXPECT_EQ(order(main), QString());
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_EQ(main.Label8->Caption(), QString());
    EXPECT_TRUE(prompter->prompts().empty());
}

// Skip, "Delete from List" and "Move to Top of List" on each position of a queue of five
// whose entry 0 plays: the order in both lists, their selections and what plays.
TEST_F(Jukebox, QueueEditsKeepBothListsInStep) {
    form1& main = jukebox(5);
    struct Case {
        const char* edit;
        int selected; // the entry the user chose in the queue
        const char* order;
        int shownSelection, pathSelection;
        int playing;
    };
    const Case cases[] = {
        {"skip", 3, "1 2 3 4", 0, 0, 1},   // the head goes uncounted, the next plays
        {"delete", 0, "1 2 3 4", 0, 0, 1}, // deleting the entry playing skips it
        {"delete", 1, "0 2 3 4", 0, 0, 0}, // the track playing is untouched
        {"delete", 3, "0 1 2 4", 0, 0, 0}, //
        {"delete", 4, "0 1 2 3", 0, 0, 0}, //
        {"top", 0, "0 1 2 3 4", 0, 0, 0},  // entry 0 plays already
        {"top", 1, "0 1 2 3 4", 1, 0, 0},  // entry 1 plays next already
        {"top", 2, "0 2 1 3 4", 1, 0, 0},  //
        {"top", 4, "0 4 1 2 3", 1, 0, 0},  //
    };
    main.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + ' ' + std::to_string(c.selected));
        queueFive(main);
        const std::string edit = c.edit;
        if (edit == "skip") {
            main.Jukelist->setListIndex(c.selected);
            main.jukepic_Click();
        } else {
            openMenuOn(main, c.selected);
            (edit == "delete" ? main.mnujbdel : main.mnutop)->trigger();
            main.mnujuke->hide();
        }
        settle();
        EXPECT_EQ(order(main), QString::fromLatin1(c.order));
        EXPECT_EQ(main.Jukelist->ListIndex(), c.shownSelection);
        EXPECT_EQ(main.jukepathlist->ListIndex(), c.pathSelection);
        EXPECT_EQ(playing(main), pathOf(album, title(c.playing)));
        EXPECT_EQ(main.media1->playState(), media::Playing);
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rank(title(i)), QString()) << i;
}

// The queue's menu stays open while the music plays on: when the head track ends before
// an entry is chosen, the entry acts on the queue entry the menu was opened on, wherever
// it now stands, and on nothing when that entry has left the queue.
TEST_F(Jukebox, QueueMenuActsOnTheEntryItWasOpenedOnWhenATrackEnds) {
    form1& main = jukebox(5);
    main.show();
    const struct {
        const char* edit;
        int openedOn;
        const char* order; // after the head's end and the edit
        int playing;
    } cases[] = {
        {"delete", 3, "1 2 4", 1},   // T3, now entry 2
        {"delete", 1, "2 3 4", 2},   // T1 plays by now: deleting it skips it
        {"delete", 0, "1 2 3 4", 1}, // T0 has ended and left: nothing to delete
        {"top", 4, "1 4 2 3", 1},    // T4, now entry 3
        {"top", 2, "1 2 3 4", 1},    // T2 is next by now
        {"top", 0, "1 2 3 4", 1},    //
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + ' ' + std::to_string(c.openedOn));
        queueFive(main);
        openMenuOn(main, c.openedOn);
        finishTrack();
        ASSERT_EQ(main.Jukelist->ListIndex(), 0);
        (std::string(c.edit) == "delete" ? main.mnujbdel : main.mnutop)->trigger();
        main.mnujuke->hide();
        settle();
        EXPECT_EQ(order(main), QString::fromLatin1(c.order));
        EXPECT_EQ(playing(main), pathOf(album, title(c.playing)));
        EXPECT_EQ(main.media1->playState(), media::Playing);
    }
}

// A queue of one, or a random entry at its head, is skipped by ending the track: the end
// moves on as any end does, counting all but the random entry.
TEST_F(Jukebox, SkipEndsTheTrackWhenAloneOrRandom) {
    form1& main = jukebox(3);
    press(main, title(0));
    main.jukepic_Click();
    clock->advance(1.5);
    settle();
    EXPECT_EQ(rank(title(0)), QStringLiteral("1"));
    EXPECT_EQ(order(main), QString());
    EXPECT_EQ(main.media1->playState(), media::Stopped);

    main.queueTrack(title(1) + QStringLiteral(" - ") + album + refillMark, pathOf(album, title(1)), true);
    main.queueTrack(title(2) + QStringLiteral(" - ") + album, pathOf(album, title(2)));
    settle();
    main.Jukelist->setListIndex(1); // the selection does not decide what is skipped
    main.jukepic_Click();
    clock->advance(1.5);
    settle();
    EXPECT_EQ(rank(title(1)), QString());
    EXPECT_EQ(order(main), QStringLiteral("2"));
    EXPECT_EQ(playing(main), pathOf(album, title(2)));
}

// The queue's menu opens on a left press, on the entry under the pointer; its items work
// only while the queue may be edited.
TEST_F(Jukebox, QueueMenuFollowsTheEditingSetting) {
    form1& main = jukebox(3);
    main.show();
    for (int i = 0; i < 3; ++i)
        press(main, title(i));
    for (bool editable : {false, true}) {
        app::jukeedit = editable;
        main.Jukelist->setListIndex(0);
        pressEntry(main.Jukelist, 2, Qt::LeftButton);
        EXPECT_EQ(main.Jukelist->ListIndex(), 2);
        EXPECT_TRUE(main.mnujuke->isVisible());
        EXPECT_EQ(main.mnujbdel->isEnabled(), editable);
        EXPECT_EQ(main.mnutop->isEnabled(), editable);
        main.mnujuke->hide();
    }
    main.Jukelist->setListIndex(0);
    pressEntry(main.Jukelist, 2, Qt::RightButton);
    EXPECT_EQ(main.Jukelist->ListIndex(), 0); // the right button neither selects nor opens
    EXPECT_FALSE(main.mnujuke->isVisible());
}

// The queue shuffle brings a random entry to the head with its file and its mark; when
// the setting asks for it, it runs after each end, before the next entry plays.
TEST_F(Jukebox, QueueShuffleMovesARandomEntryToTheHead) {
    form1& main = jukebox(4);
    auto queueAll = [&main] {
        main.Jukelist->Clear();
        main.jukepathlist->Clear();
        main.queueTrack(title(0) + QStringLiteral(" - ") + album, pathOf(album, title(0)));
        main.JukeBoxshuffle(); // one entry: nothing to shuffle
        main.queueTrack(title(1) + QStringLiteral(" - ") + album, pathOf(album, title(1)));
        main.queueTrack(title(2) + QStringLiteral(" - ") + album + refillMark, pathOf(album, title(2)), true);
        main.queueTrack(title(3) + QStringLiteral(" - ") + album, pathOf(album, title(3)));
        settle();
    };
    queueAll();
    vbrandom::script({0.6}); // Int(0.6 × 4) = 2
    main.JukeBoxshuffle();
    EXPECT_EQ(order(main), QStringLiteral("2 0 1 3"));
    EXPECT_TRUE(main.Jukelist->List(0).endsWith(refillMark));

    queueAll();
    main.Label3->setCaption(QStringLiteral("True"));
    vbrandom::script({0.9}); // Int(0.9 × 3) = 2
    finishTrack();
    EXPECT_EQ(rank(title(0)), QStringLiteral("1"));
    EXPECT_EQ(order(main), QStringLiteral("3 1 2"));
    EXPECT_EQ(playing(main), pathOf(album, title(3)));
}

// A random entry shows its album's name as the user's own entries do, "&" once.
TEST_F(Jukebox, RefillShowsTheAmpersandOnce) {
    const QString blues = QStringLiteral("O'Brien - Rock 'n' Roll && Blues");
    addTrack(blues, QStringLiteral("Shake"));
    setSetting(QStringLiteral("v15"), QStringLiteral("True"));
    form1& main = jukebox(1);
    press(main, title(0));
    vbrandom::script({0.99, 0.0}); // the last album of the list, its track 0
    finishTrack();
    ASSERT_EQ(main.Jukelist->ListCount(), 1);
    EXPECT_EQ(main.Jukelist->List(0), QStringLiteral("Shake - O'Brien - Rock 'n' Roll & Blues") + refillMark);
    EXPECT_EQ(playing(main), pathOf(blues, QStringLiteral("Shake")));
}

// An empty queue refills itself at random when the setting is on; the random entry's end
// is not counted, though a real title that contains "Varlow" is.
TEST_F(Jukebox, EmptyQueueRefillsAtRandom) {
    addTrack(QStringLiteral("Other - Album"), QStringLiteral("Varlow Song"));
    setSetting(QStringLiteral("v15"), QStringLiteral("True"));
    form1& main = jukebox(2);
    EXPECT_EQ(main.Label2->Caption(), QStringLiteral("True"));
    press(main, title(1));
    vbrandom::script({0.0, 0.0}); // album 0 of the list, its track 0
    finishTrack();
    EXPECT_EQ(rank(title(1)), QStringLiteral("1"));
    ASSERT_EQ(main.Jukelist->ListCount(), 1);
    EXPECT_EQ(main.Jukelist->List(0), QStringLiteral("T0 - Band - Album") + refillMark);
    EXPECT_EQ(playing(main), pathOf(album, title(0)));
    EXPECT_EQ(main.Label8->Caption(), title(0));
    EXPECT_EQ(main.Mode, QStringLiteral("Jukemode"));

    vbrandom::script({0.99, 0.0}); // the other album
    finishTrack();
    EXPECT_EQ(rank(title(0)), QString());
    EXPECT_EQ(playing(main), pathOf(QStringLiteral("Other - Album"), QStringLiteral("Varlow Song")));

    // Queued by hand, a title with the program's name in it is counted as any other.
    main.Label2->setCaption(QStringLiteral("False"));
    main.Jukelist->Clear();
    main.jukepathlist->Clear();
    main.queueTrack(QStringLiteral("Varlow Song - Other - Album"),
                    pathOf(QStringLiteral("Other - Album"), QStringLiteral("Varlow Song")));
    finishTrack();
    EXPECT_EQ(rank(QStringLiteral("Varlow Song")), QStringLiteral("1"));
    EXPECT_EQ(main.media1->playState(), media::Stopped);
}

// Without the refill, the queue's end stops the player and shows the stand-by cover.
TEST_F(Jukebox, QueueEndShowsTheStandByCover) {
    form1& main = jukebox(1);
    press(main, title(0));
    main.jukepic->setPixmap(QPixmap());
    finishTrack();
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_EQ(main.Slider1->Value(), 0);
    const auto standBy = forms::LoadPicture(shell::assetPath(QStringLiteral("files/nocover.jpg")));
    ASSERT_TRUE(standBy);
    EXPECT_EQ(main.jukepic->pixmap().toImage(), standBy->toImage());
}

// The head always plays: with its cover, with the stand-by cover when it has none, when
// the cover cannot be read, and when its row has left the library (then its end is not
// counted, and the queue moves on).
TEST_F(Jukebox, HeadPlaysWhateverItsCover) {
    const QString coverFile = testenv::home() + QStringLiteral("/cover.png");
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(coverFile));
    addTrack(album, QStringLiteral("Covered"), QStringLiteral("01"), coverFile);
    addTrack(album, QStringLiteral("Bare"), QStringLiteral("02"));
    addTrack(album, QStringLiteral("Broken"), QStringLiteral("03"), QStringLiteral("/nowhere/cover.jpg"));
    addTrack(album, QStringLiteral("Gone"), QStringLiteral("04"));
    addTrack(album, QStringLiteral("Last"), QStringLiteral("05"));
    form1& main = start();
    main.mnujukebox->trigger();
    const QImage standBy = main.ImageBank1->pixmap().toImage();
    for (const char* track : {"Covered", "Bare", "Broken", "Gone", "Last"})
        main.queueTrack(QString::fromLatin1(track) + QStringLiteral(" - ") + album,
                        pathOf(album, QString::fromLatin1(track)));
    deleteTrack(QStringLiteral("Gone"));
    settle();
    const struct {
        const char* track;
        bool covered;
    } heads[] = {{"Covered", true}, {"Bare", false}, {"Broken", false}, {"Gone", false}, {"Last", false}};
    for (const auto& head : heads) {
        SCOPED_TRACE(head.track);
        EXPECT_EQ(playing(main), pathOf(album, QString::fromLatin1(head.track)));
        EXPECT_EQ(main.media1->playState(), media::Playing);
        const QImage shown = main.jukepic->pixmap().toImage();
        if (head.covered)
            EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red));
        else
            EXPECT_EQ(shown, standBy);
        finishTrack();
    }
    EXPECT_EQ(rank(QStringLiteral("Broken")), QStringLiteral("1"));
    EXPECT_EQ(rank(QStringLiteral("Last")), QStringLiteral("1"));
    EXPECT_EQ(main.Jukelist->ListCount(), 0);
}

// Files that cannot be played are passed over, uncounted, with one message for a run of
// them; a random entry that cannot be played is not followed by another.
TEST_F(Jukebox, DeadFilesArePassedOverWithOneNote) {
    form1& main = jukebox(4);
    clock->setUnplayable(pathOf(album, title(0)));
    clock->setUnplayable(pathOf(album, title(1)));
    clock->setUnplayable(pathOf(album, title(3)));
    for (int i = 0; i < 3; ++i)
        main.queueTrack(title(i) + QStringLiteral(" - ") + album, pathOf(album, title(i)));
    settle();
    EXPECT_EQ(order(main), QStringLiteral("2"));
    EXPECT_EQ(playing(main), pathOf(album, title(2)));
    EXPECT_EQ(main.media1->playState(), media::Playing);
    EXPECT_TRUE(prompter->prompts().empty());
    EXPECT_EQ(main.passedOverNote->toolTip(), pathOf(album, title(1)));

    // A dead random entry ends the refill; nothing dead is counted.
    main.Label2->setCaption(QStringLiteral("True"));
    press(main, title(1));
    vbrandom::script({0.0, 0.75}); // T3
    finishTrack();
    settle();
    EXPECT_EQ(rank(title(2)), QStringLiteral("1"));
    EXPECT_EQ(rank(title(1)), QString());
    EXPECT_EQ(rank(title(3)), QString());
    EXPECT_EQ(order(main), QString());
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_EQ(main.passedOverNote->toolTip(), pathOf(album, title(3)));
    EXPECT_TRUE(prompter->prompts().empty());
}

// Without a sound device the queue is left as it is: the device's own message says why.
TEST_F(Jukebox, NoSoundDeviceKeepsTheQueue) {
    form1& main = jukebox(2);
    clock->setAudioOutputWorks(false);
    prompter->answerMsgBox(prompts::vbOK);
    press(main, title(0));
    press(main, title(1));
    settle();
    EXPECT_EQ(order(main), QStringLiteral("0 1"));
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_TRUE(prompter->prompts()[0].text.startsWith(QStringLiteral("Varlow cannot play any music")));
}

// The album label doubles "&"; the queue shows it single. A track no longer in the
// library is not queued at all.
TEST_F(Jukebox, PressedTrackTexts) {
    const QString ampersand = QStringLiteral("Simon && Garfunkel - Bridge");
    addTrack(ampersand, QStringLiteral("Boxer"));
    addTrack(ampersand, QStringLiteral("Cecilia"), QStringLiteral("02"));
    form1& main = start();
    main.mnujukebox->trigger();
    clickAlbum(main, ampersand);
    deleteTrack(QStringLiteral("Cecilia"));
    press(main, QStringLiteral("Cecilia"));
    EXPECT_EQ(main.Jukelist->ListCount(), 0);
    EXPECT_EQ(main.jukepathlist->ListCount(), 0);
    press(main, QStringLiteral("Boxer"));
    ASSERT_EQ(main.Jukelist->ListCount(), 1);
    EXPECT_EQ(main.Jukelist->List(0), QStringLiteral("Boxer - Simon & Garfunkel - Bridge"));
    EXPECT_EQ(main.jukepathlist->List(0), pathOf(ampersand, QStringLiteral("Boxer")));
}

// "Shuffle All" leaves the jukebox: the grid regains its height, the queue is emptied and
// a random track plays.
TEST_F(Jukebox, ShuffleAllLeavesTheJukebox) {
    addTrack(album, title(0));
    addTrack(album, title(1), QStringLiteral("02"));
    form1& main = start();
    const int height = forms::Height(main.Picture1);
    main.mnujukebox->trigger();
    clickAlbum(main, album);
    press(main, title(0));
    press(main, title(1));
    vbrandom::script({0.0, 0.5});
    main.mnushuff->trigger();
    settle();
    EXPECT_EQ(main.Mode, QStringLiteral("Shuffle"));
    EXPECT_EQ(forms::Height(main.Picture1), height);
    EXPECT_EQ(main.Jukelist->ListCount(), 0);
    EXPECT_TRUE(main.Jukelist->isHidden());
    EXPECT_EQ(playing(main), pathOf(album, title(1)));
    EXPECT_EQ(main.media1->playState(), media::Playing);
}

// The genre banner comes with the jukebox on screens wider than 1190 pixels; each suite
// runs on an offscreen screen of the size its name gives.
class Banner : public Jukebox {
protected:
    bool bannerShownByTheJukebox() {
        addTrack(album, QStringLiteral("One"));
        form1& main = start();
        main.Label4->hide();
        main.mnujukebox->trigger();
        return !main.Label4->isHidden();
    }
};
using Screen_1190x900 = Banner;
TEST_F(Screen_1190x900, JukeboxLeavesTheBanner) {
    EXPECT_FALSE(bannerShownByTheJukebox());
}
using Screen_1191x900 = Banner;
TEST_F(Screen_1191x900, JukeboxShowsTheBanner) {
    EXPECT_TRUE(bannerShownByTheJukebox());
}

// In Normal mode the genre filter stays within reach, whichever mode came before.
TEST_F(Screen_1191x900, NormalModeAlwaysShowsTheBanner) {
    addTrack(album, QStringLiteral("One"));
    setRank(QStringLiteral("One"), 1);
    addPlaylistRow(QStringLiteral("Party"), QString(), QStringLiteral("MyPlayList"));
    addPlaylistRow(QStringLiteral("Party"), album, QStringLiteral("One"));
    form1& main = start();
    const struct Route {
        const char* name;
        std::function<void()> act;
    } routes[] = {
        {"Create Playlist",
         [&] {
             prompter->answerInputBox(QStringLiteral("New")).answerMsgBox(prompts::vbOK);
             main.mnucreatenew_Click();
         }},
        {"Shuffle All", [&] { main.mnushuff_Click(); }},
        {"a playlist", [&] { main.mnuadd_Click(1); }},
        {"Top 100",
         [&] {
             prompter->answerMsgBox(prompts::vbOK); // the list is still short
             main.mnutop100_Click();
         }},
        {"the jukebox", [&] { main.mnujukebox->trigger(); }},
    };
    for (const Route& route : routes) {
        route.act();
        settle();
        if (main.Mode != QStringLiteral("Normal")) main.mnunormal_Click();
        EXPECT_FALSE(main.Label4->isHidden()) << route.name;
        EXPECT_TRUE(main.Label4->Caption().startsWith(QStringLiteral("Showing: ALL Albums"))) << route.name;
    }
    EXPECT_TRUE(prompter->unexpected().empty());
}

// The real engine, without a sound device: a queue of two short tracks plays through,
// each counted, and the player stops with the queue empty.
TEST_F(Jukebox, RealEnginePlaysTheQueueThrough) {
    media::setBackendFactory([] { return std::make_unique<media::MpvBackend>(QStringLiteral("null")); });
    const QString folder = testenv::home() + QStringLiteral("/Music/Band - Tones/");
    QDir().mkpath(folder);
    const QString tones = QStringLiteral("Band - Tones");
    for (const char* track : {"Low", "High"}) {
        const QString path = folder + QString::fromLatin1(track) + QStringLiteral(".wav");
        ASSERT_TRUE(testenv::writeTone(path, 0.6));
        addTrack(tones, QString::fromLatin1(track), QString::fromLatin1(track[0] == 'L' ? "01" : "02"),
                 QStringLiteral("No Picture"), path);
    }
    form1& main = start();
    QStringList started;
    QObject::connect(main.media1, &media::Player::PlayStateChange, [&](int state) {
        if (state == media::Playing) started << main.media1->URL().section(u'/', -1);
    });
    main.mnujukebox->trigger();
    clickAlbum(main, tones);
    press(main, QStringLiteral("High"));
    press(main, QStringLiteral("Low"));
    EXPECT_TRUE(waitFor([&] { return rank(QStringLiteral("Low")) == QStringLiteral("1"); }));
    EXPECT_EQ(started, (QStringList{"High.wav", "Low.wav"}));
    EXPECT_EQ(rank(QStringLiteral("High")), QStringLiteral("1"));
    EXPECT_EQ(main.Jukelist->ListCount(), 0);
    settle();
    EXPECT_EQ(main.media1->playState(), media::Stopped);
}

} // namespace
