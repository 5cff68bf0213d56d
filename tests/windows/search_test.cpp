/*
 * Drives the search window through its widgets as a user would, against a library that SetUp fills
 * with nine tracks, and checks the hit list, the hint label, the cursor and what a double-click
 * does to the main form. Each test opens the window over the main form. find() picks the search
 * kind, sets the text and presses the find button, and the three result lists are then read back
 * row by row. Several tests change the main form first (its genre, album index or jukebox mode),
 * because the window's double-click acts on that form's state.
 */
#include "tests/support/testenv.h"
#include "tests/support/uitest.h"
#include "tests/windows/trackrows.h"

#include "app/form1.h"
#include "app/modules.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/media/player.h"
#include "windows/Searchform.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture whose library holds nine tracks in three albums. The last track has a null artist, so an
// artist search with empty text lists only eight of them.
class Search : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        prepareLibrary();
        // The titles probe the matching: "%" and "_" as plain characters, an apostrophe, accented
        // letters for case folding, and "Beatlemania" as an artist that a search for "beatle" also
        // reaches.
        addTracks(libraryPath(), {
                                     {"The Beatles - 1", "Hey Jude", "The Beatles"},
                                     {"The Beatles - 1", "Let It Be", "The Beatles"},
                                     {"Various - Nights", "Last Night", "The Strokes"},
                                     {"Various - Nights", "Don't Stop", "Fleetwood Mac"},
                                     {"Mixed - Signs", "100% Pure", "Beatlemania"},
                                     {"Mixed - Signs", "a_b", "Underscore"},
                                     {"Mixed - Signs", "ab", "Plain"},
                                     {"Mixed - Signs", "L'été indien", "Joe Dassin"},
                                     {"Mixed - Signs", "Untitled artist", QVariant()},
                                 });
    }
    form1& main() { return forms::get<form1>(); }
    Searchform& open() { return Searchform::open(main()); }
    // Runs a search as the user does: kind, text, "Find".
    static void find(Searchform& search, const QString& kind, const QString& text) {
        // The kind must be one of the combo's item texts. Because the combo is not editable,
        // setCurrentText with any other text leaves the selection unchanged.
        search.Combo1->setCurrentText(kind);
        search.Text3->setText(text);
        // Clicking the button, rather than calling its handler, also checks that the button is
        // wired to the search.
        search.Command1->click();
    }
    // Collects a list box's rows in order through ListCount() and List(i), so an empty list yields
    // an empty QStringList.
    static QStringList items(const forms::ListBox& list) {
        QStringList texts;
        for (int i = 0; i < list.ListCount(); ++i)
            texts << list.List(i);
        return texts;
    }
    static void doubleClick(Searchform& search, int index) {
        // The row is selected first because the handler acts on the selected row of List3. The
        // handler is then called directly rather than through mouse events.
        search.List3->setListIndex(index);
        search.List3_DblClick();
    }
};

// A freshly opened window defaults to the track search, the second of its two kinds, and shows the
// track-search hint before any search.
TEST_F(Search, OpensWithTracksChosenAndAHint) {
    Searchform& search = open();
    EXPECT_TRUE(search.isVisible());
    EXPECT_EQ(search.Caption(), QStringLiteral("Varlow - Search"));
    EXPECT_EQ(search.Combo1->count(), 2);
    EXPECT_EQ(search.Combo1->itemText(0), QStringLiteral("Search Artists"));
    EXPECT_EQ(search.Combo1->currentText(), QStringLiteral("Search Tracks"));
    EXPECT_FALSE(search.Combo1->isEditable());
    EXPECT_EQ(search.Label1->Caption(),
              QStringLiteral("Type in a track-name search string, e.g. \"Jude\" or \"last night\"..."));
}

TEST_F(Search, FindsByTitleOrArtist) {
    struct Case {
        const char* kind;
        QString text;
        QStringList hits;
    };
    // Each case gives a kind, a text and the hits expected as "title - album". Matching ignores
    // case, including accented letters ("L'ÉTÉ" finds "L'été"), and an artist search matches
    // substrings, so "beatle" also finds the track by "Beatlemania".
    const Case cases[] = {
        {"Search Tracks", "jude", {"Hey Jude - The Beatles - 1"}},
        {"Search Tracks", "NIGHT", {"Last Night - Various - Nights"}},
        {"Search Tracks", "Don't", {"Don't Stop - Various - Nights"}},
        // Only "*" and "?" are wildcards: "%" and "_" are plain characters.
        {"Search Tracks", "%", {"100% Pure - Mixed - Signs"}},
        {"Search Tracks", "_", {"a_b - Mixed - Signs"}},
        {"Search Tracks", "hey*jude", {"Hey Jude - The Beatles - 1"}},
        {"Search Tracks", "L'ÉTÉ", {"L'été indien - Mixed - Signs"}},
        {"Search Artists",
         "beatle",
         {"Hey Jude - The Beatles - 1", "Let It Be - The Beatles - 1", "100% Pure - Mixed - Signs"}},
        {"Search Artists", "mac", {"Don't Stop - Various - Nights"}},
        // An empty text lists every track that has the column at all.
        {"Search Artists", "", {}},
    };
    Searchform& search = open();
    for (const Case& c : cases) {
        find(search, QString::fromLatin1(c.kind), c.text);
        QStringList hits = items(*search.List3);
        // With empty text the hits are only counted: nine tracks minus the one whose artist is
        // null gives eight.
        if (c.text.isEmpty()) {
            EXPECT_EQ(hits.size(), 8) << hits.join('|').toStdString();
            continue;
        }
        // Both sides are sorted, so only the set of hits is checked, not the order in which the
        // window lists them.
        hits.sort();
        QStringList expected = c.hits;
        expected.sort();
        EXPECT_EQ(hits, expected) << c.kind << " " << c.text.toStdString();
        // After each search with hits, the hint turns to the double-click prompt and the busy
        // cursor is back to the arrow.
        EXPECT_EQ(search.Label1->Caption(),
                  QStringLiteral("Double-click on any result to move to that album..."));
        EXPECT_EQ(search.cursor().shape(), Qt::ArrowCursor);
    }
}

// Names are kept with "&" doubled: a hit shows it once, a search for an artist as shown
// finds it, and the hit still leads to its album.
TEST_F(Search, AmpersandsShowOnceAndTheShownNameFindsThem) {
    // The album and the artist are written with "&" doubled, as the library keeps them. The
    // expected hit shows each one once.
    const QString album = QStringLiteral("O'Brien && Sons - Rock 'n' Roll && Blues");
    addTracks(libraryPath(), {{album, "Shake & Roll", "O'Brien && Sons"}});
    // unloader() runs after the track is written and before the window opens. The final check
    // expects the doubled-ampersand album name in the main form's ListAlbums at albumx.
    main().unloader();
    const QString hit = QStringLiteral("Shake & Roll - O'Brien & Sons - Rock 'n' Roll & Blues");
    Searchform& search = open();
    for (const auto& [kind, text] :
         {std::pair{"Search Artists", "brien & s"}, {"Search Tracks", "ke & ro"}}) {
        find(search, QString::fromLatin1(kind), QString::fromLatin1(text));
        EXPECT_EQ(items(*search.List3), QStringList{hit}) << kind;
    }
    // The double-click must pick the album by its stored name with "&&", not by the name shown in
    // the hit.
    doubleClick(search, 0);
    EXPECT_EQ(main().ListAlbums->List(main().albumx), album);
}

TEST_F(Search, TheThreeListsStayAligned) {
    Searchform& search = open();
    find(search, QStringLiteral("Search Tracks"), QStringLiteral("e"));
    // More than three hits makes sure the loop below checks several rows.
    ASSERT_GT(search.List3->ListCount(), 3);
    ASSERT_EQ(search.List2->ListCount(), search.List3->ListCount());
    ASSERT_EQ(search.List1->ListCount(), search.List3->ListCount());
    for (int i = 0; i < search.List3->ListCount(); ++i) {
        const QString album = search.List2->List(i);
        EXPECT_TRUE(search.List3->List(i).endsWith(QStringLiteral(" - ") + album));
        // Drops " - " and the album from the end. For "Hey Jude - The Beatles - 1", the album "The
        // Beatles - 1" has 15 characters, so 18 are chopped, leaving "Hey Jude".
        const QString title = search.List3->List(i).chopped(album.size() + 3);
        // List1 must hold the file path, expected at /music/<album>/<title>.mp3 for the same row.
        EXPECT_EQ(search.List1->List(i),
                  QStringLiteral("/music/") + album + u'/' + title + QStringLiteral(".mp3"));
    }
}

TEST_F(Search, NoMatchSaysSoAndEmptiesTheLists) {
    Searchform& search = open();
    // A first search fills the lists, so the empty counts below show that a failing search clears
    // them rather than never having filled them.
    find(search, QStringLiteral("Search Tracks"), QStringLiteral("jude"));
    ASSERT_EQ(search.List3->ListCount(), 1);
    find(search, QStringLiteral("Search Tracks"), QStringLiteral("nothing like this"));
    EXPECT_EQ(search.List3->ListCount(), 0);
    EXPECT_EQ(search.List2->ListCount(), 0);
    EXPECT_EQ(search.List1->ListCount(), 0);
    EXPECT_EQ(search.Label1->Caption(), QStringLiteral("No matches found! Try a simpler search perhaps?"));
}

TEST_F(Search, EnterInTheTextFinds) {
    Searchform& search = open();
    search.Text3->setText(QStringLiteral("jude"));
    // Return in the text box runs the search just as the button does.
    QTest::keyClick(search.Text3, Qt::Key_Return);
    EXPECT_EQ(items(*search.List3), QStringList{QStringLiteral("Hey Jude - The Beatles - 1")});
    // Typing a further character does not search again: "judea" would match nothing, yet the one
    // hit remains.
    QTest::keyClick(search.Text3, Qt::Key_A);
    EXPECT_EQ(search.Text3->text(), QStringLiteral("judea"));
    EXPECT_EQ(search.List3->ListCount(), 1);
}

TEST_F(Search, AnUnreadableLibraryFindsNothingAndRestoresTheCursor) {
    Searchform& search = open();
    // The library file is removed after the window has opened, so the search cannot read it. It
    // must still end with an empty list, the arrow cursor and the no-match hint.
    ASSERT_TRUE(QFile::remove(libraryPath()));
    find(search, QStringLiteral("Search Tracks"), QStringLiteral("jude"));
    EXPECT_EQ(search.List3->ListCount(), 0);
    EXPECT_EQ(search.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(search.Label1->Caption(), QStringLiteral("No matches found! Try a simpler search perhaps?"));
}

TEST_F(Search, DoubleClickTurnsTheGridToTheAlbumAndCloses) {
    Searchform& search = open();
    find(search, QStringLiteral("Search Tracks"), QStringLiteral("jude"));
    // A second search replaces the hits: the double click acts on the new one.
    find(search, QStringLiteral("Search Tracks"), QStringLiteral("last"));
    doubleClick(search, 0);
    // The double-click unloads the search window and turns the main form's grid to the album of
    // the selected hit.
    EXPECT_FALSE(forms::isLoaded<Searchform>());
    // The albums in order: "Mixed - Signs", "The Beatles - 1", "Various - Nights".
    EXPECT_EQ((*main().Label1)[0]->Caption(), QStringLiteral("Various - Nights"));
}

// The main form is filtered to the genre "Nothing", so its album list holds only the newly added
// album. A hit from an album outside that list turns the grid to index 0.
TEST_F(Search, AnAlbumOutsideTheListTurnsTheGridToItsStart) {
    form1& window = main();
    window.genre = QStringLiteral("Nothing");
    addTracks(libraryPath(), {{"Filtered - In", "Jude Again", "Filter", "Nothing"}});
    window.unloader();
    ASSERT_EQ(window.ListAlbums->ListCount(), 1);
    Searchform& search = open();
    find(search, QStringLiteral("Search Tracks"), QStringLiteral("hey jude"));
    doubleClick(search, 0);
    EXPECT_EQ(window.ListAlbums->ListIndex(), 0);
    EXPECT_EQ((*window.Label1)[0]->Caption(), QStringLiteral("Filtered - In"));
}

TEST_F(Search, DoubleClickWithoutAHitDoesNothing) {
    form1& window = main();
    // albumx gets a known value so the test can see that a double-click on an empty result list
    // leaves it alone.
    window.albumx = 2;
    Searchform& search = open();
    find(search, QStringLiteral("Search Tracks"), QStringLiteral("nothing like this"));
    // The handler is called with no hits and no row selected; the window must stay loaded.
    search.List3_DblClick();
    EXPECT_TRUE(forms::isLoaded<Searchform>());
    EXPECT_EQ(window.albumx, 2);
}

TEST_F(Search, InTheJukeboxAHitJoinsTheQueueAndPlaysWhenItWasEmpty) {
    // A red cover is saved and linked to one track, so the jukebox picture can be checked by the
    // colour of one pixel.
    const QString cover = testenv::home() + QStringLiteral("/beatles.png");
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(cover));
    addTracks(libraryPath(), {{"Covered - One", "Jude Covered", "Cover Band", QVariant(), cover}});
    form1& window = main();
    // In jukebox mode a hit is queued instead of turning the grid.
    window.JukeBoxmode();

    // Each search opens a new window, because the double-click unloads the previous one.
    find(open(), QStringLiteral("Search Tracks"), QStringLiteral("covered"));
    doubleClick(forms::get<Searchform>(), 0);
    EXPECT_FALSE(forms::isLoaded<Searchform>());
    const QString first = QStringLiteral("/music/Covered - One/Jude Covered.mp3");
    EXPECT_EQ(items(*window.Jukelist), QStringList{QStringLiteral("Jude Covered - Covered - One")});
    EXPECT_EQ(items(*window.jukepathlist), QStringList{first});
    // The queue was empty, so the first hit also goes straight to the player.
    EXPECT_EQ(window.media1->URL(), first);
    EXPECT_EQ(window.jukepic->pixmap().toImage().pixelColor(2, 2), QColor(Qt::red));

    // A second hit waits its turn.
    find(open(), QStringLiteral("Search Tracks"), QStringLiteral("last"));
    doubleClick(forms::get<Searchform>(), 0);
    EXPECT_EQ(items(*window.Jukelist), (QStringList{QStringLiteral("Jude Covered - Covered - One"),
                                                    QStringLiteral("Last Night - Various - Nights")}));
    EXPECT_EQ(items(*window.jukepathlist).value(1), QStringLiteral("/music/Various - Nights/Last Night.mp3"));
    // The player keeps the first track; the second hit is only appended to both queue lists.
    EXPECT_EQ(window.media1->URL(), first);
}

// The window follows the mode the main form had when the window opened. Opened before
// JukeBoxmode(), its double-click still turns the grid and queues nothing.
TEST_F(Search, TheRoadIsTheOneOfTheWindowsOpening) {
    form1& window = main();
    Searchform& search = open();
    window.JukeBoxmode();
    find(search, QStringLiteral("Search Tracks"), QStringLiteral("jude"));
    doubleClick(search, 0);
    EXPECT_EQ(window.Jukelist->ListCount(), 0);
    EXPECT_EQ((*window.Label1)[0]->Caption(), QStringLiteral("The Beatles - 1"));
}

TEST_F(Search, TheJukeboxCaptionIsGivenOnceWhenOpened) {
    main().JukeBoxmode();
    // The second open must not add the jukebox suffix to the caption again.
    open();
    open();
    EXPECT_EQ(forms::get<Searchform>().Caption(), QStringLiteral("Varlow - Search: JukeBox Mode"));
}

} // namespace
