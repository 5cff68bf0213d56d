/*
 * Wraps one prepared SQLite statement. The constructor prepares exactly one statement and, on
 * failure, keeps a message and a null handle instead of throwing; after that, every bind and step
 * does nothing and next and run return false. bind turns Qt values into SQLite values, next steps
 * one row at a time, and the column accessors read the current row, so they need a preceding next
 * that returned true. run first calls pendingreads::finish and then steps to the end.
 */
#include "platform/db/statement.h"

#include "platform/db/pendingreads.h"
#include "platform/db/support.h"
#include "platform/db/textcompare.h"

#include <sqlite3.h>

namespace db {

void Statement::Finalizer::operator()(sqlite3_stmt* s) const {
    sqlite3_finalize(s);
}

Statement::Statement(sqlite3* db, const QString& sql) : db(db) {
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* raw = nullptr;
    // Whatever raw holds is finalized here; finalizing a null handle does nothing.
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, &tail) != SQLITE_OK) {
        message = failureText(db);
        sqlite3_finalize(raw);
        return;
    }
    stmt.reset(raw);
    // Preparing succeeds with no statement when the text holds only spaces or comments.
    if (!stmt) {
        message = QStringLiteral("The SQL text holds no statement.");
        return;
    }
    // tail points just past the first statement. Any text after it other than semicolons and
    // spaces is refused rather than silently ignored: "SELECT 1; SELECT 2" leaves "SELECT 2" here,
    // so the statement is reset and fails.
    const QString rest = QString::fromUtf8(tail).trimmed();
    for (const QChar c : rest) {
        if (c != u';' && !c.isSpace()) {
            stmt.reset();
            message = QStringLiteral("Characters found after end of SQL statement.");
            return;
        }
    }
}

void Statement::bind(int index, const QVariant& value) {
    if (!stmt) return;
    if (!value.isValid()) {
        sqlite3_bind_null(stmt.get(), index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool: {
        // A bool is bound as the text "True" or "False", not as 1 or 0.
        const QByteArray text = value.toBool() ? "True" : "False";
        sqlite3_bind_text(stmt.get(), index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(stmt.get(), index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt.get(), index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(stmt.get(), index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    // Any other type, such as QString or QDate, is bound as its toString text in UTF-8.
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt.get(), index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

bool Statement::next() {
    if (!stmt) return false;
    const int rc = sqlite3_step(stmt.get());
    // Both a row and the end of the rows count as success. Any other code keeps the connection's
    // failure text, and callers tell the end from an error only by that message.
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        libraryReached();
    else
        message = failureText(db);
    return rc == SQLITE_ROW;
}

bool Statement::run() {
    if (!stmt) return false;
    pendingreads::finish();
    // The message is cleared so that only a failure during this run makes it return false; a
    // failing step ends the loop by returning false.
    message.clear();
    while (next()) {
    }
    return message.isEmpty();
}

// Bindings are cleared as well, so every parameter must be bound again before the next run, or it
// reads as NULL.
void Statement::reset() {
    if (!stmt) return;
    sqlite3_reset(stmt.get());
    sqlite3_clear_bindings(stmt.get());
}

bool Statement::readOnly() const {
    return stmt && sqlite3_stmt_readonly(stmt.get());
}

int Statement::columnCount() const {
    return stmt ? sqlite3_column_count(stmt.get()) : 0;
}

QString Statement::columnName(int index) const {
    return QString::fromUtf8(sqlite3_column_name(stmt.get(), index));
}

QString Statement::columnTable(int index) const {
    return QString::fromUtf8(sqlite3_column_table_name(stmt.get(), index));
}

QString Statement::columnOrigin(int index) const {
    return QString::fromUtf8(sqlite3_column_origin_name(stmt.get(), index));
}

QString Statement::columnCollation(int index) const {
    const char* table = sqlite3_column_table_name(stmt.get(), index);
    const char* origin = sqlite3_column_origin_name(stmt.get(), index);
    const char* collation = nullptr;
    // A result column that is an expression has no table or origin, and then the collation is "".
    if (!table || !origin ||
        sqlite3_table_column_metadata(db, sqlite3_column_database_name(stmt.get(), index), table, origin,
                                      nullptr, &collation, nullptr, nullptr, nullptr) != SQLITE_OK)
        return QString();
    return QString::fromUtf8(collation);
}

bool Statement::sortsAtOrAfter(int index, const QByteArray& bound) const {
    sqlite3_stmt* s = stmt.get();
    // SQLite sorts NULL and numbers before any text and blobs after it, so only text needs the
    // comparison, in the order of the program's own collation.
    switch (sqlite3_column_type(s, index)) {
    case SQLITE_TEXT:
        return textcompare::compareUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, index)),
                                        sqlite3_column_bytes(s, index), bound.constData(),
                                        int(bound.size())) >= 0;
    case SQLITE_BLOB:
        return true;
    default:
        return false;
    }
}

QString Statement::text(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), index));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt.get(), index));
}

// The view points into SQLite's buffer and is valid only until the next step, reset or finalize.
QByteArrayView Statement::utf8(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), index));
    return QByteArrayView(text, sqlite3_column_bytes(stmt.get(), index));
}

Value Statement::column(int index) const {
    sqlite3_stmt* s = stmt.get();
    switch (sqlite3_column_type(s, index)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(s, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, index));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(s, index)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, index));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(s, index)));
    }
    default:
        // NULL gives an empty Value rather than a null QVariant.
        return std::nullopt;
    }
}

} // namespace db
