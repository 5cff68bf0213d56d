/*
 * Lists one album's tracks and adds a clicked one to a user playlist. showAlbum sets the album
 * label before Show, so that activation lists that album. Form_Activate fills the shown list and a
 * hidden list of bare titles once from the library, then rebuilds the playlist submenu from the
 * main window's mnudelplays on every activation. A click on a track selects the same row in the
 * hidden list and pops up the menu; a playlist chosen there is passed to the main window with the
 * album and that title.
 */
#include "player/Form3.h"

#include "app/form1.h"
#include "app/modules.h"
#include "platform/forms/builders.h"
#include "platform/forms/caption.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/menuarray.h"
#include "tables/song.h"

#include <QCursor>
#include <QMenu>

Form3::Form3() {
    setCaption(QStringLiteral("Track Listing"));
    setWidth(5520);
    setHeight(6240);

    Label1 = forms::newLabel(this, QString(), 120, 120, 5280, 600, true);
    Label1->setAlignment(Qt::AlignCenter);

    List1 = new forms::ListBox(this);
    forms::place(List1, 120, 840, 5280, 5280);
    List1->setFont(QFont(QStringLiteral("Arial"), 9));
    List1->setToolTip(QStringLiteral("Click to add a song to Favourite songs"));
    connect(List1, &QListWidget::itemClicked, this, &Form3::List1_Click);
    List3 = new forms::ListBox(this);
    List3->hide();

    mnuOpt3 = new QMenu(QStringLiteral("Options"), this);
    mnuaddtofs = mnuOpt3->addMenu(QStringLiteral("Add to Playlist"));
    // Item 0 is the placeholder the array starts with; Form_Activate hides it and loads the
    // playlists after it.
    mnuplaylists = new forms::MenuArray(mnuaddtofs, QStringLiteral("[No Playlists Created!]"), nullptr, this);
    connect(mnuplaylists, &forms::MenuArray::Click, this, &Form3::mnuplaylists_Click);
}

void Form3::Form_Load() {
    forms::setBackColor(List1, app::colourFromText(app::panelcolour));
    forms::setForeColor(List1, app::colourFromText(app::textcolour));
}

void Form3::showAlbum(const QString& album, forms::Form* owner) {
    Label1->setCaption(album);
    Show(owner);
}

void Form3::Form_Activate() {
    listTracks();
    // The main window's playlist names, its designed first item included: a separator
    // line once there were playlists, else "[No User Playlists Created]".
    const form1& main = forms::get<form1>();
    // The upper bound is read once before unloading; item 0 is never unloaded, only hidden below.
    const int highest = mnuplaylists->UBound();
    for (int k = 1; k <= highest; ++k)
        mnuplaylists->Unload(k);
    for (int i = 0; i <= main.mnudelplays->UBound(); ++i) {
        if (!main.mnudelplays->exists(i)) continue;
        // Playlist i becomes menu item i + 1, and indexes that mnudelplays lacks are skipped; the
        // click passes on the caption, not the index.
        mnuplaylists->Load(i + 1);
        mnuplaylists->setCaption(i + 1, main.mnudelplays->Caption(i));
    }
    mnuplaylists->setVisible(0, false);
    // The caption is only ever set here, never set back for another mode.
    if (main.Mode == app::mode::Playlist) setCaption(QStringLiteral("Add to Playlist?"));
}

// The album's tracks, listed once: a window activated again keeps its list.
void Form3::listTracks() {
    // The label's album is read at the first activation only; a later showAlbum with another album
    // keeps the old list.
    if (listed) return;
    listed = true;
    auto library = app::openLibrary();
    // Without a library or a recordset both lists stay empty, and the window is still marked as
    // listed.
    auto tracks = library ? library->OpenRecordset(songs::albumTrackListing(Label1->Caption())) : nullptr;
    for (; tracks && !tracks->eof(); tracks->MoveNext()) {
        List1->AddItem(tracks->text(QStringLiteral("TrackNo")) + QStringLiteral(" - ") +
                       tracks->text(QStringLiteral("Title")));
        // Added in step with List1, so a row number means the same track in both lists.
        List3->AddItem(tracks->text(QStringLiteral("Title")));
    }
}

void Form3::List1_Click() {
    // Makes List3->Text() the bare title of the clicked track, which mnuplaylists_Click passes on.
    List3->setListIndex(List1->ListIndex());
    mnuOpt3->popup(QCursor::pos());
}

void Form3::mnuplaylists_Click(int Index) {
    forms::get<form1>().addToPlaylist(forms::shownCaption(mnuplaylists->Caption(Index)), Label1->Caption(),
                                      List3->Text(), this);
}
