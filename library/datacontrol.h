#pragma once

#include "platform/db/database.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTableWidget;

// A data control: the window's view of the library through one record source. Each box
// bound to a column shows that column of the current row; a bound grid shows every row,
// after a fixed column 0, with the columns in the order given.
class DataControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString DatabaseName() const { return databaseName; }
    void setDatabaseName(const QString& path) { databaseName = path; }
    QString RecordSource() const { return recordSource; }
    void setRecordSource(const QString& sql) { recordSource = sql; }

    // Opens the database and runs the record source; the first row becomes current. False
    // when either fails: the rows shown before stay.
    bool Refresh();
    // nullptr until a Refresh has succeeded.
    db::Recordset* Recordset() const { return recordset.get(); }
    // Shows the current row in the bound boxes, after the recordset has moved.
    void showCurrentRow();
    void Close();

    // A line edit or label that shows `column`.
    void bind(QWidget* box, const QString& column);
    void bindGrid(QTableWidget* grid, const QStringList& columns);

private:
    void fillGrid();

    QString databaseName;
    QString recordSource;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Recordset> recordset;
    std::vector<std::pair<QPointer<QWidget>, QString>> boxes;
    QPointer<QTableWidget> grid;
    QStringList gridColumns;
};
