#pragma once

#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace tags {

// A copy of a file, made beside it so that it can be changed while the file stays as it
// is. `replaceOriginal` puts the changed copy in the file's place in one rename, with the
// file's permissions (and owner, where the process may give it); until then a failure or
// a kill leaves the file untouched. A copy that did not replace the file is removed when
// the object goes. A file reached through a symbolic link is replaced at its target, so
// the link stays a link.
//
// The copy is named "." + the file's name + ".varlow-" + six random letters, and is locked
// while its writer lives. A writer that is killed leaves its copy behind: the next copy of
// the same file removes such leftovers, and `removeLeftover` lets a walk of the folder do so.
class SideCopy {
    struct Key {
        explicit Key() = default;
    };

public:
    // Nothing when the copy cannot be made: no room, or no right to write beside the file.
    static std::unique_ptr<SideCopy> of(const QString& path);
    // Through `of` only: Key is its.
    SideCopy(Key, const QString& original);

    QString path() const { return m_copy.fileName(); }
    bool replaceOriginal();

    // Removes the folder's entry `name` when it is a copy left by a writer that is gone and
    // the file it was made of is still there; anything else stays.
    static void removeLeftover(const QString& folder, const QString& name);

private:
    bool fill();

    QString m_original;
    QTemporaryFile m_copy;
};

} // namespace tags
