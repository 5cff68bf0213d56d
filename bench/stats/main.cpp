// Times the statistics window and the four report pages on a library of 100,000 tracks
// in 10,000 albums by 2,500 artists, two in five tracks played: the window's fill (from
// its opening to the figures painted and drawn by the X server, covers included) against
// its queries run on plain SQLite, and each page's writing against reading the same rows on plain SQLite and
// writing them out as a file the same way. Plain SQLite reads a copy of the rows whose
// schema names its own NOCASE, as it refuses the program's collation.
// Then the window's opening on a library of the same shape ten times as large (1,000,000
// tracks by 25,000 artists, kept beside this program between runs), against its target
// of half a second. Each figure is the median of the passes with their range; the ratios
// and the target come last.
//
// Usage: bench_stats <program folder>   (scripts/bench-stats runs it)
#include "app/form1.h"
#include "app/modules.h"
#include "platform/db/database.h"
#include "platform/forms/listbox.h"
#include "platform/shell/shell.h"
#include "windows/Statistics.h"
#include "windows/reportpages.h"

#include "bench/support/desktop.h"
#include "bench/support/library.h"
#include "bench/support/paired.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int albumCount = 10000;
constexpr int largeAlbumCount = 100000;
constexpr int tracksPerAlbum = 10;
constexpr int albumsPerArtist = 4;
constexpr double allowedLargeOpen = 0.5; // seconds
constexpr int genreCount = 24;
constexpr int coverCount = 100;
constexpr int rounds = 3;
constexpr int largeOpens = 3;

QStringList writeCovers(const QString& folder) {
    QStringList covers;
    for (int i = 0; i < coverCount; ++i) {
        QImage picture(500, 500, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 360 / coverCount, 160, 200));
        QPainter painter(&picture);
        painter.setPen(QColor::fromHsv((i * 97) % 360, 200, 120));
        for (int line = 0; line < 500; line += 3 + i % 7)
            painter.drawLine(0, line, 500, 500 - line);
        painter.end();
        const QString path = folder + QStringLiteral("/cover%1.jpg").arg(i);
        picture.save(path, "JPG", 90);
        covers << path;
    }
    return covers;
}

// A small generator of our own, so that every run builds the same library.
struct Lcg {
    quint64 state = 12345;
    double next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / double(1ULL << 53);
    }
};

QString artistName(int artist) {
    // A few names carry what the pages must escape: the library's doubled "&", apostrophes.
    if (artist % 50 == 0) return QStringLiteral("Simon && Garfunkel's %1").arg(artist, 4, 10, QChar(u'0'));
    return QStringLiteral("Artist %1").arg(artist, 4, 10, QChar(u'0'));
}

// Fills a library made from the template at `library` with `albums` albums.
bool buildLibrary(const QString& library, const QStringList& covers, int albums) {
    QDir().mkpath(QFileInfo(library).path());
    QFile::remove(library);
    if (!QFile::copy(shell::assetPath(QStringLiteral("tracks.dat")), library)) return false;
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    auto db = db::Database::OpenDatabase(library);
    if (!db || !db->BeginTrans()) return false;
    auto songs = db->OpenRecordset(QStringLiteral("SELECT * FROM Song"));
    if (!songs) return false;
    Lcg random;
    for (int album = 0; album < albums; ++album) {
        const QString artist = artistName(album * 7919 % (albums / albumsPerArtist));
        const QString name = artist + QStringLiteral(" - Album %1").arg(album);
        const QString folder = QStringLiteral("/music/") + name + u'/';
        const QVariant genre =
            album % 20 == 0 ? QVariant() : QVariant(QStringLiteral("Genre %1").arg(album % genreCount));
        for (int track = 1; track <= tracksPerAlbum; ++track) {
            const double played = random.next();
            const QVariant rank = played < 0.4 ? QVariant(int(60 * played * played / 0.16)) : QVariant();
            songs->AddNew();
            songs->setField(QStringLiteral("Path"), folder + QStringLiteral("%1.mp3").arg(track));
            songs->setField(QStringLiteral("RootPath"), folder);
            songs->setField(QStringLiteral("DisplayName"), name);
            songs->setField(QStringLiteral("Title"), QStringLiteral("Track %1 of %2").arg(track).arg(album));
            songs->setField(QStringLiteral("Artist"), artist);
            songs->setField(QStringLiteral("Album"), QStringLiteral("Album %1").arg(album));
            songs->setField(QStringLiteral("Genre"), genre);
            songs->setField(QStringLiteral("TrackNo"), QStringLiteral("%1").arg(track, 2, 10, QChar(u'0')));
            songs->setField(QStringLiteral("AlbumArt"), covers[album % coverCount]);
            songs->setField(QStringLiteral("Rank"), rank);
            if (!songs->Update()) return false;
        }
    }
    return db->CommitTrans();
}

// The library read on plain SQLite, every column of every row taken as text. A query it
// cannot run ends the benchmark: a baseline that did nothing would flatter.
class Raw {
public:
    explicit Raw(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Raw() { sqlite3_close(db); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    // Runs a query with an optional text parameter; `row` sees each row and says whether
    // to go on. Returns the number of rows read.
    int rows(const char* sql, const std::function<bool(sqlite3_stmt*)>& row = {},
             const QByteArray& parameter = {}) {
        sqlite3_stmt* statement = prepared(sql);
        if (!parameter.isNull())
            sqlite3_bind_text(statement, 1, parameter.constData(), int(parameter.size()), SQLITE_STATIC);
        int count = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++count;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                text += QString::fromUtf8(value, sqlite3_column_bytes(statement, i)).toHtmlEscaped().toUtf8();
                text += "\r\n";
            }
            if (row && !row(statement)) break;
        }
        sqlite3_finalize(statement);
        return count;
    }
    // Row counting reads no values, as the statistics' counts need none.
    int count(const char* sql) {
        sqlite3_stmt* statement = prepared(sql);
        int count = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            ++count;
        sqlite3_finalize(statement);
        return count;
    }

    // Writes what was read as a page file, made durable as the program writes its pages.
    void save(const QString& path) const {
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.commit();
    }

    QByteArray text; // every value read, a line each

private:
    sqlite3_stmt* prepared(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) return statement;
        std::fprintf(stderr, "plain SQLite cannot run \"%s\": %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }

    sqlite3* db = nullptr;
};

bool notNull(sqlite3_stmt* statement, int column) {
    return sqlite3_column_type(statement, column) != SQLITE_NULL;
}

// The statistics window's queries on plain SQLite.
void rawFill(const QString& library) {
    Raw raw(library);
    std::vector<QByteArray> artists;
    raw.rows("SELECT Artist, sum(Rank) AS Goat FROM Song GROUP BY Artist ORDER BY sum(Rank) DESC LIMIT 10",
             [&](sqlite3_stmt* row) {
                 if (!notNull(row, 1)) return false;
                 artists.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
                 return true;
             });
    for (const QByteArray& artist : artists)
        raw.rows("SELECT AlbumArt FROM Song WHERE Artist = ?1 ORDER BY random() LIMIT 1", {}, artist);
    raw.count("SELECT * FROM Song");
    raw.count("SELECT DISTINCT Artist FROM Song");
    raw.count("SELECT DISTINCT DisplayName FROM Song");
    raw.rows("SELECT Title, Artist, Rank FROM Song ORDER BY Rank DESC LIMIT 30",
             [](sqlite3_stmt* row) { return notNull(row, 2); });
    raw.rows("SELECT Genre, count(1) AS cntr FROM Song GROUP BY Genre ORDER BY count(1) DESC LIMIT 5");
}

// Each page's rows read on plain SQLite and written out as a file, as the page is.
void rawArtists(const QString& library, const QString& page) {
    Raw raw(library);
    raw.rows("SELECT Artist, sum(Rank) AS Goat FROM Song GROUP BY Artist ORDER BY sum(Rank) DESC");
    raw.save(page);
}

void rawGenres(const QString& library, const QString& page) {
    Raw raw(library);
    raw.rows("SELECT Genre, count(1) AS cntr FROM Song GROUP BY Genre ORDER BY count(1) DESC");
    raw.save(page);
}

void rawAlbums(const QString& library, const QString& page) {
    Raw raw(library);
    raw.count("SELECT * FROM Song");
    raw.count("SELECT DISTINCT Artist FROM Song");
    raw.count("SELECT DISTINCT DisplayName FROM Song");
    raw.rows("SELECT DISTINCT DisplayName FROM Song");
    raw.save(page);
}

void rawSongs(const QString& library, const QString& page) {
    Raw raw(library);
    int n = 0;
    raw.rows("SELECT Title, Artist, Rank FROM Song ORDER BY Rank DESC",
             [&n](sqlite3_stmt* row) { return ++n < 100 && notNull(row, 2); });
    raw.save(page);
}

// Opens the statistics window as the menu does and times it until its figures are on the
// screen: the loading panel gone and the lists painted in its place, and drawn by the X
// server. Closing it does not count.
double windowFill(form1& main) {
    QElapsedTimer clock;
    clock.start();
    Statistics& window = Statistics::open(main);
    bench::untilShown(
        *window.List1->viewport(), [&window] { return window.Picture6->isHidden(); }, [] {});
    const double seconds = clock.nsecsElapsed() / 1e9;
    forms::Unload(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_stats <program folder>\n");
        return 2;
    }
    const bench::Desktop desktop;
    QApplication application(argc, argv);
    shell::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    shell::setOpener([](const QString&) { return true; });

    const QString library = desktop.library();
    QElapsedTimer building;
    building.start();
    const QStringList covers = writeCovers(desktop.home());
    if (!buildLibrary(library, covers, albumCount)) {
        std::fprintf(stderr, "could not build the library\n");
        return 1;
    }
    std::printf("library: %d tracks in %d albums by %d artists, built in %.0f ms\n",
                albumCount * tracksPerAlbum, albumCount, albumCount / albumsPerArtist,
                building.nsecsElapsed() / 1e6);
    const QString plain = desktop.home() + QStringLiteral("/plain.dat");
    if (!bench::copyForPlain(library, plain)) return 1;
    const QString largeLibrary =
        QCoreApplication::applicationDirPath() + QStringLiteral("/stats-library/tracks.dat");
    const auto makeLarge = [](const QString& path) {
        return buildLibrary(path, writeCovers(QFileInfo(path).path()), largeAlbumCount);
    };
    if (!bench::keptLibrary(largeLibrary, makeLarge)) {
        std::fprintf(stderr, "could not build the large library\n");
        return 1;
    }

    form1& main = forms::get<form1>();
    main.show();

    struct Measure {
        const char* what;
        bench::Paired result;
    };
    std::vector<Measure> measures;
    auto measure = [&measures](const char* what, const std::function<double()>& baseline,
                               const std::function<double()>& ours) {
        measures.push_back({what, bench::paired(rounds, baseline, ours)});
        std::printf("%-16s plain SQLite %s   Varlow %s\n", what,
                    bench::milliseconds(measures.back().result.baseline, 1).c_str(),
                    bench::milliseconds(measures.back().result.ours, 1).c_str());
        std::fflush(stdout);
    };
    measure("statistics fill", bench::timed([&] { rawFill(plain); }), [&] { return windowFill(main); });

    // The artists page is written by the window's "Top 30 Artists", which first gathers
    // every artist's plays into the main window's lists.
    Statistics& window = Statistics::open(main);
    bench::untilShown(
        *window.List1->viewport(), [&window] { return window.Picture6->isHidden(); }, [] {});
    const QString page = desktop.home() + QStringLiteral("/plain.htm");
    measure("topartists.htm", bench::timed([&] { rawArtists(plain, page); }),
            bench::timed([&] { window.Command2->click(); }));
    measure("topgenres.htm", bench::timed([&] { rawGenres(plain, page); }),
            bench::timed([] { app::topgenrespage(); }));
    measure("albums.htm", bench::timed([&] { rawAlbums(plain, page); }),
            bench::timed([] { app::albumspage(); }));
    measure("topsongs.htm", bench::timed([&] { rawSongs(plain, page); }),
            bench::timed([] { app::topsongspage(); }));

    forms::Unload(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The window opened on the large library, as the menu opens it, a few times.
    app::dbpathvar = largeLibrary;
    const bench::Passes largeOpen =
        bench::interleaved(largeOpens, {[&main] { return windowFill(main); }}, 0).front();
    app::dbpathvar = library;
    std::printf("statistics fill on %d tracks: %s\n", largeAlbumCount * tracksPerAlbum,
                bench::milliseconds(largeOpen, 1).c_str());

    bool met = true;
    for (const auto& [what, result] : measures) {
        met = met && result.ratio().median() <= 3;
        std::printf("%-16s / plain = %s (target <= 3)\n", what, bench::ratio(result.ratio()).c_str());
    }
    std::printf("statistics fill on %d tracks = %.2f s (target <= %.1f s)\n",
                largeAlbumCount * tracksPerAlbum, largeOpen.median(), allowedLargeOpen);
    forms::reset();
    return met && largeOpen.median() <= allowedLargeOpen ? 0 : 1;
}
