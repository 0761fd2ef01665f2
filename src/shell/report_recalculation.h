#pragma once
// The Generate reports window recalculates through the report run's
// Gen_Report (selection, kind 2, document kind 0, restore 0, robot 0, "", "").

namespace vx::shell {

class ReportRunShell;
class ReportWindowsShell;

// From now on the window's recalculation calls run.
void useReportRun(ReportWindowsShell& windows, ReportRunShell& run);

}  // namespace vx::shell
