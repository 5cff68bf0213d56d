#pragma once

#include <QListWidget>

#include <optional>

namespace forms {

// A list box with the old toolkit's semantics: ListIndex −1 means no selection, Text is
// "" without one, removing the selected item leaves no selection, and putting a
// ListIndex outside the list is refused (the old run-time error), leaving it as it was.
// A mouse press raises MouseDown after a left press has selected the entry under the
// pointer; a press with another button leaves the selection as it was.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    void AddItem(const QString& text);
    // False (and nothing removed) when `index` is outside the list.
    bool RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    // The text of item `index`; "" outside the list.
    QString List(int index) const;

    int ListIndex() const;
    // −1 clears the selection; any other value outside the list is refused (false).
    bool setListIndex(int index);
    // The selected item's text, or "" when nothing is selected.
    QString Text() const;

    // The index of the item under a point of the list (in pixels of the list's viewport),
    // or −1 when there is none.
    int itemFromPoint(const QPoint& point) const;
    // The index of the entry nearest to a point of the list's viewport (the last one below
    // the entries); std::nullopt when the point lies outside the viewport or the list is
    // empty.
    std::optional<int> nearestItem(const QPoint& point) const;

signals:
    // Button and Shift in the old numbering (left 1, right 2, middle 4; shift 1, ctrl 2,
    // alt 4); X and Y in twips inside the list.
    void MouseDown(int Button, int Shift, float X, float Y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace forms
