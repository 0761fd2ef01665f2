// The catalogue editors over 10,000-row tables: loading a window, a pick,
// a profile Save, Apply over a price group and the purge on closing.

#include "catalogue/accessory_editor.h"
#include "catalogue/price_group_editor.h"
#include "catalogue/profile_editors.h"
#include "common/office/office_output.h"
#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace vx::catalogue;

constexpr int kRows = 10000;

struct Catalogue {
    QTemporaryDir dir;
    vx::common::ProgramState state;

    Catalogue()
    {
        state.CatalogDbPath = dir.filePath(QStringLiteral("Vexlan.mdb"));
        state.ConfigDbPath = dir.filePath(QStringLiteral("Config.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, state.CatalogDbPath);
        vx::database::createDemoDatabase(vx::database::DbKind::Config, state.ConfigDbPath);
        state.CatalogDb = vx::db::Database::open(state.CatalogDbPath);
        state.ConfigDb = vx::db::Database::open(state.ConfigDbPath);
        fill();
    }
    void fill()
    {
        auto t = state.CatalogDb->transaction();
        for (int i = 0; i < kRows; ++i)
            state.CatalogDb->execute(
                QStringLiteral("INSERT INTO Frame (Id, Price, money, Color, [Group], Variables) VALUES (?, ?, 'EUR', ?, 'BENCH', ?)"),
                {QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')), 10.0 + i % 7,
                 QStringLiteral("WHITE=6.4\r\nFOIL/GoldenOak=11.9\r\n"), QStringLiteral("\r\nGroup2=SAW-PVC\r\n")});
        t.commit();
    }
    EditorServices services()
    {
        EditorServices s;
        s.state = &state;
        return s;
    }
};

void BM_FrameWindowLoad(benchmark::State& st)
{
    Catalogue cat;
    auto c = makeProfileEditor(ProfileKind::Frame, cat.services());
    for (auto _ : st) {
        c->Form_Load();
        benchmark::DoNotOptimize(c->list().rowCount());
    }
}
BENCHMARK(BM_FrameWindowLoad)->Unit(benchmark::kMillisecond);

void BM_Pick(benchmark::State& st)
{
    Catalogue cat;
    auto c = makeProfileEditor(ProfileKind::Frame, cat.services());
    c->Form_Load();
    int row = 0;
    for (auto _ : st) {
        c->pick(row);
        row = (row + 997) % kRows;
    }
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMicrosecond);

void BM_ProfileSave(benchmark::State& st)
{
    Catalogue cat;
    auto c = makeProfileEditor(ProfileKind::Frame, cat.services());
    c->Form_Load();
    c->pick(kRows / 2);
    int n = 0;
    for (auto _ : st) {
        c->setBox(QStringLiteral("Price"), QString::number(++n));
        if (!c->Command_Save_Click())
            st.SkipWithError("the Save was refused");
    }
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMillisecond);

void BM_ApplyOnTenThousand(benchmark::State& st)
{
    Catalogue cat;
    cat.state.CatalogDb->execute(QStringLiteral("INSERT INTO groups (Id) VALUES ('BENCH')"));
    auto c = makePriceGroupEditor(cat.services());
    c->Form_Load();
    c->pick(c->list().rowOf(QStringLiteral("BENCH")));
    for (auto _ : st) {
        ApplyCounts n;
        if (!Command1_Click(*c, QStringLiteral("1%"), QStringLiteral("1%"), &n) || n.Frame != kRows)
            st.SkipWithError("Apply changed too few records");
    }
}
BENCHMARK(BM_ApplyOnTenThousand)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PurgeFiveThousand(benchmark::State& st)
{
    Catalogue cat;
    auto c = makeProfileEditor(ProfileKind::Frame, cat.services());
    for (auto _ : st) {
        st.PauseTiming();
        cat.state.CatalogDb->execute(QStringLiteral("DELETE FROM Frame WHERE Id LIKE 'B%'"));
        cat.fill();
        cat.state.CatalogDb->execute(QStringLiteral("UPDATE Frame SET del_flag = 1 WHERE Id LIKE 'B%' AND rowid % 2 = 0"));
        st.ResumeTiming();
        c->Form_Unload();
    }
}
BENCHMARK(BM_PurgeFiveThousand)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AccessoryWindowLoad(benchmark::State& st)
{
    Catalogue cat;
    cat.state.CatalogDb->execute(QStringLiteral("INSERT INTO Accessories (Id, Name, money) SELECT Id, Id, money FROM Frame"));
    auto c = makeAccessoryEditor(cat.services());
    for (auto _ : st) {
        c->Form_Load();
        benchmark::DoNotOptimize(c->list().rowCount());
    }
}
BENCHMARK(BM_AccessoryWindowLoad)->Unit(benchmark::kMillisecond);

void BM_SearchHittingTheLastRow(benchmark::State& st)
{
    Catalogue cat;
    cat.state.CatalogDb->execute(QStringLiteral("INSERT INTO Accessories (Id, Name, money) SELECT Id, Id, money FROM Frame"));
    auto c = makeAccessoryEditor(cat.services());
    c->Form_Load();
    const QString last = c->list().keys().last();
    for (auto _ : st) {
        c->boxes[0] = last;
        if (!Command_search_id_Click(*c))
            st.SkipWithError("not found");
    }
}
BENCHMARK(BM_SearchHittingTheLastRow)->Unit(benchmark::kMillisecond);

void BM_WorkbookImportTenThousand(benchmark::State& st)
{
    Catalogue cat;
    QByteArray csv("Id;Catalog;Name;Comment\n");
    for (int i = 0; i < kRows; ++i)
        csv += "W" + QByteArray::number(i) + ";CAT;Name " + QByteArray::number(i) + ";imported\n";
    const QString path = cat.dir.filePath(QStringLiteral("parts.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size())
        return st.SkipWithError("cannot write the workbook");
    f.close();
    vx::common::OfficeContext office;
    EditorServices s = cat.services();
    s.office = &office;
    auto c = makeAccessoryEditor(s);
    c->Form_Load();
    for (auto _ : st) {
        st.PauseTiming();
        cat.state.CatalogDb->execute(QStringLiteral("DELETE FROM Accessories WHERE Id LIKE 'W%'"));
        st.ResumeTiming();
        vx::common::SheetBook book, document;
        vx::common::SheetOpen(office, book, path, document);
        WorkbookImportCounts n;
        if (!Load_Accessories(*c, book, &n) || n.added != kRows)
            st.SkipWithError("the import added too few rows");
    }
}
BENCHMARK(BM_WorkbookImportTenThousand)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
