#include "library/folderlisting.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace folderlisting {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

Entry::Kind kindOf(const QByteArray& folder, QByteArrayView name, unsigned char type) {
    if (type == DT_DIR) return Entry::Kind::Folder;
    if (type == DT_REG) return Entry::Kind::File;
    if (type != DT_LNK && type != DT_UNKNOWN) return Entry::Kind::Other;
    struct stat info {};
    if (stat((folder + name.toByteArray()).constData(), &info) != 0) return Entry::Kind::Other;
    if (S_ISDIR(info.st_mode)) return Entry::Kind::Folder;
    return S_ISREG(info.st_mode) ? Entry::Kind::File : Entry::Kind::Other;
}

} // namespace

std::optional<std::vector<Entry>> list(const QString& folder) {
    QByteArray path = QFile::encodeName(folder);
    if (!path.endsWith('/')) path += '/';
    const std::unique_ptr<DIR, DirCloser> dir(opendir(path.constData()));
    if (!dir) return std::nullopt;
    std::vector<Entry> entries;
    while (const dirent* found = readdir(dir.get())) {
        const QByteArrayView raw(found->d_name);
        if (!raw.isValidUtf8()) continue;
        entries.push_back({QString::fromUtf8(raw), kindOf(path, raw, found->d_type)});
    }
    return entries;
}

std::optional<FolderId> folderId(const QString& folder) {
    struct stat info {};
    if (stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return FolderId{info.st_dev, info.st_ino};
}

} // namespace folderlisting
