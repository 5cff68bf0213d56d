// Makes the trees that the scan benchmark walks, shaped like a collection: artists with
// one to five album folders each, some albums on two discs in folders of their own, a
// little over half the albums with their cover embedded in every track (a picture of
// their own), a third of the tracks with a comment, and beside the tracks the odd picture,
// playlist or text file that no scan reads. Every track is a copy of one short MP3 tagged
// through plain TagLib. Two trees, of 5,000 and 20,000 tracks, in <folder>/5000 and
// <folder>/20000; a tree already complete is left as it is.
//
// Usage: make_scan_tree <folder>   (scripts/bench-scan runs it)
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int treeSizes[] = {5000, 20000};
const char* const genres[] = {"Rock", "Jazz", "Pop", "Folk", "Blues", "Classical", "Electronic", "Soul"};
const char* const words[] = {"Blue", "Night", "River", "Stone", "Light", "Summer", "Road",  "Heart",
                             "Fire", "Rain",  "Dream", "City",  "Gold",  "Winter", "Ocean", "Song"};

// A small generator of our own, so that every run makes the same tree.
struct Lcg {
    quint64 state = 161803398;
    int next(int below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state >> 33) % quint64(below));
    }
};

QString words2(Lcg& random) {
    return QString::fromLatin1(words[random.next(16)]) + u' ' + QString::fromLatin1(words[random.next(16)]);
}

// A cover of its own as a JPEG file's bytes, about 30 KB as embedded covers often are.
QByteArray coverPicture(Lcg& random) {
    QImage picture(400, 400, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(random.next(360), 80 + random.next(150), 90 + random.next(150)));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int shape = 0; shape < 20; ++shape) {
        painter.setPen(
            QPen(QColor::fromHsv(random.next(360), 200, 60 + random.next(180)), 1 + random.next(8)));
        painter.setBrush(
            QColor::fromHsv(random.next(360), random.next(256), random.next(256), 60 + random.next(190)));
        const QRect box(random.next(400), random.next(400), 20 + random.next(240), 20 + random.next(240));
        if (shape % 2)
            painter.drawEllipse(box);
        else
            painter.drawRect(box);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 85);
    return bytes;
}

TagLib::String text(const QString& value) {
    return TagLib::String(value.toUtf8().constData(), TagLib::String::UTF8);
}

struct Album {
    QString artist;
    QString title;
    QString genre;
    int year;
    QByteArray cover; // empty: none embedded
};

bool writeTrack(const QString& path, const Album& album, const QString& title, int track,
                const QString& comment) {
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(VARLOW_SCAN_FIXTURE), path)) return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    tag->setArtist(text(album.artist));
    tag->setAlbum(text(album.title));
    tag->setGenre(text(album.genre));
    tag->setYear(album.year);
    tag->setTitle(text(title));
    tag->setTrack(track);
    if (!comment.isEmpty()) tag->setComment(text(comment));
    if (!album.cover.isEmpty()) {
        auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
        picture->setMimeType("image/jpeg");
        picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        picture->setPicture(
            TagLib::ByteVector(album.cover.constData(), static_cast<unsigned int>(album.cover.size())));
        tag->addFrame(picture);
    }
    return file.save(TagLib::MPEG::File::ID3v2);
}

// What lies beside the tracks in some folders and no scan reads.
void writeExtras(const QString& folder, const Album& album, Lcg& random) {
    if (random.next(5) == 0) {
        QFile picture(folder + QStringLiteral("/folder.jpg"));
        if (picture.open(QIODevice::WriteOnly))
            picture.write(album.cover.isEmpty() ? coverPicture(random) : album.cover);
    }
    if (random.next(8) == 0) {
        QFile list(folder + QStringLiteral("/") + album.title + QStringLiteral(".m3u"));
        if (list.open(QIODevice::WriteOnly)) list.write("#EXTM3U\n");
    }
    if (random.next(12) == 0) {
        QFile notes(folder + QStringLiteral("/notes.txt"));
        if (notes.open(QIODevice::WriteOnly)) notes.write("Ripped from the original disc.\n");
    }
}

// One album of `tracks` tracks in `folder`, or over two disc folders in it.
int makeAlbum(const QString& folder, const Album& album, int tracks, Lcg& random) {
    const bool twoDiscs = tracks >= 10 && random.next(7) == 0;
    int written = 0;
    for (int track = 1; track <= tracks; ++track) {
        const int disc = twoDiscs && track > tracks / 2 ? 2 : 1;
        const QString discFolder = twoDiscs ? folder + QStringLiteral("/CD%1").arg(disc) : folder;
        if (track == 1 || (twoDiscs && track == tracks / 2 + 1)) {
            QDir().mkpath(discFolder);
            writeExtras(discFolder, album, random);
        }
        const QString title = words2(random);
        const QString comment = random.next(3) == 0
                                    ? QStringLiteral("Recorded live, take %1").arg(random.next(9) + 1)
                                    : QString();
        const QString path =
            discFolder + QStringLiteral("/%1 %2.mp3").arg(track, 2, 10, QChar(u'0')).arg(title);
        if (!writeTrack(path, album, title, track, comment)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return -1;
        }
        ++written;
    }
    return written;
}

bool makeTree(const QString& root, int size) {
    const QString complete = root + QStringLiteral("/.complete");
    if (QFile::exists(complete)) {
        std::printf("tree: %s is complete\n", qPrintable(root));
        return true;
    }
    QDir(root).removeRecursively();
    Lcg random;
    random.state += static_cast<quint64>(size);
    int files = 0;
    int folders = 0;
    for (int artist = 0; files < size; ++artist) {
        const QString artistName =
            QStringLiteral("%1 %2").arg(words2(random)).arg(artist, 4, 10, QChar(u'0'));
        const int albums = 1 + random.next(5);
        for (int a = 0; a < albums && files < size; ++a) {
            Album album{artistName, words2(random) + QStringLiteral(" %1").arg(a + 1),
                        QString::fromLatin1(genres[random.next(8)]), 1960 + random.next(64),
                        random.next(20) < 11 ? coverPicture(random) : QByteArray()};
            const int tracks = std::min(8 + random.next(7), size - files);
            const QString folder =
                root + u'/' + artistName + u'/' + QStringLiteral("%1 (%2)").arg(album.title).arg(album.year);
            const int written = makeAlbum(folder, album, tracks, random);
            if (written < 0) return false;
            files += written;
            ++folders;
        }
    }
    QFile(complete).open(QIODevice::WriteOnly);
    std::printf("tree: %d files in %d albums made in %s\n", files, folders, qPrintable(root));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_scan_tree <folder>\n");
        return 2;
    }
    const QString folder = QFile::decodeName(argv[1]);
    for (const int size : treeSizes)
        if (!makeTree(folder + QStringLiteral("/%1").arg(size), size)) return 1;
    return 0;
}
