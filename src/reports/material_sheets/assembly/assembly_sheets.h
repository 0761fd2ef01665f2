#pragma once
// The assembly sheets of the report workbook, both read from the kit
// accessories table Report5: "Assaccs" lists every accessory of the
// selection's kits line by line and in totals, "Ass" the accessories of the
// kits that specifications break down, with catalogue numbers and comments.

#include "reports/run/report_run.h"

namespace vx::common {
struct ProgramState;
}

namespace vx::reports {

// The "Assaccs" sheet (box Check1(10)).
WriterResult Print_SpecifikaciaKit(ReportRun& run, SheetPos& pos);

// The "Ass" sheet (box Check1(9)); by module when run.byModuleArg is set.
// state: the substitution look-ups of the report ids that ChangeIdChoice asks for.
WriterResult Print_SpecifikaciaAssembly(ReportRun& run, SheetPos& pos, common::ProgramState& state);

}  // namespace vx::reports
