#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <optional>
#include <vector>

// The cover files of one folder walk, written hidden and made durable all at once when the
// walk ends: waiting for the disk at every cover would cost the walk more than reading the
// tags. Each cover is written beside its name, under a hidden name of its own, on a thread
// of its own, so that the walk does not wait while the file system makes the file; a
// folder's ".hidden" file is written beside it too once the walk has left the folder.
// `commit` waits until all those files are on the disk, gives them their names (the
// ".hidden" files first) and waits until the names are on the disk. So a crash never
// leaves a half-written cover, or ".hidden", under its name: only the hidden file written
// beside it, which the next walk of its folder removes (isLeftover).
class CoverBatch {
public:
    CoverBatch();
    // Removes what was written and not committed.
    ~CoverBatch();
    CoverBatch(const CoverBatch&) = delete;
    CoverBatch& operator=(const CoverBatch&) = delete;

    // Writes `picture`, a picture file's bytes, as the cover file `path` (JPEG data, as
    // coverfile::asJpeg gives it); it takes its name at `commit`. False, and nothing is
    // written, when it is no picture or its folder takes no new file; a write that fails
    // later is told by `commit`.
    bool add(const QString& path, const QByteArray& picture);
    // The walk has left `folder` (named as in the covers' paths, up to their last "/"): its
    // ".hidden" file is written while the walk goes on. A cover added to it later is listed
    // at the commit.
    void folderDone(const QString& folder);
    // Every cover written takes its name, hidden, durably. Returns the covers added that
    // could not be written or made durable: they are left out.
    QStringList commit();

    // Whether a folder's entry `name` is a file written beside a cover, or a ".hidden",
    // by a walk that never came to its commit.
    static bool isLeftover(const QString& name);

private:
    struct Staged {
        QString path;    // the name it takes
        QString written; // the hidden file beside it
    };
    static std::optional<Staged> write(const QString& path, const QByteArray& bytes);
    void writeHiddenList(const QString& folder);

    // Touched by the writing thread only, until it has done all it was given.
    std::vector<Staged> covers;
    QStringList failed;
    QHash<QString, QStringList> namesByFolder; // the covers written to each folder, for its ".hidden"
    QSet<QString> unlisted;                    // folders whose ".hidden" written lacks some of them
    QHash<QString, Staged> hiddenLists;        // by folder
    QSet<QString> givenCovers;                 // folders given a cover, kept by the walk's thread
    QThreadPool pool;                          // one thread: the files are written in turn
};
