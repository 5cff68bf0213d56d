#include "library/songwriter.h"

#include "library/disksync.h"
#include "platform/db/database.h"
#include "tables/song.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <utility>

namespace {

// The fewest rows to a transaction. While the writer is busy the rows gather, and it takes
// all of them next: on a slow disk, where every commit waits for the disk, the
// transactions grow rather than fall behind. On a fast one the writer keeps up, and the
// rows still to write when the walk ends, which the walk waits for, are few.
constexpr std::size_t batchSize = 100;

} // namespace

// The library as the writing thread holds it: opened with the first batch.
struct SongWriter::Writing {
    QString path;
    Target target = Target::Library;
    std::unique_ptr<db::Database> library;
    std::unique_ptr<db::Recordset> songs;
    // A new library's file, through which each commit starts on its way to the disk, so
    // that making the whole file durable at the end waits for little. Closed only after
    // the library: closing a descriptor of the file would drop the locks SQLite holds on it.
    int newFile = -1;
    int saved = 0;
    // The batches written, handed back so that the walk's thread, which made their texts,
    // also frees them: memory freed on another thread than the one that took it makes
    // both threads wait on the allocator.
    std::mutex doneLock;
    std::vector<std::vector<scanrules::SongFields>> done;

    bool open() {
        if (!songs) {
            library = db::Database::OpenDatabase(path);
            if (library && target == Target::NewLibrary) {
                library->Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
                library->Execute(QStringLiteral("PRAGMA synchronous = OFF"));
                newFile = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            }
            // No row is read: the recordset serves only to add rows.
            songs = library ? library->OpenRecordset(songs::noRowToAdd()) : nullptr;
        }
        return songs != nullptr;
    }

    void close() {
        songs.reset();
        library.reset();
        if (newFile >= 0) ::close(newFile);
        newFile = -1;
    }

    void set(const QString& column, const QString& value) {
        if (!value.isEmpty()) songs->setField(column, value);
    }

    bool save(const scanrules::SongFields& row) {
        if (!songs->AddNew()) return false;
        set(QStringLiteral("Path"), row.path);
        set(QStringLiteral("RootPath"), row.rootPath);
        set(QStringLiteral("DisplayName"), row.displayName);
        set(QStringLiteral("Title"), row.title);
        set(QStringLiteral("Artist"), row.artist);
        set(QStringLiteral("Album"), row.album);
        set(QStringLiteral("Genre"), row.genre);
        set(QStringLiteral("TrackNo"), row.trackNo);
        set(QStringLiteral("Dated"), row.dated);
        set(QStringLiteral("Comment"), row.comment);
        set(QStringLiteral("AlbumArt"), row.albumArt);
        return songs->Update();
    }

    void rename(const CoverRename& cover) {
        auto rows = library->OpenRecordset(
            songs::folderTracksNaming(cover.rootPath, cover.displayName, cover.albumArt));
        for (; rows && !rows->eof(); rows->MoveNext()) {
            rows->Edit();
            rows->setField(QStringLiteral("AlbumArt"), cover.cover);
            rows->Update();
        }
    }

    void write(const std::vector<scanrules::SongFields>& rows, const std::vector<CoverRename>& renames) {
        if (!open()) return;
        const bool inTransaction = library->BeginTrans();
        int added = 0;
        for (const scanrules::SongFields& row : rows)
            added += save(row) ? 1 : 0;
        for (const CoverRename& cover : renames)
            rename(cover);
        if (!inTransaction || library->CommitTrans()) {
            saved += added;
            if (newFile >= 0) disksync::startWriting(newFile);
            return;
        }
        library->Rollback();
    }
};

SongWriter::SongWriter(const QString& libraryPath, Target target) : writing(std::make_shared<Writing>()) {
    writing->path = libraryPath;
    writing->target = target;
    pool.setMaxThreadCount(1);
    batch.reserve(batchSize);
}

SongWriter::~SongWriter() {
    finish();
}

void SongWriter::add(scanrules::SongFields row) {
    if (batch.empty()) freeWritten();
    batch.push_back(std::move(row));
    if (batch.size() >= batchSize && pool.activeThreadCount() == 0) flush();
}

void SongWriter::renameCover(const QString& rootPath, const QString& displayName, const QString& albumArt,
                             const QString& cover) {
    renames.push_back({rootPath, displayName, albumArt, cover});
}

void SongWriter::flush() {
    if (batch.empty() && renames.empty()) return;
    pool.start([writing = writing, rows = std::move(batch), renames = std::exchange(renames, {})]() mutable {
        writing->write(rows, renames);
        const std::lock_guard lock(writing->doneLock);
        writing->done.push_back(std::move(rows));
    });
    batch = {};
    batch.reserve(batchSize);
}

void SongWriter::freeWritten() {
    std::vector<std::vector<scanrules::SongFields>> written;
    {
        const std::lock_guard lock(writing->doneLock);
        written.swap(writing->done);
    }
}

int SongWriter::finish() {
    flush();
    pool.waitForDone();
    freeWritten();
    writing->close();
    return writing->saved;
}
