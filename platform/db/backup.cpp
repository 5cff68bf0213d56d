#include "platform/db/backup.h"

#include "platform/db/connection.h"
#include "platform/db/support.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace db {

namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

// A writer that keeps the library locked is waited for, trying again often so that the
// moments between its transactions are found, before the copy gives up.
constexpr qint64 busyDeadlineMs = 10000;
constexpr int busyPauseMs = 5;

// Copies every page of `from` into `to` in one step, so no write of another connection
// can fall between two parts of the copy.
bool copyPages(sqlite3* from, sqlite3* to, QString* error) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        setError(error, QString::fromUtf8(sqlite3_errmsg(to)));
        return false;
    }
    QElapsedTimer waiting;
    waiting.start();
    int rc = sqlite3_backup_step(backup, -1);
    while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waiting.elapsed() < busyDeadlineMs) {
        sqlite3_sleep(busyPauseMs);
        rc = sqlite3_backup_step(backup, -1);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        setError(error, QString::fromUtf8(sqlite3_errstr(rc)));
        return false;
    }
    return true;
}

} // namespace

bool backupLibrary(const QString& source, const QString& target, QString* error) {
    auto library = Connection::open(source, Connection::Mode::Existing, error);
    if (!library) return false;

    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(fileUri(partial, "rwc").constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    Handle copy(raw);
    if (rc != SQLITE_OK) {
        setError(
            error,
            QStringLiteral("Could not write '%1': %2").arg(partial, QString::fromUtf8(sqlite3_errstr(rc))));
        QFile::remove(partial);
        return false;
    }
    const bool copied = copyPages(library->handle(), copy.get(), error);
    copy.reset();
    // rename() replaces an earlier back-up in one step: the name never shows half a copy.
    if (!copied ||
        std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        if (copied) setError(error, QStringLiteral("Could not write '%1'.").arg(target));
        QFile::remove(partial);
        return false;
    }
    return true;
}

} // namespace db
