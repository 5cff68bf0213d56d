#pragma once

#include <QString>

namespace disksync {

// Waits until what was written to the file, or with `O_DIRECTORY` as `flags` to the
// folder's entries (names made, renamed or removed), is on the disk. 0, or the errno of
// the failure.
int sync(const QString& path, int flags = 0);

} // namespace disksync
