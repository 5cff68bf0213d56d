// Moving files to the desktop's trash, laid out as freedesktop.org desktops share it: the
// file is renamed into a trash's files/ folder, beside an info/ entry that records where
// it came from and when, so that a file manager can put it back. A file is only ever
// renamed, never copied and deleted; when no trash on its own file system can take it,
// it stays where it is.
#include "platform/shell/shell.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

QString homeTrash() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

// The trash folder with its files/ and info/ folders, made for the owner alone where
// missing (with the data folder above the home trash on a first use). False when one is
// no real folder (a link or a file) or cannot be made.
bool establish(const QString& trash) {
    for (const QString& folder : {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        const QFileInfo info(folder);
        if (info.isSymLink()) return false;
        if (info.exists()) {
            if (!info.isDir()) return false;
            continue;
        }
        if (!QDir().mkpath(folder)) return false;
        QFile::setPermissions(folder, ownerOnly);
    }
    return true;
}

// "name.ext" as the n-th of its name in the trash: "name.2.ext".
QString numbered(const QString& name, int n) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) return name + u'.' + QString::number(n);
    return name.left(dot) + u'.' + QString::number(n) + name.mid(dot);
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step =
            ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) return false;
        written += step;
    }
    return true;
}

// Writes the info entry under a name that no other trashed file has: the entry is made
// exclusively, so two trashings at once never share a name. The file's own name when
// it is free, else with a number added.
std::optional<QString> reserveName(const QString& trash, const QString& name, const QByteArray& entry) {
    for (int n = 1; n < 10000; ++n) {
        const QString candidate = n == 1 ? name : numbered(name, n);
        if (QFileInfo::exists(trash + QStringLiteral("/files/") + candidate)) continue;
        const QByteArray infoPath =
            QFile::encodeName(trash + QStringLiteral("/info/") + candidate + QStringLiteral(".trashinfo"));
        const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        const bool written = writeAll(fd, entry);
        if (::close(fd) != 0 || !written) {
            ::unlink(infoPath.constData());
            return std::nullopt;
        }
        return candidate;
    }
    return std::nullopt;
}

// `recorded` is the path the info entry gives: absolute in the home trash, relative to
// the top folder in a top folder's trash.
bool trashInto(const QString& trash, const QString& path, const QString& recorded) {
    if (!establish(trash)) return false;
    const QByteArray entry =
        QByteArrayLiteral("[Trash Info]\nPath=") + QUrl::toPercentEncoding(recorded, "/") +
        QByteArrayLiteral("\nDeletionDate=") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + '\n';
    const std::optional<QString> name = reserveName(trash, QFileInfo(path).fileName(), entry);
    if (!name) return false;
    const QString target = trash + QStringLiteral("/files/") + *name;
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    QFile::remove(trash + QStringLiteral("/info/") + *name + QStringLiteral(".trashinfo"));
    return false;
}

// The trashes of a file system's top folder that this user may use: the shared ".Trash"
// (a real folder with the sticky bit) with a folder per user in it, then the user's own
// ".Trash-uid".
QStringList topTrashes(const QString& top) {
    const QString uid = QString::number(::getuid());
    QStringList trashes;
    const QString shared = top + QStringLiteral("/.Trash");
    struct stat status {};
    if (::lstat(QFile::encodeName(shared).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
        (status.st_mode & S_ISVTX))
        trashes << shared + u'/' + uid;
    trashes << top + QStringLiteral("/.Trash-") + uid;
    return trashes;
}

// The file system a path lies on; for a path not made yet, that of its nearest folder.
std::optional<dev_t> deviceOf(const QString& path) {
    for (QString at = path; !at.isEmpty(); at = QFileInfo(at).path()) {
        struct stat status {};
        if (::lstat(QFile::encodeName(at).constData(), &status) == 0) return status.st_dev;
        if (at == QLatin1String("/")) break;
    }
    return std::nullopt;
}

} // namespace

bool moveToTrash(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo source(path);
    if (!source.exists() && !source.isSymLink()) return false;
    const QString absolute = QDir::cleanPath(source.absoluteFilePath());
    const std::optional<dev_t> device = deviceOf(absolute);
    if (device && device == deviceOf(homeTrash())) return trashInto(homeTrash(), absolute, absolute);
    // Elsewhere, the trash of the file system's top folder, with the path relative to it.
    const QString top = QStorageInfo(absolute).rootPath();
    if (top.isEmpty()) return false;
    const QString relative = QDir(top).relativeFilePath(absolute);
    for (const QString& trash : topTrashes(top == QLatin1String("/") ? QString() : top))
        if (trashInto(trash, absolute, relative)) return true;
    return false;
}

} // namespace shell
