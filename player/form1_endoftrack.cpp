#include "app/form1.h"

#include "app/modules.h"
#include "controls/fader.h"
#include "controls/slider.h"
#include "platform/forms/caption.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/media/player.h"
#include "player/playermodule.h"
#include "tables/song.h"

#include <QFileInfo>
#include <QTimer>

#include <cmath>
#include <limits>

// The main loop of playback: what follows the end of each track, the seek bar and the
// volume.

namespace {

// Files passed over one after another without any track starting: a run of random picks
// over a library whose files are all gone would otherwise never end.
constexpr int mostPassedOverInARow = 100;
constexpr int noteShownMs = 15000;

} // namespace

// A track has ended when the player reports media ended and then transitioning; the
// flag is cleared before the next track is loaded, whose own transitioning then passes.
void form1::media1_PlayStateChange(int NewState) {
    showPlayState(NewState);
    if (NewState == media::Playing) passedOverInARow = 0;
    if (NewState == media::MediaEnded) {
        mediaended = 1;
        return;
    }
    if (NewState != media::Transitioning || mediaended != 1) return;
    mediaended = 0;
    trackFinished(TrackEnd::Played);
}

// A file that cannot be played is passed over as if it had ended, without a count, and
// the window says which one it was. A sound device that cannot be opened is no such file:
// the player tells it once (audioOutputFailed) and reports nothing here.
void form1::media1_MediaError(const QString& url) {
    mediaended = 0;
    ++passedOverInARow;
    notePassedOver(url);
    if (passedOverInARow >= mostPassedOverInARow) {
        app::stopmedia();
        return;
    }
    trackFinished(TrackEnd::PassedOver);
}

void form1::trackFinished(TrackEnd how) {
    if (trackEnded(how)) return;
    // A step failed (the finished track is no longer in the library, the list has no
    // next entry): playback stops; the lists and timer stay as they are.
    media1->stop();
    media1->setCurrentPosition(0);
    app::positionToSeekBar();
    app::stoppedbuttons();
}

// One short note under the track list, not a message per file: the last file passed
// over, and how many went before it without a track playing in between.
void form1::notePassedOver(const QString& url) {
    const QString name = QStringLiteral("\"") + QFileInfo(url).fileName() + u'"';
    passedOverNote->setCaption(forms::literalCaption(
        passedOverInARow == 1
            ? QStringLiteral("Passed over ") + name + QStringLiteral(": it cannot be played.")
            : QStringLiteral("Passed over %1 files that cannot be played, the last ").arg(passedOverInARow) +
                  name + u'.'));
    passedOverNote->setToolTip(url);
    forms::setForeColor(passedOverNote, app::colourFromText(app::textcolour));
    forms::place(passedOverNote, 120, forms::Top(SongsTidy) + forms::Height(SongsTidy) + 30, 3735, 600);
    passedOverNote->show();
    noteTimer->start(noteShownMs);
}

// Counts a played track and starts what follows it by play mode; false when a step
// fails.
bool form1::trackEnded(TrackEnd how) {
    if (Mode == app::mode::Shuffle) {
        RandomSub();
        return true;
    }
    if (Mode == app::mode::Jukemode) return jukeboxTrackEnded(how);

    // The entry counted is the one that played, whatever the user has selected or deleted
    // since.
    const bool playlist = Mode == app::mode::Playlist;
    const QString sql = playlist ? songs::trackRank(playingEntry.path)
                                 : songs::albumTrackRank(LblPlaying->Caption(), playingEntry.title);
    // The top-100 list's own plays are not counted.
    if (how == TrackEnd::Played && !top100list && !countPlay(sql)) return false;

    if (shuffdone) {
        newTrackSource();
        // A shuffled playlist starts again with a fresh draw (a user playlist found by its
        // name); a shuffled album ends here.
        if (playlist && playlistshuff) {
            if (top100list)
                startTop100(false);
            else
                playPlaylist(app::playlistname);
        }
        return true;
    }
    if (albumshuff || (playlist && playlistshuff)) {
        player();
        return true;
    }
    const int finished = playingIndex();
    if (finished >= SongsTidy->ListCount() - 1) {
        app::positionToSeekBar();
        Timer2->stop();
        return true;
    }
    SongsTidy->setListIndex(finished + 1);
    player();
    return true;
}

// Adds one to the Rank of the first row the SQL finds, Null counting as 0; false when
// there is no such row or it cannot be written.
bool form1::countPlay(const QString& sql) {
    auto library = app::openLibrary();
    auto row = library ? library->OpenRecordset(sql) : nullptr;
    if (!row || row->eof() || !row->Edit()) return false;
    const qlonglong rank = row->field(QStringLiteral("Rank")).value_or(QVariant(0)).toLongLong();
    return row->setField(QStringLiteral("Rank"), rank + 1) && row->Update();
}

// The seek bar follows the playing position in percent of the track. Position 0 (nothing
// playing) and an unknown length leave it as it is.
void form1::Timer2_Timer() {
    const double position = media1->currentPosition();
    const double length = media1->duration();
    if (position == 0 || length == 0) return;
    const double percent = std::nearbyint(position / length * 100); // halves to the even neighbour
    if (std::isfinite(percent) && std::fabs(percent) <= std::numeric_limits<qint32>::max())
        Slider1->setValue(static_cast<qint32>(percent));
}

// The user moves the seek bar: the timer must not move the handle under the mouse.
void form1::Slider1_Scroll() {
    Timer2->stop();
}

// Seeks to the seek bar's percent of the track, then lets the timer follow again.
void form1::Slider1_MouseUp(int Button, int Shift, float X, float Y) {
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    if (media1->duration() > 0) media1->setCurrentPosition(Slider1->Value() / 100.0 * media1->duration());
    Timer2->start();
}

void form1::Fader1_Scrolling() {
    media1->setVolume(Fader1->Value());
}
