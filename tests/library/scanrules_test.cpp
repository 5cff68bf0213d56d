/*
 * Table-driven checks of the scan rules: deriveSong turning read tags, a folder and a file name
 * into Song columns, trackNumber normalising a read track number, and MatchSpec testing a file
 * name against a semicolon-separated pattern list. Each table row is checked in a loop, with
 * SCOPED_TRACE or a streamed name marking which row failed.
 */
#include "library/scanrules.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using scanrules::SongFields;
using scanrules::TagTexts;

// Ends in a slash; the cases expect Path to be this folder with the file name simply appended, and
// RootPath to be the folder unchanged.
const QString folder = QStringLiteral("/music/Some Band/Live/");

// One deriveSong case: what labels the trace, and columns left out of expected are empty strings
// that the derived row must match too.
struct Derivation {
    const char* what;
    TagTexts tags;
    QString fileName;
    // Whether a leading "The " is dropped from the artist; the cases expect a case-insensitive
    // match that needs the blank, so THE WHO gives WHO, Theatre stays, and "The " alone leaves
    // nothing and falls back to No Artist Specified.
    bool dropLeadingThe;
    SongFields expected; // every column but Path, RootPath and AlbumArt
};

// Tags and file names to every Song column.
TEST(ScanRules, DerivationOfTheSongColumns) {
    // The cases expect the title to fall back to the file name without its extension, whatever its
    // case (b.MP3 gives b); a missing artist or album becomes No Artist Specified or Not
    // Specified; DisplayName is artist - album, or the album alone only when the description is
    // exactly Compilation; track 7 is filed as 07; year and description fill dated and comment.
    const Derivation cases[] = {
        {"no tags at all",
         {},
         QStringLiteral("01 Intro.mp3"),
         false,
         {.displayName = QStringLiteral("No Artist Specified - Not Specified"),
          .title = QStringLiteral("01 Intro"),
          .artist = QStringLiteral("No Artist Specified"),
          .album = QStringLiteral("Not Specified"),
          .trackNo = QStringLiteral("00")}},
        {"every tag",
         {.title = QStringLiteral("Song"),
          .artist = QStringLiteral("Band"),
          .album = QStringLiteral("Live"),
          .trackNo = QStringLiteral("7"),
          .genre = QStringLiteral("Rock"),
          .year = QStringLiteral("1999"),
          .description = QStringLiteral("Great")},
         QStringLiteral("x.mp3"),
         false,
         {.displayName = QStringLiteral("Band - Live"),
          .title = QStringLiteral("Song"),
          .artist = QStringLiteral("Band"),
          .album = QStringLiteral("Live"),
          .genre = QStringLiteral("Rock"),
          .trackNo = QStringLiteral("07"),
          .dated = QStringLiteral("1999"),
          .comment = QStringLiteral("Great")}},
        {"compilation: the album alone",
         {.artist = QStringLiteral("Various"),
          .album = QStringLiteral("Hits"),
          .description = QStringLiteral("Compilation")},
         QStringLiteral("a.wma"),
         false,
         {.displayName = QStringLiteral("Hits"),
          .title = QStringLiteral("a"),
          .artist = QStringLiteral("Various"),
          .album = QStringLiteral("Hits"),
          .trackNo = QStringLiteral("00"),
          .comment = QStringLiteral("Compilation")}},
        {"compilation is case-sensitive",
         {.artist = QStringLiteral("Various"),
          .album = QStringLiteral("Hits"),
          .description = QStringLiteral("compilation")},
         QStringLiteral("a.ogg"),
         false,
         {.displayName = QStringLiteral("Various - Hits"),
          .title = QStringLiteral("a"),
          .artist = QStringLiteral("Various"),
          .album = QStringLiteral("Hits"),
          .trackNo = QStringLiteral("00"),
          .comment = QStringLiteral("compilation")}},
        {"cleaning of artist and album",
         {.artist = QStringLiteral("AC/DC"), .album = QStringLiteral("Rock & Roll: \"Why?\" *\\")},
         QStringLiteral("b.MP3"),
         false,
         {.displayName = QStringLiteral("AC-DC - Rock && Roll- -Why- --"),
          .title = QStringLiteral("b"),
          .artist = QStringLiteral("AC-DC"),
          .album = QStringLiteral("Rock && Roll- -Why- --"),
          .trackNo = QStringLiteral("00")}},
        {"names made only of removed characters",
         {.artist = QStringLiteral("???"), .album = QStringLiteral("??")},
         QStringLiteral("c.mp3"),
         false,
         {.displayName = QStringLiteral("No Artist Specified - Not Specified"),
          .title = QStringLiteral("c"),
          .artist = QStringLiteral("No Artist Specified"),
          .album = QStringLiteral("Not Specified"),
          .trackNo = QStringLiteral("00")}},
        {"leading The dropped when asked",
         {.artist = QStringLiteral("THE WHO"), .album = QStringLiteral("Tommy")},
         QStringLiteral("d.mp3"),
         true,
         {.displayName = QStringLiteral("WHO - Tommy"),
          .title = QStringLiteral("d"),
          .artist = QStringLiteral("WHO"),
          .album = QStringLiteral("Tommy"),
          .trackNo = QStringLiteral("00")}},
        {"leading The kept when not asked",
         {.artist = QStringLiteral("The Beatles"), .album = QStringLiteral("Help")},
         QStringLiteral("e.mp3"),
         false,
         {.displayName = QStringLiteral("The Beatles - Help"),
          .title = QStringLiteral("e"),
          .artist = QStringLiteral("The Beatles"),
          .album = QStringLiteral("Help"),
          .trackNo = QStringLiteral("00")}},
        {"Theatre is no leading The",
         {.artist = QStringLiteral("Theatre"), .album = QStringLiteral("Act")},
         QStringLiteral("f.mp3"),
         true,
         {.displayName = QStringLiteral("Theatre - Act"),
          .title = QStringLiteral("f"),
          .artist = QStringLiteral("Theatre"),
          .album = QStringLiteral("Act"),
          .trackNo = QStringLiteral("00")}},
        {"an artist that is only The and a blank",
         {.artist = QStringLiteral("The "), .album = QStringLiteral("Act")},
         QStringLiteral("g.mp3"),
         true,
         {.displayName = QStringLiteral("No Artist Specified - Act"),
          .title = QStringLiteral("g"),
          .artist = QStringLiteral("No Artist Specified"),
          .album = QStringLiteral("Act"),
          .trackNo = QStringLiteral("00")}},
        {"the title is never cleaned",
         {.title = QStringLiteral("Why? & How: 1/2")},
         QStringLiteral("h.mp3"),
         false,
         {.displayName = QStringLiteral("No Artist Specified - Not Specified"),
          .title = QStringLiteral("Why? & How: 1/2"),
          .artist = QStringLiteral("No Artist Specified"),
          .album = QStringLiteral("Not Specified"),
          .trackNo = QStringLiteral("00")}},
    };
    for (const Derivation& c : cases) {
        // Names the failing case in every message of this iteration.
        SCOPED_TRACE(c.what);
        const SongFields row = scanrules::deriveSong(c.tags, folder, c.fileName, c.dropLeadingThe);
        EXPECT_EQ(row.path, folder + c.fileName);
        EXPECT_EQ(row.rootPath, folder);
        EXPECT_EQ(row.displayName, c.expected.displayName);
        EXPECT_EQ(row.title, c.expected.title);
        EXPECT_EQ(row.artist, c.expected.artist);
        EXPECT_EQ(row.album, c.expected.album);
        EXPECT_EQ(row.genre, c.expected.genre);
        EXPECT_EQ(row.trackNo, c.expected.trackNo);
        EXPECT_EQ(row.dated, c.expected.dated);
        EXPECT_EQ(row.comment, c.expected.comment);
        // In every case here the derived row has no AlbumArt.
        EXPECT_TRUE(row.albumArt.isEmpty());
    }
}

TEST(ScanRules, TrackNumbers) {
    // The cases expect one digit padded to two, the part before a slash kept (3/12 gives 03, /5
    // gives 00), an empty number filed as 00, 100 kept while 2000 becomes 20, and text such as x
    // passed through.
    const std::pair<const char*, const char*> cases[] = {
        {"", "00"},      {"7", "07"},  {"12", "12"},   {"100", "100"}, {"3/12", "03"},
        {"12/14", "12"}, {"/5", "00"}, {"2000", "20"}, {"x", "x"},     {"07", "07"},
    };
    for (const auto& [read, filed] : cases)
        EXPECT_EQ(scanrules::trackNumber(QString::fromLatin1(read)), QString::fromLatin1(filed)) << read;
}

TEST(ScanRules, PatternMatching) {
    // The blank before *.ogg is part of the list; c.ogg matching shows it is ignored.
    const QString rescan = QStringLiteral("*.mp3;*.wma; *.ogg");
    const QString add = QStringLiteral("*.mp3;*.wma");
    struct Case {
        const char* name;
        bool rescan;
        bool add;
    };
    // Matches are case-insensitive and cover the whole name: e.mp3.txt and h.mp3 with its trailing
    // blank fail, .hidden.mp3 passes, and c.ogg matches only the list that names *.ogg.
    const Case cases[] = {
        {"a.mp3", true, true},       {"A.MP3", true, true},    {"b.Wma", true, true},
        {"c.ogg", true, false},      {"d.OGG", true, false},   {".hidden.mp3", true, true},
        {"e.mp3.txt", false, false}, {"f.flac", false, false}, {"mp3", false, false},
        {"g.mp", false, false},      {"h.mp3 ", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scanrules::MatchSpec(QString::fromUtf8(c.name), rescan), c.rescan) << c.name;
        EXPECT_EQ(scanrules::MatchSpec(QString::fromUtf8(c.name), add), c.add) << c.name;
    }
    // A ? stands for exactly one character, so a?.jpg takes ab.jpg but not abc.jpg.
    EXPECT_TRUE(scanrules::MatchSpec(QStringLiteral("ab.jpg"), QStringLiteral("a?.JPG")));
    EXPECT_FALSE(scanrules::MatchSpec(QStringLiteral("abc.jpg"), QStringLiteral("a?.jpg")));
    // Brackets are taken literally rather than as a character set.
    EXPECT_TRUE(scanrules::MatchSpec(QStringLiteral("a[1].mp3"), QStringLiteral("a[1]*")));
    EXPECT_TRUE(scanrules::MatchSpec(QStringLiteral("x.mp3"), QStringLiteral("*.*")));
    // An empty pattern list matches nothing.
    EXPECT_FALSE(scanrules::MatchSpec(QStringLiteral("x.mp3"), QString()));
}

} // namespace
