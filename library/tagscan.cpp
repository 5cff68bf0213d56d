/*
 * Builds the scanner window: seven hidden task panels, the widgets of each task, the tag editor's
 * bindings to the library's Song columns, and the wiring of buttons to their handlers. The
 * constructor creates the panels first, then fills them in a fixed order, connects the editor last
 * and makes the tag component. The window filters events on every panel and on three editor boxes.
 * A panel being shown pulls the shared labels Label2 and Label3 onto itself and resets the
 * remembered colours; each paint then lets paintIfColoursChanged reapply the window's colours. A
 * mouse press on the album, title or artist box runs that box's click handler.
 */
#include "library/tagscan.h"

#include "app/modules.h"
#include "library/coverbatch.h"
#include "library/datacontrol.h"
#include "library/filelistbox.h"
#include "library/scanrules.h"
#include "library/songwriter.h"
#include "platform/forms/builders.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/shell.h"
#include "platform/tags/tagcomponent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTextBrowser>

using forms::newBox;
using forms::newButton;
using forms::newCheck;
using forms::newLabel;
using forms::place;

namespace {

// Makes a task panel at the window's top-left corner at the given size. It stays hidden until an
// opener shows it, so the window never shows two panels at once.
QFrame* newPanel(QWidget* parent, int width, int height) {
    QFrame* panel = forms::newPictureBox(parent);
    place(panel, 0, 0, width, height);
    panel->hide();
    return panel;
}

// A read-only box that shows a line of the scan's progress.
QLineEdit* newStatus(QWidget* parent, const QString& text, int left, int top, int width) {
    // No focus, so tabbing skips the box and the user never gets a caret in a line the scan
    // writes.
    QLineEdit* box = newBox(parent, left, top, width, text);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

// DataControl is parented to the window, so Qt deletes it with the window; the editor binds its
// grid and boxes to it.
tagscan::tagscan() : DBsong(new DataControl(this)) {
    setCaption(QStringLiteral("Varlow Library Database"));
    // 13155 by 7970, the size of the two full-window panels, Picture3 and Picture4.
    setWidth(13155);
    setHeight(7970);

    // Picture3 and Picture4 fill the window, the four small task panels are 9015 by 2695, and
    // Frame4 is 12015 by 9135; each opener sets the window's size for its own task.
    Picture3 = newPanel(this, 13155, 7970);
    genrebox = newPanel(this, 9015, 2695);
    Picture4 = newPanel(this, 13155, 7970);
    Picture5 = newPanel(this, 9015, 2695);
    Picture6 = newPanel(this, 9015, 2695);
    Picture7 = newPanel(this, 9015, 2695);
    Frame4 = newPanel(this, 12015, 9135);
    // Without this filter the window would never see a panel's Show and Paint events, so the
    // shared labels would stay on the last panel and the colours would not be reapplied.
    for (QFrame* panel : {Picture3, genrebox, Picture4, Picture5, Picture6, Picture7, Frame4})
        panel->installEventFilter(this);

    // Both labels start on the window with no size and hidden; placeSharedLabels gives them a
    // parent and a place once a panel that uses them is shown.
    Label2 =
        newLabel(this,
                 QStringLiteral("(Hint: You can add individual tracks by simply dragging and dropping on "
                                "an album cover)"),
                 0, 0, 0, 0);
    Label3 = newLabel(this, QString(), 0, 0, 0, 0);
    Label2->hide();
    Label3->hide();

    // connectEditor must come after the rename, delete and genre pages, because it also connects
    // OKButton, Command12, Command23 and Command24. Before those pages exist the pointers are
    // null, and Qt makes no connection from a null sender.
    createAddPage();
    createScanPage();
    createEditor();
    createCoverPage();
    createRenamePage();
    createDeletePage();
    createGenrePage();
    connectEditor();
    // The tag component is made last, once the editor boxes its read handlers fill exist.
    newTagComponent();
}

tagscan::~tagscan() = default;

void tagscan::createAddPage() {
    // Label2 goes between the path row and Label17: placeSharedLabels puts it at top 1720 on this
    // panel.
    Label11 = newLabel(Picture7, QString(), 120, 60, 8760, 660, true);
    Command21 = newButton(Picture7, QStringLiteral("Rebuild Library"), 120, 780, 2400);
    Label12 = newLabel(Picture7, QStringLiteral("Or..."), 2640, 840, 700, 300);
    textpath2 = newBox(Picture7, 120, 1320, 5800);
    Command22 = newButton(Picture7, QStringLiteral("Browse"), 6040, 1270, 1300);
    Command20 = newButton(Picture7, QStringLiteral("Add to Library"), 7460, 1270, 1440);
    Label17 = newLabel(Picture7, QString(), 120, 2060, 7200, 500, true);
    Command19 = newButton(Picture7, QStringLiteral("Close"), 7460, 2060, 1440);

    connect(Command21, &QPushButton::clicked, this, &tagscan::Command21_Click);
    connect(Command22, &QPushButton::clicked, this, &tagscan::Command22_Click);
    connect(Command20, &QPushButton::clicked, this, &tagscan::Command20_Click);
    connect(Command19, &QPushButton::clicked, this, &tagscan::Command19_Click);
}

void tagscan::createScanPage() {
    Label19 = newLabel(Picture4, QString(), 240, 120, 12660, 780, true);
    Label20 = newLabel(Picture4, QString(), 240, 900, 12660, 1000, true);
    Label25 = newLabel(Picture4, QStringLiteral("Where is your music kept?"), 240, 2040, 8400, 255);
    // Starts on the user's music folder as the shell reports it, so a first scan needs no
    // browsing.
    textpath = newBox(Picture4, 240, 2340, 8400, shell::SpecialFolderPath(shell::CSIDL_MYMUSIC));
    Command10 = newButton(Picture4, QStringLiteral("Browse to Music Folder"), 8760, 2290, 4140);
    Check6 = newCheck(
        Picture4,
        QStringLiteral("Don't File under \"The\" for bands such as \"The Clash\" and \"The Beatles\""), 240,
        2880, 12660);
    Check2 = newCheck(Picture4, QStringLiteral("If no art in Tag then try to grab art from file folder"), 240,
                      3240, 12660);
    cmdSelectFile = newButton(Picture4, QStringLiteral("SCAN"), 240, 3720, 2400, 645);
    // The SCAN button's font is its own font made bold and two points larger.
    QFont bold = cmdSelectFile->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    cmdSelectFile->setFont(bold);
    Text3 = newStatus(Picture4, QStringLiteral("Status: Ready"), 2880, 3720, 10020);
    Text5 = newStatus(Picture4, QStringLiteral("Time Taken"), 2880, 4050, 10020);

    Label26 = newLabel(Picture4, QStringLiteral("Now cataloguing:"), 240, 4560, 6000, 255);
    Label1 = newLabel(Picture4, QStringLiteral("Titles"), 240, 4860, 6000, 255);
    // One line in a strip hardly taller than it: centred, an accent over a capital keeps its top.
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Text9 = newStatus(Picture4, QStringLiteral("Local Images"), 240, 5160, 6000);
    // Lists only picture files with these extensions. Label1, Text9 and File1 show the title, the
    // album and the folder's pictures while the walk runs.
    File1 = new FileListBox(Picture4);
    File1->setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    place(File1, 240, 5520, 6000, 1700);
    File1->setFocusPolicy(Qt::NoFocus);

    Picture9 = forms::newPictureBox(Picture4);
    place(Picture9, 6480, 4560, 6420, 2660);
    // In ObjectMode the gradient's 0 to 1 coordinates are fractions of the widget, so the
    // light-to-dark fade runs over Picture9's full height whatever its size.
    QLinearGradient grey(0, 0, 0, 1);
    grey.setCoordinateMode(QGradient::ObjectMode);
    grey.setColorAt(0, QColor(0xF2, 0xF2, 0xF2));
    grey.setColorAt(1, QColor(0xB8, 0xB8, 0xB8));
    QPalette palette = Picture9->palette();
    // The gradient becomes the Window brush of Picture9's palette; the tips box starts hidden.
    palette.setBrush(QPalette::Window, grey);
    Picture9->setPalette(palette);
    Picture9->hide();
    Label21 = newLabel(Picture9, QStringLiteral("Did you know that you can:"), 180, 120, 6060, 300);
    QFont heading = Label21->font();
    heading.setBold(true);
    Label21->setFont(heading);
    Label22 =
        newLabel(Picture9,
                 QStringLiteral("* Resize the album covers and change the colours and theme via the Settings "
                                "screen"),
                 180, 480, 6060, 660, true);
    Label23 =
        newLabel(Picture9,
                 QStringLiteral("* Replace the built-in Media player interface with that of Windows Media "
                                "Player (Settings screen)"),
                 180, 1200, 6060, 660, true);
    Label24 =
        newLabel(Picture9,
                 QStringLiteral("* Play random in all modes, including from the Jukebox queue (useful at "
                                "parties!) - See the Help files for more advice..."),
                 180, 1920, 6060, 660, true);

    Command8 = newButton(Picture4, QStringLiteral("Done"), 11400, 7320, 1500, 450);

    connect(cmdSelectFile, &QPushButton::clicked, this, &tagscan::cmdSelectFile_Click);
    connect(Command10, &QPushButton::clicked, this, &tagscan::Command10_Click);
    connect(Command8, &QPushButton::clicked, this, &tagscan::Command8_Click);
}

void tagscan::createEditor() {
    grid = new QTableWidget(Picture3);
    place(grid, 120, 120, 12900, 2400);
    // The grid is for choosing a row; editing happens in the boxes below, so the grid's cells
    // cannot be edited in place.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    // Column 0 is the grid's fixed column; the others follow the editor's order.
    DBsong->bindGrid(grid, {QStringLiteral("ID"), QStringLiteral("TrackNo"), QStringLiteral("Album"),
                            QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Genre"),
                            QStringLiteral("Comment"), QStringLiteral("Dated"), QStringLiteral("DisplayName"),
                            QStringLiteral("Path"), QStringLiteral("RootPath"), QStringLiteral("AlbumArt"),
                            QStringLiteral("Rank"), QStringLiteral("Skip")});

    Picture1 = forms::newPictureBox(Picture3);
    place(Picture1, 120, 2640, 8700, 4620);
    Picture2 = forms::newPictureBox(Picture3);
    place(Picture2, 8940, 2640, 4080, 4620);
    createEditorBoxes();

    Label13 = newLabel(Picture2, QStringLiteral("Local Image:"), 120, 60, 1800, 255);
    LocImage = forms::newImage(Picture2);
    place(LocImage, 120, 360, 1800, 1800);
    Label14 = newLabel(Picture2, QStringLiteral("Tag Image:"), 2100, 60, 1800, 255);
    ImgCover = forms::newImage(Picture2);
    place(ImgCover, 2100, 360, 1800, 1800);
    lblnumofpics = newLabel(Picture2, QString(), 2100, 2220, 1800, 255);
    Label15 = newLabel(Picture2, QStringLiteral("(Click Images to Edit them)"), 120, 2580, 3780, 255);

    Command11 = newButton(Picture3, QStringLiteral("Cancel"), 10080, 7380, 1380);
    Command3 = newButton(Picture3, QStringLiteral("Done"), 11640, 7380, 1380);

    // An overlay centred over the editor's boxes. It starts hidden and holds the "please wait"
    // text for tag reads.
    Picture8 = forms::newPictureBox(Picture3);
    place(Picture8, 3600, 3000, 6000, 1200);
    Picture8->setFrameShape(QFrame::Box);
    Label18 = newLabel(Picture8, QStringLiteral("Reading tags - please wait..."), 0, 0, 6000, 1200);
    Label18->setAlignment(Qt::AlignCenter);
    Picture8->hide();
    createPictureMenus();
}

// The boxes that a file's tags and the track's row fill, with their labels.
void tagscan::createEditorBoxes() {
    txtSourceFile = newLabel(Picture1, QString(), 120, 60, 8460, 255);
    // Each label sits 30 twips below its box's top so their texts line up. The label is 900 wide
    // at left 120, and the box starts at 1080.
    auto row = [this](forms::Label*& label, QLineEdit*& box, const char* caption, int top) {
        label = newLabel(Picture1, QString::fromLatin1(caption), 120, top + 30, 900, 255);
        box = newBox(Picture1, 1080, top, 3900);
    };
    row(lblartist, txtArtist, "Artist:", 420);
    row(lblalbum, txtAlbum, "Album:", 800);
    row(lbltitle, txtTitle, "Title:", 1180);
    // Track and Year share the line at 1560: the track box ends at 1780, and the year label and
    // box start at 2400 and 3000.
    lbltracknum = newLabel(Picture1, QStringLiteral("Track:"), 120, 1590, 900, 255);
    txtTrackNum = newBox(Picture1, 1080, 1560, 700);
    lblyear = newLabel(Picture1, QStringLiteral("Year:"), 2400, 1590, 600, 255);
    txtyear = newBox(Picture1, 3000, 1560, 1000);
    row(lblgenre, cboGenre, "Genre:", 1940);
    txtDescription = newBox(Picture1, 1080, 2320, 3900);
    txtDescription->setPlaceholderText(QStringLiteral("Comment"));
    Check1 = newCheck(Picture1, QStringLiteral("Tick if a Multi-artist compilation"), 120, 2740, 5160);
    Check4 = newCheck(Picture1, QStringLiteral("Do not file using leading \"The..\""), 120, 3080, 5160);
    Label4 = newLabel(Picture1, QString(), 120, 3440, 8460, 600, true);
    // Called once the boxes are placed, so each save button lines up with them. For example, the
    // artist box ends at 1080 + 3900 = 4980 and its button starts at 5040.
    createSaveButtons();

    // The right-hand column at 5460 has no labels; each box names its attribute through
    // placeholder text shown while it is empty.
    auto extra = [this](const char* placeholder, int top) {
        QLineEdit* box = newBox(Picture1, 5460, top, 3120);
        box->setPlaceholderText(QString::fromLatin1(placeholder));
        return box;
    };
    txtComposer = extra("Composer", 420);
    txtOriginalArtist = extra("Original artist", 800);
    txtCopyright = extra("Copyright", 1180);
    txtencodedby = extra("Encoded by", 1560);
    txtURL = extra("Web address", 1940);
    txtlyric = new QPlainTextEdit(Picture1);
    place(txtlyric, 5460, 2320, 3120, 700);
    txtlyric->setPlaceholderText(QStringLiteral("Lyrics"));

    // Columns of the row that the editor keeps but does not show.
    auto hidden = [this] {
        QLineEdit* box = newBox(Picture1, 0, 0, 0);
        box->hide();
        return box;
    };
    Combotxt = hidden();
    rootpath = hidden();
    Text6 = hidden();
    Text7 = hidden();
    textimg = hidden();
    Label16 = newLabel(Picture1, QString(), 0, 0, 0, 0);
    Label16->hide();

    // The row takes artist, album and track number as the folder walk files them; the
    // tags keep them as typed.
    const DataControl::Filing asIs;
    // RootPath and AlbumArt each have two boxes bound to them, so both boxes of a pair follow the
    // same column. Album, Artist and TrackNo pass through a scanrules filing function, while the
    // other columns take the box's text unchanged.
    const struct {
        QWidget* box;
        const char* column;
        DataControl::Filing filing;
    } bound[] = {{txtAlbum, "Album", scanrules::filedAlbum},
                 {txtTitle, "Title", asIs},
                 {txtArtist, "Artist", [](const QString& artist) { return scanrules::filedArtist(artist); }},
                 {cboGenre, "Genre", asIs},
                 {txtTrackNum, "TrackNo", scanrules::trackNumber},
                 {txtyear, "Dated", asIs},
                 {txtDescription, "Comment", asIs},
                 {Combotxt, "DisplayName", asIs},
                 {rootpath, "RootPath", asIs},
                 {Text6, "RootPath", asIs},
                 {Text7, "AlbumArt", asIs},
                 {textimg, "AlbumArt", asIs},
                 {txtSourceFile, "Path", asIs},
                 {Label16, "ID", asIs}};
    // Each box is bound to its column with the filing to apply.
    for (const auto& [box, column, filing] : bound)
        DBsong->bind(box, QString::fromLatin1(column), filing);
}

// The save buttons: a picture each, beside the box it saves.
void tagscan::createSaveButtons() {
    // Takes the style's standard save icon, so the buttons show a picture and no text.
    const QIcon save = style()->standardIcon(QStyle::SP_DialogSaveButton);
    auto button = [&](int left, int top) {
        auto* saveButton = new QPushButton(save, QString(), Picture1);
        place(saveButton, left, top, 330, 315);
        return saveButton;
    };
    cmdSaveArtist = button(5040, 420);
    Command15 = button(5040, 800);
    Command16 = button(5040, 1180);
    // The track box ends at 1080 + 700 = 1780 and the year box at 3000 + 1000 = 4000, so their
    // buttons go at 1820 and 4040.
    Command18 = button(1820, 1560);
    Command9 = button(4040, 1560);
    Command17 = button(5040, 1940);
}

void tagscan::connectEditor() {
    // Pairs each button with its handler as a member-function pointer, so the loop below makes
    // every clicked connection the same way.
    const std::pair<QPushButton*, void (tagscan::*)()> buttons[] = {
        {Command15, &tagscan::Command15_Click}, {Command16, &tagscan::Command16_Click},
        {Command17, &tagscan::Command17_Click}, {Command18, &tagscan::Command18_Click},
        {Command9, &tagscan::Command9_Click},   {cmdSaveArtist, &tagscan::cmdSaveArtist_Click},
        {Command3, &tagscan::Command3_Click},   {Command11, &tagscan::Command11_Click},
        {Command12, &tagscan::Command12_Click}, {Command23, &tagscan::Command23_Click},
        {Command24, &tagscan::Command24_Click}, {OKButton, &tagscan::OKButton_Click}};
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, handler);
    // clicked fires only on a user's click or a call to click(), not on setChecked. Setting these
    // boxes from code therefore never runs the filing handlers.
    connect(Check1, &QCheckBox::clicked, this, &tagscan::Check1_Click);
    connect(Check4, &QCheckBox::clicked, this, &tagscan::Check4_Click);
    // textChanged also fires when code sets the text, so filling DisplayName from a row runs
    // Combotxt_Change too.
    connect(Combotxt, &QLineEdit::textChanged, this, &tagscan::Combotxt_Change);
    // The four row and column arguments are dropped, as grid_Click takes none. It also fires when
    // the current row moves by keyboard.
    connect(grid, &QTableWidget::currentCellChanged, this, &tagscan::grid_Click);
    // A line edit has no click signal, so presses on these three boxes reach their handlers
    // through eventFilter. These boxes' Show and Paint events pass through the filter too.
    for (QLineEdit* box : {txtAlbum, txtTitle, txtArtist})
        box->installEventFilter(this);
    // Names the failing column, for example "The track's Title could not be saved in the library."
    connect(DBsong, &DataControl::writeFailed, this, [this](const QString& column) {
        prompts::MsgBox(QStringLiteral("The track's ") + column +
                            QStringLiteral(" could not be saved in the library."),
                        prompts::vbOKOnly | prompts::vbExclamation, app::apptitle, this);
    });
}

void tagscan::createCoverPage() {
    // The cover page's browser, showing the start page for the image search; Back works through
    // its history.
    WebBrowser1 = new QTextBrowser(Frame4);
    place(WebBrowser1, 120, 120, 8000, 8760);
    Labelcoll = newLabel(Frame4, QString(), 8300, 120, 3600, 600, true);
    imagecoll = forms::newImage(Frame4);
    place(imagecoll, 8300, 780, 3600, 3600);
    Command1 = newButton(Frame4, QStringLiteral("Google"), 8300, 4560, 1740);
    Command25 = newButton(Frame4, QStringLiteral("Auto Scan"), 10160, 4560, 1740);
    Command4 = newButton(Frame4, QStringLiteral("Paste from Clipboard"), 8300, 5100, 3600);
    Command5 = newButton(Frame4, QStringLiteral("Browse PC"), 8300, 5640, 3600);
    Command6 = newButton(Frame4, QStringLiteral("<< Back"), 8300, 6180, 3600);
    Command7 = newButton(Frame4, QStringLiteral("Okay"), 8300, 8460, 1740);
    Command2 = newButton(Frame4, QStringLiteral("Cancel"), 10160, 8460, 1740);
    Command1->setToolTip(QStringLiteral("Click here to search for cover on Google!"));
    Command6->setToolTip(QStringLiteral("Click here to search for cover on Google!"));
    Command4->setToolTip(QStringLiteral("Use this button to paste a picture you have just copied"));
    Command5->setToolTip(QStringLiteral("Click here to search for cover on Google!"));

    // "<< Back" can be used while the page has an earlier one to go back to.
    Command6->setEnabled(false);
    connect(WebBrowser1, &QTextBrowser::backwardAvailable, Command6, &QWidget::setEnabled);
    const std::pair<QPushButton*, void (tagscan::*)()> buttons[] = {
        {Command1, &tagscan::Command1_Click},  {Command6, &tagscan::Command6_Click},
        {Command4, &tagscan::Command4_Click},  {Command5, &tagscan::Command5_Click},
        {Command7, &tagscan::Command7_Click},  {Command2, &tagscan::Command2_Click},
        {Command25, &tagscan::Command25_Click}};
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, handler);
}

void tagscan::createRenamePage() {
    Label9 = newLabel(Picture5, QStringLiteral("This action will update the library (not the tags):"), 120,
                      120, 8760, 255);
    Label8 = newLabel(Picture5, QStringLiteral("Album"), 120, 780, 900, 255);
    Text2 = newBox(Picture5, 1080, 750, 7800);
    // The box has no caption of its own; Label35 beside it supplies the text. Label3 and Label2
    // join this panel at tops 420 and 1120.
    Check8 = newCheck(Picture5, QString(), 120, 1500, 300);
    Label35 = newLabel(Picture5,
                       QStringLiteral("Is a Multi-artist compilation (don't add artist name to album name)"),
                       420, 1520, 8460, 255);
    // OKButton is connected in connectEditor; only Cancel is connected here.
    OKButton = newButton(Picture5, QStringLiteral("OK"), 6000, 2040, 1300);
    CancelButton = newButton(Picture5, QStringLiteral("Cancel"), 7500, 2040, 1300);
    connect(CancelButton, &QPushButton::clicked, this, &tagscan::CancelButton_Click);
}

void tagscan::createDeletePage() {
    Label10 =
        newLabel(Picture6, QStringLiteral("Are you certain that you want to delete:"), 120, 120, 8760, 255);
    // Read-only, as it only names what the OK button will delete.
    Text4 = newBox(Picture6, 120, 420, 8760);
    Text4->setReadOnly(true);
    Check5 = newCheck(Picture6, QString(), 120, 1260, 300);
    Label28 = newLabel(Picture6, QStringLiteral("!! Delete from Disk as well !!"), 420, 1280, 8460, 255);
    // Command12 is connected in connectEditor; Label3 is placed at top 800 between the question
    // and the disk check box.
    Command12 = newButton(Picture6, QStringLiteral("OK"), 6000, 2040, 1300);
    Command13 = newButton(Picture6, QStringLiteral("Cancel"), 7500, 2040, 1300);
    connect(Command13, &QPushButton::clicked, this, &tagscan::Command13_Click);
}

void tagscan::createGenrePage() {
    Label31 =
        newLabel(genrebox,
                 QStringLiteral("This action will update the genre for all tracks in this album, but in the "
                                "library only (it will not edit the tags):"),
                 120, 120, 8760, 500, true);
    Label33 = newLabel(genrebox, QStringLiteral("Album:"), 120, 730, 900, 255);
    Label32 = newLabel(genrebox, QStringLiteral("Genre:"), 120, 1130, 900, 255);
    Combo2 = new QComboBox(genrebox);
    // Editable, so the user can type a genre the list does not hold.
    Combo2->setEditable(true);
    place(Combo2, 1080, 1080, 3600, 345);
    Label34 = newLabel(genrebox, QStringLiteral("(choose one from the list or type your own)"), 4800, 1130,
                       4080, 255);
    // Both buttons are connected in connectEditor, which runs after this page is built.
    Command23 = newButton(genrebox, QStringLiteral("OK"), 6000, 2040, 1300);
    Command24 = newButton(genrebox, QStringLiteral("Cancel"), 7500, 2040, 1300);
}

// Label2 and Label3 serve several tasks: whichever panel is shown takes them. The panel
// shown covers the whole window, so its paints stand for the window's; as its opener has
// just coloured it, the window's colours are applied anew at its next paint.
bool tagscan::eventFilter(QObject* watched, QEvent* event) {
    // The Show of an editor box also lands here: no entry in the label table matches a box, so
    // nothing moves, but the colours are still reset.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        placeSharedLabels(static_cast<QWidget*>(watched));
        // Clearing the remembered colours makes the next paint count as a change, so the colours
        // the opener just set give way to the window's.
        paintedColours.clear();
    } else if (event->type() == QEvent::Paint) {
        paintIfColoursChanged();
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == txtAlbum) txtAlbum_Click();
        if (watched == txtTitle) txtTitle_Click();
        if (watched == txtArtist) txtArtist_Click();
    }
    // After any handling here, the event goes on to forms::Form::eventFilter, whose answer decides
    // whether the widget still gets it.
    return forms::Form::eventFilter(watched, event);
}

void tagscan::placeSharedLabels(QWidget* panel) {
    struct Place {
        forms::Label* label;
        QWidget* panel;
        QRect twips; // an empty rectangle: kept on the panel, hidden
    };
    // Panels without entries, such as the editor, scan and cover panels, leave the labels wherever
    // they were. On Picture7, Label3 gets an empty rectangle and is hidden.
    const Place places[] = {
        {Label2, Picture7, {120, 1720, 8760, 300}},  {Label3, Picture7, {}},
        {Label2, Picture5, {1080, 1120, 7800, 255}}, {Label3, Picture5, {120, 420, 8760, 255}},
        {Label3, Picture6, {120, 800, 8760, 255}},   {Label3, genrebox, {1080, 730, 7800, 255}},
    };
    for (const Place& place : places) {
        // An entry is skipped when the label is already on this panel, so showing Picture5 again
        // neither moves nor re-shows its labels.
        if (place.panel != panel || place.label->parentWidget() == panel) continue;
        // Reparenting hides a widget in Qt, so visibility is set again after the move.
        place.label->setParent(panel);
        forms::place(place.label, place.twips.x(), place.twips.y(), place.twips.width(),
                     place.twips.height());
        // For example, showing Picture6 moves Label3 to 120, 800, 8760 by 255 and shows it, while
        // Label2 stays on its previous panel.
        place.label->setVisible(!place.twips.isEmpty());
    }
}

void tagscan::newTagComponent() {
    // Assigning a new component deletes the previous one, and its connections end with it.
    cTags = std::make_unique<tags::TagComponent>();
    // Each signal is forwarded to the matching handler. The window is the context object, so the
    // connections also end when the window is destroyed.
    connect(cTags.get(), &tags::TagComponent::ReadTags, this,
            [this](int index, const QString& name, const QString& type, const QString& value) {
                cTags_ReadTags(index, name, type, value);
            });
    connect(cTags.get(), &tags::TagComponent::ReadBinaryTags, this,
            [this](int index, const QString& name, const QByteArray& picture) {
                cTags_ReadBinaryTags(index, name, picture);
            });
}
