#pragma once

#include "platform/db/database.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStringList>

// The benchmark library: 100,000 tracks in 10,000 albums of ten tracks, shaped like a
// real collection (artists spread over the alphabet, twenty genres, cover pictures).
namespace bench {

inline constexpr int albumCount = 10000;
inline constexpr int tracksPerAlbum = 10;
inline constexpr int coverCount = 6;

// Writes the cover pictures into `folder` and returns their paths.
inline QStringList writeCovers(const QString& folder) {
    QStringList covers;
    for (int i = 0; i < coverCount; ++i) {
        QImage picture(500, 500, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 60, 160, 200));
        QPainter painter(&picture);
        painter.setPen(Qt::white);
        for (int line = 0; line < 500; line += 7)
            painter.drawLine(0, line, 500, 500 - line);
        painter.end();
        const QString path = folder + QStringLiteral("/cover%1.jpg").arg(i);
        picture.save(path, "JPG", 90);
        covers << path;
    }
    return covers;
}

// Fills the Song table of the library at `library`; false when it cannot be written.
inline bool buildLibrary(const QString& library, const QStringList& covers) {
    auto db = db::Database::OpenDatabase(library);
    if (!db || !db->BeginTrans()) return false;
    auto songs = db->OpenRecordset(QStringLiteral("SELECT * FROM Song"));
    if (!songs) return false;
    for (int album = 0; album < albumCount; ++album) {
        const QString artist = QStringLiteral("Artist %1").arg(album * 7919 % albumCount, 5, 10, QChar(u'0'));
        const QString name = artist + QStringLiteral(" - Album %1").arg(album);
        const QString folder = QStringLiteral("/music/") + name + u'/';
        for (int track = 1; track <= tracksPerAlbum; ++track) {
            songs->AddNew();
            songs->setField(QStringLiteral("Path"), folder + QStringLiteral("%1.mp3").arg(track));
            songs->setField(QStringLiteral("RootPath"), folder);
            songs->setField(QStringLiteral("DisplayName"), name);
            songs->setField(QStringLiteral("Title"), QStringLiteral("Track %1").arg(track));
            songs->setField(QStringLiteral("Artist"), artist);
            songs->setField(QStringLiteral("Album"), QStringLiteral("Album %1").arg(album));
            songs->setField(QStringLiteral("Genre"), QStringLiteral("Genre %1").arg(album % 20));
            songs->setField(QStringLiteral("TrackNo"), QStringLiteral("%1").arg(track, 2, 10, QChar(u'0')));
            songs->setField(QStringLiteral("AlbumArt"), covers[album % coverCount]);
            if (!songs->Update()) return false;
        }
    }
    return db->CommitTrans();
}

} // namespace bench
