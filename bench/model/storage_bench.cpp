// Module storage on the 300-element grid module: the save into the offers
// database and the open back (targets 20 ms each), and the recovery copy
// written after every mouse release in the drawing window (target 5 ms).

#include "model/storage_fixtures.h"
#include "support/grid_module.h"

#include <benchmark/benchmark.h>

using namespace vx::model;

namespace {

struct Stored {
    vx::test::StorageFixture f;
    vx::test::DemoOffer offer = vx::test::demoOffer();
    int elements = 0;
    explicit Stored(int side)
    {
        vx::test::DemoModule m;
        m.construction = vx::bench::gridModule(side, side, 3000, 2400);
        m.record = vx::test::demoRecord(41, 1, m.construction, 1);
        f.openInMemory(m, offer);
        elements = m.construction.size();
    }
};

void save(benchmark::State& state)
{
    Stored s(int(state.range(0)));
    for (auto _ : state)
        if (!Modul_save(s.f.ctx, s.f.s))
            state.SkipWithError("the save failed");
    state.counters["elements"] = s.elements;
}
BENCHMARK(save)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

void open(benchmark::State& state)
{
    Stored s(int(state.range(0)));
    if (!Modul_save(s.f.ctx, s.f.s))
        state.SkipWithError("the save failed");
    for (auto _ : state)
        if (!Modul_open(s.f.ctx, s.f.s, 41, 1))
            state.SkipWithError("the open failed");
    state.counters["elements"] = s.elements;
}
BENCHMARK(open)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

void recoveryCopy(benchmark::State& state)
{
    Stored s(int(state.range(0)));
    for (auto _ : state)
        if (!Modul_propertis_save(s.f.ctx, s.f.s))
            state.SkipWithError("the copy failed");
    state.counters["elements"] = s.elements;
}
BENCHMARK(recoveryCopy)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
