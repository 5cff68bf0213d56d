#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace bench {

// Seconds taken by the fastest of `rounds` runs of `work`.
inline double best(int rounds, const std::function<void()>& work) {
    double fastest = 1e12;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        fastest = std::min(fastest, clock.nsecsElapsed() / 1e9);
    }
    return fastest;
}

} // namespace bench
