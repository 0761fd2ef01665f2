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

// CPU seconds of one call of work: the best of rounds, each round repeating
// work until it took at least minRound seconds. Measured again (three rounds)
// at every call, keeping the best over the program run, so that a benchmark
// that asks at each of its runs gets its baseline at the machine's quietest;
// work that takes over 0.1 s is timed once, in one round, so that a quick run
// of the program stays quick.
inline double baselineSeconds(const std::string& name, const std::function<void()>& work, double minRound = 0.005)
{
    static std::map<std::string, double> known;
    auto it = known.find(name);
    if (it != known.end() && it->second > 0.1)
        return it->second;
    double best = it != known.end() ? it->second : 1e300;
    if (it == known.end()) {
        // The first call warms caches and prepared statements.
        const double warmStart = threadSeconds();
        work();
        const double warm = threadSeconds() - warmStart;
        if (warm > 0.1) {
            known.emplace(name, warm);
            return warm;
        }
    }
    for (int round = 0; round < 3; ++round) {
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
    known[name] = best;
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

// The best CPU time of one iteration, for iterations of a millisecond or
// more (timing each costs nothing then). Set against a baseline's best of
// rounds it gives a ratio of bests, which the other programs of a loaded
// machine move least; the benchmark's own time column stays the mean.
class BestTimer {
public:
    void start() { m_start = threadSeconds(); }
    void stop() { m_best = std::min(m_best, threadSeconds() - m_start); }
    double best() const { return m_best < 1e300 ? m_best : 0; }

private:
    double m_start = 0;
    double m_best = 1e300;
};

// Reports "x_baseline": this benchmark's time per iteration over the
// baseline's (below 1 is faster than the baseline).
inline void reportRatio(benchmark::State& state, double ownSeconds, double baseSeconds)
{
    if (baseSeconds > 0)
        state.counters["x_baseline"] = ownSeconds / baseSeconds;
}

}  // namespace vx::bench
