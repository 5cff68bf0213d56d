/*
 * Converts strings and byte arrays between TagLib's types and Qt's, copying the data each way and
 * casting sizes between the two libraries' length types.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <taglib/tbytevector.h>
#include <taglib/tstring.h>

// Conversions between TagLib's text and byte types and Qt's.
namespace tags {

inline QString toQString(const TagLib::String& text) {
    return QString::fromWCharArray(text.toCWString(), static_cast<qsizetype>(text.size()));
}

// The text passes through UTF-8, which TagLib decodes back into its own string.
inline TagLib::String toTagString(const QString& text) {
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

inline QByteArray toQByteArray(const TagLib::ByteVector& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline TagLib::ByteVector toByteVector(const QByteArray& bytes) {
    return TagLib::ByteVector(bytes.constData(), static_cast<unsigned int>(bytes.size()));
}

} // namespace tags
