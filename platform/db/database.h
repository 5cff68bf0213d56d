#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace db {

// The text placed between apostrophes in an SQL text: every apostrophe doubled.
QString SqlQuote(const QString& text);

// The library database, opened per operation in the manner of the old data-access API.
// SQL texts are written in the old engine's dialect and made to run on SQLite:
// "TOP n" becomes LIMIT (ties at the n-th place included when there is an ORDER BY),
// "Delete * from" becomes DELETE FROM, "SELECT * INTO t FROM t IN 'file'" copies the
// table from that file into a new table made from the schema, Rnd/Now/TimeValue are
// functions (Rnd draws from the process-wide generator), LIKE takes the old wildcards
// "*" and "?" with every other character literal (a pattern without them, or with plain
// ASCII before the first, is looked up through the column's index), and text compares
// without regard to case (Unicode-aware) except paths, which compare exactly. One SQL text is one
// statement: a second statement after the first is refused.
//
// A recordset keeps the connection alive, so closing the database before a recordset
// is harmless; the file is released when both are gone, except that a thread keeps the
// connection of its last library, left idle and unchanged, for its next open of that file.
class Database {
    struct Key {
        explicit Key() = default;
    };

public:
    // Through OpenDatabase only: Key is its.
    Database(Key, std::shared_ptr<Connection> connection);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // nullptr (and *error set) when the file is missing, unreadable, held by another
    // program or not a library (an SQLite file with a Song table); never creates a file.
    // A lock that another program holds is waited for up to two seconds, and once such a
    // wait has run out, the opens that follow give up at once until one gets through.
    static std::unique_ptr<Database> OpenDatabase(const QString& path, QString* error = nullptr);
    // Whether OpenDatabase will first bring the library at path up to date (a library of
    // an older version, or one whose indexes are in another text order): for a large one a
    // wait of seconds, which the user is to be told of. False when it cannot be told.
    static bool NeedsUpgrade(const QString& path);
    // A new library held in memory only, as createLibrary would write it: for a reader that
    // wants the defaults when no library can be opened. nullptr when it cannot be made.
    static std::unique_ptr<Database> OpenNewInMemory();

    // nullptr (and *error set) when the SQL text fails or is not a query.
    std::unique_ptr<Recordset> OpenRecordset(const QString& sql, QString* error = nullptr);
    std::unique_ptr<Recordset> OpenRecordset(const QString& sql, Recordset::Type type,
                                             QString* error = nullptr);
    // The number of rows a query gives, as RecordCount would tell it, counted by SQLite
    // without reading them out; nothing (and *error set) when the SQL text fails or is
    // not a query.
    std::optional<qint64> CountRows(const QString& sql, QString* error = nullptr);
    // The first field of every row of a query as text ("" for Null), read straight from
    // SQLite, without a recordset's values: for a long list of names. Nothing (and *error
    // set) when the SQL text fails or is not a query.
    std::optional<QStringList> ReadTexts(const QString& sql, QString* error = nullptr);
    // The same for a query ordered by its first field, without TOP: its rows up to the
    // first whose field sorts at or after `bound` under the library's collation.
    std::optional<QStringList> ReadTextsBefore(const QString& sql, const QString& bound,
                                               QString* error = nullptr);
    // Every field of a query's rows as text ("" for Null), read the same way, and no row
    // past the first `limit` (all of them when it is negative): for a list filled once.
    std::optional<std::vector<QStringList>> ReadRows(const QString& sql, qsizetype limit = -1,
                                                     QString* error = nullptr);
    // Runs an action query; false (and *error set) on failure or for a plain SELECT.
    bool Execute(const QString& sql, QString* error = nullptr);

    // Many writes in one transaction are far faster than one each (the scanner's inserts).
    bool BeginTrans(QString* error = nullptr);
    bool CommitTrans(QString* error = nullptr);
    bool Rollback(QString* error = nullptr);

    // Whether the library can be written: false when the user may not write its file.
    bool Updatable() const;
    // The file's change counter, which SQLite raises at every commit to a file kept with a
    // rollback journal: equal readings taken while this connection holds the file's write
    // lock (BEGIN IMMEDIATE) mean that no commit came between them. Nothing for a file
    // that does not keep it (a WAL file, or one whose last writer did not), or on failure.
    std::optional<quint32> ChangeCounter() const;
    void Close();

private:
    std::unique_ptr<Recordset> openTranslated(const QString& text, const std::optional<dialect::TopCut>& cut,
                                              Recordset::Type type, QString* error);
    std::optional<QStringList> readTexts(const QString& sql, const std::optional<QByteArray>& bound,
                                         QString* error);

    bool copyIn(const QString& target, const QString& source, const QString& file, QString* error);
    std::shared_ptr<Connection> connection;
    // The file and its stamp when it was found up to date, for keeping the connection
    // afterwards; none when it is not to be kept.
    QString path;
    std::optional<QString> keptAt;
};

// Writes a new library at path: every table of the schema and exactly one Settings row
// with the defaults. Refuses (false) when the file already exists.
bool createLibrary(const QString& path, QString* error = nullptr);

// Writes the rebuild template at path: an empty Song table only. Refuses when the file exists.
bool createRebuildTemplate(const QString& path, QString* error = nullptr);

} // namespace db
