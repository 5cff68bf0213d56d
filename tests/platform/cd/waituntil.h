#pragma once

#include <functional>

// Processes events until `done` holds or `milliseconds` pass; true when it held.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000);
