/*
 * Unit-tests two helpers from app/modules without any window. timeformat renders seconds as
 * minutes and two-digit seconds, dropping fractions and never rolling over into hours; NaN and
 * infinity give zero. multireplace takes the text, a comparison mode and a flat list of find and
 * replace strings, applies the pairs one after another, and returns an empty optional when the
 * list cannot form pairs.
 */
#include "app/modules.h"

#include <gtest/gtest.h>

namespace {

TEST(Timeformat, MinutesAndTwoDigitSeconds) {
    const struct {
        double seconds;
        const char* shown;
    } cases[] = {{125.7, "2:05"}, {59.9, "0:59"}, {0, "0:00"}, {60, "1:00"}, {3600, "60:00"}, {601, "10:01"}};
    for (const auto& c : cases)
        EXPECT_EQ(app::timeformat(c.seconds), QString::fromLatin1(c.shown)) << c.seconds;
}

TEST(Timeformat, NonsenseGivesZero) {
    EXPECT_EQ(app::timeformat(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0:00"));
    EXPECT_EQ(app::timeformat(std::numeric_limits<double>::infinity()), QStringLiteral("0:00"));
}

TEST(Multireplace, ScannerPairsCleanArtistNames) {
    // The flat list reads as find, replace, find, replace: ":" becomes "-", "?" becomes nothing,
    // and "&" is doubled.
    const QStringList scannerPairs = {":", "-", "\\", "-", "/", "-", "*", "-", "?", "", "\"", "-", "&", "&&"};
    EXPECT_EQ(app::multireplace(QStringLiteral("AC/DC: Live"), 1, scannerPairs), QStringLiteral("AC-DC- Live"));
    // Traced: "?" is removed, both quotes turn to "-", "&" becomes "&&" and "*" becomes "-", which
    // gives "Why -Me- && You-".
    EXPECT_EQ(app::multireplace(QStringLiteral("Why? \"Me\" & You*"), 1, scannerPairs),
              QStringLiteral("Why -Me- && You-"));
}

TEST(Multireplace, ComparisonModes) {
    // Mode 0 matches case exactly and leaves the capital A; mode 1 ignores case and replaces all
    // three letters.
    EXPECT_EQ(app::multireplace(QStringLiteral("aAa"), 0, {"a", "b"}), QStringLiteral("bAb"));
    EXPECT_EQ(app::multireplace(QStringLiteral("aAa"), 1, {"a", "b"}), QStringLiteral("bbb"));
}

TEST(Multireplace, EmptyListKeepsTextAndOddListIsRefused) {
    EXPECT_EQ(app::multireplace(QStringLiteral("same"), 1, {}), QStringLiteral("same"));
    // Three strings leave one find without a replacement, so nothing is returned instead of a
    // guess.
    EXPECT_FALSE(app::multireplace(QStringLiteral("same"), 1, {"a", "b", "c"}).has_value());
}

TEST(Multireplace, EachPairWorksOnThePreviousResult) {
    // "ab" first becomes "bb" through the a-to-b pair, and the b-to-c pair then rewrites both
    // letters, so pairs act on each other's output.
    EXPECT_EQ(app::multireplace(QStringLiteral("ab"), 0, {"a", "b", "b", "c"}), QStringLiteral("cc"));
}

} // namespace
