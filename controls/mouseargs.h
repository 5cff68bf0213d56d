#pragma once

#include <Qt>

// Mouse buttons and shift states as the controls' events carry them: buttons left 1,
// right 2, middle 4; shift states Shift 1, Ctrl 2, Alt 4.
namespace controls {

int buttonNumber(Qt::MouseButton button);
int buttonsNumber(Qt::MouseButtons buttons);
int shiftNumber(Qt::KeyboardModifiers modifiers);

} // namespace controls
