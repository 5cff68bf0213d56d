// Times random play and the top-100 list on the benchmark library (100,000 tracks in
// 10,000 albums) in a 1920×1080 main window on show, the player on the virtual clock:
// (a) 1,000 random picks (RandomSub: the pick, the album's query, its cover shown large,
//     the track list and the track started);
// (b) the same albums' query ("SELECT path, AlbumArt, Title, Skip FROM Song where
//     DisplayName = …") through the db layer, each on the library opened for it, as the
//     pick does;
// (c) the same albums' covers decoded with plain Qt at the large cover's size, the other
//     work a pick cannot leave out;
// (d) the top-100 list's fill (20,000 tracks counted);
// (e) its query with plain SQLite, reading the rows the list takes through the library's
//     index on Rank, as the fill does.
// The picks' passes alternate with their query's and decoding's; the fill's passes alternate
// with its query's, each running for half a second or more. Each side's best pass counts.
//
// Usage: bench_jukebox <program folder>   (scripts/bench-jukebox runs it)
#include "app/form1.h"
#include "app/modules.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/media/clockbackend.h"
#include "platform/media/defaultbackend.h"
#include "platform/prompts/scriptedprompter.h"
#include "platform/shell/shell.h"

#include "bench/support/desktop.h"
#include "bench/support/library.h"
#include "bench/support/paired.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int picks = 1000;
constexpr int passes = 5;
constexpr int queryRounds = 4; // (b) goes over the picked albums this many times a pass

double seconds(const QElapsedTimer& clock) {
    return clock.nsecsElapsed() / 1e9;
}

// One album's tracks as the pick reads them, on the library opened for the query.
int rawAlbumQuery(const QString& album) {
    auto library = app::openLibrary();
    auto tracks = library->OpenRecordset(
        QStringLiteral("SELECT path, AlbumArt, Title, Skip FROM Song where DisplayName = '") +
        app::SqlQuote(album) + u'\'');
    int read = 0;
    for (; !tracks->eof(); tracks->MoveNext())
        for (int field = 0; field < 4; ++field)
            read += tracks->text(field).size();
    return read;
}

// The top-100 query with plain SQLite: the rows up to the hundredth or the first never played.
int rawTop100(const QString& library) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(library.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT Title, DisplayName, path, Rank from Song Order by Rank desc", -1,
                       &statement, nullptr);
    QStringList entries;
    QStringList paths;
    while (entries.size() < 100 && sqlite3_step(statement) == SQLITE_ROW &&
           sqlite3_column_int64(statement, 3) != 0) {
        entries << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) +
                       QStringLiteral(" - ") +
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
        paths << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return static_cast<int>(entries.size());
}

// One album's cover as the large cover shows it, with plain Qt.
int rawCover(const QString& path, const QSize& size) {
    QImageReader reader(path);
    reader.setScaledSize(size);
    return reader.read().width();
}

QString albumArt(const QString& album) {
    auto library = app::openLibrary();
    auto row = library->OpenRecordset(QStringLiteral("SELECT AlbumArt FROM Song where DisplayName = '") +
                                      app::SqlQuote(album) + u'\'');
    return row->text(0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_jukebox <program folder>\n");
        return 2;
    }
    const bench::Desktop desktop;
    QApplication application(argc, argv);
    shell::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    media::setBackendFactory([] { return std::make_unique<media::ClockBackend>(); });
    prompts::installScripted();

    const QString dataFolder = desktop.home() + QStringLiteral("/Documents/Varlow");
    QDir().mkpath(dataFolder);
    const QString library = dataFolder + QStringLiteral("/tracks.dat");
    QFile::copy(shell::assetPath(QStringLiteral("tracks.dat")), library);
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    if (!bench::buildLibrary(library, bench::writeCovers(desktop.home()))) {
        std::fprintf(stderr, "could not build the library\n");
        return 1;
    }
    // One track in five has been played, up to 60 times.
    db::Database::OpenDatabase(library)->Execute(
        QStringLiteral("UPDATE Song SET Rank = (ID * 7919) % 60 + 1 WHERE ID % 5 = 0"));
    std::printf("library: %d tracks in %d albums, %d of them played\n",
                bench::albumCount * bench::tracksPerAlbum, bench::albumCount,
                bench::albumCount * bench::tracksPerAlbum / 5);

    form1& main = forms::get<form1>();
    main.show();
    QApplication::processEvents();
    main.Mode = QStringLiteral("Shuffle");

    double pick = 1e12;
    double raw = 1e12;
    double decode = 1e12;
    int checksum = 0;
    for (int pass = 0; pass < passes; ++pass) {
        QStringList albums;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < picks; ++i) {
            main.RandomSub();
            albums << main.LblPlaying->Caption();
        }
        pick = std::min(pick, seconds(clock));
        QApplication::processEvents();

        clock.restart();
        for (int round = 0; round < queryRounds; ++round)
            for (const QString& album : albums)
                checksum += rawAlbumQuery(album);
        raw = std::min(raw, seconds(clock) / queryRounds);

        QStringList covers;
        for (const QString& album : albums)
            covers << albumArt(album);
        const QSize shown = main.ImagePic->size();
        clock.restart();
        for (const QString& cover : covers)
            checksum += rawCover(cover, shown);
        decode = std::min(decode, seconds(clock));
    }
    const bench::Paired fills =
        bench::paired(passes, bench::timed([&] { checksum += rawTop100(library); }), [&main] {
            QElapsedTimer clock;
            clock.start();
            main.top100fill();
            const double filled = seconds(clock);
            QApplication::processEvents();
            return filled;
        });
    if (main.SongsTidy->ListCount() != 100 || checksum == 0) {
        std::fprintf(stderr, "the top-100 list holds %d entries\n", main.SongsTidy->ListCount());
        return 1;
    }

    std::printf("(a) %d random picks:         %8.1f ms (%.2f ms a pick)\n", picks, pick * 1000, pick);
    std::printf("(b) their albums' query:       %8.1f ms\n", raw * 1000);
    std::printf("(c) their covers decoded:      %8.1f ms\n", decode * 1000);
    std::printf("(d) a top-100 fill:            %8.2f ms\n", fills.ours * 1000);
    std::printf("(e) its query:                 %8.2f ms\n", fills.baseline * 1000);
    const double pickRatio = pick / raw;
    const double sameWorkRatio = pick / (raw + decode);
    const double fillRatio = fills.ratio();
    std::printf(
        "(a)/(b) = %.2f (no target: a pick also decodes its cover, which the query alone does not)\n",
        pickRatio);
    std::printf("(a)/((b)+(c)) = %.2f (target <= 3)\n", sameWorkRatio);
    std::printf("(d)/(e) = %.2f (target <= 2)\n", fillRatio);
    forms::reset();
    return sameWorkRatio <= 3 && fillRatio <= 2 ? 0 : 1;
}
