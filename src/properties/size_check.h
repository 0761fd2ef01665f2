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

// What L_Change / H_Change (mode 3, the width first) would make of a typed
// width and/or height of element id, tried on a copy; the construction and
// the context's log are left alone. refused: a change refused it (no room).
// notTakenUp: nothing refused it, but the element's size (to 0.1 mm) is not
// the one typed, because no neighbour takes up the difference.
struct SizeTrial {
    bool refused = false;
    bool notTakenUp = false;
};
SizeTrial trySizes(const model::Construction& c, int32_t id, std::optional<double> width,
                   std::optional<double> height, const geometry::GeometryContext& ctx);

// True when a beam moved to the position (its y for a transom, its x for a
// mullion) would leave any element that has room now without room.
bool beamPositionRefused(const model::Construction& c, int32_t beamId, double position,
                         const geometry::GeometryContext& ctx);

}  // namespace vx::properties
