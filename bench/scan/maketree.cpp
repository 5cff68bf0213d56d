// Makes the tree that the scan benchmark walks: 2,000 album folders ("Artist NNN/Album
// N") of ten tracks each, every file a copy of one short MP3 tagged through the tag layer.
// A tree already complete is left as it is.
//
// Usage: make_scan_tree <folder>   (scripts/bench-scan runs it)
#include "platform/tags/tagcomponent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

constexpr int artistCount = 200;
constexpr int albumsPerArtist = 10;
constexpr int tracksPerAlbum = 10;
const QStringList genres = {QStringLiteral("Rock"), QStringLiteral("Jazz"), QStringLiteral("Pop"),
                            QStringLiteral("Folk"), QStringLiteral("Blues")};

bool tag(tags::TagComponent& component, const QString& path, const QString& name, const QString& value) {
    if (component.AddAttribute(path, name, value) == tags::ResultCode::Success) return true;
    std::fprintf(stderr, "could not tag %s\n", qPrintable(path));
    return false;
}

// One album: its first track is tagged with what the album's tracks share, the others
// are copies of it that get their own title and number.
bool makeAlbum(tags::TagComponent& component, const QString& folder, int artist, int album) {
    QDir().mkpath(folder);
    const QString first = folder + QStringLiteral("/01 Track.mp3");
    QFile::remove(first);
    if (!QFile::copy(QStringLiteral(VARLOW_SCAN_FIXTURE), first)) return false;
    QFile::setPermissions(first, QFile::ReadOwner | QFile::WriteOwner);
    const QString artistName = QStringLiteral("Artist %1").arg(artist, 3, 10, QChar(u'0'));
    if (!tag(component, first, QStringLiteral("Author"), artistName) ||
        !tag(component, first, QStringLiteral("WM/AlbumTitle"), QStringLiteral("Album %1").arg(album)) ||
        !tag(component, first, QStringLiteral("WM/Genre"), genres[(artist + album) % genres.size()]) ||
        !tag(component, first, QStringLiteral("WM/Year"), QString::number(1960 + (artist + album) % 60)))
        return false;
    for (int track = tracksPerAlbum; track >= 1; --track) {
        const QString path = folder + QStringLiteral("/%1 Track.mp3").arg(track, 2, 10, QChar(u'0'));
        if (track > 1) {
            QFile::remove(path);
            if (!QFile::copy(first, path)) return false;
        }
        if (!tag(component, path, QStringLiteral("Title"),
                 QStringLiteral("Track %1 of %2").arg(track).arg(album)) ||
            !tag(component, path, QStringLiteral("WM/TrackNumber"), QString::number(track)))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_scan_tree <folder>\n");
        return 2;
    }
    const QString root = QFile::decodeName(argv[1]);
    const QString complete = root + QStringLiteral("/.complete");
    if (QFile::exists(complete)) {
        std::printf("tree: %s is complete\n", qPrintable(root));
        return 0;
    }
    tags::TagComponent component;
    for (int artist = 0; artist < artistCount; ++artist)
        for (int album = 0; album < albumsPerArtist; ++album)
            if (!makeAlbum(
                    component,
                    root + QStringLiteral("/Artist %1/Album %2").arg(artist, 3, 10, QChar(u'0')).arg(album),
                    artist, album))
                return 1;
    QFile(complete).open(QIODevice::WriteOnly);
    std::printf("tree: %d files in %d folders made in %s\n", artistCount * albumsPerArtist * tracksPerAlbum,
                artistCount * albumsPerArtist, qPrintable(root));
    return 0;
}
