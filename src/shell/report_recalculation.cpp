#include "shell/report_recalculation.h"

#include "reports/schemes/gen_report.h"
#include "shell/report_run_shell.h"
#include "shell/report_windows_shell.h"

namespace vx::shell {

void useReportRun(ReportWindowsShell& windows, ReportRunShell& run)
{
    ReportRunShell* shell = &run;
    windows.genReport = [shell](const QString& selection) {
        using Status = vx::reports::GenReportResult::Status;
        const vx::reports::GenReportResult r = shell->Gen_Report(selection, 2, 0, 0, 0, QString(), QString());
        switch (r.status) {
        case Status::Completed:
            return vx::reports::RecalcStatus::Completed;
        case Status::Incomplete:
            return vx::reports::RecalcStatus::Incomplete;
        case Status::Refused:
        case Status::NotAvailable:
        case Status::Failed:
            break;
        }
        return vx::reports::RecalcStatus::Failed;
    };
}

}  // namespace vx::shell
