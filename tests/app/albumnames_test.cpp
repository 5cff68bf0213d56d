#include "app/albumnames.h"

#include "platform/db/database.h"
#include "tables/song.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

namespace {

// A library large enough to be read in ranges: 60,000 tracks of 5,000 albums, each album
// in three spellings differing in case, the spelling of its first track varying from
// album to album, so that every bound between ranges falls on a case-variant group.
class AllAlbumNames : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db::createLibrary(path));
        library = db::Database::OpenDatabase(path);
        ASSERT_TRUE(library);
        ASSERT_TRUE(library->Execute(
            "INSERT INTO Song (DisplayName) "
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59999), "
            "g(i, album) AS (SELECT i, (i / 3) % 5000 FROM n) "
            "SELECT CASE (i + album) % 3 WHEN 0 THEN 'Album ' || album WHEN 1 THEN upper('Album ' || album) "
            "ELSE lower('album ' || album) END FROM g"));
    }
    void add(const QString& values) const {
        ASSERT_TRUE(library->Execute("INSERT INTO Song (DisplayName) VALUES " + values))
            << qPrintable(values);
    }
    QStringList oneQuery() const { return library->ReadTexts(songs::albumNames()).value(); }

    const QString path = testenv::home() + "/tracks.dat";
    std::unique_ptr<db::Database> library;
};

TEST_F(AllAlbumNames, AreTheOneQuerysListWhateverTheNames) {
    struct Case {
        const char* what;
        QString rows;
    };
    const Case cases[] = {
        {"case variants only", {}},
        {"Null and empty names", "(NULL), (''), (NULL), ('')"},
        {"accents",
         QStringLiteral("('Émile - Été'), ('emile - ete'), ('ÉMILE - ÉTÉ'), ('Ëmile'), ('album 1é')")},
        {"names before and after the others", "('0'), ('~'), ('zzz'), ('ZZZ'), ('!')"},
    };
    for (const Case& c : cases) {
        if (!c.rows.isEmpty()) add(c.rows);
        const QStringList expected = oneQuery();
        EXPECT_EQ(app::readAllAlbumNames(path), expected) << c.what;
    }
    // "ÉMILE - ÉTÉ" is a case variant of "Émile - Été", "ZZZ" of "zzz".
    EXPECT_EQ(oneQuery().size(), 5000 + 2 + 4 + 4);
}

TEST_F(AllAlbumNames, FollowTheLibraryWhenItChanges) {
    EXPECT_EQ(app::readAllAlbumNames(path), oneQuery());
    ASSERT_TRUE(library->Execute("DELETE FROM Song WHERE DisplayName = 'album 2500'"));
    add("('ALBUM 2500 NEW'), ('Album 2500a')");
    const auto changed = app::readAllAlbumNames(path);
    EXPECT_EQ(changed, oneQuery());
    EXPECT_FALSE(changed->contains("Album 2500", Qt::CaseInsensitive));
}

TEST_F(AllAlbumNames, NothingFromAMissingLibrary) {
    EXPECT_FALSE(app::readAllAlbumNames(testenv::home() + "/missing.dat"));
}

} // namespace
