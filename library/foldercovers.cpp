#include "library/foldercovers.h"

namespace {

const QString prefix = QStringLiteral("ZZZ_");

} // namespace

FolderCovers::FolderCovers(const QString& folder, const std::vector<folderlisting::Entry>& entries)
    : folder(folder) {
    for (const folderlisting::Entry& entry : entries)
        if (entry.kind == folderlisting::Entry::Kind::File &&
            entry.name.startsWith(prefix, Qt::CaseInsensitive))
            add(entry.name);
}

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
    if (known.isEmpty() || name.startsWith(prefix)) known = name;
    lastAlbum = QString();
}

QString FolderCovers::coverName(const QString& displayName) {
    return prefix + displayName + QStringLiteral(".jpg");
}

QString FolderCovers::folderOf(const QString& coverPath) {
    return coverPath.left(coverPath.lastIndexOf(u'/') + 1);
}
