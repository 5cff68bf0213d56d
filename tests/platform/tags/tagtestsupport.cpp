#include "tests/platform/tags/tagtestsupport.h"

#include "tests/platform/tags/audiopayload.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <gtest/gtest.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>

EventRecorder::EventRecorder(tags::TagComponent& component) {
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
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

AudioCheck audioOf(const QString& path) {
    AudioCheck check{audioPayload(path)};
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
    EXPECT_EQ(component.ReadAttributes(path), tags::ResultCode::Success);
    QStringList read;
    for (const TagEvent& event : events.tags)
        read << event.name + "=" + event.value;
    return read;
}
