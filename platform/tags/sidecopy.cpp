#include "platform/tags/sidecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tags {

namespace {

constexpr qint64 chunkSize = 1 << 20;

// The folder's entry for the rename is on the disk too, so the new file survives a crash.
void syncFolder(const QString& folder) {
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

SideCopy::SideCopy(Key, const QString& original)
    : m_original(original), m_copy(QFileInfo(original).dir().filePath(u'.' + QFileInfo(original).fileName() +
                                                                      QStringLiteral(".XXXXXX"))) {}

std::unique_ptr<SideCopy> SideCopy::of(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty()) return nullptr;
    auto copy = std::make_unique<SideCopy>(Key(), target);
    if (!copy->fill()) return nullptr;
    return copy;
}

bool SideCopy::fill() {
    QFile source(m_original);
    if (!source.open(QIODevice::ReadOnly) || !m_copy.open()) return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(chunkSize);
        if (chunk.isEmpty() || m_copy.write(chunk) != chunk.size()) return false;
    }
    return m_copy.flush();
}

bool SideCopy::replaceOriginal() {
    struct stat original {};
    if (::stat(QFile::encodeName(m_original).constData(), &original) != 0) return false;
    const int descriptor = m_copy.handle();
    // Giving the copy the file's owner needs the administrator's rights; without them
    // the copy stays the writer's, which is who may write the file anyway.
    [[maybe_unused]] const bool sameOwner = ::fchown(descriptor, original.st_uid, original.st_gid) == 0;
    if (::fchmod(descriptor, original.st_mode & 07777) != 0 || ::fsync(descriptor) != 0) return false;
    if (std::rename(QFile::encodeName(m_copy.fileName()).constData(),
                    QFile::encodeName(m_original).constData()) != 0)
        return false;
    m_copy.setAutoRemove(false);
    syncFolder(QFileInfo(m_original).path());
    return true;
}

} // namespace tags
