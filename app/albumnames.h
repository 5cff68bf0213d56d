#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// The rows of songs::albumNames() on the library at `path`, exactly as that one query reads
// them (the same names, order and spelling of each case-variant group); nullopt when the
// library cannot be opened or read. A large library is read in key ranges on threads of
// their own, each with its own connection.
std::optional<QStringList> readAllAlbumNames(const QString& path);

} // namespace app
