// The material and cutting lists over the report tables of the benchmarks'
// stored offer (100 windows, each opened, recalculated and priced into the
// tables once, before the timing): the materials sheet plain (argument 0)
// and by module (1), targets 300 ms and 400 ms; the five sheets into one
// workbook saved as .xlsx (1) and as .ods (0), target 1.5 s each, on the
// optimised build.

#include "common/office/office_output.h"
#include "model/module_storage.h"
#include "model/working_table_db.h"
#include "pricing/materials/report_tables.h"
#include "pricing/prices/module_price.h"
#include "reports/materials/material_sheets.h"
#include "support/priced_offer.h"
#include "support/quick.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

namespace {

using namespace vx;

// The report tables of every module of the stored offer, as the
// recalculation run leaves them.
bool fillTables(bench::PricedModules& m, bench::StoredOffer& o)
{
    // Cleared once, before the loop, so that the rows of all the windows gather in the same
    // tables.
    if (!pricing::Clear_Report_Tables(*m.work, m.state, m.log))
        return false;
    for (int32_t id = 1; id <= o.windows; ++id) {
        if (!model::Modul_open(o.storage, o.session, bench::StoredOffer::OfferId, id))
            return false;
        model::loadWorkingTable(*m.work, m.c);
        m.recalculate(o.session.record.shape.width, o.session.record.shape.height);
        if (!pricing::fillReportTables(m.ctx, o.session.record, false).ok)
            return false;
        // Pricing runs after every window, over tables that grow each time: 100 windows mean 100
        // passes. This happens before the timing starts.
        if (!pricing::priceReportTables(m.ctx).ok)
            return false;
    }
    return true;
}

struct MaterialsBench {
    bench::PricedModules m;
    // Needs m already built, and run points into both m and stored, so the order of these members
    // has to stay.
    bench::StoredOffer stored{m};
    common::OfficeContext office;
    reports::ReportRun run;
    reports::MaterialsServices services;
    int errors = 0;
    bool ok = false;

    // Fills the tables first and returns with ok false if that fails, leaving the office and the
    // run unset; callers must check ok before newWorkbook.
    explicit MaterialsBench(int16_t officeKind)
    {
        if (!stored.ok || !fillTables(m, stored))
            return;
        office.CurOfficeKind = officeKind;
        office.reportsFolder = m.dir.filePath(QStringLiteral("Reports"));
        // Created up front, as the office context names this folder for its reports.
        QDir().mkpath(office.reportsFolder);
        office.openResults = false;
        run.office = &office;
        run.workDb = m.work.get();
        run.offersDb = stored.offers.get();
        run.langText = &bench::langText;
        run.ReportTitle = QString::number(bench::StoredOffer::OfferId);
        services.settings = [] { return reports::MaterialsSettings{}; };
        // Every logged line counts as an error, whatever its code, and the count is not reset
        // between iterations.
        services.log = [this](const QString&, int32_t) { ++errors; };
        ok = true;
    }
    // Gives each iteration an empty workbook and a reset run, so that row positions do not carry
    // over from the iteration before.
    void newWorkbook()
    {
        common::SheetOpenTemplate(office, office.ReportBook, 0);
        run.reset();
    }
};

void materialsSheet(benchmark::State& state)
{
    MaterialsBench b(1);
    if (!b.ok) {
        state.SkipWithError("the report tables could not be filled");
        return;
    }
    const bool byModule = state.range(0) != 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.newWorkbook();
        state.ResumeTiming();
        reports::SheetPos& pos = b.run.pos(QStringLiteral("Mat"));
        // Success here is a result of 0 together with no logged line; either failing ends the
        // benchmark.
        if (reports::Print_Materiali(b.run, pos, 2, byModule, b.services).result != 0 || b.errors != 0) {
            state.SkipWithError("the sheet was not written whole");
            break;
        }
        rows = pos.row;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(materialsSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));

void fiveSheets(benchmark::State& state)
{
    // The argument is the office kind, 1 for .xlsx and 0 for .ods, narrowed from the library's
    // 64-bit range value.
    MaterialsBench b(int16_t(state.range(0)));
    if (!b.ok) {
        state.SkipWithError("the report tables could not be filled");
        return;
    }
    reports::SheetRegistry registry;
    // Registered after the constructor has set the settings and log callbacks in the services.
    reports::registerMaterialsSheets(registry, b.services);
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.newWorkbook();
        state.ResumeTiming();
        for (const char* name : {"Mat", "MatGrp", "CutSch", "Arcs", "MedRes"}) {
            reports::SheetPos& pos = b.run.pos(QLatin1String(name));
            if ((*registry.writer(QLatin1String(name)))(b.run, pos).status != reports::WriterResult::Status::Written) {
                state.SkipWithError("a sheet was not written whole");
                // A plain break would only leave the loop over the names, so the function returns;
                // the bytes counter is then not set.
                return;
            }
            b.run.keep(QLatin1String(name));
        }
        const QString file = common::LeaveWorkbookOpen(b.office, b.office.ReportBook, QStringLiteral("Report"));
        // Measuring the file's size and deleting it are left out of the time. The removal means
        // that the next iteration does not find the previous workbook in the folder.
        state.PauseTiming();
        bytes = QFile(file).size();
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(fiveSheets)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

}  // namespace
