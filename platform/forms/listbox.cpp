/*
 * Puts the old list box calls on top of a QListWidget with single selection, where −1 means no
 * selection. An item counts as selected only when it is both current and selected. Mouse presses
 * are raised as MouseDown with a shift mask and a position in twips.
 */
#include "platform/forms/listbox.h"

#include "platform/forms/image.h"
#include "platform/forms/twips.h"

#include <QMouseEvent>

#include <climits>
#include <memory>

namespace forms {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void ListBox::AddItem(const QString& text) { addItem(text); }

bool ListBox::RemoveItem(int index) {
    if (index < 0 || index >= count())
        return false;
    const bool wasSelected = index == ListIndex();
    // takeItem hands the item to the caller; the unique_ptr deletes it.
    std::unique_ptr<QListWidgetItem> removed(takeItem(index));
    // Clears both the current item and the selection, so removing the selected item leaves nothing
    // selected.
    if (wasSelected)
        setListIndex(-1);
    return true;
}

void ListBox::Clear() { clear(); }

QString ListBox::List(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry ? entry->text() : QString();
}

int ListBox::ListIndex() const {
    const QListWidgetItem* current = currentItem();
    // A current item that is not selected, as after clearSelection, counts as no selection.
    return current && current->isSelected() ? row(current) : -1;
}

bool ListBox::setListIndex(int index) {
    if (index == -1) {
        // Both calls are needed, since the current row and the selection are kept apart.
        setCurrentRow(-1);
        clearSelection();
        return true;
    }
    if (index < 0 || index >= count())
        return false;
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return true;
}

QString ListBox::Text() const {
    const int index = ListIndex();
    return index < 0 ? QString() : List(index);
}

int ListBox::itemFromPoint(const QPoint& point) const {
    const QListWidgetItem* entry = itemAt(point);
    return entry ? row(entry) : -1;
}

// Outside the viewport or on an empty list there is no item. Otherwise it is the item under the
// point, or else the item nearest by height alone, where a tie keeps the first. Rows 0–15 and
// 16–31 with y 40 give distances 25 and 9, so item 1.
std::optional<int> ListBox::nearestItem(const QPoint& point) const {
    if (count() == 0 || !viewport()->rect().contains(point))
        return std::nullopt;
    if (const QListWidgetItem* entry = itemAt(point))
        return row(entry);
    int nearest = 0;
    int shortest = INT_MAX;
    for (int index = 0; index < count(); ++index) {
        const QRect entry = visualItemRect(item(index));
        const int distance = point.y() < entry.top() ? entry.top() - point.y()
                             : point.y() > entry.bottom() ? point.y() - entry.bottom()
                                                         : 0;
        if (distance < shortest) {
            shortest = distance;
            nearest = index;
        }
    }
    return nearest;
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    // Only a left press reaches QListWidget, so other buttons leave the selection as it was, yet
    // they still raise MouseDown.
    if (event->button() == Qt::LeftButton) QListWidget::mousePressEvent(event);
    const Qt::KeyboardModifiers keys = event->modifiers();
    // Shift 1, Ctrl 2, Alt 4: Ctrl+Shift gives 3.
    const int shift = (keys & Qt::ShiftModifier ? 1 : 0) | (keys & Qt::ControlModifier ? 2 : 0) |
                      (keys & Qt::AltModifier ? 4 : 0);
    const QPointF at = event->position();
    emit MouseDown(buttonNumber(event->button()), shift, static_cast<float>(at.x() * twipsPerPixel),
                   static_cast<float>(at.y() * twipsPerPixel));
}

} // namespace forms
