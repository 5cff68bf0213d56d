/*
 * Tests for the HTML report pages (genres, albums, top songs, top artists) that the app functions
 * write and open. Each test fills a library through StatsTest, starts the main window, calls a
 * page writer and reads the file it wrote. rowsOf turns a page back into numbered rows by spotting
 * each cell's opening markup and taking the line after it. Colours are decimal strings that
 * htmlcolour turns into #RRGGBB, and `opened` records each page handed over to be opened.
 */
#include "tests/windows/statstest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "platform/forms/listbox.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/shell.h"
#include "tests/support/testenv.h"
#include "windows/reportpages.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <functional>

namespace {

struct Row {
    int n = 0;
    QString name;
    QString value;
};

// The rows of a page: the number cell, the name cell and the value cell of each block.
QList<Row> rowsOf(const QString& page) {
    // Pages use CRLF, so splitting on "\r\n" gives one entry per line.
    const QStringList lines = page.split(QStringLiteral("\r\n"));
    QList<Row> rows;
    // The loop stops one line early because names and values are read from the next line.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString& line = lines[i];
        // A number cell starts a new row, and its number follows the last " > ", as in "...
        // #0000FF > 2".
        if (line.startsWith(QStringLiteral(R"(<TR><TD WIDTH="100%" VALIGN=TOP>  <FONT)")))
            rows.append(Row{line.section(QStringLiteral(" > "), -1).toInt(), {}, {}});
        else if (!rows.isEmpty() &&
                 (line.startsWith(QStringLiteral(R"(<TD WIDTH="60%" VALIGN=TOP>   <FONT)")) ||
                  line.startsWith(QStringLiteral(R"(<TD WIDTH="100%" VALIGN=TOP>   <FONT)"))))
            rows.last().name = lines[i + 1];
        else if (!rows.isEmpty() && (line.startsWith(QStringLiteral(R"(<TD WIDTH="20" VALIGN=TOP> <FONT)")) ||
                                     line.startsWith(QStringLiteral(R"(<TD WIDTH="75" VALIGN=TOP> <FONT)"))))
            rows.last().value = lines[i + 1];
    }
    return rows;
}

QStringList names(const QList<Row>& rows) {
    QStringList list;
    for (const Row& row : rows)
        list << row.name;
    return list;
}

QString today() {
    // The page head prints today's date in the system locale's short format.
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

class ReportPages : public StatsTest {
protected:
    // The main window on a library, in red, green and blue.
    form1& startColoured() {
        form1& main = start();
        // Each colour is the decimal of a 0xBBGGRR value: 255 gives #FF0000, 65280 gives #00FF00
        // and 16711680 gives #0000FF.
        app::backcolour = QStringLiteral("255");
        app::panelcolour = QStringLiteral("65280");
        app::textcolour = QStringLiteral("16711680");
        return main;
    }
    void setArtists(form1& main, const QList<std::pair<QString, QString>>& artists) {
        // Artistcount holds the names and artist2 the play counts, paired by index; both are
        // cleared so that each case replaces the last.
        main.Artistcount->Clear();
        main.artist2->Clear();
        for (const auto& [name, plays] : artists) {
            main.Artistcount->AddItem(name);
            main.artist2->AddItem(plays);
        }
    }
};

TEST(HtmlColour, GivesRedGreenBlueOfTheLow24Bits) {
    const struct {
        qint32 colour;
        const char* html;
    } cases[] = {
        {255, "#FF0000"},      {0, "#000000"},  {16777215, "#FFFFFF"},  {16744448, "#0080FF"},
        {0x123456, "#563412"}, {-1, "#FFFFFF"}, {-16777216, "#000000"}, {qint32(0x80000005), "#050000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::htmlcolour(c.colour), QString::fromLatin1(c.html)) << c.colour;
}

// The genres page as a whole: head, one block per genre, the end line, CRLF line ends,
// UTF-8 with a byte-order mark.
TEST_F(ReportPages, GenresPageHasTheHeadTheRowBlocksAndTheEnd) {
    // Two Rock tracks and one without a genre; the genre-less track is listed as "No Genre" with a
    // count of 1.
    addTracks({{"A", "One", 1, "Rock"}, {"A", "Two", 1, "Rock"}, {"B", "Three", 1, QVariant()}});
    startColoured();

    ASSERT_TRUE(app::topgenrespage());

    const QString logo = shell::assetPath(QStringLiteral("files/logo.jpg"));
    // One genre block: the number cell, a 60% name cell and a 20-wide value cell, with the count
    // padded by a space on each side.
    auto block = [](int n, const QString& name, const QString& value) {
        return QStringLiteral("<TABLE WIDTH=\"600\" ALIGN=\"Center\" CELLPADDING=\"2\" CELLSPACING=\"0\" "
                              "BORDER=\"0\" BGCOLOR=#FF0000 >\r\n"
                              "<TR><TD WIDTH=\"75\" VALIGN=TOP><P><TABLE WIDTH=\"100%\" CELLPADDING=\"2\" "
                              "CELLSPACING=\"0\" BORDER=\"0\" BGCOLOR=#00FF00>\r\n"
                              "<TR><TD WIDTH=\"100%\" VALIGN=TOP>  <FONT FACE=\"Arial,Helvetica,Monaco\" "
                              "FONT COLOR=#0000FF > %1\r\n"
                              "</TD></TR></TABLE></TD><TD WIDTH=\"450\" VALIGN=TOP><P><TABLE WIDTH=\"100%\" "
                              "BGCOLOR=#00FF00 CELLPADDING=\"2\" CELLSPACING=\"0\" BORDER=\"0\"><TR>\r\n"
                              "<TD WIDTH=\"60%\" VALIGN=TOP>   <FONT FACE=\"Arial,Helvetica,Monaco\" FONT "
                              "COLOR=#0000FF>\r\n"
                              "%2\r\n"
                              "</FONT></TD></TR></TABLE></TD>\r\n"
                              "<TD WIDTH=\"75\" VALIGN=TOP>\r\n"
                              "<TABLE WIDTH=\"100%\" BGCOLOR = #00FF00 CELLPADDING = \"2\" CELLSPACING = "
                              "\"0\" border = \"0\" <TR>\r\n"
                              "<TD WIDTH=\"20\" VALIGN=TOP> <FONT FACE=\"Arial, Helvetica, Monaco\" FONT "
                              "COLOR=#0000FF>\r\n"
                              "%3\r\n"
                              "</FONT></TD></TR></TABLE></TD>\r\n"
                              "</TR></TABLE>\r\n")
            .arg(n)
            .arg(name, value);
    };
    const QString expected =
        QStringLiteral("<BODY bgcolor=#FF0000>\r\n"
                       "<TABLE WIDTH=\"598\" align=\"center\" CELLPADDING=\"2\" BGCOLOR=#00FF00><TR><TD "
                       "WIDTH=\"150\" VALIGN=TOP>\r\n"
                       "<IMG SRC=\"") +
        logo +
        QStringLiteral("\">\r\n"
                       "</TD><TD WIDTH=\"450\"  VALIGN=TOP><FONT FACE=\"Verdana\" FONT COLOR=#0000FF>\r\n"
                       "List of Genres found in Collection - ") +
        today() +
        QStringLiteral("\r\n"
                       "</TD><TD WIDTH=\"450\"  VALIGN=TOP><FONT FACE=\"Verdana\" FONT COLOR=#0000FF>\r\n"
                       "</TD></TR></TABLE><BR>\r\n") +
        block(1, QStringLiteral("Rock"), QStringLiteral(" 2 ")) +
        block(2, QStringLiteral("No Genre"), QStringLiteral(" 1 ")) + QStringLiteral(" </P></BODY>\r\n");
    EXPECT_TRUE(pageBytes(QStringLiteral("topgenres.htm")).startsWith("\xEF\xBB\xBF<BODY"));
    EXPECT_EQ(pageText(QStringLiteral("topgenres.htm")), expected);
    EXPECT_EQ(opened, QStringList{pagePath(QStringLiteral("topgenres.htm"))});
}

// The albums page: the counts in the head and a name-only block per album, wider.
TEST_F(ReportPages, AlbumsPageHasTheCountsAndNameOnlyBlocks) {
    addTracks({{"A", "One", QVariant(), "Rock"}, {"A", "Two", QVariant(), "Rock"}, {"B", "Three", 2, "Pop"}});
    form1& main = startColoured();
    // The grid now shows only the Rock album, yet the page still counts 2 artists, 2 albums and 3
    // tracks.
    main.genre = QStringLiteral("Rock"); // the grid's filter does not narrow the page
    main.albumlister();
    ASSERT_EQ(main.ListAlbums->ListCount(), 1);

    ASSERT_TRUE(app::albumspage());

    const QString page = pageText(QStringLiteral("albums.htm"));
    EXPECT_TRUE(page.contains(
        QStringLiteral("\r\nThis inventory was generated by Varlow on: ") + today() +
        QStringLiteral("\r\n</TD><TD WIDTH=\"450\"  VALIGN=TOP><FONT FACE=\"Verdana\" FONT COLOR=#0000FF>\r\n"
                       "Artists found: 2<BR>Albums found: 2<BR>Tracks found: 3\r\n"
                       "</TD></TR></TABLE><BR>\r\n")));
    // The last block, number 2, belongs to B. It has a 525-wide name cell and no value cell, and
    // the page ends right after it.
    EXPECT_TRUE(page.contains(QStringLiteral(
        "<TR><TD WIDTH=\"100%\" VALIGN=TOP>  <FONT FACE=\"Arial,Helvetica,Monaco\" FONT COLOR=#0000FF > 2\r\n"
        "</TD></TR></TABLE></TD><TD WIDTH=\"525\" VALIGN=TOP><P><TABLE WIDTH=\"100%\" BGCOLOR=#00FF00 "
        "CELLPADDING=\"2\" CELLSPACING=\"0\" BORDER=\"0\"><TR>\r\n"
        "<TD WIDTH=\"100%\" VALIGN=TOP>   <FONT FACE=\"Arial,Helvetica,Monaco\" FONT COLOR=#0000FF>\r\n"
        "B - Album\r\n"
        "</FONT></TD></TR></TABLE></TD></TR></TABLE>\r\n"
        " </P></BODY>\r\n")));
    QStringList listed = names(rowsOf(page));
    // The order of albums is not checked, so the names are sorted before comparing.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"A - Album", "B - Album"}));
    EXPECT_FALSE(page.contains(QStringLiteral("WIDTH=\"20\"")));
    EXPECT_EQ(opened, QStringList{pagePath(QStringLiteral("albums.htm"))});
}

TEST_F(ReportPages, SongsPageHasTheWiderCells) {
    addTracks({{"A", "One", 3}});
    startColoured();

    ASSERT_TRUE(app::topsongspage());

    const QString page = pageText(QStringLiteral("topsongs.htm"));
    // A song row shows its title, two spaces and the artist in brackets, and the count sits in a
    // 75-wide cell.
    EXPECT_TRUE(page.contains(QStringLiteral(
        "\r\n<TD WIDTH=\"100%\" VALIGN=TOP>   <FONT FACE=\"Arial,Helvetica,Monaco\" FONT COLOR=#0000FF>\r\n"
        "One  (A)\r\n"
        "</FONT></TD></TR></TABLE></TD>\r\n"
        "<TD WIDTH=\"75\" VALIGN=TOP><P>\r\n"
        "<TABLE WIDTH=\"100%\" BGCOLOR = #00FF00 CELLPADDING = \"2\" CELLSPACING = \"0\" border = \"0\" "
        "<TR>\r\n"
        "<TD WIDTH=\"75\" VALIGN=TOP> <FONT FACE=\"Arial, Helvetica, Monaco\" FONT COLOR=#0000FF>\r\n"
        " 3 \r\n")));
    EXPECT_TRUE(page.contains(
        QStringLiteral("\r\nList of top 100 played songs (list will be shorter if fewer than 100 songs "
                       "have been played!) - ") +
        today() + QStringLiteral("\r\n")));
}

// Names holding markup, apostrophes and the library's doubled "&" come out as text.
TEST_F(ReportPages, NamesAreTextOnEveryPage) {
    // Each name carries markup and apostrophes. In the artist name the doubled "&" comes out as
    // one escaped "&"; in the genre both ampersands are kept.
    addTracks({{"O'Brien && Co", "<b>x</b> Björk", 4, "<i>Rock</i> 'n' Roll && more", "<script>"}});
    form1& main = start();
    setArtists(main, {{QStringLiteral("<b>x</b> & O'Brien && Co"), QStringLiteral("4")}});

    const struct {
        std::function<bool()> write;
        const char* page;
        const char* name;
    } cases[] = {
        {app::topartistspage, "topartists.htm", "&lt;b&gt;x&lt;/b&gt; &amp; O'Brien &amp; Co"},
        {app::topgenrespage, "topgenres.htm", "&lt;i&gt;Rock&lt;/i&gt; 'n' Roll &amp;&amp; more"},
        {app::topsongspage, "topsongs.htm", "&lt;b&gt;x&lt;/b&gt; Björk  (O'Brien &amp; Co)"},
        {app::albumspage, "albums.htm", "O'Brien &amp; Co - &lt;script&gt;"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.write()) << c.page;
        const QString page = pageText(QString::fromLatin1(c.page));
        const QList<Row> rows = rowsOf(page);
        ASSERT_EQ(rows.size(), 1) << c.page;
        EXPECT_EQ(rows[0].name, QString::fromUtf8(c.name)) << c.page;
        // No raw tag from the library may appear anywhere on the page.
        for (const char* tag : {"<b>", "<i>", "<script>"})
            EXPECT_FALSE(page.contains(QString::fromLatin1(tag))) << c.page;
    }
}

TEST_F(ReportPages, ArtistsPageListsThePlayedArtistsOfTheMainWindowLists) {
    addTracks({{"A", "One", 1}});
    form1& main = start();
    QList<std::pair<QString, QString>> forty;
    for (int i = 0; i < 40; ++i)
        forty.append({QStringLiteral("Artist %1").arg(i), QString::number(100 - i)});
    const struct {
        const char* what;
        QList<std::pair<QString, QString>> artists;
        QStringList shown;
    } cases[] = {
        {"five played",
         {{"E", "9"}, {"D", "7"}, {"C", "5"}, {"B", "3"}, {"A", "1"}},
         {"E", "D", "C", "B", "A"}},
        {"third unplayed", {{"C", "5"}, {"B", "4"}, {"A", "0"}, {"Z", "3"}}, {"C", "B"}},
        {"second unreadable", {{"C", "5"}, {"B", "many"}, {"A", "3"}}, {"C"}},
        {"first unplayed", {{"A", "0"}}, {}},
    };
    for (const auto& c : cases) {
        setArtists(main, c.artists);
        ASSERT_TRUE(app::topartistspage()) << c.what;
        const QList<Row> rows = rowsOf(pageText(QStringLiteral("topartists.htm")));
        EXPECT_EQ(names(rows), c.shown) << c.what;
        for (int i = 0; i < rows.size(); ++i) {
            // Rows are numbered from 1, and each value is the play count text exactly as it
            // appears in the list.
            EXPECT_EQ(rows[i].n, i + 1) << c.what;
            EXPECT_EQ(rows[i].value, c.artists[i].second) << c.what;
        }
    }

    // Forty artists are cut to thirty rows. opened holds five pages in all: four cases and this
    // one.
    setArtists(main, forty);
    ASSERT_TRUE(app::topartistspage());
    const QList<Row> rows = rowsOf(pageText(QStringLiteral("topartists.htm")));
    ASSERT_EQ(rows.size(), 30);
    EXPECT_EQ(rows.last().name, QStringLiteral("Artist 29"));
    EXPECT_EQ(rows.last().n, 30);
    EXPECT_EQ(opened.size(), 5);
}

TEST_F(ReportPages, PagesWithNothingToListWriteAndOpenNothing) {
    addTracks({{"A", "One", 1}});
    form1& main = start();
    main.Artistcount->Clear();
    main.ListAlbums->Clear();

    // With empty lists these two writers return false, write no file and open nothing.
    EXPECT_FALSE(app::topartistspage());
    EXPECT_FALSE(app::albumspage());

    EXPECT_FALSE(QFile::exists(pagePath(QStringLiteral("topartists.htm"))));
    EXPECT_FALSE(QFile::exists(pagePath(QStringLiteral("albums.htm"))));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ReportPages, SongsPageListsAtMostTheHundredMostPlayed) {
    QList<Track> tracks;
    // Plays run from 0 to 119 and the titles are padded to three digits, so the top hundred go
    // from T119 down to T020.
    for (int i = 0; i < 120; ++i)
        tracks.append({QStringLiteral("A"), QStringLiteral("T%1").arg(i, 3, 10, QChar(u'0')), i});
    tracks.append({QStringLiteral("A"), QStringLiteral("Never"), QVariant()});
    addTracks(tracks);
    start();

    ASSERT_TRUE(app::topsongspage());

    const QList<Row> rows = rowsOf(pageText(QStringLiteral("topsongs.htm")));
    ASSERT_EQ(rows.size(), 100);
    EXPECT_EQ(rows.first().name, QStringLiteral("T119  (A)"));
    EXPECT_EQ(rows.first().value, QStringLiteral(" 119 "));
    EXPECT_EQ(rows.last().name, QStringLiteral("T020  (A)"));
    EXPECT_EQ(rows.last().n, 100);
}

TEST_F(ReportPages, SongsPageListsACountOfNoughtButNoUnplayedTrack) {
    // A count of 0 is listed after 2, but a track with no count is left out.
    addTracks({{"A", "Seven", 7}, {"A", "Unplayed", QVariant()}, {"B", "Nought", 0}, {"B", "Two", 2}});
    start();

    ASSERT_TRUE(app::topsongspage());

    const QList<Row> rows = rowsOf(pageText(QStringLiteral("topsongs.htm")));
    EXPECT_EQ(names(rows), (QStringList{"Seven  (A)", "Two  (B)", "Nought  (B)"}));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].value, QStringLiteral(" 0 "));
}

// A later run replaces the whole page, never appends to it.
TEST_F(ReportPages, SecondRunReplacesThePage) {
    addTracks({{"A", "One", 1}, {"A", "Two", 2}, {"A", "Three", 3}});
    start();
    ASSERT_TRUE(app::topsongspage());
    // The library is emptied between the two runs, so only B's track remains.
    emptyLibrary();
    addTracks({{"B", "Only", 5}});

    ASSERT_TRUE(app::topsongspage());

    const QString page = pageText(QStringLiteral("topsongs.htm"));
    EXPECT_EQ(names(rowsOf(page)), QStringList{"Only  (B)"});
    EXPECT_EQ(page.count(QStringLiteral("<BODY")), 1);
    EXPECT_TRUE(page.endsWith(QStringLiteral(" </P></BODY>\r\n")));
}

TEST_F(ReportPages, PageThatCannotBeWrittenIsReportedAndNotOpened) {
    addTracks({{"A", "One", 1}});
    start();
    // A folder in the page's place: the page cannot take its name.
    ASSERT_TRUE(QDir().mkpath(pagePath(QStringLiteral("topsongs.htm"))));
    prompter->answerMsgBox(prompts::vbOK);

    EXPECT_FALSE(app::topsongspage());

    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_TRUE(prompter->prompts()[0].text.contains(pagePath(QStringLiteral("topsongs.htm"))));
    EXPECT_EQ(prompter->prompts()[0].buttons, prompts::vbExclamation);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QFileInfo(pagePath(QStringLiteral("topsongs.htm"))).isDir());
}

// A colour that is no number drops the lines that carry it; the rest of the page stays.
TEST_F(ReportPages, UnusableColourDropsItsLines) {
    addTracks({{"A", "One", 1, "Rock"}});
    startColoured();
    // A panel colour that is not a number drops every line that carries it: the head table, the
    // number-cell table, the name table and the value table. The page then goes straight from BODY
    // to the logo, and the rows can still be read.
    app::panelcolour = QStringLiteral("teal");

    ASSERT_TRUE(app::topgenrespage());

    const QString page = pageText(QStringLiteral("topgenres.htm"));
    for (const char* line : {"<TABLE WIDTH=\"598\"", "<TR><TD WIDTH=\"75\" VALIGN=TOP><P><TABLE",
                             "</TD></TR></TABLE></TD><TD WIDTH=\"450\"", "<TABLE WIDTH=\"100%\" BGCOLOR = "})
        EXPECT_FALSE(page.contains(QString::fromLatin1(line))) << line;
    EXPECT_TRUE(page.startsWith(QStringLiteral("<BODY bgcolor=#FF0000>\r\n<IMG SRC=")));
    EXPECT_EQ(names(rowsOf(page)), QStringList{"Rock"});
}

// Without a library the pages that are always written have their head and no rows.
TEST_F(ReportPages, PagesWithoutALibraryHaveNoRows) {
    addTracks({{"A", "One", 1, "Rock"}});
    start();
    // The library path changes only after the main window has started. Both pages are still
    // written with their head and no rows, and both are opened.
    app::dbpathvar = testenv::home() + QStringLiteral("/missing/tracks.dat");

    ASSERT_TRUE(app::topgenrespage());
    ASSERT_TRUE(app::topsongspage());

    for (const char* name : {"topgenres.htm", "topsongs.htm"}) {
        const QString page = pageText(QString::fromLatin1(name));
        EXPECT_TRUE(rowsOf(page).isEmpty()) << name;
        EXPECT_TRUE(page.endsWith(QStringLiteral("</TD></TR></TABLE><BR>\r\n </P></BODY>\r\n"))) << name;
    }
    EXPECT_EQ(opened.size(), 2);
}

} // namespace
