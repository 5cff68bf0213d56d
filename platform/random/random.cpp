#include "platform/random/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <random>

namespace vbrandom {
namespace {

// One generator for the whole program; until Randomize() it yields the same
// sequence on every run, as the old one did.
std::mt19937_64& generator() {
    static std::mt19937_64 engine;
    return engine;
}

bool seeded = false;
std::deque<double> scripted;

constexpr double largestBelowOne = 1.0 - 0x1.0p-53;

} // namespace

void Randomize() {
    if (seeded) return;
    seeded = true;
    generator().seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                     static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

double Rnd() {
    if (!scripted.empty()) {
        const double value = scripted.front();
        scripted.pop_front();
        return value;
    }
    // The top 53 bits make a double in [0, 1) that can never round up to 1.
    return static_cast<double>(generator()() >> 11) * 0x1.0p-53;
}

void script(std::vector<double> values) {
    scripted.clear();
    for (const double value : values)
        scripted.push_back(std::isnan(value) ? 0.0 : std::clamp(value, 0.0, largestBelowOne));
}

} // namespace vbrandom
