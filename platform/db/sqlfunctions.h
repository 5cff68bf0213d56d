#pragma once

struct sqlite3;

namespace db {

// The name under which the library's text columns declare the collation of textcompare.h.
// A name of the program's own: a stock SQLite client that lacks it refuses to touch the
// indexes ordered by it rather than read or write them in an order of its own.
inline constexpr char textCollation[] = "VARLOW_NOCASE";

// The version of the order that the collation gives (textcompare.h), kept in the file as
// its user_version: an index holds its rows in the order of the program that wrote them,
// so a library written under another version is re-indexed once when it is opened. Files
// of versions before the stamp read 0.
inline constexpr int textOrderVersion = 1;

// Gives a connection what the old engine's SQL texts rely on: the text collation and LIKE
// of textcompare.h, and the functions Rnd, Now and TimeValue.
bool registerSqlFunctions(sqlite3* db);

// Older versions declared the text columns under SQLite's NOCASE and ordered them by the
// collation of textcompare.h: a library of theirs that cannot be brought over (a file the
// user may not write) is read on this connection as they read it.
bool readAsOlderVersions(sqlite3* db);

} // namespace db
