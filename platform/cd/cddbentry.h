#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace cd {

// A disc's entry in a CD database, parsed from the lines the server sends for it.
struct CddbEntry {
    struct Track {
        int number = 0; // 1-based
        QString title;
    };

    QString artist;
    QString album;
    QList<Track> tracks; // in track order; only the tracks the entry names

    // Keys given on several lines are continued ("DTITLE=ab", "DTITLE=cd" is "abcd");
    // "\n", "\t" and "\\" in values are unescaped; "Artist / Album" is split at the first
    // " / ", and a title without one names both the artist and the album.
    static CddbEntry parse(const QStringList& lines);
};

} // namespace cd
