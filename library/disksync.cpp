/*
 * Thin wrappers over POSIX and Linux calls that push written data to the disk: fsync on one path,
 * a writeback start that does not wait, and syncfs once per file system.
 */
#include "library/disksync.h"

#include <QFile>

#include <cerrno>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace disksync {

int sync(const QString& path, int flags) {
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags);
    // An open failure returns its errno. Otherwise fsync's result comes back after the close.
    if (file < 0) return errno;
    const int cause = ::fsync(file) == 0 ? 0 : errno;
    ::close(file);
    return cause;
}

void startWriting(int descriptor) {
    ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool syncFileSystems(const QSet<QString>& paths) {
    std::set<dev_t> synced;
    for (const QString& path : paths) {
        struct stat info {};
        const QByteArray name = QFile::encodeName(path);
        if (::stat(name.constData(), &info) != 0) return false;
        // Paths on a device already synced are skipped, so three folders on one disk cost one
        // syncfs.
        if (synced.contains(info.st_dev)) continue;
        const int file = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (file < 0) return false;
        const bool done = ::syncfs(file) == 0;
        ::close(file);
        if (!done) return false;
        synced.insert(info.st_dev);
    }
    return true;
}

} // namespace disksync
