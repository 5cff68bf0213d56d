#pragma once

#include <QObject>
#include <QPointer>

#include <map>

class QAction;
class QMenu;

namespace forms {

// A menu-item array: element 0 is designed in its menu; Load(i) adds element i right
// after the highest loaded element, Unload(i) removes it. A caption of "-" makes the
// element a separator line; "&" marks the mnemonic and "&&" shows one "&", as captions
// always did. A click on any element raises Click with its index.
class MenuArray : public QObject {
    Q_OBJECT
public:
    // Element 0 goes before `before`, or at the end of the menu.
    MenuArray(QMenu* menu, const QString& designedCaption, QAction* before = nullptr, QObject* parent = nullptr);

    bool Load(int index);
    bool Unload(int index);
    bool exists(int index) const;
    int UBound() const;
    QAction* operator[](int index) const;

    QString Caption(int index) const;
    void setCaption(int index, const QString& caption);
    void setVisible(int index, bool visible);
    void setChecked(int index, bool checked);

signals:
    void Click(int Index);

private:
    QAction* add(QAction* before);

    QMenu* menu;
    std::map<int, QPointer<QAction>> elements;
};

} // namespace forms
