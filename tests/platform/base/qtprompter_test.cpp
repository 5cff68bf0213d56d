/*
 * Tests QtPrompter's dialogs by making the real blocking calls while timers, scheduled just before
 * each call, find the shown dialog, check it and close it. whenShown must therefore come before
 * the prompter call it serves; its timer fires inside the modal event loop that call starts.
 * whenShown also arms expectClosed, so a dialog that never appears or never closes fails through
 * giveUp instead of hanging the run. The cases cover message boxes, the input box, the conversion
 * of old filter strings, and the file, colour, font and folder pickers.
 */
#include "platform/prompts/qtprompter.h"
#include "tests/support/testenv.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace prompts;

// The visible modal dialog of that type, if one is shown.
template <typename Dialog> Dialog* shownDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible() && dialog->isModal())
            return dialog;
    return nullptr;
}

// Fails the test and closes every open dialog, innermost first.
void giveUp(const QString& why) {
    // ADD_FAILURE records the failure and carries on. The loop then rejects each active modal
    // widget until none is left, so a warning box closes before its parent and the blocked
    // prompter call can return.
    ADD_FAILURE() << why.toStdString();
    while (QDialog* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        open->reject();
}

// Waits until dialog has closed; a dialog left open (or one that opened another, such as a
// warning box) fails the test instead of hanging it.
void expectClosed(QPointer<QWidget> dialog, int triesLeft = 300) {
    // Polls every 10 ms, so the default 300 tries give about three seconds. The QPointer turns
    // null if the dialog is deleted, which counts as closed.
    QTimer::singleShot(10, [dialog, triesLeft] {
        if (!dialog || !dialog->isVisible()) return;
        // Each retry schedules a new timer instead of looping, which keeps the event loop running
        // so the dialog can actually close.
        if (triesLeft > 0) return expectClosed(dialog, triesLeft - 1);
        // If a message box sits on top of the dialog, its text is added to the failure message to
        // show why the dialog stayed open.
        const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        giveUp("the dialog stayed open" + (box ? ", showing \"" + box->text() + "\"" : QString()));
    });
}

// Runs act on the modal dialog as soon as it is shown. Gives up after about five seconds,
// so that a test fails instead of hanging.
template <typename Dialog> void whenShown(std::function<void(Dialog*)> act, int triesLeft = 500) {
    // 500 tries at 10 ms each is the five seconds mentioned above.
    QTimer::singleShot(10, [act, triesLeft] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            dialog && dialog->isVisible()) {
            // expectClosed is armed before act runs, so a dialog that act fails to close, for
            // example after a failed ASSERT, is still caught.
            expectClosed(dialog);
            act(dialog);
        } else if (triesLeft > 0) {
            whenShown<Dialog>(act, triesLeft - 1);
        } else {
            giveUp("the dialog was not shown");
        }
    });
}

// Chooses path as a user typing it would. Qt's dialog fills its views from another thread,
// and a selection made through them could be undone by a late update; the typed name
// with no selection in the views is read at once.
void choose(QFileDialog* dialog, const QString& path) {
    // Clearing every view's selection leaves the typed name as the only choice the dialog can
    // read.
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
        if (view->selectionModel()) view->selectionModel()->clear();
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    // ASSERT_NE only returns from this function. The dialog then stays open, and expectClosed
    // fails the test.
    ASSERT_NE(name, nullptr);
    name->setText(path);
    static_cast<QDialog*>(dialog)->accept();
}

QList<QMessageBox::StandardButton> shownButtons(QMessageBox* box) {
    QList<QMessageBox::StandardButton> shown;
    // The order of box->buttons() follows the box's layout, so the list is sorted by enum value
    // and compared with a sorted expectation.
    for (QAbstractButton* button : box->buttons())
        shown << box->standardButton(button);
    std::sort(shown.begin(), shown.end());
    return shown;
}

TEST(QtPrompterTest, MessageBoxShowsTheOldButtonsAndIconAndReturnsTheClickedOne) {
    using SB = QMessageBox::StandardButton;
    // Each case holds the old flags, with any icon flag added, the Qt buttons expected, each
    // button to click with the answer msgBox must return, and the expected Qt icon.
    const struct {
        int buttons;
        QList<SB> shown; // in the order of the enum values
        QList<std::pair<SB, int>> clicks;
        QMessageBox::Icon icon;
    } cases[] = {
        {vbOKOnly, {SB::Ok}, {{SB::Ok, vbOK}}, QMessageBox::NoIcon},
        {vbOKCancel + vbQuestion,
         {SB::Ok, SB::Cancel},
         {{SB::Ok, vbOK}, {SB::Cancel, vbCancel}},
         QMessageBox::Question},
        {vbAbortRetryIgnore + vbCritical,
         {SB::Abort, SB::Retry, SB::Ignore},
         {{SB::Abort, vbAbort}, {SB::Retry, vbRetry}, {SB::Ignore, vbIgnore}},
         QMessageBox::Critical},
        {vbYesNoCancel + vbExclamation,
         {SB::Yes, SB::No, SB::Cancel},
         {{SB::Yes, vbYes}, {SB::No, vbNo}, {SB::Cancel, vbCancel}},
         QMessageBox::Warning},
        {vbYesNo + vbInformation,
         {SB::Yes, SB::No},
         {{SB::Yes, vbYes}, {SB::No, vbNo}},
         QMessageBox::Information},
        {vbRetryCancel,
         {SB::Retry, SB::Cancel},
         {{SB::Retry, vbRetry}, {SB::Cancel, vbCancel}},
         QMessageBox::NoIcon},
    };
    QtPrompter prompter;
    for (const auto& c : cases) {
        QList<SB> expectedShown = c.shown;
        std::sort(expectedShown.begin(), expectedShown.end());
        // Each click needs its own box, so msgBox is called once per listed click.
        for (const auto& [button, answer] : c.clicks) {
            // The [&] captures stay valid because msgBox does not return until this callback has
            // closed the box.
            whenShown<QMessageBox>([&](QMessageBox* box) {
                EXPECT_EQ(box->windowTitle(), "Varlow");
                EXPECT_EQ(box->icon(), c.icon) << c.buttons;
                EXPECT_EQ(shownButtons(box), expectedShown) << c.buttons;
                // The default is the first button in the case's own order, for example Yes for
                // vbYesNoCancel.
                EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(c.shown.first()))
                    << c.buttons;
                box->button(button)->click();
            });
            EXPECT_EQ(prompter.msgBox(nullptr, "Question", c.buttons, "Varlow"), answer) << c.buttons;
        }
    }
}

// A box stands centred over its window; for a window not on screen yet (the main window
// while it loads) it stands in the middle of the screen, not wherever that window lies.
TEST(QtPrompterTest, MessageBoxIsCentredOverItsWindowOrTheScreen) {
    QWidget shown;
    shown.setGeometry(150, 200, 500, 400);
    shown.show();
    // Waiting for exposure lets the window manager settle the window's geometry before its centre
    // is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    // hidden is never shown, so its box is expected at the centre of the primary screen's
    // available area, not near (60, 40).
    QWidget hidden;
    hidden.setGeometry(0, 0, 120, 80);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    const struct {
        const char* owner;
        QWidget* widget;
        QPoint centre;
    } cases[] = {{"shown", &shown, shown.geometry().center()}, {"hidden", &hidden, screenCentre}};
    QtPrompter prompter;
    for (const auto& c : cases) {
        QPoint centre;
        whenShown<QMessageBox>([&centre](QMessageBox* box) {
            centre = box->geometry().center();
            box->accept();
        });
        prompter.msgBox(c.widget, "Where am I?", vbOKOnly, "Varlow");
        // A Manhattan distance of up to 24 pixels is accepted as centred.
        EXPECT_LE((centre - c.centre).manhattanLength(), 24) << c.owner;
    }
}

TEST(QtPrompterTest, MessageBoxTextIsPlainText) {
    // The text contains markup and an ampersand, so any rich-text reading would change what text()
    // returns.
    const QString text = "Sorry - <b>can't</b> edit tags in JukeBox Mode! & more";
    QtPrompter prompter;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), text);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(prompter.msgBox(nullptr, text, vbOKOnly, "Varlow"), vbOK);
}

TEST(QtPrompterTest, EscapeGivesTheCancelLikeAnswer) {
    QtPrompter prompter;
    for (const int buttons :
         {vbOKOnly, vbOKCancel, vbAbortRetryIgnore, vbYesNoCancel, vbYesNo, vbRetryCancel}) {
        // A real key press is used, so the box's own escape handling picks the button that maps to
        // the answer.
        whenShown<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        EXPECT_EQ(prompter.msgBox(nullptr, "Question", buttons, "Varlow"), cancelAnswer(buttons)) << buttons;
    }
}

TEST(QtPrompterTest, MessageBoxIsOwnedByTheGivenWindow) {
    QWidget owner;
    owner.show();
    QtPrompter prompter;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        EXPECT_EQ(box->parentWidget(), &owner);
        EXPECT_TRUE(box->isModal());
        box->button(QMessageBox::Ok)->click();
    });
    prompter.msgBox(&owner, "Removed.", vbOKOnly, "Varlow");
}

TEST(QtPrompterTest, InputBoxGivesTheTextOrNothingOnCancel) {
    const QString prompt = "Enter a name for your new playlist, e.g \"Dance Stuff\" or <i>\"Party Mix\"</i>";
    QtPrompter prompter;

    whenShown<QInputDialog>([&](QInputDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Varlow");
        // The default text is shown as the dialog's starting value.
        EXPECT_EQ(dialog->textValue(), "yes");
        const QLabel* label = dialog->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), prompt);
        dialog->setTextValue("Party Mix");
        dialog->accept();
    });
    EXPECT_EQ(prompter.inputBox(nullptr, prompt, "Varlow", "yes"), "Party Mix");

    whenShown<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(prompter.inputBox(nullptr, prompt, "Varlow", "yes"), std::nullopt);

    whenShown<QInputDialog>([](QInputDialog* dialog) { dialog->accept(); });
    // Accepting with an empty default gives an empty string rather than nullopt, which keeps OK on
    // empty input apart from Cancel.
    EXPECT_EQ(prompter.inputBox(nullptr, prompt, "Varlow", ""), QString(""));
}

TEST(QtPrompterTest, OldFiltersBecomeQtNameFilters) {
    const struct {
        QString old;
        QStringList filters;
    } cases[] = {
        {"All image files (*.bmp,*.jpg,*.gif)|*.BMP;*.JPG;*.gif|BMP files (*.bmp)|*.BMP|JPG files "
         "(*.jpg)|*.JPG|GIF files (*.gif)|*.GIF",
         {"All image files (*.bmp *.jpg *.gif)", "BMP files (*.bmp)", "JPG files (*.jpg)",
          "GIF files (*.gif)"}},
        {"All image files (*.bmp,*.jpg,*.pcx)|*.BMP;*.JPG;*.PCX|", {"All image files (*.bmp *.jpg *.pcx)"}},
        {"Pictures|*.png", {"Pictures (*.png)"}},
        {"|*.txt", {"*.txt (*.txt)"}},
        {"Nothing|", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameFilters(c.old), c.filters) << c.old.toStdString();
}

TEST(QtPrompterTest, OpenFileStartsInTheFolderWithTheFiltersAndGivesTheChosenFile) {
    const QString folder = testenv::home() + "/Music/Album";
    QDir().mkpath(folder);
    QFile cover(folder + "/cover.jpg");
    // The file must exist, because the dialog is expected in ExistingFile mode.
    ASSERT_TRUE(cover.open(QIODevice::WriteOnly));
    cover.close();
    QtPrompter prompter;

    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->directory().absolutePath(), folder);
        EXPECT_EQ(dialog->nameFilters(), QStringList({"JPG files (*.jpg)", "GIF files (*.gif)"}));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        choose(dialog, folder + "/cover.jpg");
    });
    EXPECT_EQ(prompter.openFile(nullptr, "", "JPG files (*.jpg)|*.JPG|GIF files (*.gif)|*.GIF", folder),
              folder + "/cover.jpg");

    whenShown<QFileDialog>([](QFileDialog* dialog) {
        // A starting folder that does not exist falls back to the home folder, and cancelling
        // gives an empty string.
        EXPECT_EQ(dialog->directory().absolutePath(), QDir::homePath());
        dialog->reject();
    });
    EXPECT_EQ(prompter.openFile(nullptr, "", "", testenv::home() + "/nowhere"), "");
}

TEST(QtPrompterTest, ColourDialogStartsOnTheGivenColour) {
    QtPrompter prompter;
    whenShown<QColorDialog>([](QColorDialog* dialog) {
        // The dialog opens on the colour passed in, and accept returns the colour chosen.
        EXPECT_EQ(dialog->currentColor(), QColor(0x12, 0x34, 0x56));
        dialog->setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
        dialog->accept();
    });
    EXPECT_EQ(prompter.chooseColour(nullptr, QColor(0x12, 0x34, 0x56)), QColor(0xAB, 0xCD, 0xEF));

    whenShown<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    // Cancelling yields nullopt whatever the starting colour was.
    EXPECT_EQ(prompter.chooseColour(nullptr, Qt::red), std::nullopt);
}

TEST(QtPrompterTest, FontDialogStartsOnTheGivenSize) {
    QtPrompter prompter;
    whenShown<QFontDialog>([](QFontDialog* dialog) {
        // The point size of the font passed in, 9, is what the dialog opens on.
        EXPECT_EQ(dialog->currentFont().pointSize(), 9);
        QFont chosen = dialog->currentFont();
        chosen.setPointSize(12);
        dialog->setCurrentFont(chosen);
        dialog->accept();
    });
    const std::optional<QFont> font = prompter.chooseFont(nullptr, QFont("Arial", 9));
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->pointSize(), 12);

    whenShown<QFontDialog>([](QFontDialog* dialog) { dialog->reject(); });
    // Cancelling yields nullopt rather than the starting font.
    EXPECT_EQ(prompter.chooseFont(nullptr, QFont("Arial", 9)), std::nullopt);
}

TEST(QtPrompterTest, FolderPickerGivesAnExistingFolderWithoutTrailingSlash) {
    const QString music = testenv::home() + "/Music";
    QDir().mkpath(music + "/Rock");
    QtPrompter prompter;

    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Locate the area that contains your music files");
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
        // The folder is typed with a trailing slash, and browseForFolder is expected to strip it.
        choose(dialog, music + "/Rock/");
    });
    EXPECT_EQ(prompter.browseForFolder(nullptr, "Locate the area that contains your music files", music),
              music + "/Rock");

    whenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    // Cancelling the folder picker gives an empty string.
    EXPECT_EQ(prompter.browseForFolder(nullptr, "Locate the area that contains your music files", music), "");
}

} // namespace
