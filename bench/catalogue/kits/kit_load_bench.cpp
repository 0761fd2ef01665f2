// Loading a kit into the kit window: the working copy filled, the grid
// built and every cell priced from its accessory text.
#include "catalogue/kits/window/kit_window_controller.h"
#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace vx::catalogue::kits;

struct Setup {
    QTemporaryDir dir;
    vx::common::ProgramState state;
    std::unique_ptr<vx::db::Database> work;

    explicit Setup(int side)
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
        kit.Variables = QStringLiteral("\r\nWngsCount=1\r\nOpeningString=6\r\nUse_price_flag=0\r\n");
        auto t = state.CatalogDb->transaction();
        insertKit(*state.CatalogDb, kit);
        const QString acc = QStringLiteral(
            "HW-TT-BASE=1\r\nHW-HANDLE=1\r\nIF L > 1000\r\nHW-TT-LOCK=2\r\nELSE\r\nHW-TT-LOCK=1\r\nENDIF\r\n"
            "ST-W70=L*2");
        for (int c = 0; c < side; ++c)
            for (int r = 0; r < side; ++r) {
                KitCell cell;
                cell.Kit_name = kit.Kit_Name;
                cell.bounds = {c * 100, (c + 1) * 100, r * 100, (r + 1) * 100};
                cell.Price = 0;
                cell.money = QStringLiteral("EUR");
                cell.accessories = acc;
                insertCell(*state.CatalogDb, cell);
            }
        t.commit();
    }
};

void BM_LoadKitPricedFromAccessories(benchmark::State& st)
{
    Setup s(int(st.range(0)));
    KitWindowServices services;
    services.state = &s.state;
    KitWindowController c(services, *s.work);
    for (auto _ : st) {
        c.DBList1_MouseDown(QStringLiteral("BIG"));
        benchmark::DoNotOptimize(c.grid().cell(1, 1));
    }
    if (c.grid().cell(1, 1).isEmpty())
        st.SkipWithError("the cells were not priced");
}
BENCHMARK(BM_LoadKitPricedFromAccessories)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
