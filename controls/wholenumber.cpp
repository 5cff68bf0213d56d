/*
 * Rounds real numbers half to even and narrows them to 16 bits, giving nothing instead of a
 * wrapped value.
 */
#include "controls/wholenumber.h"

#include <cmath>
#include <limits>

namespace controls {

double roundHalfEven(double value) {
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction > 0.5) return down + 1;
    if (fraction < 0.5) return down;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

std::optional<qint16> toInteger(double value) {
    const double rounded = roundHalfEven(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint16>::min() ||
        rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

} // namespace controls
