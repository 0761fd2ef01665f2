#pragma once
// Calc_From: brings the whole construction up to date after a change.

#include "geometry/geometry_context.h"
#include "model/working_table.h"

namespace vx::geometry {

// Walks every row in ascending Id order: frames and wings (once per sill
// for a frame with sills, their inner cell with them), beams, cells. quiet
// silences the message about cells without area. Ends with the module
// totals in ctx.totals. Returns false when the walk could not run to its
// end (logged as "Error Calc_From:  - ...") or when an element's step failed
// and left its row as it was (ctx.FailedSteps grew); the totals are then
// invalid. Also false when the totals themselves could not be summed.
bool Calc_From(model::Construction& c, bool quiet, GeometryContext& ctx);

}  // namespace vx::geometry
