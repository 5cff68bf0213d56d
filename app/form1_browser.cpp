#include "app/form1.h"

#include "app/albumnames.h"
#include "app/modules.h"
#include "controls/fader.h"
#include "options/skins.h"
#include "platform/forms/caption.h"
#include "platform/forms/controls.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/menuarray.h"
#include "platform/forms/twips.h"
#include "platform/media/player.h"
#include "platform/shell/shell.h"
#include "player/mediastrip.h"
#include "tables/song.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegion>
#include <QScreen>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>

// The grid's albums under the genre filter. A rebuild that changes only the play mode (the
// top-100 list, the jukebox) on a library file unchanged since the list was read shows the
// list kept then, rather than reading every album name again.
void form1::albumlister() {
    ListAlbums->Clear();
    const std::optional<QString> stamp = shell::fileStamp(app::dbpathvar);
    if (keptAlbums && stamp && keptAlbums->library == app::dbpathvar && keptAlbums->stamp == *stamp &&
        keptAlbums->genre == genre) {
        ListAlbums->setItems(keptAlbums->names);
        return;
    }
    keptAlbums.reset();
    std::optional<QStringList> names = readAlbumNames();
    if (!names) return;
    // Kept only when the file did not change while it was read.
    if (stamp && shell::fileStamp(app::dbpathvar) == stamp)
        keptAlbums = KeptAlbums{app::dbpathvar, *stamp, genre, *names};
    ListAlbums->setItems(std::move(*names));
}

std::optional<QStringList> form1::readAlbumNames() const {
    if (genre == app::noGenreFilter) return app::readAllAlbumNames(app::dbpathvar);
    const auto library = app::openLibrary();
    return library ? library->ReadTexts(songs::albumNamesOfGenre(genre)) : std::nullopt;
}

// The grid laid out and filled anew. Its slots stay loaded and are laid out again; those
// the new grid does not need go as it is laid out.
void form1::unloader() {
    (*Image1)[0]->show();
    (*Label1)[0]->show();
    (*Shape2)[0]->show();
    if (X == 0) return;
    X = 0;
    albumx = 0;
    albumlister();
    Thumbs();
    if (ListAlbums->ListCount() == 0) return;
    // A grid made anew is painted once, whole, rather than a cover at a time.
    Picture1->setUpdatesEnabled(false);
    display();
    Picture1->setUpdatesEnabled(true);
}

// The grid rebuilt on the library as it now is (unloader lists the albums afresh).
void form1::libraryChanged() {
    // The program's own change drops the kept list even where the file's stamp could miss
    // it (a file system that keeps times to a second or two).
    keptAlbums.reset();
    if (X == 0) X = 1;
    unloader();
}

void form1::Label4_Click() {
    mnuglist->setVisible(0, true);
    for (int index = 1; index <= mnuglist->UBound(); ++index)
        mnuglist->Unload(index);
    if (auto library = app::openLibrary()) {
        auto genres = library->OpenRecordset(songs::genreCounts());
        for (; genres && !genres->eof(); genres->MoveNext()) {
            const auto name = app::CStr(genres->field(0));
            if (!name) continue;
            const int next = mnuglist->UBound() + 1;
            mnuglist->Load(next);
            // Genre names show "&" as it stands.
            mnuglist->setCaption(next, forms::literalCaption(*name));
        }
    }
    mnuglist->setCaption(0, QStringLiteral("All Albums"));
    mnujbgenre->popup(QCursor::pos());
}

void form1::mnuglist_Click(int Index) {
    const QString chosen = forms::shownCaption(mnuglist->Caption(Index));
    genre = chosen == QLatin1String("All Albums") ? app::noGenreFilter : chosen;
    genreFilterChanged();
}

void form1::genreFilterChanged() {
    unloader();
    nameGenreFilter();
}

void form1::nameGenreFilter() {
    const QString banner = genre == app::noGenreFilter
                               ? QStringLiteral("Showing: ALL Albums.")
                               : QStringLiteral("Showing: Only ") + genre + QStringLiteral(" albums.");
    Label4->setCaption(forms::literalCaption(banner));
}

// In Normal mode the genre filter stays within reach: its banner shows whenever the
// screen has room for it.
void form1::showGenreBanner() {
    nameGenreFilter();
    Label4->setVisible(screenHasRoomForBanner());
}

bool form1::screenHasRoomForBanner() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->geometry().width() >= 1190;
}

// Applies the settings row to the window, then lays out the empty grid and the letter bar.
void form1::Thumbs() {
    applySettings();
    (*Image1)[0]->resize(forms::px(thumbsize), forms::px(thumbsize));
    (*Shape2)[0]->resize(forms::px(thumbsize), forms::px(thumbsize));
    forms::setTop((*Label1)[0], 200 + thumbsize + 100);
    forms::setWidth((*Label1)[0], thumbsize);
    setCaption(QStringLiteral("Varlow: %1 albums loaded.  Mode = %2").arg(ListAlbums->ListCount()).arg(Mode));
    top100list = false;
    layoutLetterBar();
    layoutGrid();
    // The covers were brought to the front as they were laid out; the letter bar stays
    // above them, whole and clickable.
    letterbar->raise();
}

namespace {

// A stored font size, whole or not ("12", "10.5"); nothing when it is no size.
std::optional<qreal> pointSize(const std::optional<QString>& text) {
    bool ok = false;
    const double size = text ? text->trimmed().toDouble(&ok) : 0;
    return ok && size > 0 && size < 1000 ? std::optional<qreal>(size) : std::nullopt;
}

} // namespace

void form1::applySettings() {
    auto row = app::readSettings(settings::thumbsColumns());
    // A settings row that cannot be read at start: the window takes the look of a new
    // library rather than none at all.
    if (!row && firstthumbs)
        if (const auto defaults = db::Database::OpenNewInMemory())
            row = settings::read(*defaults, settings::thumbsColumns());
    if (row) {
        // A cover size of 0 or less, or a negative gap, would stack the covers.
        if (const auto size = app::CInt(row->coverSize)) thumbsize = *size > 0 ? *size : 2300;
        if (const auto gap = app::CInt(row->gap)) thumbgap = *gap >= 0 ? *gap : 140;
        if (const auto colour = row->panelColour) app::panelcolour = *colour;
        if (const auto flag = app::CBool(row->noScroll)) noscroll = *flag;
        if (const auto flag = app::CBool(row->bounce)) bouncevar = *flag;
        if (const auto colour = row->backColour) {
            app::backcolour = *colour;
            forms::setBackColor(this, app::colourFromText(*colour));
        }
        if (const auto background = row->background; background == QLatin1String("None")) {
            app::bgimagepath = *background;
            setBackground(QPixmap());
        } else if (background) {
            app::bgimagepath =
                background->isEmpty() ? shell::assetPath(QStringLiteral("files/vis.jpg")) : *background;
            if (const auto picture = forms::LoadPicture(app::bgimagepath)) Image6->setPixmap(*picture);
        }
        if (const auto colour = row->textColour) app::textcolour = *colour;
        if (const auto size = pointSize(row->listFontSize)) setTrackListSize(*size);
        if (const auto size = pointSize(row->captionFontSize)) setAlbumNameSize(*size);
        if (const auto option = row->jukeRandom) Label2->setCaption(*option);
        if (const auto option = row->jukeShuffle) Label3->setCaption(*option);
        if (const auto skin = row->skin)
            app::skinpath = shell::assetPath(QStringLiteral("skins/") + *skin) + u'/';
        if (app::CBool(row->panelImage).value_or(false)) Image9->setPixmap(Image6->pixmap());
        if (const auto flag = app::CBool(row->playlistShuffle)) playlistshuff = *flag;
        if (const auto ownInterface = app::CBool(row->ownInterface)) useOwnInterface(*ownInterface);
        if (app::CBool(row->borders).value_or(true))
            app::raisedpanels();
        else
            app::flatpanels();
        if (const auto picture = row->ripPicture) app::rippicpath = *picture;
        if (firstthumbs) {
            if (const auto volume = app::CInt(row->volume)) {
                media1->setVolume(*volume);
                Fader1->setValue(*volume);
            }
            firstthumbs = false;
        }
    }
    thumbsize = std::min(thumbsize, largestCover());
    setCaption(QStringLiteral("Varlow: %1 albums loaded.  Mode = %2").arg(ListAlbums->ListCount()).arg(Mode));
    app::skinloader();
    if (Mode == app::mode::Shuffle) RandomSub();
}

// The largest cover the grid applies, whatever size the row holds: one that fits the
// panel (or the smallest size the settings' "OK" allows, on a panel lower than that). A
// cover that could never show whole would only have every picture stretched to it, at a
// cost in memory that grows with the square of the size.
int form1::largestCover() const {
    return std::max(std::min(forms::Width(Picture1), forms::Height(Picture1)), 1500);
}

void form1::layoutLetterBar() {
    for (int i = 1; i <= 26; ++i) {
        Charlabel->Load(i);
        forms::Label* letter = (*Charlabel)[i];
        letter->setCaption(QString(QChar(64 + i)));
        letter->show();
        forms::setLeft(letter, 390 * i);
        forms::setWidth(letter, 390);
    }
    forms::setWidth(Label6, forms::Width(Picture1));
}

namespace {

// Keeps a panel hidden while its slots are made and placed, and shows it again (when it was
// shown) with all of them at once: a control shown on a panel on screen asks the X server
// where the pointer is, a round trip for each of the grid's hundred-odd controls.
class HiddenWhileLaidOut {
public:
    explicit HiddenWhileLaidOut(QWidget* panel) : panel(panel), shown(!panel->isHidden()) { panel->hide(); }
    ~HiddenWhileLaidOut() { panel->setVisible(shown); }
    HiddenWhileLaidOut(const HiddenWhileLaidOut&) = delete;
    HiddenWhileLaidOut& operator=(const HiddenWhileLaidOut&) = delete;

private:
    QWidget* panel;
    bool shown;
};

} // namespace

// Fills the panel with rows of cover slots, as many across and down as fit, and unloads
// the slots of a grid before that are left over.
void form1::layoutGrid() {
    layoutSlots();
    for (int slot = Image1->UBound(); slot >= std::max(X, 1); --slot) {
        Image1->Unload(slot);
        Label1->Unload(slot);
        Shape2->Unload(slot);
    }
}

void form1::layoutSlots() {
    std::optional<HiddenWhileLaidOut> hidden;
    const int S = thumbsize;
    const int G = thumbgap;
    const int panelWidth = forms::Width(Picture1);
    const int panelHeight = forms::Height(Picture1);
    int top = 200;
    int left = G;
    while (true) {
        if (X == ListAlbums->ListCount()) {
            if (ListAlbums->ListCount() == 0) {
                (*Image1)[0]->hide();
                (*Label1)[0]->hide();
                (*Shape2)[0]->hide();
            }
            return;
        }
        if (!Image1->exists(X) && !hidden) hidden.emplace(Picture1);
        loadSlot(X);
        QFrame* shadow = (*Shape2)[X];
        forms::place(shadow, left + 60, top + 60, S, S);
        shadow->show();
        shadow->raise();
        QLabel* cover = (*Image1)[X];
        forms::place(cover, left, top, S, S);
        cover->show();
        cover->raise();
        forms::Label* caption = (*Label1)[X];
        forms::setLeft(caption, left);
        forms::setTop(caption, top + S + 100);
        forms::setWidth(caption, S);
        caption->show();
        caption->raise();
        ++X;
        left += 2 * G + S;
        if (panelWidth - left < S + G) {
            left = G;
            top += S + G + 500;
            if (panelHeight - top < S + G + 500) {
                ListAlbums->setListIndex(0);
                return;
            }
        }
    }
}

// Slot `slot` of the grid: made as a copy of the first, or kept from the grid before and
// made as a new one would be, with the first's look, no border and no picture.
void form1::loadSlot(int slot) {
    const bool made = Image1->Load(slot);
    Label1->Load(slot);
    Shape2->Load(slot);
    if (made || slot == 0) return;
    Image1->Restyle(slot);
    Label1->Restyle(slot);
    Shape2->Restyle(slot);
    forms::Image* cover = (*Image1)[slot];
    cover->setFrameShape(QFrame::NoFrame);
    cover->setPixmap(QPixmap());
}

namespace {

// A page slot's cover: decoded at the size a click shows it (the large cover), and
// stretched to the slot on the same worker thread, so painting the page stretches nothing.
struct SlotCover {
    QImage picture;
    QImage stretched;
};

// Whether a thread has begun decoding a slot's cover. (A future cannot tell: QtConcurrent
// reports a task started as soon as it is queued.)
using Begun = std::shared_ptr<std::atomic_bool>;

std::optional<SlotCover> loadCover(const QString& file, const QSize& atMost, const QSize& slot,
                                   const Begun& begun) {
    begun->store(true);
    std::optional<QImage> picture = forms::LoadImage(file, atMost);
    if (!picture) return std::nullopt;
    // Made here as an opaque image where the cover is opaque, so that it becomes a pixmap
    // on the window's thread without being converted there.
    QImage stretched = slot.isEmpty() ? QImage() : forms::stretchedImage(*picture, slot);
    return SlotCover{std::move(*picture), std::move(stretched)};
}

form1::SlotPicture pixmapsOf(SlotCover cover) {
    return {QPixmap::fromImage(std::move(cover.picture)), QPixmap::fromImage(std::move(cover.stretched))};
}

void putCover(forms::Image* slot, const form1::SlotPicture& cover) {
    if (cover.stretched.isNull())
        slot->setPixmap(cover.picture);
    else
        slot->setPicture(cover.picture, cover.stretched);
}

// What a slot's cover is kept by: its file as it is now (see shell::fileStamp) and the
// sizes it is decoded and stretched to; "" for a cover not to keep.
QString coverKey(const QString& file, const QSize& atMost, const QSize& slot) {
    const std::optional<QString> stamp = shell::fileStamp(file);
    if (!stamp) return QString();
    return file + u'\n' + *stamp + u'\n' + QString::number(atMost.width()) + u'x' +
           QString::number(atMost.height()) + u' ' + QString::number(slot.width()) + u'x' +
           QString::number(slot.height());
}

// The threads that decode a page's covers: one for every core but one, which stays with
// the window, so that its queries and painting never wait for a decoder to give up a core.
struct CoverDecoders : QThreadPool {
    CoverDecoders() { setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1)); }
};

QThreadPool& coverDecoders() {
    static CoverDecoders pool;
    return pool;
}

// A slot of the page being shown: its album, and its cover as the last page kept it or as
// it is being decoded.
struct PageSlot {
    QString caption;
    bool pastTheEnd = false;
    QString key; // what the cover is kept by, "" for none
    std::optional<form1::SlotPicture> kept;
    std::optional<QFuture<std::optional<SlotCover>>> cover; // none: kept, or the album has no picture
    Begun begun = std::make_shared<std::atomic_bool>(false);
};

bool coverIsIn(const PageSlot& slot) {
    return !slot.cover || slot.cover->isFinished();
}

// The slot to wait for when no cover is in yet: the last one that no worker has started,
// which taking its result then decodes on this thread instead of waiting idle; else the
// first still decoding.
std::vector<int>::iterator notStarted(const std::vector<PageSlot>& page, std::vector<int>& waiting) {
    const auto queued = std::find_if(waiting.rbegin(), waiting.rend(), [&page](int i) {
        const PageSlot& slot = page[static_cast<size_t>(i)];
        return slot.cover && !slot.begun->load();
    });
    return queued != waiting.rend() ? std::prev(queued.base()) : waiting.begin();
}

// Shows slot `i` of the page, its cover kept in `shown`, and returns the part of the panel
// it takes, to be painted.
QRect showSlot(form1& window, int i, PageSlot& slot, QHash<QString, form1::SlotPicture>& shown) {
    forms::Label* caption = (*window.Label1)[i];
    forms::Image* image = (*window.Image1)[i];
    caption->setCaption(slot.caption);
    std::optional<form1::SlotPicture> cover = std::move(slot.kept);
    if (slot.cover)
        if (std::optional<SlotCover> decoded = slot.cover->takeResult()) cover = pixmapsOf(std::move(*decoded));
    // A cover that cannot be shown gets the stand-by cover, never the previous album's;
    // an empty case past the end of the list keeps what the slot had if it is missing.
    if (cover) {
        putCover(image, *cover);
        if (!slot.key.isEmpty()) shown.insert(slot.key, *cover);
    } else if (!slot.pastTheEnd)
        image->setPixmap(window.ImageBank1->pixmap());
    return image->geometry().united(caption->geometry());
}

} // namespace

void form1::display() {
    // The page's albums are read one after another, and each cover is decoded on a worker
    // thread as soon as its file is known: a page costs little more than decoding its
    // largest cover.
    std::vector<PageSlot> page(static_cast<size_t>(std::max(X, 0)));
    auto library = app::openLibrary();
    const QString emptyCase = shell::assetPath(QStringLiteral("files/case.jpg"));
    const int side = forms::px(std::max(thumbsize, forms::Width(ImagePic))) * devicePixelRatio();
    for (int i = 0; i < X; ++i) {
        PageSlot& slot = page[static_cast<size_t>(i)];
        if (albumx == ListAlbums->ListCount() && !noscroll) albumx = 0;
        QString file;
        QSize atMost(side, side);
        if (albumx >= ListAlbums->ListCount()) {
            slot.pastTheEnd = true;
            file = emptyCase;
            atMost = QSize();
        } else {
            ListAlbums->setListIndex(albumx);
            slot.caption = ListAlbums->Text();
            auto row = library ? library->OpenRecordset(songs::albumCover(slot.caption),
                                                        db::Recordset::Type::Snapshot)
                               : nullptr;
            const QString albumArt =
                row && !row->eof() ? app::CStr(row->field(0)).value_or(songs::noPicture) : songs::noPicture;
            if (albumArt != songs::noPicture) file = albumArt;
        }
        if (!file.isEmpty()) {
            const QSize stretched = (*Image1)[i]->stretchedSize();
            slot.key = coverKey(file, atMost, stretched);
            if (const auto kept = keptCovers.constFind(slot.key); kept != keptCovers.cend())
                slot.kept = *kept;
            else
                slot.cover = QtConcurrent::run(&coverDecoders(), loadCover, file, atMost, stretched, slot.begun);
        }
        ++albumx;
    }

    // Each slot is shown as soon as its cover is in, and the slots that came in together
    // are painted at once: the window paints while the later covers are still being
    // decoded, and each painting walks the panel's hundred-odd controls only once.
    std::vector<int> waiting(page.size());
    std::iota(waiting.begin(), waiting.end(), 0);
    QHash<QString, SlotPicture> shownCovers;
    while (!waiting.empty()) {
        auto in = std::stable_partition(waiting.begin(), waiting.end(),
                                        [&page](int i) { return !coverIsIn(page[static_cast<size_t>(i)]); });
        if (in == waiting.end()) {
            // None is in: the one to wait for goes last, alone.
            const auto next = notStarted(page, waiting);
            in = std::rotate(next, std::next(next), waiting.end());
        }
        QRegion shown;
        for (auto i = in; i != waiting.end(); ++i)
            shown += showSlot(*this, *i, page[static_cast<size_t>(*i)], shownCovers);
        waiting.erase(in, waiting.end());
        Picture1->repaint(shown);
    }
    keptCovers = std::move(shownCovers);
}

void form1::Image3_Click() {
    if (albumx < ListAlbums->ListCount() || !noscroll) display();
}

void form1::Image2_Click() {
    albumx -= 2 * X;
    if (noscroll) {
        if (albumx <= 0) albumx = 0;
    } else {
        if (albumx <= 0) albumx += ListAlbums->ListCount();
        if (albumx <= 0) albumx += ListAlbums->ListCount();
    }
    display();
}

// Puts the first album whose name starts with `letter` in slot 0; false when none does
// (or the list is empty).
bool form1::jumpToLetter(const QString& letter) {
    if (!ListAlbums->setListIndex(0)) return false;
    for (int index = 0; index < ListAlbums->ListCount(); ++index) {
        if (ListAlbums->List(index).left(1).toUpper() == letter) {
            ListAlbums->setListIndex(index);
            albumx = index;
            display();
            return true;
        }
    }
    return false;
}

void form1::Charlabel_Click(int Index) {
    forms::Label* label = (*Charlabel)[Index];
    if (!label || !ListAlbums->setListIndex(0)) return;
    if (label->Caption() == QLatin1String("#")) {
        albumx = 0;
        display();
        return;
    }
    if (!jumpToLetter(label->Caption())) label->setToolTip(QStringLiteral("No albums found"));
}

void form1::Form_KeyDown(int KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode == 188)
        Image2_Click();
    else if (KeyCode == 190)
        Image3_Click();
    else if (KeyCode >= 65 && KeyCode <= 90)
        jumpToLetter(QString(QChar(KeyCode)));
}

void form1::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Comma:
    case Qt::Key_Less:
        Form_KeyDown(188, 0);
        return;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        Form_KeyDown(190, 0);
        return;
    default:
        if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            Form_KeyDown(event->key(), 0);
        else
            Form::keyPressEvent(event);
    }
}

void form1::Charlabel_MouseMove(int Index) {
    Charlabel->forEach([Index](int index, forms::Label* letter) {
        letter->setFrameShape(index == Index ? QFrame::Box : QFrame::NoFrame);
    });
}

void form1::loadletter() {
    if (letterbar->isVisible()) return;
    forms::setLeft(letterbar, forms::Width(Picture1) / 2 - 5340);
    Charlabel->forEach(
        [](int, forms::Label* letter) { forms::setForeColor(letter, app::colourFromText(app::textcolour)); });
    forms::setBackColor(letterbar, app::colourFromText(app::panelcolour));
    letterbar->show();
    letterbar->raise();
}

void form1::Label6_MouseMove() {
    loadletter();
}

void form1::Image4_Click() {
    mnuset->popup(QCursor::pos());
}

void form1::Image5_Click() {
    mnumode->popup(QCursor::pos());
}
