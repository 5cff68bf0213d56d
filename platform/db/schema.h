#pragma once

#include <QStringList>

namespace db {

// The text of schema.sql, built into the program.
extern const char* const schemaSql;

// The statements of the schema that create one table and its indexes, table first;
// empty when the schema has no such table.
QStringList schemaStatementsFor(const QString& table);

} // namespace db
