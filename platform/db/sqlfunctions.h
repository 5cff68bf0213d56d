#pragma once

struct sqlite3;

namespace db {

// Gives a connection what the old engine's SQL texts rely on: the NOCASE collation and
// LIKE of textcompare.h, and the functions Rnd, Now and TimeValue.
bool registerSqlFunctions(sqlite3* db);

} // namespace db
