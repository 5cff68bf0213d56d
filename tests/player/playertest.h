#pragma once

#include "tests/support/uitest.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class form1;
namespace media {
class ClockBackend;
}

// A main-window test that plays on the virtual clock: the window's player is made on
// a clock backend that the test holds.
class PlayerTest : public UiTest {
protected:
    void SetUp() override;

    // One track of an album; its file is pathOf(album, title) unless given, and the clock
    // plays it for three minutes unless told otherwise.
    void addTrack(const QString& album, const QString& title, const QString& trackNo = QStringLiteral("01"),
                  const QString& albumArt = QStringLiteral("No Picture"), const QString& path = QString());
    static QString pathOf(const QString& album, const QString& title);
    // The Rank of the track with that title as text: "" while it is Null.
    QString rank(const QString& title) const;
    void setRank(const QString& title, const QVariant& rank) const;
    void deleteTrack(const QString& title) const;
    // One row of table Playlist: an entry of playlist `name` for the track `title` of
    // `album` (file pathOf(album, title)), or the playlist's placeholder when `title` is
    // "MyPlayList".
    void addPlaylistRow(const QString& name, const QString& album, const QString& title) const;
    // The titles of the rows of playlist `name`, as the library returns them.
    QStringList playlistRows(const QString& name) const;

    // Starts the main window over the library made so far.
    form1& start();
    // A left click on the cover of `album` on the first page.
    void clickAlbum(form1& main, const QString& album);
    // Lets the playing track run to its end and the window handle what follows.
    void finishTrack();
    // Turns the event loop until the player's queued states have been handled.
    static void settle();

    media::ClockBackend* clock = nullptr;
};
