#include "platform/db/connection.h"

#include "platform/db/pendingreads.h"
#include "platform/db/sqlfunctions.h"
#include "platform/db/statement.h"
#include "platform/db/support.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <sqlite3.h>

namespace db {

namespace {

// A library opened by a data control of another window, or by another program, may be
// written at the same moment; wait for it briefly rather than fail.
constexpr int lockWaitMs = 2000;
constexpr int lockWaitStepMs = 10;

// A wait for a lock that ran out: a run of operations (start-up opens the library a
// dozen times) then gives up at once instead of waiting again for each, until one of
// them reaches the library.
std::atomic<bool> lockWaitRanOut{false};

int waitForLock(void*, int attempt) {
    if (lockWaitRanOut) return 0;
    if (attempt * lockWaitStepMs >= lockWaitMs) {
        lockWaitRanOut = true;
        return 0;
    }
    sqlite3_sleep(lockWaitStepMs);
    return 1;
}

// SQLite counts every allocation under one lock for the whole process unless told not to
// before its first use. Nothing here reads those counts, and the lock makes the threads
// that use libraries at the same time (a scan's writer, the windows' reads) wait on one
// another at every allocation.
void configureOnce() {
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)configured;
}

} // namespace

void libraryReached() {
    lockWaitRanOut = false;
}

std::optional<QString> namedCause(sqlite3* db) {
    const int code = sqlite3_extended_errcode(db);
    const int system = sqlite3_system_errno(db);
    const QString noRoom = QStringLiteral("There is no room left on the disk.");
    const QString denied = QStringLiteral("Permission denied.");
    switch (code & 0xFF) {
    case SQLITE_FULL:
        return noRoom;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("The library is in use by another program.");
    case SQLITE_READONLY:
        if (code == SQLITE_READONLY_DBMOVED)
            return QStringLiteral("The library file was replaced while it was in use.");
        return denied;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return denied;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        // A file that may grow no further (a quota, a size limit) is as full as a full disk.
        if (system == ENOSPC || system == EDQUOT || system == EFBIG) return noRoom;
        if (system == EACCES || system == EPERM || system == EROFS) return denied;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QString failureText(sqlite3* db) {
    return namedCause(db).value_or(QString::fromUtf8(sqlite3_errmsg(db)));
}

void Connection::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

Connection::Connection(Key, sqlite3* db) : db(db) {}

QByteArray fileUri(const QString& path, const char* mode) {
    // Every byte of the path but the plain ones escaped, "?", "#" and "%" among them.
    return "file:" + QFile::encodeName(QFileInfo(path).absoluteFilePath()).toPercentEncoding("/") +
           "?mode=" + mode;
}

std::shared_ptr<Connection> Connection::open(const QString& path, Mode mode, QString* error) {
    configureOnce();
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
    // A connection lives on the thread that opened it (threads open their own, and pending
    // reads are finished by their own thread), so SQLite need not lock it at every call.
    const int rc = sqlite3_open_v2(
        uri.constData(), &raw,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    auto connection = std::make_shared<Connection>(Key(), raw);
    if (rc != SQLITE_OK || !registerSqlFunctions(raw)) {
        setError(error, QStringLiteral("Could not open '%1': %2").arg(path, connection->lastError()));
        return nullptr;
    }
    sqlite3_busy_handler(raw, waitForLock, nullptr);
    return connection;
}

std::shared_ptr<Connection> Connection::openInMemory() {
    configureOnce();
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
    pendingreads::finish();
    if (sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    setError(error, lastError());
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

bool Connection::idle() const {
    return sqlite3_get_autocommit(handle()) != 0 && sqlite3_next_stmt(handle(), nullptr) == nullptr &&
           sqlite3_db_name(handle(), 2) == nullptr;
}

qint64 Connection::lastInsertRowid() const {
    return sqlite3_last_insert_rowid(handle());
}

QString Connection::lastError() const {
    return failureText(handle());
}

bool Connection::readOnly() const {
    return sqlite3_db_readonly(handle(), "main") != 0;
}

} // namespace db
