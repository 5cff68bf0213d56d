/*
 * Checks db::dialect::translate against a table of statements. Each statement must either come
 * back unchanged or be rewritten to a given text. The optional TopCut that translate fills is
 * compared first for presence, then, when both sides have one, for its rows and keys.
 */
#include "platform/db/dialect.h"

#include <gtest/gtest.h>

namespace {

// Beyond its LIKEs, a text is rewritten only when it begins "Delete *" or "SELECT
// [DISTINCT] TOP n", in any letter case and spacing; the same words anywhere else, or
// within another word, leave it as written.
TEST(Dialect, OnlyDeleteAllAndTopAreRewritten) {
    // A null translated means the input must come back exactly as written; cut is the TopCut that
    // translate must report, if any.
    struct Case {
        const char* sql;
        const char* translated;
        std::optional<db::dialect::TopCut> cut;
    };
    // The last case is the only one with a cut: with TOP 2 and a DESC order, the text gets no
    // LIMIT, the key is selected again as varlow_key1, and the cut reports 2 rows and 1 key.
    const Case cases[] = {
        {"SELECT AlbumArt FROM Song Where DisplayName = 'Top 40'", nullptr, {}},
        {"SELECT AlbumArt FROM Song Where DisplayName = 'Delete * from Song'", nullptr, {}},
        {"SELECT Topic FROM Song", nullptr, {}},
        {"SELECT DISTINCT Topic FROM Song", nullptr, {}},
        {"SELECT Deleted FROM Song", nullptr, {}},
        {"UPDATE Song SET Title = 'Top' WHERE Title = 'Delete'", nullptr, {}},
        {"(SELECT TOP 1 Rank FROM Song)", nullptr, {}},
        {"Delete * from Song", "DELETE FROM Song", {}},
        {" \n\tdelete  *  FROM Song WHERE Rank = 0", "DELETE FROM Song WHERE Rank = 0", {}},
        {"DELETE FROM Song", nullptr, {}},
        {"SELECT TOP 2 Rank FROM Song", "SELECT Rank FROM Song LIMIT 2", {}},
        {"\tselect\ntop 2 Rank from Song;", "SELECT Rank from Song LIMIT 2", {}},
        {"SELECT distinct  TOP 3 Genre FROM Song ORDER BY Genre",
         "SELECT DISTINCT Genre FROM Song ORDER BY Genre LIMIT 3",
         {}},
        {"SELECT TOP 2 Title FROM Song ORDER BY Title DESC",
         "SELECT Title, Title AS varlow_key1 FROM Song ORDER BY varlow_key1 DESC", db::dialect::TopCut{2, 1}},
    };
    for (const Case& c : cases) {
        std::optional<db::dialect::TopCut> cut;
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(db::dialect::translate(sql, &cut), c.translated ? QString::fromUtf8(c.translated) : sql)
            << c.sql;
        EXPECT_EQ(cut.has_value(), c.cut.has_value()) << c.sql;
        if (cut && c.cut) {
            EXPECT_EQ(cut->rows, c.cut->rows) << c.sql;
            EXPECT_EQ(cut->keys, c.cut->keys) << c.sql;
        }
    }
}

} // namespace
