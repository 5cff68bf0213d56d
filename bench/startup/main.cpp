// Times the program's start: from starting its process to the first page of covers shown
// on a 1920×1080 screen of an X server, on libraries of 1,000, 10,000, 100,000 and
// 1,000,000 tracks (the browser benchmark's library at those sizes, kept beside this
// program between runs), and its peak resident memory at each size once the window has
// settled. The passes of the sizes alternate, each starting the program again until half
// a second has gone by; each figure is the median of the passes with their range, and the
// ratios, taken round by round, come last.
//
// The program started is this one with --probe: the program's own start (its main) with a
// watch that notes the moment the last cover of the first page has been painted and drawn
// by the server, and reports it with the peak memory two seconds later.
//
// Usage: bench_startup <program folder>   (scripts/bench-startup runs it)
#include "app/form1.h"
#include "platform/forms/controls.h"
#include "platform/shell/shell.h"

#include "bench/support/desktop.h"
#include "bench/support/library.h"
#include "bench/support/paired.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int rounds = 5;
const int trackCounts[] = {1000, 10000, 100000, 1000000};
// The targets: start at 100,000 and at 1,000,000 tracks against 1,000, and the peak memory
// at 1,000,000 against 1,000.
constexpr double allowed100k = 1.2;
constexpr double allowed1M = 1.5;
constexpr double allowedMemory = 1.2;
// How long after the first page the window is taken to have settled (the rest of the
// start-up's work done) when its peak memory is read.
constexpr int settleMs = 2000;

qint64 now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The peak resident memory of this process, in kB.
long peakMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Reports, once the last cover of the first page has been painted and drawn, the moment,
// and once the window has settled the peak memory, on standard output, and ends the
// process there.
class FirstPage : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported) {
            reported = true;
            // After the whole window's paint, of which the cover's is a part.
            QTimer::singleShot(0, [] {
                bench::syncWithScreen();
                const qint64 shown = now();
                QTimer::singleShot(settleMs, [shown] {
                    std::printf("shown %lld %ld\n", static_cast<long long>(shown), peakMemory());
                    std::fflush(stdout);
                    std::_Exit(0);
                });
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool reported = false;
};

// The program's start, as its main does it, watched.
int probe(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varlow"));
    shell::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    form1& main = forms::get<form1>();
    FirstPage watch;
    (*main.Image1)[std::max(main.X - 1, 0)]->installEventFilter(&watch);
    main.show();
    QTimer::singleShot(60000, [] { std::_Exit(3); });
    return QApplication::exec();
}

struct Start {
    double seconds = 0;
    long peakKb = 0;
};

Start start(const QString& home, const QString& programFolder) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 started = now();
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe"), programFolder});
    program.waitForFinished(90000);
    const QList<QByteArray> report = program.readAllStandardOutput().trimmed().split(' ');
    if (report.size() != 3 || report[0] != "shown") {
        std::fprintf(stderr, "the program did not show its first page (exit %d)\n", program.exitCode());
        std::exit(1);
    }
    return {(report[1].toLongLong() - started) / 1e9, report[2].toLong()};
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--probe") return probe(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup <program folder>\n");
        return 2;
    }
    const bench::Desktop desktop;
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    QStringList homes;
    {
        QApplication application(argc, argv);
        shell::setProgramFolder(programFolder);
        const QString kept = QCoreApplication::applicationDirPath() + QStringLiteral("/startup-libraries");
        const QStringList covers = bench::keptCovers(kept + QStringLiteral("/covers"));
        for (const int tracks : trackCounts) {
            const QString home = kept + QStringLiteral("/%1").arg(tracks);
            const auto make = [&covers, tracks](const QString& library) {
                return bench::makeLibrary(library, covers, tracks / bench::tracksPerAlbum);
            };
            if (!bench::keptLibrary(bench::Desktop::libraryIn(home), make)) {
                std::fprintf(stderr, "could not build the library of %d tracks\n", tracks);
                return 1;
            }
            homes << home;
        }
    }
    QCoreApplication application(argc, argv);

    std::vector<long> peakKb(homes.size(), 0);
    std::vector<std::function<double()>> starts;
    for (qsizetype i = 0; i < homes.size(); ++i) {
        starts.push_back([&, i] {
            const Start once = start(homes[i], programFolder);
            peakKb[size_t(i)] = std::max(peakKb[size_t(i)], once.peakKb);
            return once.seconds;
        });
    }
    const std::vector<bench::Passes> seconds = bench::interleaved(rounds, starts);
    for (std::size_t i = 0; i < seconds.size(); ++i)
        std::printf("start to the first page, %7d tracks: %s, peak resident memory %4.0f MB\n",
                    trackCounts[i], bench::milliseconds(seconds[i], 0).c_str(), peakKb[i] / 1024.0);
    const bench::Passes ratio100k = seconds[2] / seconds[0];
    const bench::Passes ratio1M = seconds[3] / seconds[0];
    const double memory = double(peakKb[3]) / double(peakKb[0]);
    std::printf("start(100k)/start(1k) = %s (target <= %.1f)\n", bench::ratio(ratio100k).c_str(),
                allowed100k);
    std::printf("start(1M)/start(1k) = %s (target <= %.1f)\n", bench::ratio(ratio1M).c_str(), allowed1M);
    std::printf("peak memory(1M)/peak memory(1k) = %.2f (target <= %.1f)\n", memory, allowedMemory);
    return ratio100k.median() <= allowed100k && ratio1M.median() <= allowed1M && memory <= allowedMemory ? 0
                                                                                                         : 1;
}
