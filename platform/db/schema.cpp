#include "platform/db/schema.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/support.h"

#include <QList>
#include <QSet>
#include <QVariant>

#include <sqlite3.h>

namespace db {

namespace {

struct Column {
    QString name;
    QString declaration; // name, type and collation, as ALTER TABLE adds it
    Value templateValue; // in the template's Settings row
    QByteArray utf8Name = name.toUtf8();
};

struct Table {
    QString name;
    QList<Column> columns;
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
            found.append({names.column(0).value_or(QVariant()).toString(), {}});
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
                table.columns.append({name, declaration, value});
            }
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

// Only a file with a Settings table is a library: the rebuild template and the scratch
// file built from it hold Song alone until the rebuild has copied the other tables. Every
// opening asks, so each name is looked up in the schema SQLite has read, not listed.
bool lacksAnything(Connection& library) {
    if (!has(library, QByteArrayLiteral("Settings"))) return false;
    for (const Table& table : schemaTables())
        for (const Column& column : table.columns)
            if (!has(library, table.utf8Name, column.utf8Name)) return true;
    return false;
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

bool upgrade(Connection& library, QString* error) {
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

bool upgradeSchema(Connection& library, QString* error) {
    if (!lacksAnything(library)) return true;
    // Another program may be upgrading the same file: what is missing is looked at again
    // once the file is ours.
    if (!library.execute(QStringLiteral("BEGIN IMMEDIATE"), error)) return false;
    if (upgrade(library, error) && library.execute(QStringLiteral("COMMIT"), error)) return true;
    library.execute(QStringLiteral("ROLLBACK"), nullptr);
    return false;
}

} // namespace db
