#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <xcb/xcb.h>

namespace bench {

// A home folder of the benchmark's own, and the windows shown on an X server, where a
// window costs what it costs a user: scripts/bench-display gives one (a 1920×1080 screen
// with a window manager) when none is. Made before the QApplication, which reads the
// environment it sets; without a display the benchmark ends here.
class Desktop {
public:
    Desktop() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            std::fprintf(stderr, "no X display: run the benchmark through its script (scripts/bench-*)\n");
            std::exit(2);
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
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

// Waits until the X server has carried out every request sent to it: what the program
// painted is on the screen.
inline void syncWithScreen() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return;
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Does `act` (a user's click, say) and runs the event loop until `widget` has been painted
// while `showsResult` held and the X server has drawn it: the time a user waits to see the
// result. False when that did not happen within `timeoutMs`.
inline bool untilShown(QWidget& widget, const std::function<bool()>& showsResult,
                       const std::function<void()>& act, int timeoutMs = 600000) {
    QEventLoop loop;
    class Watch : public QObject {
    public:
        Watch(QEventLoop& loop, const std::function<bool()>& showsResult)
            : loop(loop), showsResult(showsResult) {}
        bool acted = false;
        bool painted = false;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            // The loop ends once the paint pass this event belongs to is over, the
            // window's backing store sent to the server at its end.
            if (event->type() == QEvent::Paint && acted && !painted && showsResult()) {
                painted = true;
                loop.quit();
            }
            return QObject::eventFilter(watched, event);
        }

    private:
        QEventLoop& loop;
        const std::function<bool()>& showsResult;
    } watch(loop, showsResult);
    const QPointer<QWidget> watched(&widget);
    widget.installEventFilter(&watch);
    QTimer::singleShot(0, &loop, [&] {
        watch.acted = true;
        act();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (watched) watched->removeEventFilter(&watch);
    syncWithScreen();
    return watch.painted;
}

} // namespace bench
