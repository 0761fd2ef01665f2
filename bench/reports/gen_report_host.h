/*
 * Answers the report run's callbacks with direct calls to the model and pricing functions. All
 * steps work on two objects held by reference: the session in StoredOffer says which module is
 * open, and m.c in PricedModules holds its construction rows. Modul_open loads both, Calc_From
 * recalculates from them, and the fill step writes the result to the report tables for pricing.
 * keepUserModule has to come before putBackUserModule, which restores what was kept.
 */
#pragma once
// The recalculation run's host over the benchmarks' stored offer: the
// workstation's steps at the model's level, as the shell runs them.

#include "model/module_storage.h"
#include "model/working_table_db.h"
#include "pricing/materials/report_tables.h"
#include "pricing/prices/module_price.h"
#include "pricing/prices/offer_repricing.h"
#include "reports/schemes/gen_report.h"
#include "support/priced_offer.h"

namespace vx::bench {

class GenReportBenchHost : public vx::reports::GenReportHost {
public:
    GenReportBenchHost(PricedModules& m, StoredOffer& o) : m(m), o(o) {}

    int32_t showMakeDates = 0;  // the program's start-up "ShowMakeDates"

    vx::db::Database* offersDb() override { return o.offers.get(); }
    int32_t currentOfferId() const override { return o.session.record.Offerta_id; }
    int32_t currentModulId() const override { return o.session.record.Modul_id; }
    bool openModuleLocked() const override { return o.session.record.locked(); }
    QVariant statusSetting(const QString& key, const QVariant& def) override
    {
        return o.settings.GetStatusSetting(key, def);
    }
    int32_t ShowMakeDates() const override { return showMakeDates; }
    bool AutomaticExportMode() const override { return false; }
    void setReportTitle(const QString&) override {}
    void blockInput(bool) override {}
    void keepUserModule() override
    {
        // Both halves of the open module are copied, since the run overwrites the session and the
        // rows with every module it opens.
        kept = o.session;
        keptRows = m.c;
    }
    void putBackUserModule() override
    {
        // The session goes back before Calc_From, which reads width and height from its record;
        // the restored rows are also written to the working table.
        o.session = kept;
        m.c = keptRows;
        vx::model::saveWorkingTable(*m.work, m.c);
        Calc_From();
    }
    bool Modul_save() override
    {
        // The mirror of Modul_open: the rows in m.c go to the working table first, then the module
        // is stored.
        vx::model::saveWorkingTable(*m.work, m.c);
        return vx::model::Modul_save(o.storage, o.session);
    }
    bool Modul_open(int32_t offerId, int32_t modulId) override
    {
        // On failure the rows in m.c are left as they were, because the working table is loaded
        // only after a successful open.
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
    vx::reports::TablesStep Fill_Report_Tables(bool cars) override
    {
        const vx::pricing::BomResult b = vx::pricing::fillReportTables(m.ctx, o.session.record, cars);
        vx::reports::TablesStep out;
        out.ok = b.ok;
        for (const vx::pricing::SkippedItem& k : b.skipped)
            out.skipped.append({{o.session.record.Offerta_id, o.session.record.Modul_id}, k.elementId, k.code, k.item});
        return out;
    }
    vx::reports::TablesStep priceReportTables() override
    {
        const vx::pricing::TablesPricing p = vx::pricing::priceReportTables(m.ctx);
        vx::reports::TablesStep out;
        out.ok = p.ok;
        // Pricing goes over the tables as a whole, so its skipped items carry no offer and module
        // numbers, unlike those of the fill step.
        for (const vx::pricing::SkippedItem& k : p.skipped)
            out.skipped.append({{}, k.elementId, k.code, k.item});
        return out;
    }
    // Errors are added to m.warnings, the counter a benchmark can check after the run.
    void logError(const QString&) override { ++m.warnings; }

private:
    // Held by reference, so both objects must outlive the host.
    PricedModules& m;
    StoredOffer& o;
    vx::model::ModuleSession kept;
    vx::model::Construction keptRows;
};

}  // namespace vx::bench
