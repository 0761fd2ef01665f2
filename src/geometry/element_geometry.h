#pragma once
// The computed box and outline of cells and beams, and the outline columns
// of any element. Each procedure catches its own failures, logs them,
// counts them in ctx.FailedSteps and leaves the row as it was, so a
// recalculation goes on with the next row.

#include "geometry/geometry_context.h"
#include "model/working_table.h"

namespace vx::geometry {

// Calc_Corners: the corner and side outline columns and Out_open_flag of
// one row, from its computed box and corner values.
void Calc_Corners(model::Construction& c, int32_t id, GeometryContext& ctx);

// Calc_Cell: a cell's edges from its neighbours, its master or (root cell)
// the module; quiet suppresses the message for a box without area.
void Calc_Cell(model::Construction& c, int32_t id, bool quiet, GeometryContext& ctx);

// Calc_beam: a beam's computed box from its design line, its neighbours and
// its profile (left in the beam slot of ProfileRecs).
void Calc_beam(model::Construction& c, int32_t id, GeometryContext& ctx);

}  // namespace vx::geometry
