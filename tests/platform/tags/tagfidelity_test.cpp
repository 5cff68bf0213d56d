#include "platform/tags/tagcomponent.h"
#include "tests/platform/tags/independentreader.h"
#include "tests/platform/tags/tagtestsupport.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

using tags::ResultCode;
using tags::TagComponent;

namespace {

QByteArray syncSafe(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 7)
        bytes[i] = static_cast<char>(value & 0x7F);
    return bytes;
}

// A text frame of an ID3v2.3 or v2.4 tag in ISO-8859-1; an empty frame (size 0) for no text.
QByteArray textFrame(const char* id, const QByteArray& text, int version = 4) {
    const QByteArray body = text.isNull() ? QByteArray() : QByteArray(1, '\0') + text;
    const quint32 size = static_cast<quint32>(body.size());
    return id + (version == 4 ? syncSafe(size) : bigEndian(size)) + QByteArray(2, '\0') + body;
}

QByteArray id3v2Tag(const QByteArray& frames, int version = 4) {
    const QByteArray padded = frames + QByteArray(64, '\0');
    return "ID3" + QByteArray(1, static_cast<char>(version)) + QByteArray(2, '\0') +
           syncSafe(static_cast<quint32>(padded.size())) + padded;
}

// A 128-byte ID3v1 tag: title, artist, album, year, comment, track 5 and genre 17 (Rock).
QByteArray id3v1Tag() {
    const auto field = [](const char* text, int size) { return QByteArray(text).leftJustified(size, '\0'); };
    return "TAG" + field("Old Title", 30) + field("Old Artist", 30) + field("Old Album", 30) + "1987" +
           field("Old comment", 28) + QByteArray(1, '\0') + QByteArray(1, 5) + QByteArray(1, 17);
}

// The MP3 fixture with these tags around its audio.
QString mp3With(const QByteArray& id3v2, const QByteArray& id3v1 = QByteArray()) {
    const QString path = copyFixture("blank.mp3");
    writeFile(path, id3v2 + fileBytes(path) + id3v1);
    return path;
}

int indexOf(TagComponent& component, const QString& path, const QString& name) {
    EventRecorder events(component);
    component.ReadAttributes(path);
    for (const TagEvent& event : events.tags)
        if (event.name == name) return event.index;
    return -1;
}

// Every kind of write, each refused with the corrupt-data code without touching the file.
void expectEveryWriteRefused(TagComponent& component, const QString& path) {
    const QByteArray before = fileBytes(path);
    EXPECT_EQ(component.AddAttribute(path, "WM/Year", "2001"), ResultCode::InvalidOrCorruptData);
    EXPECT_EQ(component.ModifyAttribute(path, 0, "Title", "New"), ResultCode::InvalidOrCorruptData);
    EXPECT_EQ(component.DeleteAttribute(path, 0, "Title"), ResultCode::InvalidOrCorruptData);
    EXPECT_EQ(component.AddPicture(path, fixturePath("cover.jpg"), "Cover"),
              ResultCode::InvalidOrCorruptData);
    EXPECT_TRUE(fileBytes(path) == before);
}

const QStringList titleArtistAlbum = {"Title=Title", "Author=Artist", "WM/AlbumTitle=Album"};

} // namespace

// TagLib stops reading an ID3v2 tag at an empty frame: what follows it is read all the same,
// and no write may drop it.
TEST(TagFidelity, AnId3v2TagWithAnEmptyFrameIsReadWholeAndNotRewritten) {
    const QByteArray title = textFrame("TIT2", "Title");
    const QByteArray artistAndAlbum = textFrame("TPE1", "Artist") + textFrame("TALB", "Album");
    const QByteArray empty = textFrame("TENC", QByteArray());
    struct Case {
        const char* what;
        QByteArray tag;
    };
    const Case cases[] = {
        {"first frame empty, v2.4", id3v2Tag(empty + title + artistAndAlbum)},
        {"a frame in the middle empty, v2.4", id3v2Tag(title + empty + artistAndAlbum)},
        {"first frame empty, v2.3",
         id3v2Tag(textFrame("TENC", QByteArray(), 3) + textFrame("TIT2", "Title", 3) +
                      textFrame("TPE1", "Artist", 3) + textFrame("TALB", "Album", 3),
                  3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = mp3With(c.tag);
        TagComponent component;
        EXPECT_EQ(attributesRead(component, path), titleArtistAlbum);
        expectEveryWriteRefused(component, path);
    }

    // A tag that TagLib reads whole is written as ever.
    const QString whole = mp3With(id3v2Tag(title + artistAndAlbum));
    const IndependentCheck independent(whole);
    TagComponent component;
    ASSERT_EQ(component.AddAttribute(whole, "WM/Year", "2001"), ResultCode::Success);
    independent.expectKeptBeside({"WM/Year"});
    EXPECT_EQ(attributesRead(component, whole), titleArtistAlbum + QStringList{"WM/Year=2001"});
}

// A FLAC comment block that claims fewer bytes than its fields take: TagLib reads only the
// fields within the claim, and would write back only those.
TEST(TagFidelity, AFlacCommentThatOutgrowsItsBlockIsReadWholeAndNotRewritten) {
    const QString path = copyFixture("blank.flac");
    TagComponent component;
    // The comment's fields in the order they are added: ALBUM, ARTIST, TITLE. The artist
    // field is 129 bytes long, so that its length reads as the header of an empty last
    // padding block.
    const QString artist = QString(122, 'A');
    for (const auto& [name, value] :
         {std::pair<QString, QString>{"WM/AlbumTitle", "Album"}, {"Author", artist}, {"Title", "Title"}})
        ASSERT_EQ(component.AddAttribute(path, name, value), ResultCode::Success);
    QByteArray bytes = fileBytes(path);
    qsizetype block = 4;
    while ((bytes[block] & 0x7F) != 4)
        block += 4 + qFromBigEndian<quint32>(bytes.constData() + block) % (1 << 24);
    const qsizetype comment = block + 4;
    const quint32 vendor = qFromLittleEndian<quint32>(bytes.constData() + comment);
    const qsizetype firstField = comment + 4 + vendor + 4;
    ASSERT_EQ(bytes.mid(firstField + 4, 11), "ALBUM=Album");
    ASSERT_EQ(qFromLittleEndian<quint32>(bytes.constData() + firstField + 15), 129u);
    const quint32 claimed = static_cast<quint32>(firstField + 4 + 11 - comment);
    bytes[block + 1] = static_cast<char>(claimed >> 16);
    bytes[block + 2] = static_cast<char>(claimed >> 8);
    bytes[block + 3] = static_cast<char>(claimed);
    writeFile(path, bytes);

    EXPECT_EQ(attributesRead(component, path),
              QStringList({"Title=Title", "Author=" + artist, "WM/AlbumTitle=Album"}));
    expectEveryWriteRefused(component, path);
}

// A v2.4 tag should hold the year as a date (TDRC), but some hold the older year frame.
TEST(TagFidelity, AYearFrameInAnId3v24TagIsTheYear) {
    struct Case {
        const char* what;
        QByteArray frames;
        const char* year;
    };
    const Case cases[] = {
        {"year frame only", textFrame("TIT2", "Title") + textFrame("TYER", "1999"), "1999"},
        {"date and year frame", textFrame("TYER", "1999") + textFrame("TDRC", "2003-05-01"), "2003-05-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = mp3With(id3v2Tag(c.frames));
        const IndependentCheck independent(path);
        TagComponent component;
        EXPECT_TRUE(attributesRead(component, path).contains(QString("WM/Year=") + c.year));

        const int year = indexOf(component, path, "WM/Year");
        ASSERT_EQ(component.ModifyAttribute(path, year, "WM/Year", "2010"), ResultCode::Success);
        independent.expectKeptBeside({"WM/Year"});
        EXPECT_TRUE(attributesRead(component, path).contains("WM/Year=2010"));
        EXPECT_EQ(fileBytes(path)[3], 4);
    }
}

// Fields that only the ID3v1 tag holds are read beside the ID3v2 tag's; changing one puts
// it into the ID3v2 tag and leaves the other fields where they were.
TEST(TagFidelity, Id3v1FieldsFillWhatTheId3v2TagLacks) {
    const QString path = mp3With(id3v2Tag(textFrame("TIT2", "New Title", 3), 3), id3v1Tag());
    const IndependentCheck independent(path);
    TagComponent component;
    EXPECT_EQ(attributesRead(component, path),
              QStringList({"Title=New Title", "Author=Old Artist", "WM/AlbumTitle=Old Album", "WM/Genre=Rock",
                           "WM/TrackNumber=5", "WM/Year=1987", "Description=Old comment"}));

    ASSERT_EQ(component.ModifyAttribute(path, indexOf(component, path, "Author"), "Author", "New Artist"),
              ResultCode::Success);
    ASSERT_EQ(component.DeleteAttribute(path, indexOf(component, path, "WM/Genre"), "WM/Genre"),
              ResultCode::Success);
    ASSERT_EQ(component.AddAttribute(path, "WM/AlbumTitle", "Second Album"), ResultCode::Success);
    independent.expectKeptBeside({"Author", "WM/Genre", "WM/AlbumTitle"});

    EXPECT_EQ(attributesRead(component, path),
              QStringList({"Title=New Title", "Author=New Artist", "WM/AlbumTitle=Old Album",
                           "WM/AlbumTitle=Second Album", "WM/TrackNumber=5", "WM/Year=1987",
                           "Description=Old comment"}));
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    QStringList frames;
    for (const TagLib::ID3v2::Frame* frame : file.ID3v2Tag()->frameList())
        frames << QString::fromLatin1(frame->frameID().data(), 4);
    EXPECT_EQ(frames, QStringList({"TIT2", "TPE1", "TALB", "TALB"}));
    ASSERT_TRUE(file.hasID3v1Tag());
    EXPECT_EQ(file.ID3v1Tag()->title(), "Old Title");
    EXPECT_EQ(file.ID3v1Tag()->artist(), "New Artist");
    EXPECT_EQ(file.ID3v1Tag()->album(), "Old Album");
    EXPECT_EQ(file.ID3v1Tag()->genre(), "");
    EXPECT_EQ(file.ID3v1Tag()->year(), 1987u);
}

// An ID3v1 field the file left empty stays empty when another attribute is written: the
// ID3v2 tag's values are not copied into it.
TEST(TagFidelity, AWriteFillsNoEmptyId3v1Field) {
    QByteArray id3v1 = id3v1Tag();
    id3v1.replace(33, 30, QByteArray(30, '\0')); // no artist
    const QString path =
        mp3With(id3v2Tag(textFrame("TIT2", "New Title", 3) + textFrame("TPE1", "Someone", 3), 3), id3v1);
    const IndependentCheck independent(path);
    TagComponent component;
    ASSERT_EQ(component.AddAttribute(path, "WM/AlbumTitle", "Second Album"), ResultCode::Success);
    independent.expectKeptBeside({"WM/AlbumTitle"});

    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    ASSERT_TRUE(file.hasID3v1Tag());
    EXPECT_EQ(file.ID3v1Tag()->artist(), "");
    EXPECT_EQ(file.ID3v1Tag()->title(), "Old Title");
}
