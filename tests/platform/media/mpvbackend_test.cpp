#include "tests/platform/media/mpvrig.h"
#include "tests/platform/media/statelog.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <gtest/gtest.h>

#include <vector>

namespace {

using States = std::vector<int>;

// A playlist file is not followed: its entries would play with no state of ours.
TEST(MpvBackend, PlaylistFileIsUnplayable) {
    MpvRig rig;
    StateLog log(rig.player());
    const QString entry = rig.track(2);
    const QString list = testenv::home() + "/list.m3u";
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#EXTM3U\n" + entry.toUtf8() + "\n");
    file.close();

    rig.player().setURL(list);
    EXPECT_EQ(log.await(2), (States{media::Transitioning, media::Ready}));
    EXPECT_EQ(rig.player().playState(), media::Ready);
}

} // namespace
