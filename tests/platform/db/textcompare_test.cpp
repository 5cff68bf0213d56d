#include "platform/db/textcompare.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <random>
#include <vector>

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

// Texts drawn from pieces that fold, compose and decompose in every way that matters to the
// order: ASCII, combining marks, the Turkish I's (dotted and dotless, composed and not),
// ß and "ss", a ligature, the Greek sigmas, accented letters composed and not, and the
// Kelvin and Ångström signs.
QStringList mixedTexts(int count) {
    static const char* const pieces[] = {
        "a",      "h",       "i",      "I",      "s",       "S",      "z",      "Z",       " ",       "1",
        "\u0307", "\u0301",  "\u0308", "\u0327", "\u0345",  "\u0131", "\u0130", "I\u0307", "i\u0307", "ß",
        "ẞ",      "ss",      "ﬁ",      "fi",     "ς",       "σ",      "Σ",      "é",       "E\u0301", "É",
        "Ş",      "S\u0327", "ş",      "Ö",      "o\u0308", "\u212A", "\u212B", "Å"};
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> length(0, 4);
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text += QString::fromUtf8(pieces[piece(random)]);
        texts << text;
    }
    return texts;
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

// The collation as SQLite calls it is one total order: antisymmetric, transitive (texts
// that compare equal compare alike against every third text), the same as the full
// comparison of the texts, and equal exactly where LIKE without wildcards matches.
TEST(NoCase, OneTotalOrderOverTextsThatFoldComposeAndDecompose) {
    const QStringList texts = mixedTexts(300);
    std::vector<QByteArray> utf8;
    for (const QString& text : texts)
        utf8.push_back(text.toUtf8());
    const size_t n = texts.size();
    std::vector<std::vector<int>> order(n, std::vector<int>(n));
    for (size_t i = 0; i < n; ++i) {
        const LikePattern pattern(texts[i]);
        for (size_t j = 0; j < n; ++j) {
            const int c = order[i][j] = sign(compareUtf8(utf8[i].constData(), int(utf8[i].size()),
                                                         utf8[j].constData(), int(utf8[j].size())));
            ASSERT_EQ(c, compare(texts[i], texts[j])) << qPrintable(texts[i] + " vs " + texts[j]);
            ASSERT_EQ(pattern.matches(texts[j]), c == 0) << qPrintable(texts[j] + " LIKE " + texts[i]);
            ASSERT_EQ(pattern.matchesUtf8(utf8[j].constData(), int(utf8[j].size())), c == 0);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            ASSERT_EQ(order[i][j], -order[j][i]) << qPrintable(texts[i] + " vs " + texts[j]);
            if (order[i][j] > 0) continue;
            for (size_t k = 0; k < n; ++k) {
                if (order[j][k] <= 0) {
                    ASSERT_LE(order[i][k], 0) << qPrintable(texts[i] + " <= " + texts[j] + " <= " + texts[k]);
                }
            }
        }
    }
}

// The letter that has no case folding of its own ("İ") sorts with the letters its spelling
// in two characters folds to, wherever the comparison is made.
TEST(NoCase, TheDottedCapitalIComposedOrNotSortsWithI) {
    const char* sorted[] = {"hz", "İstanbul", "I\u0307zmir", "İZMIR", "j"};
    for (size_t i = 0; i + 1 < std::size(sorted); ++i) {
        const char* a = sorted[i];
        const char* b = sorted[i + 1];
        EXPECT_LE(compareUtf8(a, int(strlen(a)), b, int(strlen(b))), 0) << a << " <= " << b;
        EXPECT_GE(compareUtf8(b, int(strlen(b)), a, int(strlen(a))), 0) << b << " >= " << a;
    }
    EXPECT_EQ(compare("I\u0307zmir", "İZMIR"), 0);
}

} // namespace
