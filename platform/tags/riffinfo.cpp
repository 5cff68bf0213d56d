/*
 * Parses the list's data into fields and keeps each field's bytes as read, so render writes
 * untouched fields back byte for byte and builds anew only those that update changed. The field
 * ids of each attribute come from a table indexed by slot(attribute). values reads through those
 * ids, and update rewrites or erases fields with them. Whether changed text is written as Latin-1
 * is settled once, at construction.
 */
#include "platform/tags/riffinfo.h"

#include "platform/tags/tagtext.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

namespace tags {

namespace {

using TagLib::ByteVector;

constexpr unsigned int headerSize = 8;
constexpr unsigned int typeSize = 4;

// The fields that hold an attribute, the one read first. A track number is "ITRK" for
// some programs, "IPRT" for others; FFmpeg writes "encoded by" as "ITCH".
const std::vector<ByteVector>& fieldsOf(Attribute attribute) {
    // One entry per attribute slot, in slot order. An empty entry means no field holds that
    // attribute, so values returns nothing for it and update changes nothing.
    static const std::array<std::vector<ByteVector>, attributeCount> fields = {{
        {"INAM"},
        {"IART"},
        {"IPRD"},
        {"IGNR"},
        {"ITRK", "IPRT"},
        {"ICRD"},
        {"ICMT"},
        {"ICOP"},
        {},
        {"ITCH"},
        {},
        {},
        {},
    }};
    return fields[slot(attribute)];
}

bool holds(Attribute attribute, const ByteVector& id) {
    const std::vector<ByteVector>& fields = fieldsOf(attribute);
    return std::find(fields.begin(), fields.end(), id) != fields.end();
}

// The bytes of a text up to its terminating zero.
QByteArrayView textBytes(const ByteVector& bytes) {
    // Text with no zero runs to the end of the data: "abc" with no terminator gives all three
    // bytes.
    const int zero = bytes.find('\0');
    return {bytes.data(), zero < 0 ? bytes.size() : zero};
}

std::optional<QString> fromUtf8(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    // Any invalid sequence gives nullopt, and the caller then falls back to Latin-1.
    return utf8.hasError() ? std::nullopt : std::optional<QString>(decoded);
}

QString textOf(const ByteVector& bytes) {
    return fromUtf8(textBytes(bytes)).value_or(QString::fromLatin1(textBytes(bytes)));
}

bool fitsLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

ByteVector padded(ByteVector chunk) {
    // RIFF chunks have even lengths. A 5-byte text makes a 13-byte chunk (8 + 5), which gets one
    // zero byte to become 14, while its size field still says 5.
    if (chunk.size() & 1) chunk.append(ByteVector(1, '\0'));
    return chunk;
}

} // namespace

RiffInfo::RiffInfo(const ByteVector& data) : m_type(data.mid(0, typeSize)) {
    unsigned int at = typeSize;
    while (at + headerSize <= data.size()) {
        const unsigned int size = data.toUInt(at + 4, false);
        // A size that runs past the data stops the walk, leaving at short of the end, so whole()
        // turns false.
        if (size > data.size() - at - headerSize) break;
        // The last field's pad byte may be missing.
        const unsigned int length = std::min(headerSize + size + (size & 1), data.size() - at);
        m_fields.push_back({data.mid(at, 4), data.mid(at + headerSize, size), data.mid(at, length)});
        at += length;
    }
    m_whole = at == data.size();
    // A single field that fails UTF-8 is enough to write later changes as Latin-1 wherever they
    // fit.
    m_latin1 = std::any_of(m_fields.begin(), m_fields.end(),
                           [](const Field& field) { return !fromUtf8(textBytes(field.text)); });
}

QList<TagValue> RiffInfo::values(Attribute attribute) const {
    // Ids are tried in the table's order, so "ITRK" answers before "IPRT". A field with empty text
    // is skipped, and a later field can answer instead.
    for (const ByteVector& id : fieldsOf(attribute))
        for (const Field& field : m_fields)
            if (field.id == id)
                if (const QString text = textOf(field.text); !text.isEmpty())
                    return {{text, QStringLiteral("STRING")}};
    return {};
}

void RiffInfo::update(Attribute attribute, const QString& text) {
    const auto isOfAttribute = [attribute](const Field& field) { return holds(attribute, field.id); };
    if (text.isEmpty()) {
        // erase_if returns how many fields went, so removing none leaves m_changed as it was.
        m_changed = std::erase_if(m_fields, isOfAttribute) > 0 || m_changed;
        return;
    }
    for (Field& field : m_fields) {
        // A field that already holds the text keeps its bytes as read and is not rewritten.
        if (!isOfAttribute(field) || textOf(field.text) == text) continue;
        const QByteArray bytes = m_latin1 && fitsLatin1(text) ? text.toLatin1() : text.toUtf8();
        // The terminating zero is part of the stored text and is counted in the size that render
        // writes.
        field.text = toByteVector(bytes) + ByteVector(1, '\0');
        field.asRead.clear();
        m_changed = true;
    }
}

ByteVector RiffInfo::render() const {
    ByteVector data = m_type;
    for (const Field& field : m_fields)
        data.append(field.asRead.isEmpty()
                        ? padded(field.id + ByteVector::fromUInt(field.text.size(), false) + field.text)
                        : field.asRead);
    return data;
}

} // namespace tags
