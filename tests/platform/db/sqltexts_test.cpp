// Every SQL text the program runs, as the program builds it, against the fixture library.

#include "platform/db/database.h"
#include "tables/playlist.h"
#include "tables/settings.h"
#include "tables/song.h"
#include "tests/platform/db/fixturelibrary.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using db::SqlQuote;
using Write = std::function<bool(db::Recordset&)>;

// Chooses how the test runs the case's SQL. Open goes through OpenRecordset and allows a read
// check and a write. Execute and ExecuteOnTemplate both go through Execute; ExecuteOnTemplate runs
// on a copy of the template file instead of a copy of the fixture library.
enum class Run {
    Open,              // OpenRecordset on the library
    Execute,           // Execute on the library
    ExecuteOnTemplate, // Execute on a copy of the rebuild template (the rescan's scratch file)
};

// One case. Braced lists fill these fields in declaration order, so a case written as {sql, rows}
// keeps Run::Open and has no write, making it a pure read check. Inserting a field anywhere but
// the end would shift the meaning of every longer case below.
struct SqlText {
    QString sql;
    // Leaving this empty with no write means the query must return no rows. Leaving it empty when
    // a write is given skips the read check altogether.
    QStringList rows;    // expected rows, fields joined by "|", Null as "<Null>"
    // For example, 5 with the seven topArtists rows means the five ranked artists must come first
    // in that order, and the two with a Null rank may follow in any order. 0 compares the whole
    // list as a set.
    int ordered = -1;    // how many leading rows must come in this order; -1: all
    // Both lists are case folded, so "rock|5" from the query matches "Rock|5" expected.
    bool noCase = false; // rows compared without regard to case (a group shows any of its spellings)
    Run run = Run::Open;
    // Returns false when a step fails or a count is off; the test expects it to return true.
    Write write = {};   // what the program then does with the recordset
    // Run through query() on the same database after the write, and compared with afterRows as an
    // unordered set.
    QString after = {}; // a query that shows the effect
    QStringList afterRows = {};
};

// Formats the row the recordset is on. A Value that tests false prints as "<Null>", while an empty
// text prints as nothing. So a Null field and an empty field stay distinct: "Rock|<Null>" versus
// "Rock|".
QString rowText(const db::Recordset& rs) {
    QStringList fields;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const db::Value value = rs.field(i);
        fields << (value ? value->toString() : QStringLiteral("<Null>"));
    }
    return fields.join(u'|');
}

// Reads from the current row up to the end and leaves the recordset at eof, so callers must move
// back before using it again.
QStringList readAll(db::Recordset& rs) {
    QStringList rows;
    for (; !rs.eof(); rs.MoveNext())
        rows << rowText(rs);
    return rows;
}

// The rows match when the first `ordered` come in order and the rest are the same set.
bool matches(QStringList actual, QStringList expected, int ordered, bool noCase) {
    // Both lists are parameters taken by value, so folding them here leaves the caller's lists
    // unchanged.
    if (noCase) {
        for (QString& row : actual)
            row = row.toCaseFolded();
        for (QString& row : expected)
            row = row.toCaseFolded();
    }
    // Checking sizes first makes extra or missing rows fail even when the ordered prefix and the
    // sorted tails would otherwise agree.
    if (actual.size() != expected.size()) return false;
    // -1 turns the whole list into the ordered prefix, which leaves empty tails. When ordered is
    // past the end, mid simply stops at the end of the list.
    const qsizetype prefix = ordered < 0 ? actual.size() : ordered;
    if (actual.mid(0, prefix) != expected.mid(0, prefix)) return false;
    QStringList restActual = actual.mid(prefix), restExpected = expected.mid(prefix);
    // Sorting both tails compares them as multisets, so duplicates count: search("Title", "?nc")
    // must return its identical "Dupes - Twice|Once|…" row twice.
    std::sort(restActual.begin(), restActual.end());
    std::sort(restExpected.begin(), restExpected.end());
    return restActual == restExpected;
}

// What the program's loops do with a recordset.
Write editAll(const QString& field, const QVariant& value) {
    // The lambda captures field and value by copy because the returned function outlives the call.
    // Each row's Edit, setField and Update chain adds 1 only if all three succeed.
    return [=](db::Recordset& rs) {
        int edited = 0;
        for (; !rs.eof(); rs.MoveNext())
            edited += rs.Edit() && rs.setField(field, value) && rs.Update();
        // This compares with RecordCount after the loop. For example, the single coverless Simon
        // row gives 1 == 1; a row that fails to edit leaves the total short.
        return edited == rs.RecordCount();
    };
}

// Deletes every row from the current one on, then requires the recordset to report zero records.
// That checks its count follows the deletes.
Write deleteAll() {
    return [](db::Recordset& rs) {
        bool ok = true;
        // Calling Delete before testing ok keeps deleting after a failure. Writing ok &&
        // rs.Delete() would short-circuit and stop at the first failed row.
        for (; !rs.eof(); rs.MoveNext())
            ok = rs.Delete() && ok;
        return ok && rs.RecordCount() == 0;
    };
}

// Deletes only the row the recordset is on, which is the first row after the read check's
// MoveFirst. For trackToDelete(dupePath) that removes one of the two "Once" rows, and the after
// query then shows the row left has a Null rank.
Write deleteCurrent() {
    return [](db::Recordset& rs) { return rs.Delete(); };
}

// addNew picks AddNew for a fresh row or Edit of the current row. Fields are set in list order,
// and once ok is false the rest are skipped and Update is never called.
Write setRow(bool addNew, const QList<std::pair<QString, QVariant>>& values) {
    return [=](db::Recordset& rs) {
        bool ok = addNew ? rs.AddNew() : rs.Edit();
        for (const auto& [name, value] : values)
            ok = ok && rs.setField(name, value);
        return ok && rs.Update();
    };
}

// A counted play: Null becomes 1, a count grows by one.
Write countPlay() {
    // Rank is read before Edit. A Null rank becomes 1 and any other rank grows by one. For
    // example, annTrack1's 5 becomes 6 and "Second"'s Null becomes 1, as the after queries expect.
    return [](db::Recordset& rs) {
        const db::Value rank = rs.field(QStringLiteral("Rank"));
        return rs.Edit() && rs.setField(QStringLiteral("Rank"), rank ? rank->toInt() + 1 : 1) && rs.Update();
    };
}

// MoveFirst makes the search start at the top wherever the recordset stands. The case passes only
// if FindFirst lands on a row whose Title is the expected one.
Write findFirst(const QString& criteria, const QString& expectedTitle) {
    return [=](db::Recordset& rs) {
        rs.MoveFirst();
        return rs.FindFirst(criteria) && rs.text(QStringLiteral("Title")) == expectedTitle;
    };
}

// Rename: every row of the album gets the new display name; the query's own condition
// stops holding for each row as it is written.
Write renameAlbum(const QString& name) {
    // Each row's new name is built from that row's own artist. For example, "Ann's Band" + " - " +
    // "Don't Stop Now" gives "Ann's Band - Don't Stop Now". The loop must still visit every row
    // although each one stops meeting the query's condition once written.
    return [=](db::Recordset& rs) {
        int renamed = 0;
        for (; !rs.eof(); rs.MoveNext()) {
            const QString artist = rs.text(QStringLiteral("Artist"));
            renamed +=
                rs.Edit() && rs.setField(QStringLiteral("DisplayName"), artist + " - " + name) && rs.Update();
        }
        // Exactly three, the number of tracks annOrdered lists for the Ann album. A recordset that
        // dropped rewritten rows mid-loop would rename fewer.
        return renamed == 3;
    };
}

// Builds every case from the fixture's names and paths. libraryPath is embedded in the copyFrom
// texts, so the template copy reads its kept tables from that file.
QList<SqlText> sqlTexts(const QString& libraryPath) {
    using namespace fixture;
    const QString annRow1 = annTrack1 + "|" + annArt;
    const QString n = QStringLiteral("<Null>");
    // The literal "&&" in this folder and artist name makes the texts carry ampersands. The
    // search("Artist", "&&") case relies on it.
    const QString simonRoot = QStringLiteral("/music/Simon && Garfunkel/Bridge/");
    const QString simonTrack = simonRoot + "01 Bridge Over.mp3";
    const QStringList allAlbums = {
        annAlbum,     "Dupes - Twice",  emileAlbum, "No Artist Specified - Not Specified",
        keywordAlbum, "Quartet - Blue", simonAlbum};
    // Rock's count is the only row placed in order by the cases that use this list (ordered 1).
    // Those cases also pass noCase, so a group may show any spelling of its genre.
    const QStringList genreCounts = {"Rock|5", "Folk Rock|1", "chanson|1", "Pop|1", "Jazz|1", n + "|1"};
    // Ranked tracks come first by descending rank; the rows with a Null rank follow and are
    // compared as a set because the cases use ordered 5.
    const QStringList topTracks = {"It's Time|Ann's Band|5",
                                   "Bridge Over|Simon && Garfunkel|4",
                                   "Straße|Émile|3",
                                   "Where|Order By|2",
                                   "Once|Dupes|1",
                                   "Second|Ann's Band|" + n,
                                   "Also Second|Ann's Band|" + n,
                                   "track|No Artist Specified|" + n,
                                   "Once|Dupes|" + n,
                                   "Blue|Quartet|" + n};
    const QStringList topArtists = {"Ann's Band|5", "Simon && Garfunkel|4",     "Émile|3",     "Order By|2",
                                    "Dupes|1",      "No Artist Specified|" + n, "Quartet|" + n};
    // The Settings row as rowText prints it: booleans as "True"/"False", and empty text as an
    // empty field between bars. The template copy is expected to show this row followed by
    // "|False||0".
    const QString settingsRow =
        "2300|140|12556358|False|True||7823400|16777215|10|10|Normal|False|50|False|Default|"
        "False|False|False|True|";
    // One Ann track row: track number, title, root folder, cover, album and skip flag. The lambda
    // captures by reference and is used only within this function.
    const auto annTrackRow = [&](const QString& no, const QString& title) {
        return no + "|" + title + "|" + annRoot + "|" + annArt + "|" + annAlbum + "|False";
    };
    // The two "02" tracks must come "Also Second" before "Second". With the default ordered of -1,
    // albumTracks is checked for that exact order.
    const QStringList annOrdered = {annTrackRow("01", "It's Time"), annTrackRow("02", "Also Second"),
                                    annTrackRow("02", "Second")};
    using songs::search;

    // Cases run in this order, but each one gets a fresh copy of its source file. The deletes,
    // renames and the emptying of Song therefore never reach later cases.
    return {
        // Start-up, shut-down, settings.
        {songs::everyRow(),
         {},
         -1,
         false,
         Run::Open,
         [](db::Recordset& rs) { return rs.RecordCount() == 10; }},
        {settings::rowAtShutDown(),
         {},
         -1,
         false,
         Run::Open,
         setRow(false, {{"v16", 73}}),
         "SELECT v16 FROM Settings",
         {"73"}},
        {settings::rowAtScreenFit(),
         {},
         -1,
         false,
         Run::Open,
         setRow(false, {{"Setting", "3000"}, {"Val1", "200"}}),
         "SELECT Setting, Val1 FROM Settings",
         {"3000|200"}},
        {settings::thumbsColumns(), {settingsRow}},
        {settings::backgroundColumn(), {""}},
        {settings::startModeColumn(), {"Normal"}},
        {settings::rowOfOptions(),
         {},
         -1,
         false,
         Run::Open,
         [](db::Recordset& rs) { return rs.RecordCount() == 1 && rs.text("Val2") == "12556358"; }},
        {settings::row(),
         {},
         -1,
         false,
         Run::Open,
         setRow(false, {{"Article", 1}, {"Val6", "/music/It's mine/"}}),
         "SELECT Article, Val6 FROM Settings",
         {"1|/music/It's mine/"}},

        // Album list, genre filter and genre menu.
        {songs::albumNames(), allAlbums},
        {songs::albumNamesFrom("dupes - TWICE"), allAlbums.mid(1)},
        {songs::albumNamesFrom("Zz"), {}},
        {songs::albumNamesOfRows({1, 2, 999}), {annAlbum, annAlbum}},
        {songs::firstRowid(), {"1"}},
        {songs::lastRowid(), {"10"}},
        {songs::albumNamesOfGenre("*rock*"), {annAlbum, "Dupes - Twice", simonAlbum}},
        {songs::albumNamesOfGenre("ROCK"), {annAlbum, "Dupes - Twice"}},
        {songs::albumNamesOfGenre("Rock 'n' Roll"), {}},
        {songs::genreCounts(), genreCounts, 1, true},

        // The album in hand: cover, skip flag, tracks, drop target, folder.
        {songs::albumCover(annAlbum), {annArt, annArt, annArt}},
        {songs::albumSkip(simonAlbum), {"True"}},
        {songs::albumTracks(annAlbum), annOrdered},
        {songs::albumTracks(annAlbum, "rock"), annOrdered},
        {songs::albumTracks(annAlbum, "Jazz"), {}},
        {songs::albumForDrop(simonAlbum),
         {simonTrack + "|Bridge|Folk Rock|" + simonRoot + "|True|Simon && Garfunkel|" + simonAlbum +
          "|No Picture|Bridge Over|None"}},
        {songs::albumFolder(emileAlbum), {"/music/Émile/Été/"}},
        {songs::albumFolder("ÉMILE - ÉTÉ"), {"/music/Émile/Été/"}},
        {songs::albumFolder(emileAlbum.normalized(QString::NormalizationForm_D)), {"/music/Émile/Été/"}},
        {songs::albumFolder("Emile - Ete"), {}},

        // Player: the playing track's cover and path, play counts.
        {songs::trackAlbumAndCover(annTrack1), {annAlbum + "|" + annArt}},
        {songs::trackAlbumAndCover(annTrack1.toUpper()), {}},
        {songs::albumTrackPath(annAlbum, "It's Time"), {annTrack1}},
        {songs::albumTrackPathToQueue(annAlbum, "also second"), {annRoot + "02 Also Second.mp3"}},
        {songs::trackRankOfQueue(dupePath),
         {dupePath + "|1", dupePath + "|" + n},
         -1,
         false,
         Run::Open,
         countPlay(),
         "SELECT Path, Rank FROM Song where Path = '" + SqlQuote(dupePath) + "'",
         {dupePath + "|2", dupePath + "|" + n}},
        {songs::trackRank(annTrack1),
         {annTrack1 + "|5"},
         -1,
         false,
         Run::Open,
         countPlay(),
         "SELECT Rank FROM Song where ID = 1",
         {"6"}},
        {songs::albumTrackRank(annAlbum, "Second"),
         {annRoot + "02 Second.mp3|" + n},
         -1,
         false,
         Run::Open,
         countPlay(),
         "SELECT Rank FROM Song where ID = 2",
         {"1"}},
        {songs::trackCover(emileTrack), {"/music/Émile/Été/cover.jpg"}},

        // Shuffle and random play.
        {songs::albumTracksToPick(simonAlbum), {simonTrack + "|No Picture|Bridge Over|True"}},
        {songs::albumTracksToPick(annAlbum, "*ROCK*"),
         {annRow1 + "|It's Time|False", annRoot + "02 Second.mp3|" + annArt + "|Second|False",
          annRoot + "02 Also Second.mp3|" + annArt + "|Also Second|False"},
         0},
        {songs::albumSkipInOrder(annAlbum), {"False", "False", "False"}},

        // User playlists.
        {playlists::names(), {"Party", "Ann's Mix"}, 0},
        {playlists::rowsToAdd(),
         {},
         -1,
         false,
         Run::Open,
         setRow(true, {{"Playlist", "Ben's"}, {"Title", "MyPlayList"}}),
         "SELECT Path, Title FROM Playlist where Playlist = '" + SqlQuote("Ben's") + "'",
         {n + "|MyPlayList"}},
        {playlists::rowsToAdd(),
         {},
         -1,
         false,
         Run::Open,
         setRow(true, {{"Playlist", "Ann's Mix"},
                       {"Path", emileTrack},
                       {"Title", "Straße"},
                       {"Label", emileAlbum},
                       {"Image", "No Picture"}}),
         "SELECT  Title, Label, Path FROM Playlist where Playlist = '" + SqlQuote("Ann's Mix") +
             "'  AND  Title NOT LIKE 'MyPlayList'",
         {"Straße|" + emileAlbum + "|" + emileTrack}},
        {songs::albumTrackForPlaylist(annAlbum, "It's Time"),
         {annTrack1 + "|It's Time|" + annAlbum + "|" + annArt}},
        {playlists::entries("Party"),
         {"It's Time|" + annAlbum + "|" + annTrack1, "Straße|" + emileAlbum + "|" + emileTrack},
         0},
        {playlists::entries("ann's mix"), {}},
        {playlists::entriesOfFile("party", annTrack1),
         {"Party|" + annTrack1 + "|It's Time|" + annAlbum + "|" + annArt},
         -1,
         false,
         Run::Open,
         deleteCurrent(),
         "SELECT Title FROM Playlist where Playlist = 'Party'",
         {"MyPlayList", "Straße"}},
        {playlists::entriesOfFile("Ann's Mix", annTrack1), {}},
        {playlists::everyRowOf("Party"),
         {"Party|" + n + "|MyPlayList|" + n + "|" + n,
          "Party|" + annTrack1 + "|It's Time|" + annAlbum + "|" + annArt,
          "Party|" + emileTrack + "|Straße|" + emileAlbum + "|No Picture"},
         0,
         false,
         Run::Open,
         deleteAll(),
         "SELECT  Distinct Playlist FROM Playlist",
         {"Ann's Mix"}},

        // Top 100 and the track-listing window.
        {songs::byRank(),
         {},
         -1,
         false,
         Run::Open,
         [](db::Recordset& rs) {
             // The rank is read by column index 3. Ranks must fall from 5 to 1, and the unranked
             // rows must come last and read as empty text through rs.text, unlike rowText's
             // "<Null>".
             QStringList ranks;
             for (; !rs.eof(); rs.MoveNext())
                 ranks << rs.text(3);
             return ranks == QStringList{"5", "4", "3", "2", "1", "", "", "", "", ""};
         }},
        {songs::albumTrackListing(annAlbum), {"01|It's Time", "02|Also Second", "02|Second"}},

        // Statistics and report pages.
        {songs::topArtists(), topArtists, 5},
        {songs::artistsByPlays(), topArtists, 5},
        {songs::topTracks(), topTracks, 5},
        {songs::tracksByPlays(), topTracks, 5},
        {songs::topGenreCounts(), genreCounts, 1, true},
        {songs::randomCoverOf("Ann's Band"), {annArt}},
        {songs::randomCoverOf("Order By"), {"/music/Order By/From Dusk/zzz_Order By - From Dusk.jpg"}},
        {songs::randomCoverOf("Not enough plays yet..."), {}},
        {songs::everyRowToCount(),
         {},
         -1,
         false,
         Run::Open,
         [](db::Recordset& rs) {
             // Moves to the last row and then checks RecordCount. This holds only if the count
             // covers all ten song rows and MoveLast leaves the recordset on a row rather than at
             // eof.
             rs.MoveLast();
             return rs.RecordCount() == 10 && !rs.eof();
         }},
        {songs::artistNames(),
         {"Ann's Band", "Simon && Garfunkel", "Émile", "No Artist Specified", "Dupes", "Order By", "Quartet"},
         0},
        {songs::albumNamesUnsorted(), allAlbums, 0},
        {songs::albumNamesToCount(), allAlbums, 0},

        // Search window: the user's text, wildcards and all.
        {search("Title", "it's"), {annAlbum + "|It's Time|" + annTrack1}},
        {search("Artist", "&&"), {simonAlbum + "|Bridge Over|" + simonTrack}},
        {search("Title", "STRAẞE"), {emileAlbum + "|Straße|" + emileTrack}},
        {search("Title", "?nc"), {"Dupes - Twice|Once|" + dupePath, "Dupes - Twice|Once|" + dupePath}},
        {search("Title", "%"), {}},
        {search("Title", "_"), {}},

        // Cover finder.
        {songs::albumsWithoutCover(),
         {simonRoot + "|" + simonAlbum, "/music/Unknown/|No Artist Specified - Not Specified",
          "/music/Dupes/Twice/|Dupes - Twice", "/music/Quartet/Blue/|Quartet - Blue"},
         0},
        // The finder's cover goes only to the album's coverless tracks of the folder.
        {songs::coverlessTracksInFolder(annRoot, annAlbum), {}},
        {songs::coverlessTracksInFolder(simonRoot, simonAlbum),
         {simonAlbum + "|No Picture"},
         -1,
         false,
         Run::Open,
         editAll("AlbumArt", simonRoot + "zzz_new's.jpg"),
         "SELECT Distinct AlbumArt FROM Song where DisplayName = '" + SqlQuote(simonAlbum) + "'",
         {simonRoot + "zzz_new's.jpg"}},
        // The scan's cover goes to the album's tracks of the folder that named what it replaces.
        {songs::folderTracksNaming(annRoot, annAlbum, annArt), {annArt, annArt, annArt}},
        {songs::folderTracksNaming(annRoot, annAlbum, songs::noPicture), {}},
        {songs::folderTracksNaming(simonRoot, annAlbum, annArt), {}},

        // Scanner: the data control, the task set-ups, delete, genre, rename, cover.
        {songs::everyRow(),
         {},
         -1,
         false,
         Run::Open,
         setRow(true, {{"Path", "/music/New/01 New.mp3"}, {"DisplayName", "New - One"}, {"Title", "New"}}),
         "SELECT ID, Title FROM Song where Path = '/music/New/01 New.mp3'",
         {"11|New"}},
        {songs::albumToRename(keywordAlbum), {"From Dusk|None|" + keywordAlbum}},
        {songs::albumToDelete(keywordAlbum), {keywordAlbum + "|None"}},
        {songs::albumTrackToDelete(annAlbum, "It's Time"), {"It's Time|" + annTrack1}},
        {songs::albumRowsByTrack(annAlbum),
         {},
         -1,
         false,
         Run::Open,
         findFirst(songs::titleIs("It's Time"), "It's Time")},
        {songs::albumRows(annAlbum), {}, -1, false, Run::Open, findFirst(songs::idIs("3"), "Also Second")},
        {songs::albumRowsByTrack(annAlbum),
         {},
         -1,
         false,
         Run::Open,
         findFirst(songs::pathIs(annTrack1), "It's Time")},
        {songs::albumRows(annAlbum),
         {},
         -1,
         false,
         Run::Open,
         setRow(false, {{"AlbumArt", annRoot + "cover.png"}}),
         "SELECT AlbumArt FROM Song where ID = 1",
         {annRoot + "cover.png"}},
        {songs::rowById("5"),
         {},
         -1,
         false,
         Run::Open,
         [](db::Recordset& rs) { return rs.RecordCount() == 1 && rs.text("Title") == "Straße"; }},
        {songs::trackToDelete(dupePath),
         {"Once", "Once"},
         -1,
         false,
         Run::Open,
         deleteCurrent(),
         "SELECT  Path, Rank FROM Song where Path = '" + SqlQuote(dupePath) + "'",
         {dupePath + "|" + n}},
        {songs::trackFileToDelete(emileTrack),
         {"Straße|" + emileTrack},
         -1,
         false,
         Run::Open,
         deleteCurrent(),
         "SELECT Title FROM Song where Path = '" + SqlQuote(emileTrack) + "'",
         {}},
        {songs::albumRowsToDelete(annAlbum),
         {annAlbum, annAlbum, annAlbum},
         -1,
         false,
         Run::Open,
         deleteAll(),
         "SELECT Distinct DisplayName FROM Song ORDER by DisplayName Asc",
         allAlbums.mid(1)},
        {songs::albumPathsToDelete(simonAlbum),
         {simonAlbum + "|" + simonTrack},
         -1,
         false,
         Run::Open,
         deleteAll(),
         "SELECT count(1) FROM Song",
         {"9"}},
        {songs::albumGenres(annAlbum),
         {"Rock|None", "Rock|None", "Rock|None"},
         -1,
         false,
         Run::Open,
         editAll("Genre", "Pop/Rock"),
         "SELECT Distinct DisplayName FROM Song where genre like '" + SqlQuote("pop/rock") +
             "' ORDER by DisplayName Asc",
         {annAlbum}},
        {songs::albumNamesToRename(annAlbum),
         {},
         -1,
         false,
         Run::Open,
         renameAlbum("Don't Stop Now"),
         "SELECT Distinct DisplayName FROM Song ORDER by DisplayName Asc",
         QStringList{"Ann's Band - Don't Stop Now"} + allAlbums.mid(1)},
        {songs::albumFolderAndCover(annAlbum),
         {annRoot + "|" + annArt, annRoot + "|" + annArt, annRoot + "|" + annArt}},
        {songs::albumCoversToSet(simonAlbum),
         {"No Picture"},
         -1,
         false,
         Run::Open,
         editAll("AlbumArt", "/music/Simon && Garfunkel/Bridge/ZZZ_Simon && Garfunkel - Bridge.jpg"),
         "SELECT distinct rootpath, displayname  from song where AlbumArt = 'No Picture'",
         {"/music/Unknown/|No Artist Specified - Not Specified", "/music/Dupes/Twice/|Dupes - Twice",
          "/music/Quartet/Blue/|Quartet - Blue"}},

        // Ripper: a ripped track is added at once.
        {songs::everyRowToAdd(),
         {},
         -1,
         false,
         Run::Open,
         setRow(true, {{"Path", "/music/Rip/01.  Track.mp3"},
                       {"RootPath", "/music/Rip/"},
                       {"Title", "Track"},
                       {"Rank", QVariant()},
                       {"Skip", false}}),
         "SELECT Title, Rank, Skip FROM Song where RootPath = '/music/Rip/'",
         {"Track|" + n + "|False"}},

        // Full rescan: empty the library, carry the kept tables into the rebuilt file.
        {songs::deleteEveryRow(), {}, -1, false, Run::Execute, {}, "Select * FROM Song", {}},
        {settings::copyFrom(libraryPath),
         {},
         -1,
         false,
         Run::ExecuteOnTemplate,
         {},
         "SELECT * From Settings",
         {settingsRow + "|False||0"}},
        {playlists::copyFrom(libraryPath),
         {},
         -1,
         false,
         Run::ExecuteOnTemplate,
         {},
         "SELECT  Distinct Playlist FROM Playlist",
         {"Ann's Mix", "Party"}},
        {playlists::copyAlbumPlaylistsFrom(libraryPath),
         {},
         -1,
         false,
         Run::ExecuteOnTemplate,
         {},
         "SELECT * FROM AlbumPlaylist",
         {"Party|" + annAlbum}},
    };
}

// Runs a case's after query. If the recordset cannot be opened, this records a non-fatal failure
// naming the SQL and error, and returns no rows so the comparison fails as well.
QStringList query(db::Database& library, const QString& sql) {
    QString error;
    const std::unique_ptr<db::Recordset> rs = library.OpenRecordset(sql, &error);
    EXPECT_TRUE(rs) << qPrintable(sql) << ": " << qPrintable(error);
    return rs ? readAll(*rs) : QStringList();
}

TEST(SqlTexts, EveryTextOfTheProgramRunsWithTheSensibleResult) {
    // The apostrophe in the file name reaches the copyFrom SQL texts, which embed this path.
    const QString original = testenv::home() + "/Documents/fixture's library.dat";
    // Stops the test if building the fixture failed, since no case could run without it.
    ASSERT_NO_FATAL_FAILURE(fixture::create(original));
    // The rebuild template's location is fixed by the build through the VARLOW_PROGRAM_DIR macro.
    const QString templatePath = QStringLiteral(VARLOW_PROGRAM_DIR) + "/tracks.bak";
    int number = 0;
    for (const SqlText& text : sqlTexts(original)) {
        // Each failure inside the loop is labelled with the case's SQL, since the cases have no
        // names.
        SCOPED_TRACE(qPrintable(text.sql));
        // A new name per case (case1.dat, case2.dat, …) is needed because QFile::copy does not
        // overwrite an existing file.
        const QString library = testenv::home() + QStringLiteral("/case%1.dat").arg(++number);
        const QString& source = text.run == Run::ExecuteOnTemplate ? templatePath : original;
        ASSERT_TRUE(QFile::copy(source, library));
        // QFile::copy carries the source's permissions over to the copy. Setting owner read and
        // write here lets writes and Execute change the copy even when the source is read-only.
        QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
        const std::unique_ptr<db::Database> database = db::Database::OpenDatabase(library);
        ASSERT_TRUE(database);
        QString error;
        if (text.run == Run::Open) {
            const std::unique_ptr<db::Recordset> rs = database->OpenRecordset(text.sql, &error);
            ASSERT_TRUE(rs) << qPrintable(error);
            // The read check is skipped only for a write-only case with no expected rows. A case
            // with neither rows nor a write therefore still checks that its query returns nothing.
            if (!text.rows.isEmpty() || !text.write) {
                const QStringList rows = readAll(*rs);
                EXPECT_TRUE(matches(rows, text.rows, text.ordered, text.noCase))
                    << "got: " << qPrintable(rows.join(u'\n'));
                // readAll left the recordset at eof. The writes act on the current row or loop
                // from it, so they need it back at the first row.
                rs->MoveFirst();
            }
            if (text.write) {
                EXPECT_TRUE(text.write(*rs));
            }
        } else {
            // Both Execute kinds go through here; the file they run on was already chosen when the
            // copy was made.
            EXPECT_TRUE(database->Execute(text.sql, &error)) << qPrintable(error);
        }
        // Runs on the same open database, so the query sees what the write or Execute changed.
        if (!text.after.isEmpty()) {
            const QStringList after = query(*database, text.after);
            // Passing 0 compares the whole after result as a set, for example the two playlist
            // names in any order.
            EXPECT_TRUE(matches(after, text.afterRows, 0, false))
                << "after: " << qPrintable(after.join(u'\n'));
        }
    }
}

} // namespace
