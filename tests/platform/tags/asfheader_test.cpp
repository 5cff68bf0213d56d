#include "platform/tags/tagcomponent.h"
#include "tests/platform/tags/tagtestsupport.h"
#include "tests/support/testenv.h"

#include <QElapsedTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>

using tags::ResultCode;
using tags::TagComponent;

namespace {

// The object GUIDs as the file stores them.
const QByteArray headerGuid("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
const QByteArray descriptionGuid("\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
const QByteArray extendedGuid("\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50", 16);
const QByteArray extensionGuid("\xB5\x03\xBF\x5F\x2E\xA9\xCF\x11\x8E\xE3\x00\xC0\x0C\x20\x53\x65", 16);
const QByteArray libraryGuid("\x94\x1C\x23\x44\x98\x94\xD1\x49\xA1\x41\x1D\x13\x4E\x45\x70\x54", 16);
const QByteArray extensionFields("\x11\xD2\xD3\xAB\xBA\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65\x06\x00",
                                 18);

enum Type { Unicode = 0, Bytes = 1, DWord = 3 };

QByteArray little(quint64 value, int width) {
    QByteArray bytes;
    for (int i = 0; i < width; ++i, value >>= 8)
        bytes.append(static_cast<char>(value & 0xFF));
    return bytes;
}

QByteArray utf16(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2) + QByteArray(2, '\0');
}

QByteArray object(const QByteArray& guid, const QByteArray& body) {
    return guid + little(24 + body.size(), 8) + body;
}

// A content description of fields as stored: an empty one is of no bytes.
QByteArray description(const QList<QByteArray>& fields) {
    QByteArray body;
    for (const QByteArray& field : fields)
        body += little(field.size(), 2);
    return object(descriptionGuid, body + fields.join());
}

QByteArray descriptor(const QString& name, Type type, const QByteArray& value) {
    return little(utf16(name).size(), 2) + utf16(name) + little(type, 2) + little(value.size(), 2) + value;
}

QByteArray record(const QString& name, Type type, const QByteArray& value) {
    return little(0, 2) + little(0, 2) + little(utf16(name).size(), 2) + little(type, 2) +
           little(value.size(), 4) + utf16(name) + value;
}

QByteArray store(const QByteArray& guid, const QList<QByteArray>& entries) {
    return object(guid, little(entries.size(), 2) + entries.join());
}

QByteArray extension(const QList<QByteArray>& objects) {
    return object(extensionGuid, extensionFields + little(objects.join().size(), 4) + objects.join());
}

QByteArray pictureValue(const QByteArray& data, const QString& description) {
    return QByteArray(1, '\x03') + little(data.size(), 4) + utf16("image/jpeg") + utf16(description) + data;
}

// The parts of the blank WMA file: its header's objects (file properties, an empty header
// extension, stream properties, codec list) and all that follows the header.
struct Blank {
    QList<QByteArray> objects;
    QByteArray rest;
};

Blank blank() {
    const QByteArray bytes = fileBytes(fixturePath("blank.wma"));
    const auto size = qFromLittleEndian<quint64>(bytes.constData() + 16);
    Blank parts{{}, bytes.mid(static_cast<qsizetype>(size))};
    for (qsizetype at = 30; at < static_cast<qsizetype>(size);) {
        const auto length = static_cast<qsizetype>(qFromLittleEndian<quint64>(bytes.constData() + at + 16));
        parts.objects.append(bytes.mid(at, length));
        at += length;
    }
    return parts;
}

// A WMA file of the blank one's stream, with these objects in its header.
QByteArray wma(const QList<QByteArray>& objects) {
    const QByteArray body = objects.join();
    return headerGuid + little(30 + body.size(), 8) + little(objects.size(), 4) + QByteArray("\x01\x02", 2) +
           body + blank().rest;
}

// The blank file's objects with a header extension of its own in place of the empty one, and
// a content description and an extended content description at the end, as many writers
// order them.
QList<QByteArray> objectsWith(const QByteArray& headerExtension, const QByteArray& contentDescription,
                              const QByteArray& extendedDescription) {
    QList<QByteArray> objects = blank().objects;
    objects[1] = headerExtension;
    return objects + QList<QByteArray>{contentDescription, extendedDescription};
}

QString written(const QByteArray& bytes) {
    const QString path = testenv::home() + "/song.wma";
    writeFile(path, bytes);
    return path;
}

const QByteArray cover = fileBytes(fixturePath("cover.jpg"));

QList<QByteArray> otherAttributes() {
    return {descriptor("WM/AlbumTitle", Unicode, utf16("Album")),
            descriptor("WM/TrackNumber", DWord, little(3, 4)),
            descriptor("WM/Picture", Bytes, pictureValue(cover, "")),
            descriptor("Zeta", Unicode, utf16("last")),
            descriptor("Alpha", Unicode, utf16("after the last"))};
}

QList<QByteArray> descriptionOf(const QString& title) {
    return {utf16(title), utf16("Someone"), {}, {}, {}};
}

} // namespace

// A title saved changes the description's title and the copy another writer keeps as an
// attribute, each in its place; every other byte of the file stays, empty fields stay
// absent, and the attributes keep their order.
TEST(AsfHeader, ATitleSavedChangesOnlyTheTitle) {
    const QByteArray library = store(libraryGuid, {record("WM/Mood", Unicode, utf16("calm"))});
    const auto file = [&](const QString& title) {
        return wma(
            objectsWith(extension({library}), description(descriptionOf(title)),
                        store(extendedGuid, QList<QByteArray>{descriptor("title", Unicode, utf16(title))} +
                                                otherAttributes())));
    };
    const QString path = written(file("Old"));
    TagComponent component;
    EventRecorder events(component);
    ASSERT_EQ(component.ReadAttributes(path), ResultCode::Success);
    ASSERT_FALSE(events.tags.isEmpty());
    ASSERT_EQ(events.tags[0].name, "Title");
    ASSERT_EQ(events.tags[0].value, "Old");

    ASSERT_EQ(component.ModifyAttribute(path, 0, "Title", "New title"), ResultCode::Success);
    EXPECT_TRUE(fileBytes(path) == file("New title"));
}

// A picture added follows the pictures there are, in the extended content description
// where it fits there, else in the metadata library; the picture there was stays where it
// was, and so does every other attribute.
TEST(AsfHeader, APictureAddedLeavesThePictureThereWasInItsPlace) {
    const QList<QByteArray> attributes = otherAttributes();
    const QByteArray before =
        wma(objectsWith(extension({}), description(descriptionOf("Title")), store(extendedGuid, attributes)));
    for (const qsizetype size : {30000, 100000}) {
        SCOPED_TRACE(size);
        const QString picturePath = testenv::home() + "/cover.jpg";
        const QByteArray picture = cover + QByteArray(size - cover.size(), '\0');
        writeFile(picturePath, picture);
        const QString path = written(before);
        TagComponent component;
        ASSERT_EQ(component.AddPicture(path, picturePath, "Back"), ResultCode::Success);

        const QByteArray added = pictureValue(picture, "Back");
        QList<QByteArray> expected = attributes;
        QByteArray library;
        if (size < 0x10000)
            expected.insert(3, descriptor("WM/Picture", Bytes, added));
        else
            library = store(libraryGuid, {record("WM/Picture", Bytes, added)});
        EXPECT_TRUE(
            fileBytes(path) ==
            wma(objectsWith(extension(library.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{library}),
                            description(descriptionOf("Title")), store(extendedGuid, expected))));
    }
}

// A header whose objects do not fill it exactly as their sizes and counts state cannot be
// read whole: a write is refused at once, and the file stays byte for byte.
TEST(AsfHeader, ADamagedHeaderIsNotWritten) {
    const QByteArray library = store(libraryGuid, {record("WM/Mood", Unicode, utf16("calm"))});
    const QByteArray extended = store(extendedGuid, otherAttributes());
    const QByteArray valid =
        wma(objectsWith(extension({library}), description(descriptionOf("Old")), extended));
    const qsizetype headerSize = valid.size() - blank().rest.size();
    const qsizetype extendedAt = headerSize - extended.size();
    const auto changed = [&](qsizetype at, const QByteArray& bytes) {
        return QByteArray(valid).replace(at, bytes.size(), bytes);
    };
    const auto plus = [&](qsizetype at, int width, qint64 by) {
        quint64 value = 0;
        for (int i = width; i-- > 0;)
            value = value << 8 | static_cast<uchar>(valid[at + i]);
        return changed(at, little(value + static_cast<quint64>(by), width));
    };
    const std::pair<const char*, QByteArray> cases[] = {
        {"header size 0", changed(16, little(0, 8))},
        {"header size one short", plus(16, 8, -1)},
        {"header size one over", plus(16, 8, 1)},
        {"header size past the file", changed(16, little(quint64(1) << 40, 8))},
        {"one object more than there are", plus(24, 4, 1)},
        {"one object fewer than there are", plus(24, 4, -1)},
        {"an object one byte longer than it is", plus(extendedAt + 16, 8, 1)},
        {"an object of no size", changed(extendedAt + 16, little(0, 8))},
        {"an attribute more than there are", plus(extendedAt + 24, 2, 1)},
        {"an attribute value one byte longer",
         plus(extendedAt + 24 + 2 + 2 + utf16("WM/AlbumTitle").size() + 2, 2, 1)},
        {"a header extension's objects one byte longer", plus(30 + blank().objects[0].size() + 42, 4, 1)},
        {"a description field one byte longer",
         plus(extendedAt - description(descriptionOf("Old")).size() + 24, 2, 1)},
    };
    for (const auto& [damage, bytes] : cases) {
        SCOPED_TRACE(damage);
        ASSERT_NE(bytes, valid);
        const QString path = written(bytes);
        TagComponent component;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(component.AddAttribute(path, "WM/Genre", "Jazz"), ResultCode::InvalidOrCorruptData);
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_TRUE(fileBytes(path) == bytes);
    }
    // The same write into the file undamaged is done.
    const QString path = written(valid);
    TagComponent component;
    EXPECT_EQ(component.AddAttribute(path, "WM/Genre", "Jazz"), ResultCode::Success);
}
