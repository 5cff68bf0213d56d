#include "tests/support/uitest.h"

#include "app/form1.h"
#include "platform/forms/form.h"
#include "player/Form3.h"
#include "tests/support/heapinuse.h"

#include <QAction>
#include <QCoreApplication>
#include <QPixmapCache>
#include <QThreadPool>

#include <cstdio>
#include <functional>

namespace {

class SteadyMemory : public UiTest {
protected:
    // Turns the event loop until the window opened has painted and filled itself, then
    // closes every window but the main one as the user does, and lets them go. The
    // threads that gathered a window's figures end too, and with them the library
    // connection each keeps for its next query: one a thread, which goes when the idle
    // thread does.
    static void openAndClose(form1& main, const std::function<void()>& open) {
        open();
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        for (forms::Form* window : forms::loadedForms())
            if (window != &main) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThreadPool::globalInstance()->waitForDone();
    }
};

// Each window opened and closed a hundred times keeps nothing once closed: a program left
// running for days opens them again and again.
TEST_F(SteadyMemory, WindowsOpenedAgainAndAgainKeepNothing) {
    prepareLibrary();
    for (int album = 0; album < 12; ++album)
        for (int track = 0; track < 3; ++track)
            addSong({QStringLiteral("Band %1 - Album").arg(album), QStringLiteral("Track %1").arg(track),
                     QStringLiteral("0%1").arg(track + 1), QStringLiteral("Rock")});
    form1& main = forms::get<form1>();
    main.show();
    QCoreApplication::processEvents();

    struct Window {
        const char* name;
        std::function<void()> open;
    };
    const Window windows[] = {
        {"Statistics", [&] { main.mnustats->trigger(); }},
        {"Searchform", [&] { main.mnusearch->trigger(); }},
        {"Genres", [&] { main.mnugenreplay->trigger(); }},
        {"Help", [&] { main.mnuhelp->trigger(); }},
        {"Options", [&] { main.mnuOpt->trigger(); }},
        {"tagscan", [&] { main.mnuaddnew->trigger(); }},
        {"Form3", [&] { forms::get<Form3>().showAlbum(QStringLiteral("Band 1 - Album"), &main); }},
    };
    // The style draws each new window's frames and buttons into Qt's picture cache under
    // names of that window's own, which the cache keeps up to its limit: a bounded growth
    // of Qt's, which would hide what the windows themselves keep.
    const int cacheLimit = QPixmapCache::cacheLimit();
    QPixmapCache::setCacheLimit(0);
    for (const Window& window : windows) {
        const long grown = testenv::heapGrowth(10, 100, [&] { openAndClose(main, window.open); });
        std::printf("%s: heap grown over 100 openings: %ld bytes\n", window.name, grown);
        // A few hundred bytes an opening move the heap's own bookkeeping of the threads
        // that come and go; a window that kept its pictures or controls keeps far more.
        EXPECT_LT(grown, 256 * 1024) << window.name;
    }
    QPixmapCache::setCacheLimit(cacheLimit);
}

} // namespace
