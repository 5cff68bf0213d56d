#include "library/coverbatch.h"

#include "library/coverfile.h"
#include "library/disksync.h"
#include "library/foldercovers.h"
#include "platform/shell/shell.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString besidePrefix = QStringLiteral(".");
const QString besideSuffix = QStringLiteral(".part");

// Where a file is written before it takes its name: a hidden name beside it.
QString besideName(const QFileInfo& file) {
    return file.path() + u'/' + besidePrefix + file.fileName() + besideSuffix;
}

// Renames `from` over `to`, whatever file had that name before.
bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Whether new files can be made in `folder`, as far as can be told without making one.
bool takesNewFiles(const QString& folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

} // namespace

CoverBatch::CoverBatch() {
    pool.setMaxThreadCount(1);
}

CoverBatch::~CoverBatch() {
    pool.waitForDone();
    for (const Staged& list : std::as_const(hiddenLists))
        QFile::remove(list.written);
    for (const Staged& cover : covers)
        QFile::remove(cover.written);
}

bool CoverBatch::isLeftover(const QString& name) {
    if (name.size() <= besidePrefix.size() + besideSuffix.size() || !name.startsWith(besidePrefix) ||
        !name.endsWith(besideSuffix))
        return false;
    const QString written = name.sliced(besidePrefix.size()).chopped(besideSuffix.size());
    return written == QStringLiteral(".hidden") || FolderCovers::isCoverName(written);
}

bool CoverBatch::add(const QString& path, const QByteArray& picture) {
    const QString folder = FolderCovers::folderOf(path);
    std::optional<QByteArray> jpeg = coverfile::asJpeg(picture);
    if (!jpeg || !takesNewFiles(folder)) return false;
    givenCovers.insert(folder);
    pool.start([this, path, folder, jpeg = std::move(*jpeg)] {
        if (const std::optional<Staged> cover = write(path, jpeg)) {
            covers.push_back(*cover);
            namesByFolder[folder].append(QFileInfo(path).fileName());
            unlisted.insert(folder);
        } else {
            failed.append(path);
        }
    });
    return true;
}

void CoverBatch::folderDone(const QString& folder) {
    // Most folders get no cover, and waking the writing thread for each would cost a walk
    // that writes none a twentieth of its time.
    if (!givenCovers.remove(folder)) return;
    pool.start([this, folder] {
        if (unlisted.contains(folder)) writeHiddenList(folder);
    });
}

// What is written goes out to the disk from then on, so that the commit finds little left
// to wait for.
std::optional<CoverBatch::Staged> CoverBatch::write(const QString& path, const QByteArray& bytes) {
    const QString written = besideName(QFileInfo(path));
    QFile file(written);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
        file.flush()) {
        disksync::startWriting(file.handle());
        return Staged{path, written};
    }
    file.remove();
    return std::nullopt;
}

// The folder's ".hidden" file with the covers' names added, written beside it.
void CoverBatch::writeHiddenList(const QString& folder) {
    unlisted.remove(folder);
    const QString named = folder.size() > 1 && folder.endsWith(u'/') ? folder.chopped(1) : folder;
    if (const std::optional<shell::HiddenList> list =
            shell::hiddenListWith(named, namesByFolder.value(folder)))
        if (const std::optional<Staged> written = write(list->path, list->text))
            hiddenLists[folder] = *written;
}

// Each step for all the files before the next, so that the disk is waited for twice and
// not twice a file: every file on the disk, then every rename, then every folder on the
// disk. Syncing the file systems that hold the folders waits for the disk once; should
// that fail, each file is synced before its rename, which finds those that cannot be made
// durable.
QStringList CoverBatch::commit() {
    pool.waitForDone();
    for (const QString& folder : QSet<QString>(unlisted))
        writeHiddenList(folder);
    namesByFolder.clear();
    const std::vector<Staged> lists(hiddenLists.cbegin(), hiddenLists.cend());
    const std::vector<Staged> written = std::exchange(covers, {});
    hiddenLists.clear();
    QSet<QString> folders;
    for (const std::vector<Staged>* files : {&lists, &written})
        for (const Staged& file : *files)
            folders.insert(QFileInfo(file.path).path());
    const bool allDurable = disksync::syncFileSystems(folders);
    const auto takeName = [allDurable](const Staged& file) {
        if ((allDurable || disksync::sync(file.written) == 0) && renameOver(file.written, file.path))
            return true;
        QFile::remove(file.written);
        return false;
    };
    // The ".hidden" files take their names first, so that no cover shows before it is hidden.
    for (const Staged& list : lists)
        takeName(list);
    QStringList left = std::exchange(failed, {});
    for (const Staged& cover : written)
        if (!takeName(cover)) left.append(cover.path);
    if (!disksync::syncFileSystems(folders))
        for (const QString& folder : folders)
            disksync::sync(folder, O_DIRECTORY);
    return left;
}
