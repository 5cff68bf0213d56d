#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// One figure per pass of a piece of work (seconds, or a ratio of two pieces' passes), in
// the order the passes ran. What a benchmark reports is their median with their range: a
// busy moment moves one pass, not the median, and the range shows how much it moved.
struct Passes {
    std::vector<double> figures;

    double median() const {
        if (figures.empty()) return 0;
        std::vector<double> sorted = figures;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t middle = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
    double min() const { return figures.empty() ? 0 : *std::min_element(figures.begin(), figures.end()); }
    double max() const { return figures.empty() ? 0 : *std::max_element(figures.begin(), figures.end()); }

    // Each pass's figure and the other's of the same round, combined by `combine`.
    Passes with(const Passes& other, const std::function<double(double, double)>& combine) const {
        Passes combined;
        for (std::size_t i = 0; i < std::min(figures.size(), other.figures.size()); ++i)
            combined.figures.push_back(combine(figures[i], other.figures[i]));
        return combined;
    }
    Passes operator+(const Passes& other) const { return with(other, std::plus<>()); }
    Passes operator/(const Passes& other) const { return with(other, std::divides<>()); }
};

// "12.34 ms (11.90–13.02)": the median of passes timed in seconds, in milliseconds, and their range.
inline std::string milliseconds(const Passes& seconds, int decimals = 2) {
    char text[96];
    std::snprintf(text, sizeof text, "%.*f ms (%.*f–%.*f)", decimals, 1000 * seconds.median(), decimals,
                  1000 * seconds.min(), decimals, 1000 * seconds.max());
    return text;
}

// "1.05 (0.98–1.12)": the median of a ratio's passes and their range.
inline std::string ratio(const Passes& ratios) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (%.2f–%.2f)", ratios.median(), ratios.min(), ratios.max());
    return text;
}

// Seconds per call of several pieces of work timed against each other, one figure per
// pass. Their passes alternate, so a busy machine slows them alike, and each pass repeats
// its work until `minimum` seconds have gone by.
//
// Each work function returns the seconds that count of its call (setting up and tidying
// away around the timed part need not count).
inline std::vector<Passes> interleaved(int rounds, const std::vector<std::function<double()>>& works,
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
    std::vector<Passes> passes(works.size());
    for (int i = 0; i < rounds; ++i) {
        for (std::size_t w = 0; w < works.size(); ++w)
            passes[w].figures.push_back(pass(works[w]));
    }
    return passes;
}

// Two pieces of work timed against each other, the baseline's pass first in each round.
struct Paired {
    Passes baseline;
    Passes ours;
    // Ours over the baseline, round by round.
    Passes ratio() const { return ours / baseline; }
};

inline Paired paired(int rounds, const std::function<double()>& baseline, const std::function<double()>& ours,
                     double minimum = 0.5) {
    const std::vector<Passes> passes = interleaved(rounds, {baseline, ours}, minimum);
    return {passes[0], passes[1]};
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
