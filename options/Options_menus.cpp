// The settings window's menus: behaviour options, start mode, colours, font sizes, the
// background picture and the cover-size presets.
#include "options/Options.h"

#include "app/form1.h"
#include "app/modules.h"
#include "options/skins.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/twips.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/shell.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {

// The colour becomes the decimal text of its colour number, the same form theme() writes from a
// theme's numbers, so both sources store alike.
QString colourText(const QColor& colour) {
    return QString::number(forms::numberFromColour(colour));
}

// Sizes are stored in their shortest form, with "." whatever the locale: 12, 10.5.
QString sizeText(qreal points) {
    // A size with more than six significant digits is rounded: 10.3333333 is stored as "10.3333".
    return QString::number(points, 'g', 6);
}

} // namespace

// The menus appear on the bar in call order, so Options, Colors && Fonts, Themes and Cover Size
// come before Help, which holds only the back-up entry.
void Options::createMenus() {
    createOptionsMenu();
    createColoursMenu();
    createThemesMenu();
    createCoverSizeMenu();
    mnuhelp = menus->addMenu(QStringLiteral("Help"));
    mnubackup = mnuhelp->addAction(QStringLiteral("Back-up Database"));
    connect(mnubackup, &QAction::triggered, this, &Options::mnubackup_Click);
}

// A check entry stores its new state in its column as "True" or "False".
void Options::createToggle(QAction* entry, std::optional<QString> settings::Row::*box) {
    // box is a pointer to a member of the settings row, so this one helper serves every Boolean
    // column; the lambda reads the tick only when the entry fires.
    connect(entry, &QAction::triggered, this,
            [this, entry, box] { Data1.boxes.*box = truthText(entry->isChecked()); });
}

void Options::createOptionsMenu() {
    mnuOpt = menus->addMenu(QStringLiteral("Options"));
    // Every entry made through this helper is checkable, and Qt flips its tick before triggered is
    // sent, so each handler reads the new state with isChecked.
    auto check = [this](QMenu* menu, const QString& caption) {
        QAction* entry = menu->addAction(caption);
        entry->setCheckable(true);
        return entry;
    };
    mnuscroll = check(mnuOpt, QStringLiteral("Do NOT Continuous Scroll (i.e. Z-A..)"));
    createToggle(mnuscroll, &settings::Row::noScroll);
    mnuautoplay = check(mnuOpt, QStringLiteral("AutoPlay albums on Click"));
    // Autoplay, the media interface and jukebox editing act on more than their column, so they get
    // their own handlers instead of createToggle.
    connect(mnuautoplay, &QAction::triggered, this, &Options::mnuautoplay_Click);
    mnubounce = check(mnuOpt, QStringLiteral("Bounce covers on Mouseover"));
    createToggle(mnubounce, &settings::Row::bounce);
    usewinmed = check(mnuOpt, QStringLiteral("Use Windows Media interface"));
    connect(usewinmed, &QAction::triggered, this, &Options::usewinmed_Click);
    mnujukerand = check(mnuOpt, QStringLiteral("Play a random track if Jukebox runs out"));
    createToggle(mnujukerand, &settings::Row::jukeRandom);
    mnujukeshuff = check(mnuOpt, QStringLiteral("Play shuffled from Jukebox List"));
    createToggle(mnujukeshuff, &settings::Row::jukeShuffle);
    mnupromote = check(mnuOpt, QStringLiteral("Allow editing of Jukebox List"));
    connect(mnupromote, &QAction::triggered, this, &Options::mnupromote_Click);
    mnuplayshuffled = check(mnuOpt, QStringLiteral("Play Playlist shuffled"));
    createToggle(mnuplayshuffled, &settings::Row::playlistShuffle);

    // The three start modes form one choice: each is checkable on its own, and startMode unticks
    // the other two so they behave like radio entries.
    mnumodedef = mnuOpt->addMenu(QStringLiteral("Set Default Mode When Starting"));
    mnunorm1 = check(mnumodedef, QStringLiteral("Normal Play"));
    mnujuke1 = check(mnumodedef, QStringLiteral("Jukbox Mode"));
    mnushuuf1 = check(mnumodedef, QStringLiteral("Shuffle All"));
    connect(mnunorm1, &QAction::triggered, this, [this] { startMode(settings::startmode::Normal); });
    connect(mnujuke1, &QAction::triggered, this, [this] { startMode(settings::startmode::JukeMode); });
    connect(mnushuuf1, &QAction::triggered, this, [this] { startMode(settings::startmode::Shuffle); });
}

void Options::createColoursMenu() {
    mnucolrs = menus->addMenu(QStringLiteral("Colors && Fonts"));
    auto entry = [this](const QString& caption, void (Options::*handler)()) {
        QAction* created = mnucolrs->addAction(caption);
        connect(created, &QAction::triggered, this, handler);
        return created;
    };
    mnupcol = entry(QStringLiteral("Panel Color"), &Options::bc);
    mnubcol = entry(QStringLiteral("Background Color"), &Options::bc1);
    mnubackimage = entry(QStringLiteral("Background Image"), &Options::backimage);
    // This entry and Show Frame Borders are made checkable after creation, so their handlers read
    // the tick; the other colour entries are plain commands.
    mnupanelimage = entry(QStringLiteral("Also use for Right Panel image?"), &Options::mnupanelimage_Click);
    mnupanelimage->setCheckable(true);
    mnutextcol = entry(QStringLiteral("Text Color"), &Options::mnutextcol_Click);
    mnualbtxt = entry(QStringLiteral("Album Name text Size"), &Options::mnualbtxt_Click);
    mnusonglisttxt = entry(QStringLiteral("Tracklist Text Size"), &Options::mnusonglisttxt_Click);
    mnuborders = entry(QStringLiteral("Show Frame Borders"), &Options::mnuborders_Click);
    mnuborders->setCheckable(true);
    // The Button Skin submenu hangs under Colors && Fonts, so it can be built only after mnucolrs
    // exists.
    createSkinMenu();
}

void Options::createCoverSizeMenu() {
    mnucovesz = menus->addMenu(QStringLiteral("Cover Size"));
    // Each screen size gives a Normal and a Large cover size, each with its own gap, which
    // coverPreset writes into the two size boxes.
    struct Preset {
        const char* screen;
        int normalSize, normalGap, largeSize, largeGap;
    };
    static constexpr Preset presets[] = {
        {"Screens at 1024x678", 1500, 120, 2300, 140},
        {"Screens at 1280x1024", 2450, 240, 2450, 240},
        {"Screens at 1440x900", 2100, 160, 3000, 140},
        {"Screens at 1680x1050", 3200, 140, 3800, 120},
    };
    // The lambdas capture the preset by value, so each Normal or Large entry keeps its own two
    // numbers.
    for (const Preset& preset : presets) {
        QMenu* screen = mnucovesz->addMenu(QString::fromLatin1(preset.screen));
        connect(screen->addAction(QStringLiteral("Normal")), &QAction::triggered, this,
                [this, preset] { coverPreset(preset.normalSize, preset.normalGap); });
        connect(screen->addAction(QStringLiteral("Large")), &QAction::triggered, this,
                [this, preset] { coverPreset(preset.largeSize, preset.largeGap); });
    }
    mnuscreenother = mnucovesz->addAction(QStringLiteral("Other Resolution"));
    connect(mnuscreenother, &QAction::triggered, this, &Options::mnuscreenother_Click);
}

// Only the cover-size and gap boxes change here; no settings column is written by this handler.
void Options::coverPreset(int size, int gap) {
    Text1->setText(QString::number(size));
    Text2->setText(QString::number(gap));
    prompts::MsgBox(
        QStringLiteral("Cover art will resize after this window is closed.  You can choose your own cover "
                       "size by experimenting with the manual cover and gap size option"),
        prompts::vbOKOnly, QStringLiteral("Varlow"), this);
}

void Options::mnuscreenother_Click() {
    prompts::MsgBox(
        QStringLiteral("Use the controls on this window (Set Cover Size and Set Gap Between) to create a "
                       "display suitable for your needs - at any time you can reset to default by coming "
                       "back to this menu."),
        prompts::vbOKOnly, QStringLiteral("Varlow"), this);
}

// Both the stored column and form1's autoplay flag change, so the choice takes effect now and is
// kept for the next start.
void Options::mnuautoplay_Click() {
    Data1.boxes.autoPlay = truthText(mnuautoplay->isChecked());
    forms::get<form1>().autoplay = mnuautoplay->isChecked();
}

// The column is written first, then form1 switches its interface straight away with the same tick
// state.
void Options::usewinmed_Click() {
    Data1.boxes.ownInterface = truthText(usewinmed->isChecked());
    forms::get<form1>().useOwnInterface(usewinmed->isChecked());
}

// Not stored: the queue may be edited again at the next start.
void Options::mnupromote_Click() {
    app::jukeedit = mnupromote->isChecked();
}

// The mode the next start begins in; the mode playing now stays.
void Options::startMode(const QString& mode) {
    // Exactly one entry ends up ticked: clicking an already ticked mode unticks it in Qt first,
    // and these lines tick it again.
    mnujuke1->setChecked(mode == settings::startmode::JukeMode);
    mnunorm1->setChecked(mode == settings::startmode::Normal);
    mnushuuf1->setChecked(mode == settings::startmode::Shuffle);
    Data1.boxes.startMode = mode;
}

// The dialog opens on the last colour picked in this window; a cancelled dialog returns no value
// and leaves cd1Colour as it was.
std::optional<QColor> Options::chooseColour() {
    const auto chosen = prompts::ChooseColour(cd1Colour, this);
    if (chosen) cd1Colour = *chosen;
    return chosen;
}

// The panel colour shows at once on the main window's panels and track list; the other
// panel-coloured controls take it when "Save" rebuilds the grid.
void Options::bc() {
    const auto colour = chooseColour();
    // A cancelled dialog changes nothing, neither the stored column nor any control.
    if (!colour) return;
    Data1.boxes.panelColour = colourText(*colour);
    forms::setBackColor(Frame2, *colour);
    forms::setBackColor(Picture1, *colour);
    app::skinloader();
    forms::get<form1>().paintPanels(*colour);
}

// The window colour goes onto this window's two text boxes and Picture2 as well as onto the main
// window.
void Options::bc1() {
    const auto colour = chooseColour();
    if (!colour) return;
    Data1.boxes.backColour = colourText(*colour);
    for (QWidget* control : std::initializer_list<QWidget*>{Text1, Text2, Picture2})
        forms::setBackColor(control, *colour);
    forms::get<form1>().paintWindow(*colour);
}

void Options::mnutextcol_Click() {
    const auto colour = chooseColour();
    if (!colour) return;
    Data1.boxes.textColour = colourText(*colour);
    // Only the main window's text is repainted; no control of this window is recoloured here.
    forms::get<form1>().paintText(*colour);
}

// The size chosen in the font dialog, which opens on Arial at 9 points; the font itself
// is not kept.
std::optional<qreal> Options::chooseFontSize() {
    const auto font = prompts::ChooseFont(QFont(QStringLiteral("Arial"), 9), this);
    if (!font) return std::nullopt;
    return font->pointSizeF();
}

void Options::mnualbtxt_Click() {
    const auto size = chooseFontSize();
    if (!size) return;
    // The size reaches form1 before it is stored through sizeText; a cancelled dialog leaves both
    // unchanged.
    forms::get<form1>().setAlbumNameSize(*size);
    Data1.boxes.captionFontSize = sizeText(*size);
}

void Options::mnusonglisttxt_Click() {
    const auto size = chooseFontSize();
    if (!size) return;
    forms::get<form1>().setTrackListSize(*size);
    Data1.boxes.listFontSize = sizeText(*size);
}

// The picture is stored only once it has been shown.
void Options::backimage() {
    const QString chosen =
        prompts::OpenFile(QString(), QStringLiteral("All image files (*.bmp,*.jpg,*.pcx)|*.BMP;*.JPG;*.PCX|"),
                          shell::programFolder(), this);
    // An empty file name ends the handler with nothing stored or shown.
    if (chosen.isEmpty()) return;
    const auto picture = forms::LoadPicture(chosen);
    // A picture that fails to load leaves the stored background, bgimagepath and both windows as
    // they were; only a warning naming the file appears.
    if (!picture) {
        prompts::MsgBox(
            QStringLiteral("Varlow cannot show the picture \"%1\", so the background was left as it was.")
                .arg(chosen),
            prompts::vbExclamation, app::apptitle, this);
        return;
    }
    // The column and app::bgimagepath get the same path, then this window's preview and form1's
    // background show the same pixmap.
    Data1.boxes.background = chosen;
    app::bgimagepath = chosen;
    Image1->setPixmap(*picture);
    forms::get<form1>().setBackground(*picture);
}
