#include "library/coverbatch.h"
#include "tests/support/testenv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QByteArray picture(const QColor& colour, const char* format) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class CoverBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(first));
        ASSERT_TRUE(QDir().mkpath(second));
        QFile list(first + "/.hidden");
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("notes.txt\n");
    }
    const QString first = testenv::home() + "/Music/First";
    const QString second = testenv::home() + "/Music/Second";
};

// The covers take their names only at the commit, each folder's ".hidden" listing them
// beside what it listed before; until then nothing shows under a cover's name, and after
// it nothing written beside a cover is left. A JPEG picture is written as it is, another
// converted; what is no picture, or cannot be written, is no cover.
TEST_F(CoverBatchTest, CoversTakeTheirNamesHiddenAtTheCommit) {
    const QByteArray red = picture(Qt::red, "JPG");
    CoverBatch batch;
    EXPECT_TRUE(batch.add(first + "/ZZZ_A - One.jpg", red));
    EXPECT_TRUE(batch.add(first + "/ZZZ_A - Two.jpg", picture(Qt::blue, "PNG")));
    EXPECT_TRUE(batch.add(second + "/ZZZ_B - Three.jpg", red));
    EXPECT_FALSE(batch.add(second + "/ZZZ_B - None.jpg", "no picture"));
    EXPECT_FALSE(batch.add(testenv::home() + "/Missing/ZZZ_C - Lost.jpg", red));
    for (const QString& folder : {first, second})
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            EXPECT_FALSE(name.startsWith("ZZZ_")) << name.toStdString();
    EXPECT_EQ(contentOf(first + "/.hidden"), "notes.txt\n");

    batch.commit();

    EXPECT_EQ(filesIn(first), (QStringList{".hidden", "ZZZ_A - One.jpg", "ZZZ_A - Two.jpg"}));
    EXPECT_EQ(filesIn(second), (QStringList{".hidden", "ZZZ_B - Three.jpg"}));
    EXPECT_EQ(contentOf(first + "/.hidden"), "notes.txt\nZZZ_A - One.jpg\nZZZ_A - Two.jpg\n");
    EXPECT_EQ(contentOf(second + "/.hidden"), "ZZZ_B - Three.jpg\n");
    EXPECT_EQ(contentOf(first + "/ZZZ_A - One.jpg"), red);
    EXPECT_EQ(contentOf(second + "/ZZZ_B - Three.jpg"), red);
    const QByteArray converted = contentOf(first + "/ZZZ_A - Two.jpg");
    EXPECT_TRUE(converted.startsWith("\xFF\xD8\xFF"));
    EXPECT_GT(qBlue(QImage::fromData(converted).pixel(4, 4)), 240);
}

// A folder's ".hidden" is written once the walk is done with the folder, and lists every
// cover of the folder even when one comes after that; a cover whose file cannot be made is
// told by the commit, and leaves nothing.
TEST_F(CoverBatchTest, FoldersDoneAndCoversThatCouldNotBeWritten) {
    const QByteArray red = picture(Qt::red, "JPG");
    const QString tooLong = second + "/ZZZ_" + QString(260, u'L') + ".jpg";
    CoverBatch batch;
    EXPECT_TRUE(batch.add(first + "/ZZZ_A - One.jpg", red));
    batch.folderDone(first + "/");
    EXPECT_TRUE(batch.add(first + "/ZZZ_A - Two.jpg", red));
    EXPECT_TRUE(batch.add(tooLong, red));
    batch.folderDone(second + "/");

    EXPECT_EQ(batch.commit(), QStringList{tooLong});

    EXPECT_EQ(filesIn(first), (QStringList{".hidden", "ZZZ_A - One.jpg", "ZZZ_A - Two.jpg"}));
    EXPECT_EQ(contentOf(first + "/.hidden"), "notes.txt\nZZZ_A - One.jpg\nZZZ_A - Two.jpg\n");
    EXPECT_TRUE(filesIn(second).isEmpty());
}

TEST_F(CoverBatchTest, CoversNotCommittedLeaveNothingBehind) {
    {
        CoverBatch batch;
        ASSERT_TRUE(batch.add(second + "/ZZZ_B - Three.jpg", picture(Qt::red, "JPG")));
    }
    EXPECT_TRUE(filesIn(second).isEmpty());
}

} // namespace
