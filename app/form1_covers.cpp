/*
 * Handles the mouse on the album cover grid. A left click on a cover lists and plays that album's
 * tracks, or in playlist mode shows its track listing; any other button opens the album menu, with
 * its skip mark read from the library. Moving over a cover or the background switches the frame of
 * the last cover touched, and moving over the panel shows the arrow buttons' up pictures in place
 * of their down pictures. The clicked slot is kept in marker, and picker reads it from there, so
 * marker must be set before picker runs.
 */
#include "app/form1.h"

#include "app/modules.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/prompts/prompts.h"
#include "tables/song.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

// Index is the grid slot. A slot whose caption is missing or empty holds no album and is ignored.
// Button 1 is the left button.
void form1::Image1_MouseDown(int Index, int Button) {
    const forms::Label* caption = (*Label1)[Index];
    if (!caption || caption->Caption().isEmpty())
        return;
    marker = Index;
    app::selalbum = caption->Caption();
    const bool playlist = Mode == app::mode::Playlist;
    if (Button == 1) {
        if (!playlist) {
            newTrackSource();
            picker();
        } else if (top100list) {
            prompts::MsgBox(QStringLiteral("Sorry - This is an automated PlayList and can't be edited"),
                            prompts::vbOKOnly, app::apptitle, this);
        } else {
            showTrackListing();
        }
        return;
    }
    if (playlist) {
        prompts::MsgBox(QStringLiteral("Not available in this mode."), prompts::vbOKOnly, app::apptitle, this);
        return;
    }
    bool skip = false;
    if (auto library = app::openLibrary()) {
        auto row = library->OpenRecordset(songs::albumSkip(caption->Caption()));
        // The album counts as skipped only when the first field reads exactly "True". No library,
        // no row or a Null field leaves the menu entry unchecked.
        skip = row && !row->eof() && app::CStr(row->field(0)) == QStringLiteral("True");
    }
    mnuskip->setChecked(skip);
    mnumain->popup(QCursor::pos());
}

void form1::picker() {
    const forms::Label* caption = (*Label1)[marker];
    if (!caption || caption->Caption().isEmpty())
        return;
    SongsTidy->Clear();
    // The genre is passed on only when a filter is set, so noGenreFilter lists every track of the
    // album.
    const auto filter = genre == app::noGenreFilter ? std::nullopt : std::optional<QString>(genre);
    auto library = app::openLibrary();
    auto tracks = library ? library->OpenRecordset(songs::albumTracks(caption->Caption(), filter)) : nullptr;
    ImagePic->setPixmap((*Image1)[marker]->pixmap());
    if (tracks) {
        if (!tracks->eof())
            LblPlaying->setCaption(tracks->text(4));
        for (; !tracks->eof(); tracks->MoveNext()) {
            // A row without a title has nothing to list, nor to look its file up by.
            const auto title = app::CStr(tracks->field(1));
            if (!title) continue;
            SongsTidy->AddItem(*title);
            // When albumshuff is set, each listed title also joins the shuffle list.
            if (albumshuff) shufflist->AddItem(*title);
        }
    }
    // The first title is selected even when nothing was listed. Outside jukebox mode, player()
    // runs straight after.
    SongsTidy->setListIndex(0);
    if (Mode != app::mode::Jukemode) player();
}

void form1::Image1_MouseMove(int Index) {
    if (bouncevar)
        if (QLabel* cover = (*Image1)[Index])
            cover->setFrameShape(QFrame::NoFrame);
    // This slot is remembered so that moving onto the background can put its box frame back.
    lastthumb = Index;
}

void form1::Image6_MouseMove() {
    if (bouncevar)
        if (QLabel* cover = (*Image1)[lastthumb])
            cover->setFrameShape(QFrame::Box);
    letterbar->hide();
}

void form1::Label1_MouseMove(int Index) {
    if (forms::Label* caption = (*Label1)[Index])
        caption->setToolTip(caption->text());
}

void form1::Picture2_MouseMove() {
    Image8->show();
    Image3->hide();
    Image7->show();
    Image2->hide();
    Image11->show();
    Image12->show();
    Image13->show();
}

void form1::Image7_MouseMove() {
    Image7->hide();
    Image2->show();
}

void form1::Image8_MouseMove() {
    Image8->hide();
    Image3->show();
}
