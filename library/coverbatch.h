#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The cover files of one folder walk, written hidden and made durable all at once when the
// walk ends: waiting for the disk at every cover would cost the walk more than reading the
// tags. Each cover is first written beside its name, under a hidden name of its own;
// `commit` lists the covers in their folders' ".hidden" files (one write a folder), waits
// until all those files are on the disk, gives them their names and waits until the names
// are on the disk. So a crash never leaves a half-written cover, or ".hidden", under its
// name: only the hidden file written beside it, which the next walk that writes that
// cover writes over.
class CoverBatch {
public:
    CoverBatch() = default;
    // Removes what was written and not committed.
    ~CoverBatch();
    CoverBatch(const CoverBatch&) = delete;
    CoverBatch& operator=(const CoverBatch&) = delete;

    // Writes `picture`, a picture file's bytes, as the cover file `path` (JPEG data, as
    // coverfile::asJpeg gives it); it takes its name at `commit`. False when it is no
    // picture or cannot be written.
    bool add(const QString& path, const QByteArray& picture);
    // Every cover added takes its name, hidden, durably; a cover whose file could not be
    // made durable is left out.
    void commit();

private:
    struct Staged {
        QString path;    // the name it takes
        QString written; // the hidden file beside it
    };
    static bool write(std::vector<Staged>& into, const QString& path, const QByteArray& bytes);
    std::vector<Staged> hiddenLists() const;

    std::vector<Staged> covers;
    QHash<QString, QStringList> namesByFolder; // the covers of each folder, for its ".hidden"
};
