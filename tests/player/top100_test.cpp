#include "tests/player/playertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "platform/db/database.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "platform/random/random.h"

#include <QFile>

namespace {

const QString notice = QStringLiteral("The 100 songs starts out empty but the playlist will grow as more "
                                      "music is played - this message will stop "
                                      "appearing once the list has grown to 10 songs or more...");
const QString mark = QStringLiteral(" - The top 100 played tracks.");

class Top100 : public PlayerTest {
protected:
    // Tracks "S0" … of the albums "Band - A0" …, three tracks an album.
    void library(int tracks) {
        for (int i = 0; i < tracks; ++i)
            addTrack(albumOf(i), title(i), QStringLiteral("%1").arg(i % 3 + 1, 2, 10, QChar(u'0')));
    }
    static QString title(int i) { return QStringLiteral("S%1").arg(i); }
    static QString albumOf(int i) { return QStringLiteral("Band - A%1").arg(i / 3); }
    static QString entry(int i) { return title(i) + QStringLiteral(" - ") + albumOf(i); }
    void clearRanks() const {
        auto library = db::Database::OpenDatabase(libraryPath());
        ASSERT_TRUE(library->Execute(QStringLiteral("UPDATE Song SET Rank = Null")));
    }
};

// The list holds the counted tracks, most played first, up to the first one never played
// (Null or 0); under ten entries the user is told that it grows.
TEST_F(Top100, ListsTheMostPlayedTracks) {
    library(12);
    form1& main = start();
    app::playlistname = QStringLiteral("Road Trip"); // the user playlist played last
    struct Case {
        const char* name;
        std::vector<std::pair<int, QVariant>> ranks; // track, Rank
        std::vector<int> listed;
    };
    const auto nine = [] {
        std::vector<std::pair<int, QVariant>> ranks;
        for (int i = 0; i < 9; ++i)
            ranks.emplace_back(i, 10 + i);
        return ranks;
    }();
    auto withTenth = nine;
    withTenth.emplace_back(9, 5);
    auto everyTrack = withTenth;
    everyTrack.emplace_back(10, 3);
    everyTrack.emplace_back(11, 1);
    const Case cases[] = {
        {"none played", {}, {}},
        {"nine", nine, {8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"ten", withTenth, {8, 7, 6, 5, 4, 3, 2, 1, 0, 9}},
        {"every track", everyTrack, {8, 7, 6, 5, 4, 3, 2, 1, 0, 9, 10, 11}},
        {"a 0 ends the list", {{4, 7}, {5, 0}, {6, -1}, {7, 2}}, {4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearRanks();
        for (const auto& [track, value] : c.ranks)
            setRank(title(track), value);
        const size_t asked = prompter->prompts().size();
        if (c.listed.size() < 10) prompter->answerMsgBox(prompts::vbOK);
        main.mnutop100->trigger();
        settle();
        QStringList expected;
        QStringList paths;
        for (int track : c.listed) {
            expected << entry(track);
            paths << pathOf(albumOf(track), title(track));
        }
        QStringList shown;
        QStringList files;
        for (int i = 0; i < main.SongsTidy->ListCount(); ++i) {
            shown << main.SongsTidy->List(i);
            files << main.playlistpath->List(i);
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(files, paths);
        EXPECT_EQ(prompter->prompts().size() - asked, c.listed.size() < 10 ? 1u : 0u);
        if (prompter->prompts().size() > asked) {
            EXPECT_EQ(prompter->prompts().back().text, notice);
        }
        EXPECT_EQ(main.Mode, QStringLiteral("Playlist"));
        EXPECT_TRUE(main.Caption().endsWith(QStringLiteral("Mode = Playlist") + mark));
        EXPECT_TRUE(main.top100list);
        if (c.listed.empty()) {
            EXPECT_EQ(main.media1->playState(), media::Stopped);
        } else {
            EXPECT_EQ(main.media1->URL(), paths.front());
            // The caption names the list that plays, not the user playlist played before.
            EXPECT_EQ(main.LblPlaying->text(),
                      QStringLiteral("Playlist: Top 100 Songs - ") + albumOf(c.listed.front()));
        }
    }
}

TEST_F(Top100, StopsAtAHundred) {
    library(120);
    for (int i = 0; i < 120; ++i)
        setRank(title(i), i + 1);
    form1& main = start();
    main.mnutop100->trigger();
    settle();
    ASSERT_EQ(main.SongsTidy->ListCount(), 100);
    EXPECT_EQ(main.SongsTidy->List(0), entry(119));
    EXPECT_EQ(main.SongsTidy->List(99), entry(20));
    EXPECT_EQ(main.playlistpath->ListCount(), 100);
    EXPECT_EQ(main.shufflist->ListCount(), 0);
    EXPECT_TRUE(prompter->prompts().empty());
}

// The list's own plays are not counted; only its flag says so, not a caption that happens
// to read "top 100". A rebuild of the grid ends the list's mark.
TEST_F(Top100, OwnPlaysAreNotCounted) {
    library(12);
    for (int i = 0; i < 10; ++i)
        setRank(title(i), 20 - i);
    form1& main = start();
    main.mnutop100->trigger();
    settle();
    for (int played = 0; played < 3; ++played)
        finishTrack();
    EXPECT_EQ(main.media1->URL(), pathOf(albumOf(3), title(3)));
    EXPECT_EQ(main.LblPlaying->text(), QStringLiteral("Playlist: Top 100 Songs - ") + albumOf(3));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rank(title(i)), QString::number(20 - i)) << i;

    main.unloader();
    EXPECT_FALSE(main.top100list);
    EXPECT_FALSE(main.Caption().contains(mark));
    main.setCaption(QStringLiteral("Playlist: my top 100"));
    finishTrack();
    EXPECT_EQ(rank(title(3)), QStringLiteral("18"));
}

// From the jukebox the list leaves it; with shuffled playlists the draw covers the list,
// and a list played through starts again from the top-100 list itself.
TEST_F(Top100, ShuffledFromTheJukebox) {
    library(3);
    for (int i = 0; i < 3; ++i)
        setRank(title(i), 5 - i);
    setSetting(QStringLiteral("v20"), QStringLiteral("True"));
    form1& main = start();
    main.mnujukebox->trigger();
    main.queueTrack(entry(0), pathOf(albumOf(0), title(0)));
    prompter->answerMsgBox(prompts::vbOK);
    vbrandom::script({0.9}); // the last of three
    main.mnutop100->trigger();
    settle();
    EXPECT_TRUE(main.Jukelist->isHidden());
    EXPECT_EQ(main.Jukelist->ListCount(), 0);
    EXPECT_EQ(main.shufflist->ListCount(), 2);
    EXPECT_EQ(main.media1->URL(), pathOf(albumOf(2), title(2)));
    QStringList played{title(2)};
    finishTrack();
    played << main.media1->URL().section(u'/', -1).section(u'.', 0, 0);
    finishTrack();
    played << main.media1->URL().section(u'/', -1).section(u'.', 0, 0);
    played.sort();
    EXPECT_EQ(played, (QStringList{title(0), title(1), title(2)}));
    // Played through: the list starts again, drawn afresh, and the user is not told again.
    vbrandom::script({0.0});
    finishTrack();
    EXPECT_EQ(main.media1->URL(), pathOf(albumOf(0), title(0)));
    EXPECT_EQ(main.SongsTidy->ListCount(), 3);
    EXPECT_EQ(main.shufflist->ListCount(), 2);
    EXPECT_TRUE(main.top100list);
    EXPECT_EQ(prompter->prompts().size(), 1u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rank(title(i)), QString::number(5 - i)) << i;
}

// A library that cannot be read: the one message, and nothing starts.
TEST_F(Top100, UnreadableLibraryIsReported) {
    library(3);
    form1& main = start();
    QFile::remove(libraryPath());
    prompter->answerMsgBox(prompts::vbOK);
    main.mnutop100->trigger();
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts()[0].text, QStringLiteral("Help! Song Not Found or other error!"));
    EXPECT_EQ(main.SongsTidy->ListCount(), 0);
    EXPECT_EQ(main.media1->playState(), media::Stopped);
}

} // namespace
