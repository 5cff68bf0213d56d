/*
 * Exercises the statistics window opened over the main form. It covers the loading panel, the ten
 * artist slots with their covers, the track, artist and album counts, the top-track and genre
 * lists, the cover-rotation timer and the buttons that write report pages. Tests write tracks with
 * play counts, genres, albums and covers through the StatsTest fixture, open the window and wait
 * for its loading panel to hide, then read back labels, list rows and pixmaps. Random draws are
 * scripted so the timer's choice of slot is known, and the pages a button opens are read from
 * opened.
 */
#include "tests/windows/statstest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/random/random.h"
#include "windows/Statistics.h"

#include <QImage>
#include <QPushButton>
#include <QTimer>

namespace {

// Caption of an artist slot that has no artist to show.
const QString placeholder = QStringLiteral("Not enough plays yet...");

// The helpers read the ten artist slots and the list rows, and compare slot covers with the main
// form's ImageBank1 picture, which the window uses as its stand-by cover.
class StatisticsWindow : public StatsTest {
protected:
    // Opens the window over the main window and waits until its figures are in.
    Statistics& openFilled() {
        Statistics& window = Statistics::open(start());
        // The figures arrive after the window is shown, and the hiding of Picture6 marks that they
        // are in. EXPECT rather than ASSERT lets the caller go on after a timeout.
        EXPECT_TRUE(waitFor([&] { return window.Picture6->isHidden(); }));
        return window;
    }
    static QStringList artistNames(const Statistics& window) {
        QStringList shown;
        for (int i = 0; i < 10; ++i)
            shown << (*window.Label1)[i]->Caption();
        return shown;
    }
    static QStringList items(const forms::ListBox* list) {
        QStringList shown;
        for (int i = 0; i < list->ListCount(); ++i)
            shown << list->List(i);
        return shown;
    }
    // The colour in the middle of a slot's cover.
    static QColor coverColour(const Statistics& window, int slot) {
        const QImage shown = (*window.Image1)[slot]->pixmap().toImage();
        // A slot without a picture yields an invalid QColor, which never equals a real colour.
        return shown.isNull() ? QColor() : shown.pixelColor(shown.rect().center());
    }
    static bool showsStandBy(const Statistics& window, int slot) {
        // Whole images are compared, so a slot counts as stand-by only if its pixels equal
        // ImageBank1's.
        return (*window.Image1)[slot]->pixmap().toImage() ==
               forms::get<form1>().ImageBank1->pixmap().toImage();
    }
};

TEST_F(StatisticsWindow, EmptyLibraryShowsPlaceholdersAndNoughts) {
    // The main form starts with one track and the library is emptied afterwards, so only the
    // statistics window sees an empty library.
    addTracks({{"A", "One", 1}});
    start();
    emptyLibrary();

    Statistics& window = openFilled();

    EXPECT_EQ(window.Caption(), QStringLiteral("Varlow Stats"));
    EXPECT_EQ(artistNames(window), QStringList(10, placeholder));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(showsStandBy(window, i)) << i;
    EXPECT_EQ(window.Label2->Caption(), QStringLiteral("Tracks: 0"));
    EXPECT_EQ(window.Label3->Caption(), QStringLiteral("Artists: 0"));
    EXPECT_EQ(window.Label4->Caption(), QStringLiteral("Albums: 0"));
    EXPECT_EQ(window.List1->ListCount(), 0);
    EXPECT_EQ(window.List2->ListCount(), 0);

    // A tick with no artist leaves every slot on the stand-by cover.
    window.Timer1_Timer();
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(showsStandBy(window, i)) << i;

    // "Top 30 Artists" finds nobody: the main window's lists end empty and no page is made.
    form1& main = forms::get<form1>();
    // Leftover rows show that the button clears the main form's lists even when it finds nobody.
    main.Artistcount->AddItem(QStringLiteral("left over"));
    main.artist2->AddItem(QStringLiteral("3"));
    window.Command2->click();
    EXPECT_EQ(main.Artistcount->ListCount(), 0);
    EXPECT_EQ(main.artist2->ListCount(), 0);
    EXPECT_TRUE(opened.isEmpty());
}

// Null counts: a track never played adds nothing and is no top track; an artist none of
// whose tracks was played gets no slot. A count of 0 is a count.
TEST_F(StatisticsWindow, FiguresOfAPlayedLibrary) {
    const QString red = cover(QStringLiteral("red"), Qt::red);
    const QString green = cover(QStringLiteral("green"), Qt::green);
    const QString blue = cover(QStringLiteral("blue"), Qt::blue);
    const QString grey = cover(QStringLiteral("grey"), Qt::gray);
    // Plays are summed per artist: A 3+2=5, B 4, C 1 (C2 is null), E 0, and D null. So the slots
    // go A, B, C, E, and D gets none. Top tracks drop C2 and D1 and order the rest 4, 3, 2, 1, 0.
    addTracks({
        {"A", "A1", 3, "Rock", "Album", red},
        {"A", "A2", 2, "Rock", "Album", red},
        {"B", "B1", 4, "Pop", "Album", green},
        {"C", "C1", 1, QVariant(), "Album", blue},
        {"C", "C2", QVariant(), QVariant(), "Album", blue},
        {"D", "D1", QVariant(), "Jazz", "Album", grey},
        {"E", "E1", 0, "Pop"},
    });

    Statistics& window = openFilled();

    EXPECT_EQ(artistNames(window).mid(0, 5), (QStringList{"A", "B", "C", "E", placeholder}));
    EXPECT_EQ(artistNames(window).mid(5), QStringList(5, placeholder));
    // Each slot shows its artist's cover file. E, given none, shows the stand-by picture.
    EXPECT_EQ(coverColour(window, 0), QColor(Qt::red));
    EXPECT_EQ(coverColour(window, 1), QColor(Qt::green));
    EXPECT_EQ(coverColour(window, 2), QColor(Qt::blue));
    EXPECT_TRUE(showsStandBy(window, 3)); // "No Picture"
    for (int i = 4; i < 10; ++i)
        EXPECT_TRUE(showsStandBy(window, i)) << i;
    // The counts include rows that were never played: seven tracks, and five artists including the
    // unplayed D.
    EXPECT_EQ(window.Label2->Caption(), QStringLiteral("Tracks: 7"));
    EXPECT_EQ(window.Label3->Caption(), QStringLiteral("Artists: 5"));
    EXPECT_EQ(window.Label4->Caption(), QStringLiteral("Albums: 5"));
    EXPECT_EQ(items(window.List1),
              (QStringList{"(1) B1 - B", "(2) A1 - A", "(3) A2 - A", "(4) C1 - C", "(5) E1 - E"}));
    // Genres count every track, played or not: Rock 2, Pop 2 (B1 and E1), null genre 2 (C1 and C2)
    // shown with an empty name, and Jazz 1 from the unplayed D1. The rows are sorted so their
    // order is not checked.
    QStringList genres = items(window.List2);
    genres.sort();
    EXPECT_EQ(genres, (QStringList{" - 2", "Jazz - 1", "Pop - 2", "Rock - 2"}));
}

// The library keeps "&" doubled in artist names; the track list shows it once, as the
// artist labels do.
TEST_F(StatisticsWindow, AmpersandInAnArtistShowsOnce) {
    addTracks({{"Simon && Garfunkel", "Mrs Robinson", 2, "Folk", "Album"}});
    Statistics& window = openFilled();
    EXPECT_EQ(items(window.List1), (QStringList{"(1) Mrs Robinson - Simon & Garfunkel"}));
    EXPECT_EQ((*window.Label1)[0]->text(), QStringLiteral("Simon & Garfunkel"));
}

TEST_F(StatisticsWindow, TiesBeyondTheLastPlaceFindNoSlotButAllTheirGenres) {
    QList<Track> tracks;
    // Twelve artists with one play each tie for ten slots. Genres are i % 7, so i = 0..4 give
    // genres 0 to 4 two tracks each (i and i + 7), and genres 5 and 6 get one each.
    for (int i = 0; i < 12; ++i)
        tracks.append({QStringLiteral("Artist %1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("T"), 1,
                       QStringLiteral("Genre %1").arg(i % 7)});
    addTracks(tracks);

    Statistics& window = openFilled();

    for (const QString& name : artistNames(window))
        EXPECT_TRUE(name.startsWith(QStringLiteral("Artist "))) << name.toStdString();
    // The track list is not cut at ten: all twelve played tracks appear.
    EXPECT_EQ(window.List1->ListCount(), 12);
    // Five genres hold two tracks and two hold one: the five largest, no tie at the fifth.
    EXPECT_EQ(window.List2->ListCount(), 5);
    // The second half uses seven single-track genres. Done unloads the window, so reopening
    // gathers fresh figures.
    emptyLibrary();
    tracks.clear();
    for (int i = 0; i < 7; ++i)
        tracks.append(
            {QStringLiteral("A"), QStringLiteral("T%1").arg(i), 1, QStringLiteral("Genre %1").arg(i)});
    addTracks(tracks);
    window.Command1->click();

    Statistics& again = openFilled();
    EXPECT_EQ(again.List2->ListCount(), 7); // seven genres tie at the fifth place
}

TEST_F(StatisticsWindow, AnArtistWithAnApostropheHasACover) {
    addTracks({{"Guns N' Roses", "Patience", 2, "Rock", "Lies", cover(QStringLiteral("red"), Qt::red)}});

    Statistics& window = openFilled();

    EXPECT_EQ((*window.Label1)[0]->Caption(), QStringLiteral("Guns N' Roses"));
    EXPECT_EQ(coverColour(window, 0), QColor(Qt::red));
}

// Each tick changes the cover of one slot drawn evenly among the slots with an artist.
TEST_F(StatisticsWindow, RotationDrawsAmongTheSlotsWithAnArtist) {
    addTracks({
        {"A", "A1", 3, "Rock", "Album", cover(QStringLiteral("red"), Qt::red)},
        {"B", "B1", 2, "Rock", "Album", cover(QStringLiteral("green"), Qt::green)},
        {"C", "C1", 1, "Rock", "Album", cover(QStringLiteral("blue"), Qt::blue)},
    });
    Statistics& window = openFilled();
    // The cover rotation ticks every four seconds and is already running once the figures are in.
    EXPECT_EQ(window.Timer1->interval(), 4000);
    EXPECT_TRUE(window.Timer1->isActive());
    const QPixmap standBy = forms::get<form1>().ImageBank1->pixmap();

    // Three artists fill slots 0 to 2, and the slot is the draw times three, rounded down. For
    // example, 0.33 gives 0.99, slot 0; 0.34 gives 1.02, slot 1; 0.67 gives 2.01, slot 2.
    const struct {
        double draw;
        int slot;
    } cases[] = {{0.0, 0}, {0.33, 0}, {0.34, 1}, {0.66, 1}, {0.67, 2}, {0.999, 2}};
    for (const auto& c : cases) {
        // Every slot is reset to stand-by first, so after the tick only the drawn slot differs.
        for (int i = 0; i < 10; ++i)
            (*window.Image1)[i]->setPixmap(standBy);
        // Scripts the next random draw, which the tick then takes.
        vbrandom::script({c.draw});
        window.Timer1_Timer();
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(showsStandBy(window, i), i != c.slot) << c.draw << " slot " << i;
    }
}

// The window is on screen with "Loading..." before the figures are gathered.
TEST_F(StatisticsWindow, LoadingPanelIsShownFirst) {
    addTracks({{"A", "One", 1}});
    form1& main = start();
    app::textcolour = QStringLiteral("128");                         // dark red, readable on
    app::panelcolour = app::backcolour = QStringLiteral("16777215"); // white

    // The window is opened without waiting, so the panel can be seen before the figures arrive.
    Statistics& window = Statistics::open(main);

    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.Picture6->isVisible());
    EXPECT_EQ(window.Label8->Caption(), QStringLiteral("Loading..."));
    EXPECT_EQ(window.Label2->Caption(), QString());
    ASSERT_TRUE(waitFor([&] { return window.Picture6->isHidden(); }));
    EXPECT_EQ(window.Label2->Caption(), QStringLiteral("Tracks: 1"));
    // Once loading ends the cursor is back to the arrow, and labels take the configured text
    // colour.
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(window.Label2->palette().color(QPalette::WindowText), QColor(Qt::darkRed));
}

TEST_F(StatisticsWindow, ButtonsWriteAndOpenTheirPages) {
    addTracks({{"A", "One", 2, "Rock"}, {"B", "Two", QVariant(), "Pop"}, {"C", "Three", 5, "Pop"}});
    Statistics& window = openFilled();
    const struct {
        QPushButton* button;
        const char* caption;
        const char* page;
    } cases[] = {
        {window.Command5, "All Genres", "topgenres.htm"},
        {window.Command4, "All Albums", "albums.htm"},
        {window.Command3, "Top 100 Tracks", "topsongs.htm"},
        {window.Command2, "Top 30 Artists", "topartists.htm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.button->text(), QString::fromLatin1(c.caption));
        // opened is cleared before each click, so each button must open exactly one page, its own.
        opened.clear();
        c.button->click();
        EXPECT_EQ(opened, QStringList{pagePath(QString::fromLatin1(c.page))}) << c.page;
    }
    // "Top 30 Artists" left every artist in the main window's lists, unplayed ones at 0.
    const form1& main = forms::get<form1>();
    // B's null play count shows as 0, with the rows ordered by plays, highest first.
    EXPECT_EQ(items(main.Artistcount), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(items(main.artist2), (QStringList{"5", "2", "0"}));
    EXPECT_EQ(window.Command1->text(), QStringLiteral("Done"));
}

TEST_F(StatisticsWindow, OpeningAgainBringsTheWindowForwardAndDoneUnloadsIt) {
    addTracks({{"A", "One", 1}});
    Statistics& window = openFilled();
    addTracks({{"B", "Two", 1}});

    // A second open returns the same window without gathering again, so B's track is not counted.
    EXPECT_EQ(&Statistics::open(forms::get<form1>()), &window);
    EXPECT_EQ(window.Label2->Caption(), QStringLiteral("Tracks: 1"));

    // Done stops the rotation timer and unloads the window. The next open builds a new one that
    // counts both tracks.
    window.Command1->click();
    EXPECT_FALSE(window.Timer1->isActive());
    EXPECT_FALSE(forms::isLoaded<Statistics>());

    Statistics& fresh = openFilled();
    EXPECT_EQ(fresh.Label2->Caption(), QStringLiteral("Tracks: 2"));
}

} // namespace
