#include "platform/cd/toc.h"

#include <gtest/gtest.h>

using cd::Toc;
using cd::TocTrack;

namespace {

// Tracks starting at the given frames (lead-in included), all audio.
Toc audioDisc(const QList<int>& starts, int leadout) {
    QList<TocTrack> tracks;
    for (qsizetype i = 0; i < starts.size(); ++i)
        tracks.append({static_cast<int>(i + 1), starts[i], true});
    return Toc(tracks, leadout);
}

QList<int> seconds(const QList<int>& values) {
    QList<int> frames;
    for (int value : values)
        frames.append(value * Toc::framesPerSecond);
    return frames;
}

} // namespace

// The id packs the digit sums of the track starts in seconds (mod 255), the playing time
// in seconds and the track count; worked out by hand for each disc.
TEST(TocDiscId, FollowsTheDatabaseFormula) {
    struct Case {
        const char* what;
        Toc toc;
        const char* id;
    };
    const Case cases[] = {
        // start 2 s (sum 2), 182 - 2 = 180 s = 0xb4, 1 track
        {"one track of three minutes", audioDisc({150}, 13650), "0200b401"},
        // starts 2, 202.49, 402.93 s -> 2, 202, 402 (sums 2+4+6 = 12); 602 - 2 = 600 s = 0x258
        {"frames short of a second are dropped", audioDisc({150, 15187, 30220}, 45170), "0c025803"},
        // digit sums add up to 316, which wraps to 61 = 0x3d; 4199 - 2 = 4197 s = 0x1065
        {"the digit sum wraps at 255",
         audioDisc(seconds({2, 389, 599, 899, 1199, 1499, 1799, 2099, 2399, 2699, 2999, 3299, 3599, 3899}),
                   4199 * 75),
         "3d10650e"},
        {"a disc without length has no id", audioDisc({150}, 150), ""},
        {"a disc without tracks has no id", Toc({}, 13650), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.toc.discId().toStdString(), c.id) << c.what;
}

TEST(TocTracks, LengthsTypesAndAudio) {
    const Toc toc({{1, 150, true}, {2, 150 + 13500, false}, {3, 150 + 13500 + 4537, true}},
                  150 + 13500 + 4537 + 74);
    EXPECT_EQ(toc.lengthText(1), "03:00");
    EXPECT_EQ(toc.lengthText(2), "01:00"); // 60.49 s
    EXPECT_EQ(toc.lengthText(3), "00:00");
    EXPECT_EQ(toc.lengthText(0), "");
    EXPECT_EQ(toc.lengthText(4), "");
    EXPECT_TRUE(toc.isAudio(1));
    EXPECT_FALSE(toc.isAudio(2));
    EXPECT_FALSE(toc.isAudio(4));
    EXPECT_TRUE(toc.hasAudio());
    EXPECT_FALSE(Toc({{1, 150, false}}, 1000).hasAudio());
    EXPECT_FALSE(Toc({{1, 150, true}}, 150).hasAudio());
}

// Music, then a data track in a session of its own: the drive's audio ends 11,400 sectors
// before that session, and so does the last audio track; one session changes nothing.
TEST(TocTracks, TheLastAudioTrackEndsBeforeADataSession) {
    const int session = 150 + 2 * 13500 + 11400; // where the data session (and its track) starts
    const QList<TocTrack> tracks = {{1, 150, true}, {2, 150 + 13500, true}, {3, session, false}};
    const int leadout = session + 7500;
    struct Case {
        const char* what;
        int lastSession;
        QStringList lengths;
    };
    const Case cases[] = {
        {"two sessions", session, {"03:00", "03:00", "01:40"}},
        {"one session", 0, {"03:00", "05:32", "01:40"}},
        {"one session, as the drive tells it", 150, {"03:00", "05:32", "01:40"}},
    };
    for (const Case& c : cases) {
        const Toc toc(tracks, leadout, c.lastSession);
        QStringList lengths;
        for (int position = 1; position <= toc.trackCount(); ++position)
            lengths << toc.lengthText(position);
        EXPECT_EQ(lengths, c.lengths) << c.what;
        EXPECT_EQ(toc.discId(), Toc(tracks, leadout).discId()) << c.what; // the database's id as ever
    }
    EXPECT_EQ(Toc(tracks, leadout, session).frames(2), 13500);
    // Audio after audio keeps its length whatever the sessions say.
    const Toc allAudio({{1, 150, true}, {2, 150 + 13500, true}}, 150 + 27000, 150 + 20000);
    EXPECT_EQ(allAudio.frames(1), 13500);
}
