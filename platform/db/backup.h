#pragma once

#include <QString>

namespace db {

// Copies the library at `source` to `target` through SQLite's online back-up, so the copy
// is one consistent state of the library even while other connections have it open or
// write to it. The copy is made beside `target` and takes its name only when complete;
// an earlier file at `target` is replaced. False (and *error set) when the library cannot
// be read or the copy cannot be written; `target` is then left as it was.
bool backupLibrary(const QString& source, const QString& target, QString* error = nullptr);

} // namespace db
