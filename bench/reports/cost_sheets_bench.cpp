// The prime-cost family of sheets over the report tables of the shared
// 100-module offer (each window with a blind), dressed with a net per
// window: nets and blinds priced as a whole on odd windows, from their
// accessories on even ones. Targets on the optimised build: the prime-cost
// sheet 300 ms plain and 400 ms by module; the seven sheets into one
// workbook saved as .xlsx and as .ods 1.5 s each. The optimised sheet with
// its pieces and rests over a plan of 2,000 bars of 200 articles: 500 ms.

#include "common/office/office_output.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "model/module_record.h"
#include "pricing/materials/report_tables.h"
#include "pricing/prices/module_price.h"
#include "reports/prime_cost/cost_sheets.h"
#include "support/priced_offer.h"
#include "support/quick.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

namespace vx::bench::cost_sheets {

using namespace vx::reports;

// The report tables of the offer, filled once for all the benchmarks.
class CostSheetTables {
public:
    // Each failing step returns early and leaves ok false, so the benchmarks test ok before they
    // touch the tables. The order is fixed: clear, fill window by window, then price the whole set
    // once.
    CostSheetTables()
    {
        if (!vx::pricing::Clear_Report_Tables(*m.work, m.state, m.log))
            return;
        modules = size(100, 9);
        for (int32_t id = 1; id <= modules; ++id) {
            // Fields and width cycle with the id: id 1 gives 2 fields and width 1600, id 2 gives 3
            // fields and 2400, id 3 gives 1 field and 800.
            const int fields = 1 + id % 3;
            const int32_t width = 800 * fields, height = 1500;
            m.c = m.window(fields, 1, width, height, {1 + id % 3});
            m.recalculate(width, height);
            vx::model::ModuleRecord record;
            record.Offerta_id = 1;
            record.Modul_id = id;
            record.Modul_Count = 1;
            // Taken once the window of this id has been built and recalculated, so that the record
            // goes with the construction now in m.c.
            record.shape = m.geo.module;
            if (!vx::pricing::fillReportTables(m.ctx, record, false).ok)
                return;
            // The net's rows are added before priceReportTables runs, so they are already in the
            // tables when the set is priced.
            dressWithNet(id);
        }
        if (!vx::pricing::priceReportTables(m.ctx).ok)
            return;
        office.CurOfficeKind = 1;
        office.programFolder = m.dir.path();
        office.reportsFolder = m.dir.filePath(QStringLiteral("Reports"));
        office.openResults = false;
        // run keeps raw pointers to office and to the database owned by m, so this object must
        // stay where it was built. The static in tables() sees to that.
        run.office = &office;
        run.workDb = m.work.get();
        run.langText = &vx::bench::langText;
        run.ReportTitle = QStringLiteral("1");
        services.currency = [] { return QStringLiteral("EUR"); };
        // The count is never set back. One logged error therefore fails the current benchmark and
        // also the later ones that share these tables.
        services.logError = [this](const QString&) { ++errors; };
        registerPrimeCostSheets(registry, services);
        ok = true;
    }

    // A new run into a new workbook of the given kind.
    void start(int16_t kind)
    {
        // Kind 1 stands for .xlsx and 0 for .ods. It is set before the template is opened, because
        // the office context carries it into that call.
        office.CurOfficeKind = kind;
        run.reset();
        vx::common::SheetOpenTemplate(office, office.ReportBook, 0);
    }

    // Declared first and so destroyed last: the database behind run.workDb outlives the run, the
    // services and the registry.
    PricedModules m;
    vx::common::OfficeContext office;
    ReportRun run;
    CostSheetServices services;
    SheetRegistry registry;
    int modules = 0;
    int errors = 0;
    bool ok = false;

private:
    // Adds one Report13 row per window and, for even ids, the accessory rows as well. Id 5 gives
    // NET-1 with s3 "1/5/1", s14 "1/5" and a10 1; id 6 gives NET-2 with a10 0 and six accessory
    // rows.
    void dressWithNet(int32_t id)
    {
        const QString module = QStringLiteral("1/%1").arg(id);
        const bool whole = id % 2 == 1;
        m.work->execute(QStringLiteral("INSERT INTO Report13 (s0, s1, s2, s3, s7, s14, a0, a1, a2, a3, a7, a8, a10) "
                                       "VALUES (?, 'Net', 'EUR', ?, '12', ?, 1.2, 4.4, 1, 14.4, 800, 1500, ?)"),
                        {QStringLiteral("NET-%1").arg(id % 4), QString(module + QStringLiteral("/1")), module, whole ? 1 : 0});
        // A net priced as a whole gets no accessory rows.
        if (whole)
            return;
        // Two tables times three codes make six rows for each even window, 300 for 100 windows.
        // The table name goes in through arg because SQL cannot bind a table name as a parameter.
        for (const char* table : {"Report12", "Report14"})
            for (const char* code : {"CORD", "CLIP", "FRAME-PROFILE"})
                m.work->execute(QStringLiteral("INSERT INTO %1 (s0, s1, s2, s7, s4, s14, a0, a3, a4, a7, a8, a10, a13, "
                                               "a14) VALUES (?, ?, 'm', 'm', 'EUR', ?, 1.5, 2, 1.25, 1, 3.75, 5, 0, 1)")
                                    .arg(QLatin1String(table)),
                                {QString::fromLatin1(code), QString::fromLatin1(code), module});
    }
};

CostSheetTables& tables()
{
    // Built on the first call and then shared. The callers ask for it ahead of their timing loop,
    // so filling the tables is not measured.
    static CostSheetTables t;
    return t;
}

void primeCostSheet(benchmark::State& state, bool byModule)
{
    CostSheetTables& t = tables();
    if (!t.ok) {
        state.SkipWithError("the report tables could not be filled");
        return;
    }
    int32_t rows = 0;
    for (auto _ : state) {
        // The reset and the opening of a new workbook stay outside the measured time; only the
        // writing of the sheet counts.
        state.PauseTiming();
        t.start(1);
        t.run.byModuleArg = byModule ? -1 : 0;
        state.ResumeTiming();
        // Fetched anew in each iteration, since start() has just reset the run that hands out the
        // position.
        SheetPos& pos = t.run.pos(QStringLiteral("PrCostS"));
        if (Print_Self_Price1(t.run, pos, t.services).status != WriterResult::Status::Written || t.errors) {
            state.SkipWithError("the sheet was not written");
            // SkipWithError only marks the benchmark as failed. A range-for loop has to be left
            // explicitly, or the remaining iterations would still run.
            break;
        }
        rows = pos.row;
    }
    state.counters["modules"] = t.modules;
    state.counters["rows"] = rows;
}

void sevenSheets(benchmark::State& state, int16_t kind)
{
    CostSheetTables& t = tables();
    if (!t.ok) {
        state.SkipWithError("the report tables could not be filled");
        return;
    }
    static const char* const order[] = {"PrCostS", "Glaz", "Blind", "BlindAcc", "Mosq", "MosqAcc", "GlMat"};
    for (auto _ : state) {
        // Nothing is paused here: opening the template, writing the seven sheets, dropping the
        // rest and saving are all part of the measured time.
        t.start(kind);
        for (const char* name : order) {
            const QString sheet = QLatin1String(name);
            // The run is shared with primeCostSheet, which passes -1 for its by-module variant, so
            // the plain value is set explicitly for each sheet.
            t.run.byModuleArg = 0;
            SheetPos& pos = t.run.pos(sheet);
            if ((*t.registry.writer(sheet))(t.run, pos).status != WriterResult::Status::Written)
                state.SkipWithError("a sheet was not written");
            // The kept names form the list handed to SheetDeleteSheets below, so each sheet has to
            // be registered here before that call.
            t.run.keep(sheet);
        }
        vx::common::SheetDeleteSheets(t.office, t.office.ReportBook, t.run.keepList());
        vx::common::LeaveWorkbookOpen(t.office, t.office.ReportBook, QStringLiteral("CostSheets"));
        if (t.errors)
            state.SkipWithError("a sheet logged an error");
    }
    state.counters["modules"] = t.modules;
}

// A cutting plan over profiles, construction accessories and kit
// accessories: each article cut into ten bars, full ones, shorter stock
// bars and paired ones, leaving rests of several lengths; a fifth priced in
// another currency.
class OptimisedPlan {
public:
    OptimisedPlan()
    {
        // The database file lies in the temporary folder, which has to exist for as long as the
        // database is open.
        const QString path = dir.filePath(QStringLiteral("Zova2017.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, path);
        work = vx::db::Database::open(path);
        articles = size(200, 20);
        // One transaction covers all the inserts, 2,200 for 200 articles (200 article rows and
        // 2,000 bars), which spares a commit per row.
        vx::db::Transaction tx = work->transaction();
        for (int i = 0; i < articles; ++i) {
            // The number is padded to three digits, so ART-007 sorts before ART-010 as text too.
            const QString code = QStringLiteral("ART-%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString currency = i % 5 == 0 ? QStringLiteral("USD") : QStringLiteral("EUR");
            // Even articles go to Report1. Of the odd ones, a remainder of 1 by four goes to
            // Report4 and 3 to Report5, so 200 articles split into 100, 50 and 50.
            if (i % 2 == 0) {
                work->execute(QStringLiteral("INSERT INTO Report1 (s0, s1, s2, s6, s7, s8, s9, a0, a5, a6, a7, a8, a9, "
                                             "a13) VALUES (?, ?, 'line', 'm', ?, 'cat', 'grp', 4, 1.5, 1, 2.5, 15, 6, 3)"),
                              {code, QString(code + QStringLiteral(" profile")), currency});
            } else {
                const QString table = i % 4 == 1 ? QStringLiteral("Report4") : QStringLiteral("Report5");
                work->execute(QStringLiteral("INSERT INTO %1 (s0, s1, s2, s7, s4, s8, s9, s17, a0, a3, a4, a7, a8, a13, "
                                             "a14) VALUES (?, ?, 'm', 'm', ?, 'cat', 'grp', 'long text', 2, 3, 1.25, 1, "
                                             "7.5, 0, 1)")
                                  .arg(table),
                              {code, QString(code + QStringLiteral(" accessory")), currency});
            }
            // Bars 4 and 9 are the paired ones and go to Report0, the other eight to Report. Bars
            // 0, 3, 6 and 9 are 4000, 4300, 4200 and 4100 long, the others 6000. The rests climb
            // from 150 to 1400 over bars 0 to 5 and start again at 150 with bar 6.
            for (int bar = 0; bar < 10; ++bar) {
                const bool paired = bar % 5 == 4;
                const double length = bar % 3 == 0 ? 4000 + 100 * (bar % 4) : 6000;
                const double rest = 150 + 250 * (bar % 6);
                work->execute(QStringLiteral("INSERT INTO %1 (s0, a3, a0) VALUES (?, ?, ?)")
                                  .arg(paired ? QStringLiteral("Report0") : QStringLiteral("Report")),
                              {code, length, rest});
            }
        }
        tx.commit();
        office.CurOfficeKind = 1;
        office.programFolder = dir.path();
        office.reportsFolder = dir.filePath(QStringLiteral("Reports"));
        office.openResults = false;
        run.office = &office;
        run.workDb = work.get();
        run.langText = &vx::bench::langText;
        run.ReportTitle = QStringLiteral("1");
        services.currency = [] { return QStringLiteral("EUR"); };
        // The articles use only EUR and USD, so one rate is enough; a request for another currency
        // gets no value.
        services.exchangeRate = [](const QString& c) -> std::optional<double> {
            return c == QLatin1String("USD") ? std::optional<double>(0.9) : std::nullopt;
        };
        services.logError = [this](const QString&) { ++errors; };
        // Warnings are counted together with errors, so a single warning is enough to fail the
        // benchmark.
        services.logWarning = [this](const QString&, int32_t) { ++errors; };
        registerOptimisedCostSheet(registry, services);
    }

    // The order matters on destruction: the database is closed before the folder that holds its
    // file is removed.
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> work;
    vx::common::OfficeContext office;
    ReportRun run;
    CostSheetServices services;
    SheetRegistry registry;
    int articles = 0;
    int errors = 0;
};

void optimisedSheet(benchmark::State& state)
{
    // The plan is built once, before the loop starts, so its inserts are not measured.
    static OptimisedPlan plan;
    int32_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plan.run.reset();
        vx::common::SheetOpenTemplate(plan.office, plan.office.ReportBook, 0);
        state.ResumeTiming();
        SheetPos& pos = plan.run.pos(QStringLiteral("PrCost"));
        // The writer is looked up by name in the registry, so the lookup is measured with the
        // sheet.
        if ((*plan.registry.writer(QStringLiteral("PrCost")))(plan.run, pos).status != WriterResult::Status::Written
            || plan.errors) {
            state.SkipWithError("the sheet was not written");
            break;
        }
        rows = pos.row;
    }
    state.counters["articles"] = plan.articles;
    state.counters["rows"] = rows;
}

BENCHMARK_CAPTURE(primeCostSheet, plain, false)->Unit(benchmark::kMillisecond)->Iterations(iterations(5));
BENCHMARK_CAPTURE(primeCostSheet, byModule, true)->Unit(benchmark::kMillisecond)->Iterations(iterations(5));
// The last argument is the office kind handed to start(). The fixed iteration count keeps the
// library from choosing its own.
BENCHMARK_CAPTURE(sevenSheets, xlsx, int16_t(1))->Unit(benchmark::kMillisecond)->Iterations(iterations(3));
BENCHMARK_CAPTURE(sevenSheets, ods, int16_t(0))->Unit(benchmark::kMillisecond)->Iterations(iterations(3));
BENCHMARK(optimisedSheet)->Unit(benchmark::kMillisecond)->Iterations(iterations(5));

}  // namespace vx::bench::cost_sheets
