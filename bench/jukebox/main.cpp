// Times random play and the top-100 list on a library of 1,000,000 tracks in 100,000
// albums (kept beside this program between runs), in a main window shown on an X server,
// the player on the virtual clock:
// (a) 1,000 random picks (RandomSub: the pick, the album's query, its cover shown large,
//     the track list and the track started);
// (b) the same albums' query ("SELECT path, AlbumArt, Title, Skip FROM Song where
//     DisplayName = …") through the db layer, each on the library opened for it, as the
//     pick does;
// (c) the same albums' covers decoded with plain Qt at the large cover's size, the other
//     work a pick cannot leave out;
// (d) the top-100 list as the user meets it: from the click on "Play Top 100 Songs" to the
//     list painted with its hundred tracks and drawn by the server (the grid rebuilt for
//     the playlist mode within it), against an absolute target;
// (e) its query with plain SQLite, reading the rows the list takes through the library's
//     index on Rank, for comparison.
// The picks' passes alternate with their query's and decoding's; the click's passes
// alternate with its query's, each running for half a second or more. Each figure is the
// median of the passes with their range.
//
// Usage: bench_jukebox <program folder>   (scripts/bench-jukebox runs it)
#include "app/form1.h"
#include "app/modules.h"
#include "platform/db/database.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/media/clockbackend.h"
#include "platform/media/defaultbackend.h"
#include "platform/prompts/scriptedprompter.h"
#include "platform/shell/shell.h"

#include "bench/support/desktop.h"
#include "bench/support/library.h"
#include "bench/support/paired.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int picks = 1000;
constexpr int passes = 5;
constexpr int queryRounds = 4; // (b) goes over the picked albums this many times a pass
constexpr int albums = 100000;
constexpr double allowedTop100 = 0.25; // seconds from the click to the list on screen

double seconds(const QElapsedTimer& clock) {
    return clock.nsecsElapsed() / 1e9;
}

// The library of a million tracks, one in five played up to 60 times, kept beside this
// program; false when it cannot be made.
bool keptLibrary(const QString& library) {
    const QString kept = QFileInfo(library).path();
    return bench::keptLibrary(library, [&kept](const QString& file) {
        return bench::makeLibrary(file, bench::keptCovers(kept + QStringLiteral("/covers")), albums) &&
               db::Database::OpenDatabase(file)->Execute(
                   QStringLiteral("UPDATE Song SET Rank = (ID * 7919) % 60 + 1 WHERE ID % 5 = 0"));
    });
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

    const QString kept =
        QCoreApplication::applicationDirPath() + QStringLiteral("/jukebox-library/tracks.dat");
    const QString library = desktop.library();
    QDir().mkpath(QFileInfo(library).path());
    if (!keptLibrary(kept) || !QFile::copy(kept, library)) {
        std::fprintf(stderr, "could not build the library\n");
        return 1;
    }
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    std::printf("library: %d tracks in %d albums, %d of them played\n", albums * bench::tracksPerAlbum,
                albums, albums * bench::tracksPerAlbum / 5);

    form1& main = forms::get<form1>();
    main.show();
    bench::waitForExposure(main);
    main.Mode = QStringLiteral("Shuffle");

    bench::Passes pick, raw, decode;
    int checksum = 0;
    for (int pass = 0; pass < passes; ++pass) {
        QStringList picked;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < picks; ++i) {
            main.RandomSub();
            picked << main.LblPlaying->Caption();
        }
        pick.figures.push_back(seconds(clock));
        QApplication::processEvents();

        clock.restart();
        for (int round = 0; round < queryRounds; ++round)
            for (const QString& album : picked)
                checksum += rawAlbumQuery(album);
        raw.figures.push_back(seconds(clock) / queryRounds);

        QStringList covers;
        for (const QString& album : picked)
            covers << albumArt(album);
        const QSize shown = main.ImagePic->size();
        clock.restart();
        for (const QString& cover : covers)
            checksum += rawCover(cover, shown);
        decode.figures.push_back(seconds(clock));
    }
    const bench::Paired top100 = bench::paired(
        passes, bench::timed([&] { checksum += rawTop100(library); }), bench::timed([&main] {
            bench::untilShown(
                *main.SongsTidy->viewport(), [&main] { return main.SongsTidy->ListCount() == 100; },
                [&main] { main.mnutop100->trigger(); });
        }));
    if (main.SongsTidy->ListCount() != 100 || checksum == 0) {
        std::fprintf(stderr, "the top-100 list holds %d entries\n", main.SongsTidy->ListCount());
        return 1;
    }

    std::printf("(a) %d random picks:         %s\n", picks, bench::milliseconds(pick, 1).c_str());
    std::printf("(b) their albums' query:       %s\n", bench::milliseconds(raw, 1).c_str());
    std::printf("(c) their covers decoded:      %s\n", bench::milliseconds(decode, 1).c_str());
    std::printf("(d) top 100, click to painted: %s\n", bench::milliseconds(top100.ours, 1).c_str());
    std::printf("(e) its query, plain SQLite:   %s\n", bench::milliseconds(top100.baseline, 2).c_str());
    const bench::Passes sameWorkRatio = pick / (raw + decode);
    std::printf("(a)/(b) = %s (no target: a pick also decodes its cover, which the query alone does not)\n",
                bench::ratio(pick / raw).c_str());
    std::printf("(a)/((b)+(c)) = %s (target <= 3)\n", bench::ratio(sameWorkRatio).c_str());
    std::printf("(d) = %.0f ms (target <= %.0f ms)\n", top100.ours.median() * 1000, allowedTop100 * 1000);
    forms::reset();
    return sameWorkRatio.median() <= 3 && top100.ours.median() <= allowedTop100 ? 0 : 1;
}
