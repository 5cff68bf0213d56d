#include "platform/tags/tagcomponent.h"
#include "tests/platform/tags/independentreader.h"
#include "tests/platform/tags/tagtestsupport.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <taglib/apeitem.h>
#include <taglib/apetag.h>
#include <taglib/mpegfile.h>

#include <algorithm>
#include <functional>
#include <map>

using tags::ResultCode;
using tags::TagComponent;

namespace {

QByteArray syncSafe(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 7)
        bytes[i] = static_cast<char>(value & 0x7F);
    return bytes;
}

quint32 bigEndian(const QByteArray& bytes) {
    quint32 value = 0;
    for (char byte : bytes)
        value = (value << 8) | static_cast<uchar>(byte);
    return value;
}

quint32 syncSafeValue(const QByteArray& bytes) {
    quint32 value = 0;
    for (char byte : bytes)
        value = (value << 7) | (static_cast<uchar>(byte) & 0x7F);
    return value;
}

// One frame of an ID3v2 tag of the version given (2, 3 or 4), its body as it stands. A v2.3
// frame is a v2.4 frame whose size is stated plain, as some encoders wrote them.
QByteArray frame(int version, const QByteArray& id, const QByteArray& body, quint16 flags = 0) {
    const auto size = static_cast<quint32>(body.size());
    QByteArray bytes(4, '\0');
    qToBigEndian(size, bytes.data());
    if (version == 2) return id + bytes.mid(1) + body;
    QByteArray flagBytes(2, '\0');
    qToBigEndian(flags, flagBytes.data());
    return id + (version == 4 ? syncSafe(size) : bytes) + flagBytes + body;
}

enum Encoding : char { Latin1 = 0, Utf8 = 3 };

QByteArray text(const QByteArray& bytes, Encoding encoding = Latin1) {
    return QByteArray(1, encoding) + bytes;
}

// A tag of the version: its header's flags, then an extended header, the frames and the padding.
QByteArray id3v2Tag(int version, const QByteArray& frames, char flags = 0, const QByteArray& extended = {},
                    int padding = 32) {
    const QByteArray body = extended + frames + QByteArray(padding, '\0');
    return "ID3" + QByteArray(1, static_cast<char>(version)) + QByteArray(1, '\0') + QByteArray(1, flags) +
           syncSafe(static_cast<quint32>(body.size())) + body;
}

// A v2.4 tag with a footer, which has no padding.
QByteArray id3v24TagWithFooter(const QByteArray& frames) {
    const QByteArray tag = id3v2Tag(4, frames, 0x10, {}, 0);
    return tag + "3DI" + tag.mid(3, 7);
}

QByteArray picture(const QByteArray& data) {
    return text(QByteArray("image/png\0\x03\0", 12)) + data;
}

struct Id3v2Layout {
    int version = 0;
    char flags = 0;
    QByteArray extendedHeader;
    // The ten bytes after the tag's size where its header says it has a footer.
    QByteArray footer;
    bool plainFrameSizes = false;
    // Whether the frames reach the end of the tag or its padding.
    bool complete = false;
    // Every frame as the file holds it, by id.
    std::multimap<QByteArray, QByteArray> frames;
};

// Walks the frames from `at` to the end of the body or its padding; false when a frame runs
// past the end or bytes too few for a frame are left.
bool walkFrames(const QByteArray& body, qsizetype at, int version, bool plainSizes,
                std::multimap<QByteArray, QByteArray>& frames) {
    const int idSize = version == 2 ? 3 : 4;
    const int headerSize = version == 2 ? 6 : 10;
    while (at < body.size() && body[at] != '\0') {
        if (at + headerSize >= body.size()) return false;
        const QByteArray size = body.mid(at + idSize, version == 2 ? 3 : 4);
        if (version == 4 && !plainSizes &&
            std::any_of(size.begin(), size.end(), [](char c) { return c & 0x80; }))
            return false;
        const quint32 length = version == 4 && !plainSizes ? syncSafeValue(size) : bigEndian(size);
        if (length > body.size() - at - headerSize) return false;
        frames.emplace(body.mid(at, idSize), body.mid(at, headerSize + length));
        at += headerSize + length;
    }
    return true;
}

// The tag at the start of the file, walked frame by frame as a reader of the standard
// would: v2.3 states the size of an extended header without its own four bytes, v2.4 the
// whole size, and a v2.4 footer lies after the size the header states. The frame sizes of
// a v2.4 tag are taken as plain numbers when syncsafe ones do not walk the tag.
Id3v2Layout id3v2Of(const QByteArray& file) {
    Id3v2Layout layout;
    if (!file.startsWith("ID3")) return layout;
    layout.version = file[3];
    layout.flags = file[5];
    const quint32 size = syncSafeValue(file.mid(6, 4));
    const QByteArray body = file.mid(10, size);
    if (layout.flags & 0x10) layout.footer = file.mid(10 + size, 10);
    if (layout.flags & 0x40)
        layout.extendedHeader =
            body.left(layout.version == 3 ? 4 + bigEndian(body.left(4)) : syncSafeValue(body.left(4)));
    const qsizetype start = layout.extendedHeader.size();
    layout.complete = walkFrames(body, start, layout.version, false, layout.frames);
    if (!layout.complete && layout.version == 4) {
        layout.frames.clear();
        layout.complete = layout.plainFrameSizes = walkFrames(body, start, 4, true, layout.frames);
    }
    return layout;
}

// The MPEG frames of a file: what lies between the tags at its start and at its end.
QByteArray mpegAudio(const QByteArray& file) {
    qsizetype start = 0;
    if (file.startsWith("ID3")) start = 10 + syncSafeValue(file.mid(6, 4)) + ((file[5] & 0x10) ? 10 : 0);
    qsizetype end = file.size();
    if (file.mid(end - 128, 3) == "TAG") end -= 128;
    if (file.mid(end - 32, 8) == "APETAGEX") {
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + end - 20);
        const quint32 flags = qFromLittleEndian<quint32>(file.constData() + end - 12);
        end -= size + ((flags & 0x80000000u) ? 32 : 0);
    }
    return file.mid(start, end - start);
}

// The items of the file's APEv2 tag, each as TagLib renders it.
std::map<QString, QByteArray> apeItemsOf(const QString& path) {
    std::map<QString, QByteArray> items;
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    if (!file.hasAPETag()) return items;
    for (const auto& [key, item] : file.APETag()->itemListMap())
        items[QString::fromStdString(key.to8Bit(true))] =
            QByteArray(item.render().data(), static_cast<qsizetype>(item.render().size()));
    return items;
}

QString apeTextOf(const QString& path, const char* key) {
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    return file.hasAPETag()
               ? QString::fromStdWString(file.APETag()->itemListMap()[key].toString().toWString())
               : QString();
}

QString mp3With(const QByteArray& tag) {
    const QString path = copyFixture("blank.mp3");
    writeFile(path, tag + fileBytes(path));
    return path;
}

// A tag whose title is encrypted, which no reader here decodes, beside frames that are not.
QString mp3WithAnEncryptedTitle(int version) {
    // The symbol of the method, then what it made of the text.
    const QByteArray encrypted = QByteArray::fromHex("80a1b2c3d4e5f6");
    return mp3With(id3v2Tag(version, frame(version, "TIT2", encrypted, version == 3 ? 0x0040 : 0x0004) +
                                         frame(version, "TPE1", text("Old Artist")) +
                                         frame(version, "TALB", text("Old Album"))));
}

QString apeOnlyMp3() {
    const QString path = copyFixture("blank.mp3");
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    TagLib::APE::Tag* ape = file.APETag(true);
    ape->setItem("TITLE", TagLib::APE::Item("TITLE", "Old Title"));
    ape->setItem("ARTIST", TagLib::APE::Item("ARTIST", "Old Artist"));
    ape->setItem("YEAR", TagLib::APE::Item("YEAR", "1999"));
    ape->setItem("COMPOSER", TagLib::APE::Item("COMPOSER", "Old Composer"));
    ape->setItem("REPLAYGAIN_TRACK_GAIN", TagLib::APE::Item("REPLAYGAIN_TRACK_GAIN", "-6.20 dB"));
    file.save(TagLib::MPEG::File::APE, TagLib::File::StripNone);
    return path;
}

// The five values the tag editor writes, each outside ASCII where the field allows.
struct Write {
    const char* name;
    QString value;
    // The ids of the frames that hold the value: these are meant to change.
    QList<QByteArray> frameIds;
    const char* apeKey;
};
const QList<Write> fiveWrites = {
    {"Title", QString::fromUtf8("Tïtel ünd Ñame"), {"TIT2", "TT2"}, "TITLE"},
    {"Author", QString::fromUtf8("Sigur Rós"), {"TPE1", "TP1"}, "ARTIST"},
    {"WM/AlbumTitle", QString::fromUtf8("Ágætis byrjun 日本"), {"TALB", "TAL"}, "ALBUM"},
    {"WM/TrackNumber", "7", {"TRCK", "TRK"}, "TRACK"},
    // The year replaces the whole date: the day and time of the old one go with it.
    {"WM/Year", "1987", {"TDRC", "TYER", "TYE", "TDAT", "TDA", "TIME", "TIM"}, "YEAR"},
};

QStringList without(QStringList values, const QStringList& names) {
    values.removeIf([&](const QString& value) { return names.contains(value.section('=', 0, 0)); });
    return values;
}

ResultCode writeOne(TagComponent& component, const QString& path, const Write& write) {
    EventRecorder events(component);
    component.ReadAttributes(path);
    for (const TagEvent& event : events.tags)
        if (event.name == write.name)
            return component.ModifyAttribute(path, event.index, write.name, write.value);
    return component.AddAttribute(path, write.name, write.value);
}

// The frames of the other ids, each shown as its id and its bytes in hex.
QStringList framesOtherThan(const std::multimap<QByteArray, QByteArray>& frames,
                            const QList<QByteArray>& ids) {
    QStringList shown;
    for (const auto& [id, bytes] : frames)
        if (!ids.contains(id)) shown << QString::fromLatin1(id.toPercentEncoding() + " " + bytes.toHex());
    shown.sort();
    return shown;
}

std::map<QString, QByteArray> itemsOtherThan(std::map<QString, QByteArray> items, const QStringList& keys) {
    std::erase_if(items, [&](const auto& entry) { return keys.contains(entry.first); });
    return items;
}

// Frames of each attribute the tag editor shows: title, artist, album, year, track, genre and
// comment.
QByteArray everyAttribute(int version) {
    return frame(version, "TIT2", text("Old Title")) + frame(version, "TPE1", text("Old Artist")) +
           frame(version, "TALB", text("Old Album")) +
           frame(version, version == 3 ? "TYER" : "TDRC", text("2001")) + frame(version, "TRCK", text("3")) +
           frame(version, "TCON", text("Rock")) + frame(version, "COMM", text(QByteArray("eng\0Note", 8)));
}
const QStringList everyAttributeReads = {"Title=Old Title", "Author=Old Artist", "WM/AlbumTitle=Old Album",
                                         "WM/Year=2001",    "WM/TrackNumber=3",  "WM/Genre=Rock",
                                         "Description=Note"};

struct Case {
    const char* what;
    std::function<QString()> make;
    // Attributes as they read before any write, where the case is about reading.
    QStringList readsAs;
    // Whether every write is refused.
    bool refused = false;
    // The one write refused, with the file left as it was.
    const char* refusedWrite = nullptr;
};

} // namespace

// Each of the five values is written in turn. After each write the value reads back, and
// every frame (or APEv2 item) that no write so far meant to change is in the file byte for
// byte, as is the audio; the tag keeps its version, and an APEv2 tag beside it agrees.
TEST(PreserveId3, WritingTheFiveValuesKeepsEveryOtherFrame) {
    const QByteArray rva = QByteArray::fromHex("0310000200010004");
    const Case cases[] = {
        {"ID3v2.2 with a volume adjustment and a date",
         [&] {
             return mp3With(id3v2Tag(2, frame(2, "TT2", text("Old Title")) +
                                            frame(2, "TP1", text("Old Artist")) +
                                            frame(2, "TYE", text("2010")) + frame(2, "TDA", text("0304")) +
                                            frame(2, "RVA", rva) + frame(2, "TCM", text("Composer")) +
                                            frame(2, "COM", text(QByteArray("eng\0Note", 8)))));
         },
         {"Title=Old Title", "Author=Old Artist", "WM/Year=2010", "Description=Note",
          "WM/Composer=Composer"}},
        {"ID3v2.3 with frames v2.4 dropped or renamed",
         [&] {
             return mp3With(id3v2Tag(
                 3, frame(3, "TIT2", text("Old Title")) + frame(3, "TYER", text("2001")) +
                        frame(3, "TDAT", text("2512")) +
                        frame(3, "RVAD", QByteArray::fromHex("03100002000100040000")) +
                        frame(3, "EQUA", QByteArray::fromHex("1080000010")) +
                        frame(3, "TSIZ", text("123456")) + frame(3, "TRDA", text("June 2nd")) +
                        frame(3, "TDOR", text("1998-01-01")) + frame(3, "TDRL", text("1999-02-03"))));
         },
         {"Title=Old Title", "WM/Year=2001-12-25"}},
        {"ID3v2.4 with Latin-1 bytes in frames marked UTF-8",
         [&] {
             return mp3With(id3v2Tag(
                 4, frame(4, "TIT2", text("Caf\xe9", Utf8)) + frame(4, "TPE1", text("Bj\xf6rk", Utf8)) +
                        frame(4, "TCOM", text("G\xe9rard", Utf8)) +
                        frame(4, "COMM", text(QByteArray("eng\0", 4) + "R\xe9sum\xe9", Utf8)) +
                        frame(4, "TOPE", text(QString::fromUtf8("Ørjan").toUtf8(), Utf8))));
         },
         {QString::fromUtf8("Title=Café"), QString::fromUtf8("Author=Björk"),
          QString::fromUtf8("Description=Résumé"), QString::fromUtf8("WM/OriginalArtist=Ørjan"),
          QString::fromUtf8("WM/Composer=Gérard")}},
        {"ID3v2.4 with a year and a day of the older frames",
         [&] {
             return mp3With(id3v2Tag(4, frame(4, "TIT2", text("Old Title")) + frame(4, "TYER", text("1999")) +
                                            frame(4, "TDAT", text("0105")) + frame(4, "TIME", text("1230"))));
         },
         {"Title=Old Title", "WM/Year=1999"}},
        {"a frame whose id is no id",
         [&] {
             return mp3With(id3v2Tag(4, frame(4, "TIT2", text("Old Title")) +
                                            frame(4, QByteArray("T\0T2", 4), text("Odd")) +
                                            frame(4, "TALB", text("Old Album"))));
         },
         {"Title=Old Title", "WM/AlbumTitle=Old Album"},
         true},
        // v2.3 states the size of the extended header without its own four bytes: six, or
        // ten with a CRC.
        {"ID3v2.3 with an extended header",
         [&] {
             return mp3With(
                 id3v2Tag(3, everyAttribute(3), 0x40, QByteArray::fromHex("00000006000000000020")));
         },
         everyAttributeReads},
        {"ID3v2.3 with an extended header with a CRC",
         [&] {
             return mp3With(
                 id3v2Tag(3, everyAttribute(3), 0x40, QByteArray::fromHex("0000000a8000000000201c2d3e4f")));
         },
         everyAttributeReads},
        // v2.4 counts the whole extended header; the last frame ends where the tag does.
        {"ID3v2.4 with an extended header with a CRC",
         [&] {
             return mp3With(
                 id3v2Tag(4, everyAttribute(4), 0x40, QByteArray::fromHex("0000000c012005083a3b0607"), 0));
         },
         everyAttributeReads},
        // The footer lies outside the tag's size, and a tag with one has no padding.
        {"ID3v2.4 with a footer and a short last frame",
         [&] {
             return mp3With(id3v24TagWithFooter(frame(4, "TIT2", text("Old Title")) +
                                                frame(4, "TALB", text("Old Album")) +
                                                frame(4, "TPOS", text("1/2"))));
         },
         {"Title=Old Title", "WM/AlbumTitle=Old Album"}},
        {"ID3v2.4 with a footer and a picture last",
         [&] {
             return mp3With(id3v24TagWithFooter(frame(4, "TIT2", text("Old Title")) +
                                                frame(4, "APIC", picture(QByteArray(300, 'p')))));
         },
         {"Title=Old Title"}},
        // A frame so flagged is dropped by a tagger that changes the tag without knowing it;
        // TagLib renders it as nothing even where it was changed on purpose.
        {"ID3v2.3 with a title flagged to be dropped when the tag is altered",
         [&] {
             return mp3With(id3v2Tag(3, frame(3, "TIT2", text("Old Title"), 0x8000) +
                                            frame(3, "TPE1", text("Old Artist"), 0x8000)));
         },
         {"Title=Old Title", "Author=Old Artist"}},
        {"ID3v2.4 with a title flagged to be dropped when the tag is altered",
         [&] {
             return mp3With(id3v2Tag(4, frame(4, "TIT2", text("Old Title"), 0x4000) +
                                            frame(4, "TCOM", text("Composer"), 0x4000)));
         },
         {"Title=Old Title", "WM/Composer=Composer"}},
        // v2.3 puts the size of the frame's fields before them, then the zlib stream, as qCompress.
        // A frame that is not decoded is kept as it stands; a change of its attribute would
        // replace it unseen.
        {"ID3v2.3 with an encrypted title",
         [] { return mp3WithAnEncryptedTitle(3); },
         {"Author=Old Artist", "WM/AlbumTitle=Old Album"},
         false,
         "Title"},
        {"ID3v2.4 with an encrypted title",
         [] { return mp3WithAnEncryptedTitle(4); },
         {"Author=Old Artist", "WM/AlbumTitle=Old Album"},
         false,
         "Title"},
        {"ID3v2.3 with compressed frames",
         [&] {
             return mp3With(id3v2Tag(3, frame(3, "TIT2", qCompress(text("Old Title")), 0x0080) +
                                            frame(3, "TCOM", qCompress(text("Composer")), 0x0080)));
         },
         {"Title=Old Title", "WM/Composer=Composer"}},
        {"a text marked with an encoding that ID3v2 does not define",
         [&] {
             return mp3With(id3v2Tag(4, frame(4, "TIT2", QByteArray("\x80Old Title")) +
                                            frame(4, "TALB", text("Old Album"))));
         },
         {"WM/AlbumTitle=Old Album"},
         true},
        // Padding holds zeros alone: other bytes there may be frames that a misread size
        // walked past, and readers differ over such a tag.
        {"ID3v2.4 with a byte other than zero in its padding",
         [] {
             QByteArray tag = id3v2Tag(4, everyAttribute(4));
             tag[tag.size() - 5] = '\x01';
             return mp3With(tag);
         },
         everyAttributeReads, true},
        // A size that is no syncsafe number, read as a plain one, lands on a zero inside the
        // picture, which a walk that stopped there would take for padding.
        {"ID3v2.4 with a frame size misread into the next frame",
         [] {
             QByteArray artist = frame(4, "TPE1", text("Old Artist"));
             artist[7] = '\x88';
             const QByteArray data = QByteArray(100, 'p') + QByteArray(20, '\0') + QByteArray(100, 'p');
             return mp3With(
                 id3v2Tag(4, frame(4, "TIT2", text("Old Title")) + artist + frame(4, "APIC", picture(data))));
         },
         {"Title=Old Title"},
         true},
        {"ID3v2.3 with a flag that the version does not define",
         [&] { return mp3With(id3v2Tag(3, everyAttribute(3), 0x10)); },
         {},
         true},
        {"an APEv2 tag only",
         apeOnlyMp3,
         {"Title=Old Title", "Author=Old Artist", "WM/Year=1999", "WM/Composer=Old Composer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed write ends its case only.
        [&] {
            const QString path = c.make();
            const QByteArray before = fileBytes(path);
            const Id3v2Layout tagBefore = id3v2Of(before);
            const std::map<QString, QByteArray> apeBefore = apeItemsOf(path);
            TagComponent component;
            const QStringList readBefore = attributesRead(component, path);
            for (const QString& value : c.readsAs)
                EXPECT_TRUE(readBefore.contains(value))
                    << value.toStdString() << " in " << readBefore.join(", ").toStdString();

            if (c.refused) {
                for (const Write& write : fiveWrites)
                    EXPECT_EQ(writeOne(component, path, write), ResultCode::InvalidOrCorruptData)
                        << write.name;
                EXPECT_TRUE(fileBytes(path) == before);
                return;
            }
            const IndependentCheck independent(path);
            QStringList written;
            QList<QByteArray> changedFrames;
            QStringList changedItems;
            for (const Write& write : fiveWrites) {
                SCOPED_TRACE(write.name);
                if (c.refusedWrite && QLatin1String(c.refusedWrite) == write.name) {
                    const QByteArray unwritten = fileBytes(path);
                    EXPECT_EQ(writeOne(component, path, write), ResultCode::InvalidOrCorruptData);
                    EXPECT_TRUE(fileBytes(path) == unwritten);
                    continue;
                }
                ASSERT_EQ(writeOne(component, path, write), ResultCode::Success);
                written << write.name;
                changedFrames << write.frameIds;
                changedItems << write.apeKey;

                const QStringList read = attributesRead(component, path);
                EXPECT_TRUE(read.contains(QString(write.name) + "=" + write.value));
                EXPECT_EQ(without(read, written), without(readBefore, written));
                const QByteArray after = fileBytes(path);
                EXPECT_TRUE(mpegAudio(after) == mpegAudio(before));
                EXPECT_EQ(itemsOtherThan(apeItemsOf(path), changedItems),
                          itemsOtherThan(apeBefore, changedItems));
                // A tag beside the ID3v2 tag agrees with it.
                if (!apeBefore.empty()) {
                    EXPECT_EQ(apeTextOf(path, write.apeKey), write.value);
                }
                const Id3v2Layout tagAfter = id3v2Of(after);
                if (tagBefore.version != 0) {
                    EXPECT_EQ(tagAfter.version, tagBefore.version);
                    EXPECT_TRUE(tagAfter.complete);
                    EXPECT_EQ(tagAfter.flags, tagBefore.flags);
                    EXPECT_EQ(tagAfter.extendedHeader.size(), tagBefore.extendedHeader.size());
                    EXPECT_TRUE(tagAfter.extendedHeader.left(6) == tagBefore.extendedHeader.left(6));
                    if (!tagBefore.footer.isEmpty()) {
                        EXPECT_TRUE(tagAfter.footer == "3DI" + after.mid(3, 7));
                    }
                }
                // A frame written anew carries no flag: it is changed on purpose, and its fields
                // stand plain.
                for (const auto& [id, bytes] : tagAfter.frames)
                    if (changedFrames.contains(id) && tagAfter.version > 2) {
                        EXPECT_TRUE(bytes.mid(8, 2) == QByteArray(2, '\0')) << id.toStdString();
                    }
                EXPECT_EQ(framesOtherThan(tagAfter.frames, changedFrames),
                          framesOtherThan(tagBefore.frames, changedFrames));
                independent.expectKeptBeside(written);
            }
            // Only the new year is left of the date.
            for (const char* part : {"TDAT", "TIME", "TDA", "TIM"})
                EXPECT_EQ(id3v2Of(fileBytes(path)).frames.count(part), 0u) << part;
        }();
    }
}

// A v2.2 tag names a picture's format in three letters; a picture added to one reads back
// as it went in.
TEST(PreserveId3, APictureAddedToAnId3v22TagReadsBack) {
    const std::pair<const char*, const char*> pictures[] = {{"cover.jpg", "image/jpeg"},
                                                            {"cover.png", "image/png"}};
    for (const auto& [picture, mime] : pictures) {
        SCOPED_TRACE(picture);
        const QString path = mp3With(id3v2Tag(2, frame(2, "TT2", text("Old Title"))));
        const IndependentCheck independent(path);
        TagComponent component;
        ASSERT_EQ(component.AddPicture(path, fixturePath(picture), "Cover"), ResultCode::Success);
        independent.expectKeptBeside({"WM/Picture"});

        EventRecorder events(component);
        ASSERT_EQ(component.ReadPictures(path), ResultCode::Success);
        ASSERT_EQ(events.pictures.size(), 1);
        EXPECT_TRUE(events.pictures[0].data == fileBytes(fixturePath(picture)));
        EXPECT_EQ(events.pictures[0].mime, mime);
        EXPECT_EQ(events.pictures[0].description, "Cover");
        EXPECT_EQ(id3v2Of(fileBytes(path)).version, 2);
        EXPECT_TRUE(attributesRead(component, path).contains("Title=Old Title"));
    }
}

// The frames of a v2.4 tag unsynchronised as a whole are kept as they are, so each must
// say that it is unsynchronised once the tag no longer does.
TEST(PreserveId3, AnUnsynchronisedId3v24TagKeepsItsFramesReadable) {
    // "Ärtist" in UTF-16 with its byte order mark FF FE, unsynchronised: FF 00 FE.
    const QByteArray artist = QByteArray::fromHex("01ff00fec40072007400690073007400");
    QByteArray tag = id3v2Tag(4, frame(4, "TIT2", text("Old Title")) + frame(4, "TPE1", artist));
    tag[5] = '\x80';
    const QString path = mp3With(tag);
    const IndependentCheck independent(path);
    TagComponent component;
    ASSERT_TRUE(attributesRead(component, path).contains(QString::fromUtf8("Author=Ärtist")));

    ASSERT_EQ(writeOne(component, path, fiveWrites[0]), ResultCode::Success);
    independent.expectKeptBeside({"Title"});
    const QStringList read = attributesRead(component, path);
    EXPECT_TRUE(read.contains(QString::fromUtf8("Author=Ärtist")));
    EXPECT_TRUE(read.contains("Title=" + fiveWrites[0].value));
}

// Some encoders wrote v2.4 tags with their frame sizes stated plain. A frame written into
// such a tag states its size plain too: a tag of both kinds loses, for other readers, every
// frame after the first long one.
TEST(PreserveId3, FramesWrittenIntoATagOfPlainFrameSizesStateTheirsPlain) {
    const std::pair<const char*, std::function<ResultCode(TagComponent&, const QString&)>> edits[] = {
        {"a picture added",
         [](TagComponent& component, const QString& path) {
             return component.AddPicture(path, fixturePath("cover.jpg"), "Cover");
         }},
        {"a long comment",
         [](TagComponent& component, const QString& path) {
             return writeOne(component, path, {"Description", QString(200, 'n'), {"COMM"}, "COMMENT"});
         }},
        {"a title", [](TagComponent& component, const QString& path) {
             return writeOne(component, path, fiveWrites[0]);
         }}};
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        [&, &edit = edit] {
            const QString path = mp3With(
                id3v2Tag(4, frame(3, "TIT2", text("Old Title")) +
                                frame(3, "TXXX", text(QByteArray("Note\0", 5) + QByteArray(300, 'x'))) +
                                frame(3, "TCON", text("Rock"))));
            const Id3v2Layout before = id3v2Of(fileBytes(path));
            ASSERT_TRUE(before.plainFrameSizes);
            TagComponent component;
            ASSERT_EQ(edit(component, path), ResultCode::Success);

            const Id3v2Layout after = id3v2Of(fileBytes(path));
            EXPECT_TRUE(after.complete);
            EXPECT_TRUE(after.plainFrameSizes);
            EXPECT_EQ(framesOtherThan(after.frames, {"TIT2", "COMM", "APIC"}),
                      framesOtherThan(before.frames, {"TIT2", "COMM", "APIC"}));
            EXPECT_TRUE(attributesRead(component, path).contains("WM/Genre=Rock"));
        }();
    }
}
