/*
 * Tests for the Genres window, which narrows the main window's album grid to one genre. The
 * fixture writes tracks with chosen genres and counts into the test library, opens the window over
 * form1, and then uses its combos, its text box and its buttons as a user would. Combo1 lists
 * every genre and Combo2 lists the largest nineteen, each entry shown as "<genre>  [Found: n]".
 * Command1 applies the choice, Command3 shows all albums again and Command2 cancels. Results are
 * read back from form1's genre, Mode, player URL, banner and ListAlbums.
 */
#include "tests/support/uitest.h"
#include "tests/windows/trackrows.h"

#include "app/form1.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/media/player.h"
#include "windows/Genres.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class GenreWindow : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        prepareLibrary();
    }
    // `count` tracks of one album of the genre (an invalid QVariant: no genre).
    void tracks(const QVariant& genre, int count, const QString& album) {
        // All `count` rows share one album and are titled T0, T1 and so on.
        std::vector<TrackRow> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({album, QStringLiteral("T%1").arg(i), "Artist", genre});
        addTracks(libraryPath(), rows);
    }
    // Genres "G01", "G02", … with 40, 39, … tracks, so that they come largest first;
    // the row `nullRow` holds the tracks without a genre.
    void genres(int count, int nullRow = 0) {
        // Row r gets 41-r tracks, so G01 has 40 and G25 has 16; since no two counts are equal, the
        // order is fixed.
        for (int row = 1; row <= count; ++row) {
            const QVariant genre =
                row == nullRow ? QVariant() : QVariant(QStringLiteral("G%1").arg(row, 2, 10, QChar(u'0')));
            tracks(genre, 41 - row, QStringLiteral("Album %1").arg(row));
        }
    }
    Genres& open() { return Genres::open(forms::get<form1>()); }
    // A pick as the user makes it.
    static void pick(QComboBox& combo, int index) {
        combo.setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, but the window reacts to activated, so a
        // user's pick needs both calls.
        emit combo.activated(index);
    }
    void rockAndJazz() {
        tracks(QStringLiteral("Rock"), 3, QStringLiteral("Rock - One"));
        tracks(QStringLiteral("Hard Rock"), 2, QStringLiteral("Rock - Two"));
        tracks(QStringLiteral("Jazz"), 1, QStringLiteral("Jazz - One"));
    }
    static QStringList albums(const form1& main) {
        QStringList names;
        for (int i = 0; i < main.ListAlbums->ListCount(); ++i)
            names << main.ListAlbums->List(i);
        return names;
    }
};

TEST_F(GenreWindow, ListsEveryGenreAndTheLargestNineteen) {
    struct Case {
        int genres;
        int nullRow;
        int all;
        int top;
    };
    // Worked cases: 25 genres give 25 entries, and the top list is capped at 19. Twelve genres
    // give 12 and 12. With no genre at row 3 there are 24 entries and 18 in the top list, because
    // that unnamed group still fills one of the nineteen largest places. At row 22 it falls
    // outside the top nineteen, so the top list keeps 19. A single genre-less group gives two
    // empty lists.
    const Case cases[] = {{25, 0, 25, 19}, {12, 0, 12, 12}, {25, 3, 24, 18}, {25, 22, 24, 19}, {1, 1, 0, 0}};
    for (const Case& c : cases) {
        // Each case unloads every form and rebuilds the library, so tracks from one case never
        // carry into the next.
        forms::reset();
        QFile::remove(libraryPath());
        prepareLibrary();
        genres(c.genres, c.nullRow);
        Genres& window = open();
        const std::string which =
            std::to_string(c.genres) + " genres, none at row " + std::to_string(c.nullRow);
        EXPECT_EQ(window.Combo1->count(), c.all) << which;
        EXPECT_EQ(window.Combo2->count(), c.top) << which;
        EXPECT_EQ(window.Combo1->currentText(), QString()) << which;
        EXPECT_EQ(window.Combo2->currentText(), QString()) << which;
        if (c.all > 0) {
            // The largest genre comes first, with two spaces before its count.
            EXPECT_EQ(window.Combo1->itemText(0), QStringLiteral("G01  [Found: 40]")) << which;
        }
    }
}

TEST_F(GenreWindow, OkayFiltersAndShufflesOrOnlyFiltersInTheJukebox) {
    struct Case {
        const char* mode;
        const char* expectedMode;
        bool keepsPlaying;
    };
    const Case cases[] = {
        {"Normal", "Shuffle", false}, {"Shuffle", "Shuffle", false}, {"Jukemode", "Jukemode", true}};
    rockAndJazz();
    for (const Case& c : cases) {
        form1& main = forms::get<form1>();
        // The jukebox is entered through JukeBoxmode(), so whatever else that method sets up is in
        // place.
        if (c.mode == std::string("Jukemode"))
            main.JukeBoxmode();
        else
            main.Mode = QString::fromLatin1(c.mode);
        // This is the value that means no filter; Command3 restores it later.
        main.genre = QStringLiteral("VarlowFalse");
        const QString playing = QStringLiteral("/music/Jazz - One/T0.mp3");
        main.media1->setURL(playing);
        Genres& window = open();
        pick(*window.Combo1, window.Combo1->findText(QStringLiteral("Rock  [Found: 3]")));
        window.Command1->click();
        // Only the genre name is stored, without the count.
        EXPECT_EQ(main.genre, QStringLiteral("Rock")) << c.mode;
        EXPECT_EQ(main.Mode, QString::fromLatin1(c.expectedMode)) << c.mode;
        // Shuffle mode starts over: the player is stopped first.
        EXPECT_EQ(main.media1->URL() == playing, c.keepsPlaying) << c.mode;
        // "Hard Rock" is left out, so the genre has to match exactly.
        EXPECT_EQ(albums(main), QStringList{QStringLiteral("Rock - One")}) << c.mode;
        EXPECT_FALSE(forms::isLoaded<Genres>()) << c.mode;

        Genres& again = open();
        // Command3 shows all three albums again but leaves the mode as Command1 set it.
        again.Command3->click();
        EXPECT_EQ(main.genre, QStringLiteral("VarlowFalse")) << c.mode;
        EXPECT_EQ(main.Mode, QString::fromLatin1(c.expectedMode)) << c.mode;
        EXPECT_EQ(albums(main).size(), 3) << c.mode;
        EXPECT_FALSE(forms::isLoaded<Genres>()) << c.mode;
    }
}

// In the jukebox the banner under the cover names the filter the grid shows.
TEST_F(GenreWindow, InTheJukeboxTheBannerNamesTheFilterOn) {
    rockAndJazz();
    form1& main = forms::get<form1>();
    main.JukeBoxmode();
    Genres& window = open();
    // A typed word applied in the jukebox narrows the grid and writes the banner.
    window.Text1->setText(QStringLiteral("Jazz"));
    window.Command1->click();
    EXPECT_EQ(albums(main), QStringList{QStringLiteral("Jazz - One")});
    EXPECT_EQ(main.Label4->text(), QStringLiteral("Showing: Only *Jazz* albums."));

    open().Command3->click();
    EXPECT_EQ(albums(main).size(), 3);
    EXPECT_EQ(main.Label4->text(), QStringLiteral("Showing: ALL Albums."));
}

TEST_F(GenreWindow, TheChoiceThatCounts) {
    struct Case {
        const char* word;
        int all; // entry of the list of all genres, -1 none
        int top; // entry of the largest genres, -1 none
        const char* genre;
    };
    // The entries of both lists: "Rock  [Found: 3]", "Hard Rock  [Found: 2]", "Jazz  [Found: 1]".
    const Case cases[] = {
        {"rock", -1, -1, "*rock*"},
        {"", 2, -1, "Jazz"},
        {"", -1, 1, "Hard Rock"},
        {"", -1, -1, "Blues"}, // nothing chosen: the filter stays
    };
    rockAndJazz();
    for (const Case& c : cases) {
        form1& main = forms::get<form1>();
        main.Mode = QStringLiteral("Jukemode");
        main.genre = QStringLiteral("Blues");
        Genres& window = open();
        window.Text1->setText(QString::fromLatin1(c.word));
        if (c.all >= 0) pick(*window.Combo1, c.all);
        if (c.top >= 0) pick(*window.Combo2, c.top);
        window.Command1->click();
        EXPECT_EQ(main.genre, QString::fromLatin1(c.genre)) << c.word << c.all << c.top;
    }
}

TEST_F(GenreWindow, APickClearsTheOtherInputsAndStays) {
    rockAndJazz();
    Genres& window = open();
    // keyClicks sends real key presses, so the text box's change handler runs as it would for a
    // user.
    QTest::keyClicks(window.Text1, QStringLiteral("ro"));
    pick(*window.Combo1, 1);
    // Each input clears the others: a pick empties the text box and the other list, and typing
    // empties the lists.
    EXPECT_EQ(window.Text1->text(), QString());
    EXPECT_EQ(window.Combo1->currentText(), QStringLiteral("Hard Rock  [Found: 2]"));
    pick(*window.Combo2, 0);
    EXPECT_EQ(window.Combo1->currentText(), QString());
    EXPECT_EQ(window.Combo2->currentText(), QStringLiteral("Rock  [Found: 3]"));
    QTest::keyClicks(window.Text1, QStringLiteral("j"));
    EXPECT_EQ(window.Combo2->currentText(), QString());
    EXPECT_EQ(window.Text1->text(), QStringLiteral("j"));
}

TEST_F(GenreWindow, CancelChangesNothing) {
    rockAndJazz();
    form1& main = forms::get<form1>();
    main.Mode = QStringLiteral("Normal");
    main.genre = QStringLiteral("Jazz");
    Genres& window = open();
    pick(*window.Combo1, 0);
    // Command2 closes the window without touching the genre or the mode.
    window.Command2->click();
    EXPECT_EQ(main.genre, QStringLiteral("Jazz"));
    EXPECT_EQ(main.Mode, QStringLiteral("Normal"));
    EXPECT_FALSE(forms::isLoaded<Genres>());
}

TEST_F(GenreWindow, TheGenreOfAnEntry) {
    const std::pair<const char*, const char*> cases[] = {
        {"Rock  [Found: 120]", "Rock"},
        {"Rock & Roll  [Found: 2]", "Rock & Roll"},
        {"No count at all", "No count at all"},
        {"[Found: 3]", ""},
    };
    for (const auto& [entry, genre] : cases)
        EXPECT_EQ(Genres::genreOf(QString::fromLatin1(entry)), QString::fromLatin1(genre)) << entry;
}

} // namespace
