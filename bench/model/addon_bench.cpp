// Kit, net and blind commands through the runner (the edit, the undo
// snapshot, the recalculation and the store of Working_table) on a module
// of about 300 elements: a seven-wing group above a grid of glazed wings.
// The kits, nets and blinds come from the demo catalogue database.

#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "geometry/edit_geometry.h"
#include "geometry/working_session.h"
#include "model/addon_commands.h"
#include "model/command_runner.h"
#include "model/construction_fixtures.h"
#include "platform/db/database.h"
#include "support/grid_module.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace vx::geometry;
using namespace vx::model;

namespace {

// These sizes feed both the construction and ctx.module in Engine. They are doubles, so the
// divisions that place the beams do not truncate.
constexpr double kWidth = 3600, kHeight = 3200;

// A frame split by a transom: a group of seven wings above, a grid of
// columns x rows single wings below.
Construction groupAndGrid(int columns, int rows, int32_t& firstWing, QList<int32_t>& glassCells)
{
    Construction c;
    c.newModule(kWidth, kHeight, {});
    const int32_t frame = vx::test::placeFrame(c, 1, SubFrame);
    vx::bench::setGridProfiles(c.at(frame), QStringLiteral("F60"));
    // The ids are computed, not looked up: the field of a frame is taken as frame + 1, and the two
    // cells of a split as beam + 1 and beam + 2. A change in how the fixtures number elements
    // breaks everything built below.
    const int32_t transom = vx::test::splitCell(c, frame + 1, false, 700, QStringLiteral("M80"));
    const int32_t first = vx::test::placeWingGroup(c, transom + 1, 7, SubWingMulti, 1, QStringLiteral("W70"));
    firstWing = first + 1;
    QList<int32_t> columnCells;
    int32_t rest = transom + 2;
    for (int i = 1; i < columns; ++i) {
        // Each split finishes one column, beam + 1, and goes on dividing the remainder, beam + 2.
        // With 8 columns the mullions stand at 450, 900 and so on up to 3150. With one column the
        // loop does not run and rest is the whole width.
        const int32_t beam = vx::test::splitCell(c, rest, true, kWidth * i / columns, QStringLiteral("M80"));
        columnCells.append(beam + 1);
        rest = beam + 2;
    }
    columnCells.append(rest);
    // Puts a single wing into the field, fills the cell behind it (wing + 1) and records that
    // cell, so glassCells grows column by column.
    auto glaze = [&](int32_t field) {
        const int32_t wing = vx::test::placeFrame(c, field, SubWingSingle);
        vx::bench::setGridProfiles(c.at(wing), QStringLiteral("W70"));
        c.at(wing + 1).Fill = QStringLiteral("4-16-4");
        glassCells.append(wing + 1);
    };
    for (int32_t column : columnCells) {
        int32_t cell = column;
        for (int j = 1; j < rows; ++j) {
            // Positions count from the same origin as the transom at 700, so only the remaining
            // 2500 is divided. With 7 rows the first beam stands at 700 + 2500/7, about 1057.
            const int32_t beam = vx::test::splitCell(c, cell, false, 700 + (kHeight - 700) * j / rows, QStringLiteral("M80"));
            glaze(beam + 1);
            cell = beam + 2;
        }
        // The loop glazes rows - 1 cells and the last remainder is glazed here, so 8 columns of 7
        // rows give 56 glass cells.
        glaze(cell);
    }
    return c;
}

// The order of the members matters because they are destroyed in reverse: the runner goes before
// the session and geometry it was built on, then the catalogue before its database, and the
// temporary directory last, after both databases have closed.
struct Engine {
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> db, catalogueDb;
    std::unique_ptr<AddOnCatalogueDb> catalogue;
    vx::bench::GridProfiles profiles;
    GeometryContext ctx;
    QStringList errors;
    EditContext edit;
    StandardsFill fill;
    HardwareSettings settings;
    int16_t braders = 1;
    std::unique_ptr<ContextEditGeometry> geometry;
    std::unique_ptr<WorkingSession> session;
    std::unique_ptr<CommandRunner> runner;
    int32_t firstWing = 0;
    QList<int32_t> glassCells;

    Engine()
    {
        ctx.profiles = &profiles;
        // Keeps the text of at most three log lines with code 0. loop() joins them into its
        // failure message, so a failed run shows what was logged.
        ctx.log = EngineLog([this](const LogLine& l) {
            if (l.code == 0 && errors.size() < 3)
                errors << l.text;
        });
        ctx.module.width = int32_t(kWidth);
        ctx.module.height = int32_t(kHeight);
        db = vx::db::Database::create(dir.filePath(QStringLiteral("Zova2017.mdb")));
        db->createTable(*vx::database::builtInStructure(vx::database::DbKind::Work)
                             .table(QStringLiteral("Working_table")));
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, dir.filePath(QStringLiteral("Catalog.mdb")));
        catalogueDb = vx::db::Database::open(dir.filePath(QStringLiteral("Catalog.mdb")));
        catalogue = std::make_unique<AddOnCatalogueDb>(*catalogueDb);
        geometry = std::make_unique<ContextEditGeometry>(ctx);
        session = std::make_unique<WorkingSession>(*db, ctx);
        runner = std::make_unique<CommandRunner>(*db, session->construction(), ctx.module, braders,
                                                 session->snapshots(), edit, fill, *geometry, ctx.log);
        // The module is assigned into the session's existing construction, the same object the
        // runner was given above, instead of replacing the session. The recalculation that follows
        // happens once, outside the timing.
        session->construction() = groupAndGrid(8, 7, firstWing, glassCells);
        session->recalculate();
    }
    // A new AddOnCommands is made for every command, bound to the construction of the editor that
    // the runner passes in, so no command object outlives its edit.
    bool run(const std::function<void(AddOnCommands&)>& op)
    {
        return runner->run(QStringLiteral("bench"), [&](ConstructionEditor& ed) {
            AddOnCommands cmd(ed.construction(), *catalogue, ctx.log, settings);
            op(cmd);
        });
    }
    // Every command changes the module, so each takes its snapshot.
    void loop(benchmark::State& state, const std::function<void(AddOnCommands&, int)>& op)
    {
        int n = 0;
        bool ok = true;
        for (auto _ : state) {
            const int k = n;
            // run() stands before && ok so that it is still called after an earlier failure. Once
            // false, ok stays false and is reported after the loop.
            ok = run([&](AddOnCommands& c) { op(c, k); }) && ok;
            // The snapshots are dropped after every 50 commands with the clock stopped, so the
            // undo history stays bounded and clearing it does not count as command time.
            if (++n % 50 == 0) {
                state.PauseTiming();
                session->Working_Snapshots_Clear();
                state.ResumeTiming();
            }
        }
        if (!ok || ctx.log.ErrorCount != 0)
            state.SkipWithError(("the command did not run cleanly: " + errors.join(QStringLiteral(" | ")).toStdString()).c_str());
        state.counters["elements"] = session->construction().size();
    }
};

void kitOnSevenWings(benchmark::State& state)
{
    Engine e;
    const QString kits[2] = {QStringLiteral("TT-2W-C(WHITE)"), QStringLiteral("TT-2W-LR(FOIL/Anthracite)")};
    // Wings lie three ids apart, so the seventh is firstWing + 18. Since 7 is odd, a wing gets the
    // other kit each time its turn returns: wing 0 gets kits[0] at n = 0 and kits[1] at n = 7.
    // Repeating the same kit on a wing might change nothing.
    e.loop(state, [&](AddOnCommands& c, int n) { c.Hardware_Add_Wings(e.firstWing + 3 * (n % 7), kits[n % 2]); });
}
BENCHMARK(kitOnSevenWings)->Unit(benchmark::kMillisecond);

void netOnSevenWings(benchmark::State& state)
{
    Engine e;
    QString selection;
    // The selection is a run of ids in parentheses, listed from the seventh wing down to the
    // first. The net type alternates between commands, so each one asks for a different net than
    // the one before.
    for (int i = 6; i >= 0; --i)
        selection += QStringLiteral("(%1)").arg(e.firstWing + 3 * i);
    const QString nets[2] = {QStringLiteral("MN-FIX"), QStringLiteral("MN-ROLL")};
    e.loop(state, [&](AddOnCommands& c, int n) { c.Mosquito_Add(selection, nets[n % 2], {}); });
}
BENCHMARK(netOnSevenWings)->Unit(benchmark::kMillisecond);

void blindOnTwentyCells(benchmark::State& state)
{
    Engine e;
    QString selection;
    // Takes the first 20 recorded cells: two full columns of 7 and 6 cells of the third. A smaller
    // grid in Engine must still supply 20, as the index is not checked here.
    for (int i = 0; i < 20; ++i)
        selection += QStringLiteral("(%1)").arg(e.glassCells[i]);
    const QString blinds[2] = {QStringLiteral("RB-37"), QStringLiteral("RB-MIN")};
    e.loop(state, [&](AddOnCommands& c, int n) { c.Blinds_Add(selection, blinds[n % 2], {}); });
}
BENCHMARK(blindOnTwentyCells)->Unit(benchmark::kMillisecond);

}  // namespace
