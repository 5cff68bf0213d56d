#pragma once

#include <malloc.h>

#include <cstddef>
#include <functional>

namespace testenv {

// The bytes the process has allocated and not yet freed, in every malloc arena and in
// blocks mapped on their own: unlike the resident size, it grows by exactly what is kept.
inline std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// How far the heap in use grew over `rounds` calls of `step`, after `warmUp` calls that
// fill what is filled once (pools, caches, the first connection).
inline long heapGrowth(int warmUp, int rounds, const std::function<void()>& step) {
    for (int i = 0; i < warmUp; ++i)
        step();
    const std::size_t before = heapInUse();
    for (int i = 0; i < rounds; ++i)
        step();
    return static_cast<long>(heapInUse()) - static_cast<long>(before);
}

} // namespace testenv
