// Reads the tags of 2,000 small files of mixed formats through the tag layer and through a
// plain TagLib FileRef loop over the same files, and compares the two rates.

#include "platform/tags/tagcomponent.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int fileCount = 2000;
constexpr int rounds = 3;
constexpr double allowedRatio = 1.25;

// Copies of the blank fixtures, each tagged like a track of a collection.
QStringList makeFiles(const QString& folder) {
    const QStringList formats = {"mp3", "wma", "ogg", "flac", "m4a", "wav"};
    QStringList paths;
    for (int i = 0; i < fileCount; ++i) {
        const QString format = formats[i % formats.size()];
        const QString path = QString("%1/track%2.%3").arg(folder).arg(i, 4, 10, QChar('0')).arg(format);
        QFile::copy(QStringLiteral(VARLOW_TAG_FIXTURES "/blank.") + format, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        TagLib::FileRef file(QFile::encodeName(path).constData(), false);
        TagLib::Tag* tag = file.tag();
        tag->setTitle(TagLib::String("Title of track " + std::to_string(i), TagLib::String::UTF8));
        tag->setArtist("Some Artist & Band");
        tag->setAlbum(TagLib::String("Album " + std::to_string(i / 12), TagLib::String::UTF8));
        tag->setGenre("Rock");
        tag->setComment("It's a comment");
        tag->setYear(1990 + i % 30);
        tag->setTrack(1 + i % 12);
        file.save();
        paths << path;
    }
    return paths;
}

// Seconds for one pass of each reader over all files.
double timeLayer(const QStringList& paths, qsizetype& characters) {
    tags::TagComponent component;
    QObject::connect(
        &component, &tags::TagComponent::ReadTags,
        [&](int, const QString&, const QString&, const QString& value) { characters += value.size(); });
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : paths)
        component.ReadAttributes(path);
    return timer.nsecsElapsed() / 1e9;
}

double timeFileRef(const QStringList& paths, qsizetype& characters) {
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : paths) {
        const TagLib::FileRef file(QFile::encodeName(path).constData(), false);
        if (const TagLib::Tag* tag = file.tag())
            characters += tag->title().size() + tag->artist().size() + tag->album().size() +
                          tag->genre().size() + tag->comment().size() + (tag->year() ? 4 : 0) +
                          (tag->track() ? 1 : 0);
    }
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main() {
    QTemporaryDir folder;
    const QStringList paths = makeFiles(folder.path());

    // The best of a few alternating passes, after one pass of each to warm the caches.
    qsizetype layerCharacters = 0;
    qsizetype fileRefCharacters = 0;
    timeFileRef(paths, fileRefCharacters);
    timeLayer(paths, layerCharacters);
    double layer = 1e9;
    double fileRef = 1e9;
    for (int round = 0; round < rounds; ++round) {
        fileRef = std::min(fileRef, timeFileRef(paths, fileRefCharacters));
        layer = std::min(layer, timeLayer(paths, layerCharacters));
    }

    const double ratio = layer / fileRef;
    std::printf("Tag reading of %d files (mp3, wma, ogg, flac, m4a, wav)\n", fileCount);
    std::printf("  TagLib FileRef loop: %8.0f files/s\n", fileCount / fileRef);
    std::printf("  tag layer:           %8.0f files/s\n", fileCount / layer);
    std::printf("  ratio (layer time / FileRef time): %.3f (limit %.2f)\n", ratio, allowedRatio);
    if (ratio > allowedRatio) {
        std::printf("FAILED: the tag layer is more than %.0f%% slower than TagLib\n",
                    (allowedRatio - 1) * 100);
        return 1;
    }
    return 0;
}
