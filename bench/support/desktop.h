#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

namespace bench {

// A home folder of the benchmark's own, and a desktop of one 1920×1080 screen on Qt's
// offscreen platform, where windows are shown and painted as on a common screen. Made
// before the QApplication, which reads the environment it sets.
class Desktop {
public:
    Desktop() {
        const QString screen = home() + QStringLiteral("/screen.json");
        QFile config(screen);
        config.open(QIODevice::WriteOnly);
        config.write(R"({"screens":[{"name":"s","x":0,"y":0,"width":1920,"height":1080,)"
                     R"("logicalDpi":96,"logicalDpiY":96,"dpr":1}]})");
        config.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).toUtf8());
        qputenv("HOME", home().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home() + QStringLiteral("/.config")).toUtf8());
    }

    QString home() const { return folder.path(); }
    // The library where the program looks for it in a home folder.
    static QString libraryIn(const QString& home) {
        return home + QStringLiteral("/Documents/Varlow/tracks.dat");
    }
    QString library() const { return libraryIn(home()); }

private:
    QTemporaryDir folder;
};

// Waits (up to ten seconds) until a shown window is on the screen, and lets it paint.
inline void waitForExposure(QWidget& window) {
    QElapsedTimer clock;
    clock.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

} // namespace bench
