/*
 * Binds the three assembly writers to the names under which the model's sheets and documents are
 * registered.
 */
#include "reports/material_sheets/assembly/assembly_writers.h"

#include "reports/material_sheets/assembly/assembly_document.h"
#include "reports/material_sheets/assembly/assembly_sheets.h"
#include "reports/windows/gen_report_string_model.h"

namespace vx::reports {

void registerAssemblyWriters(GenerateReportsModel& model, common::ProgramState& state)
{
    model.sheets().add(QStringLiteral("Assaccs"), [](ReportRun& run, SheetPos& pos) {
        return Print_SpecifikaciaKit(run, pos);
    });
    // state is captured by reference, so the writer sees it as it is when the sheet runs, not as
    // it was at registration.
    model.sheets().add(QStringLiteral("Ass"), [&state](ReportRun& run, SheetPos& pos) {
        return Print_SpecifikaciaAssembly(run, pos, state);
    });
    // The run passes table number 1.
    model.documents().add(QStringLiteral("Print_SpecifikaciaKitDiap"), [](ReportRun& run) {
        return Print_SpecifikaciaKitDiap(run, 1);
    });
}

}  // namespace vx::reports
