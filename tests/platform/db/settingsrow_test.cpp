// The settings row: read into its struct column by column, the changed columns found and
// written all together or not at all.
#include "platform/db/database.h"
#include "tables/settingsrow.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each test works on a copy of the tracks.dat in the program directory, made writable by its
// owner, with one connection in library.
class SettingsRow : public ::testing::Test {
protected:
    void SetUp() override {
        path = testenv::home() + QStringLiteral("/tracks.dat");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VARLOW_PROGRAM_DIR) + "/tracks.dat", path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        library = db::Database::OpenDatabase(path);
        ASSERT_TRUE(library);
    }

    // Reads one Settings column as text; a failed query gives a marker text instead, so the
    // failure shows in the test's output.
    QString stored(const QString& column) {
        const auto rs = library->OpenRecordset("SELECT " + column + " FROM Settings");
        return rs ? rs->text(0) : QStringLiteral("<no recordset>");
    }

    QString path;
    std::unique_ptr<db::Database> library;
};

TEST_F(SettingsRow, EveryColumnReadsIntoItsMemberAndANullOneStaysUnread) {
    // Fonts is set to Null, and Val6 to a path with a doubled quote, which reads back as
    // /music/It's mine/.
    ASSERT_TRUE(library->Execute("UPDATE Settings SET Fonts = NULL, Val6 = '/music/It''s mine/'"));
    const auto row = settings::read(*library);
    ASSERT_TRUE(row);
    // Each case binds a member of the row read to the value it must hold. background holds an
    // empty value, and textColour, from the Null Fonts, holds none.
    const struct {
        const std::optional<QString>& member;
        std::optional<QString> expected;
    } cases[] = {
        {row->coverSize, "2300"},   {row->gap, "140"},        {row->panelColour, "12556358"},
        {row->noScroll, "False"},   {row->background, ""},    {row->textColour, std::nullopt},
        {row->startMode, "Normal"}, {row->volume, "50"},      {row->skin, "Default"},
        {row->borders, "True"},     {row->autoPlay, "False"}, {row->musicFolder, "/music/It's mine/"},
        {row->article, "0"},
    };
    for (const auto& [member, expected] : cases)
        EXPECT_EQ(member, expected);
    EXPECT_EQ(settings::columns().size(), 23u);
}

TEST_F(SettingsRow, AQueryOfSomeColumnsLeavesTheOthersUnread) {
    // Reading with backgroundColumn fills background, here an empty string, and leaves the other
    // members without a value.
    const auto row = settings::read(*library, settings::backgroundColumn());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->background, QString());
    EXPECT_FALSE(row->coverSize);
    EXPECT_FALSE(row->musicFolder);

    ASSERT_TRUE(library->Execute("DELETE FROM Settings"));
    EXPECT_FALSE(settings::read(*library));
}

// A library of an older version whose Settings table lacks some columns, and that cannot
// be brought up to date as the user may not write it: the columns it has are read.
TEST(SettingsRowOfAnOlderLibrary, AColumnItLacksLeavesTheOthersReadable) {
    const QString path = testenv::home() + QStringLiteral("/older.dat");
    {
        // The older library is built and its columns dropped inside a block, so its connection
        // closes before the file is made read-only.
        ASSERT_TRUE(db::createLibrary(path));
        auto older = db::Database::OpenDatabase(path);
        ASSERT_TRUE(older);
        ASSERT_TRUE(older->Execute("ALTER TABLE Settings DROP COLUMN v16"));
        ASSERT_TRUE(older->Execute("ALTER TABLE Settings DROP COLUMN wmp"));
        ASSERT_TRUE(older->Execute("UPDATE Settings SET v18 = 'Metal', Val2 = '255'"));
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Held to the end of the test, so the library is opened as a user who may not write it.
    const testenv::AsOrdinaryUser user;
    auto library = db::Database::OpenDatabase(path);
    ASSERT_TRUE(library);
    // thumbsColumns names a dropped column, so one query for all of them fails, yet read below
    // still fills the columns that exist.
    ASSERT_FALSE(library->OpenRecordset(settings::thumbsColumns())); // the whole query fails

    const auto row = settings::read(*library, settings::thumbsColumns());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->skin, "Metal");
    EXPECT_EQ(row->panelColour, "255");
    EXPECT_EQ(row->coverSize, "2300");
    // volume has no value because its column, v16, was dropped; skin and panelColour come from the
    // v18 and Val2 values set above.
    EXPECT_FALSE(row->volume);
    EXPECT_FALSE(row->ownInterface);
    EXPECT_FALSE(row->musicFolder); // not among the columns the query names
    EXPECT_EQ(settings::read(*library, settings::startModeColumn())->startMode, "Normal");
}

TEST_F(SettingsRow, OnlyChangedColumnsAreWrittenNumbersAsNumbers) {
    const auto before = settings::read(*library);
    ASSERT_TRUE(before);
    settings::Row after = *before;
    after.volume = QStringLiteral("73");
    after.skin = QStringLiteral("Chrome");
    after.textColour = std::nullopt; // no value: left as stored
    const settings::Changes changes = settings::changed(*before, after);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0].first, settings::column::volume);
    // The volume change is passed as an Int, while skin stays a string.
    EXPECT_EQ(changes[0].second.typeId(), QMetaType::Int);
    EXPECT_EQ(changes[1], std::pair(settings::column::skin, QVariant(QStringLiteral("Chrome"))));

    QString error;
    ASSERT_TRUE(settings::write(*library, changes, &error)) << qPrintable(error);
    EXPECT_EQ(stored("v16"), "73");
    EXPECT_EQ(stored("v18"), "Chrome");
    // Fonts keeps its stored value, so a member cleared to no value is not written.
    EXPECT_EQ(stored("Fonts"), "16777215");
    EXPECT_TRUE(settings::changed(after, after).isEmpty());
}

TEST_F(SettingsRow, AWriteThatCannotBeMadeWritesNothingAndSaysWhy) {
    QString error;
    EXPECT_FALSE(
        settings::write(*library, {{settings::column::skin, "Chrome"}, {"NoSuchColumn", 1}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(stored("v18"), "Default");

    ASSERT_TRUE(library->Execute("DELETE FROM Settings"));
    error.clear();
    // With the Settings row deleted there is nothing to update, and write reports this as a
    // failure with an error text.
    EXPECT_FALSE(settings::write(*library, {{settings::column::skin, "Chrome"}}, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
