#include "app/form1.h"

#include "app/modules.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/twips.h"
#include "player/Form3.h"
#include "player/playermodule.h"

#include <QCursor>
#include <QMenu>
#include <QTimer>

#include <cmath>

// The track list's presses: a left press plays the entry pressed (or queues it in the
// jukebox), any other button selects the entry under the pointer and opens the track's
// menu, or in a playlist the entry's menu.

void form1::createTrackListMenus() {
    mnupop = new QMenu(this);
    mnutagedit = mnupop->addAction(QStringLiteral("Edit Tag for this Song"));
    connect(mnutagedit, &QAction::triggered, this, &form1::mnutagedit_Click);
    mnuplay2 = mnupop->addMenu(QStringLiteral("Add to Playlist"));
    mnudelsong = mnupop->addAction(QStringLiteral("Delete this Song"));
    connect(mnudelsong, &QAction::triggered, this, &form1::mnudelsong_Click);
    mnucanc = mnupop->addAction(QStringLiteral("Cancel"));

    mnuplaylist1 = new QMenu(this);
    mnuplaydel = mnuplaylist1->addAction(QStringLiteral("Delete from Playlist"));
    connect(mnuplaydel, &QAction::triggered, this, &form1::mnuplaydel_Click);
}

void form1::SongsTidy_MouseDown(int Button, int Shift, float X, float Y) {
    (void)Shift;
    if (SongsTidy->ListCount() == 0) return;
    if (Button == 1) {
        if (Mode != app::mode::Jukemode) app::playingbuttons();
        playListedTrack();
        return;
    }
    app::selalbum = LblPlaying->Caption();
    // The top-100 list has no menu of its own.
    if (Mode == app::mode::Playlist && top100list) return;
    // The menu acts on the entry pointed at; the track playing plays on and stays the one
    // whose end moves playback on.
    if (const int index = ListBoxHit(SongsTidy, X, Y); index != -1) SongsTidy->setListIndex(index);
    (Mode == app::mode::Playlist ? mnuplaylist1 : mnupop)->popup(QCursor::pos());
}

// The entry just pressed plays at once (in the jukebox it joins the queue); with the
// program's own player panel the seek bar follows it.
void form1::playListedTrack() {
    if (Mode == app::mode::Jukemode) {
        queueListedTrack();
        return;
    }
    if (Mode == app::mode::Playlist) {
        if (!playPlaylistEntry()) {
            trackNotFound();
            return;
        }
    } else {
        playAlbumTrack();
    }
    if (!Picture3->isHidden()) Timer2->start();
}

int form1::ListBoxHit(QWidget* ListBox, float X, float Y) const {
    (void)ListBox;
    // Whole twips, halves to the even neighbour; then whole pixels, toward zero.
    const double column = std::trunc(std::nearbyint(X) / forms::twipsPerPixel);
    const double row = std::trunc(std::nearbyint(Y) / forms::twipsPerPixel);
    // The point travels as two 16-bit halves: one that does not fit lies outside.
    if (!(std::fabs(column) <= 32767 && std::fabs(row) <= 32767)) return -1;
    return SongsTidy->nearestItem(QPoint(static_cast<int>(column), static_cast<int>(row))).value_or(-1);
}

void form1::mnult_Click() {
    showTrackListing();
}

// The track-listing window for the album in hand, always a fresh one.
void form1::showTrackListing() {
    const forms::Label* caption = (*Label1)[marker];
    if (!caption) return;
    if (forms::isLoaded<Form3>()) forms::Unload(forms::get<Form3>());
    forms::get<Form3>().showAlbum(caption->Caption(), this);
}
