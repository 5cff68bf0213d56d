/*
 * Tests indexed list controls. The visible `ListBox` and the hidden `ItemList` run through the
 * same typed tests, so both keep the rule that index -1 means no selection and that an
 * out-of-range index is refused without changing the selection. `ListBox` is also checked for
 * mapping points to rows, for selecting before raising `MouseDown` on a left press, and for
 * reporting positions in twips. `MenuArray` and `ControlArray` hold numbered elements beside a
 * designed element 0, which can never be loaded or unloaded; `UBound` reports the highest index
 * loaded.
 */
#include "platform/forms/controlarray.h"
#include "platform/forms/controls.h"
#include "platform/forms/itemlist.h"
#include "platform/forms/listbox.h"
#include "platform/forms/menuarray.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>

#include <vector>

namespace {

// Adds three items, "one", "two" and "three", at indexes 0 to 2. It returns the list so that a
// call can be chained onto it.
template <typename List> List& filled(List& list) {
    for (const char* text : {"one", "two", "three"})
        list.AddItem(QString::fromLatin1(text));
    return list;
}

// The list box on show and the hidden item list keep their items and selection alike.
template <typename List> class AnyListBox : public testing::Test {};
using ListKinds = testing::Types<forms::ListBox, forms::ItemList>;
// Each `TYPED_TEST` below runs once for each of the two list types.
TYPED_TEST_SUITE(AnyListBox, ListKinds);

TYPED_TEST(AnyListBox, SelectionFollowsTheOldRules) {
    TypeParam list;
    filled(list);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), QString());
    EXPECT_TRUE(list.setListIndex(1));
    EXPECT_EQ(list.Text(), QStringLiteral("two"));
    // Index 3 is one past the last item.
    EXPECT_FALSE(list.setListIndex(3)); // out of range: refused, selection kept
    EXPECT_FALSE(list.setListIndex(-2));
    EXPECT_EQ(list.ListIndex(), 1);
    // -1 is always accepted and clears the selection, leaving `Text()` empty.
    EXPECT_TRUE(list.setListIndex(-1));
    EXPECT_EQ(list.Text(), QString());
    EXPECT_EQ(list.List(2), QStringLiteral("three"));
    // Reading past the end gives an empty string rather than failing.
    EXPECT_EQ(list.List(3), QString());
}

TYPED_TEST(AnyListBox, ClearingLeavesNoItemAndNoSelection) {
    TypeParam list;
    filled(list).setListIndex(2);
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.ListIndex(), -1);
    // -1 is accepted even when the list has no items.
    EXPECT_TRUE(list.setListIndex(-1));
}

TYPED_TEST(AnyListBox, EmptyListRefusesEverySelection) {
    TypeParam list;
    EXPECT_FALSE(list.setListIndex(0));
    EXPECT_EQ(list.List(0), QString());
}

TEST(ItemList, NewItemsReplaceTheOldAndTheSelection) {
    forms::ItemList list;
    filled(list).setListIndex(1);
    // `setItems` replaces the items and drops the old selection, even when an index is still in
    // range.
    list.setItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Items(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TYPED_TEST(AnyListBox, RemovingTheSelectedItemLeavesNoSelection) {
    TypeParam list;
    filled(list);
    list.setListIndex(1);
    EXPECT_TRUE(list.RemoveItem(1));
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.ListCount(), 2);
    // Only two items are left, so index 5 is refused.
    EXPECT_FALSE(list.RemoveItem(5));

    list.setListIndex(1);
    list.RemoveItem(0); // an item above the selection: the selection moves up with its item
    // Traced step by step: after the first removal the items are "one" and "three". Selecting 1
    // picks "three"; removing 0 moves "three" to index 0.
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(list.Text(), QStringLiteral("three"));
}

TEST(ListBox, ItemUnderAPoint) {
    forms::ListBox list;
    list.resize(200, 200);
    filled(list);
    list.show();
    EXPECT_EQ(list.itemFromPoint(list.visualItemRect(list.item(2)).center()), 2);
    // The point (5, 190) lies below the three rows, so no item is there.
    EXPECT_EQ(list.itemFromPoint(QPoint(5, 190)), -1);
}

TEST(ListBox, NearestItem) {
    forms::ListBox list;
    list.resize(200, 200);
    // An empty list has no nearest item, even before it is shown.
    EXPECT_EQ(list.nearestItem(QPoint(5, 5)), std::nullopt); // empty
    filled(list);
    list.show();
    const QRect last = list.visualItemRect(list.item(2));
    EXPECT_EQ(list.nearestItem(list.visualItemRect(list.item(1)).center()), 1);
    // A point below the last row snaps to the last item. A point left of the viewport, or at its
    // height (one past its bottom edge), gives none.
    EXPECT_EQ(list.nearestItem(QPoint(5, last.bottom() + 50)), 2);
    EXPECT_EQ(list.nearestItem(QPoint(-1, 5)), std::nullopt);
    EXPECT_EQ(list.nearestItem(QPoint(5, list.viewport()->height())), std::nullopt);
}

// A left press selects the entry under the pointer before MouseDown is raised; other
// buttons leave the selection alone. Positions come in twips.
TEST(ListBox, PressSelectsThenTells) {
    forms::ListBox list;
    list.resize(200, 200);
    filled(list);
    list.show();
    QSignalSpy downs(&list, &forms::ListBox::MouseDown);
    int selectedWhenTold = -2;
    // Records the selection at the moment the signal fires, to check that the selection happens
    // before `MouseDown` is raised.
    QObject::connect(&list, &forms::ListBox::MouseDown, [&] { selectedWhenTold = list.ListIndex(); });
    auto press = [&list](int entry, Qt::MouseButton button, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        const QPointF at = list.visualItemRect(list.item(entry)).center();
        QMouseEvent event(QEvent::MouseButtonPress, at, list.viewport()->mapToGlobal(at), button, button,
                          keys);
        // The event goes to the viewport, the widget that receives the list's mouse input.
        QApplication::sendEvent(list.viewport(), &event);
        return at;
    };
    list.setListIndex(0);
    press(2, Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier);
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs[0][0].toInt(), 2);
    // The right button reports 2, and Shift with Alt reports 5. The selection stays on item 0.
    EXPECT_EQ(downs[0][1].toInt(), 5);
    EXPECT_EQ(selectedWhenTold, 0);
    const QPointF at = press(2, Qt::LeftButton);
    ASSERT_EQ(downs.size(), 2);
    // The left button reports 1, and item 2 is selected before listeners run.
    EXPECT_EQ(downs[1][0].toInt(), 1);
    EXPECT_EQ(selectedWhenTold, 2);
    // Pixel positions times 15 give twips.
    EXPECT_FLOAT_EQ(downs[1][2].toFloat(), static_cast<float>(at.x() * 15));
    EXPECT_FLOAT_EQ(downs[1][3].toFloat(), static_cast<float>(at.y() * 15));
}

// A click whose handler rebuilds the array from scratch, as the playlist menus do.
TEST(MenuArray, ClickHandlerMayRebuildTheArray) {
    QMenu menu;
    // The array is built with a caption for the menu when no element is loaded.
    forms::MenuArray lists(&menu, QStringLiteral("[none]"));
    lists.Load(1);
    lists.Load(2);
    std::vector<int> clicked;
    QObject::connect(&lists, &forms::MenuArray::Click, [&](int index) {
        clicked.push_back(index);
        // The handler unloads both elements and loads a fresh element 1 while element 1's own
        // click is still being delivered.
        lists.Unload(1);
        lists.Unload(2);
        lists.Load(1);
    });
    lists[1]->trigger();
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_EQ(lists.UBound(), 1);
    // Flushes deferred deletions while the menu and the array are still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ControlArray, ElementsAreHiddenCopiesOfElementZero) {
    QWidget parent;
    QLabel* designed = forms::newImage(&parent);
    // Twips 150, 150, 1500, 1500 place the control at 10, 10 with a size of 100 × 100 pixels.
    forms::place(designed, 150, 150, 1500, 1500);
    designed->setToolTip(QStringLiteral("cover"));
    forms::ControlArray<QLabel> covers(designed, forms::newImage);

    EXPECT_TRUE(covers.Load(1));
    // Loading an index already loaded is refused, and so is loading element 0, which is the
    // designed control.
    EXPECT_FALSE(covers.Load(1));
    EXPECT_FALSE(covers.Load(0));
    ASSERT_TRUE(covers[1]);
    EXPECT_EQ(covers[1]->geometry(), designed->geometry());
    EXPECT_EQ(covers[1]->toolTip(), QStringLiteral("cover"));
    EXPECT_TRUE(covers[1]->isHidden());
    EXPECT_EQ(covers[1]->parentWidget(), &parent);
    EXPECT_EQ(covers.UBound(), 1);

    // A kept element takes element 0's look as it is now; its place stays its own.
    QFont font = designed->font();
    font.setPointSizeF(21);
    designed->setFont(font);
    designed->setToolTip(QStringLiteral("album"));
    forms::setForeColor(designed, Qt::red);
    covers[1]->move(300, 300);
    // `Restyle` copies element 0's current font, tool tip and text colour, but not its position.
    covers.Restyle(1);
    covers.Restyle(2); // not loaded: nothing
    EXPECT_EQ(covers[1]->font().pointSizeF(), 21);
    EXPECT_EQ(covers[1]->toolTip(), QStringLiteral("album"));
    EXPECT_EQ(covers[1]->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(covers[1]->pos(), QPoint(300, 300));
    EXPECT_EQ(covers[2], nullptr);

    // Element 0 cannot be unloaded, and unloading an element that is gone is refused.
    EXPECT_FALSE(covers.Unload(0));
    EXPECT_TRUE(covers.Unload(1));
    EXPECT_FALSE(covers.Unload(1));
    EXPECT_EQ(covers[1], nullptr);
    EXPECT_EQ(covers.UBound(), 0);
}

TEST(MenuArray, ElementsFollowTheHighestAndReportTheirIndex) {
    QMenu menu;
    QAction* after = menu.addAction(QStringLiteral("Create a new Playlist"));
    // New elements are inserted before `after`, which therefore stays the menu's last action.
    forms::MenuArray lists(&menu, QStringLiteral("[No User Playlists Created]"), after);
    ASSERT_TRUE(lists.Load(1));
    ASSERT_TRUE(lists.Load(2));
    lists.setCaption(1, QStringLiteral("Rock && Roll"));
    // A caption of "-" turns the element into a separator with no text, while `Caption` still
    // returns "-".
    lists.setCaption(2, QStringLiteral("-"));
    EXPECT_EQ(menu.actions().indexOf(lists[1]), 1);
    EXPECT_EQ(menu.actions().indexOf(lists[2]), 2);
    EXPECT_EQ(menu.actions().last(), after);
    EXPECT_TRUE(lists[2]->isSeparator());
    EXPECT_EQ(lists[2]->text(), QString());
    EXPECT_EQ(lists.Caption(2), QStringLiteral("-"));

    int clicked = -1;
    QObject::connect(&lists, &forms::MenuArray::Click, [&](int index) { clicked = index; });
    lists[1]->trigger();
    EXPECT_EQ(clicked, 1);

    EXPECT_TRUE(lists.Unload(1));
    EXPECT_FALSE(lists.exists(1));
    // `UBound` stays 2 because element 2 is still loaded after element 1 is removed.
    EXPECT_EQ(lists.UBound(), 2);
    EXPECT_FALSE(lists.Unload(0));
}

} // namespace
