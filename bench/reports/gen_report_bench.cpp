// The recalculation run of the report dialog (ReportKind 2) over the
// benchmarks' stored offer: 100 windows of one to three fields, each opened,
// recalculated, its bill of materials priced into the report tables, and the
// user's module put back at the end. Target: 2 s for the offer on the
// optimised build; on a loaded machine the CPU time is the figure to judge.

#include "reports/gen_report_host.h"
#include "support/quick.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vx::reports;

void genReportOffer(benchmark::State& state)
{
    vx::bench::PricedModules m;
    vx::bench::StoredOffer stored(m);
    if (!stored.ok) {
        state.SkipWithError("the offer could not be stored");
        return;
    }
    vx::bench::GenReportBenchHost host(m, stored);
    GenReportOptions options;
    options.ReportKind = 2;
    const QString selection = QString::number(vx::bench::StoredOffer::OfferId);
    int rows = 0;
    for (auto _ : state) {
        const GenReportResult r = Gen_Report(host, selection, options);
        if (r.status != GenReportResult::Status::Completed || r.run.size() != stored.windows || m.warnings != 0) {
            state.SkipWithError("the offer was not reported whole");
            break;
        }
        // The run's own work ends with the rows in the tables.
        rows = m.work->scalar(QStringLiteral("SELECT COUNT(*) FROM Report1")).toInt();
    }
    state.counters["modules"] = stored.windows;
    state.counters["elements"] = stored.elements;
    state.counters["Report1 rows"] = rows;
}
BENCHMARK(genReportOffer)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

}  // namespace

// main: offer_documents_bench.cpp (the pictures need the application's platform).
