#pragma once
// The material specification sheet: every material of the run's modules,
// one line per item and position, in sections (profiles, construction and
// sill accessories, kits, kit accessories, glass packs, glazing items and
// accessories, blinds, mosquito nets and their accessories).

#include "reports/run/report_run.h"

namespace vx::reports {

class SheetWriterHost;

// Print_Specifikacia: gathers the twelve sources into ReportTotal and
// writes them from pos.row on (the sheet, its title and headers first when
// pos.row is 0). The by-module flag is the run's byModuleArg.
WriterResult Print_Specifikacia(ReportRun& run, SheetPos& pos, SheetWriterHost& host);

}  // namespace vx::reports
