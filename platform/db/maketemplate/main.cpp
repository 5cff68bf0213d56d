// Build-time tool: writes the library template and the rebuild template from the schema.
// Usage: maketemplate <tracks.dat> <tracks.bak>. Both are the build's own products, so
// older copies are replaced.

#include "platform/db/database.h"

#include <QFile>
#include <QString>

#include <cstdio>

namespace {

bool write(const QString& path, bool (*create)(const QString&, QString*)) {
    QString error;
    if ((!QFile::exists(path) || QFile::remove(path)) && create(path, &error)) return true;
    std::fprintf(stderr, "maketemplate: %s: %s\n", qPrintable(path),
                 qPrintable(error.isEmpty() ? QStringLiteral("cannot replace the file") : error));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: maketemplate <tracks.dat> <tracks.bak>\n");
        return 2;
    }
    const bool library = write(QString::fromLocal8Bit(argv[1]), db::createLibrary);
    const bool rebuild = write(QString::fromLocal8Bit(argv[2]), db::createRebuildTemplate);
    return library && rebuild ? 0 : 1;
}
