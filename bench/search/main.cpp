// Times the library's text queries against plain SQLite doing the same work on the same
// rows, at 100,000 and 1,000,000 tracks (ten to an album, twenty genres), the main window
// shown on an X server:
//   - the genre switch: the user's choice of a genre in the main window's genre menu, until
//     the grid has been repainted with that genre's albums and drawn by the server, against
//     plain SQLite's "WHERE Genre = '…'" through its own index on Genre;
//   - a title search: the search window's query for a common word (songs::search through
//     the database layer, rows read as the window reads them), against plain SQLite's
//     built-in "LIKE '%…%'" over the same rows.
// Plain SQLite is the sqlite3 library called directly, on a copy of the rows in a file of
// the same schema under SQLite's own NOCASE collation; it opens the file, runs the query
// and reads every row into QStrings. The passes alternate, each at least half a second;
// each figure is the median of the passes with their range. At 100,000 tracks the search
// window's "Find" is also timed, from the click to its hits painted, against its query
// read raw through the database layer.
//
// Usage: bench_search <program folder>   (scripts/bench-search runs it)
#include "app/form1.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/forms/caption.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/menuarray.h"
#include "platform/shell/shell.h"
#include "tables/song.h"
#include "windows/Searchform.h"

#include "bench/support/desktop.h"
#include "bench/support/paired.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int tracksPerAlbum = 10;
constexpr int genreCount = 20;
constexpr int rounds = 5;

const char* const words = "('Love'), ('Night'), ('Blue'), ('Road'), ('Heart'), ('Rain'), ('City'), ('Fire'), "
                          "('River'), ('Dream'), ('Summer'), ('Home'), ('Light'), ('Time'), ('Song'), "
                          "('Girl'), ('Moon'), ('Dance'), ('Gold'), ('Wild')";
const char* const genres = "('Rock'), ('Pop'), ('Jazz'), ('Blues'), ('Folk'), ('Country'), ('Soul'), "
                           "('Funk'), ('Reggae'), ('Punk'), ('Metal'), ('Disco'), ('House'), ('Techno'), "
                           "('Ambient'), ('Gospel'), ('Swing'), ('Opera'), ('Chanson'), ('Latin')";
const char* const searched = "love";

// Tracks of three-word titles (about one in seven holds "Love"), albums of ten tracks, and
// half the artists starting with "The"; the same rows in every file it fills.
QString fillText(int tracks) {
    return QStringLiteral(
               "INSERT INTO Song (Path, RootPath, DisplayName, Title, Artist, Album, Genre, TrackNo, "
               "AlbumArt) "
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1), "
               "w(k, word) AS (SELECT row_number() OVER () - 1, column1 FROM (VALUES %2)), "
               "g(k, genre) AS (SELECT row_number() OVER () - 1, column1 FROM (VALUES %3)), "
               "t AS (SELECT i, i / %4 AS album, "
               "  (SELECT word FROM w WHERE k = (i * 7 + i / 3) % 20) || ' ' || "
               "  (SELECT word FROM w WHERE k = (i * 13 + 5) % 17) || ' ' || "
               "  (SELECT word FROM w WHERE k = (i * 3 + i / 7) % 19) AS title FROM n), "
               "a AS (SELECT i, album, title, "
               "  CASE album % 2 WHEN 1 THEN 'The ' ELSE '' END || (SELECT word FROM w WHERE k = album % 20) "
               "|| "
               "  's ' || album AS artist, "
               "  (SELECT word FROM w WHERE k = (album * 11) % 20) || ' ' || "
               "  (SELECT word FROM w WHERE k = (album * 3 + 1) % 20) AS name FROM t) "
               "SELECT '/music/' || artist || '/' || name || '/' || (i % %4 + 1) || '. ' || title || '.mp3', "
               "  '/music/' || artist || '/' || name || '/', artist || ' - ' || name, title, artist, name, "
               "  (SELECT genre FROM g WHERE k = album % %5), substr('0' || (i % %4 + 1), -2), 'No Picture' "
               "FROM "
               "a")
        .arg(tracks)
        .arg(QLatin1String(words), QLatin1String(genres))
        .arg(tracksPerAlbum)
        .arg(genreCount);
}

bool fillLibrary(const QString& library, int tracks) {
    auto db = db::Database::OpenDatabase(library);
    QString error;
    if (db && db->Execute(fillText(tracks), &error)) return true;
    std::fprintf(stderr, "could not fill the library: %s\n", qPrintable(error));
    return false;
}

// The program's schema under SQLite's own NOCASE, as plain SQLite can read and write it.
bool fillPlain(const QString& file, int tracks) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    const QString schema =
        QString::fromUtf8(db::schemaSql).replace(QStringLiteral("VARLOW_NOCASE"), QStringLiteral("NOCASE"));
    const bool filled =
        sqlite3_exec(db, schema.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, fillText(tracks).toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!filled) std::fprintf(stderr, "could not fill the plain file: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return filled;
}

// Opens the file, runs the query and reads the first `columns` columns of every row.
int plainRows(const QString& file, const QByteArray& sql, int columns) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
    QList<QStringList> read(columns);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i)
            read[i] << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                                         sqlite3_column_bytes(statement, i));
        ++rows;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

int layerRows(const QString& library, const QString& sql, int columns) {
    auto db = db::Database::OpenDatabase(library);
    auto rows = db ? db->OpenRecordset(sql) : nullptr;
    QList<QStringList> read(columns);
    int count = 0;
    for (; rows && !rows->eof(); rows->MoveNext()) {
        for (int i = 0; i < columns; ++i)
            read[i] << rows->text(i);
        ++count;
    }
    return count;
}

struct Ratio {
    QString label;
    bench::Passes value;
    double target;
};

// The main window on the program's library, shown, and its genre menu filled as a click
// on the genre banner fills it.
form1& showMainWindow() {
    form1& main = forms::get<form1>();
    main.show();
    bench::waitForExposure(main);
    main.Label4_Click();
    main.mnujbgenre->hide();
    return main;
}

// The user's choice of the next genre in the main window's genre menu, until the grid has
// been repainted with that genre's albums; the albums listed.
int switchGenre(form1& main, int& next) {
    const int index = 1 + next++ % main.mnuglist->UBound();
    bool chosen = false;
    // Slot 0 stays while the grid is rebuilt, and is painted with the rest of the page.
    bench::untilShown(
        *(*main.Label1)[0], [&chosen] { return chosen; },
        [&] {
            main.mnuglist_Click(index);
            chosen = true;
        });
    return main.ListAlbums->ListCount();
}

// The genre switch and the title search at one size, against plain SQLite; the main window
// shows the library at `library`, the program's own.
void measure(const QString& library, const QString& plain, int tracks, QList<Ratio>& ratios) {
    form1& main = showMainWindow();
    QStringList names;
    for (int index = 1; index <= main.mnuglist->UBound(); ++index)
        names << forms::shownCaption(main.mnuglist->Caption(index));
    int ourGenre = 0, plainGenre = 0, ourAlbums = 0, plainAlbums = 0;
    const bench::Paired genre =
        bench::paired(rounds, bench::timed([&] {
                          const QString name = names[plainGenre++ % names.size()];
                          plainAlbums = plainRows(plain,
                                                  "SELECT DISTINCT DisplayName FROM Song WHERE Genre = '" +
                                                      name.toUtf8() + "' ORDER BY DisplayName",
                                                  1);
                      }),
                      bench::timed([&] { ourAlbums = switchGenre(main, ourGenre); }));
    forms::reset();
    int ourHits = 0, plainHits = 0;
    const bench::Paired search = bench::paired(
        rounds, bench::timed([&] {
            plainHits = plainRows(
                plain,
                QByteArray("SELECT DisplayName, Title, Path FROM Song WHERE Title LIKE '%") + searched + "%'",
                3);
        }),
        bench::timed([&] { ourHits = layerRows(library, songs::search("Title", searched), 3); }));
    if (ourAlbums != plainAlbums || ourHits != plainHits)
        std::fprintf(stderr, "different rows: %d and %d albums, %d and %d hits\n", ourAlbums, plainAlbums,
                     ourHits, plainHits);
    std::printf("%7d tracks: genre switch, grid repainted %s (%d albums), plain indexed query %s\n", tracks,
                bench::milliseconds(genre.ours).c_str(), ourAlbums,
                bench::milliseconds(genre.baseline).c_str());
    std::printf("%7d tracks: title search %s (%d hits), plain built-in LIKE %s\n", tracks,
                bench::milliseconds(search.ours).c_str(), ourHits,
                bench::milliseconds(search.baseline).c_str());
    ratios.append({QStringLiteral("genre switch / plain, %1 tracks").arg(tracks), genre.ratio(), 2});
    ratios.append({QStringLiteral("title search / plain LIKE, %1 tracks").arg(tracks), search.ratio(), 1.5});
}

// The search window's "Find" for a common word, by title and by artist, from the click to
// the hits painted, against its query read raw through the database layer.
void measureWindow(const QString& library, QList<Ratio>& ratios) {
    form1& mainWindow = forms::get<form1>();
    mainWindow.show();
    Searchform& search = Searchform::open(mainWindow);
    bench::waitForExposure(search);
    struct Kind {
        const char* label;
        QString kind;
        QString column;
        QString text;
    };
    const Kind kinds[] = {{"titles", QStringLiteral("Search Tracks"), QStringLiteral("Title"), "love"},
                          {"artists", QStringLiteral("Search Artists"), QStringLiteral("Artist"), "the"}};
    for (const Kind& k : kinds) {
        search.Combo1->setCurrentText(k.kind);
        search.Text3->setText(k.text);
        const QString sql = songs::search(k.column, k.text);
        int hits = 0;
        const bench::Paired timing = bench::paired(
            rounds, bench::timed([&sql, &library] { layerRows(library, sql, 3); }), bench::timed([&] {
                search.List3->Clear();
                QCoreApplication::processEvents();
                bench::untilShown(
                    *search.List3->viewport(), [&search] { return search.List3->ListCount() > 0; },
                    [&search] { search.Command1_Click(); });
                hits = search.List3->ListCount();
            }));
        std::printf(" 100000 tracks: Find in %s, hits painted %s (%d hits), raw query %s\n", k.label,
                    bench::milliseconds(timing.ours, 1).c_str(), hits,
                    bench::milliseconds(timing.baseline, 1).c_str());
        ratios.append(
            {QStringLiteral("Find / raw query (%1), 100000 tracks").arg(k.label), timing.ratio(), 2});
    }
    forms::reset();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_search <program folder>\n");
        return 2;
    }
    const bench::Desktop desktop;
    QApplication application(argc, argv);
    shell::setProgramFolder(QString::fromLocal8Bit(argv[1]));

    QList<Ratio> ratios;
    for (const int tracks : {100000, 1000000}) {
        // Each size in turn is the program's library, where its main window finds it.
        const QString library = desktop.library();
        const QString plain = desktop.home() + QStringLiteral("/plain-%1.dat").arg(tracks);
        QDir().mkpath(QFileInfo(library).path());
        QFile::copy(shell::assetPath(QStringLiteral("tracks.dat")), library);
        QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
        if (!fillLibrary(library, tracks) || !fillPlain(plain, tracks)) return 1;
        measure(library, plain, tracks, ratios);
        if (tracks == 100000) measureWindow(library, ratios);
        QFile::remove(library);
        QFile::remove(plain);
    }
    bool met = true;
    for (const Ratio& ratio : ratios) {
        std::printf("%s = %s (target <= %.1f)\n", qPrintable(ratio.label), bench::ratio(ratio.value).c_str(),
                    ratio.target);
        met = met && ratio.value.median() <= ratio.target;
    }
    return met ? 0 : 1;
}
