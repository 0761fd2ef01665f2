// Recalculation and cut dimensions of realistic modules: a frame divided by
// mullions and transoms into a grid, a wing with glass in every field.
// About 50 and about 300 elements.

#include "geometry/beam_cut.h"
#include "geometry/cut_dimensions.h"
#include "database/structure_source.h"
#include "geometry/recalculation.h"
#include "geometry/working_session.h"
#include "platform/db/database.h"
#include "model/construction_fixtures.h"
#include "support/grid_module.h"
#include "support/baseline.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <map>
#include <memory>
#include <string>
#include <QTemporaryDir>

using namespace vx::geometry;
using namespace vx::model;

namespace {

const vx::bench::GridStyle kStyle = {QString(), QString(), true, false};

struct Engine {
    vx::bench::GridProfiles profiles;
    GeometryContext ctx;
    Construction c;
    Engine(int columns, int rows)
    {
        ctx.profiles = &profiles;
        ctx.module.width = 3000;
        ctx.module.height = 2400;
        Cut_Corner_Add(ctx.module, 300, 300, 9, ctx.log);
        c = vx::bench::gridModule(columns, rows, 3000, 2400, kStyle);
    }
};

void recalculation(benchmark::State& state)
{
    Engine e(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        bool ok = Calc_From(e.c, false, e.ctx);
        benchmark::DoNotOptimize(ok);
    }
    if (e.ctx.log.ErrorCount != 0 || !e.ctx.totals.valid)
        state.SkipWithError("the module did not compute cleanly");
    state.counters["elements"] = e.c.size();
}
BENCHMARK(recalculation)->Args({3, 3})->Args({8, 8})->Unit(benchmark::kMillisecond);

void cutDimensions(benchmark::State& state)
{
    Engine e(int(state.range(0)), int(state.range(1)));
    Calc_From(e.c, false, e.ctx);
    for (auto _ : state) {
        double total = 0;
        for (const auto& [id, row] : e.c.rows) {
            if (row.Typ == TypFrame) {
                const FrameDims d = Fill_Frame_Dim(e.c, id, e.ctx);
                for (const FrameDim& p : d.piece)
                    total += p.Cut_Length;
            } else if (row.Typ == TypBeam) {
                total += Fill_Beam_Dim(e.c, id, e.ctx).Cut_Length;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["elements"] = e.c.size();
}
BENCHMARK(cutDimensions)->Args({3, 3})->Args({8, 8})->Unit(benchmark::kMillisecond);

// CPU seconds of one recalculation in memory of a grid of this size.
double inMemorySeconds(int columns, int rows)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Engine>> engines;
    auto& e = engines[{columns, rows}];
    if (!e)
        e = std::make_unique<Engine>(columns, rows);
    Engine* engine = e.get();
    return vx::bench::baselineSeconds("in memory " + std::to_string(columns) + "x" + std::to_string(rows),
                                      [engine] { benchmark::DoNotOptimize(Calc_From(engine->c, false, engine->ctx)); });
}

// The same with the work database: recalculate and write Working_table back.
// x_baseline: the time over the recalculation in memory alone.
// changing: every other recalculation runs with a wider frame profile, so
// most rows change and are written; otherwise they come out as stored.
void recalculationStored(benchmark::State& state)
{
    const int columns = int(state.range(0)), rows = int(state.range(1));
    const bool changing = state.range(2) != 0;
    const double baseline = inMemorySeconds(columns, rows);
    Engine e(columns, rows);
    QTemporaryDir dir;
    auto db = vx::db::Database::create(dir.filePath(QStringLiteral("Zova2017.mdb")));
    db->createTable(*vx::database::builtInStructure(vx::database::DbKind::Work)
                         .table(QStringLiteral("Working_table")));
    WorkingSession session(*db, e.ctx);
    session.construction() = e.c;
    session.recalculate();
    ProfileRec& frame = e.profiles.table[QStringLiteral("F60")];
    bool wide = false;
    vx::bench::BestTimer timer;
    for (auto _ : state) {
        if (changing) {
            wide = !wide;
            frame.Dim_in = wide ? 62 : 60;
        }
        timer.start();
        bool ok = session.recalculate();
        benchmark::DoNotOptimize(ok);
        timer.stop();
    }
    vx::bench::reportRatio(state, timer.best(), baseline);
    state.counters["elements"] = session.construction().size();
}
BENCHMARK(recalculationStored)
    ->ArgNames({"columns", "rows", "changing"})
    ->Args({3, 3, 0})
    ->Args({8, 8, 0})
    ->Args({3, 3, 1})
    ->Args({8, 8, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
