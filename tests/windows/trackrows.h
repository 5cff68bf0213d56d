#pragma once

#include <QString>
#include <QVariant>

#include <ostream>
#include <vector>

// Rows of table Song for the window tests, with the columns the secondary windows read.
struct TrackRow {
    QString displayName;
    QString title;
    QVariant artist = QVariant();
    QVariant genre = QVariant();
    QString albumArt = QStringLiteral("No Picture");
    QString rootPath = QString(); // "/music/" + display name + "/" when empty
    QString path = QString();     // root path + title + ".mp3" when empty
};

// Adds the rows to the library at `library` in one transaction.
void addTracks(const QString& library, const std::vector<TrackRow>& rows);

// The AlbumArt of the track at `path`.
QString albumArtOf(const QString& library, const QString& path);

// Test failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
