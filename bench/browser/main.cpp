// Times the album browser on a library of 100,000 tracks in 10,000 albums: the raw album
// query, the album list, the whole rebuild (list, grid and first page) of a 1920×1080
// main window, one page forward, and decoding that page's covers alone (at the size the
// window decodes them).
//
// Usage: bench_browser <program folder>   (scripts/bench-browser runs it)
#include "app/form1.h"
#include "app/modules.h"
#include "platform/db/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/shell/shell.h"

#include "bench/support/best.h"
#include "bench/support/library.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int rounds = 5;

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_browser <program folder>\n");
        return 2;
    }
    QTemporaryDir home;
    const QString screen = home.path() + QStringLiteral("/screen.json");
    QFile config(screen);
    config.open(QIODevice::WriteOnly);
    config.write(R"({"screens":[{"name":"s","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96,"logicalDpiY":96,"dpr":1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).toUtf8());
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QApplication application(argc, argv);
    shell::setProgramFolder(QString::fromLocal8Bit(argv[1]));

    const QString dataFolder = home.path() + QStringLiteral("/Documents/Varlow");
    QDir().mkpath(dataFolder);
    const QString library = dataFolder + QStringLiteral("/tracks.dat");
    QFile::copy(shell::assetPath(QStringLiteral("tracks.dat")), library);
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    const QStringList covers = bench::writeCovers(home.path());
    QElapsedTimer building;
    building.start();
    if (!bench::buildLibrary(library, covers)) {
        std::fprintf(stderr, "could not build the library\n");
        return 1;
    }
    std::printf("library: %d tracks in %d albums, built in %.0f ms\n",
                bench::albumCount * bench::tracksPerAlbum, bench::albumCount, building.nsecsElapsed() / 1e6);

    form1& main = forms::get<form1>();
    std::printf("main window: %d cover slots\n", main.X);

    const double query = 1000 * bench::best(rounds, [] {
        auto db = app::openLibrary();
        auto albums = db->OpenRecordset(QStringLiteral("SELECT Distinct DisplayName FROM Song ORDER by DisplayName Asc"));
        int count = 0;
        for (; !albums->eof(); albums->MoveNext())
            count += albums->text(0).isEmpty() ? 0 : 1;
    });
    const double lister = 1000 * bench::best(rounds, [&main] { main.albumlister(); });
    const double rebuild = 1000 * bench::best(rounds, [&main] { main.unloader(); });
    double page = 0;
    double decode = 0;
    for (int i = 0; i < rounds; ++i) {
        const int first = main.albumx;
        QElapsedTimer clock;
        clock.start();
        main.Image3_Click();
        const double pageTime = clock.nsecsElapsed() / 1e6;
        // The same page's pictures, decoded alone.
        clock.restart();
        const QSize shown = (*main.Image1)[0]->size().expandedTo(main.ImagePic->size());
        for (int slot = 0; slot < main.X; ++slot)
            forms::LoadPicture(covers[(first + slot) % bench::coverCount], shown);
        const double decodeTime = clock.nsecsElapsed() / 1e6;
        page = i == 0 ? pageTime : std::min(page, pageTime);
        decode = i == 0 ? decodeTime : std::min(decode, decodeTime);
    }

    std::printf("(a) album query:        %8.1f ms\n", query);
    std::printf("(b) albumlister:        %8.1f ms\n", lister);
    std::printf("(c) unloader:           %8.1f ms\n", rebuild);
    std::printf("(d) page forward:       %8.1f ms\n", page);
    std::printf("(e) decode page covers: %8.1f ms\n", decode);
    const double rebuildRatio = rebuild / query;
    const double pageRatio = page / decode;
    std::printf("(c)/(a) = %.2f (target <= 5)\n", rebuildRatio);
    std::printf("(d)/(e) = %.2f (target <= 1.5)\n", pageRatio);
    forms::reset();
    return rebuildRatio <= 5 && pageRatio <= 1.5 ? 0 : 1;
}
