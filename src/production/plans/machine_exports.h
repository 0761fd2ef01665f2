#pragma once
// The machining-centre job files of a cutting plan (single bars, Report):
// Dovir (";1001;"), Kaban (";1004;") and Urban (";1002;"). Each reads its
// tables once, builds its files in memory and puts them in place together;
// bad input or a value its field cannot hold writes nothing and is logged.

#include "production/plans/plan_context.h"

#include <QString>

namespace vx::production {

// name: the job name; the file is named after it in the machine folder.
PlanStatus ExportDovirMachineFile(const PlanContext& ctx, const QString& name);
PlanStatus ExportKabanMachineFile(const PlanContext& ctx, const QString& name);
// The job file (".dgx"), the operations file (".txt") and the labels
// (".etk"); the barcode counter is saved before the files.
PlanStatus ExportUrbanMachineFile(const PlanContext& ctx, const QString& name);

}  // namespace vx::production
