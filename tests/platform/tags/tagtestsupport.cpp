/*
 * Helpers for the tag tests: fixture copies, raw file reads and writes, numbers in a given byte
 * order, Vorbis comments and Ogg streams assembled byte by byte, TagLib views of a file, and gtest
 * printers. EventRecorder collects what the component's read signals report. attributesRead builds
 * a recorder before calling ReadAttributes, so every event of that one read is captured. oggStream
 * uses littleEndian and the local checksum to make each page.
 */
#include "tests/platform/tags/tagtestsupport.h"

#include "tests/platform/tags/audiopayload.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <taglib/asffile.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>

EventRecorder::EventRecorder(tags::TagComponent& component) {
    // m_connections is the context object, so both connections end when the recorder is destroyed
    // and the lambdas never run on a dead `this`.
    QObject::connect(&component, &tags::TagComponent::ReadTags, &m_connections,
                     [this](int index, const QString& name, const QString& type, const QString& value) {
                         tags.append({index, name, type, value});
                     });
    QObject::connect(&component, &tags::TagComponent::ReadBinaryTags, &m_connections,
                     [this](int index, const QString& name, const QByteArray& data, const QString& mime,
                            const QString& description) {
                         pictures.append({index, name, data, mime, description});
                     });
}

QString fixturePath(const QString& name) {
    return testenv::dataFolder() + "/tags/" + name;
}

QString copyFixture(const QString& name) {
    const QString copy = testenv::home() + "/" + name;
    writeFile(copy, fileBytes(fixturePath(name)));
    return copy;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened yields empty bytes, so copyFixture of a missing fixture writes
    // an empty file instead of failing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // If the file cannot be opened, nothing is written and nothing is reported.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

TagLib::ByteVector toBytes(const QByteArray& bytes) {
    return TagLib::ByteVector(bytes.constData(), static_cast<unsigned int>(bytes.size()));
}

QByteArray littleEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray littleEndian64(quint64 value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

namespace {

// CRC-32 as Ogg uses it: polynomial 0x04C11DB7, most significant bit first, starting at 0 with no
// final inversion. The page's checksum field must be zero while it is computed.
quint32 oggChecksum(const QByteArray& page) {
    quint32 crc = 0;
    for (const char byte : page) {
        crc ^= static_cast<quint32>(static_cast<uchar>(byte)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

} // namespace

QByteArray vorbisComment(const QList<QByteArray>& fields) {
    // Vendor length 6 matches "Varlow". Each field follows as its length and bytes, so {"TITLE=a"}
    // gives 4+6+4+4+7 = 25 bytes.
    QByteArray comment = littleEndian(6) + "Varlow" + littleEndian(static_cast<quint32>(fields.size()));
    for (const QByteArray& field : fields)
        comment += littleEndian(static_cast<quint32>(field.size())) + field;
    return comment;
}

QByteArray oggStream(const QList<QByteArray>& packets) {
    QByteArray stream;
    for (int sequence = 0; sequence < packets.size(); ++sequence) {
        const QByteArray& packet = packets[sequence];
        // Lacing is one 0xFF per full 255 bytes, then the remainder: 600 bytes give FF FF 5A. A
        // multiple of 255 ends with a 0 entry, which closes the packet.
        QByteArray lacing(packet.size() / 255, '\xFF');
        lacing += static_cast<char>(packet.size() % 255);
        // First page marks beginning of stream (0x02), last marks end (0x04). A lone packet gets
        // only 0x02, because the first test wins.
        const char flags = sequence == 0 ? 0x02 : sequence == packets.size() - 1 ? 0x04 : 0x00;
        // Zero version, zero granule position, a fixed serial, the sequence number, and four zero
        // bytes for the checksum. 4+1+1+8+4+4 puts the checksum at offset 22.
        QByteArray page = QByteArray("OggS") + '\0' + flags + QByteArray(8, '\0') + littleEndian(0x56524c57) +
                          littleEndian(static_cast<quint32>(sequence)) + QByteArray(4, '\0') +
                          static_cast<char>(lacing.size()) + lacing + packet;
        qToLittleEndian(oggChecksum(page), page.data() + 22);
        stream += page;
    }
    return stream;
}

AudioCheck audioOf(const QString& path) {
    AudioCheck check{audioPayload(path)};
    // If TagLib cannot read the stream, sampleRate and lengthInMilliseconds stay 0.
    const TagLib::FileRef file(QFile::encodeName(path).constData(), true, TagLib::AudioProperties::Accurate);
    if (const TagLib::AudioProperties* properties = file.audioProperties()) {
        check.sampleRate = properties->sampleRate();
        check.lengthInMilliseconds = properties->lengthInMilliseconds();
    }
    return check;
}

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

void tags::PrintTo(ResultCode code, std::ostream* out) {
    *out << "0x" << std::hex << static_cast<quint32>(code) << std::dec;
}

QStringList attributesRead(tags::TagComponent& component, const QString& path) {
    EventRecorder events(component);
    // EXPECT rather than ASSERT, so a failed read still returns whatever was reported.
    EXPECT_EQ(component.ReadAttributes(path), tags::ResultCode::Success);
    QStringList read;
    for (const TagEvent& event : events.tags)
        read << event.name + "=" + event.value;
    return read;
}

QByteArray coverJpeg() {
    return fileBytes(fixturePath("cover.jpg"));
}

void tagWmaAsAnotherProgram(const QString& path, const std::function<void(TagLib::ASF::Tag&)>& more) {
    // false: no audio properties are read, only the tag is written.
    TagLib::ASF::File file(encoded(path).constData(), false);
    TagLib::ASF::Tag& tag = *file.tag();
    tag.setTitle("Old title");
    tag.setCopyright("(c) Someone");
    tag.setAttribute("WM/Mood", TagLib::ASF::Attribute(TagLib::String("calm")));
    tag.setAttribute("WM/SharedUserRating", TagLib::ASF::Attribute(50u));
    TagLib::ASF::Picture picture;
    picture.setType(TagLib::ASF::Picture::FrontCover);
    picture.setMimeType("image/jpeg");
    picture.setPicture(toBytes(coverJpeg()));
    tag.setAttribute("WM/Picture", TagLib::ASF::Attribute(picture));
    // `more` runs after the standard attributes, so it can overwrite or add to them before the
    // save.
    if (more) more(tag);
    EXPECT_TRUE(file.save());
}
