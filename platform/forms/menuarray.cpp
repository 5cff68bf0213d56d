/*
 * Holds a menu-item array as a map from index to the QAction that shows it in one QMenu. Element 0
 * is made at construction and can never be unloaded, so the map is never empty. add() places each
 * action and connects it to Click, Load() and Unload() change the map and the menu together, and
 * the accessors do nothing for an absent index.
 */
#include "platform/forms/menuarray.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace forms {

MenuArray::MenuArray(QMenu* menu, const QString& designedCaption, QAction* before, QObject* parent)
    : QObject(parent), menu(menu) {
    elements[0] = add(before);
    setCaption(0, designedCaption);
}

QAction* MenuArray::add(QAction* before) {
    auto* action = new QAction(menu);
    if (before)
        menu->insertAction(before, action);
    else
        menu->addAction(action);
    // The index is found before Click is raised: a handler may load or unload elements.
    connect(action, &QAction::triggered, this, [this, action] {
        // Searching by action at click time, rather than capturing the index, means an element
        // already erased from the map raises no Click.
        const auto clicked = std::find_if(elements.begin(), elements.end(),
                                          [action](const auto& element) { return element.second == action; });
        if (clicked != elements.end())
            emit Click(clicked->first);
    });
    return action;
}

bool MenuArray::Load(int index) {
    if (index < 0 || exists(index))
        return false;
    // New elements follow the highest one: before whatever item comes after it.
    const QList<QAction*> actions = menu->actions();
    // Example: with the menu [A, E0, E1, B] and elements 0 and 1, Load(5) finds E1 at position 2
    // and inserts before B, giving [A, E0, E1, E5, B]. When E1 is the last action, the new one is
    // appended.
    const qsizetype highest = actions.indexOf(elements.rbegin()->second.data());
    QAction* action = add(highest >= 0 && highest + 1 < actions.size() ? actions[highest + 1] : nullptr);
    // The new element takes element 0's caption, or no text when element 0 is a separator.
    action->setText(elements.at(0)->isSeparator() ? QString() : elements.at(0)->text());
    elements[index] = action;
    return true;
}

bool MenuArray::Unload(int index) {
    if (index == 0 || !exists(index))
        return false;
    QAction* leaving = elements[index];
    // It is erased from the map before removal, so its triggered lambda no longer finds an index.
    // deleteLater keeps the action alive when this runs inside its own Click.
    elements.erase(index);
    menu->removeAction(leaving);
    leaving->deleteLater();
    return true;
}

bool MenuArray::exists(int index) const {
    const auto it = elements.find(index);
    return it != elements.end() && it->second;
}

int MenuArray::UBound() const { return elements.rbegin()->first; }

QAction* MenuArray::operator[](int index) const {
    const auto it = elements.find(index);
    return it == elements.end() ? nullptr : it->second.data();
}

QString MenuArray::Caption(int index) const {
    const QAction* action = (*this)[index];
    if (!action)
        return QString();
    return action->isSeparator() ? QStringLiteral("-") : action->text();
}

// A separator line carries no text of its own, which some styles would draw on it.
void MenuArray::setCaption(int index, const QString& caption) {
    if (QAction* action = (*this)[index]) {
        const bool separator = caption == QLatin1String("-");
        action->setText(separator ? QString() : caption);
        action->setSeparator(separator);
    }
}

void MenuArray::setVisible(int index, bool visible) {
    if (QAction* action = (*this)[index])
        action->setVisible(visible);
}

void MenuArray::setChecked(int index, bool checked) {
    if (QAction* action = (*this)[index]) {
        // It is made checkable first, because QAction ignores setChecked on an action that is not
        // checkable.
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

} // namespace forms
