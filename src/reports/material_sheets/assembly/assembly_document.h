#pragma once
// The assembly document: the kits that specifications show as one item
// (Report2 rows with a6 = 1), grouped by module, brother wings, composite kit
// and opening string, each group under the strip of its wings' opening types.

#include "reports/run/report_run.h"

#include <QString>

namespace vx::reports {

// Writes the document and leaves it open for the user (saved in the
// reports folder as .docx or .odt by the office kind). No kit shown as one
// item: no document, Written. tableNumber names the strip pictures.
// path, when given, receives the document's file.
WriterResult Print_SpecifikaciaKitDiap(ReportRun& run, int16_t tableNumber, QString* path = nullptr);

}  // namespace vx::reports
