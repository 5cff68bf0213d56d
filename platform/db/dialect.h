#pragma once

#include <QString>

#include <optional>

// The SQL texts of the program are written in the old engine's dialect; these are the
// few places where it differs from SQLite's, and how a text is made to run.
namespace db::dialect {

// Whether c opens a literal or a quoted name.
bool opensQuote(QChar c);

// The index of the character that closes the literal or quoted name opening at start
// (', ", [ or `); the text's size when it is not closed.
qsizetype skipQuoted(const QString& sql, qsizetype start);

// A SELECT text split at its top level (outside literals, quoted names and parentheses).
struct Select {
    bool distinct = false;
    std::optional<int> top; // "TOP n"
    QString list;           // the select list
    QString from;           // from "FROM" up to ORDER BY: WHERE, GROUP BY, ... included
    QString orderBy;        // the keys after ORDER BY; "" without one
    QString table;          // the one table read; "" for a join, an alias or a subquery
    bool grouped = false;   // GROUP BY at the top level
};
std::optional<Select> parseSelect(const QString& sql);

// "SELECT * INTO target FROM source IN 'file'": copies a table out of another file.
struct CopyIn {
    QString target;
    QString source;
    QString file;
};
std::optional<CopyIn> parseCopyIn(const QString& sql);

// The rows a "TOP n ... ORDER BY" keeps: the first n, and the rows after them that tie
// with the n-th place (as the old engine returned them). The last `keys` columns of the
// translated text are its order keys, by which a reader tells the ties.
struct TopCut {
    int rows = 0;
    int keys = 0;
};

// The text SQLite runs for an SQL text: "Delete * from" becomes DELETE FROM, and "TOP n"
// becomes LIMIT n, or, with an ORDER BY, the rows in that order with their order keys as
// added columns, for the reader to stop after the rows *cut keeps. Reading stops there,
// so SQLite reads no further than the rows kept (an index on the key reads just those).
QString translate(const QString& sql, std::optional<TopCut>* cut = nullptr);

} // namespace db::dialect
