#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

// Seconds per call of several pieces of work timed against each other. Their passes
// alternate, so a busy machine slows them alike, and each pass repeats its work until
// `minimum` seconds have gone by; each piece keeps its fastest pass.
//
// Each work function returns the seconds that count of its call (setting up and tidying
// away around the timed part need not count).
inline std::vector<double> interleaved(int rounds, const std::vector<std::function<double()>>& works,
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
    std::vector<double> fastest(works.size(), 1e12);
    for (int i = 0; i < rounds; ++i) {
        for (std::size_t w = 0; w < works.size(); ++w)
            fastest[w] = std::min(fastest[w], pass(works[w]));
    }
    return fastest;
}

// Two pieces of work timed against each other, the baseline's pass first in each round.
struct Paired {
    double baseline = 1e12;
    double ours = 1e12;
    double ratio() const { return ours / baseline; }
};

inline Paired paired(int rounds, const std::function<double()>& baseline, const std::function<double()>& ours,
                     double minimum = 0.5) {
    const std::vector<double> fastest = interleaved(rounds, {baseline, ours}, minimum);
    return {fastest[0], fastest[1]};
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
