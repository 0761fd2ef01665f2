// One editing command through the runner (snapshot, edit, recalculation,
// store) and one undo, on the grid modules of the geometry benchmarks: a
// frame divided into fields, a wing with glass in each; about 50 and about
// 300 elements.

#include "database/structure_source.h"
#include "geometry/edit_geometry.h"
#include "geometry/working_session.h"
#include "model/command_runner.h"
#include "model/construction_fixtures.h"
#include "support/grid_module.h"
#include "platform/db/database.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QTemporaryDir>

using namespace vx::geometry;
using namespace vx::model;

namespace {

// The pointers at the end are built from the members above them and are destroyed first, so the
// runner and session are gone before the database closes, and the database before its temporary
// directory is removed.
struct EditingEngine {
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> db;
    vx::bench::GridProfiles profiles;
    GeometryContext ctx;
    EditContext edit;
    StandardsFill fill;
    int16_t braders = 0;
    std::unique_ptr<ContextEditGeometry> geometry;
    std::unique_ptr<WorkingSession> session;
    std::unique_ptr<CommandRunner> runner;
    int32_t wing = 0;

    EditingEngine(int columns, int rows)
    {
        ctx.profiles = &profiles;
        ctx.module.width = 3000;
        ctx.module.height = 2400;
        db = vx::db::Database::create(dir.filePath(QStringLiteral("Zova2017.mdb")));
        db->createTable(*vx::database::builtInStructure(vx::database::DbKind::Work)
                             .table(QStringLiteral("Working_table")));
        geometry = std::make_unique<ContextEditGeometry>(ctx);
        session = std::make_unique<WorkingSession>(*db, ctx);
        // The runner is tied to the session's construction and snapshots, so its commands and the
        // session's undo work on the same module and history. The grid is then assigned into that
        // construction.
        runner = std::make_unique<CommandRunner>(*db, session->construction(), ctx.module, braders,
                                                 session->snapshots(), edit, fill, *geometry, ctx.log);
        session->construction() = vx::bench::gridModule(columns, rows, 3000, 2400);
        session->recalculate();
        // Keeps the last wing met in the iteration, the target of the opening commands. It stays 0
        // if the module has no wing.
        for (const auto& [id, e] : session->construction().rows)
            if (e.isWing())
                wing = id;
    }
};

void command(benchmark::State& state)
{
    EditingEngine e(int(state.range(0)), int(state.range(1)));
    int n = 0;
    for (auto _ : state) {
        // The handle toggles, so every command changes the module.
        bool ok = e.runner->Opening_Add(e.wing, 1);
        benchmark::DoNotOptimize(ok);
        // Clearing the snapshots every 50 commands keeps the history from growing with the number
        // of iterations. The timer is stopped meanwhile, so the clearing is not charged to the
        // command.
        if (++n % 50 == 0) {
            state.PauseTiming();
            e.session->Working_Snapshots_Clear();
            state.ResumeTiming();
        }
    }
    // The error count covers the whole run, setup included, so it is enough to look at it once
    // after the loop.
    if (e.ctx.log.ErrorCount != 0)
        state.SkipWithError("the command did not run cleanly");
    state.counters["elements"] = e.session->construction().size();
}
// The pairs arrive as range(0) and range(1), the columns and rows of the grid: 9 fields in the
// small case and 64 in the large one.
BENCHMARK(command)->Args({3, 3})->Args({8, 8})->Unit(benchmark::kMillisecond);

void undo(benchmark::State& state)
{
    EditingEngine e(int(state.range(0)), int(state.range(1)));
    // One command runs before the timing starts, so the history holds a change to take back when
    // the loop begins.
    e.runner->Opening_Add(e.wing, 1);
    for (auto _ : state) {
        bool ok = e.session->Working_Undo();
        benchmark::DoNotOptimize(ok);
    }
    if (e.ctx.log.ErrorCount != 0)
        state.SkipWithError("undo did not run cleanly");
    state.counters["elements"] = e.session->construction().size();
}
BENCHMARK(undo)->Args({3, 3})->Args({8, 8})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
