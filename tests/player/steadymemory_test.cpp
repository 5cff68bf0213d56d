#include "tests/player/playertest.h"

#include "app/form1.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "tests/support/heapinuse.h"
#include "tests/support/testenv.h"

#include <QColor>
#include <QDir>
#include <QImage>

#include <cstdio>

namespace {

// A jukebox plays for days: what one track's end and the random refill after it take
// must all be given back.
class SteadyMemory : public PlayerTest {};

TEST_F(SteadyMemory, JukeboxRefillsKeepNothing) {
    // Albums of covers of their own, each shown large as its track starts.
    constexpr int albums = 40;
    QDir().mkpath(testenv::home() + QStringLiteral("/covers"));
    for (int album = 0; album < albums; ++album) {
        const QString cover = testenv::home() + QStringLiteral("/covers/%1.jpg").arg(album);
        QImage picture(120, 120, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(album * 9, 200, 200));
        ASSERT_TRUE(picture.save(cover));
        for (int track = 0; track < 4; ++track)
            addTrack(QStringLiteral("Band %1 - Album").arg(album), QStringLiteral("Track %1").arg(track),
                     QStringLiteral("0%1").arg(track + 1), cover);
    }
    setSetting(QStringLiteral("v15"), QStringLiteral("True")); // the queue refills at random
    form1& main = start();
    main.show();
    main.mnujukebox->trigger();
    clickAlbum(main, QStringLiteral("Band 0 - Album"));
    main.SongsTidy->setListIndex(0);
    main.queueListedTrack();
    settle();

    const long grown = testenv::heapGrowth(500, 3000, [&] {
        finishTrack();
        ASSERT_EQ(main.Jukelist->ListCount(), 1);
    });
    std::printf("heap grown over 3,000 refills: %ld bytes\n", grown);
    // Under a sixth of a kilobyte a refill: a table growing once moves it by a hundred
    // kilobytes, a picture or a row kept at each refill by megabytes.
    EXPECT_LT(grown, 512 * 1024);
}

} // namespace
