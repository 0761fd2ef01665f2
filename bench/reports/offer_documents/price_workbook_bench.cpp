// The price workbook of the benchmarks' stored offer: 100 windows of one to
// three fields, each with its price columns, quantities and one additional
// cost, under a price scheme with formulas in every group, written as .xlsx
// (argument 1) and as .ods (argument 0). Target: 1 s for the offer on the
// optimised build.

#include "reports/offer_documents/price_workbook.h"

#include "common/key_value_text.h"
#include "formula/price_scheme.h"
#include "support/priced_offer.h"
#include "support/quick.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

namespace {

using namespace vx;

// Prices and costs the stored modules lack: their save priced nothing.
bool dressOffer(db::Database& offers, int32_t offerId)
{
    // The groups differ in how much they define: Const has material, labour, mounting and profit,
    // Glaz has material and labour, and the other four set just a material formula.
    pricing::Price_Scheme s;
    s.Const.Mat = QStringLiteral("MAT");
    s.Const.Labour = QStringLiteral("LT*2+M2*15");
    s.Const.Mont = QStringLiteral("F*8");
    s.Const.Profit = QStringLiteral("12");
    s.Glaz.Mat = QStringLiteral("G+GB");
    s.Glaz.Labour = QStringLiteral("M2G*4");
    s.Hardware.Mat = QStringLiteral("HW");
    s.Mosq.Mat = QStringLiteral("MOS");
    s.Blind.Mat = QStringLiteral("BL");
    s.Sill.Mat = QStringLiteral("SILL");
    // The scheme is turned into key and value pairs and written as one text, the form in which an
    // offer stores it; the correction and the advance payment are appended as two more keys.
    const QString vars = common::VarSetAll(pricing::offerCopyPairs(s), QString()) +
                         QStringLiteral("\r\nOfferta_PriceCorrPr=5\r\nOfferta_Earnest=100\r\n");
    // Exactly one offer row must exist. With none or several the function gives up before it has
    // changed anything.
    if (offers.scalar(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = ?"), {offerId}).toInt() != 1)
        return false;
    // The Variables column is replaced, not extended, so keys the stored offer had there before
    // are gone after this.
    offers.execute(QStringLiteral("UPDATE Offerta_propertis SET Variables = ?, Add_money = 40 WHERE Offerta_id = ?"),
                   {vars, offerId});
    // The values vary with the module id: modules 1, 2 and 3 get counts of 2, 3 and 1, and module
    // 7 a profile price of 67. Dividing by 7.0 and not by 7 keeps the fraction, so module 8 gets a
    // glazing price of about 41.14.
    offers.execute(QStringLiteral("UPDATE Modul_propertis SET Modul_Count = 1 + Modul_id % 3, Add_money = 25, "
                                  "Base_profiles_price = 60 + Modul_id, Base_profiles_brack = 3, "
                                  "Accessories_price = 12.5, Gl_packed_price = 40 + Modul_id / 7.0, "
                                  "Gl_packed_brack = 1.25, l = 6.4, m2_fix = 0.4, m2_open = 0.8 WHERE Offerta_id = ?"),
                   {offerId});
    // One named cost per module, with the same 25 that was put into the module's Add_money above,
    // so list and total agree.
    offers.execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, Price) "
                                  "SELECT Offerta_id, Modul_id, 'Mounting', 25 FROM Modul_propertis WHERE Offerta_id = ?"),
                   {offerId});
    // Module id 0 marks the cost as the offer's own, and its price equals the offer's Add_money of
    // 40.
    offers.execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, Price) VALUES (?, 0, 'Delivery', 40)"),
                   {offerId});
    return true;
}

void priceWorkbook(benchmark::State& state)
{
    bench::PricedModules m;
    // The stored offer is built from m and must be destroyed before it, which the order of these
    // two declarations ensures.
    bench::StoredOffer stored(m);
    if (!stored.ok || !dressOffer(*stored.offers, bench::StoredOffer::OfferId)) {
        state.SkipWithError("the offer could not be stored");
        return;
    }
    common::OfficeContext office;
    office.CurOfficeKind = int16_t(state.range(0));
    office.reportsFolder = m.dir.filePath(QStringLiteral("Reports"));
    // The folder lies inside the temporary directory and is made up front, so the cost of creating
    // it is not measured.
    QDir().mkpath(office.reportsFolder);
    office.openResults = false;
    int logged = 0;
    reports::PriceWorkbookContext ctx(*stored.offers, office);
    ctx.langText = &bench::langText;
    ctx.CurrencyText = QStringLiteral("EUR");
    // The lines are counted and their text dropped. The count is not reset between iterations, so
    // a single line in one of them ends the benchmark with an error.
    ctx.log = [&logged](const model::LogLine&) { ++logged; };
    for (auto _ : state) {
        const reports::PriceWorkbookResult r = reports::Print_Price_Report(ctx, bench::StoredOffer::OfferId);
        if (r.status != reports::PriceWorkbookResult::Status::Written || logged != 0) {
            state.SkipWithError("the workbook was not written whole");
            break;
        }
        // The file is removed with the clock stopped, so the deletion is not measured and the next
        // iteration does not meet the workbook of the last one.
        state.PauseTiming();
        QFile::remove(r.path);
        state.ResumeTiming();
    }
    state.counters["modules"] = stored.windows;
}
// The iteration count is fixed, so the library does not repeat the whole function, with its
// storing of the offer, to find one.
BENCHMARK(priceWorkbook)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

}  // namespace
