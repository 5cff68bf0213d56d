/*
 * Runs an album through the real mpv engine with a null audio output. Two short generated tones
 * are written into the test home's Music folder, added as tracks 01 and 02, and the album is
 * clicked. A listener records the file name each time the player switches to Playing. The test
 * waits until the second track's rank reads 1, then checks the play order, the counts, the list
 * index, and that the timer and player have stopped.
 */
#include "tests/player/playertest.h"

#include "app/form1.h"
#include "platform/forms/listbox.h"
#include "platform/media/defaultbackend.h"
#include "platform/media/mpvbackend.h"
#include "platform/media/player.h"
#include "tests/support/testenv.h"
#include "tests/support/tone.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

// The real engine, without a sound device: a click on an album plays its two short
// tracks one after the other, counts both and stops.
class RealEngine : public PlayerTest {};

TEST_F(RealEngine, PlaysAnAlbumThrough) {
    media::setBackendFactory([] { return std::make_unique<media::MpvBackend>(QStringLiteral("null")); });
    const QString folder = testenv::home() + QStringLiteral("/Music/Band - Tones/");
    QDir().mkpath(folder);
    const QString album = QStringLiteral("Band - Tones");
    for (const char* title : {"Low", "High"}) {
        const QString path = folder + QString::fromLatin1(title) + QStringLiteral(".wav");
        ASSERT_TRUE(testenv::writeTone(path, 0.6));
        // Titles starting with L get track number 01, so Low is listed before High.
        addTrack(album, QString::fromLatin1(title), QString::fromLatin1(title[0] == 'L' ? "01" : "02"),
                 QStringLiteral("No Picture"), path);
    }
    form1& main = start();
    QStringList started;
    QObject::connect(main.media1, &media::Player::PlayStateChange, [&](int state) {
        if (state == media::Playing) started << main.media1->URL().section(u'/', -1);
    });
    clickAlbum(main, album);
    EXPECT_TRUE(waitFor([&] { return rank(QStringLiteral("High")) == QStringLiteral("1"); }));
    EXPECT_EQ(started, (QStringList{"Low.wav", "High.wav"}));
    EXPECT_EQ(rank(QStringLiteral("Low")), QStringLiteral("1"));
    EXPECT_EQ(main.SongsTidy->ListIndex(), 1);
    EXPECT_FALSE(main.Timer2->isActive());
    settle();
    EXPECT_EQ(main.media1->playState(), media::Stopped);
}

} // namespace
