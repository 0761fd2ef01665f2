// The recalculation run of the report dialog (ReportKind 2) over the
// benchmarks' stored offer: 100 windows of one to three fields, each opened,
// recalculated, its bill of materials priced into the report tables, and the
// user's module put back at the end. Target: 2 s for the offer on the
// optimised build; on a loaded machine the CPU time is the figure to judge.

#include "model/module_storage.h"
#include "model/working_table_db.h"
#include "pricing/materials/report_tables.h"
#include "pricing/prices/module_price.h"
#include "pricing/prices/offer_repricing.h"
#include "reports/schemes/gen_report.h"
#include "support/priced_offer.h"
#include "support/quick.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vx::reports;

// The workstation's steps at the model's level, as the shell runs them.
class BenchHost : public GenReportHost {
public:
    BenchHost(vx::bench::PricedModules& m, vx::bench::StoredOffer& o) : m(m), o(o) {}

    vx::db::Database* offersDb() override { return o.offers.get(); }
    int32_t currentOfferId() const override { return o.session.record.Offerta_id; }
    int32_t currentModulId() const override { return o.session.record.Modul_id; }
    bool openModuleLocked() const override { return o.session.record.locked(); }
    QVariant statusSetting(const QString& key, const QVariant& def) override
    {
        return o.settings.GetStatusSetting(key, def);
    }
    int32_t ShowMakeDates() const override { return 0; }
    bool AutomaticExportMode() const override { return false; }
    void setReportTitle(const QString&) override {}
    void blockInput(bool) override {}
    void keepUserModule() override
    {
        kept = o.session;
        keptRows = m.c;
    }
    void putBackUserModule() override
    {
        o.session = kept;
        m.c = keptRows;
        vx::model::saveWorkingTable(*m.work, m.c);
        Calc_From();
    }
    bool Modul_save() override
    {
        vx::model::saveWorkingTable(*m.work, m.c);
        return vx::model::Modul_save(o.storage, o.session);
    }
    bool Modul_open(int32_t offerId, int32_t modulId) override
    {
        if (!vx::model::Modul_open(o.storage, o.session, offerId, modulId))
            return false;
        vx::model::loadWorkingTable(*m.work, m.c);
        return true;
    }
    void Calc_From() override { m.recalculate(o.session.record.shape.width, o.session.record.shape.height); }
    bool setModulDates(int32_t offerId, int32_t modulId, const QString& start, const QString& period) override
    {
        return vx::pricing::setModulDates(*o.offers, &o.session.record, offerId, modulId, start, period, {}, m.log);
    }
    bool Clear_Report_Tables() override { return vx::pricing::Clear_Report_Tables(*m.work, m.state, m.log); }
    TablesStep Fill_Report_Tables(bool cars) override
    {
        const vx::pricing::BomResult b = vx::pricing::fillReportTables(m.ctx, o.session.record, cars);
        TablesStep out;
        out.ok = b.ok;
        for (const vx::pricing::SkippedItem& k : b.skipped)
            out.skipped.append({{o.session.record.Offerta_id, o.session.record.Modul_id}, k.elementId, k.code, k.item});
        return out;
    }
    TablesStep priceReportTables() override
    {
        const vx::pricing::TablesPricing p = vx::pricing::priceReportTables(m.ctx);
        TablesStep out;
        out.ok = p.ok;
        for (const vx::pricing::SkippedItem& k : p.skipped)
            out.skipped.append({{}, k.elementId, k.code, k.item});
        return out;
    }
    void logError(const QString&) override { ++m.warnings; }

private:
    vx::bench::PricedModules& m;
    vx::bench::StoredOffer& o;
    vx::model::ModuleSession kept;
    vx::model::Construction keptRows;
};

void genReportOffer(benchmark::State& state)
{
    vx::bench::PricedModules m;
    vx::bench::StoredOffer stored(m);
    if (!stored.ok) {
        state.SkipWithError("the offer could not be stored");
        return;
    }
    BenchHost host(m, stored);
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
