#include "shell/report_run_shell.h"

#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "drawing/drawing_session.h"
#include "geometry/working_session.h"
#include "model/model_log.h"
#include "platform/db/database.h"
#include "pricing/materials/report_tables.h"
#include "pricing/prices/module_price.h"
#include "pricing/prices/offer_repricing.h"
#include "shell/drawing_workbench.h"
#include "shell/module_price_shell.h"

namespace vx::shell {

class ReportRunShell::Host : public reports::GenReportHost {
public:
    explicit Host(ReportRunShell& shell)
        : m_shell(shell), m_st(shell.m_ctx.state),
          m_log([log = &shell.m_ctx.log](const model::LogLine& l) {
              log->LogMessage(l.text, l.elementText, l.code, l.withContext);
          })
    {
    }

    db::Database* offersDb() override { return m_st.OffersDb.get(); }
    int32_t currentOfferId() const override { return m_st.CurOfferId; }
    int32_t currentModulId() const override { return m_st.CurModulId; }
    bool openModuleLocked() const override { return m_shell.m_storage.locked(); }
    QVariant statusSetting(const QString& key, const QVariant& def) override
    {
        return m_shell.m_ctx.settings.GetStatusSetting(key, def);
    }
    int32_t ShowMakeDates() const override { return m_st.ShowMakeDates; }
    bool AutomaticExportMode() const override { return m_st.AutomaticExportMode == 1; }
    void setReportTitle(const QString& title) override { m_st.ReportTitle = title; }
    void blockInput(bool blocked) override
    {
        if (m_shell.blockInput)
            m_shell.blockInput(blocked);
    }
    void keepUserModule() override { m_kept = m_shell.m_storage.keepModule(); }
    void putBackUserModule() override
    {
        m_shell.m_storage.putBackModule(m_kept);
        m_kept = {};
    }
    bool Modul_save() override { return m_shell.m_storage.Modul_save(); }
    bool Modul_open(int32_t offerId, int32_t modulId) override
    {
        // The user's module is put back at the end, with its recovery copy
        // and its drawing.
        return m_shell.m_storage.openModule(offerId, modulId, false, false);
    }
    void Calc_From() override
    {
        if (drawing::DrawingSession* s = m_shell.m_bench.openSession())
            s->working().recalculate(true);
    }
    bool setModulDates(int32_t offerId, int32_t modulId, const QString& start, const QString& period) override
    {
        if (!m_st.OffersDb)
            return false;
        db::Database& offers = *m_st.OffersDb;
        common::ProgramState* st = &m_st;
        return pricing::setModulDates(offers, &m_shell.m_storage.session().record, offerId, modulId, start, period,
                                      [st] { return st->now(); }, m_log);
    }
    bool Clear_Report_Tables() override
    {
        return m_st.WorkDb && pricing::Clear_Report_Tables(*m_st.WorkDb, m_shell.m_price.reportState(), m_log);
    }
    reports::TablesStep Fill_Report_Tables(bool cars) override
    {
        reports::TablesStep out;
        drawing::DrawingSession* s = m_shell.m_bench.openSession();
        if (!s || !m_st.WorkDb) {
            m_log.error(QStringLiteral("Error Fill_Report_Tables - no open module"));
            return out;
        }
        const pricing::ModulePriceContext ctx = m_shell.m_price.priceContext(*s, m_log);
        const model::ModuleRecord& record = m_shell.m_storage.session().record;
        try {
            // Logged there; a failure writes nothing and keeps the counters.
            const pricing::BomResult b = pricing::fillReportTables(ctx, record, cars);
            for (const pricing::SkippedItem& k : b.skipped)
                out.skipped.append({{record.Offerta_id, record.Modul_id}, k.elementId, k.code, k.item});
            out.ok = b.ok;
        } catch (const std::exception& e) {
            m_log.error(QStringLiteral("Error Fill_Report_Tables - ") + QString::fromUtf8(e.what()));
        }
        return out;
    }
    reports::TablesStep priceReportTables() override
    {
        reports::TablesStep out;
        drawing::DrawingSession* s = m_shell.m_bench.openSession();
        if (!s || !m_st.WorkDb) {
            m_log.error(QStringLiteral("Error CalckFunctionsFillREport - no work database"));
            return out;
        }
        try {
            const pricing::TablesPricing p = pricing::priceReportTables(m_shell.m_price.priceContext(*s, m_log));
            for (const pricing::SkippedItem& k : p.skipped)
                out.skipped.append({{}, k.elementId, k.code, k.item});
            out.ok = p.ok;
        } catch (const std::exception& e) {
            m_log.error(QStringLiteral("Error CalckFunctionsFillREport - ") + QString::fromUtf8(e.what()));
        }
        return out;
    }
    void logError(const QString& text) override { m_shell.m_ctx.log.LogMessage(text, QString(), 0, true); }

private:
    ReportRunShell& m_shell;
    common::ProgramState& m_st;
    model::EngineLog m_log;
    ModuleStorageShell::KeptModule m_kept;
};

ReportRunShell::ReportRunShell(ShellContext ctx, DrawingWorkbench& bench, ModuleStorageShell& storage,
                               ModulePriceShell& price)
    : m_ctx(ctx), m_bench(bench), m_storage(storage), m_price(price)
{
}

ReportRunShell::~ReportRunShell() = default;

reports::GenReportResult ReportRunShell::Gen_Report(const QString& selection, int16_t kind, int16_t documentKind,
                                                    int16_t restore, int16_t robotOnly, const QString& start,
                                                    const QString& period, reports::ReportRun* context)
{
    if (m_running) {
        reports::GenReportResult r;
        r.status = reports::GenReportResult::Status::Refused;
        r.reason = QStringLiteral("a report run is going on");
        m_ctx.log.LogMessage(reports::genReportError(r.reason), QString(), 0, true);
        return r;
    }
    // The flag drops however the run returns.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(m_running);
    Host host(*this);
    reports::GenReportOptions o;
    o.ReportKind = kind;
    o.documentKind = documentKind;
    o.restore = restore;
    o.robotOnly = robotOnly;
    o.start = start;
    o.period = period;
    o.document = document;
    o.lineExport = lineExport;
    o.context = context;
    return reports::Gen_Report(host, selection, o);
}

}  // namespace vx::shell
