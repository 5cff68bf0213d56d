#pragma once

#include <QSet>
#include <QString>

namespace disksync {

// Waits until what was written to the file, or with `O_DIRECTORY` as `flags` to the
// folder's entries (names made, renamed or removed), is on the disk. 0, or the errno of
// the failure.
int sync(const QString& path, int flags = 0);

// Starts writing what was written to the open file `descriptor` out to the disk, without
// waiting for it: a later sync then finds less to wait for.
void startWriting(int descriptor);

// Waits until everything written to the file systems that hold `paths` is on the disk:
// one wait for each file system, where syncing each file waits for the disk once a file.
// False when that could not be made sure of.
bool syncFileSystems(const QSet<QString>& paths);

} // namespace disksync
