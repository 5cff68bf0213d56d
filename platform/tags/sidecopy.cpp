#include "platform/tags/sidecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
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

const QString copyMark = QStringLiteral(".varlow-");

// The name of the file that a copy of this name was made of; empty for any other name.
// QTemporaryFile puts six letters in the place of the template's "XXXXXX".
QString originalOf(const QString& name) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\.(.+)") + QRegularExpression::escape(copyMark) +
                                            QStringLiteral("[A-Za-z]{6}")),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(name).captured(1);
}

// Whether nobody holds the lock of the regular file open at `descriptor`.
bool unlockedFile(int descriptor) {
    struct stat info {};
    return ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
           ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

void removeLeftoversOf(const QString& path) {
    const QFileInfo file(path);
    const QString prefix = u'.' + file.fileName() + copyMark;
    for (const QString& name : file.dir().entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(prefix)) SideCopy::removeLeftover(file.path(), name);
}

} // namespace

SideCopy::SideCopy(Key, const QString& original)
    : m_original(original), m_copy(QFileInfo(original).dir().filePath(u'.' + QFileInfo(original).fileName() +
                                                                      copyMark + QStringLiteral("XXXXXX"))) {}

std::unique_ptr<SideCopy> SideCopy::of(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty()) return nullptr;
    removeLeftoversOf(target);
    auto copy = std::make_unique<SideCopy>(Key(), target);
    if (!copy->fill()) return nullptr;
    return copy;
}

bool SideCopy::fill() {
    QFile source(m_original);
    if (!source.open(QIODevice::ReadOnly) || !m_copy.open()) return false;
    // Held until the copy is closed, by the process's end too: a copy without it was left
    // by a writer that is gone. Where the file system takes no locks, no copy is ever
    // taken for a leftover.
    [[maybe_unused]] const bool locked = ::flock(m_copy.handle(), LOCK_EX | LOCK_NB) == 0;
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

void SideCopy::removeLeftover(const QString& folder, const QString& name) {
    const QString original = originalOf(name);
    if (original.isEmpty() || !QFileInfo(QDir(folder).filePath(original)).isFile()) return;
    const QByteArray copy = QFile::encodeName(QDir(folder).filePath(name));
    const int descriptor = ::open(copy.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return;
    if (unlockedFile(descriptor)) ::unlink(copy.constData());
    ::close(descriptor);
}

} // namespace tags
