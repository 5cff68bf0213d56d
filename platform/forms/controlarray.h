#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <map>

namespace forms {

// A control array: element 0 is designed with the window; Load(i) makes element i as a
// hidden copy of element 0 (same parent, place, size, font and colours) and Unload(i)
// removes it again. Element 0 can be neither loaded again nor unloaded. Each element
// carries its index as the property "Index", for handlers shared by the whole array.
template <class Control> class ControlArray {
public:
    using Maker = std::function<Control*(QWidget* parent)>;

    ControlArray(Control* designed, Maker make) : maker(std::move(make)) {
        designed->setProperty("Index", 0);
        elements[0] = designed;
    }

    // The index of an element of an array, or −1 for any other object.
    static int indexOf(const QObject* element) {
        const QVariant index = element ? element->property("Index") : QVariant();
        return index.isValid() ? index.toInt() : -1;
    }

    // False when element `index` exists already (the old "already loaded" error) or the
    // index is negative.
    bool Load(int index) {
        if (index < 0 || exists(index))
            return false;
        Control* first = elements.at(0);
        Control* copy = maker(first->parentWidget());
        copy->setObjectName(first->objectName());
        copy->setGeometry(first->geometry());
        takeLook(copy);
        copy->hide();
        copy->setProperty("Index", index);
        elements[index] = copy;
        return true;
    }

    // Gives a loaded element other than element 0 element 0's font, colours and tip again,
    // as Load gives a new element: for an element kept where the array is laid out anew.
    void Restyle(int index) {
        if (index != 0 && exists(index)) takeLook(elements[index]);
    }

    // False for element 0 and for an element that is not loaded.
    bool Unload(int index) {
        if (index == 0 || !exists(index))
            return false;
        Control* leaving = elements[index];
        elements.erase(index);
        leaving->hide();
        leaving->deleteLater();
        return true;
    }

    bool exists(int index) const {
        const auto it = elements.find(index);
        return it != elements.end() && !it->second.isNull();
    }

    // Element `index`; nullptr when it is not loaded.
    Control* operator[](int index) const {
        const auto it = elements.find(index);
        return it == elements.end() ? nullptr : it->second.data();
    }

    int UBound() const { return elements.empty() ? -1 : elements.rbegin()->first; }

    // Calls `visit(index, element)` for every loaded element in rising order.
    template <class Visit> void forEach(Visit visit) const {
        for (const auto& [index, element] : elements)
            if (element)
                visit(index, element.data());
    }

private:
    void takeLook(Control* element) const {
        const Control* first = elements.at(0);
        element->setFont(first->font());
        element->setPalette(first->palette());
        element->setAutoFillBackground(first->autoFillBackground());
        element->setToolTip(first->toolTip());
    }

    Maker maker;
    std::map<int, QPointer<Control>> elements;
};

} // namespace forms
