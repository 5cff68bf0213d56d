#include "tests/library/scannertest.h"

#include "library/tagscan.h"
#include "platform/tags/tagcomponent.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace {

// A tagged file of each format the scan reads, under its own name or under the name of a
// format it is not, as collections hold them.
struct Source {
    const char* fixture;
    const char* name;
};
const Source sources[] = {
    {"blank.mp3", "mp3.mp3"},   {"blank.wma", "wma.wma"}, {"blank.ogg", "ogg.ogg"}, {"blank.wma", "wma.mp3"},
    {"blank.flac", "flac.mp3"}, {"blank.m4a", "m4a.wma"}, {"blank.wav", "wav.ogg"}, {"blank.mp3", "mp3.wma"},
};

// Copies of a file with one byte changed or cut short at a place drawn from `seed`; every
// other change falls in the first kilobyte, where the headers and tags lie.
QList<QByteArray> mutantsOf(const QByteArray& bytes, quint32 seed) {
    QRandomGenerator random(seed);
    QList<QByteArray> mutants;
    for (int i = 0; i < 30; ++i) {
        QByteArray mutant = bytes;
        const qsizetype span = i % 2 ? std::min<qsizetype>(1024, bytes.size()) : bytes.size();
        mutant[random.bounded(span)] = static_cast<char>(random.bounded(256));
        mutants << mutant;
    }
    for (int i = 0; i < 8; ++i)
        mutants << bytes.left(random.bounded(bytes.size()));
    return mutants;
}

class DamagedFiles : public ScannerTest {
protected:
    // The fixture under `name` with a title, an artist, an album and a picture.
    static QString taggedCopy(const Source& source) {
        const QString fixture = testenv::dataFolder() + QStringLiteral("/tags/") + source.fixture;
        const QString tagged = testenv::home() + u'/' + QFileInfo(fixture).fileName();
        QFile::remove(tagged);
        EXPECT_TRUE(QFile::copy(fixture, tagged));
        QFile::setPermissions(tagged, QFile::ReadOwner | QFile::WriteOwner);
        tags::TagComponent component;
        const QString title = QStringLiteral("Title ") + source.name;
        for (const auto& [name, value] : Tags{{QStringLiteral("Title"), title},
                                              {QStringLiteral("Author"), QStringLiteral("Artist")},
                                              {QStringLiteral("WM/AlbumTitle"), QStringLiteral("Album")}})
            EXPECT_EQ(component.AddAttribute(tagged, name, value), tags::ResultCode::Success);
        writeFile(testenv::home() + QStringLiteral("/cover.jpg"), picture(Qt::red));
        EXPECT_EQ(component.AddPicture(tagged, testenv::home() + QStringLiteral("/cover.jpg"),
                                       QStringLiteral("Cover")),
                  tags::ResultCode::Success);
        return tagged;
    }
};

// A first scan of a folder of damaged files ends, catalogues the intact files and names no
// file that is not there; under the sanitizer build it meets no memory fault on the way.
TEST_F(DamagedFiles, AFirstScanReadsWhatItCanAndEnds) {
    QSet<QString> intact;
    QSet<QString> files;
    quint32 seed = 1;
    for (const Source& source : sources) {
        const QByteArray bytes = bytesOf(taggedCopy(source));
        ASSERT_FALSE(bytes.isEmpty()) << source.name;
        const QString intactPath = music(QStringLiteral("intact/") + source.name);
        writeFile(intactPath, bytes);
        files << intactPath;
        if (QString(source.fixture).endsWith(QFileInfo(source.name).suffix())) intact << intactPath;
        const QList<QByteArray> mutants = mutantsOf(bytes, seed++);
        for (qsizetype i = 0; i < mutants.size(); ++i) {
            const QString path = music(QStringLiteral("damaged/%1-%2").arg(i).arg(source.name));
            writeFile(path, mutants[i]);
            files << path;
        }
    }
    startWithOneTrack();
    tagscan& scanner = scanPage(music());

    scanner.cmdSelectFile_Click();

    EXPECT_TRUE(scanner.Text3->text().startsWith(QStringLiteral("Library complete")))
        << scanner.Text3->text().toStdString();
    for (const QString& path : intact)
        EXPECT_EQ(rows(QStringLiteral("SELECT Title FROM Song WHERE Path = '%1'").arg(path)),
                  QList<QStringList>{{QStringLiteral("Title ") + QFileInfo(path).fileName()}})
            << path.toStdString();
    for (const QStringList& row : rows(QStringLiteral("SELECT Path FROM Song")))
        EXPECT_TRUE(files.contains(row[0])) << row[0].toStdString();
}

} // namespace
