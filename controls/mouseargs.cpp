/*
 * Turns Qt's buttons and modifiers into bit sums: left with middle gives 1 | 4 = 5, and Shift with
 * Alt gives 1 | 4 = 5.
 */
#include "controls/mouseargs.h"

namespace controls {

int buttonNumber(Qt::MouseButton button) {
    return buttonsNumber(button);
}

int buttonsNumber(Qt::MouseButtons buttons) {
    // Buttons other than these three add nothing.
    return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) | (buttons.testFlag(Qt::RightButton) ? 2 : 0) |
           (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

int shiftNumber(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) | (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

} // namespace controls
