#pragma once

#include "platform/db/database.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QTableWidget;

// A data control: the window's view of the library through one record source. Each box
// bound to a column shows that column of the current row; a bound grid shows every row,
// after a fixed column 0, with the columns in the order given, and keeps the current
// row selected.
//
// It writes back only what the window says it changed: a box marked with `edited` writes
// its column into the current row when the control next moves to another row,
// refreshes, closes or is asked to (`UpdateRecord`). Merely showing a row, or filling its
// boxes from elsewhere, never rewrites it.
class DataControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // How a box's text becomes its column's value (the library's filing rules).
    using Filing = std::function<QString(const QString&)>;

    QString DatabaseName() const { return databaseName; }
    void setDatabaseName(const QString& path) { databaseName = path; }
    QString RecordSource() const { return recordSource; }
    void setRecordSource(const QString& sql) { recordSource = sql; }

    // Writes what was changed, then opens the database and runs the record source; the
    // first row becomes current. False when either fails: the rows shown before stay.
    bool Refresh();
    // nullptr until a Refresh has succeeded. Moving it directly skips the write-back:
    // use the moves below.
    db::Recordset* Recordset() const { return recordset.get(); }
    // Moves after writing what was changed in the row that was current.
    void MoveFirst();
    // False, staying on the row it was on, when no row matches.
    bool FindFirst(const QString& criteria);
    // Writes what was changed in the current row; false (after reporting it) when the
    // row could not be written.
    bool UpdateRecord();
    // Writes what was changed and closes the database.
    void Close();

    // A line edit or label that shows `column`; `filing` turns its text into the value
    // written.
    void bind(QWidget* box, const QString& column, Filing filing = {});
    // The grid's first column is the key of the rows, by which it finds the current one.
    void bindGrid(QTableWidget* grid, const QStringList& columns);

    // The box's column is to be written from its text.
    void edited(QWidget* box);
    bool isEdited(const QWidget* box) const { return changed.count(box) > 0; }
    // Shows `text` in the box and marks it edited.
    void setText(QWidget* box, const QString& text);
    // The value the box writes: its text after its column's filing rule.
    QString filed(const QWidget* box) const;

signals:
    // The current row could not be written; `column` names the first column refused.
    void writeFailed(const QString& column);

private:
    struct Binding {
        QPointer<QWidget> box;
        QString column;
        Filing filing;
    };
    const Binding* bindingOf(const QWidget* box) const;
    void showCurrentRow();
    void fillGrid();
    void selectCurrentRow();

    QString databaseName;
    QString recordSource;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Recordset> recordset;
    std::vector<Binding> boxes;
    std::set<const QWidget*> changed;
    QPointer<QTableWidget> grid;
    QStringList gridColumns;
};
