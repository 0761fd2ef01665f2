#include "shell/report_windows_shell.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "reports/specifications/assembly/assembly_writers.h"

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

void registerReportWriters(vx::reports::GenerateReportsModel& model, vx::common::ProgramState& state)
{
    vx::reports::registerAssemblyWriters(model, state);
}

}  // namespace vx::shell
