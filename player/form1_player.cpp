#include "app/form1.h"

#include "app/modules.h"
#include "controls/fader.h"
#include "controls/slider.h"
#include "platform/forms/caption.h"
#include "platform/forms/controls.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "platform/random/random.h"
#include "player/mediastrip.h"
#include "player/playermodule.h"
#include "tables/song.h"

#include <QPushButton>
#include <QSlider>
#include <QTimer>

// The player half of the main window: starting tracks and the transport.

namespace {

// The top-100 list's name, as its menu entry "Play Top 100 Songs" gives it.
const QString top100Name = QStringLiteral("Top 100 Songs");

} // namespace

// Connects the player's controls and events, and adds the player's own interface where
// the program's panel sits.
void form1::createPlayer() {
    media1View = new MediaStrip(media1, Frame2);
    forms::place(media1View, 120, 360, 3735, 840);
    media1View->hide();
    passedOverNote = forms::newLabel(Frame2, QString());
    passedOverNote->setWordWrap(true);
    passedOverNote->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    passedOverNote->hide();
    noteTimer = new QTimer(this);
    noteTimer->setSingleShot(true);
    connect(noteTimer, &QTimer::timeout, passedOverNote, &QWidget::hide);
    ImagePic->setObjectName(QStringLiteral("ImagePic"));
    connect(ImagePic, &forms::Image::Click, this, &form1::ImagePic_Click);

    connect(Command1, &QPushButton::clicked, this, &form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &form1::Command4_Click);
    connect(Slider1, &Slider::Scroll, this, &form1::Slider1_Scroll);
    connect(Slider1, &Slider::MouseUp, this, &form1::Slider1_MouseUp);
    connect(Fader1, &Fader::Scrolling, this, &form1::Fader1_Scrolling);
    // The fader shows the volume set on the own strip too.
    connect(media1View->volume, &QSlider::valueChanged, this,
            [this](int volume) { Fader1->setValue(volume); });
    connect(Timer2, &QTimer::timeout, this, &form1::Timer2_Timer);
    connect(media1, &media::Player::PlayStateChange, this, &form1::media1_PlayStateChange);
    connect(media1, &media::Player::MediaError, this, &form1::media1_MediaError);
    connect(media1, &media::Player::audioOutputFailed, this, &form1::audioOutputFailed);
}

void form1::player() {
    app::playingbuttons();
    Timer2->start();
    if (albumshuff) shuffledPick();
    if (Mode != app::mode::Playlist) {
        playAlbumTrack();
        return;
    }
    if (playlistshuff) shuffledPick();
    if (!playPlaylistEntry()) trackNotFound();
}

// A playlist entry that cannot be played: the user is told, and the player stops.
void form1::trackNotFound() {
    prompts::MsgBox(QStringLiteral("Track not found!  Has it been moved or deleted?"), prompts::vbOKOnly,
                    app::apptitle, this);
    app::stopmedia();
}

// An album's track, looked up by album and title. A title that is not in the library
// plays nothing: the player is stopped rather than left to play what it held before.
void form1::playAlbumTrack() {
    playingEntry = {SongsTidy->ListIndex(), QString(), SongsTidy->Text()};
    const auto path = trackPath(LblPlaying->Caption(), SongsTidy->Text());
    if (!path) {
        app::stopplayer();
        return;
    }
    media1->setURL(*path);
    media1->play();
}

// The file of an album's track; std::nullopt when the library has no such track.
std::optional<QString> form1::trackPath(const QString& album, const QString& title) {
    auto library = app::openLibrary();
    auto row = library ? library->OpenRecordset(songs::albumTrackPath(album, title)) : nullptr;
    return row && !row->eof() ? app::CStr(row->field(0)) : std::nullopt;
}

// The selected playlist entry, played from the path stored with it; false when the
// entry's track is not in the library.
bool form1::playPlaylistEntry() {
    if (!playlistpath->setListIndex(SongsTidy->ListIndex())) return false;
    playingEntry = {SongsTidy->ListIndex(), playlistpath->Text(), QString()};
    auto library = app::openLibrary();
    auto row = library ? library->OpenRecordset(songs::trackAlbumAndCover(playlistpath->Text())) : nullptr;
    if (!row || row->eof()) return false;
    showCover(ImagePic, row->text(QStringLiteral("AlbumArt")));
    // The label reads "&" as a mnemonic: the name shows as typed, as the album's display
    // name does, which the library keeps with "&" doubled. The top-100 list names itself,
    // not the user playlist played before it.
    const QString list = top100list ? top100Name : forms::literalCaption(app::playlistname);
    LblPlaying->setCaption(QStringLiteral("Playlist: ") + list + QStringLiteral(" - ") +
                           row->text(QStringLiteral("DisplayName")));
    media1->setURL(playlistpath->Text());
    media1->play();
    return true;
}

// A cover shown in an image control; the stand-by cover when there is none or its
// picture cannot be read, which never keeps the track from playing. An album's cover is
// decoded afresh each time (not kept as the windows' own pictures are).
void form1::showCover(QLabel* image, const QString& albumArt) {
    const auto picture =
        albumArt == songs::noPicture ? std::nullopt : forms::LoadImage(albumArt, image->size());
    image->setPixmap(picture ? QPixmap::fromImage(*picture) : ImageBank1->pixmap());
}

// Draws the next title of a shuffled run at random, selects its first entry in the track
// list and takes it off shufflist; the draw that empties shufflist ends the run after
// this track.
void form1::shuffledPick() {
    if (shufflist->ListCount() == 0) return;
    SongsTidy->setListIndex(0);
    shufflist->setListIndex(0);
    const int r = static_cast<int>(vbrandom::Rnd() * shufflist->ListCount());
    shufflist->setListIndex(r);
    while (SongsTidy->ListIndex() + 1 != SongsTidy->ListCount() && SongsTidy->Text() != shufflist->Text())
        SongsTidy->setListIndex(SongsTidy->ListIndex() + 1);
    shufflist->RemoveItem(r);
    if (shufflist->ListCount() == 0) shuffdone = true;
}

// The track list's entry playing; the selected one when none has played from this list.
int form1::playingIndex() const {
    return playingEntry.index >= 0 && playingEntry.index < SongsTidy->ListCount() ? playingEntry.index
                                                                                  : SongsTidy->ListIndex();
}

void form1::newTrackSource(bool shuffledAlbum) {
    albumshuff = shuffledAlbum;
    shuffdone = false;
    shufflist->Clear();
}

// "Next" as a seek: the player plays the last second and ends the track, and the end of
// the track moves on as at any end. While the length is not known there is nothing to
// seek in.
void form1::seekToEnd() {
    if (media1->duration() > 0) media1->setCurrentPosition(media1->duration() - 1);
}

// Next. The mode is tested anew at each step, as a step may change it.
void form1::ImagePic_Click() {
    if (Mode == app::mode::Shuffle) RandomSub();
    if (Mode == app::mode::Normal) {
        if (SongsTidy->ListCount() == 0) return;
        const int playing = playingIndex();
        if (playing + 1 >= SongsTidy->ListCount()) {
            seekToEnd();
            return;
        }
        if (albumshuff) {
            seekToEnd();
        } else {
            SongsTidy->setListIndex(playing + 1);
            player();
        }
    }
    if (Mode == app::mode::Playlist) {
        seekToEnd();
        return;
    }
    if (Mode == app::mode::Jukemode) Label4_Click();
}

// An empty player has nothing to play: the buttons then stay as they are.
void form1::Command1_Click() {
    media1->play();
    if (!media1->URL().isEmpty()) app::playingbuttons();
}

void form1::Command2_Click() {
    media1->pause();
    pausedbuttons();
}

void form1::pausedbuttons() {
    Command2->setEnabled(false);
    Command4->setEnabled(true);
    Command1->setEnabled(true);
}

// The transport buttons follow what the player does, whoever started or stopped it.
// Between two tracks (an end, a new media loading) the next state tells.
void form1::showPlayState(int state) {
    switch (state) {
    case media::Playing:
        app::playingbuttons();
        break;
    case media::Paused:
        pausedbuttons();
        break;
    case media::Stopped:
    case media::Ready:
        app::stoppedbuttons();
        break;
    default:
        break;
    }
}

void form1::Command3_Click() {
    ImagePic_Click();
}

void form1::Command4_Click() {
    app::stopmedia();
}

// Without a sound device nothing can play. The player reports it once (not once per
// track) and reports no end, so playback does not run on through the album.
void form1::audioOutputFailed(const QString& reason) {
    prompts::MsgBox(QStringLiteral("Varlow cannot play any music: the sound device could not be opened.\n\n"
                                   "Check that a sound device is connected and not held by another program, "
                                   "then choose the music again.\n\n(") +
                        reason + u')',
                    prompts::vbExclamation, app::apptitle, this);
}
