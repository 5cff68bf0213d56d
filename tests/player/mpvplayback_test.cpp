#include "tests/player/playertest.h"

#include "app/form1.h"
#include "platform/forms/listbox.h"
#include "platform/media/defaultbackend.h"
#include "platform/media/mpvbackend.h"
#include "platform/media/player.h"
#include "tests/support/testenv.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace {

// A mono 16-bit tone at 8 kHz.
void writeTone(const QString& path, double seconds) {
    constexpr int rate = 8000;
    const auto frames = static_cast<quint32>(seconds * rate);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + frames * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(frames * 2);
    for (quint32 i = 0; i < frames; ++i)
        out << qint16(8000 * std::sin(2 * std::numbers::pi * 440 * i / rate));
}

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
        writeTone(path, 0.6);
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
