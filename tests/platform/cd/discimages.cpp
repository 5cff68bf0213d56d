/*
 * Writes cue images into the test's home directory, or lists paths with no image, and hands the
 * list to cd::CdDrive::useImages as the drives. The destructor clears that list.
 */
#include "tests/platform/cd/discimages.h"

#include "platform/cd/cddrive.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

DiscImages::~DiscImages() {
    cd::CdDrive::useImages({});
}

QString DiscImages::add(const QString& name, const QList<cd::ImageTrack>& tracks) {
    const QString cuePath = testenv::home() + "/" + name + ".cue";
    EXPECT_TRUE(cd::writeDiscImage(cuePath, tracks)) << cuePath.toStdString();
    return list(cuePath);
}

QString DiscImages::addMissing(const QString& name) {
    return list(testenv::home() + "/" + name + ".cue");
}

// The whole list is passed again each time, so earlier drives stay in it.
QString DiscImages::list(const QString& cuePath) {
    drives_.append(cuePath);
    cd::CdDrive::useImages(drives_);
    return cuePath;
}
