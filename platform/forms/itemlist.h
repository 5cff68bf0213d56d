#pragma once

#include <QString>
#include <QStringList>

namespace forms {

// A list box that is never shown, as plain data: its items and selection follow the
// rules of ListBox (ListIndex −1 is no selection, Text is "" without one, a ListIndex
// outside the list is refused and leaves it as it was), but a hundred thousand items
// cost a list of strings, not a widget item each.
class ItemList {
public:
    void AddItem(const QString& text) { items << text; }
    void addItems(const QStringList& texts) { items << texts; }
    // False (and nothing removed) when `index` is outside the list. The selection stays with
    // its item; removing the selected item leaves no selection.
    bool RemoveItem(int index);
    // Replaces the items; nothing is selected afterwards.
    void setItems(QStringList texts);
    void Clear() { setItems({}); }
    int ListCount() const { return int(items.size()); }
    // The text of item `index`; "" outside the list.
    QString List(int index) const { return items.value(index); }
    const QStringList& Items() const { return items; }

    int ListIndex() const { return selected; }
    // −1 clears the selection; any other value outside the list is refused (false).
    bool setListIndex(int index);
    // The selected item's text, or "" when nothing is selected.
    QString Text() const { return List(selected); }

private:
    QStringList items;
    int selected = -1;
};

} // namespace forms
