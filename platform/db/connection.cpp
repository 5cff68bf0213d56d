#include "platform/db/connection.h"

#include "platform/db/sqlfunctions.h"
#include "platform/db/statement.h"
#include "platform/db/support.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace db {

namespace {

// A library opened by a data control of another window may be written at the same
// moment; wait for it briefly rather than fail.
constexpr int busyTimeoutMs = 2000;

} // namespace

void Connection::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

Connection::Connection(Key, sqlite3* db) : db(db) {}

QByteArray fileUri(const QString& path, const char* mode) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?mode=" + mode;
}

std::shared_ptr<Connection> Connection::open(const QString& path, Mode mode, QString* error) {
    const bool exists = QFileInfo(path).isFile();
    if (mode == Mode::Existing && !exists) {
        setError(error, QStringLiteral("Could not find file '%1'.").arg(path));
        return nullptr;
    }
    if (mode == Mode::Create && QFileInfo::exists(path)) {
        setError(error, QStringLiteral("The file '%1' already exists.").arg(path));
        return nullptr;
    }
    const QByteArray uri = fileUri(path, mode == Mode::Create ? "rwc" : "rw");
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    auto connection = std::make_shared<Connection>(Key(), raw);
    if (rc != SQLITE_OK || !registerSqlFunctions(raw)) {
        setError(error, QStringLiteral("Could not open '%1': %2").arg(path, connection->lastError()));
        return nullptr;
    }
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    return connection;
}

std::shared_ptr<Connection> Connection::openInMemory() {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto connection = std::make_shared<Connection>(Key(), raw);
    if (!raw || !registerSqlFunctions(raw)) return nullptr;
    return connection;
}

bool Connection::execute(const QString& sql, QString* error) {
    Statement statement(handle(), sql);
    if (statement.run()) return true;
    setError(error, statement.error());
    return false;
}

bool Connection::executeScript(const QString& sql, QString* error) {
    char* message = nullptr;
    if (sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    setError(error, QString::fromUtf8(message));
    sqlite3_free(message);
    return false;
}

bool Connection::hasTable(const QString& table, const QString& schema) {
    Statement statement(handle(),
                        QStringLiteral("SELECT 1 FROM \"%1\".sqlite_master WHERE type = 'table' AND name = ? "
                                       "COLLATE NOCASE")
                            .arg(schema));
    statement.bind(1, table);
    return statement.next();
}

qint64 Connection::lastInsertRowid() const {
    return sqlite3_last_insert_rowid(handle());
}

QString Connection::lastError() const {
    return QString::fromUtf8(sqlite3_errmsg(handle()));
}

} // namespace db
