#include "library/rebuild.h"

#include "library/disksync.h"
#include "platform/db/database.h"
#include "tables/playlist.h"
#include "tables/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace rebuild {

namespace {

// The tables a rebuild keeps, each with the text that copies it from a library file.
struct KeptTable {
    QString name;
    QString (*copyFrom)(const QString& file);
};
const KeptTable keptTables[] = {{QStringLiteral("Settings"), settings::copyFrom},
                                {QStringLiteral("Playlist"), playlists::copyFrom},
                                {QStringLiteral("AlbumPlaylist"), playlists::copyAlbumPlaylistsFrom}};

std::filesystem::path onDisk(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Why a file could not be written, in the words a user can act on.
QString causeOf(const std::error_code& failure) {
    if (failure == std::errc::no_space_on_device || failure == std::errc::file_too_large)
        return QStringLiteral("There is no room left on the disk.");
    if (failure == std::errc::permission_denied || failure == std::errc::operation_not_permitted ||
        failure == std::errc::read_only_file_system)
        return QStringLiteral("Permission denied.");
    return QString::fromStdString(failure.message()) + u'.';
}

std::optional<QString> copyTemplate(const QString& rebuildTemplate, const QString& scratch) {
    QFile source(rebuildTemplate);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("The rebuild template %1 could not be read: %2.")
            .arg(rebuildTemplate, source.errorString());
    std::error_code failure;
    std::filesystem::copy_file(onDisk(rebuildTemplate), onDisk(scratch), failure);
    if (!failure) return std::nullopt;
    return QStringLiteral("The new library could not be written in %1: %2")
        .arg(QFileInfo(scratch).path(), causeOf(failure));
}

std::optional<int> rowCount(db::Database& library, const QString& table) {
    auto count = library.OpenRecordset(QStringLiteral("SELECT count(*) FROM ") + table);
    if (!count || count->eof()) return std::nullopt;
    bool ok = false;
    const int rows = count->text(0).toInt(&ok);
    return ok ? std::optional<int>(rows) : std::nullopt;
}

// The kept tables copied from the library into the new file, checked to have arrived
// whole; with `again`, those it holds already are dropped first. The new file is no
// library until it is renamed, and one that a rebuild stopped midway left is removed by
// the next: its writes are neither journalled on disk nor waited for, and the whole file
// is made durable once, before the rename.
std::optional<QString> copyKeptTables(const QString& file, db::Database& old, const QString& library,
                                      bool again) {
    QString error;
    auto fresh = db::Database::OpenDatabase(file, &error);
    if (!fresh) return error;
    if (!fresh->Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"), &error) ||
        !fresh->Execute(QStringLiteral("PRAGMA synchronous = OFF"), &error))
        return error;
    for (const auto& [table, copyFrom] : keptTables) {
        if (again && !fresh->Execute(QStringLiteral("DROP TABLE ") + table, &error)) return error;
        if (!fresh->Execute(copyFrom(library), &error)) return error;
        const std::optional<int> before = rowCount(old, table);
        if (!before || before != rowCount(*fresh, table))
            return QStringLiteral("The table %1 did not arrive whole in the new library.").arg(table);
    }
    if (!again && rowCount(*fresh, QStringLiteral("Song")) != 0)
        return QStringLiteral("The rebuild template holds tracks.");
    return std::nullopt;
}

// Waits until what was written to the file, or to the folder's entries, is on the disk.
std::optional<QString> syncToDisk(const QString& path, int flags = 0) {
    const int cause = disksync::sync(path, flags);
    if (cause == 0) return std::nullopt;
    return QStringLiteral("The new library could not be written in %1: %2")
        .arg(QFileInfo(path).path(), causeOf(std::error_code(cause, std::generic_category())));
}

} // namespace

NewLibrary::NewLibrary(const QString& library) : library(library) {}

NewLibrary::~NewLibrary() {
    if (!swapped && !file.isEmpty()) remove();
}

// The journal goes too: one that a rebuild stopped midway left behind would otherwise be
// played back into the next new file.
void NewLibrary::remove() const {
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

std::optional<QString> NewLibrary::make(const QString& rebuildTemplate) {
    target = QFileInfo(library).canonicalFilePath();
    if (target.isEmpty()) return QStringLiteral("Could not find file '%1'.").arg(library);
    QString error;
    auto old = db::Database::OpenDatabase(target, &error);
    if (!old) return error;
    if (!old->Updatable()) return QStringLiteral("The library file %1 is read-only.").arg(target);
    // Held for writing while its tables are copied, so that they arrive as they were at one moment.
    if (!old->Execute(QStringLiteral("BEGIN IMMEDIATE"), &error)) return error;
    file = QFileInfo(target).dir().filePath(QStringLiteral("temp.dat"));
    remove();
    if (std::optional<QString> failure = copyTemplate(rebuildTemplate, file)) return failure;
    QFile::setPermissions(file, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    if (std::optional<QString> failure = copyKeptTables(file, *old, target, false)) return failure;
    copiedFrom = stateOf(*old);
    return std::nullopt;
}

std::optional<NewLibrary::FileState> NewLibrary::stateOf(const db::Database& old) const {
    const std::optional<quint32> counter = old.ChangeCounter();
    struct stat status {};
    if (!counter || ::stat(onDisk(target).c_str(), &status) != 0) return std::nullopt;
    return FileState{*counter, status.st_dev, status.st_ino};
}

std::optional<QString> NewLibrary::swapIn() {
    QString error;
    auto old = db::Database::OpenDatabase(target, &error);
    if (!old) return error;
    if (!old->Execute(QStringLiteral("BEGIN IMMEDIATE"), &error)) return error;
    const std::optional<FileState> now = stateOf(*old);
    if (!now || now != copiedFrom)
        if (std::optional<QString> failure = copyKeptTables(file, *old, target, true)) return failure;
    if (std::optional<QString> failure = syncToDisk(file)) return failure;

    std::error_code renamed;
    std::filesystem::rename(onDisk(file), onDisk(target), renamed);
    if (renamed)
        return QStringLiteral("The new library could not take the old one's place: %1").arg(causeOf(renamed));
    swapped = true;
    // The rename itself lasts once the folder is on the disk; the library is whole either way.
    syncToDisk(QFileInfo(target).path(), O_DIRECTORY);
    // Only now does the old file let the writers who waited for it go on: they find it
    // replaced and fail, or open the new one.
    old.reset();
    return std::nullopt;
}

} // namespace rebuild
