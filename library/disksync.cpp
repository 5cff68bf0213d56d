#include "library/disksync.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace disksync {

int sync(const QString& path, int flags) {
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (file < 0) return errno;
    const int cause = ::fsync(file) == 0 ? 0 : errno;
    ::close(file);
    return cause;
}

} // namespace disksync
