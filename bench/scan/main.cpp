// Times the scanner's "SCAN" against its limit, at 5,000 and 20,000 MP3 files, as a new
// user meets it and as later rescans do: the first scan of a fresh copy of the tree, which
// writes the albums' cover files, and the full rescan of a tree that has them. Each runs
// with the scanner and main windows shown on an X server, from the click on "SCAN" to the
// status line painted with "Library complete - Tracks catalogued: …" and drawn by the
// server (the main window rebuilt on the new library within it). The limit is a plain
// TagLib loop that lists the same tree and reads each file's tags as MPEG::File reads them
// without audio properties (title, artist, album, genre, year, track, comment and the
// first picture). For the first scan both sides read a fresh copy, made and synced before
// their timed part, so both meet files that were just written out; each rescan of either
// side starts with the disk synced. The passes of the two alternate, the limit's first,
// each at least half a second; each figure is the median of the passes with their range,
// the ratios come last, and the exit status is 1 when a ratio's median at 20,000 files
// misses its target (at 5,000 they show what the scan's fixed part costs).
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

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

constexpr int rescanRounds = 7;
constexpr int firstScanRounds = 3; // each pass copies the tree
constexpr double rescanTarget = 0.9;
constexpr double firstScanTarget = 0.75;
constexpr int treeSizes[] = {5000, 20000};
constexpr int judgedFiles = 20000; // the trees the targets hold for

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
    bench::waitForExposure(window);
}

// Whether a scan made the file: the covers and the .hidden lists, and the files the covers
// are written in first. A fresh copy leaves them out, as a tree that was never scanned.
bool madeByScan(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    return name.starts_with("ZZZ_") || name == ".hidden" || name.ends_with(".part");
}

void copyTree(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        const std::filesystem::path target = to / entry.path().filename();
        if (entry.is_directory())
            copyTree(entry.path(), target);
        else if (!madeByScan(entry.path()))
            std::filesystem::copy_file(entry.path(), target);
    }
}

// Fresh copies of the trees, each made and synced to disk before the timed part of a pass.
// They are all removed only when the benchmark ends: a file system that has just deleted
// many files is slow to make new ones for a while, and the scan's covers would pay for
// the copies removed before them.
class FreshCopies {
public:
    explicit FreshCopies(const QString& trees)
        : folder(QFile::encodeName(trees + QStringLiteral("/fresh")).toStdString()) {
        std::filesystem::remove_all(folder);
    }
    ~FreshCopies() { std::filesystem::remove_all(folder); }
    FreshCopies(const FreshCopies&) = delete;
    FreshCopies& operator=(const FreshCopies&) = delete;

    // `work` on a fresh copy of `tree`; the seconds that count of it, as `work` says.
    std::function<double()> around(const QString& tree, std::function<double(const QString&)> work) {
        return [this, tree, work = std::move(work)] {
            const std::filesystem::path copy = folder / std::to_string(++made);
            copyTree(QFile::encodeName(tree).toStdString(), copy);
            ::sync();
            return work(QFile::decodeName(copy.c_str()));
        };
    }

private:
    std::filesystem::path folder;
    int made = 0;
};

struct Result {
    int files = 0;
    bench::Paired rescan;
    bench::Paired firstScan;
};

// The scan page afresh, as a user comes back to it for another scan: the scanner closed
// ("Done" leaves the page as the scan left it, SCAN disabled), then "Add new Music" on the
// main window and "Rebuild Library"; SCAN is enabled once the window is active again.
// Nullptr (after saying why) when it is not within ten seconds.
tagscan* openScanPage(form1& main) {
    if (forms::isLoaded<tagscan>()) {
        forms::Unload(forms::get<tagscan>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    main.mnuaddnew->trigger();
    tagscan& scanner = forms::get<tagscan>();
    scanner.Command21->click();
    bench::waitForExposure(scanner);
    QElapsedTimer clock;
    clock.start();
    while (!scanner.cmdSelectFile->isEnabled() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (scanner.cmdSelectFile->isEnabled()) return &scanner;
    std::fprintf(stderr, "the scan page's SCAN stayed disabled\n");
    return nullptr;
}

// One click on "SCAN" for `tree` on the scan page opened afresh, timed from the click until
// the status line shows the library complete; the files it catalogued, or -1 when the
// status never showed that.
double scan(form1& main, const QString& tree, long& catalogued) {
    catalogued = -1;
    tagscan* scanner = openScanPage(main);
    if (!scanner) return 0;
    scanner->textpath->setText(tree);
    QElapsedTimer clock;
    clock.start();
    const bool shown = bench::untilShown(
        *scanner->Text3,
        [scanner] { return scanner->Text3->text().startsWith(QLatin1String("Library complete")); },
        [scanner] { scanner->cmdSelectFile->click(); });
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (shown) catalogued = scanner->trackCount;
    return seconds;
}

// Whether the scan catalogued every file the limit read into a row of its own, with no
// message; says why not.
bool complete(const QString& what, long catalogued, const Read& read, const QString& library,
              const prompts::ScriptedPrompter& prompter) {
    const int rows = songCount(library);
    if (read.files > 0 && catalogued == read.files && rows == read.files && prompter.prompts().empty())
        return true;
    std::fprintf(stderr, "%s: the scan catalogued %ld files into %d rows of %ld (%zu messages)\n",
                 qPrintable(what), catalogued, rows, read.files, prompter.prompts().size());
    return false;
}

// Both sides on one tree, the first scan on fresh copies of it; nullopt (after saying
// why) when a scan did not catalogue every file the limit read.
std::optional<Result> measure(form1& main, const QString& tree, FreshCopies& copies, const QString& library,
                              const prompts::ScriptedPrompter& prompter) {
    Read read;
    long catalogued = 0;
    const auto limit = [&read](const QString& folder) {
        return bench::timed([&] { read = plainRead(QFile::encodeName(folder).toStdString()); })();
    };
    const auto ours = [&main, &catalogued](const QString& folder) { return scan(main, folder, catalogued); };
    Result result;
    result.firstScan = bench::paired(firstScanRounds, copies.around(tree, limit), copies.around(tree, ours));
    if (!complete(QStringLiteral("first scan of a copy of ") + tree, catalogued, read, library, prompter))
        return std::nullopt;

    ours(tree); // the tree gets the covers that a rescan finds
    // Each rescan of either side starts with what earlier passes wrote (the copies, the
    // covers, a library) on the disk, so that neither pays for the other's writes.
    const auto quiet = [](std::function<double()> work) {
        return [work = std::move(work)] {
            ::sync();
            return work();
        };
    };
    result.rescan = bench::paired(
        rescanRounds, quiet([&] { return limit(tree); }), quiet([&] { return ours(tree); }));
    if (!complete(QStringLiteral("rescan of ") + tree, catalogued, read, library, prompter))
        return std::nullopt;
    result.files = static_cast<int>(read.files);
    return result;
}

void printFigures(const char* what, int files, const bench::Paired& seconds) {
    std::printf("  %-28s %8.0f files/s, %s\n", what, files / seconds.ours.median(),
                bench::milliseconds(seconds.ours, 0).c_str());
    std::printf("  %-28s %8.0f files/s, %s\n",
                "plain TagLib list and read:", files / seconds.baseline.median(),
                bench::milliseconds(seconds.baseline, 0).c_str());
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
    // The windows as a user has them during a scan: the main window, and over it the
    // scanner's scan page, opened afresh for each scan.
    form1& main = forms::get<form1>();
    showAndWait(main);

    struct Ratios {
        int files;
        bench::Passes firstScan;
        bench::Passes rescan;
    };
    std::vector<Ratios> ratios;
    FreshCopies copies(trees);
    for (const int size : treeSizes) {
        const QString tree = trees + QStringLiteral("/%1").arg(size);
        const std::optional<Result> result = measure(main, tree, copies, desktop.library(), prompter);
        if (!result) return 1;
        std::printf("tree of %d files:\n", result->files);
        printFigures("first scan of a fresh copy:", result->files, result->firstScan);
        printFigures("full rescan:", result->files, result->rescan);
        // The rates' ratios: the limit's time over the scan's.
        ratios.push_back({result->files, result->firstScan.baseline / result->firstScan.ours,
                          result->rescan.baseline / result->rescan.ours});
    }
    forms::reset();
    bool met = true;
    for (const Ratios& ratio : ratios) {
        // The targets are for the scan's rate, on a tree of a collection's size; on a small
        // tree the fixed part of a scan (the main window shown locked, then rebuilt and
        // repainted, and the new library put in place: about 20 ms) weighs more.
        const bool judged = ratio.files >= judgedFiles;
        const auto target = [judged](double value) {
            return judged ? QString::asprintf("target >= %.2f", value).toStdString() : std::string("no target");
        };
        std::printf("first scan/limit at %d files = %s (%s)\n", ratio.files, bench::ratio(ratio.firstScan).c_str(),
                    target(firstScanTarget).c_str());
        std::printf("rescan/limit at %d files = %s (%s)\n", ratio.files, bench::ratio(ratio.rescan).c_str(),
                    target(rescanTarget).c_str());
        if (judged)
            met = met && ratio.firstScan.median() >= firstScanTarget && ratio.rescan.median() >= rescanTarget;
    }
    return met ? 0 : 1;
}
