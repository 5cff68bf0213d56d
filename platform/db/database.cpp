#include "platform/db/database.h"

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/schema.h"
#include "platform/db/sqlfunctions.h"
#include "platform/db/statement.h"
#include "platform/db/support.h"
#include "platform/shell/shell.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <sqlite3.h>

#include <array>
#include <utility>

namespace db {

namespace {

QStringList columnsOf(Connection& connection, const QString& schema, const QString& table) {
    Statement statement(connection.handle(), QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"));
    statement.bind(1, table);
    statement.bind(2, schema);
    QStringList names;
    while (statement.next())
        names << statement.column(0).value_or(QVariant()).toString();
    return names;
}

// Creates a new file at path and runs the statements in it; on failure no file is left.
// Its indexes are built in this version's text order, and the file says so.
bool createFile(const QString& path, const QString& script, QString* error) {
    {
        const std::shared_ptr<Connection> connection =
            Connection::open(path, Connection::Mode::Create, error);
        if (!connection) return false;
        const QString stamped = QStringLiteral("BEGIN;\n%1\nPRAGMA user_version = %2;\nCOMMIT;")
                                    .arg(script)
                                    .arg(textOrderVersion);
        if (connection->executeScript(stamped, error)) return true;
    }
    QFile::remove(path);
    return false;
}

// Keeps a file attached for as long as it lives.
class Attachment {
public:
    Attachment(Connection& connection, const QString& file, const QString& name)
        : connection(connection), name(name) {
        Statement attach(connection.handle(), QStringLiteral("ATTACH DATABASE ? AS %1").arg(name));
        attach.bind(1, QString::fromUtf8(fileUri(file, "ro")));
        attached = attach.run();
        message = attach.error();
    }
    ~Attachment() {
        if (attached) connection.execute(QStringLiteral("DETACH DATABASE %1").arg(name), nullptr);
    }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    bool attached = false;
    QString message;

private:
    Connection& connection;
    QString name;
};

// The libraries found up to date by this process, by the stamps their files had then
// (see shell::fileStamp).
SharedSet<QString>& checkedLibraries() {
    static SharedSet<QString> checked;
    return checked;
}

// The connection of this thread's last library operation, kept while the file stays as it
// was then (see shell::fileStamp): the next open of that file takes it instead of opening
// the file and reading its schema again, which is most of the cost of a short query.
struct KeptConnection {
    QString path;
    QString stamp;
    std::shared_ptr<Connection> connection;
};
thread_local std::optional<KeptConnection> keptConnection;

// The kept connection when it is one of `path` as it is now (any other is closed), and
// its file can still be read: a library another program holds is then opened afresh, and
// told as any other open tells it.
std::shared_ptr<Connection> keptFor(const QString& path, const std::optional<QString>& stamp) {
    std::optional<KeptConnection> kept = std::exchange(keptConnection, std::nullopt);
    if (!kept || !stamp || kept->path != path || kept->stamp != *stamp) return nullptr;
    Statement probe(kept->connection->handle(), QStringLiteral("PRAGMA schema_version"));
    return probe.next() ? std::move(kept->connection) : nullptr;
}

QString rowsToRead() {
    return QStringLiteral("Only a query has rows to read.");
}

// The statement of a translated SQL text that reads rows; nothing (and *error set, to
// `notAQuery` for an action query) when the database is closed or the text fails.
std::optional<Statement> preparedQuery(Connection* connection, const QString& text, const QString& notAQuery,
                                       QString* error) {
    if (!connection) {
        setError(error, QStringLiteral("The database is closed."));
        return std::nullopt;
    }
    Statement query(connection->handle(), text);
    if (query.valid() && query.readOnly() && query.columnCount() > 0) return query;
    setError(error, query.valid() ? notAQuery : query.error());
    return std::nullopt;
}

} // namespace

QString SqlQuote(const QString& text) {
    QString quoted = text;
    return quoted.replace(u'\'', QStringLiteral("''"));
}

Database::Database(Key, std::shared_ptr<Connection> connection) : connection(std::move(connection)) {}

// A connection that nothing else holds, left as a fresh one would be, to a file that has
// not changed since it was found up to date, is kept for the next open of that file.
Database::~Database() {
    if (!keptAt || !connection || connection.use_count() != 1 || !connection->idle()) return;
    if (shell::fileStamp(path) != keptAt) return;
    keptConnection = KeptConnection{path, *keptAt, std::move(connection)};
}

std::unique_ptr<Database> Database::OpenDatabase(const QString& path, QString* error) {
    const std::optional<QString> stamp = shell::fileStamp(path);
    const auto upToDate = [&path, &stamp](std::shared_ptr<Connection> connection) {
        auto library = std::make_unique<Database>(Key(), std::move(connection));
        library->path = path;
        library->keptAt = stamp;
        return library;
    };
    if (std::shared_ptr<Connection> kept = keptFor(path, stamp)) return upToDate(std::move(kept));
    std::shared_ptr<Connection> connection = Connection::open(path, Connection::Mode::Existing, error);
    if (!connection) return nullptr;
    // An operation that finds no connection kept opens the library again: a file found up
    // to date before, and not changed since, is not checked again. Its schema is still read
    // here, as the file's lock is taken for that: a library another program holds is told,
    // as below.
    if (stamp && checkedLibraries().contains(*stamp) &&
        Statement(connection->handle(), QStringLiteral("SELECT 1 FROM Song")).valid())
        return upToDate(std::move(connection));
    QString failure;
    const std::optional<DeclaredSchema> schema = declaredSchema(*connection, &failure);
    if (!schema || !schema->tables.contains(QStringLiteral("Song"), Qt::CaseInsensitive)) {
        if (failure.isEmpty())
            setError(error, QStringLiteral("'%1' is not a Varlow library.").arg(path));
        else if (namedCause(connection->handle()))
            setError(error, QStringLiteral("Could not open '%1': %2").arg(path, failure));
        else
            setError(error, QStringLiteral("'%1' is not a Varlow library: %2").arg(path, failure));
        return nullptr;
    }
    // A library of an older version gets what it lacks; one that cannot be written (or is
    // held by another program) is read as it is, as that version read it.
    if (!upgradeSchema(*connection, *schema)) {
        readAsOlderVersions(connection->handle());
    } else if (stamp && shell::fileStamp(path) == stamp) {
        checkedLibraries().insert(*stamp);
        return upToDate(std::move(connection));
    }
    return std::make_unique<Database>(Key(), std::move(connection));
}

bool Database::NeedsUpgrade(const QString& path) {
    const std::shared_ptr<Connection> connection =
        Connection::open(path, Connection::Mode::Existing, nullptr);
    if (!connection || connection->readOnly()) return false;
    const std::optional<DeclaredSchema> schema = declaredSchema(*connection);
    return schema && schema->tables.contains(QStringLiteral("Song"), Qt::CaseInsensitive) &&
           !schemaUpToDate(*connection, *schema);
}

std::unique_ptr<Database> Database::OpenNewInMemory() {
    std::shared_ptr<Connection> connection = Connection::openInMemory();
    if (!connection || !connection->executeScript(QString::fromUtf8(schemaSql), nullptr)) return nullptr;
    return std::make_unique<Database>(Key(), std::move(connection));
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& sql, QString* error) {
    return OpenRecordset(sql, Recordset::Type::Dynaset, error);
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& sql, Recordset::Type type, QString* error) {
    std::optional<dialect::TopCut> cut;
    const QString text = dialect::translate(sql, &cut);
    return openTranslated(text, cut, type, error);
}

std::unique_ptr<Recordset> Database::openTranslated(const QString& text,
                                                    const std::optional<dialect::TopCut>& cut,
                                                    Recordset::Type type, QString* error) {
    if (!connection) {
        setError(error, QStringLiteral("The database is closed."));
        return nullptr;
    }
    return Recordset::open(connection, text, cut, type, error);
}

std::optional<qint64> Database::CountRows(const QString& sql, QString* error) {
    std::optional<dialect::TopCut> cut;
    const QString text = dialect::translate(sql, &cut);
    if (!preparedQuery(connection.get(), text, QStringLiteral("Only a query has rows to count."), error))
        return std::nullopt;
    Statement count(connection->handle(), QStringLiteral("SELECT count(*) FROM (%1)").arg(text));
    // A TOP with an order ends its rows as they are read, and a text that cannot stand
    // inside another (a closing semicolon) is read whole.
    if (cut || !count.valid()) {
        const auto rows = OpenRecordset(sql, Recordset::Type::Snapshot, error);
        return rows ? std::optional<qint64>(rows->RecordCount()) : std::nullopt;
    }
    if (count.next()) return count.column(0).value_or(0).toLongLong();
    setError(error, count.error());
    return std::nullopt;
}

std::optional<QStringList> Database::ReadTexts(const QString& sql, QString* error) {
    return readTexts(sql, std::nullopt, error);
}

std::optional<QStringList> Database::ReadTextsBefore(const QString& sql, const QString& bound,
                                                     QString* error) {
    return readTexts(sql, bound.toUtf8(), error);
}

std::optional<QStringList> Database::readTexts(const QString& sql, const std::optional<QByteArray>& bound,
                                               QString* error) {
    std::optional<dialect::TopCut> cut;
    const QString text = dialect::translate(sql, &cut);
    if (cut) {
        if (bound) {
            setError(error, QStringLiteral("A query with TOP cannot be read up to a bound."));
            return std::nullopt;
        }
        const auto rows = ReadRows(sql, -1, error);
        if (!rows) return std::nullopt;
        QStringList texts;
        for (const QStringList& row : *rows)
            texts << row.value(0);
        return texts;
    }
    std::optional<Statement> query = preparedQuery(connection.get(), text, rowsToRead(), error);
    if (!query) return std::nullopt;
    QStringList texts;
    while (query->next() && !(bound && query->sortsAtOrAfter(0, *bound)))
        texts << query->text(0);
    if (!query->error().isEmpty()) {
        setError(error, query->error());
        return std::nullopt;
    }
    return texts;
}

std::optional<std::vector<QStringList>> Database::ReadRows(const QString& sql, qsizetype limit,
                                                           QString* error) {
    std::vector<QStringList> rows;
    if (limit >= 0) rows.reserve(limit);
    const auto wanted = [&rows, limit] { return limit < 0 || qsizetype(rows.size()) < limit; };
    std::optional<dialect::TopCut> cut;
    const QString text = dialect::translate(sql, &cut);
    if (cut) {
        // A TOP with an order ends its rows as they are read.
        const auto records = openTranslated(text, cut, Recordset::Type::Snapshot, error);
        if (!records) return std::nullopt;
        for (; !records->eof() && wanted(); records->MoveNext()) {
            QStringList& row = rows.emplace_back();
            for (int i = 0; i < records->fieldCount(); ++i)
                row << records->text(i);
        }
        return rows;
    }
    std::optional<Statement> query = preparedQuery(connection.get(), text, rowsToRead(), error);
    if (!query) return std::nullopt;
    while (wanted() && query->next()) {
        QStringList& row = rows.emplace_back();
        row.reserve(query->columnCount());
        for (int i = 0; i < query->columnCount(); ++i)
            row << query->text(i);
    }
    if (!query->error().isEmpty()) {
        setError(error, query->error());
        return std::nullopt;
    }
    return rows;
}

bool Database::Execute(const QString& sql, QString* error) {
    if (!connection) {
        setError(error, QStringLiteral("The database is closed."));
        return false;
    }
    // What an action leaves on the connection (a setting, a temporary table) would stay
    // with it: a connection that ran one is not kept.
    keptAt.reset();
    if (const std::optional<dialect::CopyIn> copy = dialect::parseCopyIn(sql))
        return copyIn(copy->target, copy->source, copy->file, error);
    Statement statement(connection->handle(), dialect::translate(sql));
    if (statement.valid() && statement.readOnly() && statement.columnCount() > 0) {
        setError(error, QStringLiteral("Cannot execute a select query."));
        return false;
    }
    if (statement.run()) return true;
    setError(error, statement.error());
    return false;
}

// The old engine's "SELECT * INTO target FROM source IN 'file'": a new table made from the
// schema (with its indexes and collations), filled with the columns both tables share.
bool Database::copyIn(const QString& target, const QString& source, const QString& file, QString* error) {
    if (!QFileInfo(file).isFile()) {
        setError(error, QStringLiteral("Could not find file '%1'.").arg(file));
        return false;
    }
    if (connection->hasTable(target)) {
        setError(error, QStringLiteral("Table '%1' already exists.").arg(target));
        return false;
    }
    const QStringList create = schemaStatementsFor(target);
    if (create.isEmpty()) {
        setError(error, QStringLiteral("The library has no table '%1'.").arg(target));
        return false;
    }
    const Attachment attachment(*connection, file, QStringLiteral("varlow_source"));
    if (!attachment.attached) {
        setError(error, attachment.message);
        return false;
    }
    if (!connection->hasTable(source, QStringLiteral("varlow_source"))) {
        setError(error, QStringLiteral("Could not find table '%1' in '%2'.").arg(source, file));
        return false;
    }
    if (!connection->execute(QStringLiteral("SAVEPOINT varlow_copy"), error)) return false;
    bool copied = true;
    for (const QString& statement : create)
        copied = copied && connection->execute(statement, error);
    if (copied) {
        const QStringList sourceColumns = columnsOf(*connection, QStringLiteral("varlow_source"), source);
        QStringList shared;
        for (const QString& column : columnsOf(*connection, QStringLiteral("main"), target)) {
            if (sourceColumns.contains(column, Qt::CaseInsensitive)) shared << quoteName(column);
        }
        const QString columns = shared.join(u", ");
        copied =
            connection->execute(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM varlow_source.%3")
                                    .arg(quoteName(target), columns, quoteName(source)),
                                error);
    }
    if (!copied) connection->execute(QStringLiteral("ROLLBACK TO varlow_copy"), nullptr);
    // Outside a transaction the release is the commit, which a full disk fails.
    if (!connection->execute(QStringLiteral("RELEASE varlow_copy"), copied ? error : nullptr)) {
        if (!sqlite3_get_autocommit(connection->handle()))
            connection->execute(QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    return copied;
}

bool Database::BeginTrans(QString* error) {
    return Execute(QStringLiteral("BEGIN"), error);
}

bool Database::CommitTrans(QString* error) {
    return Execute(QStringLiteral("COMMIT"), error);
}

bool Database::Rollback(QString* error) {
    return Execute(QStringLiteral("ROLLBACK"), error);
}

bool Database::Updatable() const {
    return connection && !connection->readOnly();
}

std::optional<quint32> Database::ChangeCounter() const {
    sqlite3_file* file = nullptr;
    if (!connection ||
        sqlite3_file_control(connection->handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        return std::nullopt;
    // Read through SQLite's own handle of the file: opening and closing another would
    // drop the locks this process holds on it.
    std::array<uchar, 100> header{};
    if (file->pMethods->xRead(file, header.data(), static_cast<int>(header.size()), 0) != SQLITE_OK)
        return std::nullopt;
    // Bytes 18 and 19 are 1 for a rollback journal (2 for WAL, which does not keep the
    // counter); offset 92 holds the counter its last writer kept the header for.
    const quint32 counter = qFromBigEndian<quint32>(header.data() + 24);
    if (header[18] != 1 || header[19] != 1 || qFromBigEndian<quint32>(header.data() + 92) != counter)
        return std::nullopt;
    return counter;
}

void Database::Close() {
    connection.reset();
}

bool createLibrary(const QString& path, QString* error) {
    return createFile(path, QString::fromUtf8(schemaSql), error);
}

bool createRebuildTemplate(const QString& path, QString* error) {
    const QStringList song = schemaStatementsFor(QStringLiteral("Song"));
    if (song.isEmpty()) {
        setError(error, QStringLiteral("The schema has no table Song."));
        return false;
    }
    return createFile(path, song.join(QStringLiteral(";\n")) + u';', error);
}

} // namespace db
