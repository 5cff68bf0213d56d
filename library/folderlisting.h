#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// One folder's entries as the folder walk takes them: in name order as the old platform
// listed them, with links followed to what they name.
namespace folderlisting {

struct Entry {
    enum class Kind { Folder, File, Other }; // Other: devices, pipes, sockets, broken links
    QString name;
    Kind kind;
    // False for a name that is not valid UTF-8: no path can be made from it, and `name`
    // shows it with its undecodable bytes replaced.
    bool named = true;
};

// The folder's entries ("." and ".." included), sorted by name without regard to letter
// case: each name's characters in upper case, compared as UTF-16 units, as the old
// platform's file system listed a folder; names that differ only in case follow in the
// order of their bytes. std::nullopt when the folder cannot be listed.
std::optional<std::vector<Entry>> list(const QString& folder);

// What tells a folder apart however it is reached (device and inode), so a walk that
// follows links can visit each folder once; std::nullopt when it is not a folder.
using FolderId = std::pair<unsigned long long, unsigned long long>;
std::optional<FolderId> folderId(const QString& folder);

} // namespace folderlisting
