#pragma once

#include "library/folderlisting.h"

#include <QHash>
#include <QString>

#include <optional>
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
    // A track of the album `displayName` was catalogued naming `albumArt`, the folder
    // holding no cover file for it yet.
    void leftWithout(const QString& displayName, const QString& albumArt);
    // What the album's tracks catalogued before its cover file was written named, if any.
    std::optional<QString> takeLeftWithout(const QString& displayName);

    static QString coverName(const QString& displayName);
    // Whether `name` is one that coverName gives.
    static bool isCoverName(const QString& name);
    // The folder of a cover file's path as the walk names folders: up to and with its last "/".
    static QString folderOf(const QString& coverPath);

private:
    static QString key(const QString& name);
    QString folder;
    QHash<QString, QString> byKey;        // name with the prefix in upper case -> name on disk
    QHash<QString, QString> withoutCover; // display name -> what its tracks named instead
    // The album asked last and its answer: the tracks of an album lie together.
    QString lastAlbum;
    QString lastCover;
};
