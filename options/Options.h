#pragma once

#include "platform/forms/form.h"
#include "tables/settingsrow.h"

#include <QColor>
#include <QString>

#include <optional>

class QAction;
class QCloseEvent;
class QDate;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
namespace forms {
class Label;
}
namespace options {
struct Theme;
}

// The settings window: edits the one settings row. Its menus and buttons change the
// pending row (and some of them the main window at once); "Save" writes the changed
// columns and rebuilds the album grid from the row, "Cancel" (and the title bar's close)
// puts back what the undo copy holds and writes the changed columns.
class Options : public forms::Form {
    Q_OBJECT
public:
    Options();
    ~Options() override;

    // The main window's "Settings": the window takes the colour of the main window's
    // right-hand panel and its labels the colour of the album names, and opens modeless
    // over the main window.
    void open();

    // Public procedures.
    static bool DirExists(const QString& OrigFile);
    void reverter();
    void formsetup();
    void skinbuttons();
    // Opens the scanner modally on its scan page with the last music folder; returns
    // when the scanner window has been closed. Pending changes of this window are dropped.
    void loadscanner();
    void backimage();
    void bc();
    void bc1();

    // The data control: the row as read when the window opened (nothing until then, or
    // when it could not be read) and the row as the window's boxes hold it. The library
    // is opened only to read and to write: a library that a rescan has replaced in the
    // meantime is the one written.
    struct Binding {
        std::optional<settings::Row> read;
        settings::Row boxes;
    };
    Binding Data1;
    // The undo copy, taken when the window opens; "Cancel" restores eleven of its columns.
    settings::Row undo;

    // Event handlers.
    void Form_Activate() override;
    void Command1_Click(); // "Save"
    void Command2_Click(); // "OK"
    void Command3_Click(); // "Cancel"
    void Command4_Click(); // "Scan for Cover Art"
    void Command5_Click(); // "Scan disk for music"
    void mnutextcol_Click();
    void mnualbtxt_Click();
    void mnusonglisttxt_Click();
    void usewinmed_Click();
    void mnuautoplay_Click();
    void mnupromote_Click();
    void mnuborders_Click();
    void mnupanelimage_Click();
    void mnuscreenother_Click();
    void mnubackup_Click();
    // The back-up's file in `folder` for a day: "user-backup-of-database-dd-mm-yyyy.mdb".
    static QString backupFile(const QString& folder, const QDate& day);
    void coverPreset(int size, int gap);
    void startMode(const QString& mode);
    void skinEntry(const QString& folder);
    void theme(const options::Theme& chosen);

    // Controls.
    forms::Label* Label5 = nullptr;   // sample of the album-name colour, under the preview
    forms::Label* Label6 = nullptr;   // "Set Cover Size:"
    forms::Label* Label7 = nullptr;   // "Set Gap between:"
    forms::Label* Label9 = nullptr;   // beside the panel-colour swatch
    forms::Label* Label19 = nullptr;  // beside the background-colour swatch
    forms::Label* Picture1 = nullptr; // panel-colour swatch
    forms::Label* Picture2 = nullptr; // background-colour swatch
    QLineEdit* Text1 = nullptr;       // cover size
    QLineEdit* Text2 = nullptr;       // gap
    QPushButton* Command1 = nullptr;  // "Save"
    QPushButton* Command2 = nullptr;  // "OK"
    QPushButton* Command3 = nullptr;  // "Cancel"
    QPushButton* Command4 = nullptr;  // "Scan for Cover Art"
    QPushButton* Command5 = nullptr;  // "Scan disk for music"
    QPushButton* Command6 = nullptr;  // "Backround Image"
    QLabel* Image1 = nullptr;         // background-picture preview
    QLabel* Image2 = nullptr;         // cover-size preview
    QFrame* Frame2 = nullptr;         // holds the cover-size preview

    // Menus.
    QMenuBar* menus = nullptr;
    QMenu* mnuOpt = nullptr;
    QAction* mnuscroll = nullptr;
    QAction* mnuautoplay = nullptr;
    QAction* mnubounce = nullptr;
    QAction* usewinmed = nullptr;
    QAction* mnujukerand = nullptr;
    QAction* mnujukeshuff = nullptr;
    QAction* mnupromote = nullptr;
    QAction* mnuplayshuffled = nullptr;
    QMenu* mnumodedef = nullptr;
    QAction* mnunorm1 = nullptr;
    QAction* mnujuke1 = nullptr;
    QAction* mnushuuf1 = nullptr;
    QMenu* mnucolrs = nullptr;
    QAction* mnupcol = nullptr;
    QAction* mnubcol = nullptr;
    QAction* mnubackimage = nullptr;
    QAction* mnupanelimage = nullptr;
    QAction* mnutextcol = nullptr;
    QAction* mnualbtxt = nullptr;
    QAction* mnusonglisttxt = nullptr;
    QAction* mnuborders = nullptr;
    QMenu* mnuskin = nullptr;
    QAction* mnubutuser = nullptr;
    QMenu* mnuthemes = nullptr;
    QMenu* mnucovesz = nullptr;
    QAction* mnuscreenother = nullptr;
    QMenu* mnuhelp = nullptr;
    QAction* mnubackup = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createMenus();
    void createOptionsMenu();
    void createColoursMenu();
    void createSkinMenu();
    void createThemesMenu();
    void createCoverSizeMenu();
    void createToggle(QAction* entry, std::optional<QString> settings::Row::*box);

    // A Boolean as the text of its box.
    static QString truthText(bool value);

    void bind();
    void writeChanges();
    void closeBinding();
    void dropChanges();
    std::optional<QColor> chooseColour();
    std::optional<qreal> chooseFontSize();
    void showCoverPreview(int size);

    bool bound = false;
    QColor cd1Colour = Qt::black; // the colour dialog opens on the colour it gave last
};
