#pragma once

#include <QtGlobal>

#include <optional>

// The controls keep whole numbers of 16 and 32 bits; real numbers become whole numbers
// rounded to the nearest, halves to the even neighbour, and a result that does not fit
// its variable is an overflow rather than a wrapped number.
namespace controls {

double roundHalfEven(double value);

// `value` rounded into a 16-bit whole number; std::nullopt when it does not fit (or is not
// a number at all).
std::optional<qint16> toInteger(double value);

} // namespace controls
