#include "library/foldercovers.h"

namespace {

const QString prefix = QStringLiteral("ZZZ_");

} // namespace

FolderCovers::FolderCovers(const std::vector<folderlisting::Entry>& entries) {
    for (const folderlisting::Entry& entry : entries)
        if (entry.kind == folderlisting::Entry::Kind::File &&
            entry.name.startsWith(prefix, Qt::CaseInsensitive))
            add(entry.name);
}

QString FolderCovers::key(const QString& name) {
    return prefix + name.mid(prefix.size());
}

QString FolderCovers::find(const QString& coverName) const {
    return byKey.value(key(coverName));
}

void FolderCovers::add(const QString& name) {
    QString& known = byKey[key(name)];
    if (known.isEmpty() || name.startsWith(prefix)) known = name;
}

QString FolderCovers::coverName(const QString& displayName) {
    return prefix + displayName + QStringLiteral(".jpg");
}
