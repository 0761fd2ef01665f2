#pragma once
// The recalculation run of the reports in the workstation: Gen_Report over
// module storage, the drawing's recalculation, the production dates and the
// bill of materials of the program, with the user's module kept meanwhile.

#include "reports/schemes/gen_report.h"
#include "shell/module_storage_shell.h"
#include "shell/shell_context.h"

#include <functional>

namespace vx::shell {

class DrawingWorkbench;
class ModulePriceShell;

class ReportRunShell {
public:
    ReportRunShell(ShellContext ctx, DrawingWorkbench& bench, ModuleStorageShell& storage, ModulePriceShell& price);
    ~ReportRunShell();

    // ReportKind 1 (production order), 2 (report dialog) or 4 (scheme
    // document). A call while a run goes on is refused (logged). context:
    // the caller's report run, whose OfferFilesExport asks for the
    // production line's offer files and whose RobotModulesFound the run sets.
    reports::GenReportResult Gen_Report(const QString& selection, int16_t kind, int16_t documentKind,
                                        int16_t restore, int16_t robotOnly, const QString& start,
                                        const QString& period, reports::ReportRun* context = nullptr);

    // Blocks the program's input while a run goes on.
    std::function<void(bool blocked)> blockInput;
    // The scheme document and the production line's offer files.
    reports::SchemeDocumentWriter* document = nullptr;
    reports::ProductionLineExport* lineExport = nullptr;

private:
    class Host;
    ShellContext m_ctx;
    DrawingWorkbench& m_bench;
    ModuleStorageShell& m_storage;
    ModulePriceShell& m_price;
    bool m_running = false;
};

}  // namespace vx::shell
