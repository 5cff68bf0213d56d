#include "platform/tags/sidecopy.h"

#include "platform/tags/descriptor.h"
#include "platform/tags/tagfile.h"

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
    const Descriptor descriptor(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.get() >= 0) ::fsync(descriptor.get());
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

// Whether two states of a file are the same file with the same contents, as far as the
// file system tells without reading them.
bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino && one.st_size == other.st_size &&
           one.st_mtim.tv_sec == other.st_mtim.tv_sec && one.st_mtim.tv_nsec == other.st_mtim.tv_nsec;
}

// A copy grows by one change at most: one tag at its largest, and as much again for the
// framing it may be split into (Ogg pages) and padding.
constexpr off_t largestGrowth = 2 * TagFile::largestTag;

// Whether the file at `copy` can be a copy of `original` that a writer made: a regular
// file of one link (a hard link to a user's file is not), made by this user or given the
// file's owner, on the file's device, and not larger than the file with a changed tag.
bool couldBeCopyOf(const struct stat& copy, const struct stat& original) {
    return S_ISREG(copy.st_mode) && copy.st_nlink == 1 && copy.st_dev == original.st_dev &&
           (copy.st_uid == ::geteuid() || copy.st_uid == original.st_uid) &&
           copy.st_size <= original.st_size + largestGrowth;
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
    if (!source.open(QIODevice::ReadOnly) || ::fstat(source.handle(), &m_copied) != 0 || !m_copy.open())
        return false;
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

ResultCode SideCopy::replaceOriginal() {
    const QByteArray original = QFile::encodeName(m_original);
    const int descriptor = m_copy.handle();
    // Giving the copy the file's owner needs the administrator's rights; without them
    // the copy stays the writer's, which is who may write the file anyway.
    [[maybe_unused]] const bool sameOwner = ::fchown(descriptor, m_copied.st_uid, m_copied.st_gid) == 0;
    if (::fchmod(descriptor, m_copied.st_mode & 07777) != 0 || ::fsync(descriptor) != 0)
        return ResultCode::ErrorWritingFile;
    // Last thing before the rename, which would put the other program's change out of
    // reach.
    struct stat now {};
    if (::stat(original.constData(), &now) != 0 || !sameFile(now, m_copied)) {
        m_copy.remove();
        return ResultCode::ChangedWhileSaving;
    }
    if (std::rename(QFile::encodeName(m_copy.fileName()).constData(), original.constData()) != 0)
        return ResultCode::ErrorWritingFile;
    m_copy.setAutoRemove(false);
    syncFolder(QFileInfo(m_original).path());
    return ResultCode::Success;
}

void SideCopy::removeLeftover(const QString& folder, const QString& name) {
    const QString original = originalOf(name);
    if (original.isEmpty() || !TagFile::isOfAHandledFormat(original)) return;
    struct stat originalState {};
    if (::lstat(QFile::encodeName(QDir(folder).filePath(original)).constData(), &originalState) != 0 ||
        !S_ISREG(originalState.st_mode))
        return;
    const QByteArray copy = QFile::encodeName(QDir(folder).filePath(name));
    const Descriptor descriptor(::open(copy.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat copyState {};
    if (descriptor.get() < 0 || ::fstat(descriptor.get(), &copyState) != 0 ||
        !couldBeCopyOf(copyState, originalState) || ::flock(descriptor.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    // The name still names the file judged: it was not swapped meanwhile.
    struct stat named {};
    if (::lstat(copy.constData(), &named) == 0 && named.st_dev == copyState.st_dev &&
        named.st_ino == copyState.st_ino)
        ::unlink(copy.constData());
}

} // namespace tags
