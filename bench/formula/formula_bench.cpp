// Formula evaluation as the bill of materials and price schemes use it:
// short formulas over the named quantities, 100,000 per run.

#include "formula/formula.h"

#include <benchmark/benchmark.h>

#include <array>

using namespace vx::pricing;

namespace {

// The set varies the notation: comma and point decimals, a leading '=', lower-case names, spaces,
// and a bare number.
const std::array<QString, 8> kFormulas = {
    QStringLiteral("(PR+ACC)*1,2"),
    QStringLiteral("2*H+L/2-30"),
    QStringLiteral("=((L-2*W)*(H-2*W))/1000000"),
    QStringLiteral("P/1000*1.15+4"),
    QStringLiteral("mat*0.35 + hw*0.1"),
    QStringLiteral("OPAD_CORR-OPAU_CORR-2*120"),
    QStringLiteral("S/1000000*GW*2,5"),
    QStringLiteral("12"),
};

Formula_Vars vars()
{
    Formula_Vars v;
    v.PR = 812.4;
    v.ACC = 96.1;
    v.MAT = 1450;
    v.HW = 210;
    v.L = 1200;
    v.H = 1450;
    v.W = 74;
    // P and S derive from L and H, which must be set first: P = 2*(1200+1450) = 5300 and S =
    // 1200*1450 = 1740000.
    v.P = 2 * (v.L + v.H);
    v.S = v.L * v.H;
    v.GW = 24;
    v.OPAD_CORR = 1400;
    v.OPAU_CORR = 40;
    return v;
}

void BM_Formula100k(benchmark::State& state)
{
    const Formula_Vars v = vars();
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < 100000; ++i) {
            // The index cycles through the eight formulas, so each is evaluated 12,500 times per
            // run. Formula receives a local string, which leaves the shared array untouched.
            QString text = kFormulas[i % kFormulas.size()];
            total += Formula(text, v, QChar(u','));
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Formula100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
