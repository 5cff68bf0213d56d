/*
 * Tests for vbrandom: after Randomize, Rnd gives varied values in [0, 1); values queued with
 * script() come out first, in order, and then the generator resumes. A scripted value outside that
 * range still comes out inside it, and a new script drops whatever the old one had left. TearDown
 * passes an empty script so no queued value reaches the next test.
 */
#include "platform/random/random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class RandomTest : public ::testing::Test {
protected:
    void TearDown() override { vbrandom::script({}); }
};

TEST_F(RandomTest, ValuesLieInTheHalfOpenUnitRangeAndVary) {
    vbrandom::Randomize();
    std::set<double> seen;
    for (int i = 0; i < 10000; ++i) {
        const double value = vbrandom::Rnd();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        seen.insert(value);
    }
    EXPECT_GT(seen.size(), 9990u);
}

TEST_F(RandomTest, ScriptedValuesComeFirstThenTheGeneratorResumes) {
    vbrandom::script({0.5, 0.0, 0.25});
    EXPECT_EQ(vbrandom::Rnd(), 0.5);
    EXPECT_EQ(vbrandom::Rnd(), 0.0);
    EXPECT_EQ(vbrandom::Rnd(), 0.25);
    std::set<double> after;
    for (int i = 0; i < 3; ++i)
        after.insert(vbrandom::Rnd());
    EXPECT_EQ(after.size(), 3u);
}

TEST_F(RandomTest, ScriptedValuesStayInRangeSoIntOfRndTimesNIsAnIndex) {
    vbrandom::script({1.0, 7.0, -0.5});
    for (int i = 0; i < 3; ++i) {
        const double value = vbrandom::Rnd();
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 1.0);
        // With 1.0, 7.0 and -0.5 scripted, each value times 12, cut to an int, must stay below 12
        // so it can index a list of 12.
        EXPECT_LT(static_cast<int>(value * 12), 12);
    }
}

TEST_F(RandomTest, ANewScriptReplacesTheOld) {
    vbrandom::script({0.1, 0.2});
    vbrandom::script({0.9});
    EXPECT_EQ(vbrandom::Rnd(), 0.9);
    EXPECT_NE(vbrandom::Rnd(), 0.2);
}

} // namespace
