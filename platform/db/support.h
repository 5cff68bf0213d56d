#pragma once

#include <QSet>
#include <QString>

#include <mutex>
#include <optional>

struct sqlite3;

// Small helpers shared by the files of the database layer.
namespace db {

// The cause of the last failure on the connection in words a user can act on, where it is
// one of those (a full disk, a permission the user lacks, a library another program holds
// or replaced); nothing for other failures.
std::optional<QString> namedCause(sqlite3* db);

// The last failure on the connection: its named cause, else SQLite's message.
QString failureText(sqlite3* db);

// Called when a statement has reached the library: a lock held by another program is
// waited for again.
void libraryReached();

inline void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// An identifier for an SQL text, whatever characters it holds.
inline QString quoteName(QString name) {
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A set that threads share: libraries are opened for every operation, from several threads.
template <typename T> class SharedSet {
public:
    bool contains(const T& value) {
        const std::scoped_lock lock(mutex);
        return values.contains(value);
    }
    void insert(const T& value) {
        const std::scoped_lock lock(mutex);
        values.insert(value);
    }

private:
    std::mutex mutex;
    QSet<T> values;
};

} // namespace db
