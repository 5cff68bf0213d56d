#pragma once

#include "controls/propertybag.h"

// The saved design values of the control instances on the main window; each instance
// reads its own bag when the window creates it.
namespace controls {

// The seek bar: 0 to 100, starting at 0, snapping to whole values, white empty track.
PropertyBag form1Slider1Properties();
// The volume fader: horizontal, with the half mark.
PropertyBag form1Fader1Properties();

} // namespace controls
