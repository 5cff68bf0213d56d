#include "app/albumnames.h"

#include "platform/db/database.h"
#include "tables/song.h"

#include <future>
#include <system_error>
#include <vector>

namespace app {

namespace {

// Below this many tracks one walk of the index ends sooner than another connection opens.
constexpr qint64 splitFrom = 50000;
// The walk is split into this many key ranges, each read by a thread of its own.
constexpr int parts = 4;
// Rows sampled to place the ranges' bounds.
constexpr int samples = 64;

std::optional<qint64> number(db::Database& library, const QString& sql) {
    const auto texts = library.ReadTexts(sql);
    if (!texts || texts->isEmpty() || texts->first().isEmpty()) return std::nullopt;
    return texts->first().toLongLong();
}

// Names of rows spread evenly over the table, in the index's order, at which the walk is
// split into ranges of about as many rows each; empty when the table is too small to split.
QStringList bounds(db::Database& library) {
    const auto first = number(library, songs::firstRowid());
    const auto last = number(library, songs::lastRowid());
    if (!first || !last || *last - *first < splitFrom) return {};
    QList<qint64> rowids;
    for (int i = 0; i < samples; ++i)
        rowids << *first + (*last - *first) * i / samples;
    const auto sampled = library.ReadTexts(songs::albumNamesOfRows(rowids));
    if (!sampled || sampled->isEmpty()) return {};
    QStringList chosen;
    for (int part = 1; part < parts; ++part)
        chosen << sampled->at(sampled->size() * part / parts);
    return chosen;
}

// The album query's rows from the name `from` on (from the first when absent) and before
// the name `to` (to the last when absent). Compared under the column's collation, a
// case-variant group falls wholly in one range, and each range's walk meets its spellings
// in the index's order as the whole walk does. Only the start is a condition of the query:
// its index walk seeks to it once, where an end would be compared at every row.
std::optional<QStringList> readRange(const QString& path, const std::optional<QString>& from,
                                     const std::optional<QString>& to) {
    const auto library = db::Database::OpenDatabase(path);
    // A walk in order reads each page once: a small cache keeps the ranges' connections
    // from holding more memory than the one walk would.
    if (!library || !library->Execute(QStringLiteral("PRAGMA cache_size = 64"))) return std::nullopt;
    const QString sql = from ? songs::albumNamesFrom(*from) : songs::albumNames();
    return to ? library->ReadTextsBefore(sql, *to) : library->ReadTexts(sql);
}

} // namespace

std::optional<QStringList> readAllAlbumNames(const QString& path) {
    const auto library = db::Database::OpenDatabase(path);
    if (!library) return std::nullopt;
    // Another connection's commit changes the data version: when it is the same after the
    // ranges were read as before, they were all read from one state of the file.
    const QString dataVersion = QStringLiteral("PRAGMA data_version");
    const auto before = library->ReadTexts(dataVersion);
    const QStringList splits = before ? bounds(*library) : QStringList();
    if (splits.isEmpty()) return library->ReadTexts(songs::albumNames());

    const auto bound = [&splits](qsizetype i) {
        return i >= 0 && i < splits.size() ? std::optional(splits[i]) : std::nullopt;
    };
    std::vector<std::future<std::optional<QStringList>>> others;
    try {
        for (qsizetype part = 1; part <= splits.size(); ++part)
            others.push_back(std::async(std::launch::async, readRange, path, bound(part - 1), bound(part)));
    } catch (const std::system_error&) {
        // No thread to be had: the one query reads all.
        return library->ReadTexts(songs::albumNames());
    }
    // The first range, which holds the Null name when there is one, on this thread.
    auto names = readRange(path, std::nullopt, bound(0));
    bool complete = names.has_value();
    for (auto& other : others) {
        const auto range = other.get();
        complete = complete && range;
        if (complete) *names += *range;
    }
    if (complete && library->ReadTexts(dataVersion) == before) return names;
    return library->ReadTexts(songs::albumNames());
}

} // namespace app
