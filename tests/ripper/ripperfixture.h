#pragma once

#include "tests/platform/cd/discimages.h"
#include "tests/platform/cd/fakecddbserver.h"
#include "tests/support/uitest.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class VarlowRip;

// The ripper window over disc images standing in for the drives and a CDDB server of
// the test's own, with a library that already holds one album.
class RipperTest : public UiTest {
protected:
    // A short track; shorter ones would be shorter than the gap a disc image puts before each track.
    static constexpr int twoSeconds = 2 * 75;
    // The track list's columns.
    enum { Track, Title, Length, Type, Progress };

    void SetUp() override;
    void TearDown() override;

    // The server's answer for a disc: "Artist / Album" and the track titles.
    void serverKnows(const QString& discTitle, const QStringList& titles);
    // Loads the main window and opens the ripper from its menu. The lookup's timer is
    // slowed down so that only the test ticks it.
    VarlowRip& open();
    // Waits for the server's titles and ticks once, which settles them.
    static void settle(VarlowRip& rip);
    // Clicks "Rip !" and waits until the run is over.
    static void ripAndWait(VarlowRip& rip);

    // One column of the track list, top to bottom; the check marks as "x" or "".
    static QStringList column(const VarlowRip& rip, int column);
    static QStringList checks(const VarlowRip& rip);
    // The files in a folder, by name.
    static QStringList files(const QString& folder);
    // The library rows of an album, by track number: column name to text ("<null>" for Null).
    QList<QMap<QString, QString>> rows(const QString& album) const;
    // The tags of a file read back through the tag layer: the first value of each attribute.
    static QMap<QString, QString> tagsOf(const QString& path);
    // The texts of the message boxes shown so far.
    QStringList messages() const;

    QString music() const;

    DiscImages images;
    FakeCddbServer server;

private:
    QString defaultServer;
};
