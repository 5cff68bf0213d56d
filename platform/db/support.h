#pragma once

#include <QString>

// Small helpers shared by the files of the database layer.
namespace db {

inline void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// An identifier for an SQL text, whatever characters it holds.
inline QString quoteName(QString name) {
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace db
