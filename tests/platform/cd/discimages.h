#pragma once

#include "platform/cd/discimage.h"

#include <QList>
#include <QString>
#include <QStringList>

// Disc images written into the test's home and listed as the machine's drives for as
// long as the object lives.
class DiscImages {
public:
    DiscImages() = default;
    ~DiscImages();
    DiscImages(const DiscImages&) = delete;
    DiscImages& operator=(const DiscImages&) = delete;

    // Writes `name`.cue with its BIN, lists it as the next drive and returns its path.
    QString add(const QString& name, const QList<cd::ImageTrack>& tracks);
    // Lists a drive whose image file does not exist and returns its path.
    QString addMissing(const QString& name);

private:
    QString list(const QString& cuePath);

    QStringList drives_;
};
