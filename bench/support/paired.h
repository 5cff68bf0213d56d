#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace bench {

// Seconds per call of two pieces of work timed against each other. Their passes
// alternate, so a busy machine slows both alike, and each pass repeats its work until
// `minimum` seconds have gone by; each side keeps its fastest pass.
struct Paired {
    double baseline = 1e12;
    double ours = 1e12;
    double ratio() const { return ours / baseline; }
};

// Each work function returns the seconds that count of its call (setting up and tidying
// away around the timed part need not count).
inline Paired paired(int rounds, const std::function<double()>& baseline, const std::function<double()>& ours,
                     double minimum = 0.5) {
    auto pass = [minimum](const std::function<double()>& work) {
        QElapsedTimer wall;
        wall.start();
        double counted = 0;
        int calls = 0;
        do {
            counted += work();
            ++calls;
        } while (wall.nsecsElapsed() / 1e9 < minimum);
        return counted / calls;
    };
    Paired result;
    for (int i = 0; i < rounds; ++i) {
        result.baseline = std::min(result.baseline, pass(baseline));
        result.ours = std::min(result.ours, pass(ours));
    }
    return result;
}

// The seconds one call of `work` takes, for work whose whole call counts.
inline std::function<double()> timed(std::function<void()> work) {
    return [work = std::move(work)] {
        QElapsedTimer clock;
        clock.start();
        work();
        return clock.nsecsElapsed() / 1e9;
    };
}

} // namespace bench
