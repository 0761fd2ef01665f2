// The bill of materials of realistic modules: a frame divided by mullions and
// transoms into a grid, a wing in every field, about 50 and about 300
// elements, dressed from the demo catalogue: reinforcements, accessories and
// machining lines on every frame and wing, a kit on every wing, a sill on the
// frame, and a glass pack with a conditional text in every field. One
// iteration is one run into emptied tables.
// Targets: 10 ms for the 50-element module, 60 ms for the 300-element one.

#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "geometry/recalculation.h"
#include "model/model_log.h"
#include "platform/db/database.h"
#include "pricing/materials/bill_of_materials.h"
#include "support/grid_module.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

using namespace vx::pricing;

namespace {

const QString kMachining = QStringLiteral(
    "IF OPEN = 1\r\n"
    "L;DR;5;100+OPAD_CORR;8;9\r\n"
    "R;DR;5;OPAU+100;8;9\r\n"
    "ENDIF\r\n"
    "D;H;1;OPAL+L/2;2;3\r\n"
    "U;H;1;OPAR-50;2;3\r\n"
    "CU;C;1;OPAL+10;2;3");

struct Module {
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> work, catalog, glazing;
    vx::bench::GridProfiles profiles;
    vx::geometry::GeometryContext geo;
    vx::model::EngineLog log;
    vx::model::Construction c;
    BomContext ctx;
    ReportState state;

    Module(int columns, int rows)
    {
        const QString workPath = dir.filePath(QStringLiteral("Zova2017.mdb"));
        const QString catalogPath = dir.filePath(QStringLiteral("catalog.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, catalogPath);
        const QString glazingPath = dir.filePath(QStringLiteral("Glasses.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Glazing, glazingPath);
        glazing = vx::db::Database::open(glazingPath);
        glazing->execute(QStringLiteral("INSERT INTO gl_packed (Id, accessories, GWidth, Variables) VALUES (?, ?, ?, ?)"),
                         {QStringLiteral("BENCH-PACK"),
                          QStringLiteral("F4 = 2\r\nIF GW > 20\r\nGL-BLOCK = 4\r\nELSE\r\nGL-BLOCK = 2\r\nENDIF"),
                          QStringLiteral("24"), QStringLiteral("Use_price_flag=1")});
        work = vx::db::Database::open(workPath);
        catalog = vx::db::Database::open(catalogPath);
        geo.profiles = &profiles;
        geo.module.width = 3000;
        geo.module.height = 2400;
        c = vx::bench::gridModule(columns, rows, 3000, 2400, {QString(), QString(), true, false});
        vx::geometry::Calc_From(c, true, geo);
        for (auto& [id, e] : c.rows) {
            e.Out_open_flag = true;
            if (e.isCell() && !e.Fill.isEmpty())
                e.Fill = QStringLiteral("BENCH-PACK");
            if (e.Typ != vx::model::TypFrame)
                continue;
            e.Variables += e.isFrame() ? QStringLiteral("\r\nReinforcement=ST-F70\r\nReinfCorr=5")
                                       : QStringLiteral("\r\nReinforcement=ST-W70\r\nopening=16\r\nHandle_Flag=1"
                                                        "\r\nHandle_Side=3\r\nobkov=TT-1W(WHITE)");
            e.accessories = QStringLiteral("EPDM-G1 = 4 X P/4\r\nIF OPEN = 1\r\nMC-CONN = 4\r\nENDIF");
            if (e.isFrame())
                e.exNodes = QStringLiteral("Sill00=SL-150(WHITE)\r\nSill00_Lenght=3000");
            e.MachineOperations = kMachining;
            e.up_friend = e.up_friend ? e.up_friend : e.Master_Id;
        }
        ctx.workDb = work.get();
        ctx.catalogDb = catalog.get();
        ctx.glazingDb = glazing.get();
        ctx.construction = &c;
        ctx.geometry = &geo;
        ctx.log = &log;
        ctx.CurOfferId = 1;
        ctx.CurModulId = 1;
        ctx.Modul_Count = 2;
    }
};

void billOfMaterials(benchmark::State& state)
{
    Module m(int(state.range(0)), int(state.range(1)));
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Clear_Report_Tables(*m.work, m.state, m.log);
        state.ResumeTiming();
        const BomResult r = Fill_Report_Tables(m.ctx, m.state, false);
        if (!r.ok || !r.skipped.isEmpty() || m.log.ErrorCount != 0) {
            state.SkipWithError("the run did not write the whole module");
            break;
        }
        rows = r.rowsWritten;
    }
    state.counters["elements"] = m.c.size();
    state.counters["rows"] = rows;
}
BENCHMARK(billOfMaterials)->Args({3, 3})->Args({8, 8})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
