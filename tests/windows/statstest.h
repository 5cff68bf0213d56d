#pragma once

#include "tests/support/uitest.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

class form1;

// The statistics window and its report pages over a library of the test's own: tracks
// with artists and play counts, a main window to own them, and the desktop opener
// replaced by a recorder.
class StatsTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Track {
        QString artist;
        QString title;
        QVariant rank = QVariant(); // Null until played
        QVariant genre = QVariant();
        QString album = QStringLiteral("Album");
        QString albumArt = QStringLiteral("No Picture");
    };
    // Adds tracks to the data folder's library in one go; their album key is
    // artist + " - " + album.
    void addTracks(const QList<Track>& tracks) const;
    // Starts the main window on the library (which must hold a track).
    form1& start();
    // Empties table Song.
    void emptyLibrary() const;
    // A picture file of one plain colour.
    QString cover(const QString& name, const QColor& colour) const;

    // A page in the documents folder: its bytes, and its text without the byte-order mark.
    static QString pagePath(const QString& name);
    static QByteArray pageBytes(const QString& name);
    static QString pageText(const QString& name);

    QStringList opened; // what the desktop opener was asked to open
};
