/*
 * Builds the main window's controls, brings the window up at start-up and closes the program's
 * windows at shut-down. The constructor makes the cover grid, whose control arrays grow further
 * elements from a designed element 0 through a factory that repeats its wiring; the button strip
 * of paired pictures; the right-hand player panel; and the pop-up menus, each entry connected to
 * its handler. Form_Load then finds or makes the library, sizes the panels to the primary screen,
 * reads the start mode and fills the playlists, album list, grid and letter bar in that order,
 * leading into the first-run dialog when the library holds no track. Form_Unload saves the volume,
 * stops the seek-bar timer and unloads the other windows.
 */
#include "app/form1.h"

#include "app/modules.h"
#include "controls/designvalues.h"
#include "controls/fader.h"
#include "controls/slider.h"
#include "library/tagscan.h"
#include "platform/forms/controls.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/menuarray.h"
#include "platform/forms/twips.h"
#include "platform/media/defaultbackend.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "platform/random/random.h"
#include "tables/song.h"
#include "windows/DialogStart.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <unistd.h>

using forms::place;

namespace {

// The whole screen, not its available area, since the window covers it all; 1024 by 768 stands in
// when Qt reports no primary screen.
QSize screenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

// One line in a small window of its own in the middle of the screen, painted before this
// returns (after a second at most), and gone with the window: for a long step taken before
// the main window is shown.
std::unique_ptr<QLabel> showNotice(const QString& text) {
    auto notice = std::make_unique<QLabel>(text);
    // A splash-screen window has no frame or title bar, so the label alone shows.
    notice->setWindowFlags(Qt::SplashScreen);
    notice->setTextFormat(Qt::PlainText);
    notice->setMargin(24);
    notice->adjustSize();
    // Centres the label: on a 1920 by 1080 screen the screen's centre is (959, 539), and a 200 by
    // 70 label's own centre is (99, 34), so it moves to (860, 505).
    notice->move(QRect(QPoint(), screenSize()).center() - notice->rect().center());
    notice->show();
    QElapsedTimer waited;
    waited.start();
    // The window system must expose the window before anything painted shows; without this wait
    // the label could stay blank through the long step. Events are handled in 10 ms slices with
    // user input left out, so no click reaches the program in this nested loop.
    while (!notice->windowHandle()->isExposed() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    // repaint paints at once rather than queuing; the last processEvents hands the result to the
    // window system before the caller's long step blocks the thread.
    notice->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The caller holds the pointer for the length of its step; destroying it deletes the label and
    // so closes its window.
    return notice;
}

} // namespace

form1::form1() {
    app::initcontrols();
    createControls();
}

form1::~form1() = default;

// A control whose mouse moves are raised also when no button is down.
template <typename Control> Control* tracked(Control* control) {
    control->setMouseTracking(true);
    return control;
}

// The player and jukebox are made last, after media1, Timer2 and the hidden lists and labels they
// may use already exist.
void form1::createControls() {
    createGrid();
    createButtons();
    createRightPanel();
    createMenus();
    // Not started here; Form_Unload stops it.
    Timer2 = new QTimer(this);
    Timer2->setInterval(500);
    media1 = new media::Player(media::createBackend(), this);
    shufflist = new forms::ListBox(this);
    shufflist->hide();
    Artistcount = new forms::ListBox(this);
    Artistcount->hide();
    artist2 = new forms::ListBox(this);
    artist2->hide();
    // The hidden labels hold flags as caption text, both starting as "False".
    Label2 = forms::newLabel(this, QStringLiteral("False"));
    Label2->hide();
    Label3 = forms::newLabel(this, QStringLiteral("False"));
    Label3->hide();
    createPlayer();
    createJukebox();
}

// The grid panel with the designed element 0 of the cover, caption and shadow arrays,
// and the letter bar.
void form1::createGrid() {
    Picture1 = forms::newPictureBox(this);
    Image6 = tracked(forms::newImage(Picture1));
    Image6->setObjectName(QStringLiteral("Image6"));
    connect(Image6, &forms::Image::MouseMove, this, &form1::Image6_MouseMove);

    auto makeShadow = [](QWidget* parent) {
        auto* shadow = new QFrame(parent);
        shadow->setAutoFillBackground(true);
        forms::setBackColor(shadow, Qt::black);
        return shadow;
    };
    // The factory runs before the array knows the new control, element 0 included, so each handler
    // looks the index up with indexOf when the event comes rather than capturing it when the
    // control is made.
    auto makeCover = [this](QWidget* parent) {
        forms::Image* cover = tracked(forms::newImage(parent));
        auto index = [cover] { return forms::ControlArray<forms::Image>::indexOf(cover); };
        connect(cover, &forms::Image::MouseDown, this,
                [this, index](int Button) { Image1_MouseDown(index(), Button); });
        connect(cover, &forms::Image::MouseMove, this, [this, index] { Image1_MouseMove(index()); });
        cover->setAcceptDrops(true);
        connect(cover, &forms::Image::OLEDragDrop, this,
                [this, index](const QStringList& files) { Image1_OLEDragDrop(index(), files); });
        return cover;
    };
    auto makeCaption = [this](QWidget* parent) {
        forms::Label* caption = forms::newLabel(parent, QString());
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // A long name wraps within the cover's width, as the old fixed-size labels did.
        caption->setWordWrap(true);
        tracked(caption);
        connect(caption, &forms::Label::MouseMove, this,
                [this, caption] { Label1_MouseMove(forms::ControlArray<forms::Label>::indexOf(caption)); });
        return caption;
    };
    QFrame* shadow = makeShadow(Picture1);
    shadow->setObjectName(QStringLiteral("Shape2"));
    // The array keeps element 0 and calls makeShadow for each further shadow, so every shadow gets
    // the same black fill.
    Shape2 = std::make_unique<forms::ControlArray<QFrame>>(shadow, makeShadow);
    forms::Image* cover = makeCover(Picture1);
    cover->setObjectName(QStringLiteral("Image1"));
    // LoadPicture yields nothing when the file is missing or unreadable; the cover then stays
    // without a picture.
    if (const auto empty = forms::LoadPicture(shell::assetPath(QStringLiteral("files/case.jpg"))))
        cover->setPixmap(*empty);
    Image1 = std::make_unique<forms::ControlArray<forms::Image>>(cover, makeCover);
    forms::Label* caption = makeCaption(Picture1);
    caption->setObjectName(QStringLiteral("Label1"));
    // Sizes are in twips: at 96 dots per inch a pixel is 1440 / 96 = 15 twips, so 2300 twips, the
    // default thumbsize, is about 153 pixels.
    forms::place(caption, 0, 0, 2300, 480);
    Label1 = std::make_unique<forms::ControlArray<forms::Label>>(caption, makeCaption);

    Label6 = forms::newLabel(Picture1, QString());
    Label6->setObjectName(QStringLiteral("Label6"));
    // The strip runs along the top of the grid; the letter bar lies in the same place but starts
    // hidden.
    forms::place(Label6, 0, 0, 10000, 495);
    tracked(Label6);
    connect(Label6, &forms::Label::MouseMove, this, &form1::Label6_MouseMove);

    letterbar = forms::newPictureBox(Picture1);
    forms::place(letterbar, 0, 15, 10680, 465);
    letterbar->hide();
    auto makeLetter = [this](QWidget* parent) {
        forms::Label* letter = forms::newLabel(parent, QString());
        letter->setAlignment(Qt::AlignCenter);
        tracked(letter);
        auto index = [letter] { return forms::ControlArray<forms::Label>::indexOf(letter); };
        connect(letter, &forms::Label::Click, this, [this, index] { Charlabel_Click(index()); });
        connect(letter, &forms::Label::MouseMove, this, [this, index] { Charlabel_MouseMove(index()); });
        return letter;
    };
    // Element 0 of the letter array is the "#" entry, made here with the Verdana bold font; the
    // letter entries are grown from it by makeLetter.
    forms::Label* hash = makeLetter(letterbar);
    hash->setObjectName(QStringLiteral("Charlabel"));
    hash->setCaption(QStringLiteral("#"));
    QFont verdana(QStringLiteral("Verdana"), 12);
    verdana.setBold(true);
    hash->setFont(verdana);
    forms::place(hash, 60, 60, 390, 345);
    Charlabel = std::make_unique<forms::ControlArray<forms::Label>>(hash, makeLetter);
}

// The button strip: each button is a pair, the "up" picture lying over its "down"
// picture, which shows and takes the click while the mouse is over the button.
void form1::createButtons() {
    Picture2 = forms::newPictureBox(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    forms::place(Picture2, 200, 0, 10000, 780);
    tracked(Picture2);
    connect(Picture2, &forms::PictureBox::MouseMove, this, &form1::Picture2_MouseMove);
    // Every strip picture is 450 twips tall; only its position and width differ.
    auto picture = [this](const char* name, int left, int top, int width) {
        forms::Image* image = tracked(forms::newImage(Picture2));
        image->setObjectName(QString::fromLatin1(name));
        forms::place(image, left, top, width, 450);
        return image;
    };
    // Pictures are made in pairs, each "down" picture before its "up" partner: in Qt a later
    // sibling lies above an earlier one, so the "up" picture covers the "down" one.
    Image5 = picture("Image5", 240, 180, 2250);
    Image12 = picture("Image12", 240, 0, 2250);
    Image4 = picture("Image4", 2700, 180, 2250);
    Image13 = picture("Image13", 2700, 0, 2250);
    Image10 = picture("Image10", 5160, 180, 450);
    Image11 = picture("Image11", 5160, 60, 450);
    Image2 = picture("Image2", 11640, 300, 1125);
    Image7 = picture("Image7", 11640, 240, 1125);
    Image3 = picture("Image3", 12960, 180, 1125);
    Image8 = picture("Image8", 12960, 300, 1125);
    Image2->setToolTip(QStringLiteral("Or use \"<\"  Key"));
    Image3->setToolTip(QStringLiteral("Or use \">\" Key"));
    // The page-turning "down" pictures start hidden, unlike the other "down" pictures, which wait
    // under their "up" partner.
    Image2->hide();
    Image3->hide();
    connect(Image2, &forms::Image::Click, this, &form1::Image2_Click);
    connect(Image3, &forms::Image::Click, this, &form1::Image3_Click);
    connect(Image4, &forms::Image::Click, this, &form1::Image4_Click);
    connect(Image5, &forms::Image::Click, this, &form1::Image5_Click);
    connect(Image10, &forms::Image::Click, this, &form1::Image10_Click);
    connect(Image7, &forms::Image::MouseMove, this, &form1::Image7_MouseMove);
    connect(Image8, &forms::Image::MouseMove, this, &form1::Image8_MouseMove);
    // An "up" picture without a handler of its own gives way to its "down" picture.
    for (forms::Image* up : {Image11, Image12, Image13})
        connect(up, &forms::Image::MouseMove, up, &QWidget::hide);
}

void form1::createRightPanel() {
    Frame2 = forms::newPictureBox(this);
    forms::place(Frame2, 0, -100, 3900, 9000);
    Image9 = forms::newImage(Frame2);
    // The picture is taller than any frame layoutToScreen makes on common screens (a 1080-pixel
    // screen is 16200 twips at 15 a pixel); the frame clips it, so it fills the frame's height.
    forms::place(Image9, 0, 0, 3900, 20000);

    Picture3 = forms::newPictureBox(Frame2);
    forms::place(Picture3, 120, 360, 3735, 840);
    // The transport symbols, drawn from the symbol characters of the system's fonts.
    auto transport = [this](const char16_t* symbol, const char* tip, int left) {
        auto* button = new QPushButton(QString::fromUtf16(symbol), Picture3);
        button->setToolTip(QString::fromLatin1(tip));
        QFont font = button->font();
        font.setPointSize(12);
        font.setBold(true);
        button->setFont(font);
        forms::place(button, left, 420, 375, 315);
        return button;
    };
    // Each button is 375 twips wide and the lefts step by 420 (240, 660, 1080, 1500), leaving a
    // 45-twip gap between buttons.
    Command1 = transport(u"\u25B6", "Play", 240);
    Command2 = transport(u"\u2759\u2759", "Pause", 660);
    Command4 = transport(u"\u25A0", "Stop", 1080);
    Command3 = transport(u"\u25B8\u2759", "Skip", 1500);
    // Each control takes its saved design values before it is placed.
    Slider1 = new Slider(Picture3);
    Slider1->ReadProperties(controls::form1Slider1Properties());
    place(Slider1, 0, 0, 3735, 300);
    Fader1 = new Fader(Picture3);
    Fader1->ReadProperties(controls::form1Fader1Properties());
    place(Fader1, 2040, 420, 1350, 330);
    Fader1->setToolTip(QStringLiteral("Volume"));
    Shape3 = forms::newPictureBox(Picture3);
    forms::place(Shape3, 0, 0, 0, 0);

    ImagePic = forms::newImage(Frame2);
    forms::place(ImagePic, 390, 1320, 3195, 3195);
    ImagePic->setToolTip(QStringLiteral("Click Here to skip current track"));
    ImageBank1 = forms::newImage(this);
    ImageBank1->hide();
    // The stand-by cover waits in a hidden image; a missing file leaves it empty.
    if (const auto standBy = forms::LoadPicture(shell::assetPath(QStringLiteral("files/NoCover.jpg"))))
        ImageBank1->setPixmap(*standBy);

    LblPlaying = forms::newLabel(Frame2, QStringLiteral("Click on an Album to start..."));
    forms::place(LblPlaying, 120, 4600, 3735, 540);
    LblPlaying->setAlignment(Qt::AlignCenter);
    // A long name stays inside its own area, clear of the genre banner below it.
    LblPlaying->setFitted(true);

    Label4 = forms::newLabel(Frame2, QStringLiteral("Showing: ALL Albums"));
    forms::place(Label4, 120, 5180, 3735, 300);
    Label4->setToolTip(QStringLiteral("Click to Select Genres!"));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setObjectName(QStringLiteral("Label4"));
    tracked(Label4);
    connect(Label4, &forms::Label::Click, this, &form1::Label4_Click);
    // The banner shows a frame while a mouse button, whichever, is down on it.
    connect(Label4, &forms::Label::MouseDown, this, [this] { Label4->setFrameShape(QFrame::Box); });
    connect(Label4, &forms::Label::MouseUp, this, [this] { Label4->setFrameShape(QFrame::NoFrame); });

    SongsTidy = new forms::ListBox(Frame2);
    place(SongsTidy, 120, 5560, 3735, 2000);
    // Keys belong to the window (paging and letters), not to the track list.
    SongsTidy->setFocusPolicy(Qt::NoFocus);
    connect(SongsTidy, &forms::ListBox::MouseDown, this, &form1::SongsTidy_MouseDown);
}

// The window has no menu bar: every menu is a pop-up, each entry connected to its handler.
void form1::createMenus() {
    mnujbgenre = new QMenu(this);
    // Element 0 of the genre menu is "All Albums"; mnuglist_Click receives the index of the entry
    // chosen.
    mnuglist = new forms::MenuArray(mnujbgenre, QStringLiteral("All Albums"), nullptr, this);
    connect(mnuglist, &forms::MenuArray::Click, this, &form1::mnuglist_Click);

    mnuset = new QMenu(this);
    mnuOpt = mnuset->addAction(QStringLiteral("Settings"));
    connect(mnuOpt, &QAction::triggered, this, &form1::mnuOpt_Click);
    mnusearch = mnuset->addAction(QStringLiteral("Search"));
    connect(mnusearch, &QAction::triggered, this, &form1::mnusearch_Click);
    mnuaddnew = mnuset->addAction(QStringLiteral("Add new Music"));
    connect(mnuaddnew, &QAction::triggered, this, &form1::mnuaddnew_Click);
    // In a Qt menu text a single "&" marks the next letter as a shortcut; "&&" shows one
    // ampersand.
    mnurip = mnuset->addAction(QStringLiteral("Rip CD && Add to Library"));
    connect(mnurip, &QAction::triggered, this, &form1::mnurip_Click);
    mnustats = mnuset->addAction(QStringLiteral("Statistics"));
    connect(mnustats, &QAction::triggered, this, &form1::mnustats_Click);
    mnuhelp = mnuset->addAction(QStringLiteral("Help"));
    connect(mnuhelp, &QAction::triggered, this, &form1::mnuhelp_Click);

    mnumode = new QMenu(QStringLiteral("mode"), this);
    mnunormal = mnumode->addAction(QStringLiteral("Normal Play"));
    connect(mnunormal, &QAction::triggered, this, &form1::mnunormal_Click);
    mnujukebox = mnumode->addAction(QStringLiteral("Jukebox Mode"));
    connect(mnujukebox, &QAction::triggered, this, &form1::mnujukebox_Click);
    mnushuff = mnumode->addAction(QStringLiteral("Shuffle All"));
    connect(mnushuff, &QAction::triggered, this, &form1::mnushuff_Click);
    // A submenu of the mode menu; createPlaylistMenus adds an entry per playlist to the playlist
    // menus.
    mnuplaylist = mnumode->addMenu(QStringLiteral("Playlist"));
    mnutop100 = mnuplaylist->addAction(QStringLiteral("Play Top 100 Songs"));
    connect(mnutop100, &QAction::triggered, this, &form1::mnutop100_Click);
    mnugenreplay = mnumode->addAction(QStringLiteral("Play from genre"));
    connect(mnugenreplay, &QAction::triggered, this, &form1::mnugenreplay_Click);

    mnumain = new QMenu(this);
    mnult = mnumain->addAction(QStringLiteral("List Tracks"));
    connect(mnult, &QAction::triggered, this, &form1::mnult_Click);
    mnuplayshuff = mnumain->addAction(QStringLiteral("Play this album shuffled"));
    connect(mnuplayshuff, &QAction::triggered, this, &form1::mnuplayshuff_Click);
    muncover = mnumain->addAction(QStringLiteral("Get Cover Art"));
    connect(muncover, &QAction::triggered, this, &form1::muncover_Click);
    mnualbumtags = mnumain->addAction(QStringLiteral("Edit Tags"));
    connect(mnualbumtags, &QAction::triggered, this, &form1::mnualbumtags_Click);
    mnuskip = mnumain->addAction(QStringLiteral("Skip this Album in Shuffle Mode"));
    // Qt toggles the check mark before triggered is emitted, so the handler sees the new state.
    mnuskip->setCheckable(true);
    connect(mnuskip, &QAction::triggered, this, &form1::mnuskip_Click);
    mnuexp = mnumain->addAction(QStringLiteral("Explore Folder"));
    connect(mnuexp, &QAction::triggered, this, &form1::mnuexp_Click);
    mnuren = mnumain->addAction(QStringLiteral("Rename Album"));
    connect(mnuren, &QAction::triggered, this, &form1::mnuren_Click);
    mnugenre = mnumain->addAction(QStringLiteral("Update Genre"));
    connect(mnugenre, &QAction::triggered, this, &form1::mnugenre_Click);
    mnudelalb = mnumain->addAction(QStringLiteral("Delete Album"));
    connect(mnudelalb, &QAction::triggered, this, &form1::mnudelalb_Click);
    // Both build their menus elsewhere and run after the main menus exist.
    createTrackListMenus();
    createPlaylistMenus();
}

void form1::Form_Load() {
    vbrandom::Randomize();
    // The defaults come first: readStartMode below may replace Mode from the saved settings.
    genre = app::noGenreFilter;
    Mode = app::mode::Normal;
    app::apptitle = QStringLiteral("Varlow");
    noscroll = true;
    // The transport buttons show the player's state from the first paint: with nothing
    // playing, there is nothing to pause or stop.
    showPlayState(media1->playState());

    // findLibrary sets app::dbpathvar, the library's path, before any step below reads the
    // library.
    findLibrary();
    layoutToScreen();
    if (const auto logo = forms::LoadPicture(shell::assetPath(QStringLiteral("files/logo.jpg"))))
        ImagePic->setPixmap(*logo);
    albumshuff = false;
    // A saved jukebox start mode switches over through the menu's own handler, before the grid is
    // built.
    readStartMode();
    firstthumbs = true;
    app::jukeedit = true;

    // The playlists are loaded before their menus are refreshed, then the album list, the grid and
    // the letter bar follow in that order.
    playlistsload();
    playlistMenuRefresh();
    albumlister();
    Thumbs();
    display();
    loadletter();

    // libraryEmpty is false when the library cannot be opened, so a failed open does not start the
    // first-run dialog.
    if (libraryEmpty())
        firstRun();

    if (!screenHasRoomForBanner())
        Label4->hide();
}

// Finds the library in the data folder, making it from the template beside the program
// on the first start. An existing file is never replaced. What went wrong is told as it
// happened: the folder that could not be made, not the file then missing from it.
void form1::findLibrary() {
    // The library lives at Varlow/tracks.dat in the common documents folder.
    const QString folder = app::SpecialFolderPath(shell::CSIDL_COMMON_DOCUMENTS) + QStringLiteral("/Varlow");
    const QString library = folder + QStringLiteral("/tracks.dat");
    app::dbpathvar = library;

    QString error;
    if (!QFileInfo::exists(library)) error = makeLibrary(folder, library);
    if (error.isEmpty()) {
        // Bringing a large library up to date takes seconds, with no window shown yet.
        const auto notice = db::Database::NeedsUpgrade(library)
                                ? showNotice(QStringLiteral("Bringing the library up to date..."))
                                : nullptr;
        // The connection is dropped at once: this call only brings the file up to date and checks
        // it, and any failure lands in error.
        db::Database::OpenDatabase(library, &error);
    }
    // The program goes on after the message, with the library path and the reason shown.
    if (!error.isEmpty())
        prompts::MsgBox(QStringLiteral("Varlow could not open its music library:\n\n") + library +
                            QStringLiteral("\n\n") + error,
                        prompts::vbExclamation, app::apptitle, this);
}

// Makes the data folder and a new library in it; why it could not, or "" when it did.
QString form1::makeLibrary(const QString& folder, const QString& library) {
    // Builds a message such as "Cannot create the folder /data/Varlow: permission denied." from
    // the system's text for the error code, in lower case.
    auto cannot = [](const QString& what, const QString& path, int code) {
        return QStringLiteral("Cannot %1 %2: %3.")
            .arg(what, path, QString::fromStdString(std::generic_category().message(code)).toLower());
    };
    std::error_code failure;
    // Missing parent folders are made too; an existing folder is not an error.
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), failure);
    if (failure) return cannot(QStringLiteral("create the folder"), folder, failure.value());
    // Checked here so that a folder without write permission is reported as the folder, with errno
    // from access, not as a later failed copy.
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return cannot(QStringLiteral("write in the folder"), folder, errno);

    // QFile::copy does not overwrite an existing file; the copy is then set readable and writable
    // by its owner and read-only for everyone else.
    if (QFile::copy(shell::assetPath(QStringLiteral("tracks.dat")), library)) {
        QFile::setPermissions(library,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        // Opening the copy proves the template is a usable library; otherwise the code falls
        // through to build a new one.
        if (db::Database::OpenDatabase(library)) return QString();
    }
    // A missing or damaged template: the file we just made is ours to replace.
    QFile::remove(library);
    QString error;
    return db::createLibrary(library, &error) ? QString() : error;
}

// The window covers the screen in twips. On a 1920 by 1080 screen at 15 twips a pixel, W = 28800
// and H = 16200: the frame starts at 24800, and the grid runs from 200 for 24400 twips, ending 200
// before the frame, and is 14000 tall.
void form1::layoutToScreen() {
    const QSize screen = screenSize();
    setWidth(forms::twips(screen.width()));
    setHeight(forms::twips(screen.height()));
    setLeft(0);
    setTop(0);
    const int W = Width();
    const int H = Height();

    forms::setLeft(Frame2, W - 4000);
    forms::setTop(Frame2, -100);
    forms::setHeight(Frame2, H);
    forms::setLeft(Picture1, 200);
    forms::setWidth(Picture1, W - 4400);
    forms::setTop(Picture1, 200);
    forms::setHeight(Picture1, H - 2200);
    place(Image6, 0, 0, W - 4400, H - 2200);
    forms::setLeft(Picture2, 200);
    forms::setWidth(Picture2, W - 4400);
    // The strip sits 400 twips under the grid: 14000 + 400 = 14400 in the example above.
    forms::setTop(Picture2, forms::Height(Picture1) + 400);
    const int strip = forms::Width(Picture2);
    // The page buttons keep to the strip's right end: with a strip 24400 wide, forward sits at
    // 22900 and back at 21600.
    forms::setLeft(Image3, strip - 1500);
    forms::setLeft(Image2, strip - 2800);
    forms::setLeft(Image8, strip - 1500);
    forms::setLeft(Image7, strip - 2800);
    // One top for all, so each "up" picture lies exactly over its "down" partner, whatever tops
    // the pictures were made with.
    for (QLabel* button : {Image12, Image13, Image4, Image5, Image2, Image11, Image10, Image3, Image8, Image7})
        forms::setTop(button, 160);
    // The track list reaches down to 800 twips above the frame's foot: with a frame 16200 tall and
    // the list's top at 5560, it is 9840 tall.
    forms::setHeight(SongsTidy, forms::Height(Frame2) - forms::Top(SongsTidy) - 800);
}

void form1::readStartMode() {
    const auto stored = app::readSettings();
    // No stored settings leaves the Normal mode set by Form_Load.
    if (!stored) return;
    if (stored->startMode) Mode = *stored->startMode;
    if (Mode == settings::startmode::JukeMode) mnujukebox_Click();
}

// A recordset at EOF as it opens has no rows: the test reads one row, not the library.
bool form1::libraryEmpty() const {
    auto library = app::openLibrary();
    auto rows = library ? library->OpenRecordset(songs::everyRow()) : nullptr;
    // A missing library or recordset counts as not empty.
    return rows && rows->eof();
}

// An empty library: greet the user and lead into the scanner, then fit the covers to
// the screen and rebuild the grid from what the scanner found.
void form1::firstRun() {
    X = 1;
    forms::get<tagscan>().Command8->setEnabled(false);
    forms::get<DialogStart>().ShowModal(this);
    app::screenfit();
    unloader();
}

// Cancel is never set, so closing is never refused.
void form1::Form_Unload(int& Cancel) {
    (void)Cancel;
    app::saveSettings({{settings::column::volume, media1->volume()}}, this, settings::rowAtShutDown());
    // Stopped before the windows are unloaded, so no tick runs while they close.
    Timer2->stop();
    UnloadAll(hWnd());
}

// The window whose handle is given is skipped, so the caller is not unloaded from within its own
// call.
void form1::UnloadAll(quintptr CallingWindowHandle) {
    for (forms::Form* window : forms::loadedForms())
        if (window->hWnd() != CallingWindowHandle)
            forms::Unload(*window);
}

// Disabling a Qt widget disables its children, so the covers, the letter bar and the strip's
// buttons all stop taking input.
void form1::lockLibrary(bool locked) {
    Picture1->setEnabled(!locked);
    Picture2->setEnabled(!locked);
}
