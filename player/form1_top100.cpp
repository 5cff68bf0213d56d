#include "app/form1.h"

#include "app/modules.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/prompts/prompts.h"
#include "player/playermodule.h"
#include "tables/song.h"

// The hundred most played tracks as an automatic playlist.

namespace {

constexpr int listLength = 100;
// Below this many entries the user is told that the list grows as music is played.
constexpr int fullEnough = 10;

} // namespace

void form1::mnutop100_Click() {
    genre = app::noGenreFilter;
    Label4->hide();
    leaveFor(app::mode::Playlist);
    setCaption(Caption() + QStringLiteral(" - The top 100 played tracks."));
    top100list = true;
    // The list has no playlist menu entry of its own.
    MarkPlay = 0;
    startTop100(true);
}

// Fills the list and plays its first entry; with `notice`, a list still short tells the
// user that it grows. A shuffled list that has played through starts again without it.
void form1::startTop100(bool notice) {
    if (!top100fill()) {
        prompts::MsgBox(QStringLiteral("Help! Song Not Found or other error!"), prompts::vbOKOnly,
                        app::apptitle, this);
        return;
    }
    if (notice && SongsTidy->ListCount() < fullEnough)
        prompts::MsgBox(
            QStringLiteral("The 100 songs starts out empty but the playlist will grow as more music is "
                           "played - this message will stop appearing once the list has grown to 10 "
                           "songs or more..."),
            prompts::vbOKOnly, app::apptitle, this);
    if (SongsTidy->ListCount() == 0) return;
    SongsTidy->setListIndex(0);
    playlistpath->setListIndex(0);
    player();
}

bool form1::top100fill() {
    newTrackSource();
    playlistpath->Clear();
    LblPlaying->setCaption(QString());
    const auto standBy = forms::LoadPicture(shell::assetPath(QStringLiteral("files/nocover.jpg")));
    if (standBy) ImagePic->setPixmap(*standBy);
    SongsTidy->Clear();
    app::stopplayer();
    if (!standBy) return false;

    // No row is read past the hundredth.
    const auto library = app::openLibrary();
    const auto tracks = library ? library->ReadRows(songs::byRank(), listLength) : std::nullopt;
    if (!tracks) return false;
    QStringList entries;
    QStringList paths;
    // The list ends at the first track never played (Null or 0 come last, or end it early).
    for (const QStringList& track : *tracks) {
        if (track[songs::rankedRank].toLongLong() == 0) break;
        entries << entryLine(track[songs::rankedTitle], track[songs::rankedDisplayName]);
        paths << track[songs::rankedPath];
    }
    SongsTidy->addItems(entries);
    playlistpath->addItems(paths);
    if (playlistshuff) shufflist->addItems(entries);
    return true;
}
