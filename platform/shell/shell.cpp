#include "platform/shell/shell.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace shell {
namespace {

QString programFolderOverride;
std::function<bool(const QString&)> opener;

QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// The entry of folder named like name, exact spelling first, else the first that
// differs only in letter case; empty when there is none.
QString entryIgnoringCase(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + "/" + name)) return name;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return QString();
}

const QString hiddenListName = QStringLiteral(".hidden");

// The lines of a folder's ".hidden" file as its bytes are; an empty list when there is
// none. The user's lines need not be text of any encoding, and go back as they came: names
// are looked up and taken out as their file names' bytes.
QByteArrayList hiddenList(const QString& folder) {
    QFile file(folder + u'/' + hiddenListName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArrayList lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast(); // the last line's end
    return lines;
}

QByteArray hiddenText(const QByteArrayList& lines) {
    return lines.join('\n') + '\n';
}

// Writes the lines back in one piece; no ".hidden" at all when nothing is left to list.
bool writeHiddenList(const QString& folder, const QByteArrayList& lines) {
    const QString path = folder + u'/' + hiddenListName;
    if (lines.isEmpty()) return !QFileInfo::exists(path) || QFile::remove(path);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(hiddenText(lines)) >= 0 && file.commit();
}

bool desktopOpen(const QString& pathOrUrl) {
    // "http://…", "file:…", "mailto:…" are addresses; anything else is a local path.
    static const QRegularExpression scheme("^[A-Za-z][A-Za-z0-9+.-]+:");
    const QUrl url = scheme.match(pathOrUrl).hasMatch()
                         ? QUrl(pathOrUrl)
                         : QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace

QString SpecialFolderPath(int csidl) {
    const QString home = withoutTrailingSlash(QDir::homePath());
    QString folder;
    if (csidl == CSIDL_COMMON_DOCUMENTS)
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    else if (csidl == CSIDL_MYMUSIC)
        folder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // Callers build below the folder without creating it, so only an existing one will do.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return home;
    return withoutTrailingSlash(QDir::cleanPath(folder));
}

QString programFolder() {
    if (!programFolderOverride.isEmpty()) return programFolderOverride;
    return withoutTrailingSlash(QCoreApplication::applicationDirPath());
}

void setProgramFolder(const QString& path) {
    programFolderOverride = path.isEmpty() ? QString() : withoutTrailingSlash(QDir::cleanPath(path));
}

QString assetPath(const QString& relative) {
    const QString root = programFolder();
    const QString wanted = QString(relative).replace('\\', '/');
    QString found = root;
    for (const QString& part : wanted.split('/', Qt::SkipEmptyParts)) {
        const QString entry = entryIgnoringCase(found, part);
        if (entry.isEmpty()) return QDir::cleanPath(root + "/" + wanted);
        found += "/" + entry;
    }
    return found;
}

bool isHidden(const QString& path) {
    const QFileInfo file(path);
    return file.fileName().startsWith(u'.') || hiddenNames(file.path()).contains(file.fileName());
}

bool setHidden(const QString& path, bool hidden) {
    const QFileInfo file(path);
    const QString name = file.fileName();
    if (!file.exists() || name.isEmpty() || name.contains(u'\n')) return false;
    if (name.startsWith(u'.')) return hidden;
    const QByteArray line = QFile::encodeName(name);
    QByteArrayList lines = hiddenList(file.path());
    if (lines.contains(line) == hidden) return true;
    if (hidden)
        lines.append(line);
    else
        lines.removeAll(line);
    return writeHiddenList(file.path(), lines);
}

std::optional<HiddenList> hiddenListWith(const QString& folder, const QStringList& names) {
    QByteArrayList lines = hiddenList(folder);
    const qsizetype listed = lines.size();
    for (const QString& name : names) {
        const QByteArray line = QFile::encodeName(name);
        if (!name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'\n') && !lines.contains(line))
            lines.append(line);
    }
    if (lines.size() == listed) return std::nullopt;
    return HiddenList{folder + u'/' + hiddenListName, hiddenText(lines)};
}

QSet<QString> hiddenNames(const QString& folder) {
    QSet<QString> names;
    for (const QByteArray& line : hiddenList(folder))
        names.insert(QFile::decodeName(line));
    return names;
}

bool openExternally(const QString& pathOrUrl) {
    if (opener) return opener(pathOrUrl);
    return desktopOpen(pathOrUrl);
}

std::optional<QString> fileStamp(const QString& path) {
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (std::time(nullptr) - std::max(info.st_mtim.tv_sec, info.st_ctim.tv_sec) < 2) return std::nullopt;
    return QString::asprintf("%llu:%llu %lld %lld.%ld %lld.%ld", static_cast<unsigned long long>(info.st_dev),
                             static_cast<unsigned long long>(info.st_ino),
                             static_cast<long long>(info.st_size),
                             static_cast<long long>(info.st_mtim.tv_sec), info.st_mtim.tv_nsec,
                             static_cast<long long>(info.st_ctim.tv_sec), info.st_ctim.tv_nsec);
}

void setOpener(std::function<bool(const QString&)> replacement) {
    opener = std::move(replacement);
}

} // namespace shell
