// The property windows on the grid module of about 300 elements: the tree
// of a beam, a cell and a wing, OK with one edited value (recalculation and
// store included; a typed size also tried on a copy first), and All over 20
// selected beams or wings.

#include "common/val_num.h"
#include "database/structure_source.h"
#include "geometry/edit_geometry.h"
#include "geometry/glass_outline.h"
#include "geometry/working_session.h"
#include "model/command_runner.h"
#include "platform/db/database.h"
#include "properties/beam_properties.h"
#include "properties/cell_properties.h"
#include "properties/frame_properties.h"
#include "support/grid_module.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace vx::geometry;
using namespace vx::model;
using namespace vx::properties;

namespace {

struct Engine {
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
    PropertyContext pc;
    QList<int32_t> beams;
    QList<int32_t> cells;  // ordinary cells
    QList<int32_t> wings;

    Engine()
    {
        ctx.profiles = &profiles;
        ctx.module.width = 3000;
        ctx.module.height = 2400;
        db = vx::db::Database::create(dir.filePath(QStringLiteral("Zova2017.mdb")));
        db->createTable(*vx::database::builtInStructure(vx::database::DbKind::Work)
                             .table(QStringLiteral("Working_table")));
        geometry = std::make_unique<ContextEditGeometry>(ctx);
        session = std::make_unique<WorkingSession>(*db, ctx);
        runner = std::make_unique<CommandRunner>(*db, session->construction(), ctx.module, braders,
                                                 session->snapshots(), edit, fill, *geometry, ctx.log);
        session->construction() = vx::bench::gridModule(8, 8, 3000, 2400);
        session->recalculate();
        for (const auto& [id, e] : session->construction().rows)
            if (e.isBeam())
                beams.append(id);
            else if (e.isCell() && e.subtyp == SubCellPlain)
                cells.append(id);
            else if (e.isWing())
                wings.append(id);
        pc.construction = &session->construction();
        pc.runner = runner.get();
        pc.SelectedIds = &edit.SelectedIds;
        pc.geometry = &ctx;
        pc.langText = [](const QString&, int id, const QString&) -> QString { return QString::number(id) + QStringLiteral(" ="); };
        // The cell's outline texts as the program computes them.
        pc.cellOutline = [this](int32_t id) -> QString {
            return Fill_Cell_Geometry(session->construction(), id, OutlineTexts{}, ctx).Text;
        };
        pc.glassOutline = [this](int32_t id) -> QString {
            return Fill_Glazing_Geometry(Calc_Glass_Poligon(session->construction(), id, ctx), OutlineTexts{}, u'.').Text;
        };
    }
};

void beamTree(benchmark::State& state)
{
    Engine e;
    BeamProperties w(e.pc);
    w.Form_Load();
    w.Selected_Beam_Id = e.beams.value(e.beams.size() / 2);
    for (auto _ : state) {
        bool ok = w.Load_Variables();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["elements"] = e.session->construction().size();
}
BENCHMARK(beamTree)->Unit(benchmark::kMillisecond);

void beamOk(benchmark::State& state)
{
    Engine e;
    BeamProperties w(e.pc);
    w.Form_Load();
    w.Selected_Beam_Id = e.beams.value(e.beams.size() / 2);
    w.Load_Variables();
    w.TreeView2_NodeClick(w.tree.indexOf(QStringLiteral("VarReinforcement")));
    int n = 0;
    for (auto _ : state) {
        w.oneLineChanged(QStringLiteral("R%1").arg(++n));
        const SaveResult r = w.OK_Command_Click();
        if (!r.wrote)
            state.SkipWithError("OK wrote nothing");
        if (n % 50 == 0) {
            state.PauseTiming();
            e.session->Working_Snapshots_Clear();
            state.ResumeTiming();
        }
    }
    state.counters["elements"] = e.session->construction().size();
}
BENCHMARK(beamOk)->Unit(benchmark::kMillisecond);

void beamAll(benchmark::State& state)
{
    Engine e;
    BeamProperties w(e.pc);
    w.Form_Load();
    w.Selected_Beam_Id = e.beams.value(0);
    w.Load_Variables();
    for (int i = 0; i < 20 && i < e.beams.size(); ++i)
        e.edit.SelectedIds += QStringLiteral("(%1)").arg(e.beams[i]);
    w.TreeView2_NodeClick(w.tree.indexOf(QStringLiteral("VarReinforcement")));
    int n = 0;
    for (auto _ : state) {
        w.oneLineChanged(QStringLiteral("R%1").arg(++n));
        const SaveResult r = w.ApplySelected_Click();
        if (!r.wrote)
            state.SkipWithError("All wrote nothing");
        if (n % 50 == 0) {
            state.PauseTiming();
            e.session->Working_Snapshots_Clear();
            state.ResumeTiming();
        }
    }
    state.counters["beams"] = std::min<int>(20, int(e.beams.size()));
    state.counters["elements"] = e.session->construction().size();
}
BENCHMARK(beamAll)->Unit(benchmark::kMillisecond);

void cellTree(benchmark::State& state)
{
    Engine e;
    CellProperties w(e.pc);
    w.Form_Load();
    w.Selected_Cell_Id = e.cells.value(e.cells.size() / 2);
    for (auto _ : state) {
        bool ok = w.Load_Variables();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["elements"] = e.session->construction().size();
}
BENCHMARK(cellTree)->Unit(benchmark::kMillisecond);

// One glazing distance edited and saved with OK; the window reloads after.
void cellOk(benchmark::State& state)
{
    Engine e;
    CellProperties w(e.pc);
    w.Form_Load();
    w.Selected_Cell_Id = e.cells.value(e.cells.size() / 2);
    w.Load_Variables();
    int n = 0;
    for (auto _ : state) {
        w.TreeView2_NodeClick(w.tree.indexOf(QStringLiteral("CorE00D1")));
        w.oneLineChanged(QString::number(1 + (++n % 7)));
        const SaveResult r = w.OK_Command_Click();
        if (!r.ok)
            state.SkipWithError("OK failed");
        if (n % 50 == 0) {
            state.PauseTiming();
            e.session->Working_Snapshots_Clear();
            state.ResumeTiming();
        }
    }
    state.counters["elements"] = e.session->construction().size();
}
BENCHMARK(cellOk)->Unit(benchmark::kMillisecond);

// A cell's height typed and saved with OK: the size is tried on a copy
// first, then moved, recalculated and stored.
void cellHeightOk(benchmark::State& state)
{
    Engine e;
    CellProperties w(e.pc);
    w.Form_Load();
    w.Selected_Cell_Id = e.cells.value(e.cells.size() / 2);
    w.Load_Variables();
    w.TreeView2_NodeClick(w.tree.indexOf(QStringLiteral("A2")));
    const double height = vx::common::ValNum(w.placement.text1);
    int n = 0;
    for (auto _ : state) {
        w.TreeView2_NodeClick(w.tree.indexOf(QStringLiteral("A2")));
        w.oneLineChanged(QString::number(height + (++n % 2 ? 10 : 0)));
        const SaveResult r = w.OK_Command_Click();
        if (!r.wrote)
            state.SkipWithError("OK wrote nothing");
        if (n % 50 == 0) {
            state.PauseTiming();
            e.session->Working_Snapshots_Clear();
            state.ResumeTiming();
        }
    }
    state.counters["elements"] = e.session->construction().size();
}
BENCHMARK(cellHeightOk)->Unit(benchmark::kMillisecond);

void wingTree(benchmark::State& state)
{
    Engine e;
    FrameProperties w(e.pc);
    w.Form_Load();
    w.Selected_Frame_Id = e.wings.value(e.wings.size() / 2);
    for (auto _ : state) {
        bool ok = w.Load_Variables();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["elements"] = e.session->construction().size();
}
BENCHMARK(wingTree)->Unit(benchmark::kMillisecond);

// One value of a wing edited and saved with OK; the window reloads after.
void wingOk(benchmark::State& state)
{
    Engine e;
    FrameProperties w(e.pc);
    w.Form_Load();
    w.Selected_Frame_Id = e.wings.value(e.wings.size() / 2);
    w.Load_Variables();
    int n = 0;
    for (auto _ : state) {
        w.TreeView2_NodeClick(w.tree.indexOf(QStringLiteral("VarEReinforcement")));
        w.oneLineChanged(QStringLiteral("R%1").arg(++n));
        const SaveResult r = w.OK_Command_Click();
        if (!r.wrote)
            state.SkipWithError("OK wrote nothing");
        if (n % 50 == 0) {
            state.PauseTiming();
            e.session->Working_Snapshots_Clear();
            state.ResumeTiming();
        }
    }
    state.counters["elements"] = e.session->construction().size();
}
BENCHMARK(wingOk)->Unit(benchmark::kMillisecond);

// All over 20 selected wings: the seven wing kinds in one save.
void wingAll(benchmark::State& state)
{
    Engine e;
    FrameProperties w(e.pc);
    w.Form_Load();
    w.Selected_Frame_Id = e.wings.value(0);
    w.Load_Variables();
    for (int i = 0; i < 20 && i < e.wings.size(); ++i)
        e.edit.SelectedIds += QStringLiteral("(%1)").arg(e.wings[i]);
    w.TreeView2_NodeClick(w.tree.indexOf(QStringLiteral("VarEReinforcement")));
    int n = 0;
    for (auto _ : state) {
        w.oneLineChanged(QStringLiteral("R%1").arg(++n));
        const SaveResult r = w.ApplySelected_Click();
        if (!r.wrote)
            state.SkipWithError("All wrote nothing");
        if (n % 50 == 0) {
            state.PauseTiming();
            e.session->Working_Snapshots_Clear();
            state.ResumeTiming();
        }
    }
    state.counters["wings"] = std::min<int>(20, int(e.wings.size()));
    state.counters["elements"] = e.session->construction().size();
}
BENCHMARK(wingAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
