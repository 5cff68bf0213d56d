/*
 * Indexes a folder's cover files by their name with the first four characters forced to "ZZZ_", so
 * either case of the prefix is found. coverOf caches its last answer, and add clears that cache so
 * a cover written later is seen. withoutCover holds what tracks named while their album had no
 * cover, and each entry can be taken back once.
 */
#include "library/foldercovers.h"

namespace {

const QString prefix = QStringLiteral("ZZZ_");
const QString suffix = QStringLiteral(".jpg");

} // namespace

FolderCovers::FolderCovers(const QString& folder, const std::vector<folderlisting::Entry>& entries)
    : folder(folder) {
    for (const folderlisting::Entry& entry : entries)
        if (entry.kind == folderlisting::Entry::Kind::File && entry.named &&
            entry.name.startsWith(prefix, Qt::CaseInsensitive))
            add(entry.name);
}

// Only the prefix is replaced: "zzz_A.jpg" and "ZZZ_A.jpg" share a key, but "ZZZ_a.jpg" does not.
QString FolderCovers::key(const QString& name) {
    return prefix + name.mid(prefix.size());
}

QString FolderCovers::coverOf(const QString& displayName) {
    if (lastAlbum.isNull() || displayName != lastAlbum) {
        const QString found = byKey.value(key(coverName(displayName)));
        lastAlbum = displayName;
        lastCover = found.isEmpty() ? QString() : folder + found;
    }
    return lastCover;
}

void FolderCovers::add(const QString& name) {
    QString& known = byKey[key(name)];
    // The first name for a key stays unless an exact "ZZZ_" name arrives, which always takes its
    // place.
    if (known.isEmpty() || name.startsWith(prefix)) known = name;
    lastAlbum = QString();
}

void FolderCovers::leftWithout(const QString& displayName, const QString& albumArt) {
    withoutCover.insert(displayName, albumArt);
}

std::optional<QString> FolderCovers::takeLeftWithout(const QString& displayName) {
    const auto found = withoutCover.constFind(displayName);
    if (found == withoutCover.cend()) return std::nullopt;
    QString albumArt = *found;
    withoutCover.erase(found);
    return albumArt;
}

QString FolderCovers::coverName(const QString& displayName) {
    return prefix + displayName + suffix;
}

bool FolderCovers::isCoverName(const QString& name) {
    return name.startsWith(prefix) && name.endsWith(suffix) && name.size() > prefix.size() + suffix.size();
}

QString FolderCovers::folderOf(const QString& coverPath) {
    // With no "/" in the path, lastIndexOf gives -1, so the result is empty.
    return coverPath.left(coverPath.lastIndexOf(u'/') + 1);
}
