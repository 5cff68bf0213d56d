#include "library/datacontrol.h"

#include "platform/forms/label.h"

#include <QLineEdit>
#include <QTableWidget>

namespace {

void showText(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* label = qobject_cast<forms::Label*>(box))
        label->setCaption(text);
    else if (auto* plain = qobject_cast<QLabel*>(box))
        plain->setText(text);
}

} // namespace

bool DataControl::Refresh() {
    auto opened = db::Database::OpenDatabase(databaseName);
    auto rows = opened ? opened->OpenRecordset(recordSource) : nullptr;
    if (!rows) return false;
    database = std::move(opened);
    recordset = std::move(rows);
    fillGrid();
    showCurrentRow();
    return true;
}

void DataControl::showCurrentRow() {
    for (const auto& [box, column] : boxes)
        if (box) showText(box, recordset ? recordset->text(column) : QString());
}

void DataControl::Close() {
    recordset.reset();
    database.reset();
}

void DataControl::bind(QWidget* box, const QString& column) {
    boxes.emplace_back(box, column);
}

void DataControl::bindGrid(QTableWidget* table, const QStringList& columns) {
    grid = table;
    gridColumns = columns;
    grid->setColumnCount(static_cast<int>(columns.size()) + 1);
    grid->setHorizontalHeaderLabels(QStringList(QString()) + columns);
}

void DataControl::fillGrid() {
    if (!grid) return;
    grid->setRowCount(0);
    for (recordset->MoveFirst(); !recordset->eof(); recordset->MoveNext()) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        for (int column = 0; column < gridColumns.size(); ++column)
            grid->setItem(row, column + 1, new QTableWidgetItem(recordset->text(gridColumns[column])));
    }
    recordset->MoveFirst();
}
