// The kit import window: loading a 20 x 20 kit (its working pair filled and
// the grid marked) and its full save with the take-over into the catalogue.
#include "big_kit_setup.h"
#include "catalogue/kits/import_window/kit_import_controller.h"
#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "support/quick.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace vx::catalogue::kits;

// Stores a price in every cell, from 10 in the first to 48 in the last of a 20 x 20 kit, beside
// Use_price_flag=1 in the variables.
struct ImportSetup : bench::BigKitSetup {
    explicit ImportSetup(int side)
        : BigKitSetup(side, QStringLiteral("\r\nWngsCount=1\r\nOpeningString=6\r\nUse_price_flag=1\r\n"),
                      QStringLiteral("HW-TT-BASE=1\r\nHW-HANDLE=1\r\nif color = White\r\nHW-W=1\r\nendif"),
                      [](int c, int r) { return 10.0 + c + r; })
    {
    }
    // The returned services point into this fixture, so it is declared before the controller in
    // both benchmarks and destroyed after it.
    KitImportServices services()
    {
        KitImportServices s;
        s.state = &state;
        return s;
    }
};

void BM_ImportWindowLoadKit(benchmark::State& st)
{
    ImportSetup s(int(st.range(0)));
    KitImportController c(s.services(), *s.work);
    for (auto _ : st) {
        c.DBList1_MouseDown(QStringLiteral("BIG"));
        benchmark::DoNotOptimize(c.grid().cell(1, 1));
    }
    // Checked once after the loop: the grid must show its mark and the working copy must hold side
    // x side cells, 400 for a side of 20.
    if (c.grid().cell(1, 1) != QLatin1String("X") || c.workingCopy().cells().size() != st.range(0) * st.range(0))
        st.SkipWithError("the kit was not loaded");
}
BENCHMARK(BM_ImportWindowLoadKit)->Arg(vx::bench::size(20, 4))->Unit(benchmark::kMillisecond);

void BM_ImportWindowFullSave(benchmark::State& st)
{
    ImportSetup s(int(st.range(0)));
    KitImportController c(s.services(), *s.work);
    c.DBList1_MouseDown(QStringLiteral("BIG"));
    // The kit is loaded and a cell clicked before the loop, so the timed part is the price entry
    // and the save.
    c.LH_Grid_MouseDown(1, 1, 1);
    int n = 0;
    for (auto _ : st) {
        // A new price each pass, so a save does not repeat the value of the one before.
        c.grid().boxes.price = QString::number(++n);
        if (!c.Command_Save_Click())
            st.SkipWithError("the save was refused");
    }
    // Reads the cells back from the catalogue, not from the window, to see that repeated saves
    // neither dropped nor doubled any.
    if (readCells(*s.state.CatalogDb, QStringLiteral("BIG")).size() != st.range(0) * st.range(0))
        st.SkipWithError("the take-over lost cells");
}
BENCHMARK(BM_ImportWindowFullSave)->Arg(vx::bench::size(20, 4))->Unit(benchmark::kMillisecond);

}  // namespace
