// The machining steps of the pricing pass on the grid modules of the
// geometry benchmarks (about 50 and about 300 elements), after a real bill
// of materials: every wing carries a lock with a repeat mark and lines onto
// the mullion beside it, the mullion lists are in the settings file. One
// iteration is the five steps in one transaction, rolled back afterwards.
// Targets: 3 ms for the 50-element module, 15 ms for the 300-element one.

#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "geometry/recalculation.h"
#include "model/model_log.h"
#include "platform/db/database.h"
#include "pricing/materials/bill_of_materials.h"
#include "production/operations/centre_settings.h"
#include "production/operations/operation_steps.h"
#include "support/grid_module.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

using namespace vx::pricing;
using namespace vx::production;

namespace {

// Prepares a grid module with its databases, runs the bill of materials over it once, and then
// times five machining steps that work on the resulting report tables. The module's constructor
// does all the preparation and records whether it succeeded. The benchmark repeats the steps
// inside a transaction that is undone each time, so every iteration meets the same rows. Each run
// also has to leave operation lines behind, otherwise the benchmark reports an error.
const QString kLock = QStringLiteral(
    "1;5;1;OPAD_CORR+100;0;0\r\n"
    "1;6;1;OPAU-150;0;300XL\r\n"
    "5;7;1;OPAD-200;0;0\r\n"
    "7;8;1;OPAU+L/2;0;0\r\n"
    "4;12;2;OPAL+W;30;0");

struct Module {
    // Declared first so that it outlives the database connections to the files inside it.
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> work, catalog, glazing;
    vx::bench::GridProfiles profiles;
    vx::geometry::GeometryContext geo;
    QStringList logged;
    // The callback appends to logged through this, so logged must be declared before it and a
    // Module must not be moved.
    vx::model::EngineLog log{[this](const vx::model::LogLine& l) { logged << l.text; }};
    vx::model::Construction c;
    BomContext bom;
    ReportState state;
    OperationsContext ops;
    // True only when both the bill of materials and the settings file were written.
    bool ready = false;

    Module(int columns, int rows)
    {
        const QString workPath = dir.filePath(QStringLiteral("Zova2017.mdb"));
        const QString catalogPath = dir.filePath(QStringLiteral("catalog.mdb"));
        // The work database starts with empty tables; the catalogue and glazing ones come with
        // demo rows.
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, catalogPath);
        const QString glazingPath = dir.filePath(QStringLiteral("Glasses.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Glazing, glazingPath);
        glazing = vx::db::Database::open(glazingPath);
        work = vx::db::Database::open(workPath);
        catalog = vx::db::Database::open(catalogPath);
        geo.profiles = &profiles;
        geo.module.width = 3000;
        geo.module.height = 2400;
        c = vx::bench::gridModule(columns, rows, 3000, 2400, {QString(), QString(), true, false});
        // The geometry is calculated before the bill of materials, which receives the same
        // construction and context.
        vx::geometry::Calc_From(c, true, geo);
        // Wings with an odd id get Opening=1 and even ones Opening=3, so both kinds occur: id 5
        // gets 1, id 8 gets 3.
        for (auto& [id, e] : c.rows)
            if (e.isWing())
                e.Variables += QStringLiteral("\r\nOpening=%1").arg(id % 2 ? 1 : 3);
        bom.workDb = work.get();
        bom.catalogDb = catalog.get();
        bom.glazingDb = glazing.get();
        bom.construction = &c;
        bom.geometry = &geo;
        bom.log = &log;
        bom.CurOfferId = 1;
        bom.CurModulId = 1;
        ready = Fill_Report_Tables(bom, state, false).ok;
        // A lock on every wing, as the accessory rows carry it.
        for (const auto& [id, e] : c.rows)
            if (e.isWing())
                work->execute(QStringLiteral("INSERT INTO Report4 (s14, s15, a16, m0) VALUES ('1/1', ?, 1, ?)"),
                              {QStringLiteral("1/1/%1").arg(id), kLock});
        const QString util = dir.filePath(QStringLiteral("Util"));
        // Starts with kCentreLines blank lines and fills the first two, so the list keeps its full
        // length.
        QStringList lines(kCentreLines, QString());
        lines[0] = QStringLiteral("7;1|8;1|5;1");
        lines[1] = QStringLiteral("9;1|10;1|6;1");
        QString error;
        // The write stands left of the && so that it runs even after a failed bill, while that
        // earlier failure is still kept.
        ready = writeCentreSettings(util, lines, &error) && ready;
        ops.workDb = work.get();
        ops.catalogDb = catalog.get();
        ops.construction = &c;
        ops.log = &log;
        ops.CurOfferId = 1;
        ops.CurModulId = 1;
        // The folder the settings were just written to.
        ops.utilFolder = util;
    }
};

void machiningSteps(benchmark::State& state)
{
    Module m(int(state.range(0)), int(state.range(1)));
    if (!m.ready) {
        state.SkipWithError("the bill of materials or the settings file failed");
        return;
    }
    int operations = 0;
    for (auto _ : state) {
        // The steps change the work database, so each iteration gets its own transaction.
        auto tx = m.work->transaction();
        // The chain stops at the first step that is not Done, so a later step never runs on
        // incomplete results.
        const bool done = CalckOperations(m.ops, QStringLiteral("report4")) == StepStatus::Done &&
                          CalckOperations(m.ops, QStringLiteral("report5")) == StepStatus::Done &&
                          CalckOperationFormula(m.ops) == StepStatus::Done &&
                          ApplyCentreToolChanges(m.ops) == StepStatus::Done &&
                          ExpandProfileOperations(m.ops) == StepStatus::Done;
        state.PauseTiming();
        // Counts line feeds by the length lost when they are removed: a text of two lines, each
        // ended by one, adds 2. It has to run before the rollback, and the pause keeps both out of
        // the measured time.
        operations = m.work->scalar(QStringLiteral(
            "SELECT sum(length(M2) - length(replace(M2, char(10), ''))) FROM Report1")).toInt();
        tx.rollback();
        state.ResumeTiming();
        // Timing is resumed before this check, so each pause is paired even when the loop is left
        // early. Zero operations count as failure too, as steps that found nothing to do would
        // look fast.
        if (!done || operations == 0) {
            state.SkipWithError("the steps failed or wrote no operation");
            break;
        }
    }
    state.counters["elements"] = m.c.size();
    state.counters["operations"] = operations;
    // Covers every line since the module was built, including those from the bill of materials and
    // from all iterations.
    state.counters["logged"] = m.logged.size();
}
// The arguments are columns and rows, in the order the Module constructor takes them.
BENCHMARK(machiningSteps)->Args({3, 3})->Args({8, 8})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
