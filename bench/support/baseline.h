#pragma once
// Baselines measured in the same run as the benchmark they judge, so that a
// figure is a ratio that holds from machine to machine: the same work done
// straight through the underlying library.
//
// Times are this thread's CPU time: on a loaded machine the wall clock
// mostly measures the other programs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <map>
#include <string>

namespace vx::bench {

inline double threadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// CPU seconds of one call of work: the best of three rounds (of one when a
// call takes over 0.1 s), each round repeating work until it took at least
// minRound seconds. Measured once per
// name and program run.
inline double baselineSeconds(const std::string& name, const std::function<void()>& work, double minRound = 0.005)
{
    static std::map<std::string, double> known;
    if (auto it = known.find(name); it != known.end())
        return it->second;
    // The first call warms caches and prepared statements; work that takes
    // long runs fewer rounds, so a quick run of the program stays quick.
    const double warmStart = threadSeconds();
    work();
    const double warm = threadSeconds() - warmStart;
    const int rounds = warm > 0.1 ? 1 : 3;
    double best = warm > 0.1 ? warm : 1e300;
    for (int round = 0; round < rounds; ++round) {
        const double start = threadSeconds();
        long n = 0;
        double spent = 0;
        do {
            work();
            ++n;
            spent = threadSeconds() - start;
        } while (spent < minRound);
        best = std::min(best, spent / double(n));
    }
    known.emplace(name, best);
    return best;
}

// Times the benchmark's own loop in CPU seconds per iteration.
class LoopTimer {
public:
    void start() { m_start = threadSeconds(); }
    double perIteration(const benchmark::State& state) const
    {
        return state.iterations() ? (threadSeconds() - m_start) / double(state.iterations()) : 0;
    }

private:
    double m_start = 0;
};

// Reports "x_baseline": this benchmark's time per iteration over the
// baseline's (below 1 is faster than the baseline).
inline void reportRatio(benchmark::State& state, double ownSeconds, double baseSeconds)
{
    if (baseSeconds > 0)
        state.counters["x_baseline"] = ownSeconds / baseSeconds;
}

}  // namespace vx::bench
