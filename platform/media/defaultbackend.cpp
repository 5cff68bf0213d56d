/*
 * Picks the backend for players: the factory a test set, held in a function-local static, or else
 * an MpvBackend with mpv's default output.
 */
#include "platform/media/defaultbackend.h"

#include "platform/media/mpvbackend.h"

namespace media {
namespace {

std::function<std::unique_ptr<Backend>()>& factory() {
    static std::function<std::unique_ptr<Backend>()> chosen;
    return chosen;
}

} // namespace

std::unique_ptr<Backend> createBackend() {
    if (factory())
        return factory()();
    return std::make_unique<MpvBackend>();
}

void setBackendFactory(std::function<std::unique_ptr<Backend>()> chosen) { factory() = std::move(chosen); }

} // namespace media
