#include "app/form1.h"

#include "app/modules.h"
#include "controls/slider.h"
#include "platform/forms/caption.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/menuarray.h"
#include "platform/prompts/prompts.h"
#include "player/playermodule.h"
#include "tables/playlist.h"
#include "tables/song.h"

#include <QCoreApplication>
#include <QMenu>
#include <QStringBuilder>

// The user's playlists: rows of table Playlist that share a name, one placeholder row per
// creation keeping an empty playlist in the menus. The three playlist menus are rebuilt
// from the table; each handler takes the name from the caption of the item chosen.

namespace {

// The caption of the menus' designed item, and the title of the placeholder rows.
const QString noPlaylists = QStringLiteral("[No User Playlists Created]");
const QString placeholderTitle = QStringLiteral("MyPlayList");
constexpr int mostPlaylists = 12;

// A name shows in a menu as typed: "&" marks no mnemonic.
void setName(forms::MenuArray* menu, int index, const QString& name) {
    menu->setCaption(index, forms::literalCaption(name));
}

QString nameOf(const forms::MenuArray* menu, int index) {
    return forms::shownCaption(menu->Caption(index));
}

// Adds one row to table Playlist, all of it or nothing; a failure is told to the user.
bool writePlaylistRow(const QList<std::pair<QString, QVariant>>& fields, QWidget* owner) {
    auto library = app::openLibrary();
    auto rows = library ? library->OpenRecordset(playlists::rowsToAdd()) : nullptr;
    bool written = rows && rows->AddNew();
    for (const auto& [name, value] : fields)
        written = written && rows->setField(name, value);
    if (written && rows->Update()) return true;
    prompts::MsgBox(QStringLiteral("Varlow could not write the playlist into its library:\n\n") +
                        app::dbpathvar,
                    prompts::vbExclamation, app::apptitle, owner);
    return false;
}

} // namespace

// The entries of the mode menu's "Playlist" and of the track list's "Add to Playlist".
void form1::createPlaylistMenus() {
    mnucreatenew = new QAction(QStringLiteral("Create a new Playlist"), mnuplaylist);
    mnuplaylist->insertAction(mnutop100, mnucreatenew);
    connect(mnucreatenew, &QAction::triggered, this, &form1::mnucreatenew_Click);
    mnuadd = new forms::MenuArray(mnuplaylist, noPlaylists, mnucreatenew, this);
    connect(mnuadd, &forms::MenuArray::Click, this, &form1::mnuadd_Click);
    mnudelplay = mnuplaylist->addMenu(QStringLiteral("Delete a Playlist"));
    mnudelplays = new forms::MenuArray(mnudelplay, noPlaylists, nullptr, this);
    connect(mnudelplays, &forms::MenuArray::Click, this, &form1::mnudelplays_Click);
    mnuplaylists = new forms::MenuArray(mnuplay2, noPlaylists, nullptr, this);
    connect(mnuplaylists, &forms::MenuArray::Click, this, &form1::mnuplaylists_Click);
}

void form1::playlistsload() {
    const int highest = mnuadd->UBound();
    for (int k = 1; k <= highest; ++k) {
        mnuadd->Unload(k);
        mnudelplays->Unload(k);
    }
    auto library = app::openLibrary();
    auto names = library ? library->OpenRecordset(playlists::names()) : nullptr;
    for (; names && !names->eof(); names->MoveNext()) {
        const auto name = app::CStr(names->field(0));
        if (!name) continue;
        const int i = mnuadd->UBound() + 1;
        mnuadd->Load(i);
        mnudelplays->Load(i);
        setName(mnuadd, i, *name);
        setName(mnudelplays, i, *name);
    }
    mnuadd->setVisible(0, false);
    // Once there was a playlist the designed item stays a separator line for the run.
    if (mnudelplays->UBound() > 0) mnudelplays->setCaption(0, QStringLiteral("-"));
}

void form1::playlistMenuRefresh() {
    const int highest = mnuplaylists->UBound();
    for (int k = 1; k <= highest; ++k)
        mnuplaylists->Unload(k);
    bool any = false;
    for (int j = 1; j <= mnudelplays->UBound(); ++j) {
        if (!mnudelplays->exists(j)) continue;
        mnuplaylists->Load(j + 1);
        mnuplaylists->setCaption(j + 1, mnudelplays->Caption(j));
        any = true;
    }
    mnuplaylists->setVisible(0, !any);
}

void form1::mnucreatenew_Click() {
    genre = app::noGenreFilter;
    // The grid keeps its albums, and in Normal mode the banner that names them.
    if (Mode != app::mode::Normal) Label4->hide();
    if (mnuadd->UBound() >= mostPlaylists) {
        prompts::MsgBox(QStringLiteral("Sorry, maximum number of playlists allowed has been reached!"),
                        prompts::vbOKOnly, app::apptitle, this);
        return;
    }
    mnuvarname =
        prompts::InputBox(QStringLiteral("Enter a name for your new playlist, e.g \"Dance Stuff\" or "
                                         "\"Party Mix\" or \"Dravik's Songs\""),
                          app::apptitle, QString(), this)
            .value_or(QString());
    if (mnuvarname.isEmpty()) return;
    // Written before the user is told it was created.
    if (!writePlaylistRow(
            {{QStringLiteral("Playlist"), mnuvarname}, {QStringLiteral("Title"), placeholderTitle}}, this))
        return;
    prompts::MsgBox(QStringLiteral("Playlist ") + mnuvarname + QStringLiteral(" created."), prompts::vbOKOnly,
                    QCoreApplication::applicationName(), this);
    playlistsload();
    playlistMenuRefresh();
}

void form1::mnuplaylists_Click(int Index) {
    addToPlaylist(nameOf(mnuplaylists, Index), LblPlaying->Caption(), SongsTidy->Text(), this);
}

void form1::addToPlaylist(const QString& name, const QString& album, const QString& title, QWidget* owner) {
    if (name == noPlaylists) {
        prompts::MsgBox(
            QStringLiteral("Please click on the Mode button to Select Playlists and create a New one"),
            prompts::vbOKOnly, QStringLiteral("Varlow"), owner);
        return;
    }
    QVariant path, songTitle, displayName, albumArt;
    {
        auto library = app::openLibrary();
        auto row = library ? library->OpenRecordset(songs::albumTrackForPlaylist(album, title)) : nullptr;
        if (!row || row->eof()) {
            // A track renamed or removed since it was listed: nothing is written.
            prompts::MsgBox(QStringLiteral("Track not found!  Has it been moved or deleted?"),
                            prompts::vbOKOnly, app::apptitle, owner);
            return;
        }
        path = row->field(0).value_or(QVariant());
        songTitle = row->field(1).value_or(QVariant());
        displayName = row->field(2).value_or(QVariant());
        albumArt = row->field(3).value_or(QVariant());
    }
    if (!writePlaylistRow({{QStringLiteral("Playlist"), name},
                           {QStringLiteral("Path"), path},
                           {QStringLiteral("Title"), songTitle},
                           {QStringLiteral("Label"), displayName},
                           {QStringLiteral("Image"), albumArt}},
                          owner))
        return;
    if (!showsPlaylist(name)) return;
    const QString line = entryLine(songTitle.toString(), displayName.toString());
    playlistpath->AddItem(path.toString());
    SongsTidy->AddItem(line);
    if (playlistshuff) shufflist->AddItem(line);
    // The playlist on show was empty: the new entry starts it.
    if (SongsTidy->ListCount() == 1) {
        SongsTidy->setListIndex(0);
        player();
    }
}

// True while the track list shows the user playlist `name` (not the top-100 list, which
// leaves the name of the last playlist played as it was).
bool form1::showsPlaylist(const QString& name) const {
    return Mode == app::mode::Playlist && name == app::playlistname && !top100list;
}

// A playlist's line in the track list.
QString form1::entryLine(const QString& title, const QString& displayName) {
    // Built in one piece: a list fills a hundred of these at a time.
    return title % u" - " % app::plainName(displayName);
}

void form1::mnuadd_Click(int Index) {
    const QString name = nameOf(mnuadd, Index);
    MarkPlay = Index;
    playPlaylist(name);
}

// Plays the playlist `name` from its first entry, or from a random one when playlists
// play shuffled.
void form1::playPlaylist(const QString& name) {
    genre = app::noGenreFilter;
    Label4->hide();
    leaveFor(app::mode::Playlist);
    if (!listPlaylist(name)) {
        prompts::MsgBox(QStringLiteral("Help Song Not Found or other error!"), prompts::vbOKOnly,
                        app::apptitle, this);
        return;
    }
    if (SongsTidy->ListCount() > 0) {
        SongsTidy->setListIndex(0);
        playlistpath->setListIndex(0);
        player();
    } else {
        prompts::MsgBox(QStringLiteral("Playlist is empty - click on album covers to add tracks"),
                        prompts::vbOKOnly, app::apptitle, this);
    }
    setCaption(QStringLiteral("Varlow: Mode = ") + Mode + QStringLiteral(" -  Now Playing: ") + name);
}

// Empties the track list and stops the player, then lists the entries of playlist
// `name`; false when the stand-by cover or the library cannot be read.
bool form1::listPlaylist(const QString& name) {
    playlistpath->Clear();
    newTrackSource();
    app::stopplayer();
    LblPlaying->setCaption(QString());
    const auto standBy = forms::LoadPicture(shell::assetPath(QStringLiteral("files/nocover.jpg")));
    if (!standBy) return false;
    ImagePic->setPixmap(*standBy);
    SongsTidy->Clear();
    app::playlistname = name;

    auto library = app::openLibrary();
    auto entries = library ? library->OpenRecordset(playlists::entries(name)) : nullptr;
    if (!entries) return false;
    for (; !entries->eof(); entries->MoveNext()) {
        const QString line =
            entryLine(entries->text(QStringLiteral("Title")), entries->text(QStringLiteral("Label")));
        SongsTidy->AddItem(line);
        playlistpath->AddItem(entries->text(QStringLiteral("Path")));
        if (playlistshuff) shufflist->AddItem(line);
    }
    return true;
}

void form1::mnuplaydel_Click() {
    const int selected = SongsTidy->ListIndex();
    if (selected < 0) return;
    if (playlistpath->ListCount() == 1) {
        app::stopplayer();
        LblPlaying->setCaption(QString());
        if (const auto standBy = forms::LoadPicture(shell::assetPath(QStringLiteral("files/nocover.jpg"))))
            ImagePic->setPixmap(*standBy);
    }
    playlistpath->setListIndex(selected);
    if (auto library = app::openLibrary()) {
        auto row = library->OpenRecordset(playlists::entriesOfFile(app::playlistname, playlistpath->Text()));
        // One row, also when the track stands in the playlist more than once.
        if (row && !row->eof()) row->Delete();
    }
    if (playlistshuff) {
        for (int line = 0; line < shufflist->ListCount(); ++line) {
            if (shufflist->List(line) == SongsTidy->Text()) {
                shufflist->RemoveItem(line);
                break;
            }
        }
    }
    SongsTidy->RemoveItem(selected);
    playlistpath->RemoveItem(selected);
    // The entry playing keeps its place; when it was the one deleted, the entry that
    // took its place plays next.
    if (selected <= playingEntry.index) --playingEntry.index;
}

void form1::mnudelplays_Click(int Index) {
    const QString name = nameOf(mnudelplays, Index);
    if (name == noPlaylists) return;
    if (prompts::MsgBox(QStringLiteral("Are you sure you want to delete the playlist: ") + name,
                        prompts::vbOKCancel, QStringLiteral("Varlow"), this) == prompts::vbCancel)
        return;
    if (auto library = app::openLibrary()) {
        auto rows = library->OpenRecordset(playlists::everyRowOf(name));
        for (; rows && !rows->eof(); rows->MoveNext())
            rows->Delete();
    }
    playlistsload();
    SongsTidy->Clear();
    playlistpath->Clear();
    newTrackSource();
    playingEntry = {};
    app::stopplayer();
    Slider1->setValue(0);
    playlistMenuRefresh();
}
