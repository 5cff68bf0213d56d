/*
 * Keeps the selection index valid as items are replaced or removed, and refuses indexes outside
 * the list.
 */
#include "platform/forms/itemlist.h"

namespace forms {

void ItemList::setItems(QStringList texts) {
    items = std::move(texts);
    selected = -1;
}

bool ItemList::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return false;
    items.removeAt(index);
    // Removing an item above the selection shifts it up: selected 3, remove 1, selected becomes 2.
    if (index == selected)
        selected = -1;
    else if (index < selected)
        --selected;
    return true;
}

bool ItemList::setListIndex(int index) {
    if (index < -1 || index >= ListCount()) return false;
    selected = index;
    return true;
}

} // namespace forms
