#pragma once
// The cutting plan files (".opt"): one file per machine group of a plan
// table, for the cutting manager and the saw link.

#include "production/plans/plan_context.h"

#include <QString>

namespace vx::production {

struct PlanFileResult {
    PlanStatus status = PlanStatus::Nothing;
    QString lastName;  // the full name of the last file named (also when its write failed)
    int written = 0;   // files written
};

// SaveOptinizationIn_opt: automatic (no dialog) or one "Save As" dialog per
// group, whose id goes into the name; type 2 reads Report0 (";2;" bar lines,
// doubled counts), any other Report; previous (the single-bar call's
// result) names a paired call's files. A notice names each file written,
// and an earlier, different plan of its name is kept under a dated name
// (with a notice). A cancelled dialog ends the call.
PlanFileResult SaveOptinizationIn_opt(const PlanContext& ctx, int automatic, int type, const QString& previous);

}  // namespace vx::production
