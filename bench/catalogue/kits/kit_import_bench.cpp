// The kit import window: loading a 20 x 20 kit (its working pair filled and
// the grid marked) and its full save with the take-over into the catalogue.
#include "catalogue/kits/import_window/kit_import_controller.h"
#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace vx::catalogue::kits;

struct ImportSetup {
    QTemporaryDir dir;
    vx::common::ProgramState state;
    std::unique_ptr<vx::db::Database> work;

    explicit ImportSetup(int side)
    {
        const QString catPath = dir.filePath(QStringLiteral("Vexlan.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, catPath);
        vx::database::createDemoDatabase(vx::database::DbKind::Config, dir.filePath(QStringLiteral("Config.mdb")));
        vx::database::createDemoDatabase(vx::database::DbKind::Work, dir.filePath(QStringLiteral("Zova2017.mdb")));
        state.CatalogDb = vx::db::Database::open(catPath);
        state.ConfigDb = vx::db::Database::open(dir.filePath(QStringLiteral("Config.mdb")));
        work = vx::db::Database::open(dir.filePath(QStringLiteral("Zova2017.mdb")));
        state.CurrencyText = QStringLiteral("EUR");

        QStringList breaks;
        for (int k = 1; k <= side; ++k)
            breaks << QString::number(k * 100);
        KitRow kit;
        kit.Kit_Name = QStringLiteral("BIG");
        kit.R_L = joinRangeList(breaks);
        kit.R_H = kit.R_L;
        kit.Brak_group = 0;
        kit.Variables = QStringLiteral("\r\nWngsCount=1\r\nOpeningString=6\r\nUse_price_flag=1\r\n");
        auto t = state.CatalogDb->transaction();
        insertKit(*state.CatalogDb, kit);
        const QString acc = QStringLiteral("HW-TT-BASE=1\r\nHW-HANDLE=1\r\nif color = White\r\nHW-W=1\r\nendif");
        for (int c = 0; c < side; ++c)
            for (int r = 0; r < side; ++r) {
                KitCell cell;
                cell.Kit_name = kit.Kit_Name;
                cell.bounds = {c * 100, (c + 1) * 100, r * 100, (r + 1) * 100};
                cell.Price = 10 + c + r;
                cell.money = QStringLiteral("EUR");
                cell.accessories = acc;
                insertCell(*state.CatalogDb, cell);
            }
        t.commit();
    }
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
    if (c.grid().cell(1, 1) != QLatin1String("X") || c.workingCopy().cells().size() != st.range(0) * st.range(0))
        st.SkipWithError("the kit was not loaded");
}
BENCHMARK(BM_ImportWindowLoadKit)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_ImportWindowFullSave(benchmark::State& st)
{
    ImportSetup s(int(st.range(0)));
    KitImportController c(s.services(), *s.work);
    c.DBList1_MouseDown(QStringLiteral("BIG"));
    c.LH_Grid_MouseDown(1, 1, 1);
    int n = 0;
    for (auto _ : st) {
        c.grid().boxes.price = QString::number(++n);
        if (!c.Command_Save_Click())
            st.SkipWithError("the save was refused");
    }
    if (readCells(*s.state.CatalogDb, QStringLiteral("BIG")).size() != st.range(0) * st.range(0))
        st.SkipWithError("the take-over lost cells");
}
BENCHMARK(BM_ImportWindowFullSave)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
