/*
 * Checks three small helpers of the controls library: rounding halves to the even neighbour, and
 * turning a value into a whole number that yields nothing when the result falls outside
 * -32768..32767; mapping Qt mouse buttons and modifiers to added-up numbers; and a property bag
 * that keeps only values differing from their defaults.
 */
#include "controls/mouseargs.h"
#include "controls/propertybag.h"
#include "controls/wholenumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(WholeNumbers, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2}, {2.5, 2}, {-0.5, 0},  {-1.5, -2},
                                               {-2.5, -2}, {2.4, 2}, {2.6, 3}, {-2.6, -3}, {7, 7}};
    for (auto [value, rounded] : cases)
        EXPECT_EQ(controls::roundHalfEven(value), rounded) << value;
}

TEST(WholeNumbers, AResultThatDoesNotFitIsAnOverflow) {
    EXPECT_EQ(controls::toInteger(32767.4), 32767);
    // 32767.5 rounds to the even 32768, one past the top, so it overflows, while -32768.5 rounds
    // to the even -32768 and still fits.
    EXPECT_EQ(controls::toInteger(32767.5), std::nullopt);
    EXPECT_EQ(controls::toInteger(-32768.5), -32768);
    EXPECT_EQ(controls::toInteger(-32769), std::nullopt);
    EXPECT_EQ(controls::toInteger(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(controls::toInteger(std::nan("")), std::nullopt);
}

TEST(MouseArguments, OldNumbering) {
    EXPECT_EQ(controls::buttonNumber(Qt::LeftButton), 1);
    EXPECT_EQ(controls::buttonNumber(Qt::RightButton), 2);
    EXPECT_EQ(controls::buttonNumber(Qt::MiddleButton), 4);
    // Left 1 plus right 2 gives 3, so pressed buttons add up as bits, and no button gives 0.
    EXPECT_EQ(controls::buttonsNumber(Qt::LeftButton | Qt::RightButton), 3);
    EXPECT_EQ(controls::buttonsNumber(Qt::NoButton), 0);
    EXPECT_EQ(controls::shiftNumber(Qt::ShiftModifier), 1);
    EXPECT_EQ(controls::shiftNumber(Qt::ControlModifier | Qt::AltModifier), 6);
}

TEST(PropertyBag, DefaultsAreNotStored) {
    PropertyBag bag;
    bag.WriteProperty("Max", 100, 100);
    bag.WriteProperty("Min", 5, -100);
    EXPECT_FALSE(bag.contains("Max"));
    // A name that was never stored reads back as the default passed to ReadProperty.
    EXPECT_EQ(bag.ReadProperty("Max", 100).toInt(), 100);
    EXPECT_EQ(bag.ReadProperty("Min", -100).toInt(), 5);
    bag.WriteProperty("Min", -100, -100); // back to the default: dropped
    EXPECT_FALSE(bag.contains("Min"));
}

} // namespace
