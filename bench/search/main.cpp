// Times the search window's "Find" on a library of 100,000 tracks in 10,000 albums, for a
// common word in the titles and in the artists, against the same query read raw through
// the database layer. The window is shown and each search runs until its hits are on
// screen; the two sides run in alternating passes of at least half a second each.
//
// Usage: bench_search <program folder>   (scripts/bench-search runs it)
#include "app/form1.h"
#include "app/modules.h"
#include "platform/db/database.h"
#include "platform/forms/listbox.h"
#include "platform/shell/shell.h"
#include "tables/song.h"
#include "windows/Searchform.h"

#include "bench/support/desktop.h"
#include "bench/support/best.h"
#include "bench/support/paired.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <sqlite3.h>

#include <array>
#include <cstdio>

namespace {

constexpr int albumCount = 10000;
constexpr int tracksPerAlbum = 10;
constexpr int rounds = 3;

const std::array<const char*, 20> words = {"Love", "Night", "Blue",  "Road",   "Heart", "Rain",  "City",
                                           "Fire", "River", "Dream", "Summer", "Home",  "Light", "Time",
                                           "Song", "Girl",  "Moon",  "Dance",  "Gold",  "Wild"};

QString word(unsigned seed) {
    return QString::fromLatin1(words[seed % words.size()]);
}

// Titles of three words (about one in seven holds "Love"); half the artists start with "The".
bool buildLibrary(const QString& library) {
    auto db = db::Database::OpenDatabase(library);
    if (!db || !db->BeginTrans()) return false;
    auto songs = db->OpenRecordset(QStringLiteral("SELECT * FROM Song"));
    if (!songs) return false;
    unsigned state = 12345;
    const auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 8; };
    for (int album = 0; album < albumCount; ++album) {
        const QString artist = (album % 2 ? QStringLiteral("The ") : QString()) + word(next()) + u' ' +
                               word(next()) + QStringLiteral("s %1").arg(album);
        const QString albumName = word(next()) + u' ' + word(next());
        const QString name = artist + QStringLiteral(" - ") + albumName;
        const QString folder = QStringLiteral("/music/") + name + u'/';
        for (int track = 1; track <= tracksPerAlbum; ++track) {
            const QString title = word(next()) + u' ' + word(next()) + u' ' + word(next());
            songs->AddNew();
            songs->setField(QStringLiteral("Path"),
                            folder + QStringLiteral("%1. ").arg(track) + title + ".mp3");
            songs->setField(QStringLiteral("RootPath"), folder);
            songs->setField(QStringLiteral("DisplayName"), name);
            songs->setField(QStringLiteral("Title"), title);
            songs->setField(QStringLiteral("Artist"), artist);
            songs->setField(QStringLiteral("Album"), albumName);
            songs->setField(QStringLiteral("Genre"), QStringLiteral("Genre %1").arg(album % 20));
            songs->setField(QStringLiteral("TrackNo"), QStringLiteral("%1").arg(track, 2, 10, QChar(u'0')));
            songs->setField(QStringLiteral("AlbumArt"), QStringLiteral("No Picture"));
            if (!songs->Update()) return false;
        }
    }
    return db->CommitTrans();
}

// Hits of the plain SQLite query that does the same search with its own LIKE; a
// reference for what the database layer costs, not one side of a ratio.
int plainHits(sqlite3* db, const QString& column, const QString& word) {
    const QByteArray sql =
        ("SELECT DisplayName, Title, Path FROM Song WHERE " + column + " LIKE '%" + word + "%'").toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) return -1;
    int hits = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        hits += sqlite3_column_text(statement, 0) && sqlite3_column_text(statement, 2) ? 1 : 0;
    sqlite3_finalize(statement);
    return hits;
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

    const QString dataFolder = desktop.home() + QStringLiteral("/Documents/Varlow");
    QDir().mkpath(dataFolder);
    const QString library = dataFolder + QStringLiteral("/tracks.dat");
    QFile::copy(shell::assetPath(QStringLiteral("tracks.dat")), library);
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    if (!buildLibrary(library)) {
        std::fprintf(stderr, "could not build the library\n");
        return 1;
    }
    std::printf("library: %d tracks in %d albums\n", albumCount * tracksPerAlbum, albumCount);

    form1& mainWindow = forms::get<form1>();
    mainWindow.show();
    Searchform& search = Searchform::open(mainWindow);
    QCoreApplication::processEvents();

    struct Kind {
        const char* label;
        QString kind;
        QString column;
        QString text;
    };
    const Kind kinds[] = {{"titles holding \"love\"", QStringLiteral("Search Tracks"),
                           QStringLiteral("Title"), QStringLiteral("love")},
                          {"artists holding \"the\"", QStringLiteral("Search Artists"),
                           QStringLiteral("Artist"), QStringLiteral("the")}};
    sqlite3* plain = nullptr;
    sqlite3_open_v2(library.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr);
    std::vector<double> ratios;
    for (const Kind& k : kinds) {
        search.Combo1->setCurrentText(k.kind);
        search.Text3->setText(k.text);
        const QString sql = songs::search(k.column, k.text);
        int hits = 0;
        int rawHits = 0;
        const bench::Paired timing =
            bench::paired(rounds, bench::timed([&sql, &rawHits] {
                              auto db = app::openLibrary();
                              auto rows = db->OpenRecordset(sql);
                              rawHits = 0;
                              for (; !rows->eof(); rows->MoveNext()) {
                                  const QString line = rows->text(1) + QStringLiteral(" - ") + rows->text(0);
                                  rawHits += line.isEmpty() || rows->text(2).isEmpty() ? 0 : 1;
                              }
                          }),
                          bench::timed([&search, &hits] {
                              search.Command1_Click();
                              QCoreApplication::processEvents();
                              hits = search.List3->ListCount();
                          }));
        if (hits != rawHits) std::fprintf(stderr, "the window found %d, the raw query %d\n", hits, rawHits);
        int plainCount = 0;
        const double plainTime =
            bench::best(rounds, [&] { plainCount = plainHits(plain, k.column, k.text); });
        std::printf(
            "%-24s %6d hits: Find %7.1f ms, raw query %7.1f ms (plain SQLite LIKE: %d hits, %.1f ms)\n",
            k.label, hits, timing.ours * 1000, timing.baseline * 1000, plainCount, plainTime * 1000);
        ratios.push_back(timing.ratio());
    }
    sqlite3_close(plain);
    bool met = true;
    for (size_t i = 0; i < ratios.size(); ++i) {
        std::printf("Find/raw (%s) = %.2f (target <= 2)\n", kinds[i].label, ratios[i]);
        met = met && ratios[i] <= 2;
    }
    forms::reset();
    return met ? 0 : 1;
}
