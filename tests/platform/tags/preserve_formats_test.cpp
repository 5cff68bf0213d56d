#include "platform/tags/tagcomponent.h"
#include "tests/platform/tags/audiopayload.h"
#include "tests/platform/tags/independentreader.h"
#include "tests/platform/tags/tagtestsupport.h"
#include "tests/support/testenv.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

using tags::ResultCode;
using tags::TagComponent;

namespace {

// What a file holds: each item (atom, field, block, packet) by its name and its bytes.
using Items = QList<std::pair<QByteArray, QByteArray>>;

// ---- Vorbis comments and Ogg streams, taken apart by hand.

// A comment with fields that TagLib leaves out of its reading (an empty value, a legacy
// COVERART picture) or changes when it writes a comment afresh (a name in lower case).
QByteArray commentToKeep(const QList<QByteArray>& more = {}) {
    return vorbisComment(QList<QByteArray>{"ENCODER=Lavc libvorbis", "COVERART=" + coverJpeg().toBase64(),
                                           "COVERARTMIME=image/jpeg", "EMPTY=", "mood=calm",
                                           "TITLE=Old title"} +
                         more);
}

Items commentItems(const QByteArray& comment) {
    Items items;
    const quint32 vendor = qFromLittleEndian<quint32>(comment.constData());
    items.append({"vendor", comment.mid(4, vendor)});
    qsizetype at = 4 + vendor;
    const quint32 count = qFromLittleEndian<quint32>(comment.constData() + at);
    at += 4;
    for (quint32 field = 0; field < count; ++field) {
        const quint32 length = qFromLittleEndian<quint32>(comment.constData() + at);
        const QByteArray bytes = comment.mid(at + 4, length);
        items.append({bytes.left(bytes.indexOf('=')).toUpper(), bytes});
        at += 4 + length;
    }
    items.append({"after the fields", comment.mid(at)});
    return items;
}

// Every packet; the comment's taken apart into its fields.
Items oggItems(const QString& path) {
    Items items;
    const QList<QByteArray> packets = oggPackets(fileBytes(path));
    for (qsizetype i = 0; i < packets.size(); ++i) {
        const QByteArray& packet = packets[i];
        if (i == 1 && packets[0].startsWith("Speex   ")) // Speex's comment has no header
            items += commentItems(packet);
        else if (packet.startsWith("\x03vorbis"))
            items += commentItems(packet.mid(7));
        else if (packet.startsWith("OpusTags"))
            items += commentItems(packet.mid(8));
        else if (!packet.isEmpty() && (packet[0] & 0x7F) == 4)
            items += commentItems(packet.mid(4));
        else
            items.append({"packet", packet});
    }
    return items;
}

// Ogg Vorbis under the name given, its comment written as it stands.
QString vorbisFile(const QString& name) {
    const QString path = testenv::home() + "/" + name;
    writeFile(path, fileBytes(fixturePath("blank.ogg")));
    TagLib::Ogg::Vorbis::File file(encoded(path).constData(), false);
    file.setPacket(1, toBytes("\x03vorbis" + commentToKeep() + '\x01'));
    EXPECT_TRUE(file.TagLib::Ogg::File::save());
    return path;
}

// Opus in Ogg: its two headers and one packet of silence.
QString opusFile() {
    const QString path = testenv::home() + "/opus.oga";
    const QByteArray head = QByteArray("OpusHead\x01\x01", 10) + QByteArray("\x38\x01", 2) +
                            littleEndian(48000) + QByteArray(3, '\0');
    writeFile(path, oggStream({head, "OpusTags" + commentToKeep(), "\xF8\xFF\xFE"}));
    return path;
}

// The FLAC fixture's stream information block and its frames.
struct FlacParts {
    QByteArray streamInfo;
    QByteArray frames;
};

FlacParts flacParts() {
    const QByteArray flac = fileBytes(fixturePath("blank.flac"));
    qsizetype frames = 4;
    for (bool last = false; !last;
         frames += 4 + (qFromBigEndian<quint32>(flac.constData() + frames) & 0xFFFFFF))
        last = flac[frames] & 0x80;
    return {flac.mid(4 + 4, 34), flac.mid(frames)};
}

QByteArray flacBlock(char type, const QByteArray& body) {
    QByteArray block = bigEndian(static_cast<quint32>(body.size())) + body;
    block[0] = type;
    return block;
}

// Speex in Ogg: its header, its comment and one packet.
QString speexFile() {
    const QString path = testenv::home() + "/speex.oga";
    const QByteArray header = QByteArray("Speex   1.2").leftJustified(80, '\0');
    writeFile(path, oggStream({header, commentToKeep(), QByteArray(10, '\x55')}));
    return path;
}

// FLAC in Ogg, made of the FLAC fixture: its stream information, a comment, its frames.
QString oggFlacFile() {
    const QString path = testenv::home() + "/flac.oga";
    const FlacParts flac = flacParts();
    // The mapping's header: version 1.0, one header packet after this one.
    const QByteArray mapping("\177FLAC\1\0\0\1fLaC", 13);
    writeFile(path, oggStream({mapping + flacBlock(0, flac.streamInfo), flacBlock('\x84', commentToKeep()),
                               flac.frames}));
    return path;
}

// ---- MP4: the atoms of its item list.

QString m4aFile() {
    const QString path = copyFixture("blank.m4a");
    // TagLib cannot write a free-form name with a colon: it is written with a stand-in of
    // the same length and put right in the bytes.
    {
        TagLib::MP4::File file(encoded(path).constData(), false);
        TagLib::MP4::Tag& tag = *file.tag();
        tag.setItem("\251nam", TagLib::StringList("Old title"));
        tag.setItem("----:com.apple.iTunes:UFIDhttp|//www.cddb.com/id3/taginfo1.html",
                    TagLib::StringList("3CD3N48Q24365510U"));
        tag.setItem("----:com.apple.iTunes:iTunNORM", TagLib::StringList(" 00000164 0000016A"));
        tag.setItem("cpil", TagLib::MP4::Item(true));
        tag.setItem("covr", TagLib::MP4::CoverArtList().append(
                                TagLib::MP4::CoverArt(TagLib::MP4::CoverArt::JPEG, toBytes(coverJpeg()))));
        EXPECT_TRUE(file.save());
    }
    writeFile(path, fileBytes(path).replace("UFIDhttp|//", "UFIDhttp://"));
    return path;
}

// The child atoms of the atom at `at`, its own header and `skip` bytes left out.
QList<std::pair<qsizetype, quint32>> children(const QByteArray& bytes, qsizetype at, quint32 size, int skip) {
    QList<std::pair<qsizetype, quint32>> found;
    for (qsizetype child = at + 8 + skip; child + 8 <= at + size;) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + child);
        if (length < 8) break;
        found.append({child, length});
        child += length;
    }
    return found;
}

qsizetype childNamed(const QByteArray& bytes, qsizetype at, quint32 size, const char* name, int skip,
                     quint32& length) {
    for (const auto& [child, childSize] : children(bytes, at, size, skip))
        if (bytes.mid(child + 4, 4) == name) {
            length = childSize;
            return child;
        }
    return -1;
}

// A step down the atoms: the child's name, and the bytes of its parent before the parent's
// children (meta's version and flags).
struct Step {
    const char* name;
    int parentSkips = 0;
};

// Where the atom these steps lead to starts and its length; the file itself is the parent
// of the first.
std::optional<std::pair<qsizetype, quint32>> atomAlong(const QByteArray& bytes,
                                                       std::initializer_list<Step> steps) {
    quint32 size = static_cast<quint32>(bytes.size()) + 8;
    qsizetype at = -8;
    for (const Step& step : steps) {
        at = childNamed(bytes, at, size, step.name, step.parentSkips, size);
        if (at < 0) return std::nullopt;
    }
    return std::pair{at, size};
}

std::optional<std::pair<qsizetype, quint32>> itemList(const QByteArray& bytes) {
    return atomAlong(bytes, {{"moov"}, {"udta"}, {"meta"}, {"ilst", 4}});
}

// Where the chunk offsets of the file's one track sit: the table's count, then the offsets.
qsizetype chunkTable(const QByteArray& bytes) {
    const auto table = atomAlong(bytes, {{"moov"}, {"trak"}, {"mdia"}, {"minf"}, {"stbl"}, {"stco"}});
    return table ? table->first + 12 : -1;
}

// The first bytes of each chunk of audio, found by its offset.
QByteArray chunkStarts(const QByteArray& bytes) {
    const qsizetype table = chunkTable(bytes);
    QByteArray starts;
    for (quint32 chunk = 0; table >= 0 && chunk < qFromBigEndian<quint32>(bytes.constData() + table); ++chunk)
        starts += bytes.mid(qFromBigEndian<quint32>(bytes.constData() + table + 4 + 4 * chunk), 16);
    return starts;
}

// The file with its movie atom moved to the front, after ftyp, and its chunk offsets moved
// with the audio: a write that changes the item list's length then moves the audio.
QByteArray movieFirst(const QByteArray& bytes) {
    QByteArray movie;
    QByteArray rest;
    for (const auto& [at, length] : children(bytes, -8, static_cast<quint32>(bytes.size()) + 8, 0))
        (bytes.mid(at + 4, 4) == "moov" ? movie : rest) += bytes.mid(at, length);
    const qsizetype ftyp = qFromBigEndian<quint32>(rest.constData());
    QByteArray moved = rest.left(ftyp) + movie + rest.mid(ftyp);
    const qsizetype table = chunkTable(moved);
    for (quint32 chunk = 0; chunk < qFromBigEndian<quint32>(moved.constData() + table); ++chunk) {
        char* const offset = moved.data() + table + 4 + 4 * chunk;
        qToBigEndian(qFromBigEndian<quint32>(offset) + static_cast<quint32>(movie.size()), offset);
    }
    return moved;
}

// An M4A with items TagLib reads lossily or not at all: a compilation flag under a name
// TagLib takes for text, a comment that is not UTF-8. Its movie comes before its audio.
QString m4aFileTagLibCannotRead() {
    const QString path = copyFixture("blank.m4a");
    {
        TagLib::MP4::File file(encoded(path).constData(), false);
        TagLib::MP4::Tag& tag = *file.tag();
        tag.setItem("\251nam", TagLib::StringList("Old title"));
        tag.setItem("\251cmt", TagLib::StringList("A comment"));
        tag.setItem("cpil", TagLib::MP4::Item(true));
        EXPECT_TRUE(file.save());
    }
    writeFile(path, movieFirst(fileBytes(path).replace("cpil", "cpih").replace("A comment", "A c\xF6mment")));
    return path;
}

Items m4aItems(const QString& path) {
    const QByteArray bytes = fileBytes(path);
    Items items{{"audio", audioPayload(path)}, {"chunks", chunkStarts(bytes)}};
    const auto list = itemList(bytes);
    if (!list) return items;
    for (const auto& [child, length] : children(bytes, list->first, list->second, 0)) {
        QByteArray name = bytes.mid(child + 4, 4);
        if (name == "----") {
            for (const auto& [part, partLength] : children(bytes, child, length, 0))
                if (bytes.mid(part + 4, 4) == "name") name += ":" + bytes.mid(part + 12, partLength - 12);
        }
        items.append({name, bytes.mid(child, length)});
    }
    return items;
}

// ---- FLAC: its metadata blocks, the comment taken apart.

// A picture block's content: the JPEG cover as the front cover, under these bytes of MIME
// type.
QByteArray flacPictureContent(const QByteArray& mime) {
    const QByteArray data = coverJpeg();
    return bigEndian(3) + bigEndian(static_cast<quint32>(mime.size())) + mime + bigEndian(0) +
           QByteArray(16, '\0') + bigEndian(static_cast<quint32>(data.size())) + data;
}

// The comment, a picture block and padding, written as they stand.
QString flacFile(const QString& name, const QByteArray& pictureContent) {
    const QString path = testenv::home() + "/" + name;
    const FlacParts flac = flacParts();
    writeFile(path, "fLaC" + flacBlock(0, flac.streamInfo) +
                        flacBlock(4, commentToKeep({"REPLAYGAIN_TRACK_GAIN=-6.02 dB"})) +
                        flacBlock(6, pictureContent) + flacBlock('\x81', QByteArray(64, '\0')) + flac.frames);
    return path;
}

Items flacItems(const QString& path) {
    const QByteArray bytes = fileBytes(path);
    Items items{{"audio", audioPayload(path)}};
    qsizetype at = 4;
    for (bool last = false; !last && at + 4 <= bytes.size();) {
        last = bytes[at] & 0x80;
        const int type = bytes[at] & 0x7F;
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at) & 0xFFFFFF;
        const QByteArray block = bytes.mid(at + 4, length);
        if (type == 4)
            items += commentItems(block);
        else if (type != 1) // padding
            items.append({"block " + QByteArray::number(type), block});
        at += 4 + length;
    }
    return items;
}

// ---- WMA and WAV, read through TagLib.

QString wmaFile() {
    const QString path = copyFixture("blank.wma");
    tagWmaAsAnotherProgram(path);
    return path;
}

Items wmaItems(const QString& path) {
    Items items{{"audio", audioPayload(path)}};
    TagLib::ASF::File file(encoded(path).constData(), false);
    const TagLib::ASF::Tag& tag = *file.tag();
    items.append({"Copyright", QByteArray(tag.copyright().toCString(true))});
    items.append({"Description", QByteArray(tag.comment().toCString(true))});
    items.append({"Rating", QByteArray(tag.rating().toCString(true))});
    for (const auto& [name, attributes] : tag.attributeListMap()) {
        for (const TagLib::ASF::Attribute& attribute : attributes) {
            const TagLib::ByteVector data = attribute.type() == TagLib::ASF::Attribute::UnicodeType
                                                ? attribute.toString().data(TagLib::String::UTF8)
                                                : attribute.toByteVector();
            items.append({QByteArray(name.toCString(true)), QByteArray::number(attribute.type()) + ":" +
                                                                QByteArray::number(attribute.toULongLong()) +
                                                                ":" + QByteArray(data.data(), data.size())});
        }
    }
    return items;
}

QString wavFile() {
    const QString path = copyFixture("blank.wav");
    TagLib::RIFF::WAV::File file(encoded(path).constData(), false);
    TagLib::ID3v2::Tag& id3v2 = *file.ID3v2Tag();
    id3v2.setTitle("Old title");
    id3v2.setComment("A comment");
    auto* text = new TagLib::ID3v2::UserTextIdentificationFrame(TagLib::String::UTF8);
    text->setDescription("CATALOGNUMBER");
    text->setText("VAR-001");
    id3v2.addFrame(text);
    auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
    picture->setMimeType("image/jpeg");
    picture->setPicture(toBytes(coverJpeg()));
    id3v2.addFrame(picture);
    file.InfoTag()->setTitle("Old title");
    file.InfoTag()->setFieldText("ISFT", "Lavf");
    EXPECT_TRUE(file.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripNone, TagLib::ID3v2::v4));
    return path;
}

Items infoItems(const QByteArray& fields) {
    Items items;
    for (qsizetype at = 0; at + 8 <= fields.size();) {
        const quint32 size = qFromLittleEndian<quint32>(fields.constData() + at + 4);
        items.append({fields.mid(at, 4), fields.mid(at + 8, size)});
        at += 8 + size + (size & 1);
    }
    return items;
}

Items wavItems(const QString& path) {
    const QByteArray bytes = fileBytes(path);
    Items items;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const QByteArray name = bytes.mid(at, 4);
        if (bytes.mid(at + 8, 4) == "INFO")
            items += infoItems(bytes.mid(at + 12, size - 4));
        else if (name.toLower() != "id3 ")
            items.append({name, bytes.mid(at + 8, size)});
        at += 8 + size + (size & 1);
    }
    TagLib::RIFF::WAV::File file(encoded(path).constData(), false);
    for (const TagLib::ID3v2::Frame* frame : file.ID3v2Tag()->frameList()) {
        const TagLib::ByteVector rendered = frame->render();
        items.append({QByteArray(frame->frameID().data(), 4), QByteArray(rendered.data(), rendered.size())});
    }
    return items;
}

// ---- The write.

struct Written {
    const char* name;
    QString value;
};
const Written fiveValues[] = {
    {"Title", QStringLiteral("Tïtel – 東京")},      {"Author", QStringLiteral("Björk Guðmundsdóttir")},
    {"WM/AlbumTitle", QStringLiteral("Ælbum № 2")}, {"WM/Year", QStringLiteral("1997")},
    {"WM/TrackNumber", QStringLiteral("7")},
};

// Each value modifies the attribute the file holds, or is added.
void writeFiveValues(TagComponent& component, const QString& path) {
    for (const Written& written : fiveValues) {
        SCOPED_TRACE(written.name);
        EventRecorder events(component);
        ASSERT_EQ(component.ReadAttributes(path), ResultCode::Success);
        const auto held = std::find_if(events.tags.begin(), events.tags.end(),
                                       [&](const TagEvent& event) { return event.name == written.name; });
        const ResultCode result =
            held != events.tags.end()
                ? component.ModifyAttribute(path, held->index, written.name, written.value)
                : component.AddAttribute(path, written.name, written.value);
        ASSERT_EQ(result, ResultCode::Success);
    }
}

QStringList readValues(TagComponent& component, const QString& path) {
    EventRecorder events(component);
    EXPECT_EQ(component.ReadAttributes(path), ResultCode::Success);
    QStringList values;
    for (const TagEvent& event : events.tags)
        values << event.name + "=" + event.value;
    return values;
}

// The items that the five values live in.
bool isWritten(const QByteArray& name) {
    static const QList<QByteArray> names = {
        "TITLE",   "ARTIST",  "ALBUM",         "DATE",    "TRACKNUMBER",    // Vorbis comments
        "\251nam", "\251ART", "\251alb",       "\251day", "trkn",           // MP4 atoms
        "Title",   "Author",  "WM/AlbumTitle", "WM/Year", "WM/TrackNumber", // WMA attributes
        "TIT2",    "TPE1",    "TALB",          "TDRC",    "TRCK",           // ID3v2 frames
        "INAM",    "IART",    "IPRD",          "ICRD",    "ITRK",           // RIFF INFO fields
    };
    return names.contains(name);
}

// The items besides those, each by its name, size and checksum, so that a difference
// reads plainly.
QStringList untouched(const Items& items) {
    QStringList kept;
    for (const auto& [name, bytes] : items)
        if (!isWritten(name))
            kept << QString::fromLatin1(name.toPercentEncoding(" :/=")) +
                        QStringLiteral(": %1 bytes, MD5 ").arg(bytes.size()) +
                        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    kept.sort();
    return kept;
}

struct Format {
    const char* what;
    std::function<QString()> make;
    std::function<Items(const QString&)> items;
};

const Format formats[] = {
    {"M4A with a free-form atom whose name holds a colon", m4aFile, m4aItems},
    {"M4A with items TagLib cannot read, its movie first", m4aFileTagLibCannotRead, m4aItems},
    {"Ogg Vorbis with COVERART and an empty field", [] { return vorbisFile("vorbis.ogg"); }, oggItems},
    {"Ogg Vorbis named .oga", [] { return vorbisFile("vorbis.oga"); }, oggItems},
    {"Opus named .oga", opusFile, oggItems},
    {"Speex named .oga", speexFile, oggItems},
    {"FLAC in Ogg named .oga", oggFlacFile, oggItems},
    {"FLAC", [] { return flacFile("tagged.flac", flacPictureContent("image/jpeg")); }, flacItems},
    {"FLAC with a picture whose MIME type is not UTF-8",
     [] { return flacFile("mime.flac", flacPictureContent("image/jp\xF0g")); }, flacItems},
    {"WMA", wmaFile, wmaItems},
    {"WAV with ID3v2 and INFO", wavFile, wavItems},
};

// A JPEG picture of 17 MiB: more than a FLAC picture block's 24-bit length can state.
QString seventeenMebibytePicture() {
    const QString path = testenv::home() + "/large.jpg";
    writeFile(path, coverJpeg() + QByteArray(17 * 1024 * 1024, '\0'));
    return path;
}

} // namespace

// Writing the five values of the tag editor changes those values and nothing else.
TEST(PreserveFormats, WritingFiveValuesKeepsEverythingElseAsItWas) {
    for (const Format& format : formats) {
        SCOPED_TRACE(format.what);
        const QString path = format.make();
        const Items before = format.items(path);
        ASSERT_FALSE(untouched(before).isEmpty());
        const IndependentCheck independent(path);
        TagComponent component;
        writeFiveValues(component, path);
        independent.expectKeptBeside({"Title", "Author", "WM/AlbumTitle", "WM/Year", "WM/TrackNumber"});

        const QStringList values = readValues(component, path);
        for (const Written& written : fiveValues)
            EXPECT_TRUE(values.contains(written.name + ("=" + written.value))) << written.name;
        EXPECT_EQ(untouched(format.items(path)), untouched(before));
    }
}

// A picture added to an Ogg file follows the comment's fields; a picture deleted takes its
// own field out, a legacy COVERART field with its COVERARTMIME; every other field stays in
// its place.
TEST(PreserveFormats, APictureChangeInAVorbisCommentTouchesOnlyThatPicture) {
    const QString path = vorbisFile("pictures.ogg");
    const auto comment = [&] { return commentItems(oggPackets(fileBytes(path)).value(1).mid(7)); };
    const Items before = comment();
    const IndependentCheck independent(path);
    TagComponent component;

    ASSERT_EQ(component.AddPicture(path, fixturePath("cover.png"), "Cover"), ResultCode::Success);
    independent.expectKeptBeside({"WM/Picture"});
    Items expected = before;
    const Items added = comment();
    ASSERT_EQ(added.size(), before.size() + 1);
    EXPECT_EQ(added[before.size() - 1].first, "METADATA_BLOCK_PICTURE");
    expected.insert(before.size() - 1, added[before.size() - 1]);
    EXPECT_EQ(added, expected);

    EventRecorder events(component);
    ASSERT_EQ(component.ReadAttributes(path), ResultCode::Success);
    const auto legacy = std::find_if(events.tags.begin(), events.tags.end(),
                                     [](const TagEvent& event) { return event.name == "WM/Picture"; });
    ASSERT_NE(legacy, events.tags.end());
    ASSERT_EQ(component.DeleteAttribute(path, legacy->index, "WM/Picture"), ResultCode::Success);
    expected.removeIf(
        [](const auto& item) { return item.first == "COVERART" || item.first == "COVERARTMIME"; });
    EXPECT_EQ(comment(), expected);
    ASSERT_EQ(component.ReadPictures(path), ResultCode::Success);
    ASSERT_EQ(events.pictures.size(), 1);
    EXPECT_TRUE(events.pictures[0].data == fileBytes(fixturePath("cover.png")));
}

// An Ogg file of a codec whose tags are not handled (video, say) is refused whole.
TEST(PreserveFormats, AnOggFileOfAnotherCodecIsRefusedUntouched) {
    const QString path = testenv::home() + "/video.oga";
    writeFile(path, oggStream({QByteArray("\x80theora\x03\x02\x01").leftJustified(42, '\0'), "\x81theora",
                               QByteArray(10, '\x55')}));
    const QByteArray before = fileBytes(path);
    TagComponent component;
    EXPECT_EQ(component.ReadAttributes(path), ResultCode::NotImplemented);
    EXPECT_EQ(component.AddAttribute(path, "Title", "Title"), ResultCode::NotImplemented);
    EXPECT_TRUE(fileBytes(path) == before);
}

TEST(PreserveFormats, APictureTooLargeForTheTagIsRefusedAndTheFileKeptAsItWas) {
    const QString picture = seventeenMebibytePicture();
    TagComponent component;

    const QString flac = copyFixture("blank.flac");
    const QByteArray before = fileBytes(flac);
    EXPECT_EQ(component.AddPicture(flac, picture, "Cover"), ResultCode::PictureTooLarge);
    EXPECT_TRUE(fileBytes(flac) == before);

    // The other formats' tags have room for it.
    for (const char* name : {"blank.mp3", "blank.wma", "blank.ogg", "blank.m4a", "blank.wav"}) {
        SCOPED_TRACE(name);
        const QString path = copyFixture(name);
        ASSERT_EQ(component.AddPicture(path, picture, "Cover"), ResultCode::Success);
        EventRecorder events(component);
        ASSERT_EQ(component.ReadPictures(path), ResultCode::Success);
        ASSERT_EQ(events.pictures.size(), 1);
        EXPECT_TRUE(events.pictures[0].data == fileBytes(picture));
    }
}

// A WMA title, artist, copyright or comment states its length in 16 bits: a longer value
// is refused, and the file kept as it was.
TEST(PreserveFormats, AWmaTextTooLongForItsFieldIsRefused) {
    const QString path = copyFixture("blank.wma");
    const QString longest(32766, u'ä');
    TagComponent component;
    const QByteArray before = fileBytes(path);
    EXPECT_EQ(component.AddAttribute(path, "Title", longest + u'ä'), ResultCode::InvalidArgument);
    EXPECT_TRUE(fileBytes(path) == before);

    ASSERT_EQ(component.AddAttribute(path, "Title", longest), ResultCode::Success);
    EXPECT_EQ(readValues(component, path), QStringList{"Title=" + longest});
    const QByteArray written = fileBytes(path);
    EXPECT_EQ(component.ModifyAttribute(path, 0, "Title", longest + u'ä'), ResultCode::InvalidArgument);
    EXPECT_TRUE(fileBytes(path) == written);
}

namespace {

// Where each page of an Ogg stream starts.
QList<qsizetype> oggPages(const QByteArray& bytes) {
    QList<qsizetype> pages;
    for (qsizetype at = 0; at + 27 <= bytes.size();) {
        pages.append(at);
        const int segments = static_cast<uchar>(bytes[at + 26]);
        at += 27 + segments;
        for (int segment = 0; segment < segments; ++segment)
            at += static_cast<uchar>(bytes[pages.back() + 27 + segment]);
    }
    return pages;
}

// Each byte at the offset `at` gives of the bytes changed.
QByteArray flipped(QByteArray bytes, const std::function<qsizetype(const QByteArray&)>& at) {
    bytes[at(bytes)] = static_cast<char>(bytes[at(bytes)] ^ 0x10);
    return bytes;
}

// A file whose damage the layer can see but not mend is refused, and left as it was.
void expectRefused(const QString& name, const QByteArray& damaged) {
    SCOPED_TRACE(name.toStdString());
    const QString path = testenv::home() + "/damaged-" + name;
    writeFile(path, damaged);
    TagComponent component;
    EXPECT_EQ(component.AddAttribute(path, "Author", "New artist"), ResultCode::InvalidOrCorruptData);
    EXPECT_TRUE(fileBytes(path) == damaged);
}

} // namespace

// Each page TagLib rewrites or renumbers must be read right first: one lacing byte or
// checksum byte wrong anywhere, and the file is refused.
TEST(PreserveFormats, AnOggFileWithADamagedPageIsRefusedUntouched) {
    const std::pair<const char*, std::function<QString()>> codecs[] = {
        {"vorbis.ogg", [] { return vorbisFile("vorbis.ogg"); }},
        {"opus.oga", opusFile},
        {"speex.oga", speexFile},
        {"flac.oga", oggFlacFile},
    };
    const std::pair<const char*, std::function<qsizetype(const QByteArray&)>> damages[] = {
        {"first lacing byte of the comment's page", [](const QByteArray& b) { return oggPages(b)[1] + 27; }},
        {"last lacing byte of the last page",
         [](const QByteArray& b) {
             return oggPages(b).back() + 26 + static_cast<uchar>(b[oggPages(b).back() + 26]);
         }},
        {"checksum of the last page", [](const QByteArray& b) { return oggPages(b).back() + 22; }},
        {"serial number of the last page", [](const QByteArray& b) { return oggPages(b).back() + 14; }},
    };
    for (const auto& [name, make] : codecs) {
        const QByteArray whole = fileBytes(make());
        for (const auto& [what, at] : damages)
            expectRefused(QString("%1 %2").arg(what, name), flipped(whole, at));
    }
}

// TagLib writes the item list afresh from what it read: an atom of the list, or of an item,
// whose length or name is wrong would lose what TagLib did not read (a free-form atom's
// values).
TEST(PreserveFormats, AnM4aItemListWhoseAtomsDoNotTileIsRefusedUntouched) {
    const QByteArray whole = fileBytes(m4aFile());
    const auto list = itemList(whole);
    ASSERT_TRUE(list);
    // The free-form iTunNORM item and its atoms: mean, name, data.
    qsizetype item = -1;
    quint32 itemLength = 0;
    for (const auto& [child, length] : children(whole, list->first, list->second, 0))
        if (whole.mid(child, length).contains("iTunNORM"))
            std::tie(item, itemLength) = std::pair{child, length};
    ASSERT_GE(item, 0);
    const auto parts = children(whole, item, itemLength, 0);
    ASSERT_EQ(parts.size(), 3);
    const auto withLength = [&](qsizetype at, qint64 change) {
        QByteArray bytes = whole;
        qToBigEndian(static_cast<quint32>(qFromBigEndian<quint32>(bytes.constData() + at) + change),
                     bytes.data() + at);
        return bytes;
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"free-form atom a byte longer", withLength(item, 1)},
        {"free-form atom a byte shorter", withLength(item, -1)},
        {"its mean atom a byte shorter", withLength(parts[0].first, -1)},
        {"its data atom a byte longer", withLength(parts[2].first, 1)},
        {"its name atom misnamed", flipped(whole, [&](const QByteArray&) { return parts[1].first + 4; })},
        {"item list a byte shorter", withLength(list->first, -1)},
    };
    for (const auto& [what, bytes] : cases)
        expectRefused(QString(what) + ".m4a", bytes);
}

// TagLib drops a picture block it cannot read from what it writes: a file that holds one is
// refused.
TEST(PreserveFormats, AFlacPictureBlockTagLibCannotReadIsRefusedUntouched) {
    QByteArray content = flacPictureContent("image/jpeg");
    // The MIME type's length reaches past the block's end.
    qToBigEndian(static_cast<quint32>(content.size()), content.data() + 4);
    expectRefused("picture.flac", fileBytes(flacFile("picture.flac", content)));
}
