#include "platform/tags/tagcomponent.h"
#include "tests/platform/tags/tagtestsupport.h"
#include "tests/support/testenv.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>

using tags::ResultCode;
using tags::TagComponent;

namespace {

// ---- WAV files made byte by byte.

QByteArray chunk(const QByteArray& id, const QByteArray& data) {
    QByteArray bytes = id + littleEndian(static_cast<quint32>(data.size())) + data;
    if (data.size() % 2 != 0) bytes += '\0';
    return bytes;
}

// PCM, one channel of 16 bits at 8 kHz.
QByteArray formatChunk() {
    return chunk("fmt ", QByteArray::fromHex("0100"
                                             "0100"
                                             "401f0000"
                                             "803e0000"
                                             "0200"
                                             "1000"));
}

// A tenth of a second of samples that are not silence.
QByteArray samples() {
    QByteArray audio;
    for (int sample = 0; sample < 800; ++sample) {
        audio += static_cast<char>(sample * 37 % 251);
        audio += static_cast<char>(sample % 7);
    }
    return audio;
}

QByteArray riff(const QByteArray& chunks) {
    return "RIFF" + littleEndian(static_cast<quint32>(4 + chunks.size())) + "WAVE" + chunks;
}

// An RF64 file: 0xFFFFFFFF in place of the lengths its ds64 chunk holds, its own and (when
// `dataLengthInDs64`) its data chunk's.
QByteArray rf64(const QByteArray& before, const QByteArray& after, bool dataLengthInDs64) {
    const QByteArray audio = samples();
    const QByteArray data =
        "data" + littleEndian(dataLengthInDs64 ? 0xFFFFFFFF : static_cast<quint32>(audio.size())) + audio;
    const quint64 riffSize = 4 + 36 + before.size() + data.size() + after.size();
    const QByteArray ds64 = chunk("ds64", littleEndian64(riffSize) + littleEndian64(audio.size()) +
                                              littleEndian64(audio.size() / 2) + littleEndian(0));
    return "RF64" + littleEndian(0xFFFFFFFF) + "WAVE" + ds64 + before + data + after;
}

// ID3v2.3 frames and tags.
QByteArray frame(const QByteArray& id, const QByteArray& fields) {
    return id + bigEndian(static_cast<quint32>(fields.size())) + QByteArray(2, '\0') + fields;
}

// A Latin-1 text frame with the terminating zero that some writers add and TagLib drops.
QByteArray textFrame(const QByteArray& id, const QByteArray& text) {
    return frame(id, '\0' + text + '\0');
}

QByteArray id3Tag(const QByteArray& frames, int padding = 16) {
    const int size = static_cast<int>(frames.size()) + padding;
    QByteArray header("ID3\x03\x00\x00", 6);
    for (int shift : {21, 14, 7, 0})
        header += static_cast<char>((size >> shift) & 0x7F);
    return header + frames + QByteArray(padding, '\0');
}

QByteArray oldTag() {
    return id3Tag(textFrame("TIT2", "Old title") + textFrame("TPE1", "Some artist") +
                  frame("COMM", QByteArray("\0eng\0A comment", 14)));
}

QByteArray infoList(const QList<std::pair<QByteArray, QByteArray>>& fields) {
    QByteArray data = "INFO";
    for (const auto& [id, text] : fields)
        data += chunk(id, text + '\0');
    return chunk("LIST", data);
}

QString wavFile(const QString& name, const QByteArray& bytes) {
    const QString path = testenv::home() + "/" + name;
    writeFile(path, bytes);
    return path;
}

// The chunks of a RIFF or RF64 file by name, each chunk's data; an RF64 data chunk's
// length is taken from ds64.
QList<std::pair<QByteArray, QByteArray>> chunksOf(const QByteArray& bytes) {
    QList<std::pair<QByteArray, QByteArray>> chunks;
    quint64 dataSize = 0;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        quint64 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (id == "ds64") dataSize = qFromLittleEndian<quint64>(bytes.constData() + at + 16);
        if (id == "data" && size == 0xFFFFFFFF) size = dataSize;
        chunks.append({id, bytes.mid(at + 8, static_cast<qsizetype>(size))});
        at += 8 + static_cast<qsizetype>(size + size % 2);
    }
    return chunks;
}

QByteArray chunkNamed(const QByteArray& bytes, const QByteArray& id, int rank = 0) {
    for (const auto& [name, data] : chunksOf(bytes))
        if (name == id && rank-- == 0) return data;
    return {};
}

ResultCode saveTitle(TagComponent& component, const QString& path, const QString& title) {
    EventRecorder events(component);
    const ResultCode read = component.ReadAttributes(path);
    if (read != ResultCode::Success) return read;
    for (const TagEvent& event : events.tags)
        if (event.name == "Title") return component.ModifyAttribute(path, event.index, "Title", title);
    return component.AddAttribute(path, "Title", title);
}

} // namespace

// An RF64 file states 0xFFFFFFFF in its header, "see ds64": a save keeps it so and states
// the file's new length in ds64, the data chunk's length as it was.
TEST(WavTags, AnRf64FileStaysRf64WithItsLengthInDs64) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"tag after the data, the data's length in ds64", rf64({}, chunk("ID3 ", oldTag()), true)},
        {"tag before the data, the data's length in its chunk", rf64(chunk("ID3 ", oldTag()), {}, false)},
        {"no tag", rf64({}, {}, true)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const QString path = wavFile("large.wav", bytes);
        TagComponent component;
        ASSERT_EQ(saveTitle(component, path, QString(600, u'T')), ResultCode::Success);

        const QByteArray written = fileBytes(path);
        EXPECT_EQ(written.left(12), bytes.left(12));
        const QByteArray ds64 = chunkNamed(written, "ds64");
        EXPECT_EQ(qFromLittleEndian<quint64>(ds64.constData()), static_cast<quint64>(written.size() - 8));
        EXPECT_EQ(ds64.mid(8), chunkNamed(bytes, "ds64").mid(8));
        EXPECT_EQ(chunkNamed(written, "data"), samples());
        EXPECT_TRUE(attributesRead(component, path).contains("Title=" + QString(600, u'T')));
    }
}

// What the layer cannot read whole it does not write: the file stays as it was.
TEST(WavTags, AWavFileWhoseChunksDoNotTileItIsRefusedUntouched) {
    const QByteArray tagged = riff(formatChunk() + chunk("data", samples()) + chunk("ID3 ", oldTag()));
    const qsizetype dataLength = 12 + formatChunk().size() + 4;
    const auto withLength = [&](qsizetype at, quint32 length) {
        QByteArray bytes = tagged;
        qToLittleEndian(length, bytes.data() + at);
        return bytes;
    };
    const quint32 audio = static_cast<quint32>(samples().size());
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"data chunk two bytes too long", withLength(dataLength, audio + 2)},
        {"data chunk two bytes too short", withLength(dataLength, audio - 2)},
        {"RIFF length two bytes too long", withLength(4, static_cast<quint32>(tagged.size()) - 6)},
        {"RIFF length two bytes too short", withLength(4, static_cast<quint32>(tagged.size()) - 10)},
        {"tag longer than its chunk",
         riff(formatChunk() + chunk("data", samples()) + chunk("ID3 ", oldTag().left(40)))},
        {"40 bytes, the data chunk's header cut", riff(formatChunk() + chunk("data", {})).left(40)},
        {"bytes after the last chunk", tagged + "junk"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const QString path = wavFile("damaged.wav", bytes);
        TagComponent component;
        EXPECT_EQ(component.AddAttribute(path, "Author", "New artist"), ResultCode::InvalidOrCorruptData);
        EXPECT_TRUE(fileBytes(path) == bytes);
    }
}

// Only the first ID3 chunk is the tag; a second stays as it is. Every frame that the edit
// did not touch keeps its bytes, terminating zero included.
TEST(WavTags, ATitleSaveTouchesOnlyTheTitleFrameOfTheFirstId3Chunk) {
    const QByteArray second = id3Tag(textFrame("TIT2", "Second tag"));
    const QByteArray bytes = riff(formatChunk() + chunk("id3 ", oldTag()) + chunk("data", samples()) +
                                  chunk("id3 ", second) + chunk("odd!", "x"));
    const QString path = wavFile("two tags.wav", bytes);
    TagComponent component;
    ASSERT_EQ(saveTitle(component, path, "New title"), ResultCode::Success);

    const QByteArray written = fileBytes(path);
    const QByteArray tag = chunkNamed(written, "id3 ");
    EXPECT_EQ(tag.left(3), "ID3");
    EXPECT_FALSE(tag.contains(textFrame("TIT2", "Old title")));
    EXPECT_TRUE(tag.contains(textFrame("TPE1", "Some artist")));
    EXPECT_TRUE(tag.contains(frame("COMM", QByteArray("\0eng\0A comment", 14))));
    EXPECT_EQ(chunkNamed(written, "id3 ", 1), second);
    EXPECT_EQ(chunkNamed(written, "data"), samples());
    EXPECT_EQ(chunkNamed(written, "odd!"), "x");
    EXPECT_EQ(qFromLittleEndian<quint32>(written.constData() + 4), static_cast<quint32>(written.size() - 8));
    EXPECT_EQ(attributesRead(component, path),
              QStringList({"Title=New title", "Author=Some artist", "Description=A comment"}));
}

// A file tagged only with an INFO list shows its fields; a change moves the value into an
// ID3 tag and writes the INFO field too, so that no player shows the old value, in the
// list's own encoding; the fields the change did not touch stay as they were.
TEST(WavTags, InfoFieldsAreReadAndKeptInStepWithTheTag) {
    const struct {
        const char* what;
        QByteArray comment;
        QByteArray newTitle;
    } encodings[] = {
        {"UTF-8", "Caf\xC3\xA9", "T\xC3\xADtel"},
        {"Latin-1, as older writers have it", "Caf\xE9", "T\xEDtel"},
    };
    for (const auto& [what, comment, newTitle] : encodings) {
        SCOPED_TRACE(what);
        const auto info = [&](const QByteArray& title) {
            return infoList({{"INAM", title},
                             {"IART", "Info artist"},
                             {"IPRD", "Info album"},
                             {"IGNR", "Jazz"},
                             {"ITRK", "3"},
                             {"ICRD", "1999"},
                             {"ICMT", comment},
                             {"ISFT", "Lavf60"}});
        };
        const QString path =
            wavFile("info.wav", riff(formatChunk() + info("Old title") + chunk("data", samples())));
        TagComponent component;
        const QStringList before = {"Title=Old title", "Author=Info artist", "WM/AlbumTitle=Info album",
                                    "WM/Genre=Jazz",   "WM/TrackNumber=3",   "WM/Year=1999",
                                    "Description=Café"};
        ASSERT_EQ(attributesRead(component, path), before);

        ASSERT_EQ(saveTitle(component, path, "Títel"), ResultCode::Success);
        QStringList after = before;
        after[0] = "Title=Títel";
        EXPECT_EQ(attributesRead(component, path), after);
        const QByteArray written = fileBytes(path);
        EXPECT_EQ(chunkNamed(written, "LIST"), chunkNamed(riff(info(newTitle)), "LIST"));
        EXPECT_TRUE(chunkNamed(written, "id3 ").startsWith("ID3"));

        // A deleted value leaves the INFO list too.
        ASSERT_EQ(component.ModifyAttribute(path, 1, "Author", ""), ResultCode::Success);
        EXPECT_FALSE(chunkNamed(fileBytes(path), "LIST").contains("IART"));
        EXPECT_FALSE(attributesRead(component, path).contains("Author=Info artist"));
    }
}
