// The settings window: its controls, its opening, and "Save", "OK" and "Cancel".
#include "options/Options.h"

#include "app/form1.h"
#include "app/modules.h"
#include "options/skins.h"
#include "platform/forms/builders.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/twips.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/shell.h"
#include "tables/settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using forms::place;

namespace {

// The number a box holds; nothing when it holds none.
std::optional<int> number(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e9) return std::nullopt;
    return static_cast<int>(std::lround(value));
}

} // namespace

Options::Options() {
    setCaption(QStringLiteral("Varlow Settings"));
    createControls();
    createMenus();
}

Options::~Options() = default;

void Options::createControls() {
    auto* area = new QWidget(this);
    area->setFixedSize(forms::px(9960), forms::px(6840));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    menus = new QMenuBar(this);
    // The menus keep the desktop's colours whatever colour the window takes.
    QPalette standard = QApplication::palette();
    standard.setResolveMask(~QPalette::ResolveMask(0));
    menus->setPalette(standard);
    menus->setAutoFillBackground(true);
    layout->setMenuBar(menus);
    layout->addWidget(area);

    auto button = [this, area](const QString& caption, int left, int top, int width,
                               void (Options::*handler)()) {
        QPushButton* created = forms::newButton(area, caption, left, top, width, 495);
        connect(created, &QPushButton::clicked, this, handler);
        return created;
    };
    // A colour swatch: a picture box that takes clicks, with the label beside it.
    auto swatch = [this, area](forms::Label*& box, forms::Label*& label, const QString& caption, int top,
                               void (Options::*handler)()) {
        box = forms::newLabel(area, QString(), 240, top, 735, 495);
        box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        box->setAutoFillBackground(true);
        label = forms::newLabel(area, caption, 1080, top, 3000, 495, true);
        for (forms::Label* clickable : {box, label})
            connect(clickable, &forms::Label::Click, this, handler);
    };

    Label6 = forms::newLabel(area, QStringLiteral("Set Cover Size:"), 240, 300, 1700, 285);
    Text1 = forms::newBox(area, 1980, 240, 1000, QString(), 345);
    Label7 = forms::newLabel(area, QStringLiteral("Set Gap between:"), 240, 780, 1700, 285);
    Text2 = forms::newBox(area, 1980, 720, 1000, QString(), 345);
    connect(Text1, &QLineEdit::textChanged, this,
            [this](const QString& text) { Data1.boxes.coverSize = text; });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& text) { Data1.boxes.gap = text; });
    Command2 = button(QStringLiteral("OK"), 3120, 240, 900, &Options::Command2_Click);
    forms::setHeight(Command2, 825);

    swatch(Picture1, Label9, QStringLiteral("Click me to change main panel colour"), 1440, &Options::bc);
    swatch(Picture2, Label19, QStringLiteral("Click me to change background colour"), 2100, &Options::bc1);

    Image1 = forms::newImage(area);
    place(Image1, 240, 2760, 3780, 2100);
    Image1->setFrameShape(QFrame::Box);
    Command6 = button(QStringLiteral("Backround Image"), 240, 4980, 3780, &Options::backimage);
    Command5 = button(QStringLiteral("Scan disk for music"), 240, 5640, 1830, &Options::Command5_Click);
    Command4 = button(QStringLiteral("Scan for Cover Art"), 2190, 5640, 1830, &Options::Command4_Click);

    Frame2 = forms::newPictureBox(area);
    place(Frame2, 4260, 120, 5520, 5880);
    Image2 = forms::newImage(Frame2);
    forms::setLeft(Image2, 240);
    forms::setTop(Image2, 240);
    Label5 = forms::newLabel(Frame2, QStringLiteral("Cick this text to change the album name text colour"),
                             240, 0, 5040, 480, true);
    connect(Label5, &forms::Label::Click, this, &Options::mnutextcol_Click);

    Command1 = button(QStringLiteral("Save"), 6600, 6180, 1500, &Options::Command1_Click);
    Command3 = button(QStringLiteral("Cancel"), 8220, 6180, 1500, &Options::Command3_Click);
}

void Options::open() {
    form1& main = forms::get<form1>();
    forms::setBackColor(this, forms::BackColor(main.Frame2));
    const QColor names = (*main.Label1)[0]->palette().color(QPalette::WindowText);
    for (forms::Label* label : {Label6, Label7, Label9, Label19})
        forms::setForeColor(label, names);
    Form_Activate();
    Show(&main);
}

// Each opening binds the row and takes the undo copy once; coming back to the window
// from another window (or from one of its own dialogs) only shows the boxes again.
void Options::Form_Activate() {
    if (!bound) bind();
    formsetup();
}

void Options::bind() {
    bound = true;
    Data1.read = app::readSettings(settings::rowOfOptions());
    Data1.boxes = Data1.read.value_or(settings::Row());
    // Neither the music folder nor the article is the window's; the volume belongs to
    // the main window, which stores it when it closes. None of them is ever written here.
    Data1.boxes.musicFolder = Data1.boxes.article = Data1.boxes.volume = std::nullopt;
    Text1->setText(Data1.boxes.coverSize.value_or(QString()));
    Text2->setText(Data1.boxes.gap.value_or(QString()));
    undo = Data1.boxes;
}

// Ends the binding without writing: what the boxes hold is dropped.
void Options::closeBinding() {
    Data1.read.reset();
}

// Leaves the window without saving: the looks shown at once go back as "Cancel" puts them
// back, and so does the panel look, since the row keeps its own; nothing is written.
void Options::dropChanges() {
    if (bound) {
        reverter();
        if (const auto borders = app::CBool(Data1.read ? Data1.read->borders : std::nullopt))
            *borders ? app::raisedpanels() : app::flatpanels();
    }
    closeBinding();
}

void Options::writeChanges() {
    if (!Data1.read) {
        prompts::MsgBox(QStringLiteral("Varlow could not read the settings, so nothing was saved."),
                        prompts::vbExclamation, app::apptitle, this);
        return;
    }
    app::saveSettings(settings::changed(*Data1.read, Data1.boxes), this, settings::rowOfOptions());
}

QString Options::truthText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The preview never grows past the largest size "OK" allows, which its frame holds: a
// stored size far beyond it would only cost the memory of a picture stretched to it.
void Options::showCoverPreview(int size) {
    size = std::min(size, 5000);
    Image2->resize(forms::px(size), forms::px(size));
    forms::setTop(Label5, size + 340);
}

void Options::formsetup() {
    if (const auto size = number(Text1->text())) showCoverPreview(*size);
    if (const auto logo = forms::LoadPicture(shell::assetPath(QStringLiteral("files/logo.jpg"))))
        Image2->setPixmap(*logo);

    const std::pair<QAction*, std::optional<QString> settings::Row::*> checks[] = {
        {mnuscroll, &settings::Row::noScroll},       {mnubounce, &settings::Row::bounce},
        {mnujukerand, &settings::Row::jukeRandom},   {mnujukeshuff, &settings::Row::jukeShuffle},
        {mnupanelimage, &settings::Row::panelImage}, {mnuplayshuffled, &settings::Row::playlistShuffle},
        {usewinmed, &settings::Row::ownInterface},   {mnuborders, &settings::Row::borders},
        {mnuautoplay, &settings::Row::autoPlay},
    };
    for (const auto& [entry, box] : checks)
        if (const auto checked = app::CBool(Data1.boxes.*box)) entry->setChecked(*checked);
    mnupromote->setChecked(app::jukeedit);
    if (DirExists(shell::assetPath(QStringLiteral("skins/User")))) mnubutuser->setVisible(true);

    // The start mode the boxes hold: after a choice in the menu it is the chosen one.
    const QString mode = Data1.boxes.startMode.value_or(QString());
    mnujuke1->setChecked(mode == settings::startmode::JukeMode);
    mnunorm1->setChecked(mode == settings::startmode::Normal);
    mnushuuf1->setChecked(mode == settings::startmode::Shuffle);

    const QColor panel = app::colourFromText(app::panelcolour);
    const QColor back = app::colourFromText(app::backcolour);
    const QColor text = app::colourFromText(app::textcolour);
    for (QWidget* control : std::initializer_list<QWidget*>{Command1, Command2, Command3, Command5, Command4,
                                                            Command6, Picture1, Text1, Text2})
        forms::setBackColor(control, panel);
    forms::setBackColor(Frame2, back);
    forms::setBackColor(Picture2, back);
    for (QWidget* control : std::initializer_list<QWidget*>{Text1, Text2, Label5})
        forms::setForeColor(control, text);
    Image1->setPixmap(forms::get<form1>().background());
    app::keepTextReadable(this);
}

bool Options::DirExists(const QString& OrigFile) {
    return QFileInfo(OrigFile).isDir();
}

// "OK": keeps the cover size within 1500 to 5000 and shows it; a box without a number
// counts as 0. Nothing is written.
void Options::Command2_Click() {
    const int size = number(Text1->text()).value_or(0);
    if (size < 1500)
        Text1->setText(QStringLiteral("1500"));
    else if (size > 5000)
        Text1->setText(QStringLiteral("5000"));
    showCoverPreview(std::clamp(size, 1500, 5000));
}

// "Save": writes the changed columns as typed (a cover size or gap that is no number
// keeps the stored one) and rebuilds the album grid from the row.
void Options::Command1_Click() {
    app::rippicpath = Data1.boxes.ripPicture.value_or(app::rippicpath);
    if (Data1.read) {
        if (!number(Text1->text())) Data1.boxes.coverSize = Data1.read->coverSize;
        if (!number(Text2->text())) Data1.boxes.gap = Data1.read->gap;
    }
    writeChanges();
    closeBinding();
    forms::get<form1>().libraryChanged();
    forms::Unload(*this);
}

// "Cancel": the undo copy goes back into the boxes and onto the main window; the other
// columns keep what this visit put into them, and the changed columns are written.
void Options::Command3_Click() {
    reverter();
    writeChanges();
    closeBinding();
    forms::Unload(*this);
}

void Options::closeEvent(QCloseEvent* event) {
    event->ignore();
    Command3_Click();
}

void Options::reverter() {
    Text1->setText(undo.coverSize.value_or(QString()));
    Text2->setText(undo.gap.value_or(QString()));
    for (auto box :
         {&settings::Row::background, &settings::Row::panelColour, &settings::Row::backColour,
          &settings::Row::textColour, &settings::Row::listFontSize, &settings::Row::captionFontSize,
          &settings::Row::startMode, &settings::Row::skin, &settings::Row::panelImage})
        Data1.boxes.*box = undo.*box;

    form1& main = forms::get<form1>();
    if (const auto size = number(Text1->text()); size && *size > 0) main.setFirstCoverSize(*size);
    // The background as the grid build shows it: "None" none, "" the program's own.
    const QString background = Data1.boxes.background.value_or(QString());
    if (background == QLatin1String("None")) {
        app::bgimagepath = background;
        main.setBackground(QPixmap());
    } else {
        app::bgimagepath =
            background.isEmpty() ? shell::assetPath(QStringLiteral("files/vis.jpg")) : background;
        main.setBackground(forms::LoadPicture(app::bgimagepath).value_or(QPixmap()));
    }
    main.showRightPanelPicture(app::CBool(Data1.boxes.panelImage).value_or(false));
    skinbuttons();
}
