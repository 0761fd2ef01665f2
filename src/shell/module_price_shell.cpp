/*
 * Prices the open module and reprices a whole offer by wiring the program's state, databases and
 * settings into the pricing engine. Calc_Modul_price brings the module record up to date, has
 * priceContext gather the inputs and keeps the result twice: once for later readers, once for the
 * next save's mark. Set_IsErrors takes that second copy and writes the module's problem count to
 * the offers database. Calc_Offera_Price hands the repricing loop a set of callbacks that lead
 * back to these methods, the storage and the drawing, so the loop works on the same open module
 * and record as a single price run.
 */
#include "shell/module_price_shell.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "drawing/drawing_session.h"
#include "geometry/module_totals.h"
#include "geometry/working_session.h"
#include "model/module_marks.h"
#include "offers/offer_record.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"
#include "pricing/materials/raw_materials.h"
#include "shell/drawing_workbench.h"
#include "shell/module_storage_shell.h"

#include <utility>

namespace vx::shell {

// The bench and the storage are kept by reference and must outlive this object.
ModulePriceShell::ModulePriceShell(ShellContext ctx, DrawingWorkbench& bench, ModuleStorageShell& storage)
    : m_ctx(ctx), m_bench(bench), m_storage(storage)
{
}

pricing::ModulePriceResult ModulePriceShell::Calc_Modul_price()
{
    common::ProgramState& st = m_ctx.state;
    common::MessageLog* log = &m_ctx.log;
    // A local adapter that passes engine lines on to the message log, code included. The context
    // and the hooks built below refer to it, so they are for use within this call.
    model::EngineLog engineLog(
        [log](const model::LogLine& l) { log->LogMessage(l.text, l.elementText, l.code, l.withContext); });
    drawing::DrawingSession* session = m_bench.openSession();
    model::ModuleRecord& record = m_storage.session().record;
    // The numbers are copied before the check below because priceContext and the report title read
    // them from the record.
    record.Offerta_id = st.CurOfferId;
    record.Modul_id = st.CurModulId;
    if (!session || !st.WorkDb) {
        engineLog.error(QStringLiteral("Error Calc_Modul_price: ") + QStringLiteral(" - no open module"));
        // A failed start replaces the earlier price in both copies, so neither lastResult nor the
        // next Set_IsErrors can work with the price of a module handled before.
        m_last = {};
        m_last.ReportTitle = pricing::moduleReportTitle(st.CurOfferId, st.CurModulId);
        m_unmarked = m_last;
        return m_last;
    }
    // The hand heat coefficients the module price window has just stored
    // count from here on: the totals are summed again before the price and
    // the save read them (totals a failed step left invalid stay so).
    if (session->geometry().totals.valid)
        geometry::Calc_m2(session->construction(), session->geometry());
    // The quantities of the drawing as priced, beside its prices: the module
    // price window and the price scheme read them from the record.
    geometry::storeTotals(session->geometry().totals, record);
    // Built after the totals are stored and the numbers set, since it copies Modul_Count and both
    // ids out of the record.
    pricing::ModulePriceContext ctx = priceContext(*session, engineLog);
    // The title of the tables' rows: this module.
    st.ReportTitle = pricing::moduleReportTitle(record.Offerta_id, record.Modul_id);
    m_last = pricing::Calc_Modul_price(ctx, record);
    m_unmarked = m_last;
    return m_last;
}

// The context borrows nearly everything it holds: the session, the log and the databases must stay
// alive while it is used. WorkDb is not checked here, so the caller has to make sure that it is
// open, as Calc_Modul_price does.
pricing::ModulePriceContext ModulePriceShell::priceContext(drawing::DrawingSession& session, model::EngineLog& engineLog)
{
    common::ProgramState& st = m_ctx.state;
    const model::ModuleRecord& record = m_storage.session().record;
    common::UserSettings& settings = m_ctx.settings;
    const QChar separator = vb::decimalSeparator();

    pricing::ModulePriceContext ctx;
    ctx.bom.workDb = st.WorkDb.get();
    ctx.bom.catalogDb = st.CatalogDb.get();
    ctx.bom.glazingDb = st.GlazingDb.get();
    ctx.bom.construction = &session.construction();
    ctx.bom.geometry = &session.geometry();
    ctx.bom.log = &engineLog;
    ctx.bom.Modul_Robot = record.Modul_Robot;
    ctx.bom.Offerta_OutAditionalAccessories = st.OfferRec.Offerta_OutAditionalAccessories;
    pricing::setCarCells(ctx.bom.settings, st.CarCells);
    // The bill of materials gets a yes or no derived from the setting, while the pricing setup
    // further down gets the setting's own value.
    ctx.bom.settings.UseRawMaterials = pricing::usesRawMaterials(st.UseRawMaterials);
    ctx.bom.settings.CheckGW = common::MessageLog::switchOn(settings, QStringLiteral("CheckGW"));
    ctx.bom.settings.AutoChangeHardware = st.AutoChangeHardwareFlag == 1;
    ctx.bom.decimalSeparator = separator;
    ctx.state = &m_reportState;

    pricing::PricingSetup& p = ctx.pricing;
    p.catalogDb = st.CatalogDb.get();
    p.glazingDb = st.GlazingDb.get();
    p.configDb = st.ConfigDb.get();
    p.CurrencyText = st.CurrencyText;
    p.UseRawMaterials = st.UseRawMaterials;
    // Any nonzero right grants this, whereas the hardware flag above has to be exactly 1: a value
    // of 2 would count here but not there.
    p.mayAddScrapGroup = st.Rights.AddScrapGroup != 0;
    p.statusSetting = [&settings](const QString& key, const QVariant& def) {
        return settings.GetStatusSetting(key, def);
    };
    p.langText = [&st](const QString& form, int n) { return common::LangText(st, form, n); };
    p.log = &engineLog;
    p.decimalSeparator = separator;
    // Without a store database the hook is left unset. When set, it holds a bare pointer to the
    // store and a reference to the log, and may run only while both exist.
    if (st.StoreDb) {
        db::Database* store = st.StoreDb.get();
        p.hooks.ChangeIDwithRAWmaterial = [store, &engineLog](db::Database& work) {
            return pricing::ChangeIDwithRAWmaterial(work, *store, engineLog);
        };
    }
    ctx.bom.CurOfferId = record.Offerta_id;
    ctx.bom.CurModulId = record.Modul_id;
    ctx.bom.Modul_Count = record.Modul_Count;

    // The machining steps after the prices, and the Brava mark while the rows are built.
    production::OperationsContext ops;
    ops.catalogDb = st.CatalogDb.get();
    ops.construction = &session.construction();
    ops.log = &engineLog;
    ops.CurOfferId = record.Offerta_id;
    ops.CurModulId = record.Modul_id;
    ops.decimalSeparator = separator;
    // The setting and text readers are shared with the pricing setup, which therefore has to be
    // filled before this point.
    ops.statusSetting = p.statusSetting;
    ops.utilFolder = st.utilFolder();
    ops.langText = p.langText;
    production::installOperationSteps(p.hooks, ops);
    // There is one marking per shell, rebuilt by each call. A context made earlier would then
    // point at the new marking and its log, so finish with one context before making the next.
    m_marking.emplace(st.utilFolder(), engineLog);
    ctx.bom.profileMarking = &*m_marking;
    return ctx;
}

// The count is settled first and written second. Without an offers database the write is skipped
// and the count is still returned; a DbError gives nullopt.
std::optional<int> ModulePriceShell::Set_IsErrors(int32_t offerId, int32_t modulId, int logged)
{
    common::MessageLog& log = m_ctx.log;
    // Taking the price empties m_unmarked even if the write below fails, so a second call with no
    // new price between passes a null price.
    const std::optional<pricing::ModulePriceResult> price = std::exchange(m_unmarked, std::nullopt);
    const int problems = pricing::savedModuleProblems(logged, price ? &*price : nullptr,
                                                      [&log](int32_t code) { return log.counts(code); });
    try {
        if (m_ctx.state.OffersDb)
            catalogue::Set_IsErrors(*m_ctx.state.OffersDb, offerId, modulId, problems);
        return problems;
    } catch (const db::DbError& e) {
        log.LogMessage(QStringLiteral("Error Set_IsErrors - ") + e.message(), QString(), 0, true);
        return std::nullopt;
    }
}

pricing::RepricingResult ModulePriceShell::Calc_Offera_Price()
{
    // An unset callback counts as consent. A refusal returns before anything is opened, priced or
    // saved.
    if (priceWindowMayGo && !priceWindowMayGo()) {
        pricing::RepricingResult cancelled;
        cancelled.cancelled = true;
        return cancelled;
    }
    common::ProgramState& st = m_ctx.state;
    common::MessageLog* log = &m_ctx.log;
    model::EngineLog engineLog(
        [log](const model::LogLine& l) { log->LogMessage(l.text, l.elementText, l.code, l.withContext); });
    pricing::OfferRepricing ops;
    ops.offersDb = st.OffersDb.get();
    ops.CurOfferId = st.CurOfferId;
    ops.log = &engineLog;
    ops.langText = [&st](const QString& form, int n) { return common::LangText(st, form, n); };
    ops.openModuleLocked = [this] { return m_storage.locked(); };
    ops.storedLocked = [&st](int32_t offerId, int32_t modulId) {
        return offers::storedModulesLock(st.OffersDb.get(), offerId, modulId, offers::ModuleChange::Write) !=
               offers::StoredLock::None;
    };
    ops.openModuleUnsaved = [this] { return m_storage.unsaved(); };
    ops.ask = [log](const QString& question) { return log->MsgBoxOrLog(question, ui::vbYesNoCancel, ui::vbNo); };
    ops.Modul_open = [this](int32_t offer, int32_t modul) { return m_storage.openModule(offer, modul); };
    // Read anew at each call, because openModule changes the program's current numbers while the
    // loop runs.
    ops.currentIds = [&st] { return std::pair<int32_t, int32_t>(st.CurOfferId, st.CurModulId); };
    ops.Calc_From = [this] {
        if (drawing::DrawingSession* s = m_bench.openSession())
            s->working().recalculate(true);
    };
    // The order matters: the log state is reset first, so that messages of the construction test
    // and of the price are both counted for this module and none of the previous module's are.
    ops.Calc_Modul_price = [this, &st] {
        // What each module's test, price and save report marks that module,
        // as Module > Save marks it.
        st.resetLogState();
        if (testConstruction)
            testConstruction();
        // Every status except Failed lets the module count as priced.
        return Calc_Modul_price().status != pricing::ModulePriceStatus::Failed;
    };
    ops.Modul_save = [this] { return m_storage.Modul_save(); };
    ops.Set_IsErrors = [this, &st](int32_t offerId, int32_t modulId) {
        // ErrorCount is read when the callback runs, not when it is made, so it reflects the
        // module just handled. A count of 3 gives true; 0 gives false, and so does a mark that
        // could not be written.
        const std::optional<int> problems = Set_IsErrors(offerId, modulId, st.ErrorCount);
        return problems && *problems > 0;
    };
    // This callback, setModulBusy and blockInput are handed over as they stand, unset ones
    // included.
    ops.askLockedOpenModule = askLockedOpenModule;
    ops.setModulBusy = setModulBusy;
    ops.redraw = [this] {
        if (drawing::DrawingSession* s = m_bench.openSession()) {
            // The picked ids may belong to a module the loop has since replaced, so they go before
            // the drawing is made.
            s->state().SelectedIds.clear();
            s->redraw();
        }
    };
    ops.blockInput = blockInput;
    pricing::RepricingResult result = pricing::Calc_Offera_Price(ops);
    // Runs for every result that was not cancelled, even one with failed modules, since the loop
    // may have left another module open.
    if (!result.cancelled && showOpenModule)
        showOpenModule();
    return result;
}

}  // namespace vx::shell
