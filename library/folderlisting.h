#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// One folder's entries as the folder walk takes them: in the order the file system gives
// them, with links followed to what they name.
namespace folderlisting {

struct Entry {
    enum class Kind { Folder, File, Other }; // Other: devices, pipes, sockets, broken links
    QString name;
    Kind kind;
};

// The folder's entries ("." and ".." included); names that are not valid UTF-8 are left
// out, as no path could be made from them. std::nullopt when the folder cannot be listed.
std::optional<std::vector<Entry>> list(const QString& folder);

// What tells a folder apart however it is reached (device and inode), so a walk that
// follows links can visit each folder once; std::nullopt when it is not a folder.
using FolderId = std::pair<unsigned long long, unsigned long long>;
std::optional<FolderId> folderId(const QString& folder);

} // namespace folderlisting
