// Loading a kit into the kit window: the working copy filled, the grid
// built and every cell priced from its accessory text.
#include "big_kit_setup.h"
#include "catalogue/kits/kit_exchange.h"
#include "catalogue/kits/window/kit_window_controller.h"
#include "common/office/office_output.h"
#include "platform/office/workbook_io.h"
#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "support/quick.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace vx::catalogue::kits;

// Every stored price is 0 and Use_price_flag is 0, so a price has to come from the accessory text.
// That text branches on L and has a line with a formula, so the cells do not all take the same
// path.
struct Setup : bench::BigKitSetup {
    explicit Setup(int side)
        : BigKitSetup(side, QStringLiteral("\r\nWngsCount=1\r\nOpeningString=6\r\nUse_price_flag=0\r\n"),
                      QStringLiteral("HW-TT-BASE=1\r\nHW-HANDLE=1\r\nIF L > 1000\r\nHW-TT-LOCK=2\r\nELSE\r\n"
                                     "HW-TT-LOCK=1\r\nENDIF\r\nST-W70=L*2"),
                      [](int, int) { return 0.0; })
    {
    }
};

void BM_LoadKitPricedFromAccessories(benchmark::State& st)
{
    Setup s(int(st.range(0)));
    KitWindowServices services;
    services.state = &s.state;
    KitWindowController c(services, *s.work);
    // Each pass loads the same kit again through the same controller, so later passes include
    // replacing the working copy left by the one before.
    for (auto _ : st) {
        c.DBList1_MouseDown(QStringLiteral("BIG"));
        benchmark::DoNotOptimize(c.grid().cell(1, 1));
    }
    // With stored prices of 0, an empty first cell is taken as a sign that the accessory text was
    // not worked out.
    if (c.grid().cell(1, 1).isEmpty())
        st.SkipWithError("the cells were not priced");
}
BENCHMARK(BM_LoadKitPricedFromAccessories)->Arg(vx::bench::size(20, 4))->Unit(benchmark::kMillisecond);

// 1,000 kits (20 in a quick run) of 8 x 6 cells, each with a 7-line accessory text.
struct ManyKits {
    // Declared before the catalogue, so the folder is removed only after the database in it has
    // been closed.
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> catalog;
    vx::common::OfficeContext office;

    ManyKits()
    {
        const QString path = dir.filePath(QStringLiteral("Vexlan.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, path);
        catalog = vx::db::Database::open(path);
        // The reports folder is created here, before any export is given its path.
        QDir(dir.path()).mkpath(QStringLiteral("Reports"));
        office.reportsFolder = dir.filePath(QStringLiteral("Reports"));
        office.openResults = false;
        QStringList acc;
        // Seven lines with the same article and amounts from 1 to 7; every cell of every kit gets
        // this same text.
        for (int k = 1; k <= 7; ++k)
            acc << QStringLiteral("HW-TT-LOCK=%1").arg(k);
        // One transaction covers all the inserts: 1,000 kits of 48 cells make 48,000 cell rows at
        // full size.
        auto t = catalog->transaction();
        for (int n = 0, kits = vx::bench::size(1000, 20); n < kits; ++n) {
            KitRow kit;
            kit.Kit_Name = QStringLiteral("KIT-%1").arg(n);
            kit.Name = QStringLiteral("G");
            // Eight breaks across and six down, matching the cell loops below; a change to either
            // list needs the same change in its loop. The leading bar is part of the text.
            kit.R_L = QStringLiteral("|100|200|300|400|500|600|700|800");
            kit.R_H = QStringLiteral("|100|200|300|400|500|600");
            kit.Brak_group = 0;
            kit.Variables = QStringLiteral("\r\nWngsCount=1\r\nOpeningString=6\r\n");
            insertKit(*catalog, kit);
            for (int c = 0; c < 8; ++c)
                for (int r = 0; r < 6; ++r) {
                    KitCell cell;
                    cell.Kit_name = kit.Kit_Name;
                    // The last cell, c = 7 and r = 5, spans 700 to 800 by 500 to 600 and costs 22.
                    cell.bounds = {c * 100, (c + 1) * 100, r * 100, (r + 1) * 100};
                    cell.Price = 10 + c + r;
                    cell.money = QStringLiteral("EUR");
                    cell.accessories = acc.join(QStringLiteral("\r\n"));
                    insertCell(*catalog, cell);
                }
        }
        t.commit();
    }
};

void BM_ExportKits(benchmark::State& st)
{
    ManyKits m;
    // The benchmark argument, 1 or 0, goes straight into the office kind, so the two runs compare
    // the two kinds on equal catalogues.
    m.office.CurOfficeKind = int16_t(st.range(0));
    for (auto _ : st)
        benchmark::DoNotOptimize(Command_export_xls_Click(m.office, *m.catalog));
}
BENCHMARK(BM_ExportKits)->Arg(1)->Arg(0)->ArgName("microsoft")->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(2));

void BM_ImportKits(benchmark::State& st)
{
    ManyKits m;
    m.office.CurOfficeKind = int16_t(st.range(0));
    // Exported once, outside the timing. The file keeps the prices as they were before the update
    // below, which is what makes it differ from the catalogue.
    const QString file = Command_export_xls_Click(m.office, *m.catalog);
    // Every cell's price changes, so every kit is written again.
    m.catalog->execute(QStringLiteral("UPDATE Kit_types SET Price = Price + 1"));
    KitImportOptions o;
    o.currencyText = QStringLiteral("EUR");
    for (auto _ : st) {
        const KitImportResult r = Command_import_from_xls_Click(m.office, *m.catalog, file, o);
        if (!r.done)
            st.SkipWithError("the import did not run");
        st.PauseTiming();
        // The import has put the file's prices back, so they are raised again for the next pass: a
        // cell of 10 in the file stands at 11, is imported as 10 and goes back to 11. Without
        // this, later passes would find nothing to change.
        m.catalog->execute(QStringLiteral("UPDATE Kit_types SET Price = Price + 1"));
        st.ResumeTiming();
    }
}
BENCHMARK(BM_ImportKits)->Arg(1)->Arg(0)->ArgName("microsoft")->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(2));

}  // namespace

int main(int argc, char** argv)
{
    // Made before the benchmarks run and kept until main returns, so Qt has its application object
    // throughout.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
