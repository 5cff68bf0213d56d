#include "library/rebuild.h"

#include "platform/db/database.h"
#include "tables/playlist.h"
#include "tables/settings.h"

#include <QFile>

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

// Removes the scratch file unless it has become the library.
class ScratchFile {
public:
    explicit ScratchFile(const QString& path) : path(path) {}
    ~ScratchFile() {
        if (!kept) QFile::remove(path);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    void keep() { kept = true; }

private:
    QString path;
    bool kept = false;
};

std::optional<int> rowCount(db::Database& library, const QString& table) {
    auto count = library.OpenRecordset(QStringLiteral("SELECT count(*) FROM ") + table);
    if (!count || count->eof()) return std::nullopt;
    bool ok = false;
    const int rows = count->text(0).toInt(&ok);
    return ok ? std::optional<int>(rows) : std::nullopt;
}

// Fills the scratch file from the library and checks that every kept row arrived.
std::optional<QString> fill(const QString& scratch, db::Database& old, const QString& library) {
    QString error;
    auto fresh = db::Database::OpenDatabase(scratch, &error);
    if (!fresh) return error;
    for (const auto& [table, copyFrom] : keptTables) {
        if (!fresh->Execute(copyFrom(library), &error)) return error;
        const std::optional<int> before = rowCount(old, table);
        if (!before || before != rowCount(*fresh, table))
            return QStringLiteral("The table %1 did not arrive whole in the new library.").arg(table);
    }
    if (rowCount(*fresh, QStringLiteral("Song")) != 0)
        return QStringLiteral("The rebuild template holds tracks.");
    return std::nullopt;
}

} // namespace

std::optional<QString> replaceLibrary(const QString& library, const QString& rebuildTemplate,
                                      const QString& scratch) {
    QString error;
    auto old = db::Database::OpenDatabase(library, &error);
    if (!old) return error;
    QFile::remove(scratch);
    ScratchFile scratchFile(scratch);
    if (!QFile::copy(rebuildTemplate, scratch))
        return QStringLiteral("The rebuild template %1 could not be copied.").arg(rebuildTemplate);
    QFile::setPermissions(scratch, QFile::permissions(library) | QFile::ReadOwner | QFile::WriteOwner);
    if (const std::optional<QString> failure = fill(scratch, *old, library)) return failure;
    old.reset();

    std::error_code renamed;
    std::filesystem::rename(QFile::encodeName(scratch).toStdString(),
                            QFile::encodeName(library).toStdString(), renamed);
    if (renamed) return QString::fromStdString(renamed.message());
    scratchFile.keep();
    return std::nullopt;
}

} // namespace rebuild
