/*
 * Reads a folder with opendir and readdir, classifying each entry and following links through
 * stat. It then sorts the entries by a per-character upper-case key, with the raw bytes breaking
 * ties. folderId gives the device and inode a walk uses to visit each folder once.
 */
#include "library/folderlisting.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace folderlisting {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

Entry::Kind kindOf(const QByteArray& folder, QByteArrayView name, unsigned char type) {
    if (type == DT_DIR) return Entry::Kind::Folder;
    if (type == DT_REG) return Entry::Kind::File;
    // Only links, and entries whose type readdir left unknown, cost a stat call, which follows the
    // link. A broken link fails stat and counts as Other.
    if (type != DT_LNK && type != DT_UNKNOWN) return Entry::Kind::Other;
    struct stat info {};
    if (stat((folder + name.toByteArray()).constData(), &info) != 0) return Entry::Kind::Other;
    if (S_ISDIR(info.st_mode)) return Entry::Kind::Folder;
    return S_ISREG(info.st_mode) ? Entry::Kind::File : Entry::Kind::Other;
}

// A name in upper case one character for one, as the old platform's file system compared
// names: no character takes the longer form a language would give it ("ß" stays "ß").
QString upperCase(const QString& name) {
    QString upper;
    upper.reserve(name.size());
    // Upper-casing whole UCS-4 code points reaches characters outside the Basic Multilingual
    // Plane, which a single UTF-16 unit cannot hold.
    for (const uint character : name.toUcs4())
        upper.append(QStringView(QChar::fromUcs4(QChar::toUpper(character))));
    return upper;
}

struct Listed {
    QString key; // the name in upper case
    QByteArray bytes;
    Entry entry;
};

} // namespace

std::optional<std::vector<Entry>> list(const QString& folder) {
    QByteArray path = QFile::encodeName(folder);
    if (!path.endsWith('/')) path += '/';
    const std::unique_ptr<DIR, DirCloser> dir(opendir(path.constData()));
    if (!dir) return std::nullopt;
    std::vector<Listed> listed;
    while (const dirent* found = readdir(dir.get())) {
        const QByteArrayView raw(found->d_name);
        // fromUtf8 replaces the bytes it cannot decode, so `named` records whether the decoded
        // name still matches the file.
        Entry entry{QString::fromUtf8(raw), kindOf(path, raw, found->d_type), raw.isValidUtf8()};
        listed.push_back({upperCase(entry.name), raw.toByteArray(), std::move(entry)});
    }
    std::sort(listed.begin(), listed.end(), [](const Listed& one, const Listed& other) {
        // For example, "A.txt" and "a.txt" have equal keys, so their bytes decide, and "A.txt"
        // (0x41) comes first.
        if (const int order = QString::compare(one.key, other.key); order != 0) return order < 0;
        return one.bytes < other.bytes;
    });
    std::vector<Entry> entries;
    entries.reserve(listed.size());
    for (Listed& each : listed)
        entries.push_back(std::move(each.entry));
    return entries;
}

std::optional<FolderId> folderId(const QString& folder) {
    struct stat info {};
    if (stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return FolderId{info.st_dev, info.st_ino};
}

} // namespace folderlisting
