// The settings window's looks: button skins, the panel look, the right-hand panel picture
// and the colour themes.
#include "options/Options.h"

#include "app/form1.h"
#include "app/modules.h"
#include "options/skins.h"
#include "options/themes.h"
#include "platform/forms/controls.h"
#include "platform/forms/twips.h"
#include "platform/shell/shell.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// The background text that means no picture; theme() compares against it before building any path,
// so this word is never turned into a file path.
const QString noBackground = QStringLiteral("None");

} // namespace

void Options::createSkinMenu() {
    mnuskin = mnucolrs->addMenu(QStringLiteral("Button Skin"));
    // The caption is what the menu shows and the folder is what skinEntry stores, so they may
    // differ, as "Original" does with "Default".
    auto entry = [this](const char* caption, const char* folder) {
        QAction* created = mnuskin->addAction(QString::fromLatin1(caption));
        connect(created, &QAction::triggered, this,
                [this, name = QString::fromLatin1(folder)] { skinEntry(name); });
        return created;
    };
    static constexpr std::pair<const char*, const char*> skins[] = {
        {"Black Vista", "Black-Vista"}, {"Base-Line", "Base-Line"},   {"Metal-Bar", "Metal-Bar"},
        {"Original", "Default"},        {"Grey-Face", "Grey-Face"},   {"Warm", "Warm"},
        {"Rainbow", "Rainbow"},         {"Clear Blue", "Clear-Blue"}, {"Red-Fire", "Red-Fire"},
        {"Purple", "Purple"},           {"Chrome", "Chrome"},         {"Green Thing", "Green-Thing"},
    };
    for (const auto& [caption, folder] : skins)
        entry(caption, folder);
    // Shown only when a skin of the user's own is installed.
    mnubutuser = entry("User Installed", "User");
    mnubutuser->setVisible(false);
}

void Options::createThemesMenu() {
    mnuthemes = menus->addMenu(QStringLiteral("Themes"));
    // Each lambda holds a reference to its theme; that stays valid because themes() returns a span
    // over a static array.
    for (const options::Theme& each : options::themes())
        connect(mnuthemes->addAction(each.caption), &QAction::triggered, this,
                [this, &each] { theme(each); });
}

// The colours and the skin that the boxes hold go onto the main window at once.
void Options::skinbuttons() {
    // An empty column leaves its process-wide colour unchanged, so only the colours the row holds
    // are copied.
    for (auto [global, box] : {std::pair{&app::panelcolour, &settings::Row::panelColour},
                               std::pair{&app::backcolour, &settings::Row::backColour},
                               std::pair{&app::textcolour, &settings::Row::textColour}})
        if (const auto& text = Data1.boxes.*box) *global = *text;
    // skinPicture builds each path as skinpath plus a file name, so this trailing slash is what
    // separates the skin folder from the file.
    app::skinpath = shell::assetPath(QStringLiteral("skins/") + Data1.boxes.skin.value_or(QString())) + u'/';
    // The text is repainted from the global just updated above, before skinloader reapplies the
    // main window's look.
    forms::get<form1>().paintText(app::colourFromText(app::textcolour));
    app::skinloader();
}

void Options::skinEntry(const QString& folder) {
    Data1.boxes.skin = folder;
    skinbuttons();
}

void Options::mnuborders_Click() {
    // The column is written before the panels change: raised when ticked, flat when not.
    Data1.boxes.borders = truthText(mnuborders->isChecked());
    if (mnuborders->isChecked())
        app::raisedpanels();
    else
        app::flatpanels();
}

// Checking copies the background shown at this moment onto the right-hand panel.
void Options::mnupanelimage_Click() {
    Data1.boxes.panelImage = truthText(mnupanelimage->isChecked());
    forms::get<form1>().showRightPanelPicture(mnupanelimage->isChecked());
}

// Every step of a theme runs: a picture that cannot be read is only left as it was.
void Options::theme(const options::Theme& chosen) {
    form1& main = forms::get<form1>();
    // A theme with "None" stores that word itself as the background and clears both pictures; any
    // other theme stores the full asset path.
    const bool none = chosen.background == noBackground;
    const QString background = none ? noBackground : shell::assetPath(chosen.background);
    Data1.boxes.background = background;
    if (none) {
        main.setBackground(QPixmap());
        Image1->clear();
    } else if (const auto picture = forms::LoadPicture(background)) {
        main.setBackground(*picture);
        Image1->setPixmap(*picture);
    }

    Data1.boxes.panelColour = QString::number(chosen.panel);
    main.paintPanels(forms::colourFromNumber(chosen.panel));
    Data1.boxes.textColour = QString::number(chosen.text);
    main.paintText(forms::colourFromNumber(chosen.text));
    Data1.boxes.backColour = QString::number(chosen.window);
    main.paintWindow(forms::colourFromNumber(chosen.window));
    if (chosen.settingsWindowToo) forms::setBackColor(this, forms::colourFromNumber(chosen.window));
    // The right-hand panel picture shows only when the theme has a background and the panelImage
    // column reads true; a missing or unreadable column counts as false.
    main.showRightPanelPicture(!none && app::CBool(Data1.boxes.panelImage).value_or(false));

    Data1.boxes.skin = chosen.skin;
    // The tick is set first and the column is written from it, so the menu and the stored text
    // agree.
    mnuborders->setChecked(chosen.borders);
    Data1.boxes.borders = truthText(mnuborders->isChecked());
    Data1.boxes.ripPicture = shell::assetPath(chosen.ripper);
    if (chosen.borders)
        app::raisedpanels();
    else
        app::flatpanels();
    // skinbuttons runs after the three colour columns are written, so it copies the theme's
    // colours into the globals and loads the theme's skin; formsetup runs last.
    skinbuttons();
    formsetup();
}
