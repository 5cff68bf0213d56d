#include "library/coverbatch.h"

#include "library/coverfile.h"
#include "library/disksync.h"
#include "platform/shell/shell.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>

#include <fcntl.h>

namespace {

// Where a file is written before it takes its name: a hidden name beside it.
QString besideName(const QFileInfo& file) {
    return file.path() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".part");
}

// Renames `from` over `to`, whatever file had that name before.
bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

CoverBatch::~CoverBatch() {
    for (const Staged& cover : covers)
        QFile::remove(cover.written);
}

bool CoverBatch::add(const QString& path, const QByteArray& picture) {
    const std::optional<QByteArray> jpeg = coverfile::asJpeg(picture);
    if (!jpeg || !write(covers, path, *jpeg)) return false;
    const QFileInfo cover(path);
    namesByFolder[cover.path()].append(cover.fileName());
    return true;
}

bool CoverBatch::write(std::vector<Staged>& into, const QString& path, const QByteArray& bytes) {
    const QString written = besideName(QFileInfo(path));
    QFile file(written);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
        file.flush()) {
        into.push_back({path, written});
        return true;
    }
    file.remove();
    return false;
}

// The folders' ".hidden" files with the covers' names added, written beside them.
std::vector<CoverBatch::Staged> CoverBatch::hiddenLists() const {
    std::vector<Staged> lists;
    for (auto folder = namesByFolder.cbegin(); folder != namesByFolder.cend(); ++folder)
        if (const std::optional<shell::HiddenList> list = shell::hiddenListWith(folder.key(), folder.value()))
            write(lists, list->path, list->text);
    return lists;
}

// Each step for all the files before the next, so that the disk is waited for twice and
// not twice a file: every file on the disk, then every rename, then every folder on the
// disk. Syncing the file systems that hold the folders waits for the disk once; should
// that fail, each file is synced, which finds those that cannot be made durable.
void CoverBatch::commit() {
    // The ".hidden" files take their names first, so that no cover shows before it is hidden.
    std::vector<Staged> files = hiddenLists();
    files.insert(files.end(), covers.begin(), covers.end());
    covers.clear();
    namesByFolder.clear();
    QSet<QString> folders;
    for (const Staged& file : files)
        folders.insert(QFileInfo(file.path).path());
    const bool allDurable = disksync::syncFileSystems(folders);
    std::erase_if(files, [allDurable](const Staged& file) {
        const bool durable = allDurable || disksync::sync(file.written) == 0;
        if (!durable) QFile::remove(file.written);
        return !durable;
    });
    for (const Staged& file : files)
        if (!renameOver(file.written, file.path)) QFile::remove(file.written);
    if (disksync::syncFileSystems(folders)) return;
    for (const QString& folder : folders)
        disksync::sync(folder, O_DIRECTORY);
}
