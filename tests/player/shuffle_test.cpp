#include "tests/player/playertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "platform/random/random.h"

#include <QMenu>

namespace {

const QString giveUp = QStringLiteral("Cannot find enough albums to play in this mode.  Please ensure that "
                                      "they are not all set to skip in shuffle "
                                      "mode!");

class Shuffle : public PlayerTest {
protected:
    void add(const QString& album, const QString& title, const QVariant& genre = QVariant(),
             const QVariant& skip = QVariant(), const QString& trackNo = QStringLiteral("01")) {
        addSong({album, title, trackNo, genre, QStringLiteral("No Picture"), skip});
    }
    QString playing(const form1& main) const { return main.media1->URL(); }
    // The Skip of every row of an album, in track order.
    QStringList skips(const QString& album) const {
        auto library = db::Database::OpenDatabase(libraryPath());
        auto rows = library->OpenRecordset(QStringLiteral("SELECT Skip FROM Song where DisplayName = '") +
                                           db::SqlQuote(album) + QStringLiteral("' ORDER BY TrackNo"));
        QStringList values;
        for (; rows && !rows->eof(); rows->MoveNext())
            values << rows->text(0);
        return values;
    }
};

// "Shuffle All" plays a random track of a random album, and another at every end,
// counting none.
TEST_F(Shuffle, ShuffleAllPlaysRandomTracksWithoutEnd) {
    add(QStringLiteral("A - One"), QStringLiteral("A1"));
    add(QStringLiteral("A - One"), QStringLiteral("A2"), {}, {}, QStringLiteral("02"));
    add(QStringLiteral("B - Two"), QStringLiteral("B1"));
    add(QStringLiteral("C - Three"), QStringLiteral("C1"));
    form1& main = start();
    main.genre = QStringLiteral("Rock"); // "Shuffle All" drops any filter
    vbrandom::script({0.1, 0.6});        // album 0 of 3, track 1 of 2
    main.mnushuff->trigger();
    settle();
    EXPECT_EQ(main.Mode, QStringLiteral("Shuffle"));
    EXPECT_EQ(main.genre, QStringLiteral("VarlowFalse"));
    EXPECT_EQ(main.Caption(), QStringLiteral("Varlow: 3 albums loaded.  Mode = Shuffle"));
    EXPECT_EQ(playing(main), pathOf(QStringLiteral("A - One"), QStringLiteral("A2")));
    EXPECT_EQ(main.LblPlaying->Caption(), QStringLiteral("A - One"));
    EXPECT_EQ(app::selalbum, QStringLiteral("A - One"));
    EXPECT_EQ(main.SongsTidy->ListCount(), 2);
    EXPECT_TRUE(main.Label4->isHidden());

    const struct {
        double album;
        const char* displayName;
        const char* title;
    } picks[] = {{0.7, "C - Three", "C1"}, {0.4, "B - Two", "B1"}, {0.0, "A - One", "A1"}};
    for (const auto& pick : picks) {
        vbrandom::script({pick.album, 0.0});
        finishTrack();
        EXPECT_EQ(playing(main),
                  pathOf(QString::fromLatin1(pick.displayName), QString::fromLatin1(pick.title)));
    }
    for (const char* title : {"A1", "A2", "B1", "C1"})
        EXPECT_EQ(rank(QString::fromLatin1(title)), QString()) << title;
    // The large cover's click is a new pick at once.
    vbrandom::script({0.4, 0.0});
    main.ImagePic_Click();
    settle();
    EXPECT_EQ(playing(main), pathOf(QStringLiteral("B - Two"), QStringLiteral("B1")));
}

// Shuffling one genre plays only its albums, and only their tracks of that genre; names
// with apostrophes take part as any other.
TEST_F(Shuffle, GenreShufflePlaysOnlyThatGenre) {
    const QString genre = QStringLiteral("Rock 'n' Roll");
    add(QStringLiteral("Bill's - Band"), QStringLiteral("Rocks"), genre);
    add(QStringLiteral("Bill's - Band"), QStringLiteral("Ballad"), QStringLiteral("Pop"), {},
        QStringLiteral("02"));
    add(QStringLiteral("Other - Pop"), QStringLiteral("Tune"), QStringLiteral("Pop"));
    form1& main = start();
    main.genre = genre;
    for (int pick = 0; pick < 3; ++pick) {
        vbrandom::script({0.9, 0.9});
        main.shuffleGo();
        settle();
        EXPECT_EQ(playing(main), pathOf(QStringLiteral("Bill's - Band"), QStringLiteral("Rocks")));
        EXPECT_EQ(main.SongsTidy->ListCount(), 1);
    }
    EXPECT_EQ(
        main.Caption(),
        QStringLiteral("Varlow - Restricted GENRE Mode: 1 Rock 'n' Roll albums loaded.  Mode = Shuffle"));

    // A filter that matches no album: the player stops and nothing starts.
    main.genre = QStringLiteral("Jazz");
    main.shuffleGo();
    settle();
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_EQ(main.Caption(),
              QStringLiteral("Varlow - Restricted GENRE Mode: 0 Jazz albums loaded.  Mode = Shuffle"));

    // The grid left empty still comes back for the next choice.
    vbrandom::script({0.9, 0.0});
    main.mnushuff->trigger();
    settle();
    EXPECT_EQ(main.Caption(), QStringLiteral("Varlow: 2 albums loaded.  Mode = Shuffle"));
    EXPECT_EQ(playing(main), pathOf(QStringLiteral("Other - Pop"), QStringLiteral("Tune")));
    EXPECT_GT(main.X, 0);
}

// An album set to skip is passed over by the pick; twenty skipped picks in a row give up
// with one message and return to normal play.
TEST_F(Shuffle, SkippedAlbumsAndTheGiveUp) {
    add(QStringLiteral("Skipped - One"), QStringLiteral("S1"), {}, QStringLiteral("True"));
    add(QStringLiteral("Wanted - Two"), QStringLiteral("W1"), {}, QStringLiteral("False"));
    form1& main = start();
    std::vector<double> draws(19, 0.0); // 19 skipped picks, then the wanted album
    draws.insert(draws.end(), {0.9, 0.0});
    vbrandom::script(draws);
    main.mnushuff->trigger();
    settle();
    EXPECT_EQ(playing(main), pathOf(QStringLiteral("Wanted - Two"), QStringLiteral("W1")));
    EXPECT_TRUE(prompter->prompts().empty());

    // The count starts again after a pick that plays: 20 more skipped picks give up.
    prompter->answerMsgBox(prompts::vbOK);
    vbrandom::script(std::vector<double>(20, 0.0));
    finishTrack();
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts()[0].text, giveUp);
    EXPECT_EQ(main.Mode, QStringLiteral("Normal"));
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    EXPECT_EQ(main.Caption(), QStringLiteral("Varlow: 2 albums loaded.  Mode = Normal"));
}

// The window title names a skipped album as its label does: the "&" that the library keeps
// doubled shows once.
TEST_F(Shuffle, SkippedAlbumNamedOnceInTheTitle) {
    add(QStringLiteral("Bob && Co - Night && Day"), QStringLiteral("Blue"), {}, QStringLiteral("True"));
    add(QStringLiteral("Wanted - Two"), QStringLiteral("W1"), {}, QStringLiteral("False"));
    form1& main = start();
    vbrandom::script({0.9, 0.0});
    main.mnushuff->trigger();
    settle();
    // The next pick falls on the skipped album first.
    vbrandom::script({0.0, 0.9, 0.0});
    finishTrack();
    EXPECT_EQ(playing(main), pathOf(QStringLiteral("Wanted - Two"), QStringLiteral("W1")));
    EXPECT_EQ(
        main.Caption(),
        QStringLiteral("Bob & Co - Night & Day was skipped because it is set not to play in Shuffle mode."));
}

// In the jukebox the pick refills the queue and a skipped pick leaves the caption alone;
// the give-up leaves the jukebox.
TEST_F(Shuffle, PicksInTheJukebox) {
    add(QStringLiteral("Skipped - One"), QStringLiteral("S1"), {}, QStringLiteral("True"));
    add(QStringLiteral("Wanted - Two"), QStringLiteral("W1"));
    form1& main = start();
    main.mnujukebox->trigger();
    const QString caption = main.Caption();
    vbrandom::script({0.0, 0.9, 0.0});
    main.RandomSub();
    settle();
    EXPECT_EQ(main.Caption(), caption);
    ASSERT_EQ(main.Jukelist->ListCount(), 1);
    EXPECT_EQ(
        main.Jukelist->List(0),
        QStringLiteral("W1 - Wanted - Two  ...[Random track added By Varlow - Hey, the list was empty!]"));
    EXPECT_EQ(playing(main), pathOf(QStringLiteral("Wanted - Two"), QStringLiteral("W1")));

    prompter->answerMsgBox(prompts::vbOK);
    vbrandom::script(std::vector<double>(20, 0.0));
    main.RandomSub();
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts()[0].text, giveUp);
    EXPECT_EQ(main.Mode, QStringLiteral("Normal"));
    EXPECT_TRUE(main.Jukelist->isHidden());
    EXPECT_EQ(main.Jukelist->ListCount(), 0);
}

// "Skip this Album in Shuffle Mode" writes every row of the album, and again when undone.
TEST_F(Shuffle, SkipMarkGoesIntoEveryRowOfTheAlbum) {
    const QString album = QStringLiteral("O'Brien - Twelve");
    for (int track = 1; track <= 12; ++track)
        add(album, QStringLiteral("Track %1").arg(track), {},
            track == 3 ? QVariant(QStringLiteral("False")) : QVariant(),
            QStringLiteral("%1").arg(track, 2, 10, QChar(u'0')));
    add(QStringLiteral("Other - Album"), QStringLiteral("Kept"));
    form1& main = start();
    main.Image1_MouseDown(0, 2);
    ASSERT_EQ(app::selalbum, album);
    EXPECT_FALSE(main.mnuskip->isChecked());
    main.mnuskip->trigger();
    EXPECT_EQ(skips(album), QStringList(12, QStringLiteral("True")));
    EXPECT_EQ(skips(QStringLiteral("Other - Album")), QStringList{QString()});
    main.mnumain->hide();
    main.Image1_MouseDown(0, 2);
    EXPECT_TRUE(main.mnuskip->isChecked());
    main.mnuskip->trigger();
    EXPECT_EQ(skips(album), QStringList(12, QStringLiteral("False")));
}

// "Play this album shuffled" plays each title once, in random order, then stops; outside
// normal play it is refused.
TEST_F(Shuffle, AlbumPlayedShuffled) {
    const QString album = QStringLiteral("Band - Four");
    for (int track = 1; track <= 4; ++track)
        add(album, QStringLiteral("T%1").arg(track), {}, {}, QStringLiteral("0%1").arg(track));
    form1& main = start();
    main.Image1_MouseDown(0, 2);
    main.mnumain->hide();
    vbrandom::script({0.5, 0.0, 0.9, 0.0}); // T3, then T1, then T4, then T2
    main.mnuplayshuff->trigger();
    settle();
    QStringList played;
    for (int track = 0; track < 4; ++track) {
        played << main.media1->URL().section(u'/', -1);
        finishTrack();
    }
    EXPECT_EQ(played, (QStringList{"T3.mp3", "T1.mp3", "T4.mp3", "T2.mp3"}));
    EXPECT_EQ(main.media1->playState(), media::Stopped);
    for (int track = 1; track <= 4; ++track)
        EXPECT_EQ(rank(QStringLiteral("T%1").arg(track)), QStringLiteral("1"));

    for (const char* mode : {"Shuffle", "Jukemode", "Playlist"}) {
        main.Mode = QString::fromLatin1(mode);
        prompter->answerMsgBox(prompts::vbOK);
        main.mnuplayshuff->trigger();
        EXPECT_EQ(prompter->prompts().back().text, QStringLiteral("This can't be used in JukeBox mode"))
            << mode;
    }
    EXPECT_EQ(prompter->prompts().size(), 3u);
}

} // namespace
