#include "platform/db/textcompare.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using namespace db::textcompare;

struct LikeCase {
    const char* text;
    const char* pattern;
    bool matches;
};

TEST(Like, OldWildcardsAndLiteralsWithoutRegardToCase) {
    const LikeCase cases[] = {
        {"Rock", "rock", true},
        {"Folk Rock", "rock", false},
        {"Folk Rock", "*rock*", true},
        {"Rock", "*rock*", true},
        {"", "*", true},
        {"", "?", false},
        {"Once", "?nce", true},
        {"Once", "??nce", false},
        {"It's Time", "*it's*", true},
        {"abcabd", "*ab?", true},
        {"aXbXc", "a*b*c", true},
        {"aXbXd", "a*b*c", false},
        {"100%", "100%", true},
        {"100 percent", "100%", false},
        {"a_b", "a_b", true},
        {"axb", "a_b", false},
        {"[Live]", "[Live]", true},
        {"L", "[A-Z]", false},
        {"7", "#", false},
        {"#", "#", true},
        {"Été", "ÉTÉ", true},
        {"été", "?t?", true},
        {"Straße", "STRAẞE", true},
        {"Straße", "strasse", false},
        {"Straße", "stra?e", true},
        {"Ωmega", "ωMEGA", true},
        {"Émile", "e*", false},
        // The same letter composed and decomposed is the same text.
        {"Émile", "E\u0301mile", true},
        {"E\u0301mile", "?mile", true},
        {"Track 🎵", "*?", true},
        {"🎵", "?", true},
    };
    for (const LikeCase& c : cases) {
        EXPECT_EQ(LikePattern(QString::fromUtf8(c.pattern)).matches(QString::fromUtf8(c.text)), c.matches)
            << c.text << " LIKE " << c.pattern;
    }
}

TEST(NoCase, EqualExactlyWhenOnlyCaseOrNormalFormDiffers) {
    const std::pair<const char*, const char*> equal[] = {
        {"ABBA", "abba"}, {"É", "é"}, {"ẞ", "ß"}, {"ΣΑΣ", "σας"}, {"Émile", "E\u0301MILE"}, {"", ""}};
    for (const auto& [a, b] : equal)
        EXPECT_EQ(compare(QString::fromUtf8(a), QString::fromUtf8(b)), 0) << a << b;
    const std::pair<const char*, const char*> different[] = {
        {"ß", "ss"}, {"É", "E"}, {"abc", "abd"}, {"a", "a "}};
    for (const auto& [a, b] : different)
        EXPECT_NE(compare(QString::fromUtf8(a), QString::fromUtf8(b)), 0) << a << b;
}

TEST(NoCase, OrdersAccentedLettersBesideTheirBaseLetters) {
    const char* sorted[] = {"abba", "Eric", "Éric", "erica", "Zappa", "zz top"};
    for (size_t i = 0; i + 1 < std::size(sorted); ++i) {
        const QString a = QString::fromUtf8(sorted[i]), b = QString::fromUtf8(sorted[i + 1]);
        EXPECT_LT(compare(a, b), 0) << sorted[i] << " < " << sorted[i + 1];
        EXPECT_GT(compare(b, a), 0) << sorted[i + 1] << " > " << sorted[i];
    }
}

TEST(NoCase, BytesComparedAsTheirText) {
    // Texts that differ at an ASCII letter before an accent, that share an ASCII start
    // and go on beyond ASCII, or end where the other goes on with an accent.
    const char* texts[] = {"abc",   "ABD", "Éric", "eric", "",         "Straße",   "STRAẞE",    "abc\u0301",
                           "abd é", "Abé", "abcé", "ab",   "Eric Été", "ERIC ete", "E\u0301ric"};
    for (const char* a : texts) {
        for (const char* b : texts) {
            const int bytes = compareUtf8(a, int(strlen(a)), b, int(strlen(b)));
            EXPECT_EQ(bytes, compare(QString::fromUtf8(a), QString::fromUtf8(b))) << a << " vs " << b;
        }
    }
}

} // namespace
