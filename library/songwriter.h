#pragma once

#include "library/scanrules.h"

#include <QString>
#include <QThreadPool>

#include <memory>
#include <vector>

// Adds the rows of a folder walk to the library's Song table. The rows go to the
// database on a thread of their own, many to a transaction, so the walk, which reads
// the tags on the window's thread, never waits for the disk; they are written in the
// order they were added.
class SongWriter {
public:
    // A new library that becomes the library only once it is whole is written without
    // waiting for the disk: whoever puts it in place makes it durable first.
    enum class Target { Library, NewLibrary };
    SongWriter(const QString& libraryPath, Target target);
    ~SongWriter();
    SongWriter(const SongWriter&) = delete;
    SongWriter& operator=(const SongWriter&) = delete;

    void add(scanrules::SongFields row);
    // The rows of the album `displayName` in the folder `rootPath` added so far that name
    // `albumArt` name `cover` instead.
    void renameCover(const QString& rootPath, const QString& displayName, const QString& albumArt,
                     const QString& cover);
    // Hands the rows added so far to the writing thread now, without waiting for them.
    void flush();
    // Writes what is left and waits until every row is in; returns the number of rows
    // saved (a row that could not be saved is missing).
    int finish();

private:
    struct Writing;
    struct CoverRename {
        QString rootPath;
        QString displayName;
        QString albumArt;
        QString cover;
    };
    void freeWritten();

    std::vector<scanrules::SongFields> batch;
    std::vector<CoverRename> renames; // applied after the batch's rows
    std::shared_ptr<Writing> writing; // touched by the writing thread only, until finish()
    QThreadPool pool;                 // one thread: batches are written in turn
};
