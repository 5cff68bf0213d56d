#pragma once

#include "platform/db/recordset.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// One prepared SQLite statement, finalized when it goes. Holds exactly one statement:
// a text with a second statement after the first is refused.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;

    bool valid() const { return stmt != nullptr; }
    const QString& error() const { return message; }

    // index from 1; an invalid QVariant binds Null, a bool binds "True"/"False".
    void bind(int index, const QVariant& value);
    // Steps once: true while a row is there; false at the end or on failure (see error()).
    bool next();
    // Steps until the end; false on failure.
    bool run();
    void reset();
    // A query that reads only (SELECT), as opposed to an action query.
    bool readOnly() const;

    int columnCount() const;
    QString columnName(int index) const;
    // The table and the column a result column comes from; "" for an expression.
    QString columnTable(int index) const;
    QString columnOrigin(int index) const;
    // The collation the column was declared with ("BINARY" when none was); "" for an
    // expression.
    QString columnCollation(int index) const;
    Value column(int index) const;
    // The column's value as text, "" for Null, without going through a QVariant.
    QString text(int index) const;
    // The column's value as SQLite's UTF-8 text, empty for Null; valid until the next step.
    QByteArrayView utf8(int index) const;
    // Whether the column's value sorts at or after the text `bound` under the library's
    // collation: never Null or a number, always a blob, a text as the collation compares.
    bool sortsAtOrAfter(int index, const QByteArray& bound) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* s) const;
    };
    sqlite3* db = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt;
    QString message;
};

} // namespace db
