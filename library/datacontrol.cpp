/*
 * Keeps bound boxes and an optional grid in step with one recordset's current row, and writes back
 * only the boxes marked edited. Every move, refresh and close calls UpdateRecord first.
 * showCurrentRow then fills the boxes, drops the marks and selects the grid row whose key matches.
 * The grid is refilled only by a successful Refresh.
 */
#include "library/datacontrol.h"

#include "platform/forms/label.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

// Any other widget kind reads as empty text, so its column would be written as Null.
QString textOf(const QWidget* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
    if (const auto* label = qobject_cast<const forms::Label*>(box)) return label->Caption();
    if (const auto* plain = qobject_cast<const QLabel*>(box)) return plain->text();
    return QString();
}

// Widgets of any other kind are left as they are, and nothing here marks the box edited.
void showText(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* label = qobject_cast<forms::Label*>(box))
        label->setCaption(text);
    else if (auto* plain = qobject_cast<QLabel*>(box))
        plain->setText(text);
}

} // namespace

// The edits go to the old row before the reopen. The members are replaced only once both opens
// succeed, so a failure keeps the previous rows and grid.
bool DataControl::Refresh() {
    UpdateRecord();
    auto opened = db::Database::OpenDatabase(databaseName);
    auto rows = opened ? opened->OpenRecordset(recordSource) : nullptr;
    if (!rows) return false;
    database = std::move(opened);
    recordset = std::move(rows);
    fillGrid();
    showCurrentRow();
    return true;
}

void DataControl::MoveFirst() {
    UpdateRecord();
    if (!recordset) return;
    recordset->MoveFirst();
    showCurrentRow();
}

bool DataControl::FindFirst(const QString& criteria) {
    UpdateRecord();
    if (!recordset || !recordset->FindFirst(criteria)) return false;
    showCurrentRow();
    return true;
}

// Only the columns marked as changed are written, by the row's key: a row that was only
// looked at stays exactly as it was.
bool DataControl::UpdateRecord() {
    if (changed.empty()) return true;
    std::vector<std::pair<QString, QString>> values;
    // A bound widget that has been destroyed has a null QPointer and is skipped even while still
    // marked.
    for (const Binding& binding : boxes)
        if (binding.box && changed.count(binding.box))
            values.emplace_back(binding.column, filed(binding.box));
    // The marks are dropped before writing, so a failed write is reported once and is not tried
    // again on the next move.
    changed.clear();
    if (values.empty()) return true;
    bool written = recordset && recordset->Edit();
    // This is the column blamed when Edit itself fails, since no column was tried.
    QString refused = values.front().first;
    for (const auto& [column, value] : values) {
        // The loop stops at the first column refused, which refused then names, and Update is
        // skipped.
        if (!written) break;
        // An empty box leaves its column empty (Null), as the folder walk does.
        written = recordset->setField(column, value.isEmpty() ? QVariant() : QVariant(value));
        if (!written) refused = column;
    }
    if (written) written = recordset->Update();
    if (!written) emit writeFailed(refused);
    return written;
}

void DataControl::Close() {
    UpdateRecord();
    recordset.reset();
    database.reset();
}

void DataControl::bind(QWidget* box, const QString& column, Filing filing) {
    boxes.push_back({box, column, std::move(filing)});
}

void DataControl::bindGrid(QTableWidget* table, const QStringList& columns) {
    grid = table;
    gridColumns = columns;
    // The extra column 0 has a blank header, so the bound columns take indexes 1 and up.
    grid->setColumnCount(static_cast<int>(columns.size()) + 1);
    grid->setHorizontalHeaderLabels(QStringList(QString()) + columns);
}

void DataControl::edited(QWidget* box) {
    changed.insert(box);
}

void DataControl::setText(QWidget* box, const QString& text) {
    showText(box, text);
    edited(box);
}

QString DataControl::filed(const QWidget* box) const {
    const Binding* binding = bindingOf(box);
    const QString text = textOf(box);
    return binding && binding->filing ? binding->filing(text) : text;
}

const DataControl::Binding* DataControl::bindingOf(const QWidget* box) const {
    for (const Binding& binding : boxes)
        if (binding.box == box) return &binding;
    return nullptr;
}

void DataControl::showCurrentRow() {
    // Filling the boxes replaces whatever was typed, so the earlier marks no longer describe
    // edits.
    changed.clear();
    for (const Binding& binding : boxes)
        if (binding.box) showText(binding.box, recordset ? recordset->text(binding.column) : QString());
    selectCurrentRow();
}

void DataControl::fillGrid() {
    if (!grid) return;
    // With signals blocked, the window sees no selection changes while the rows are rebuilt.
    const QSignalBlocker quiet(grid);
    grid->setRowCount(0);
    for (recordset->MoveFirst(); !recordset->eof(); recordset->MoveNext()) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        for (int column = 0; column < gridColumns.size(); ++column)
            grid->setItem(row, column + 1, new QTableWidgetItem(recordset->text(gridColumns[column])));
    }
    // Walking to eof moved the cursor, so it goes back to the first row, the row the boxes will
    // show.
    recordset->MoveFirst();
}

// The grid follows the data control's moves, so its current row is always the row the
// boxes show.
void DataControl::selectCurrentRow() {
    if (!grid || !recordset || gridColumns.isEmpty()) return;
    // The key is the first grid column's value in the current row, matched against grid column 1.
    // The first match wins, and with none the selection stays as it was.
    const QString key = recordset->text(gridColumns.front());
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* item = grid->item(row, 1);
        if (!item || item->text() != key) continue;
        const QSignalBlocker quiet(grid);
        // This keeps the current column but never lands on the fixed column 0.
        grid->setCurrentCell(row, std::max(grid->currentColumn(), 1));
        return;
    }
}
