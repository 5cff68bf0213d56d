#pragma once

#include "platform/media/backend.h"

#include <functional>
#include <memory>

namespace media {

// The backend behind the program's players: the real engine unless a test chose another.
std::unique_ptr<Backend> createBackend();
// Tests: the factory that createBackend() uses from now on; an empty one restores the engine.
void setBackendFactory(std::function<std::unique_ptr<Backend>()> factory);

} // namespace media
