#include "app/form1.h"

#include "app/modules.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/prompts/prompts.h"
#include "platform/random/random.h"
#include "player/playermodule.h"
#include "tables/song.h"

#include <QAction>

// Random play: random tracks of random albums over the whole library or one genre, the
// albums left out of it, and one album played in random order.

namespace {

// Picks in a row that may fall on albums set to skip before random play gives up.
constexpr int skipLimit = 20;

int randomIndex(int count) {
    return static_cast<int>(vbrandom::Rnd() * count);
}

} // namespace

void form1::mnushuff_Click() {
    genre = app::noGenreFilter;
    Label4->hide();
    shuffleGo();
}

void form1::shuffleGo() {
    app::stopplayer();
    leaveFor(app::mode::Shuffle);
    const QString albums = QString::number(ListAlbums->ListCount());
    setCaption(genre == app::noGenreFilter
                   ? QStringLiteral("Varlow: ") + albums + QStringLiteral(" albums loaded.  Mode = ") + Mode
                   : QStringLiteral("Varlow - Restricted GENRE Mode: ") + albums + u' ' + genre +
                         QStringLiteral(" albums loaded.  Mode = ") + Mode);
}

void form1::RandomSub() {
    while (ListAlbums->ListCount() > 0) {
        SongsTidy->Clear();
        ListAlbums->setListIndex(randomIndex(ListAlbums->ListCount()));
        const QString album = ListAlbums->Text();
        LblPlaying->setCaption(album);
        app::selalbum = album;

        auto library = app::openLibrary();
        auto tracks = library ? library->OpenRecordset(songs::albumTracksToPick(
                                    album, genre == app::noGenreFilter ? std::nullopt : std::optional(genre)))
                              : nullptr;
        const bool found = tracks && !tracks->eof();
        showCover(ImagePic, found ? tracks->text(QStringLiteral("AlbumArt")) : songs::noPicture);

        // An album set to skip, or one whose tracks cannot be read, counts as a skipped pick.
        if (!found || tracks->text(QStringLiteral("Skip")) == QLatin1String("True")) {
            if (Mode != app::mode::Jukemode)
                setCaption(app::plainName(album) +
                           QStringLiteral(" was skipped because it is set not to play in Shuffle mode."));
            if (++skipcount != skipLimit) continue;
            prompts::MsgBox(
                QStringLiteral("Cannot find enough albums to play in this mode.  Please ensure that they "
                               "are not all set to skip in shuffle mode!"),
                prompts::vbOKOnly, app::apptitle, this);
            skipcount = 0;
            mnunormal_Click();
            return;
        }

        skipcount = 0;
        for (; !tracks->eof(); tracks->MoveNext())
            SongsTidy->AddItem(tracks->text(QStringLiteral("Title")));
        SongsTidy->setListIndex(randomIndex(SongsTidy->ListCount()));
        if (Mode != app::mode::Jukemode) {
            newTrackSource();
            player();
        } else {
            refillQueue(album, SongsTidy->Text());
        }
        return;
    }
}

// Adds the random pick to the jukebox queue, marked as the refill's, and starts it when
// the queue was empty.
void form1::refillQueue(const QString& album, const QString& title) {
    auto library = app::openLibrary();
    auto row = library ? library->OpenRecordset(songs::albumTrackPathToQueue(album, title)) : nullptr;
    if (!row || row->eof()) return;
    Label8->setCaption(title);
    queueTrack(entryLine(title, album) +
                   QStringLiteral("  ...[Random track added By Varlow - Hey, the list was empty!]"),
               row->text(0), true);
}

void form1::mnuplayshuff_Click() {
    if (Mode != app::mode::Normal) {
        prompts::MsgBox(QStringLiteral("This can't be used in JukeBox mode"), prompts::vbOKOnly,
                        app::apptitle, this);
        return;
    }
    // The run starts here; listing the album fills shufflist, from which player draws.
    newTrackSource(true);
    picker();
}

// The menu has already turned the check mark over; every track of the album takes the
// new state. A library that cannot be written is reported: the next menu shows the
// state the library still holds.
void form1::mnuskip_Click() {
    const forms::Label* caption = (*Label1)[marker];
    if (!caption) return;
    const QString skip = mnuskip->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    auto library = app::openLibrary();
    auto tracks = library ? library->OpenRecordset(songs::albumSkipInOrder(caption->Caption())) : nullptr;
    bool written = tracks != nullptr;
    for (; tracks && !tracks->eof(); tracks->MoveNext())
        written =
            tracks->Edit() && tracks->setField(QStringLiteral("Skip"), skip) && tracks->Update() && written;
    if (!written)
        prompts::MsgBox(
            QStringLiteral("The library could not be changed, so this album's shuffle setting is as it was."),
            prompts::vbExclamation, app::apptitle, this);
}
