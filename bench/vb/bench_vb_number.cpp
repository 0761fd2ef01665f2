// Per-call cost of the number rules that run inside pricing and cut loops.
#include "platform/vb/vb_number.h"

#include <benchmark/benchmark.h>

#include <QStringList>
#include <vector>

namespace {

// Gives 1024 values, a power of two, so that the loops can wrap their index with a mask. The added
// 0 to 0.001 puts a third of the values on a fourth decimal of 5: value 1 is 7.9195.
std::vector<double> sampleValues()
{
    std::vector<double> v;
    for (int i = 0; i < 1024; ++i)
        v.push_back((i * 7919 % 100000) / 1000.0 + (i % 3) * 0.0005);  // many halves
    return v;
}

void BM_Round2(benchmark::State& state)
{
    const auto values = sampleValues();
    // Runs on over the iterations; the mask brings 1024 back to 0.
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vx::vb::Round(values[i++ & 1023], 2));
    }
}
BENCHMARK(BM_Round2);

void BM_RoundHalves(benchmark::State& state)
{
    // Exact decimal halves take the slow, digit-by-digit path.
    const double values[] = {0.125, 2.5, 1.005, 2.675, 0.375, 1234.5675};
    // The 6 in the remainder is the length of the array and must change with it.
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vx::vb::Round(values[i++ % 6], 2));
    }
}
BENCHMARK(BM_RoundHalves);

void BM_CLng(benchmark::State& state)
{
    const auto values = sampleValues();
    size_t i = 0;
    for (auto _ : state) {
        // Multiplied by ten, so that a fraction is mostly left to round: 7.9195 becomes 79.195.
        benchmark::DoNotOptimize(vx::vb::CLng(values[i++ & 1023] * 10));
    }
}
BENCHMARK(BM_CLng);

void BM_Val(benchmark::State& state)
{
    // The texts mix plain numbers with leading blanks, an exponent, trailing letters and a
    // hexadecimal form, so that the time is a mean over different ways through the parser.
    const QStringList texts{QStringLiteral("1234.5"), QStringLiteral("  -3.5e2x"), QStringLiteral("12abc"),
                            QStringLiteral("0.000125"), QStringLiteral("&H1F"), QStringLiteral("2400")};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vx::vb::Val(texts[i++ % 6]));
    }
}
BENCHMARK(BM_Val);

void BM_Str(benchmark::State& state)
{
    const auto values = sampleValues();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vx::vb::Str(values[i++ & 1023]));
    }
}
BENCHMARK(BM_Str);

}  // namespace

BENCHMARK_MAIN();
