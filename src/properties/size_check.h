#pragma once
// A size or position typed into a property window, tried before the save
// runs: the size change refuses a size that leaves the element or a
// neighbour without room for its profiles, and then moves nothing. The
// window must know that before it writes anything else, so that a refused
// size leaves every row as it was, not only the coordinates.

#include "geometry/geometry_context.h"
#include "model/working_table.h"

#include <optional>

namespace vx::properties {

// True when the width and/or height of element id would be refused by
// L_Change / H_Change (mode 3), the width first. Tried on a copy; the
// construction and the context's log are left alone.
bool sizeRefused(const model::Construction& c, int32_t id, std::optional<double> width,
                 std::optional<double> height, const geometry::GeometryContext& ctx);

// True when a beam moved to the position (its y for a transom, its x for a
// mullion) would leave any element that has room now without room.
bool beamPositionRefused(const model::Construction& c, int32_t beamId, double position,
                         const geometry::GeometryContext& ctx);

}  // namespace vx::properties
