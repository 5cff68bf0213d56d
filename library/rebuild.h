#pragma once

#include <QString>

#include <optional>

#include <sys/types.h>

namespace db {
class Database;
}

namespace rebuild {

// A library made anew beside the live one, which it replaces only once it is whole: a
// rebuild stopped at any moment leaves the library as it was. It is made from the rebuild
// template (an empty Song table whose ID counts from 1 again) with the tables Settings,
// Playlist and AlbumPlaylist copied whole from the library, and filled while the library
// stays in use. A library reached through a symbolic link is rebuilt where the link
// points, and the link stays. A library that the user may not write is not replaced.
class NewLibrary {
public:
    // The new library of `library`: "temp.dat" beside the library's file.
    explicit NewLibrary(const QString& library);
    // Removes the new file unless it has taken the library's place.
    ~NewLibrary();
    NewLibrary(const NewLibrary&) = delete;
    NewLibrary& operator=(const NewLibrary&) = delete;

    // Makes the new file, removing one that a rebuild stopped midway left. Returns why it
    // could not be made, or nothing; then `path` names it.
    std::optional<QString> make(const QString& rebuildTemplate);
    // Copies the kept tables again, as the library holds them now (unless no commit has
    // changed the library's file since they were copied), makes the new file
    // durable and puts it in the library's place in one rename. From the copy to the
    // rename the library is held for writing, so that another program's write waits for
    // the new file or fails rather than landing in the file being replaced. Returns why it
    // failed (the library then stays as it was), or nothing.
    std::optional<QString> swapIn();

    const QString& path() const { return file; }

private:
    // What tells that the library's file is still as it was when the kept tables were
    // copied from it: the same file, and no commit to it since.
    struct FileState {
        quint32 changeCounter = 0;
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const FileState&) const = default;
    };
    // Nothing when it cannot be told.
    std::optional<FileState> stateOf(const db::Database& old) const;
    void remove() const;

    QString library;
    QString target; // the library's file, a link followed
    QString file;
    std::optional<FileState> copiedFrom; // the library's file when the kept tables were copied
    bool swapped = false;
};

} // namespace rebuild
