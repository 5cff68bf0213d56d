#include "platform/db/schema.h"

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/sqlfunctions.h"
#include "platform/db/statement.h"
#include "platform/db/support.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QVariant>

#include <sqlite3.h>

namespace db {

namespace {

struct Column {
    QString name;
    QString collation;
    QString declaration; // name, type and collation, as ALTER TABLE adds it
    Value templateValue; // in the template's Settings row
    QByteArray utf8Name = name.toUtf8();
};

struct Index {
    QString name;
    QString sql;
};

struct Table {
    QString name;
    QList<Column> columns;
    QList<Index> indexes;
    QByteArray utf8Name = name.toUtf8();
};

std::shared_ptr<Connection> catalogue() {
    const std::shared_ptr<Connection> schema = Connection::openInMemory();
    if (!schema || !schema->executeScript(QString::fromUtf8(schemaSql), nullptr)) return nullptr;
    return schema;
}

QString lower(const QString& table, const QString& column) {
    return table.toLower() + u'.' + column.toLower();
}

// The tables and columns of the schema with the template's settings, read once.
const QList<Table>& schemaTables() {
    static const QList<Table> tables = [] {
        QList<Table> found;
        const std::shared_ptr<Connection> schema = catalogue();
        if (!schema) return found;
        Statement names(schema->handle(),
                        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                       "AND name NOT LIKE 'sqlite%' ORDER BY rowid"));
        while (names.next())
            found.append({names.column(0).value_or(QVariant()).toString(), {}, {}});
        for (Table& table : found) {
            Statement columns(schema->handle(),
                              QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
            columns.bind(1, table.name);
            while (columns.next()) {
                const QString name = columns.column(0).value_or(QVariant()).toString();
                const char* collation = nullptr;
                sqlite3_table_column_metadata(schema->handle(), "main", table.name.toUtf8().constData(),
                                              name.toUtf8().constData(), nullptr, &collation, nullptr,
                                              nullptr, nullptr);
                const QString declaration = quoteName(name) + u' ' +
                                            columns.column(1).value_or(QVariant()).toString() +
                                            QStringLiteral(" COLLATE ") + QString::fromUtf8(collation);
                Value value;
                if (table.name == QLatin1String("Settings")) {
                    Statement row(schema->handle(),
                                  QStringLiteral("SELECT %1 FROM Settings").arg(quoteName(name)));
                    if (row.next()) value = row.column(0);
                }
                table.columns.append({name, QString::fromUtf8(collation), declaration, value});
            }
            Statement indexes(schema->handle(),
                              QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                             "AND tbl_name = ? AND sql IS NOT NULL ORDER BY rowid"));
            indexes.bind(1, table.name);
            while (indexes.next())
                table.indexes.append({indexes.column(0).value_or(QVariant()).toString(),
                                      indexes.column(1).value_or(QVariant()).toString()});
        }
        return found;
    }();
    return tables;
}

// The tables and columns the library has, as "table.column" in lower case, and the
// tables alone.
QSet<QString> presentIn(Connection& library, QSet<QString>& tables) {
    QSet<QString> columns;
    Statement present(
        library.handle(),
        QStringLiteral("SELECT m.name, p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
                       "WHERE m.type = 'table'"));
    while (present.next()) {
        const QString table = present.column(0).value_or(QVariant()).toString();
        tables.insert(table.toLower());
        columns.insert(lower(table, present.column(1).value_or(QVariant()).toString()));
    }
    return columns;
}

// Whether the library has the table, or the table's column when one is named; names
// compare as SQLite compares them, without regard to case.
bool has(Connection& library, const QByteArray& table, const QByteArray& column = QByteArray()) {
    return sqlite3_table_column_metadata(library.handle(), "main", table.constData(),
                                         column.isNull() ? nullptr : column.constData(), nullptr, nullptr,
                                         nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The collation a column of the library declares; "" when it has no such column.
QString collationIn(Connection& library, const QByteArray& table, const QByteArray& column) {
    const char* collation = nullptr;
    if (sqlite3_table_column_metadata(library.handle(), "main", table.constData(), column.constData(),
                                      nullptr, &collation, nullptr, nullptr, nullptr) != SQLITE_OK)
        return {};
    return QString::fromUtf8(collation);
}

// Whether the library lacks the column or declares it under another collation than the
// schema's.
bool declaredOtherwise(Connection& library, const Table& table, const Column& column) {
    return collationIn(library, table.utf8Name, column.utf8Name)
               .compare(column.collation, Qt::CaseInsensitive) != 0;
}

// The library's indexes: their texts by their names in lower case.
QHash<QString, QString> indexesIn(Connection& library) {
    QHash<QString, QString> found;
    Statement indexes(library.handle(),
                      QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index'"));
    while (indexes.next())
        found.insert(indexes.text(0).toLower(), indexes.text(1));
    return found;
}

// Whether the library has the index under the schema's definition. An index of the same
// name defined otherwise is one of an older library (or another program's) and is made
// again; the text compares without regard to case and spacing, as SQLite reads it.
bool hasAsDefined(const QHash<QString, QString>& present, const Index& index) {
    const auto found = present.constFind(index.name.toLower());
    return found != present.constEnd() &&
           found->simplified().compare(index.sql.simplified(), Qt::CaseInsensitive) == 0;
}

// The version of the text order the library's indexes were built in (textOrderVersion).
int textOrderOf(Connection& library) {
    Statement stamp(library.handle(), QStringLiteral("PRAGMA user_version"));
    return stamp.next() ? stamp.column(0).value_or(QVariant()).toInt() : 0;
}

bool lacksIndex(const QHash<QString, QString>& present) {
    for (const Table& table : schemaTables())
        for (const Index& index : table.indexes)
            if (!hasAsDefined(present, index)) return true;
    return false;
}

// Only a file with a Settings table is a library: the rebuild template and the scratch
// file built from it hold Song alone until the rebuild has copied the other tables. Every
// opening asks, so each name is looked up in the schema SQLite has read, not listed.
// A column under another collation than the schema's is one of an older library (whose
// text columns named the built-in NOCASE) or of a file another program made.
bool lacksAnything(Connection& library) {
    if (!has(library, QByteArrayLiteral("Settings"))) return false;
    if (textOrderOf(library) != textOrderVersion) return true;
    for (const Table& table : schemaTables())
        for (const Column& column : table.columns)
            if (declaredOtherwise(library, table, column)) return true;
    return lacksIndex(indexesIn(library));
}

bool addTable(Connection& library, const Table& table, QString* error) {
    for (const QString& statement : schemaStatementsFor(table.name))
        if (!library.execute(statement, error)) return false;
    return true;
}

bool addColumn(Connection& library, const Table& table, const Column& column, QString* error) {
    if (!library.execute(
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteName(table.name), column.declaration),
            error))
        return false;
    if (table.name != QLatin1String("Settings")) return true;
    Statement update(library.handle(),
                     QStringLiteral("UPDATE Settings SET %1 = ?").arg(quoteName(column.name)));
    update.bind(1, column.templateValue.value_or(QVariant()));
    if (update.run()) return true;
    setError(error, update.error());
    return false;
}

bool addTablesAndColumns(Connection& library, QString* error) {
    QSet<QString> tables;
    const QSet<QString> columns = presentIn(library, tables);
    for (const Table& table : schemaTables()) {
        if (!tables.contains(table.name.toLower())) {
            if (!addTable(library, table, error)) return false;
            continue;
        }
        for (const Column& column : table.columns)
            if (!columns.contains(lower(table.name, column.name)) &&
                !addColumn(library, table, column, error))
                return false;
    }
    return true;
}

// The column definitions of a CREATE TABLE text: where each starts and ends.
QList<std::pair<qsizetype, qsizetype>> columnDefinitions(const QString& sql) {
    QList<std::pair<qsizetype, qsizetype>> found;
    int depth = 0;
    qsizetype start = -1;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (dialect::opensQuote(c)) {
            i = dialect::skipQuoted(sql, i);
        } else if (c == u'(') {
            if (++depth == 1) start = i + 1;
        } else if (c == u')' || (c == u',' && depth == 1)) {
            if (depth == 1) found.append({start, i});
            if (c == u',')
                start = i + 1;
            else if (--depth == 0)
                break;
        }
    }
    return found;
}

// The name a column definition starts with, unquoted.
QString definedName(const QString& definition) {
    const QString text = definition.trimmed();
    if (text.isEmpty()) return {};
    if (!dialect::opensQuote(text[0])) return text.section(QRegularExpression(QStringLiteral(R"(\s)")), 0, 0);
    QString name = text.mid(1, dialect::skipQuoted(text, 0) - 1);
    if (text[0] != u'[') name.replace(QString(2, text[0]), QString(text[0]));
    return name;
}

// The CREATE TABLE text with each column named in `collations` declared under that
// collation instead of the one it had: everything else of the text stays as it was.
QString withCollations(const QString& sql, const QHash<QString, QString>& collations) {
    static const QRegularExpression collate(
        QStringLiteral(R"(\s+COLLATE\s+("(?:[^"]|"")*"|\[[^\]]*\]|`[^`]*`|'(?:[^']|'')*'|\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    QString rewritten = sql;
    const auto definitions = columnDefinitions(sql);
    for (auto it = definitions.crbegin(); it != definitions.crend(); ++it) {
        const auto [start, end] = *it;
        QString definition = sql.mid(start, end - start);
        const auto wanted = collations.constFind(definedName(definition).toLower());
        if (wanted == collations.constEnd()) continue;
        definition.remove(collate);
        qsizetype last = definition.size();
        while (last > 0 && definition[last - 1].isSpace())
            --last;
        definition.insert(last, QStringLiteral(" COLLATE ") + *wanted);
        rewritten.replace(start, end - start, definition);
    }
    return rewritten;
}

// The name the library gives a table of the schema, or "" when it has no such table.
QString nameIn(Connection& library, const QString& table) {
    Statement name(library.handle(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                    "AND name = ? COLLATE NOCASE"));
    name.bind(1, table);
    return name.next() ? name.column(0).value_or(QVariant()).toString() : QString();
}

// The schema's own text may be written while it lives; afterwards the connection reads
// the schema afresh (what was written, or what a rollback left).
class WritableSchema {
public:
    explicit WritableSchema(Connection& library) : library(library) {
        on = library.execute(QStringLiteral("PRAGMA writable_schema = ON"), nullptr);
    }
    ~WritableSchema() { library.execute(QStringLiteral("PRAGMA writable_schema = RESET"), nullptr); }
    WritableSchema(const WritableSchema&) = delete;
    WritableSchema& operator=(const WritableSchema&) = delete;

    bool on = false;

private:
    Connection& library;
};

// The tables of the schema that declare a column under another collation than the
// schema's, with the columns to change (by their names in lower case).
QList<std::pair<QString, QHash<QString, QString>>> collationsToChange(Connection& library) {
    QList<std::pair<QString, QHash<QString, QString>>> tables;
    for (const Table& table : schemaTables()) {
        QHash<QString, QString> collations;
        for (const Column& column : table.columns)
            if (declaredOtherwise(library, table, column))
                collations.insert(column.name.toLower(), column.collation);
        const QString name = nameIn(library, table.name);
        if (!collations.isEmpty() && !name.isEmpty()) tables.append({name, collations});
    }
    return tables;
}

bool declareCollations(Connection& library, const QList<std::pair<QString, QHash<QString, QString>>>& tables,
                       QString* error) {
    const WritableSchema writable(library);
    if (!writable.on) {
        setError(error, library.lastError());
        return false;
    }
    for (const auto& [name, collations] : tables) {
        Statement sql(library.handle(),
                      QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"));
        sql.bind(1, name);
        if (!sql.next()) {
            setError(error, library.lastError());
            return false;
        }
        Statement update(
            library.handle(),
            QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ?"));
        update.bind(1, withCollations(sql.column(0).value_or(QVariant()).toString(), collations));
        update.bind(2, name);
        if (!update.run()) {
            setError(error, update.error());
            return false;
        }
    }
    Statement version(library.handle(), QStringLiteral("PRAGMA schema_version"));
    if (!version.next()) {
        setError(error, library.lastError());
        return false;
    }
    const qint64 next = version.column(0).value_or(QVariant()).toLongLong() + 1;
    return library.execute(QStringLiteral("PRAGMA schema_version = %1").arg(next), error);
}

// Declares every column of the schema's tables under the schema's collation, and then
// orders the indexes of the tables so changed by it. The declarations are changed in the
// schema's own text, so rows, row ids, columns and indexes of the file all stay as they
// were; other connections read the schema afresh from the version raised here.
bool convertCollations(Connection& library, QString* error) {
    const auto tables = collationsToChange(library);
    if (tables.isEmpty()) return true;
    if (!declareCollations(library, tables, error)) return false;
    for (const auto& table : tables)
        if (!library.execute(QStringLiteral("REINDEX %1").arg(quoteName(table.first)), error)) return false;
    return true;
}

bool makeIndex(Connection& library, const QHash<QString, QString>& present, const Index& index,
               QString* error) {
    if (present.contains(index.name.toLower()) &&
        !library.execute(QStringLiteral("DROP INDEX %1").arg(quoteName(index.name)), error))
        return false;
    return library.execute(index.sql, error);
}

bool addIndexes(Connection& library, QString* error) {
    const QHash<QString, QString> present = indexesIn(library);
    for (const Table& table : schemaTables())
        for (const Index& index : table.indexes)
            if (!hasAsDefined(present, index) && !makeIndex(library, present, index, error)) return false;
    return true;
}

// The schema texts found up to date in this process. What the check looks at (tables,
// columns, their collations, the indexes) is all in that text, so a file that still
// declares the same text, whoever wrote it since, needs no second look; any change of
// its schema by any writer changes the text and brings the full check back.
SharedSet<QByteArray>& upToDateSchemas() {
    static SharedSet<QByteArray> schemas;
    return schemas;
}

// Orders the indexes of the collation as this version orders text, when the file's were
// ordered by another version's, and stamps the file with this version. Done before the
// collations are converted: an index of an older version's NOCASE is ordered anew with
// its table there, not twice.
bool reorderText(Connection& library, QString* error) {
    if (textOrderOf(library) == textOrderVersion) return true;
    return library.execute(QStringLiteral("REINDEX %1").arg(QLatin1String(textCollation)), error) &&
           library.execute(QStringLiteral("PRAGMA user_version = %1").arg(textOrderVersion), error);
}

bool upgrade(Connection& library, QString* error) {
    return addTablesAndColumns(library, error) && reorderText(library, error) &&
           convertCollations(library, error) && addIndexes(library, error);
}

bool upgradeInOneTransaction(Connection& library, QString* error) {
    // Another program may be upgrading the same file: what is missing is looked at again
    // once the file is ours.
    if (!library.execute(QStringLiteral("BEGIN IMMEDIATE"), error)) return false;
    if (upgrade(library, error) && library.execute(QStringLiteral("COMMIT"), error)) return true;
    library.execute(QStringLiteral("ROLLBACK"), nullptr);
    return false;
}

} // namespace

QStringList schemaStatementsFor(const QString& table) {
    const std::shared_ptr<Connection> schema = catalogue();
    if (!schema) return {};
    Statement statement(schema->handle(),
                        QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE "
                                       "AND sql IS NOT NULL ORDER BY type = 'table' DESC, rowid"));
    statement.bind(1, table);
    QStringList statements;
    while (statement.next())
        statements << statement.column(0).value_or(QVariant()).toString();
    return statements;
}

bool comparesAsText(const QString& column) {
    bool found = false;
    for (const Table& table : schemaTables()) {
        for (const Column& c : table.columns) {
            if (c.name.compare(column, Qt::CaseInsensitive) != 0) continue;
            if (c.collation != QLatin1String(textCollation)) return false;
            found = true;
        }
    }
    return found;
}

std::optional<DeclaredSchema> declaredSchema(Connection& library, QString* error) {
    Statement rows(library.handle(), QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
    DeclaredSchema declared;
    // Every open reads it: the bytes as they are, without making texts of them.
    while (rows.next()) {
        if (rows.utf8(0) == "table") declared.tables << rows.text(1);
        for (int column = 0; column < 4; ++column) {
            declared.text += rows.utf8(column);
            declared.text += '\0';
        }
    }
    if (!rows.error().isEmpty()) {
        setError(error, rows.error());
        return std::nullopt;
    }
    declared.text += QByteArray::number(textOrderOf(library));
    return declared;
}

bool upgradeSchema(Connection& library, QString* error) {
    if (const std::optional<DeclaredSchema> declared = declaredSchema(library))
        return upgradeSchema(library, *declared, error);
    return !lacksAnything(library) || upgradeInOneTransaction(library, error);
}

bool schemaUpToDate(Connection& library, const DeclaredSchema& declared) {
    if (upToDateSchemas().contains(declared.text)) return true;
    if (lacksAnything(library)) return false;
    upToDateSchemas().insert(declared.text);
    return true;
}

bool upgradeSchema(Connection& library, const DeclaredSchema& declared, QString* error) {
    return schemaUpToDate(library, declared) || upgradeInOneTransaction(library, error);
}

} // namespace db
