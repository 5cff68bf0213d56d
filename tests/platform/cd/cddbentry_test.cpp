/*
 * Checks how CddbEntry::parse turns the lines of a CDDB entry into an artist, an album and a
 * numbered track list. The tests cover splitting the title, joining continued lines, unescaping
 * text and skipping lines it cannot use.
 */
#include "platform/cd/cddbentry.h"

#include <gtest/gtest.h>

using cd::CddbEntry;

TEST(CddbEntryParse, DiscTitleSplitsIntoArtistAndAlbum) {
    struct Case {
        QStringList lines;
        QString artist;
        QString album;
    };
    // The title splits at the first " / " only, so "Split / Only / Once" keeps "Only / Once" as
    // the album. A title with no separator fills both fields. "AC/DC" has no spaces round its
    // slash and stays whole. Repeated DTITLE lines join before the split, and escaped tab, newline
    // and backslash are decoded. No lines give empty strings.
    const Case cases[] = {
        {{"DTITLE=Nordic Echo / Winter Songs"}, "Nordic Echo", "Winter Songs"},
        {{"DTITLE=Split / Only / Once"}, "Split", "Only / Once"},
        {{"DTITLE=Self Titled"}, "Self Titled", "Self Titled"},
        {{"DTITLE=AC/DC Tribute / Live"}, "AC/DC Tribute", "Live"},
        {{"DTITLE=A Very Long Artist Na", "DTITLE=me / And Its Album"},
         "A Very Long Artist Name",
         "And Its Album"},
        {{"# xmcd", "DISCID=0200b401", "DTITLE=Tab\\tand \\\\ / Line\\nbreak"}, "Tab\tand \\", "Line\nbreak"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        const CddbEntry entry = CddbEntry::parse(c.lines);
        // Joining the input with '|' names the failing case in the message.
        EXPECT_EQ(entry.artist, c.artist) << c.lines.join('|').toStdString();
        EXPECT_EQ(entry.album, c.album) << c.lines.join('|').toStdString();
    }
}

TEST(CddbEntryParse, TrackTitlesInOrderWithContinuedLines) {
    // Comment lines are skipped even when they hold "TTITLE9=". "TTITLEx" has no number and is
    // dropped, and EXTT and DYEAR add no tracks. Titles are ordered by index, not by arrival.
    const CddbEntry entry = CddbEntry::parse({
        "# comment line TTITLE9=not a title",
        "TTITLE1=Second",
        "TTITLE0=First part, ",
        "TTITLE0=continued",
        "TTITLE10=Eleventh",
        "TTITLEx=broken",
        "EXTT0=extended text",
        "DYEAR=1999",
    });
    // Only indices 0, 1 and 10 are valid, and each becomes the 1-based track number: 0 to 1, 1 to
    // 2, 10 to 11.
    ASSERT_EQ(entry.tracks.size(), 3);
    EXPECT_EQ(entry.tracks[0].number, 1);
    EXPECT_EQ(entry.tracks[0].title, "First part, continued");
    EXPECT_EQ(entry.tracks[1].number, 2);
    EXPECT_EQ(entry.tracks[1].title, "Second");
    EXPECT_EQ(entry.tracks[2].number, 11);
    EXPECT_EQ(entry.tracks[2].title, "Eleventh");
}

TEST(CddbEntryParse, TitleNumbersBeyondACdAreIgnored) {
    // A disc holds at most 99 tracks; a larger index must not wrap round into a real track.
    const CddbEntry entry = CddbEntry::parse({
        "TTITLE2147483647=Wrapped",
        "TTITLE99=Past the end",
        "TTITLE98=Last",
        "TTITLE0=First",
    });
    // Index 2147483647 and index 99 are both dropped, so index 98 is the last track and becomes
    // number 99.
    ASSERT_EQ(entry.tracks.size(), 2);
    EXPECT_EQ(entry.tracks[0].number, 1);
    EXPECT_EQ(entry.tracks[0].title, "First");
    EXPECT_EQ(entry.tracks[1].number, 99);
    EXPECT_EQ(entry.tracks[1].title, "Last");
}
