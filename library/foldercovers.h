#pragma once

#include "library/folderlisting.h"

#include <QHash>
#include <QString>

#include <vector>

// The album cover files of one folder ("ZZZ_" + display name + ".jpg"), found from the
// folder's listing whatever the letter case of their prefix: the scanner names them
// "ZZZ_", the web cover finder "zzz_".
class FolderCovers {
public:
    // `folder` ends with "/".
    FolderCovers(const QString& folder, const std::vector<folderlisting::Entry>& entries);

    // The path of the folder's cover file for the album `displayName`, or "" when none
    // exists; an exact "ZZZ_" name wins over another case of the prefix.
    QString coverOf(const QString& displayName);
    // A cover file just written to the folder.
    void add(const QString& name);

    static QString coverName(const QString& displayName);
    // The folder of a cover file's path as the walk names folders: up to and with its last "/".
    static QString folderOf(const QString& coverPath);

private:
    static QString key(const QString& name);
    QString folder;
    QHash<QString, QString> byKey; // name with the prefix in upper case -> name on disk
    // The album asked last and its answer: the tracks of an album lie together.
    QString lastAlbum;
    QString lastCover;
};
