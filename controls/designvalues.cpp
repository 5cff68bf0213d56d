/*
 * Returns a fresh property bag on each call, filled with these literal design values for the main
 * window's slider or fader.
 */
#include "controls/designvalues.h"

namespace controls {

PropertyBag form1Slider1Properties() {
    return {{"Value", 0},
            {"Min", 0},
            {"BackColor", 0xFFFFFFLL},
            {"ForeColor", 0x80FFFFLL},
            {"ForeColor2", 0x80FFFFLL},
            {"Snap", true}};
}

PropertyBag form1Fader1Properties() {
    return {{"Style", 1}, {"HalfMark", true}, {"HalfMarkColor", 0xE0E0E0LL}, {"BackColor", 0LL}};
}

} // namespace controls
