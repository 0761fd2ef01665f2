#pragma once
// DrawModulOperations: the positioned operation lists of the open module's
// profile rows drawn over its picture: a disc for a hole, a line for a
// slot, coloured by tool number. It draws over what the window shows; the
// module's next redraw clears it.

#include "production/operations/operation_steps.h"

namespace vx::drawing {
class Renderer;
class DrawTarget;
}

namespace vx::production {

// Windows colours of the tool numbers; nullopt outside 0 to 20 (the colour
// then stays as it was). 15 is red, as the window's legend shows it.
std::optional<int32_t> toolColour(int32_t toolNumber);

// Draws on the renderer's drawing window (mode 1) at drawScale twips a
// millimetre. Reads the per-user switches "DrawOPFr", "DrawOPHB", "DrawOPVB"
// (default 1), "showToolN" (default 0) and the three directions as the
// positions were computed with (1 the second entry, anything else the
// first); the mullion lists from the settings file. A bad line or row is
// logged and skipped; a database failure ends the drawing, logged, false.
bool DrawModulOperations(const OperationsContext& ctx, drawing::Renderer& renderer, double drawScale);

}  // namespace vx::production
