#pragma once
// The glass sheet: the single panes of the run's glazing (glass, count,
// width, height, orientation, position), rectangular before irregular,
// followed by the glass-cutting export the user's setting asks for.

#include "reports/run/report_run.h"

namespace vx::reports {

class SheetWriterHost;

// Show_Glasses: writes from pos.row on (the sheet, its title and headers
// first when pos.row is 0), then the export. Failed when the sheet or the
// export failed (logged); the lines written stay.
WriterResult Show_Glasses(ReportRun& run, SheetPos& pos, SheetWriterHost& host);

}  // namespace vx::reports
