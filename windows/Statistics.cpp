#include "windows/Statistics.h"

#include "app/form1.h"
#include "app/modules.h"
#include "options/skins.h"
#include "platform/forms/builders.h"
#include "platform/forms/controls.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/random/random.h"
#include "tables/song.h"
#include "windows/reportpages.h"

#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <vector>

namespace {

const QString notEnoughPlays = QStringLiteral("Not enough plays yet...");
constexpr int artistSlots = 10;

// Slot geometry in twips: two rows of five, a square cover over the artist's name.
constexpr int slotWidth = 2220;
constexpr int slotHeight = 2250;
constexpr int coverSize = 1680;

QFont fontOf(const QString& family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

forms::Label* heading(QWidget* parent, const QString& caption, int left, int top, int width) {
    forms::Label* label = forms::newLabel(parent, caption, left, top, width, 300);
    label->setFont(fontOf(QStringLiteral("Arial"), 9.75, true));
    return label;
}

forms::ListBox* list(QWidget* parent, int left, int top, int width) {
    auto* box = new forms::ListBox(parent);
    forms::place(box, left, top, width, 2730);
    box->setFont(fontOf(QStringLiteral("Arial"), 9.75, false));
    return box;
}

} // namespace

Statistics::Statistics() {
    setCaption(QStringLiteral("Varlow Stats"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWidth(11400);
    setHeight(9900);
    setFixedSize(size());

    Picture1 = forms::newPictureBox(this);
    forms::place(Picture1, 0, 0, 11400, 9150);
    Image2 = forms::newImage(Picture1);
    forms::place(Image2, 0, 0, 11400, 9150);

    auto countBox = [this](QFrame*& box, forms::Label*& label, int left) {
        box = forms::newPictureBox(Picture1);
        forms::place(box, left, 150, 3600, 750);
        label = forms::newLabel(box, QString(), 0, 0, 3600, 750);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(fontOf(QStringLiteral("Copperplate Gothic Light"), 21.75, false));
    };
    countBox(Picture3, Label2, 150);
    countBox(Picture4, Label3, 3900);
    countBox(Picture5, Label4, 7650);

    Label7 = heading(Picture1, QStringLiteral("Top 10 Artists:"), 150, 1020, 4500);
    Picture2 = forms::newPictureBox(Picture1);
    forms::place(Picture2, 150, 1350, 11100, 4500);
    createSlots();

    Label6 = heading(Picture1, QStringLiteral("Top 30 Tracks:"), 150, 5970, 6600);
    List1 = list(Picture1, 150, 6270, 6750);
    Label5 = heading(Picture1, QStringLiteral("Top 5 Genres:"), 7050, 5970, 4200);
    List2 = list(Picture1, 7050, 6270, 4200);

    createButtons();

    // The loading panel lies over the whole content panel until the figures are in.
    Picture6 = forms::newImage(this);
    Picture6->setAutoFillBackground(true);
    forms::place(Picture6, 0, 0, 11400, 9150);
    Label8 = forms::newLabel(Picture6, QStringLiteral("Loading..."), 0, 0, 11400, 9150);
    Label8->setAlignment(Qt::AlignCenter);
    Label8->setFont(fontOf(QStringLiteral("MS Sans Serif"), 13.5, true));
    Picture6->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setInterval(4000);
    connect(Timer1, &QTimer::timeout, this, &Statistics::Timer1_Timer);
    Timer1->start();
}

void Statistics::createSlots() {
    auto makeCover = [](QWidget* parent) -> QLabel* { return forms::newImage(parent); };
    auto makeName = [](QWidget* parent) {
        forms::Label* name = forms::newLabel(parent, QString());
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        name->setWordWrap(true);
        return name;
    };
    Image1 = std::make_unique<forms::ControlArray<QLabel>>(makeCover(Picture2), makeCover);
    Label1 = std::make_unique<forms::ControlArray<forms::Label>>(makeName(Picture2), makeName);
    for (int i = 0; i < artistSlots; ++i) {
        Image1->Load(i);
        Label1->Load(i);
        const int left = (i % 5) * slotWidth;
        const int top = (i / 5) * slotHeight;
        forms::place((*Image1)[i], left + (slotWidth - coverSize) / 2, top + 90, coverSize, coverSize);
        forms::place((*Label1)[i], left + 60, top + 1800, slotWidth - 120, 420);
        (*Image1)[i]->show();
        (*Label1)[i]->show();
    }
}

void Statistics::createButtons() {
    auto button = [this](const char* caption, int place, void (Statistics::*click)()) {
        QPushButton* made =
            forms::newButton(this, QString::fromLatin1(caption), 150 + place * 2250, 9270, 2100, 450);
        connect(made, &QPushButton::clicked, this, click);
        return made;
    };
    Command5 = button("All Genres", 0, &Statistics::Command5_Click);
    Command4 = button("All Albums", 1, &Statistics::Command4_Click);
    Command3 = button("Top 100 Tracks", 2, &Statistics::Command3_Click);
    Command2 = button("Top 30 Artists", 3, &Statistics::Command2_Click);
    Command1 = button("Done", 4, &Statistics::Command1_Click);
}

Statistics& Statistics::open(forms::Form& owner) {
    Statistics& window = forms::get<Statistics>();
    window.Show(&owner);
    return window;
}

// The look and the placeholders; the figures follow once the window is on screen, so
// that "Loading..." is seen while they are gathered.
void Statistics::Form_Load() {
    applyLook();
    const QPixmap standBy = forms::get<form1>().ImageBank1->pixmap();
    for (int i = 0; i < artistSlots; ++i) {
        (*Image1)[i]->setPixmap(standBy);
        forms::Label* name = (*Label1)[i];
        name->setCaption(notEnoughPlays);
        app::setFore(name, app::textcolour);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
    }
    fillPending = true;
}

void Statistics::applyLook() {
    using app::setBack, app::setFore;
    setBack(this, app::backcolour);
    for (QWidget* box :
         std::initializer_list<QWidget*>{Picture2, Picture1, Picture3, Picture4, Picture5, Picture6})
        setBack(box, app::panelcolour);
    if (const auto background = forms::LoadPicture(app::bgimagepath)) {
        Picture6->setPixmap(*background);
        Image2->setPixmap(*background);
    }
    for (forms::ListBox* box : {List1, List2}) {
        setBack(box, app::panelcolour);
        setFore(box, app::textcolour);
    }
    for (forms::Label* label : {Label2, Label3, Label4, Label5, Label6, Label7, Label8})
        setFore(label, app::textcolour);
    for (QPushButton* button : {Command1, Command2, Command3, Command4, Command5})
        setBack(button, app::backcolour);
    app::keepTextReadable(this);
}

bool Statistics::eventFilter(QObject* watched, QEvent* event) {
    // The loading panel has reached the screen: gather the figures at the next turn.
    if (watched == Picture6 && event->type() == QEvent::Paint && fillPending) {
        fillPending = false;
        QTimer::singleShot(0, this, &Statistics::fill);
    }
    return forms::Form::eventFilter(watched, event);
}

namespace {

// The 30 most played tracks, numbered from 1; an unplayed track (a Null count) ends them.
QStringList topTrackLines() {
    QStringList lines;
    const auto tracks = app::openQuery(songs::topTracks());
    for (int i = 1; i != 31 && tracks && !tracks->eof() && tracks->field(2); ++i, tracks->MoveNext())
        lines << u'(' + QString::number(i) + QStringLiteral(") ") + tracks->text(0) + QStringLiteral(" - ") +
                     app::plainName(tracks->text(1));
    return lines;
}

// Every row the query gives: more than five when counts tie at the fifth place.
QStringList topGenreLines() {
    QStringList lines;
    const auto genres = app::openQuery(songs::topGenreCounts());
    for (; genres && !genres->eof(); genres->MoveNext())
        lines << genres->text(0) + QStringLiteral(" - ") + genres->text(1);
    return lines;
}

} // namespace

void Statistics::fill() {
    setCursor(Qt::WaitCursor);
    // The counts, the top tracks and the top genres are gathered on threads of their own,
    // each with a connection of its own, while the top artists, the slowest figure to
    // gather, are summed here.
    QFuture<app::LibraryCounts> counting = QtConcurrent::run(app::libraryCounts);
    QFuture<QStringList> tracks = QtConcurrent::run(topTrackLines);
    QFuture<QStringList> genres = QtConcurrent::run(topGenreLines);
    fillTopArtists();
    for (int i = 0; i < artistSlots; ++i)
        showCover(i);
    const app::LibraryCounts counts = counting.result();
    Label2->setCaption(QStringLiteral("Tracks: ") + counts.tracks);
    Label3->setCaption(QStringLiteral("Artists: ") + counts.artists);
    Label4->setCaption(QStringLiteral("Albums: ") + counts.albums);
    List1->addItems(tracks.result());
    List2->addItems(genres.result());
    Picture6->hide();
    unsetCursor();
}

// The ten most played artists in descending order; unplayed artists (a Null sum, sorted
// last) and ties beyond the tenth place get no slot.
void Statistics::fillTopArtists() {
    const auto artists = app::openQuery(songs::topArtists());
    for (int i = 0; artists && !artists->eof() && i < artistSlots && artists->field(1);
         ++i, artists->MoveNext())
        (*Label1)[i]->setCaption(artists->text(0));
}

bool Statistics::hasArtist(int slot) const {
    return (*Label1)[slot]->Caption() != notEnoughPlays;
}

// A random cover of the slot's artist; a cover that cannot be shown leaves the picture.
void Statistics::showCover(int slot) {
    if (!hasArtist(slot)) return;
    const auto covers = app::openQuery(songs::randomCoverOf((*Label1)[slot]->Caption()));
    if (!covers || covers->eof() || covers->text(0) == songs::noPicture) return;
    QLabel* image = (*Image1)[slot];
    if (const auto picture = forms::LoadPicture(covers->text(0), image->size())) image->setPixmap(*picture);
}

// One cover changes: that of a slot drawn evenly among those that hold an artist.
void Statistics::Timer1_Timer() {
    if (!hasArtist(0)) return;
    std::vector<int> filled;
    for (int i = 0; i < artistSlots; ++i)
        if (hasArtist(i)) filled.push_back(i);
    const auto drawn = static_cast<size_t>(vbrandom::Rnd() * double(filled.size()));
    showCover(filled[std::min(drawn, filled.size() - 1)]);
}

void Statistics::Command1_Click() {
    Timer1->stop();
    forms::Unload(*this);
}

// Every artist with its plays (0 for none) into the main window's lists, for the page.
void Statistics::Command2_Click() {
    form1& main = forms::get<form1>();
    main.Artistcount->Clear();
    main.artist2->Clear();
    const auto artists = app::openQuery(songs::artistsByPlays());
    for (; artists && !artists->eof(); artists->MoveNext()) {
        const db::Value plays = artists->field(1);
        main.Artistcount->AddItem(artists->text(0));
        main.artist2->AddItem(plays ? plays->toString() : QStringLiteral("0"));
    }
    app::topartistspage();
}

void Statistics::Command3_Click() {
    app::topsongspage();
}

void Statistics::Command4_Click() {
    app::albumspage();
}

void Statistics::Command5_Click() {
    app::topgenrespage();
}

void Statistics::Form_Unload(int& Cancel) {
    (void)Cancel;
    Timer1->stop();
}
