#pragma once

#include "platform/db/dialect.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace db {

// A field's value; std::nullopt is Null.
using Value = std::optional<QVariant>;

class Connection;

// One open query over the library, in the manner of the old data-access recordsets:
// a current row, EOF/BOF, moves, fields by name (without regard to case) or by index,
// and Edit/AddNew/Update/Delete on the current row.
//
// The rows are those of the moment the recordset opens, and they stay put while the
// caller edits or deletes them (a loop that renames an album's rows visits each row
// once). They are read as moves reach them: opening a query to test EOF or read its first
// row costs one row however many it has, while RecordCount, MoveLast and FindFirst read
// as far as they need. Before anything writes through this layer, and when the event loop
// next runs, the rows still to come are read at once (see pendingreads.h), so no write
// can change them and an open recordset keeps no lock on the file. A query over one
// table (no DISTINCT, GROUP BY, aggregate or TOP) is kept as the list of its rows' keys
// and reads the current row's values when asked, so it is editable; any other query
// keeps its values and is read-only.
//
// RecordCount is always the exact number of rows (less those deleted through this
// recordset, plus those added), so it reads them all. The old recordsets counted only
// the rows visited until MoveLast; every use here either reads it after MoveLast or
// needs the exact count, and a test for no rows is a test of EOF.
//
// Moves skip rows deleted through this recordset. MoveNext at EOF and MovePrevious at
// BOF stay where they are. A move or Close drops an Edit or AddNew that was not
// Update-d, as the old recordsets did.
//
// Writes go through bound parameters to the source table's row by its rowid. Edit,
// AddNew, setField, Update, Delete and FindFirst return false (and change nothing)
// on a read-only recordset, without a current row, for a field the query does not
// select, or when SQLite refuses the write. A row that is gone reads as Null.
class Recordset {
    struct Impl;
    struct Key {
        explicit Key() = default;
    };

public:
    // A dynaset is editable where its query allows (see above); a snapshot keeps the
    // values of its rows and is always read-only, which makes it cheaper to open: for a
    // query that is only read.
    enum class Type { Dynaset, Snapshot };

    // Through Database::OpenRecordset only: Key is its.
    Recordset(Key, std::unique_ptr<Impl> impl);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // EOF is a C macro, hence the lower case.
    bool eof() const;
    bool bof() const;
    void MoveNext();
    void MovePrevious();
    void MoveFirst();
    void MoveLast();
    int RecordCount() const;

    // std::nullopt for Null, for an unknown name or index, or where there is no current row.
    // During Edit or AddNew, a field set with setField reads as set.
    Value field(const QString& name) const;
    Value field(int index) const;
    // The value as text; "" for Null.
    QString text(const QString& name) const;
    QString text(int index) const;
    int fieldCount() const;
    QString fieldName(int index) const;

    // Edit starts changing the current row, AddNew a new row; setField sets a pending value
    // (an invalid QVariant is Null, a bool is stored as "True"/"False") and Update writes
    // them. After AddNew+Update the current row is the one before AddNew, and the new row
    // is the recordset's last.
    bool Edit();
    bool AddNew();
    bool setField(const QString& name, const QVariant& value);
    bool Update();
    // Deletes the current row; it stays current (reading as Null) until the next move.
    bool Delete();
    // Makes the first row matching an SQL condition (e.g. "ID = 12") current; false and
    // no move when none matches.
    bool FindFirst(const QString& criteria);

    void Close();

private:
    friend class Database;
    // `text` is an SQL text translated already, `cut` what translating it gave.
    static std::unique_ptr<Recordset> open(const std::shared_ptr<Connection>& connection, const QString& text,
                                           const std::optional<dialect::TopCut>& cut, Type type,
                                           QString* error);
    std::unique_ptr<Impl> d;
};

} // namespace db
