#pragma once

#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/shell/shell.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <cstdio>
#include <functional>

#include <sqlite3.h>

// The benchmark library: 100,000 tracks in 10,000 albums of ten tracks, shaped like a
// real collection (artists spread over the alphabet, twenty genres, a few hundred
// distinct cover pictures); smaller ones of the same shape for the start-up benchmark.
namespace bench {

inline constexpr int albumCount = 10000;
inline constexpr int tracksPerAlbum = 10;
inline constexpr int coverCount = 300;

// A small generator of our own, so that every run makes the same covers.
struct Lcg {
    quint64 state = 2718281828;
    int next(int below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state >> 33) % quint64(below));
    }
};

// A cover as a collection has them: 500×500 pixels with colours and shapes of its own,
// so that each decodes as a picture of its own.
inline QImage cover(int index, Lcg& random) {
    constexpr int side = 500;
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(random.next(360), 60 + random.next(160), 80 + random.next(160)));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int shape = 0; shape < 24; ++shape) {
        painter.setPen(
            QPen(QColor::fromHsv(random.next(360), 200, 60 + random.next(180)), 1 + random.next(9)));
        painter.setBrush(
            QColor::fromHsv(random.next(360), random.next(256), random.next(256), 40 + random.next(200)));
        const QRect box(random.next(side), random.next(side), 20 + random.next(300), 20 + random.next(300));
        if (shape % 3 == 0)
            painter.drawEllipse(box);
        else if (shape % 3 == 1)
            painter.drawRect(box);
        else
            painter.drawLine(box.topLeft(), box.bottomRight());
    }
    QFont font = painter.font();
    font.setPixelSize(44);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(20, 380, 460, 100), Qt::AlignCenter, QStringLiteral("Album %1").arg(index));
    return picture;
}

inline QString coverPath(const QString& folder, int index) {
    return folder + QStringLiteral("/cover%1.jpg").arg(index, 4, 10, QChar(u'0'));
}

// Writes the cover pictures into `folder` and returns their paths.
inline QStringList writeCovers(const QString& folder, int count = coverCount) {
    QDir().mkpath(folder);
    Lcg random;
    QStringList covers;
    for (int i = 0; i < count; ++i) {
        cover(i, random).save(coverPath(folder, i), "JPG", 90);
        covers << coverPath(folder, i);
    }
    return covers;
}

// Fills the Song table of the library at `library` with `albums` albums, album i with the
// cover covers[i % covers.size()]; false when it cannot be written.
inline bool buildLibrary(const QString& library, const QStringList& covers, int albums = albumCount) {
    auto db = db::Database::OpenDatabase(library);
    if (!db || !db->BeginTrans()) return false;
    auto songs = db->OpenRecordset(QStringLiteral("SELECT * FROM Song WHERE 1 = 0"));
    if (!songs) return false;
    for (int album = 0; album < albums; ++album) {
        const QString artist = QStringLiteral("Artist %1").arg(album * 7919 % albums, 5, 10, QChar(u'0'));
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
            songs->setField(QStringLiteral("AlbumArt"), covers[album % covers.size()]);
            if (!songs->Update()) return false;
        }
    }
    return db->CommitTrans();
}

// A new library from the program's template at `library` (a file there is replaced),
// filled as buildLibrary fills it.
inline bool makeLibrary(const QString& library, const QStringList& covers, int albums = albumCount) {
    QDir().mkpath(QFileInfo(library).path());
    QFile::remove(library);
    if (!QFile::copy(shell::assetPath(QStringLiteral("tracks.dat")), library)) return false;
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    return buildLibrary(library, covers, albums);
}

// A library kept beside the benchmark between runs, as building a million tracks takes a
// while: `make` writes it at `library` when it is missing, unfinished or older than the
// program's template. False when it cannot be made.
inline bool keptLibrary(const QString& library, const std::function<bool(const QString&)>& make) {
    const QString finished = library + QStringLiteral(".finished");
    const QFileInfo kept(finished);
    if (kept.exists() &&
        kept.lastModified() >= QFileInfo(shell::assetPath(QStringLiteral("tracks.dat"))).lastModified())
        return true;
    QFile::remove(finished);
    if (!make(library)) return false;
    QFile marker(finished);
    return marker.open(QIODevice::WriteOnly);
}

// The cover pictures kept in `folder` between runs, written when missing.
inline QStringList keptCovers(const QString& folder) {
    const QString finished = folder + QStringLiteral("/finished");
    if (!QFileInfo::exists(finished)) {
        writeCovers(folder);
        QFile(finished).open(QIODevice::WriteOnly);
    }
    QStringList covers;
    for (int i = 0; i < coverCount; ++i)
        covers << coverPath(folder, i);
    return covers;
}

// The library's rows in a file of the same schema under SQLite's own NOCASE, as plain
// SQLite can read them: it refuses the library's own collation, which is the program's.
inline bool copyForPlain(const QString& library, const QString& plain) {
    QFile::remove(plain);
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(plain).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    const QString schema =
        QString::fromUtf8(db::schemaSql).replace(QStringLiteral("VARLOW_NOCASE"), QStringLiteral("NOCASE"));
    const QString copy = QStringLiteral("ATTACH DATABASE '%1' AS source; INSERT INTO Song SELECT * FROM "
                                        "source.Song; DETACH DATABASE source;")
                             .arg(db::SqlQuote(library));
    const bool copied =
        sqlite3_exec(db, schema.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, copy.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!copied) std::fprintf(stderr, "could not copy the rows for plain SQLite: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return copied;
}

} // namespace bench
