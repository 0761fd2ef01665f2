#pragma once
// A frame or wing placed in the cell that holds it: its computed box and
// corner values and those of its inner cell (the row at id + 1), and the
// place of the frame's sills on its edges.

#include "geometry/geometry_context.h"
#include "model/working_table.h"

namespace vx::geometry {

// Calc_Frame: index is the highest sill whose allowance applies (0 for a
// frame without sills and for every wing). Failures are logged as
// "Error Calc_Frame:  - ..." and leave both rows as they were.
void Calc_Frame(model::Construction& c, int32_t id, int16_t index, GeometryContext& ctx);

// GetExtentionCorrections: the sills of an exNodes text into ctx.ExtRecs;
// returns the last index (0 for one sill and for none: the list tells).
int32_t GetExtentionCorrections(const QString& text, int32_t frameId, GeometryContext& ctx);
// GetExtentionList: the same into the caller's list.
int32_t GetExtentionList(const QString& text, int32_t frameId, QList<ExtRec>& list,
                         model::EngineLog& log);

// A distance key of an element's Variables (dist_u, dist_l, dist_r,
// dist_b, ...): the key's text evaluated as a formula over zero quantities.
double elementDistance(const QString& variables, const QString& key, GeometryContext& ctx);

}  // namespace vx::geometry
