// Times the full rescan of a collection against its limit, at 5,000 and 20,000 MP3 files:
// the scanner's "SCAN" with the scanner and main windows shown, from the click to the main
// window rebuilt on the new library, against a plain TagLib loop that lists the same tree
// and reads each file's tags as MPEG::File reads them without audio properties (title,
// artist, album, genre, year, track, comment and the first picture). The passes of the two
// alternate, the limit's first, each at least half a second; the ratios come last.
//
// Usage: bench_scan <program folder> <trees>   (scripts/bench-scan makes the trees and runs it)
#include "app/form1.h"
#include "library/tagscan.h"
#include "platform/db/database.h"
#include "platform/forms/form.h"
#include "platform/media/clockbackend.h"
#include "platform/media/defaultbackend.h"
#include "platform/prompts/prompts.h"
#include "platform/prompts/scriptedprompter.h"
#include "platform/shell/shell.h"

#include "bench/support/desktop.h"
#include "bench/support/paired.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QWindow>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int rounds = 5;
constexpr double requiredRatio = 0.8;
constexpr int treeSizes[] = {5000, 20000};

// What the limit read, so that no read can be left out.
struct Read {
    long files = 0;
    long long characters = 0;
    long long pictureBytes = 0;
};

// The limit: list the tree and read every MP3 file's tags through plain TagLib.
Read plainRead(const std::filesystem::path& tree) {
    Read read;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".mp3") continue;
        TagLib::MPEG::File file(entry.path().c_str(), false);
        if (const TagLib::Tag* tag = file.tag()) {
            read.characters += tag->title().size() + tag->artist().size() + tag->album().size() +
                               tag->genre().size() + tag->comment().size() + (tag->year() ? 4 : 0) +
                               (tag->track() ? 2 : 0);
        }
        if (TagLib::ID3v2::Tag* tag = file.ID3v2Tag()) {
            const auto pictures = tag->frameListMap().find("APIC");
            if (pictures != tag->frameListMap().end() && !pictures->second.isEmpty())
                read.pictureBytes +=
                    static_cast<TagLib::ID3v2::AttachedPictureFrame*>(pictures->second.front())
                        ->picture()
                        .size();
        }
        ++read.files;
    }
    return read;
}

// A library with one track, so the main window opens without its first-run greeting.
bool prepareLibrary(const QString& library) {
    QDir().mkpath(QFileInfo(library).path());
    QFile::remove(library);
    if (!QFile::copy(shell::assetPath(QStringLiteral("tracks.dat")), library)) return false;
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    auto db = db::Database::OpenDatabase(library);
    return db &&
           db->Execute(QStringLiteral("INSERT INTO Song (Path, DisplayName) VALUES ('/none.mp3', 'None')"));
}

int songCount(const QString& library) {
    auto db = db::Database::OpenDatabase(library);
    auto rows = db ? db->OpenRecordset(QStringLiteral("SELECT count(*) FROM Song")) : nullptr;
    return rows && !rows->eof() ? rows->text(0).toInt() : -1;
}

void showAndWait(QWidget& window) {
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

struct Result {
    int files = 0;
    bench::Paired seconds;
};

// Both sides on one tree; nullopt (after saying why) when the rescan did not catalogue
// every file the limit read.
std::optional<Result> measure(const QString& tree, const QString& library,
                              const prompts::ScriptedPrompter& prompter) {
    tagscan& scanner = forms::get<tagscan>();
    scanner.textpath->setText(tree);
    Read read;
    long catalogued = 0;
    const auto limit = bench::timed([&] { read = plainRead(QFile::encodeName(tree).toStdString()); });
    const auto rescan = bench::timed([&] {
        scanner.cmdSelectFile_Click();
        // A user's click returns to the event loop, which then deletes the controls that
        // the main window's rebuild let go; called from outside any event loop, the click
        // leaves that to the benchmark, which does it within the rescan's time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        catalogued = scanner.trackCount;
    });
    const bench::Paired seconds = bench::paired(rounds, limit, rescan);
    const int rows = songCount(library);
    if (read.files == 0 || catalogued != read.files || rows != read.files || !prompter.prompts().empty()) {
        std::fprintf(stderr, "%s: the rescan catalogued %ld files into %d rows of %ld (%zu messages)\n",
                     qPrintable(tree), catalogued, rows, read.files, prompter.prompts().size());
        return std::nullopt;
    }
    return Result{static_cast<int>(read.files), seconds};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_scan <program folder> <trees>\n");
        return 2;
    }
    const bench::Desktop desktop;
    QApplication application(argc, argv);
    shell::setProgramFolder(QFile::decodeName(argv[1]));
    media::setBackendFactory([] { return std::make_unique<media::ClockBackend>(); });
    const prompts::ScriptedPrompter& prompter = prompts::installScripted();
    const QString trees = QFile::decodeName(argv[2]);

    if (!prepareLibrary(desktop.library())) {
        std::fprintf(stderr, "could not make the library\n");
        return 1;
    }
    // The windows as a user has them during a scan: the main window, and the scanner's
    // scan page over it.
    showAndWait(forms::get<form1>());
    tagscan& scanner = forms::get<tagscan>();
    scanner.showScanPage();
    showAndWait(scanner);

    std::vector<std::pair<int, double>> ratios;
    for (const int size : treeSizes) {
        const QString tree = trees + QStringLiteral("/%1").arg(size);
        const std::optional<Result> result = measure(tree, desktop.library(), prompter);
        if (!result) return 1;
        std::printf("tree of %d files:\n", result->files);
        std::printf("  full rescan:                 %8.0f files/s (%.2f s)\n",
                    result->files / result->seconds.ours, result->seconds.ours);
        std::printf("  plain TagLib list and read:  %8.0f files/s (%.2f s)\n",
                    result->files / result->seconds.baseline, result->seconds.baseline);
        // The rates' ratio: the limit's time over the rescan's.
        ratios.emplace_back(result->files, 1 / result->seconds.ratio());
    }
    forms::reset();
    bool met = true;
    for (const auto& [files, ratio] : ratios) {
        std::printf("rescan/limit at %d files = %.2f (target >= %.1f)\n", files, ratio, requiredRatio);
        met = met && ratio >= requiredRatio;
    }
    return met ? 0 : 1;
}
