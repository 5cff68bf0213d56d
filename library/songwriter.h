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
    explicit SongWriter(const QString& libraryPath);
    ~SongWriter();
    SongWriter(const SongWriter&) = delete;
    SongWriter& operator=(const SongWriter&) = delete;

    void add(scanrules::SongFields row);
    // Hands the rows added so far to the writing thread now, without waiting for them.
    void flush();
    // Writes what is left and waits until every row is in; returns the number of rows
    // saved (a row that could not be saved is missing).
    int finish();

private:
    struct Target;
    void freeWritten();

    std::vector<scanrules::SongFields> batch;
    std::shared_ptr<Target> target; // touched by the writing thread only, until finish()
    QThreadPool pool;               // one thread: batches are written in turn
};
