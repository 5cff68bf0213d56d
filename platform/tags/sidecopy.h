#pragma once

#include "platform/tags/resultcode.h"

#include <QString>
#include <QTemporaryFile>

#include <memory>
#include <sys/stat.h>

namespace tags {

// A copy of a file, made beside it so that it can be changed while the file stays as it
// is. `replaceOriginal` puts the changed copy in the file's place in one rename, with the
// file's permissions (and owner, where the process may give it); until then a failure or
// a kill leaves the file untouched. When another program changed the file after it was
// copied, the copy does not replace it: that change stays. A copy that did not replace the
// file is removed when the object goes. A file reached through a symbolic link is replaced
// at its target, so the link stays a link.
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
    // Success, ChangedWhileSaving, or ErrorWritingFile.
    ResultCode replaceOriginal();

    // Removes the folder's entry `name` when it is a copy left by a writer that is gone and
    // the file it was made of is still there; anything else stays. Only what a writer can
    // have made goes: a regular file of one link, no larger than the file plus a tag,
    // named after a file of a format whose tags are written, which is itself a regular
    // file (a link's copy is made beside its target, under the target's name).
    static void removeLeftover(const QString& folder, const QString& name);

private:
    bool fill();

    QString m_original;
    QTemporaryFile m_copy;
    // The file as it was when it was copied.
    struct stat m_copied {};
};

} // namespace tags
