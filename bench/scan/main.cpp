// Times the full rescan of a tree of 20,000 tagged MP3 files against its limit: a plain
// loop that lists the same tree and reads each file's tags through the tag layer. Prints
// both rates and their ratio (at least 0.7 passes), then the time the main window takes
// to its first paint on the library the rescan made.
//
// Usage: bench_scan <program folder> <tree>   (scripts/bench-scan makes the tree and runs it)
#include "app/form1.h"
#include "library/tagscan.h"
#include "platform/db/database.h"
#include "platform/forms/form.h"
#include "platform/media/clockbackend.h"
#include "platform/media/defaultbackend.h"
#include "platform/prompts/prompts.h"
#include "platform/prompts/scriptedprompter.h"
#include "platform/shell/shell.h"
#include "platform/tags/tagcomponent.h"

#include "bench/support/best.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

namespace {

constexpr int rounds = 3;
constexpr double requiredRatio = 0.7;

// The limit: list the tree and read every MP3 file's tags, keeping the values.
int readTree(const QString& tree) {
    tags::TagComponent component;
    std::array<QString, 16> values;
    QObject::connect(&component, &tags::TagComponent::ReadTags,
                     [&values](int index, const QString&, const QString&, const QString& value) {
                         values[static_cast<std::size_t>(index) % values.size()] = value;
                     });
    int files = 0;
    QDirIterator entries(tree, {QStringLiteral("*.mp3")}, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        component.ReadAttributes(entries.next());
        ++files;
    }
    return files;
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

// Milliseconds from loading the main window to its first paint.
double firstPaint() {
    class PaintWatch : public QObject {
    public:
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    } watch;
    QElapsedTimer clock;
    clock.start();
    form1& main = forms::get<form1>();
    main.installEventFilter(&watch);
    main.show();
    while (!watch.painted && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_scan <program folder> <tree>\n");
        return 2;
    }
    QTemporaryDir home;
    const QString screen = home.path() + QStringLiteral("/screen.json");
    QFile config(screen);
    config.open(QIODevice::WriteOnly);
    config.write(
        R"({"screens":[{"name":"s","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96,"logicalDpiY":96,"dpr":1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).toUtf8());
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QApplication application(argc, argv);
    shell::setProgramFolder(QFile::decodeName(argv[1]));
    media::setBackendFactory([] { return std::make_unique<media::ClockBackend>(); });
    prompts::ScriptedPrompter& prompter = prompts::installScripted();
    const QString tree = QFile::decodeName(argv[2]);

    const QString library = home.path() + QStringLiteral("/Documents/Varlow/tracks.dat");
    if (!prepareLibrary(library)) {
        std::fprintf(stderr, "could not make the library\n");
        return 1;
    }
    const int files = readTree(tree); // also warms the file system's cache
    if (files == 0) {
        std::fprintf(stderr, "no MP3 files in %s\n", qPrintable(tree));
        return 1;
    }

    tagscan& scanner = forms::get<tagscan>();
    scanner.textpath->setText(tree);
    long catalogued = 0;
    const double scan = bench::best(rounds, [&] {
        scanner.cmdSelectFile_Click();
        catalogued = scanner.trackCount;
    });
    const int rows = songCount(library);
    const double limit = bench::best(rounds, [&] { readTree(tree); });
    if (catalogued != files || rows != files || !prompter.prompts().empty()) {
        std::fprintf(stderr, "the rescan catalogued %ld files into %d rows of %d (%zu messages)\n",
                     catalogued, rows, files, prompter.prompts().size());
        return 1;
    }

    const double scanRate = files / scan;
    const double limitRate = files / limit;
    const double ratio = scanRate / limitRate;
    std::printf("tree: %d files\n", files);
    std::printf("full rescan:            %8.0f files/s (%.2f s)\n", scanRate, scan);
    std::printf("list and read the tags: %8.0f files/s (%.2f s)\n", limitRate, limit);
    std::printf("rescan/limit = %.2f (target >= %.1f)\n", ratio, requiredRatio);

    forms::reset();
    std::printf("main window, first paint on %d tracks: %.0f ms\n", rows, firstPaint());
    forms::reset();
    return ratio >= requiredRatio ? 0 : 1;
}
