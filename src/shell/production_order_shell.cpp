/*
 * Answers what the production order asks of the shell by passing each request to the module
 * storage, the report run, the scheme shell, the optimiser or the plan writers. The steps share
 * the program state, the work database and one optimisation model, so stock lengths entered there
 * reach both the material sheets and the plan files. Results of the other layers are narrowed on
 * the way back to a pass status or a bool, and what counts as success differs between plan files
 * and machine job files. Callbacks into the windows come as optional services, and those called
 * here are tested first.
 */
#include "shell/production_order_shell.h"

#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/office/office_output.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "production/optimisation/optima_model.h"
#include "production/optimisation/optima_run.h"
#include "production/plans/machine_exports.h"
#include "production/plans/plan_document.h"
#include "production/plans/plan_file.h"
#include "production/plans/program_plan_host.h"
#include "reports/windows/production_order_store.h"
#include "reports/material_sheets/specification_writers.h"
#include "shell/module_storage_shell.h"
#include "shell/optima_shell.h"
#include "shell/report_run_shell.h"
#include "shell/report_windows_shell.h"
#include "shell/scheme_shell.h"
#include "shell/shell_context.h"

#include <exception>

namespace vx::shell {

ProductionOrderShell::ProductionOrderShell(const ShellContext& ctx, ModuleStorageShell& storage, ReportRunShell& run,
                                           SchemeShell& schemes, production::OptimaModel& optima, Services services)
    : m_st(ctx.state),
      m_settings(ctx.settings),
      m_log(ctx.log),
      m_dialogs(ctx.dialogs),
      m_storage(storage),
      m_run(run),
      m_schemes(schemes),
      m_optima(optima),
      m_services(std::move(services))
{
}

int ProductionOrderShell::ask(const QString& message, int buttons, int silentAnswer)
{
    return m_log.MsgBoxOrLog(message, buttons, silentAnswer);
}

void ProductionOrderShell::logMessage(const QString& message, int32_t code)
{
    m_log.LogMessage(message, QString(), code, true);
}

void ProductionOrderShell::logEvent(const QString& message) { m_log.LogEvent(message); }

void ProductionOrderShell::blockInput(bool blocked)
{
    // An unset service means there is no input to block; calling an empty std::function would
    // throw std::bad_function_call.
    if (m_services.blockInput)
        m_services.blockInput(blocked);
}

// Read from the program state at each call, so a caller that holds the number across a step which
// opens another offer holds the old one.
int32_t ProductionOrderShell::openOfferId() const { return m_st.CurOfferId; }
int32_t ProductionOrderShell::openModulId() const { return m_st.CurModulId; }
bool ProductionOrderShell::openModuleLocked() const { return m_storage.locked(); }
bool ProductionOrderShell::Modul_save() { return m_storage.Modul_save(); }

reports::GenReportResult ProductionOrderShell::recalculate(const QString& selection, const QString& start,
                                                           const QString& period)
{
    // The gathering run writes the production line's offer files (with
    // "AutomaticExport" 1) and tells whether a robot module was met.
    reports::ReportRun context;
    context.OfferFilesExport = true;
    context.RobotModulesFound = false;
    // The open module was saved before the question: the run only keeps it.
    reports::GenReportResult r = m_run.Gen_Report(selection, 1, 0, -1, 0, start, period, &context);
    // Taken from the run's context after Gen_Report returns, because the flag starts false and is
    // filled during the run. Each recalculation overwrites the answer of the one before.
    m_robotFound = context.RobotModulesFound;
    return r;
}

bool ProductionOrderShell::showOptimisation()
{
    // An unset service gives the same false as one that declines.
    return m_services.showOptimisation && m_services.showOptimisation();
}

reports::OrderPassStatus ProductionOrderShell::runOptimisation(int mode)
{
    // The run needs the work database, so a missing one is reported as Failed before the optimiser
    // starts.
    if (!m_st.WorkDb)
        return reports::OrderPassStatus::Failed;
    const production::OptimaRunResult r =
        production::Start_Optima(m_optima, optimaRunContext(m_optima, m_st, m_log), 1, int16_t(mode));
    // There is no default branch: Failed, and a status without a case of its own, fall through to
    // the Failed return below. A new optimiser status therefore counts as a failure until it is
    // mapped here.
    switch (r.status) {
    case production::OptimaRunStatus::Completed: return reports::OrderPassStatus::Completed;
    case production::OptimaRunStatus::Incomplete: return reports::OrderPassStatus::Incomplete;
    case production::OptimaRunStatus::Stopped: return reports::OrderPassStatus::Stopped;
    case production::OptimaRunStatus::Refused: return reports::OrderPassStatus::Refused;
    case production::OptimaRunStatus::Failed: break;
    }
    return reports::OrderPassStatus::Failed;
}

// Builds a report run by hand for the one sheet "Mat", prints it into a fresh report workbook,
// then either leaves that workbook open with this sheet or closes it. A result of 1 marks the
// failures found here; otherwise the result is the one Print_Materiali gave.
reports::MaterialsResult ProductionOrderShell::printMaterials(const QString& selection, const QString& sheetTitle,
                                                              bool storeDocuments)
{
    reports::MaterialsResult failed;
    failed.result = 1;
    common::OfficeContext* office = m_services.office ? m_services.office() : nullptr;
    if (!office || !m_st.WorkDb) {
        m_log.LogMessage(QStringLiteral("Error Print_Materiali:  - no workbook or work database"), QString(), 0, true);
        return failed;
    }
    reports::ReportRun run;
    run.office = office;
    run.workDb = m_st.WorkDb.get();
    run.offersDb = m_st.OffersDb.get();
    run.catalogDb = m_st.CatalogDb.get();
    run.storeDb = m_st.StoreDb.get();
    run.settings = &m_settings;
    run.log = &m_log;
    // The two callbacks below capture this local reference to the program state, so they don't
    // need the shell object itself.
    common::ProgramState& st = m_st;
    run.langText = [&st](const QString& form, int n) { return common::LangText(st, form, n); };
    run.clock = [&st] { return st.now(); };
    run.reset();
    run.ReportTitle = m_st.ReportTitle;
    run.callerKind = 1;
    // The title is filed under the same key, "Check1(6)", that is ticked on the next line; the two
    // must stay equal. "Check1(10)" joins the fixed ticks only when documents are to be stored.
    run.captions.insert(QStringLiteral("Check1(6)"), sheetTitle);
    run.ticked = {QStringLiteral("Check1(4)"), QStringLiteral("Check1(6)")};
    if (storeDocuments)
        run.ticked.insert(QStringLiteral("Check1(10)"));

    store::FillScladDocInput in;
    in.lenStick = m_settings.GetStatusSetting(QStringLiteral("Optima len stick"), QStringLiteral("6000")).toString();
    in.minStick = m_settings.GetStatusSetting(QStringLiteral("Optima min stick"), QStringLiteral("300")).toString();
    in.ReportTitle = m_st.ReportTitle;
    in.selection = selection;
    in.today = m_st.now().date();
    // Copied so that the store's callback owns its lock function. With no lock service, the
    // callback below reports an error just as for a refused lock, so stock is never booked as if
    // the offers had been locked.
    const std::function<bool(const QString&)> lock = m_services.lockOffers;
    reports::OrderMaterialsStore store(
        m_st.StoreDb.get(),
        m_optima.stockLengthBoxes(), in,
        [lock](const QString& s, QString& error) {
            if (lock && lock(s))
                return true;
            error = QStringLiteral("the modules could not be locked");
            return false;
        },
        common::LangText(m_st, QStringLiteral("Sclad_Doc_Out_List"), 40), m_log);
    reports::MaterialsServices services = programMaterialsServices(m_st, m_log);
    // The services hold a bare pointer to a local, so they must not be used after this method
    // returns.
    services.store = &store;

    common::SheetBook& book = office->ReportBook;
    common::SheetOpenTemplate(*office, book, 0);
    if (!book.isOpen())
        return failed;  // SheetOpenTemplate has shown why
    // A reference to the run's own entry, cleared before printing. Its index is read afterwards to
    // tell whether the sheet received anything: above 0 the workbook is kept, at 0 it is closed.
    reports::SheetPos& pos = run.pos(QStringLiteral("Mat"));
    pos = {};
    reports::MaterialsResult r = reports::Print_Materiali(run, pos, 1, false, services);
    try {
        if (pos.index > 0) {
            // The sheet has to be on the keep list before the deletion, which removes the
            // template's sheets by that list.
            run.keep(QStringLiteral("Mat"));
            common::SheetDeleteSheets(*office, book, run.keepList());
            common::LeaveWorkbookOpen(*office, book, QStringLiteral("Report"));
        } else {
            common::DocClose(book);
        }
    } catch (const std::exception& e) {
        // Only the finishing of the workbook is covered by this catch. A sheet that printed well
        // but could not be finished is still returned as failed.
        m_log.LogMessage(QStringLiteral("Error Print_Materiali:  - ") + QString::fromUtf8(e.what()), QString(), 0, true);
        r.result = 1;
    }
    return r;
}

bool ProductionOrderShell::ExportAutoLineFiles()
{
    return reports::ExportAutoLineFiles(m_st, m_settings, m_log).ok;
}

// Lends a plan context to one call. The host lives only on this stack frame, so the callable must
// not keep the context or return anything that refers to it. The return type is deduced, which is
// why the template stands above its users.
template <class Call>
auto ProductionOrderShell::withPlanContext(Call call)
{
    production::OptimaModel& m = m_optima;
    production::ProgramPlanHost host(m_st, m_settings, m_log, &m_dialogs, [&m] {
        return m.stockLengthBoxes();
    });
    // Passed on without a test, so it may be empty.
    host.onPlansChanged = m_services.plansChanged;
    return call(production::programPlanContext(m_st, host));
}

// The name goes in as the previous file's name and comes out as the one written. When nothing was
// to be written the answer is still true but the name is emptied; a failure empties it too and
// gives false.
bool ProductionOrderShell::SaveOptinizationIn_opt(int type, QString& name)
{
    const QString previous = name;
    const production::PlanFileResult r = withPlanContext([&](const production::PlanContext& ctx) {
        return production::SaveOptinizationIn_opt(ctx, -1, type, previous);
    });
    name = r.status == production::PlanStatus::Written ? r.lastName : QString();
    return r.status == production::PlanStatus::Written || r.status == production::PlanStatus::Nothing;
}

bool ProductionOrderShell::Print_OfertaOOficeTab(int mode)
{
    common::OfficeContext* office = m_services.office ? m_services.office() : nullptr;
    if (!office)
        return false;
    const production::PlanStatus s = withPlanContext([&](const production::PlanContext& ctx) {
        return production::Print_OfertaOOficeTab(ctx, *office, mode).status;
    });
    // An empty plan is no failure here, unlike in the machine exports below, where the same status
    // gives false.
    return s == production::PlanStatus::Written || s == production::PlanStatus::Nothing;
}

reports::GenReportResult ProductionOrderShell::robotScheme(const QString& selection)
{
    return m_schemes.selectionScheme(selection, 0, -1, QString(), QString());
}

QStringList ProductionOrderShell::planSawTags()
{
    QStringList out;
    if (!m_st.WorkDb)
        return out;
    // One entry per report row in rowid order, repeats and empty tags included, so an entry's
    // position matches its row's place in the plan.
    auto rs = m_st.WorkDb->openRecordset(QStringLiteral("SELECT s14 FROM Report ORDER BY rowid"),
                                         db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        out << rs->value(0).toString();
    return out;
}

namespace production_order_shell {

// The order asks for a centre's job file only when its plan names the
// centre: a file that did not come out is told, also when nothing failed
// but no piece of its bars could be sent.
bool jobFileWritten(production::PlanStatus s, const QString& tag, common::ProgramState& st, common::MessageLog& log)
{
    if (s == production::PlanStatus::Nothing)
        log.LogMessage(common::LangText(st, QLatin1String(reports::ProductionOrderModel::kOwnTexts), 8) + tag,
                       QString(), 0, true);
    return s == production::PlanStatus::Written;
}

}  // namespace production_order_shell

// The export runs first, as an argument, and its status is then judged by jobFileWritten. The tag
// serves only the message: with status Nothing the log line ends in ";1001;". The other two
// centres follow the same path with their own tags.
bool ProductionOrderShell::ExportDovirMachineFile(const QString& selection)
{
    return production_order_shell::jobFileWritten(
        withPlanContext(
            [&](const production::PlanContext& ctx) { return production::ExportDovirMachineFile(ctx, selection); }),
        QStringLiteral(";1001;"), m_st, m_log);
}

bool ProductionOrderShell::ExportUrbanMachineFile(const QString& selection)
{
    return production_order_shell::jobFileWritten(
        withPlanContext(
            [&](const production::PlanContext& ctx) { return production::ExportUrbanMachineFile(ctx, selection); }),
        QStringLiteral(";1002;"), m_st, m_log);
}

bool ProductionOrderShell::ExportKabanMachineFile(const QString& selection)
{
    return production_order_shell::jobFileWritten(
        withPlanContext(
            [&](const production::PlanContext& ctx) { return production::ExportKabanMachineFile(ctx, selection); }),
        QStringLiteral(";1004;"), m_st, m_log);
}

reports::GenReportResult ProductionOrderShell::schemeDocument(const QString& selection, const QString& start,
                                                              const QString& period)
{
    // Sch stores nothing of the user's: an edit not saved stays unsaved.
    return m_schemes.selectionScheme(selection, -1, 0, start, period);
}

}  // namespace vx::shell
