#pragma once
// The suite runs every benchmark once, under the sanitizers, only to show it
// still works (VX_BENCH_QUICK=1, set by CTest). There the fixtures shrink and
// fixed iteration counts drop to one, keeping the same code paths; without
// the variable every benchmark runs at the size its figures are measured at.

#include <cstdlib>
#include <cstring>

namespace vx::bench {

inline bool quick()
{
    static const bool q = [] {
        const char* v = std::getenv("VX_BENCH_QUICK");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return q;
}

// A fixed iteration count: n at full size, one in a quick run.
inline int iterations(int n)
{
    return quick() ? 1 : n;
}

// A fixture's size: full, or small in a quick run.
inline int size(int full, int small)
{
    return quick() ? small : full;
}

}  // namespace vx::bench
