#include "platform/forms/caption.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/twips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

TEST(Captions, ShownAsTheOldToolkitShowedThem) {
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {{"&File", "File"},           {"Rock && Roll", "Rock & Roll"}, {"a&&&b", "a&b"},
                 {"trailing&", "trailing"},   {"<b>bold</b>", "<b>bold</b>"}, {"", ""},
                 {"R&&B && &Soul", "R&B & Soul"}};
    for (const auto& c : cases)
        EXPECT_EQ(forms::shownCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.shown)) << c.caption;
    EXPECT_EQ(forms::literalCaption(QStringLiteral("R&B")), QStringLiteral("R&&B"));
}

TEST(Twips, FifteenToThePixel) {
    EXPECT_EQ(forms::px(15), 1);
    EXPECT_EQ(forms::px(2300), 153);
    EXPECT_EQ(forms::px(-100), -7);
    EXPECT_EQ(forms::px(7), 0);
    EXPECT_EQ(forms::px(8), 1);
    EXPECT_EQ(forms::twips(100), 1500);
}

TEST(ColourNumbers, BlueGreenRedOrder) {
    EXPECT_EQ(forms::colourFromNumber(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(forms::colourFromNumber(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(forms::colourFromNumber(12556358), QColor(0x46, 0x98, 0xBF));
    EXPECT_EQ(forms::numberFromColour(QColor(0x46, 0x98, 0xBF)), 12556358);
    EXPECT_EQ(forms::colourFromNumber(0x8000000F), QApplication::palette().color(QPalette::Button));
}

TEST(ControlPlacement, InTwips) {
    QWidget parent;
    QWidget child(&parent);
    forms::place(&child, 150, 300, 1500, 450);
    EXPECT_EQ(child.geometry(), QRect(10, 20, 100, 30));
    EXPECT_EQ(forms::Left(&child), 150);
    forms::setWidth(&child, -30); // a negative size is no size
    EXPECT_EQ(child.width(), 0);
}

TEST(Pictures, UnreadableFileGivesNothing) {
    EXPECT_FALSE(forms::LoadPicture(QString()).has_value());
    EXPECT_FALSE(forms::LoadPicture(QStringLiteral("/no/such/picture.jpg")).has_value());
}

// A window that counts its life-cycle events.
class Counted : public forms::Form {
public:
    int loads = 0;
    int activations = 0;
    int unloads = 0;
    bool refuse = false;

protected:
    void Form_Load() override { ++loads; }
    void Form_Activate() override { ++activations; }
    void Form_Unload(int& Cancel) override {
        ++unloads;
        Cancel = refuse ? 1 : 0;
    }
};
class Other : public Counted {};

class FormLife : public ::testing::Test {
protected:
    void TearDown() override {
        forms::reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forms::setEndHandler({});
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(FormLife, TouchLoadsOnceAndUnloadStartsAfresh) {
    Counted& first = forms::get<Counted>();
    EXPECT_EQ(first.loads, 1);
    EXPECT_EQ(&forms::get<Counted>(), &first);
    EXPECT_TRUE(forms::isLoaded<Counted>());

    forms::Unload(first);
    EXPECT_EQ(first.unloads, 1); // still alive until the event loop turns
    EXPECT_FALSE(forms::isLoaded<Counted>());

    Counted& second = forms::get<Counted>();
    EXPECT_EQ(second.loads, 1);
    EXPECT_EQ(forms::loadedForms().size(), 1u);
}

TEST_F(FormLife, CancelKeepsTheWindow) {
    Counted& window = forms::get<Counted>();
    window.refuse = true;
    forms::Unload(window);
    EXPECT_TRUE(forms::isLoaded<Counted>());
}

TEST_F(FormLife, ModalShowReturnsWhenUnloaded) {
    Counted& owner = forms::get<Counted>();
    Other& dialog = forms::get<Other>();
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        wasModal = dialog.isModal() && dialog.isVisible();
        forms::Unload(dialog);
    });
    dialog.ShowModal(&owner);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(forms::isLoaded<Other>());
}

TEST_F(FormLife, ModalShowReturnsWhenHidden) {
    Other& dialog = forms::get<Other>();
    QTimer::singleShot(0, [&] { dialog.hide(); });
    dialog.ShowModal();
    EXPECT_TRUE(forms::isLoaded<Other>());
    EXPECT_FALSE(dialog.isModal());
}

TEST_F(FormLife, TitleBarCloseUnloads) {
    Counted& window = forms::get<Counted>();
    window.show();
    window.close();
    EXPECT_EQ(window.unloads, 1);
    EXPECT_FALSE(forms::isLoaded<Counted>());
}

TEST_F(FormLife, ActivationComesOnlyFromAnotherWindowOfOurs) {
    Counted& first = forms::get<Counted>();
    Other& second = forms::get<Other>();
    first.Show();
    settle();
    ASSERT_TRUE(first.isActiveWindow()) << "the platform gives no activation";
    EXPECT_EQ(first.activations, 1);

    second.Show(&first);
    settle();
    first.activateWindow();
    settle();
    EXPECT_EQ(first.activations, 2); // back from another window of ours

    QMessageBox box;
    box.show();
    box.activateWindow();
    settle();
    box.hide();
    first.activateWindow();
    settle();
    EXPECT_EQ(first.activations, 2); // back from a message box: no activation
}

TEST_F(FormLife, EndIsRecordedInTests) {
    int ended = 0;
    forms::setEndHandler([&] { ++ended; });
    forms::End();
    EXPECT_EQ(ended, 1);
}

} // namespace
