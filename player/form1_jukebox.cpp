#include "app/form1.h"

#include "app/modules.h"
#include "platform/forms/controls.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/twips.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "platform/random/random.h"
#include "player/playermodule.h"
#include "tables/song.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

// The jukebox: a queue of tracks that plays from its head while the user adds more.
// The queue is two lists kept in step, the texts shown (Jukelist) and the files
// (jukepathlist); entry 0 is the track playing. Each entry shown also carries whether the
// random refill added it, so that a real title containing "Varlow" is still counted, and
// a number of its own, by which the queue's menu finds the entry it was opened on.

namespace {

constexpr int randomRefillRole = Qt::UserRole;
constexpr int entryNumberRole = Qt::UserRole + 1;
// The queue takes this much of the grid's height for as long as the jukebox lasts.
constexpr int queueSpace = 2420;

// Moves entry `from` of a list to `to`, with everything the entry carries.
void moveEntry(forms::ListBox* list, int from, int to) {
    if (QListWidgetItem* entry = list->takeItem(from)) list->insertItem(to, entry);
}

int screenWidthInPixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

} // namespace

void form1::createJukebox() {
    Jukelist = new forms::ListBox(this);
    forms::setBackColor(Jukelist, forms::colourFromNumber(0));
    forms::setForeColor(Jukelist, forms::colourFromNumber(0xFFFFFF));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(9.75);
    arial.setBold(true);
    Jukelist->setFont(arial);
    forms::setHeight(Jukelist, 2220);
    // Keys belong to the window (paging and letters), not to the queue.
    Jukelist->setFocusPolicy(Qt::NoFocus);
    connect(Jukelist, &forms::ListBox::MouseDown, this, &form1::Jukelist_MouseDown);
    Jukelist->hide();
    jukepathlist = new forms::ListBox(this);
    jukepathlist->hide();

    jukepic = forms::newImage(this);
    connect(jukepic, &forms::Image::Click, this, &form1::jukepic_Click);
    forms::place(jukepic, 0, 0, 2220, 2220);
    jukepic->setToolTip(QStringLiteral("Click to skip track"));
    jukepic->setPixmap(ImageBank1->pixmap());
    jukepic->hide();

    Label8 = forms::newLabel(this, QString());
    Label8->hide();

    mnujuke = new QMenu(this);
    mnutop = mnujuke->addAction(QStringLiteral("Move to Top of List"));
    mnujbdel = mnujuke->addAction(QStringLiteral("Delete from List"));
    connect(mnutop, &QAction::triggered, this, &form1::mnutop_Click);
    connect(mnujbdel, &QAction::triggered, this, &form1::mnujbdel_Click);
}

bool form1::isRandomRefill(int index) const {
    const QListWidgetItem* entry = Jukelist->item(index);
    return entry && entry->data(randomRefillRole).toBool();
}

void form1::removeFromQueue(int index) {
    Jukelist->RemoveItem(index);
    jukepathlist->RemoveItem(index);
}

void form1::selectQueueHead() {
    Jukelist->setListIndex(0);
    jukepathlist->setListIndex(0);
}

void form1::queueTrack(const QString& text, const QString& path, bool randomRefill) {
    Jukelist->AddItem(text);
    QListWidgetItem* entry = Jukelist->item(Jukelist->ListCount() - 1);
    entry->setData(randomRefillRole, randomRefill);
    entry->setData(entryNumberRole, ++queuedEntries);
    jukepathlist->AddItem(path);
    if (Jukelist->ListCount() != 1) return;
    selectQueueHead();
    Jukeplayer();
}

void form1::queueListedTrack() {
    const QString title = SongsTidy->Text();
    if (SongsTidy->ListCount() == 0 || title == Label8->Caption()) return;
    const auto path = trackPath(LblPlaying->Caption(), title);
    // A track no longer in the library is not queued at all: the two lists stay in step.
    if (!path) return;
    Label8->setCaption(title);
    queueTrack(entryLine(title, LblPlaying->Caption()), *path);
}

// Plays the selected file of the queue. A file that has left the library, or whose cover
// cannot be read, still plays, with the stand-by cover: the queue never stalls on its head.
void form1::Jukeplayer() {
    const QString path = jukepathlist->Text();
    if (path.isEmpty()) return;
    auto library = app::openLibrary();
    auto row = library ? library->OpenRecordset(songs::trackCover(path)) : nullptr;
    showCover(jukepic, row && !row->eof() ? row->text(0) : songs::noPicture);
    // A new URL starts playing by itself.
    media1->setURL(path);
}

void form1::jukeskip() {
    const int count = Jukelist->ListCount();
    if (count > 0 && (isRandomRefill(0) || count == 1)) {
        // Ended early, the track moves on as at any end (count, removal, refill).
        seekToEnd();
        return;
    }
    media1->stop();
    app::positionToSeekBar();
    removeFromQueue(0);
    selectQueueHead();
    Jukeplayer();
}

void form1::JukeBoxshuffle() {
    const int count = Jukelist->ListCount();
    if (count <= 1) return;
    const int r = static_cast<int>(vbrandom::Rnd() * count);
    moveEntry(Jukelist, r, 0);
    moveEntry(jukepathlist, r, 0);
}

// What follows the end of a queue entry; false when there is no entry to follow. An
// entry passed over (its file cannot be played) is not counted, and a random entry that
// could not be played is not followed by another, so a library of dead files cannot keep
// the refill going.
bool form1::jukeboxTrackEnded(TrackEnd how) {
    Label8->setCaption(QString());
    if (Jukelist->ListCount() == 0) return false;
    const bool randomRefill = isRandomRefill(0);
    // A track whose row has left the library while it played is not counted, but the
    // queue still moves on.
    if (how == TrackEnd::Played && !randomRefill) countPlay(songs::trackRankOfQueue(jukepathlist->List(0)));
    removeFromQueue(0);
    queueMovesOn(how == TrackEnd::Played || !randomRefill);
    return true;
}

// After the head has gone: the next entry plays (first shuffled to the head when the
// settings ask for it), or a random track refills the empty queue when they ask for that
// and `mayRefill`, or the player stops.
void form1::queueMovesOn(bool mayRefill) {
    if (Jukelist->ListCount() > 0) {
        if (Label3->Caption() == QLatin1String("True")) JukeBoxshuffle();
        selectQueueHead();
        Jukeplayer();
    } else if (mayRefill && Label2->Caption() == QLatin1String("True")) {
        RandomSub();
    } else {
        app::stopmedia();
        if (const auto standBy = forms::LoadPicture(shell::assetPath(QStringLiteral("files/nocover.jpg"))))
            jukepic->setPixmap(*standBy);
        Label8->setCaption(QString());
    }
}

void form1::jukepic_Click() {
    jukeskip();
}

// The menu stays open while the music plays on: it remembers the entry it was opened on,
// since a track ending meanwhile moves the entries and the selection.
void form1::Jukelist_MouseDown(int Button, int Shift, float X, float Y) {
    (void)Shift;
    (void)X;
    (void)Y;
    mnujbdel->setEnabled(app::jukeedit);
    mnutop->setEnabled(app::jukeedit);
    if (Button != 1) return;
    const QListWidgetItem* entry = Jukelist->item(Jukelist->ListIndex());
    menuEntry = entry ? entry->data(entryNumberRole).toULongLong() : 0;
    mnujuke->popup(QCursor::pos());
}

// Where the entry the queue's menu was opened on stands now; -1 when it has left the queue.
int form1::menuEntryIndex() const {
    for (int i = 0; i < Jukelist->ListCount(); ++i)
        if (Jukelist->item(i)->data(entryNumberRole).toULongLong() == menuEntry) return i;
    return -1;
}

void form1::mnujbdel_Click() {
    const int i = menuEntryIndex();
    if (i < 0) return;
    jukepathlist->setListIndex(i);
    if (i == 0) {
        jukeskip();
        return;
    }
    removeFromQueue(i);
    selectQueueHead();
}

void form1::mnutop_Click() {
    const int i = menuEntryIndex();
    if (i < 2) return;
    moveEntry(jukepathlist, i, 1);
    moveEntry(Jukelist, i, 1);
    Jukelist->setListIndex(1);
    jukepathlist->setListIndex(0);
}

void form1::mnujukebox_Click() {
    if (Mode != app::mode::Jukemode) JukeBoxmode();
}

void form1::JukeBoxmode() {
    genre = app::noGenreFilter;
    if (screenWidthInPixels() > 1190) Label4->show();
    app::stopplayer();
    newTrackSource();
    Picture1->hide();
    Mode = app::mode::Jukemode;
    // A grid lower than the queue's space shrinks to nothing, never below.
    gridHeight = forms::Height(Picture1);
    forms::setHeight(Picture1, std::max(0, *gridHeight - queueSpace));
    unloader();
    forms::setTop(Jukelist, forms::Height(Picture1) + 400);
    forms::setLeft(Jukelist, 200);
    forms::setWidth(Jukelist, forms::Width(Picture1) - 2225);
    forms::setTop(jukepic, forms::Top(Jukelist));
    forms::setLeft(jukepic, forms::Width(Picture1) - 2035);
    Picture1->show();
    jukepic->show();
    Jukelist->show();
    clearListing();
}

// The album label, the large cover and the track list as before any album was chosen.
void form1::clearListing() {
    LblPlaying->setCaption(QString());
    if (const auto logo = forms::LoadPicture(shell::assetPath(QStringLiteral("files/logo.jpg"))))
        ImagePic->setPixmap(*logo);
    SongsTidy->Clear();
    playlistpath->Clear();
}

void form1::mnunormal_Click() {
    genre = app::noGenreFilter;
    app::stopplayer();
    newTrackSource();
    clearListing();
    leaveFor(app::mode::Normal);
    showGenreBanner();
}

// Sets the play mode and rebuilds the grid for it, leaving the jukebox if it was on.
void form1::leaveFor(const QString& mode) {
    const bool jukebox = Mode == app::mode::Jukemode;
    Mode = mode;
    if (jukebox)
        notjukemode();
    else
        refreshGrid();
}

void form1::notjukemode() {
    if (gridHeight) forms::setHeight(Picture1, *std::exchange(gridHeight, std::nullopt));
    Jukelist->Clear();
    jukepathlist->Clear();
    app::stopmedia();
    jukepic->hide();
    Jukelist->hide();
    refreshGrid();
}

// A change of mode rebuilds the grid also when the last filter left it without a cover
// (X 0), which unloader alone takes for a grid not built yet.
void form1::refreshGrid() {
    if (X == 0) X = 1;
    unloader();
}
