// Times the album browser on a library of 100,000 tracks in 10,000 albums with 300
// distinct covers, its 1920×1080 main window shown: (a) the album query on plain SQLite,
// (b) the album list, (c) the whole rebuild (list, grid and first page) repainted, (d) one
// page forward repainted, and (e) decoding the covers of the page shown, at the size the
// window decodes them and on the worker threads as the window does. The rebuild is held
// against the same work done plainly, the album query and the page's decoding ((a) + (e));
// the page forward against its decoding. The window is shown on an X server, and (c) and
// (d) end when the server has drawn what the window painted. The passes of the five
// alternate, each at least half a second; each figure is the median of the passes with
// their range, and the ratios, taken round by round, come last. Plain SQLite reads a copy
// of the rows whose schema names its own NOCASE, as it refuses the library's collation.
#include "app/form1.h"
#include "app/modules.h"
#include "platform/db/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/shell/shell.h"
#include "tables/song.h"

#include "bench/support/desktop.h"
#include "bench/support/library.h"
#include "bench/support/paired.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWindow>
#include <QtConcurrent/QtConcurrentMap>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int rounds = 5;
constexpr double allowedRebuild = 3;
constexpr double allowedPage = 1.5;

// The album query as plain SQLite runs it, every name read as text, on the copy of the
// rows plain SQLite can read.
int plainAlbumQuery(const QString& plain) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(plain.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, songs::albumNames().toUtf8().constData(), -1, &query, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plain SQLite cannot run the album query: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    int named = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)),
                                               sqlite3_column_bytes(query, 0));
        named += name.isEmpty() ? 0 : 1;
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return named;
}

// The cover files of the page the window shows.
QStringList shownCovers(form1& main) {
    QStringList files;
    auto library = app::openLibrary();
    for (int slot = 0; slot < main.X; ++slot) {
        const QString album = (*main.Label1)[slot]->Caption();
        auto row = album.isEmpty() ? nullptr : library->OpenRecordset(songs::albumCover(album));
        if (row && !row->eof()) files << row->text(0);
    }
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_browser <program folder>\n");
        return 2;
    }
    const bench::Desktop desktop;
    QApplication application(argc, argv);
    shell::setProgramFolder(QString::fromLocal8Bit(argv[1]));

    const QStringList covers = bench::writeCovers(desktop.home() + QStringLiteral("/covers"));
    QElapsedTimer building;
    building.start();
    if (!bench::makeLibrary(desktop.library(), covers)) {
        std::fprintf(stderr, "could not build the library\n");
        return 1;
    }
    std::printf("library: %d tracks in %d albums, %lld covers, built in %.0f ms\n",
                bench::albumCount * bench::tracksPerAlbum, bench::albumCount,
                static_cast<long long>(covers.size()), building.nsecsElapsed() / 1e6);

    form1& main = forms::get<form1>();
    main.show();
    bench::waitForExposure(main);
    std::printf("main window: %d cover slots, shown\n", main.X);

    const QString library = desktop.library();
    const QString plain = desktop.home() + QStringLiteral("/plain.dat");
    if (!bench::copyForPlain(library, plain)) return 1;
    const auto query = bench::timed([&plain] { plainAlbumQuery(plain); });
    const auto lister = bench::timed([&main] { main.albumlister(); });
    const auto rebuild = bench::timed([&main] {
        main.unloader();
        main.repaint();
        bench::syncWithScreen();
    });
    const auto page = [&main] {
        // The walk through the pages starts again before it runs out of albums.
        if (main.albumx + main.X >= main.ListAlbums->ListCount()) main.albumx = 0;
        QElapsedTimer clock;
        clock.start();
        main.Image3_Click();
        main.repaint();
        bench::syncWithScreen();
        return clock.nsecsElapsed() / 1e9;
    };
    const auto decode = [&main] {
        const QStringList files = shownCovers(main);
        const int side =
            std::max((*main.Image1)[0]->width(), main.ImagePic->width()) * main.devicePixelRatio();
        QElapsedTimer clock;
        clock.start();
        const std::vector<std::optional<QImage>> decoded =
            QtConcurrent::blockingMapped<std::vector<std::optional<QImage>>>(
                files, [side](const QString& file) { return forms::LoadImage(file, QSize(side, side)); });
        return clock.nsecsElapsed() / 1e9;
    };
    const std::vector<bench::Passes> seconds =
        bench::interleaved(rounds, {query, lister, rebuild, page, decode});
    const QStringList shown = shownCovers(main);
    std::printf("page shown: %lld distinct covers in %d slots\n",
                static_cast<long long>(QSet<QString>(shown.begin(), shown.end()).size()), main.X);

    std::printf("(a) album query, plain SQLite: %s\n", bench::milliseconds(seconds[0], 1).c_str());
    std::printf("(b) albumlister:               %s\n", bench::milliseconds(seconds[1], 1).c_str());
    std::printf("(c) unloader, repainted:       %s\n", bench::milliseconds(seconds[2], 1).c_str());
    std::printf("(d) page forward, repainted:   %s\n", bench::milliseconds(seconds[3], 1).c_str());
    std::printf("(e) decode the page's covers:  %s\n", bench::milliseconds(seconds[4], 1).c_str());
    const bench::Passes rebuildRatio = seconds[2] / (seconds[0] + seconds[4]);
    const bench::Passes pageRatio = seconds[3] / seconds[4];
    std::printf("(c)/((a)+(e)) = %s (target <= %.1f)\n", bench::ratio(rebuildRatio).c_str(), allowedRebuild);
    std::printf("(d)/(e) = %s (target <= %.1f)\n", bench::ratio(pageRatio).c_str(), allowedPage);
    forms::reset();
    return rebuildRatio.median() <= allowedRebuild && pageRatio.median() <= allowedPage ? 0 : 1;
}
