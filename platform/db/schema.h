#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace db {

class Connection;

// The text of schema.sql, built into the program.
extern const char* const schemaSql;

// The statements of the schema that create one table and its indexes, table first;
// empty when the schema has no such table.
QStringList schemaStatementsFor(const QString& table);

// Whether every column of that name in the schema's tables (the name compared without
// regard to case) is text under the library's collation, so that a text compared with it
// compares as text through its indexes.
bool comparesAsText(const QString& column);

// The schema as the file declares it: the text of every table and index, in the order the
// file holds them, and the version of the text order its indexes were built in; and the
// names of its tables.
struct DeclaredSchema {
    QByteArray text;
    QStringList tables;
};

// Reads it; nullopt (and *error set) when the file cannot be read as a database.
std::optional<DeclaredSchema> declaredSchema(Connection& library, QString* error = nullptr);

// Brings a library written by an older version up to the schema: a table of the schema
// that the file lacks is made, a column that a table lacks is added (in Settings with the
// template's value), a column of the schema declared under another collation (older
// versions named SQLite's NOCASE) is declared under the schema's and its table's indexes
// are rebuilt, and an index of the schema that the file lacks, or has under another
// definition, is made (again). Nothing else is removed.
// A library whose indexes were built in another text order than this version's
// (textOrderVersion) has the indexes of the text collation built again, and is stamped.
// A file without a Settings table (the rebuild template) is left as it is. Changes the
// file only when it lacks something, in one transaction; false (and *error set) when it
// could not be changed, and then the file is as it was. A schema found up to date once in
// this process is not looked at again while the file declares the very same text.
bool upgradeSchema(Connection& library, QString* error = nullptr);
// The same, for a library whose declared schema was just read.
bool upgradeSchema(Connection& library, const DeclaredSchema& declared, QString* error = nullptr);
// Whether that library lacks nothing: upgradeSchema would leave it as it is.
bool schemaUpToDate(Connection& library, const DeclaredSchema& declared);

} // namespace db
