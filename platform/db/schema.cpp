#include "platform/db/schema.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace db {

QStringList schemaStatementsFor(const QString& table) {
    const std::shared_ptr<Connection> catalogue = Connection::openInMemory();
    if (!catalogue || !catalogue->executeScript(QString::fromUtf8(schemaSql), nullptr)) return {};
    Statement statement(catalogue->handle(),
                        QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE "
                                       "AND sql IS NOT NULL ORDER BY type = 'table' DESC, rowid"));
    statement.bind(1, table);
    QStringList statements;
    while (statement.next())
        statements << statement.column(0).value_or(QVariant()).toString();
    return statements;
}

} // namespace db
