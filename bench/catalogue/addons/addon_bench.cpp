// The add-on editors over 10,000-row tables, each window: the load, the
// display stepped through every row, a Save with its formula checks and
// the purge of 5,000 marked rows on closing.

#include "catalogue/addons/addon_editor.h"
#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "support/quick.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace vx::catalogue;

const int kRows = vx::bench::size(10000, 200);

const QString kVariables = QStringLiteral(
    "\r\nBrak_group=2\r\nFill_type=3\r\nFill_color=14737632\r\nUse_price_flag=1\r\nSprav_price_flag=0\r\nSmalGlFlag=1"
    "\r\nTextSmalGlass=0.5\r\nCrC=0;0;-10;-10\r\nPriceCrC=1;2;3;4\r\nPrice=8.6\r\nmoney=EUR\r\nExtenderShowAs=0"
    "\r\nOwnFormula=1\r\nLabour=S*6\r\nMont=P*2\r\nProfit=\r\nProfitFormula=S*3+P\r\nTax=20\r\nBlindLabour=S*6"
    "\r\nBlindMont=P*2\r\nBlindProfit=\r\nBlindProfitFormula=S*3+P\r\nBlindTax=20\r\n");

struct Tables {
    QTemporaryDir dir;
    vx::common::ProgramState state;
    AddonTable table;

    explicit Tables(AddonTable t) : table(t)
    {
        state.CatalogDbPath = dir.filePath(QStringLiteral("Vexlan.mdb"));
        state.ConfigDbPath = dir.filePath(QStringLiteral("Config.mdb"));
        state.GlazingDbPath = dir.filePath(QStringLiteral("Glasses.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, state.CatalogDbPath);
        vx::database::createDemoDatabase(vx::database::DbKind::Config, state.ConfigDbPath);
        vx::database::createDemoDatabase(vx::database::DbKind::Glazing, state.GlazingDbPath);
        state.CatalogDb = vx::db::Database::open(state.CatalogDbPath);
        state.ConfigDb = vx::db::Database::open(state.ConfigDbPath);
        state.GlazingDb = vx::db::Database::open(state.GlazingDbPath);
        fill();
    }
    vx::db::Database& db() { return table == AddonTable::GlPacked ? *state.GlazingDb : *state.CatalogDb; }
    void fill()
    {
        const bool sill = table == AddonTable::Sill;
        const QString sql = sill ? QStringLiteral("INSERT INTO Sill (Id, name, comment, Accessories, variables, Sillwidth) "
                                                  "VALUES (?, 'Sill', 'c', 'SL-END=2', ?, 150)")
                                 : QStringLiteral("INSERT INTO %1 (Id, %2, comment, Price, money, Accessories, Variables) "
                                                  "VALUES (?, 'Item', 'c', '18*S+6*P', 'EUR', 'SL-END=1', ?)")
                                       .arg(addonTableName(table),
                                            table == AddonTable::GlPacked ? QStringLiteral("description") : QStringLiteral("name"));
        auto t = db().transaction();
        for (int i = 0; i < kRows; ++i)
            db().execute(sql, {QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')), kVariables});
        t.commit();
    }
    std::unique_ptr<AddonEditor> editor()
    {
        EditorServices s;
        s.state = &state;
        return makeAddonEditor(table, s);
    }
};

// Each benchmark once per window.
#define ADDON_BENCHMARK(fn, ...)                                                   \
    BENCHMARK_CAPTURE(fn, Blinds, AddonTable::Blinds)__VA_ARGS__;                  \
    BENCHMARK_CAPTURE(fn, Mosquito, AddonTable::Mosquito)__VA_ARGS__;              \
    BENCHMARK_CAPTURE(fn, Sill, AddonTable::Sill)__VA_ARGS__;                      \
    BENCHMARK_CAPTURE(fn, gl_packed, AddonTable::GlPacked)__VA_ARGS__

void BM_AddonFormLoad(benchmark::State& st, AddonTable table)
{
    Tables tables(table);
    auto e = tables.editor();
    for (auto _ : st) {
        e->controller().Form_Load();
        benchmark::DoNotOptimize(e->controller().list().rowCount());
    }
}
ADDON_BENCHMARK(BM_AddonFormLoad, ->Unit(benchmark::kMillisecond));

void BM_AddonDisplayEveryRow(benchmark::State& st, AddonTable table)
{
    Tables tables(table);
    auto e = tables.editor();
    e->controller().Form_Load();
    const int rows = e->controller().list().rowCount();
    for (auto _ : st) {
        for (int r = 0; r < rows; ++r)
            e->controller().pick(r);
        benchmark::DoNotOptimize(e->controller().boxes);
    }
}
ADDON_BENCHMARK(BM_AddonDisplayEveryRow, ->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3)));

void BM_AddonSave(benchmark::State& st, AddonTable table)
{
    Tables tables(table);
    auto e = tables.editor();
    e->controller().Form_Load();
    e->controller().pick(kRows / 2);
    const AddonConfig& cfg = e->config();
    int n = 0;
    for (auto _ : st) {
        e->setBox(cfg.tax, QString::number(++n % 50));
        if (!e->controller().Command_Save_Click())
            st.SkipWithError("the Save was refused");
    }
}
ADDON_BENCHMARK(BM_AddonSave, ->Unit(benchmark::kMillisecond));

void BM_AddonPurgeFiveThousand(benchmark::State& st, AddonTable table)
{
    Tables tables(table);
    auto e = tables.editor();
    const QString name = addonTableName(table);
    for (auto _ : st) {
        st.PauseTiming();
        tables.db().execute(QStringLiteral("DELETE FROM %1 WHERE Id LIKE 'B%'").arg(name));
        tables.fill();
        tables.db().execute(QStringLiteral("UPDATE %1 SET del_flag = 1 WHERE Id LIKE 'B%' AND rowid % 2 = 0").arg(name));
        st.ResumeTiming();
        if (!e->controller().Form_Unload())
            st.SkipWithError("the purge failed");
    }
}
ADDON_BENCHMARK(BM_AddonPurgeFiveThousand, ->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3)));

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
