/*
 * Builds a fixed-size search window, runs a song query when Find is clicked or Return is pressed,
 * and on a double-click sends the chosen hit either to the main window's album list or to its play
 * queue. finder fills three lists in step: the visible List3 with one line per hit, the hidden
 * List2 with each hit's album and the hidden List1 with each hit's file, so one index picks out
 * the same hit in all three. open picks the route at opening time by adding a jukebox marker to
 * the caption, and List3_DblClick reads that caption back. Form_Load fills the combo, so it must
 * run before any search.
 */
#include "windows/Searchform.h"

#include "app/form1.h"
#include "app/modules.h"
#include "options/skins.h"
#include "platform/forms/builders.h"
#include "platform/forms/caption.h"
#include "platform/forms/controls.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "tables/song.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using forms::place;

namespace {

const QString searchArtists = QStringLiteral("Search Artists");
const QString searchTracks = QStringLiteral("Search Tracks");
constexpr int vbKeyReturn = 13;

} // namespace

Searchform::Searchform() {
    setCaption(QStringLiteral("Varlow - Search"));
    setWidth(7110);
    setHeight(6030);
    // The controls below are placed at fixed twip positions that assume this size, so the window
    // cannot be resized.
    setFixedSize(size());

    Image1 = forms::newImage(this);
    place(Image1, 0, 0, 7110, 6030);

    const QFont verdana(QStringLiteral("Verdana"), 9);
    Label1 = forms::newLabel(this, QString(), 240, 180, 6600, 480, true);
    Label1->setFont(verdana);

    Text3 = forms::newBox(this, 240, 780, 3660, QString(), 345);
    Text3->setFont(verdana);
    // Enter in the box goes through Text3_KeyDown with the Return code, so it does exactly what
    // clicking Find does.
    connect(Text3, &QLineEdit::returnPressed, this, [this] { Text3_KeyDown(vbKeyReturn, 0); });

    // Only the two kinds of search exist: the list cannot be typed into.
    Combo1 = forms::newCombo(this, {}, 4020, 780, 1830, 345);

    Command1 = forms::newButton(this, QStringLiteral("Find"), 5970, 765, 900, 375);
    connect(Command1, &QPushButton::clicked, this, &Searchform::Command1_Click);

    List3 = new forms::ListBox(this);
    place(List3, 240, 1320, 6630, 4440);
    List3->setFont(verdana);
    // Every line is one text line high: a long hit list lays out at once.
    List3->setUniformItemSizes(true);
    connect(List3, &QListWidget::itemDoubleClicked, this, &Searchform::List3_DblClick);

    // The two hidden lists only stay useful while their indexes match List3's, so every clear and
    // every fill touches all three together.
    List2 = new forms::ListBox(this);
    List2->hide();
    List1 = new forms::ListBox(this);
    List1->hide();
}

Searchform& Searchform::open(forms::Form& owner) {
    Searchform& search = forms::get<Searchform>();
    // The "Mode" test stops the suffix from being added a second time when the window is opened
    // again while it is still loaded.
    if (forms::get<form1>().Mode == app::mode::Jukemode && !search.Caption().contains(QLatin1String("Mode")))
        search.setCaption(search.Caption() + QStringLiteral(": JukeBox Mode"));
    search.Show(&owner);
    return search;
}

void Searchform::applyLook() {
    using app::setBack, app::setFore;
    setBack(Command1, app::panelcolour);
    setBack(this, app::backcolour);
    for (QWidget* control : std::initializer_list<QWidget*>{Text3, List3, Combo1})
        setBack(control, app::panelcolour);
    for (QWidget* control : std::initializer_list<QWidget*>{Text3, List3, Label1, Combo1})
        setFore(control, app::textcolour);
    app::keepTextReadable(this);
}

void Searchform::Form_Load() {
    applyLook();
    Image1->setPixmap(forms::get<form1>().Image6->pixmap());
    List3->Clear();
    List2->Clear();
    Combo1->addItems({searchArtists, searchTracks});
    // Index 1 is "Search Tracks", which matches the track-name hint set just below.
    Combo1->setCurrentIndex(1);
    Label1->setCaption(
        QStringLiteral("Type in a track-name search string, e.g. \"Jude\" or \"last night\"..."));
}

void Searchform::Command1_Click() {
    List3->Clear();
    List2->Clear();
    List1->Clear();
    finder();
}

void Searchform::Text3_KeyDown(int KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode == vbKeyReturn) Command1_Click();
}

void Searchform::finder() {
    Label1->setCaption(QStringLiteral("Searching..."));
    // The repaint makes "Searching..." appear before the query holds up the event loop.
    Label1->repaint();
    setCursor(Qt::WaitCursor);
    // Any combo text other than searchArtists searches titles.
    const bool byArtist = Combo1->currentText() == searchArtists;
    const QString column = byArtist ? QStringLiteral("Artist") : QStringLiteral("Title");
    // Artists are kept with "&" doubled: a name typed as the window shows it finds them.
    const QString wanted = byArtist ? forms::literalCaption(Text3->text()) : Text3->text();
    // A library that cannot be read finds nothing: the window says so and stays usable.
    QStringList hits, albums, paths;
    if (auto library = app::openLibrary()) {
        if (auto rows = library->OpenRecordset(songs::search(column, wanted))) {
            for (; !rows->eof(); rows->MoveNext()) {
                const QString album = rows->text(0);
                // Column 0 is the album, 1 the title and 2 the path; for example, title "Hey Jude"
                // on album "Past Masters" gives the line "Hey Jude - Past Masters".
                hits << rows->text(1) + QStringLiteral(" - ") + app::plainName(album);
                albums << album;
                paths << rows->text(2);
            }
        }
    }
    // The lists are filled only after the loop, so a failed or empty query leaves all three empty
    // and the label shows the no-match text.
    List3->addItems(hits);
    List2->addItems(albums);
    List1->addItems(paths);
    unsetCursor();
    Label1->setCaption(List3->ListCount() > 0
                           ? QStringLiteral("Double-click on any result to move to that album...")
                           : QStringLiteral("No matches found! Try a simpler search perhaps?"));
}

void Searchform::List3_DblClick() {
    // With nothing selected the index is -1 and the double-click does nothing.
    if (List3->ListIndex() < 0) return;
    // Copying the index makes List2->Text() return the album of the clicked hit.
    List2->setListIndex(List3->ListIndex());
    // The road was fixed when the window was opened, whatever the main window's mode now.
    if (Caption().contains(QLatin1String("Mode")))
        jukeboxRoad();
    else
        albumRoad();
    hide();
    forms::Unload(*this);
}

void Searchform::albumRoad() {
    form1& main = forms::get<form1>();
    forms::ItemList& albums = *main.ListAlbums;
    const QString wanted = List2->Text();
    // If no album in the main list matches, found stays 0 and the first album is shown.
    int found = 0;
    for (int index = 0; index < albums.ListCount(); ++index) {
        if (albums.List(index) == wanted) {
            found = index;
            break;
        }
    }
    albums.setListIndex(found);
    // albumx is set to match the list index before display() redraws the main window.
    main.albumx = found;
    main.display();
}

// The hit joins the queue; it plays at once when the queue was empty.
void Searchform::jukeboxRoad() {
    // List2 already holds List3's index, so List1 takes that same index and its Text() is the
    // clicked hit's file.
    List1->setListIndex(List2->ListIndex());
    forms::get<form1>().queueTrack(List3->Text(), List1->Text());
}
