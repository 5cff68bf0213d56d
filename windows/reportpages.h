#pragma once

#include <QString>
#include <QtGlobal>

// The four HTML report pages of the library and its play counts. Each writer builds its
// page whole, replaces the page file in the documents folder at once and opens it with
// the desktop's viewer. A page that cannot be written is reported and not opened; an
// earlier page of that name stays as it was.
namespace app {

// The library's numbers of tracks, artists and albums, as text; "" for a number that
// cannot be read.
struct LibraryCounts {
    QString tracks;
    QString artists;
    QString albums;
};
LibraryCounts libraryCounts();

// "#RRGGBB" of a colour number &H00BBGGRR; only the low 24 bits count.
QString htmlcolour(qint32 colour);

// Each returns true when its page was written (and handed to the opener).
// The most played artists, at most 30, from the main window's artist lists; nothing is
// written while those lists are empty.
bool topartistspage();
// Every genre with its number of tracks.
bool topgenrespage();
// The counts of artists, albums and tracks, then every album; nothing is written while
// the main window lists no album.
bool albumspage();
// The most played tracks, at most 100.
bool topsongspage();

} // namespace app
