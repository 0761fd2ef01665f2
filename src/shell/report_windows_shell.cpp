#include "shell/report_windows_shell.h"

#include "catalogue/substitution/substitution_lookup.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "reports/prime_cost/cost_sheets.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "reports/materials/materials_services.h"
#include "production/optimisation/optima_model.h"
#include "store/plan/plan_documents.h"
#include "reports/material_sheets/assembly/assembly_writers.h"

namespace vx::shell {

ReportWindowsShell::ReportWindowsShell(vx::common::MessageLog& log, std::function<void(bool)> blockInput)
    : m_log(log), m_blockInput(std::move(blockInput))
{
}

int ReportWindowsShell::ask(const QString& message, int buttons, int silentAnswer)
{
    return m_log.MsgBoxOrLog(message, buttons, silentAnswer);
}

vx::reports::RecalcStatus ReportWindowsShell::recalculate(const QString& selection)
{
    if (!genReport) {
        m_log.LogMessage(vx::common::LangText(m_log.state(), QStringLiteral("Gen_report_string"), 35), QString(), 5000, false);
        return vx::reports::RecalcStatus::Failed;
    }
    return genReport(selection);
}

void ReportWindowsShell::logMessage(const QString& message, int32_t code)
{
    m_log.LogMessage(message, QString(), code);
}

void ReportWindowsShell::logEvent(const QString& message)
{
    m_log.LogEvent(message);
}

void ReportWindowsShell::blockInput(bool blocked)
{
    if (m_blockInput)
        m_blockInput(blocked);
}

vx::reports::MaterialsServices programMaterialsServices(vx::common::ProgramState& st, vx::common::MessageLog& log)
{
    vx::reports::MaterialsServices materials;
    materials.settings = [&st] {
        vx::reports::MaterialsSettings s;
        s.useRawMaterials = vx::common::ValNum(st.UseRawMaterials) == 1;
        s.automaticExport = st.AutomaticExportMode == 1;
        s.currencyText = st.CurrencyText;
        return s;
    };
    auto substitutionLog = [&log](const QString& message) { log.LogMessage(message, QString(), 0, true); };
    materials.substitutionId = [&st, substitutionLog](const QString& code, int16_t choice) {
        return vx::catalogue::GetSubstitutionID(st, code, choice, substitutionLog);
    };
    materials.substitutionName = [&st, substitutionLog](const QString& code, int16_t choice, const QString& name) {
        return vx::catalogue::GetSubstitutionName(st, code, choice, name, substitutionLog);
    };
    return materials;
}

vx::reports::MaterialsStore::BarUpdate GenerateBars::Paste_Optima_Result(vx::db::Database& workDb)
{
    const vx::store::StockLengthBoxes boxes = m_optima.stockLengthBoxes();
    return vx::store::Paste_Optima_Result(workDb, m_st.StoreDb.get(), boxes, m_log) ? BarUpdate::Done
                                                                                   : BarUpdate::Failed;
}

void registerReportWriters(vx::reports::GenerateReportsModel& model, vx::common::ProgramState& st,
                           vx::common::MessageLog& log, vx::reports::MaterialsStore* bars)
{
    vx::reports::MaterialsServices materials = programMaterialsServices(st, log);
    // The store documents belong to the production order; here only the
    // optimisation's stock bars.
    materials.store = bars;
    vx::reports::registerMaterialsSheets(model.sheets(), materials);
    vx::reports::registerPrimeCostSheets(model.sheets(), vx::reports::costSheetServices(st));
    vx::reports::registerAssemblyWriters(model, st);
}

}  // namespace vx::shell
