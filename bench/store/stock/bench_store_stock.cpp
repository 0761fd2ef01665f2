// The stock list, the documents of a cutting plan and the movement totals:
// - the stock list over 100,000 items and 200,000 remnant rows opens (first
//   page, count, the first item with its remnants) in at most 500 ms;
// - a filter change or a search keystroke at most 100 ms;
// - FillScladDoc of a 2,000-bar plan over 200 profiles at most 200 ms;
// - the movement totals over 20,000 items and 100,000 lines at most 1 s.

#include "common/common_fixture.h"  // header-only helpers: the error log and language tables
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "store/plan/plan_documents.h"
#include "store/reports/store_reports.h"
#include "store/stock/stock_items_model.h"
#include "store/tables/store_tables.h"
#include "support/quick.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace vx::store;

// A program folder with its settings, work and language databases and the
// message log, as the program has them.
struct Program {
    // Declared first and so destroyed last: the settings file and the databases of the members
    // below lie in this folder, and have to be closed before it is removed.
    QTemporaryDir dir;
    vx::settings::SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    vx::common::UserSettings settings{store, nullptr};
    vx::common::ProgramState state;
    std::unique_ptr<vx::common::MessageLog> log;
    Program()
    {
        // The folder is set before WorkDbPath and LangDbPath are read, so that both databases are
        // created in the temporary folder.
        state.setProgramFolder(dir.path());
        state.WorkDb = vx::db::Database::create(state.WorkDbPath);
        vx::test::createErrorLog(*state.WorkDb);
        state.ErrorLogRs = state.WorkDb->openRecordset(QStringLiteral("ErrorLog"), vx::db::RecordsetType::Dynaset);
        state.LangDb = vx::db::Database::create(state.LangDbPath);
        vx::test::createLanguages(*state.LangDb);
        state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*state.LangDb);
        log = std::make_unique<vx::common::MessageLog>(state, settings);
    }
    QString filePath(const QString& name) const { return dir.filePath(name); }
};

// Creates a store database at path and fills it with items numbered from 0, each with the same
// number of remnant rows. The caller owns the open database and must keep the folder of path until
// it is closed.
std::unique_ptr<vx::db::Database> storeWithItems(const QString& path, int items, int remnantsPerItem)
{
    vx::database::createEmptyDatabase(vx::database::DbKind::Store, path);
    auto db = vx::db::Database::open(path);
    // One transaction holds the whole fill; at full size the stock list's 300,000 rows would take
    // far longer with a commit for each.
    auto tx = db->transaction();
    for (int i = 0; i < items; ++i) {
        NomenRow r;
        // Padded to six digits, so that text order is number order: item 14 becomes P000014. The
        // plan and movement benchmarks build the same form to refer to items.
        r.nom_N = QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'));
        // The multiplier scatters the names against the item numbers, so that sorting or searching
        // by name does not follow the order of insertion: of 100,000 items, item 1 is named Item
        // 7919 and item 13 is Item 2947.
        r.Name = QStringLiteral("Item %1").arg((i * 7919) % items);
        r.f_razb = i % 2 == 0 ? 1 : 0;
        r.cod_m = r.f_razb ? QStringLiteral("m") : QStringLiteral("kg");
        // Quantities run from 0 to 4 against a Krit_Col of 2, so the rows fall below it, on it and
        // above it.
        r.col_all = i % 5;
        r.Krit_Col = 2;
        r.Group = QStringLiteral("G%1").arg(i % 50);
        insertNomen(*db, r);
        // With two remnants an item gets the lengths 0.5 and 1.75, four pieces of each.
        for (int k = 0; k < remnantsPerItem; ++k)
            db->execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES (?,?,?)"),
                        {r.nom_N, 0.5 + k * 1.25, 4});
    }
    tx.commit();
    return db;
}

// The database file lies in the folder of f, and the model is given the database, the log, the
// settings and the rights. The members are therefore declared in that order, and the model goes
// first on destruction.
struct StockList {
    Program f;
    vx::common::UserRights rights;
    std::unique_ptr<vx::db::Database> db;
    std::unique_ptr<StockItemsModel> model;
    StockList()
    {
        db = storeWithItems(f.filePath(QStringLiteral("Stock.mdb")), vx::bench::size(100000, 200), 2);
        // The date is fixed, so that a run does not depend on the day it is made.
        model = std::make_unique<StockItemsModel>(*db, *f.log, f.settings, rights, [] { return QDate(2026, 1, 1); },
                                                  [](const QString&) { return false; });
    }
};

StockList& stockList()
{
    // Built on the first call and shared by the three stock list benchmarks. They ask for it
    // before their timed loops, so the fill is not measured; a benchmark that changed its rows
    // would change what the later ones measure.
    static StockList s;
    return s;
}

constexpr int kPage = 100;

void openStockList(benchmark::State& state)
{
    StockList& s = stockList();
    const StockFilter all;
    for (auto _ : state) {
        const QList<StockListRow> page = s.model->listItems(all, 0, kPage);
        benchmark::DoNotOptimize(s.model->countItems(all));
        // first() needs a page with a row in it, which the unfiltered list gives: the fixture has
        // at least 200 items.
        benchmark::DoNotOptimize(s.model->loadItem(page.first().nom_N));
    }
}
BENCHMARK(openStockList)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(10));

void changeFilter(benchmark::State& state)
{
    StockList& s = stockList();
    StockFilter f;
    f.group = GroupFilter::Named;
    f.groupText = QStringLiteral("G7");
    f.cutting = CuttingFilter::Cut;
    for (auto _ : state) {
        const QList<StockListRow> page = s.model->listItems(f, 0, kPage);
        benchmark::DoNotOptimize(s.model->countItems(f));
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(changeFilter)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(10));

void searchKeystroke(benchmark::State& state)
{
    StockList& s = stockList();
    const StockFilter all;
    int i = 0;
    for (auto _ : state) {
        // The text changes with each iteration (Item 37, Item 74, Item 111), so that no search
        // repeats the one before it.
        const QString found = s.model->search(all, QStringLiteral("Item %1").arg(++i * 37 % 1000));
        benchmark::DoNotOptimize(s.model->indexOf(all, found));
    }
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(20));

void fillScladDoc(benchmark::State& state)
{
    Program f;
    const int profiles = vx::bench::size(200, 10);
    const int bars = vx::bench::size(2000, 40);
    auto store = storeWithItems(f.filePath(QStringLiteral("Stock.mdb")), profiles, 2);
    const QString workPath = f.filePath(QStringLiteral("plan_work.mdb"));
    vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
    auto work = vx::db::Database::open(workPath);
    {
        // The block ends the transaction before the timed calls work on the same database.
        auto tx = work->transaction();
        for (int i = 0; i < bars; ++i)
            work->execute(QStringLiteral("INSERT INTO %1 (s0, a3, a0) VALUES (?, ?, ?)")
                              .arg(i % 4 == 0 ? QStringLiteral("Report0") : QStringLiteral("Report")),
                          {QStringLiteral("P%1").arg(i % profiles * 2, 6, 10, QLatin1Char('0')), i % 3 == 0 ? 6000 : 2500,
                           (i * 13) % 900});
        tx.commit();
    }
    FillScladDocInput in;
    in.lenStick = QStringLiteral("6000");
    in.minStick = QStringLiteral("300");
    in.ReportTitle = QStringLiteral("Bench");
    in.today = QDate(2026, 1, 1);
    for (auto _ : state) {
        // A result other than 0 is reported as an error, so that a run that failed early cannot
        // pass for a quick one.
        if (FillScladDoc(*work, *store, in, {}, *f.log).result != 0)
            state.SkipWithError("FillScladDoc failed");
    }
}
BENCHMARK(fillScladDoc)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(10));

void movementTotalsRun(benchmark::State& state)
{
    QTemporaryDir dir;
    const int items = vx::bench::size(20000, 100);
    const int lines = vx::bench::size(100000, 500);
    auto store = storeWithItems(dir.filePath(QStringLiteral("Stock.mdb")), items, 0);
    {
        auto tx = store->transaction();
        // Ten lines to a document: 100,000 lines make 10,000 documents, incoming for an even d and
        // outgoing for an odd one.
        for (int d = 0; d < lines / 10; ++d) {
            const DocKind kind = d % 2 ? DocKind::Out : DocKind::In;
            DocHeader h;
            h.number = d + 1;
            // At full size the dates run from 1 January 2025 over 700 days. The period asked for
            // below covers 214 of them, so the totals have to leave out documents on both sides of
            // it.
            h.Date = storeDateText(QDate(2025, 1, 1).addDays(d % 700));
            insertHeader(*store, kind, h);
            // The item number runs on from document to document and wraps at the item count, so at
            // full size each of the 20,000 items is on five lines.
            for (int k = 0; k < 10; ++k)
                insertLine(*store, kind, {d + 1, QStringLiteral("P%1").arg((d * 10 + k) % items, 6, 10, QLatin1Char('0')), 1,
                                          1.5, QStringLiteral("m"), 0});
        }
        tx.commit();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(movementTotals(*store, QDate(2025, 6, 1), QDate(2025, 12, 31)));
}
BENCHMARK(movementTotalsRun)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(5));

}  // namespace

BENCHMARK_MAIN();
