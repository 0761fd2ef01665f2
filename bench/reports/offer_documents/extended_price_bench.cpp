// The extended-price workbook over the benchmarks' stored offer: every one
// of its 100 modules priced from its stored row and written with its 28
// values, then the file saved. Target: 500 ms for the offer, as .xlsx and as
// .ods, on the optimised build.

#include "reports/offer_documents/extended_price_report.h"

#include "common/office/office_output.h"
#include "support/priced_offer.h"
#include "support/quick.h"

#include <benchmark/benchmark.h>

#include <QDir>

namespace {

void extendedPriceWorkbook(benchmark::State& state)
{
    vx::bench::PricedModules m;
    vx::bench::StoredOffer stored(m);
    if (!stored.ok) {
        state.SkipWithError("the offer could not be stored");
        return;
    }
    vx::common::OfficeContext office;
    office.CurOfficeKind = int16_t(state.range(0));
    office.reportsFolder = m.dir.filePath(QStringLiteral("Reports"));
    office.programFolder = m.dir.path();
    office.openResults = false;
    int logged = 0;
    vx::reports::ExtendPriceContext ctx{office, *stored.offers, [](int n) { return vx::bench::langText(QStringLiteral("Print_Rep"), n); },
                                        [&logged](const vx::model::LogLine&) { ++logged; }, u'.'};
    const QString selection = QString::number(vx::bench::StoredOffer::OfferId);
    int rows = 0;
    for (auto _ : state) {
        const vx::reports::ExtendPriceResult r = vx::reports::Print_ExtendPrice_Report(ctx, selection);
        if (r.status != vx::reports::ExtendPriceResult::Status::Written || r.moduleRows != stored.windows || logged) {
            state.SkipWithError("the workbook was not written whole");
            break;
        }
        rows = r.moduleRows;
        state.PauseTiming();
        QFile::remove(r.workbookPath);
        state.ResumeTiming();
    }
    state.counters["modules"] = rows;
}
// 1: .xlsx, 0: .ods.
BENCHMARK(extendedPriceWorkbook)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(5));

}  // namespace
