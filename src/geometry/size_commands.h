#pragma once
// Size commands: a new width or height for an element by moving its
// movable neighbour (a beam, or the edge between two brother wings), equal
// widths for the selected elements, and lining up bottoms or tops.

#include "geometry/geometry_context.h"
#include "model/working_table.h"

namespace vx::geometry {

class WorkingSession;

struct Movable_Element {
    int32_t Id = 0;
    int16_t Typ = 0;  // 20 a beam, 10 a brother wing's holding cell, 0 nothing movable
    bool operator==(const Movable_Element&) const = default;
};

// The neighbour that moves when the element's right / left / upper / lower
// edge is to move. The walk follows the friend links and stops, giving
// (0, 0), at the root cell, on a missing row and on a link cycle.
Movable_Element Right_Movable_ID(const model::Construction& c, int32_t id, GeometryContext& ctx);
Movable_Element Left_Movable_ID(const model::Construction& c, int32_t id, GeometryContext& ctx);
Movable_Element Up_Movable_ID(const model::Construction& c, int32_t id, GeometryContext& ctx);
Movable_Element Down_Movable_ID(const model::Construction& c, int32_t id, GeometryContext& ctx);

// L_Change / H_Change: side 0 moves the right (lower) neighbour, 1 the left
// (upper) one, any other value whichever applies. The move is tried first:
// a size of 0 or below, or one that leaves this or any other element
// without room for its profiles, is refused with a message and nothing
// moves. Returns true when the construction was changed and recalculated.
bool L_Change(model::Construction& c, int32_t id, double newWidth, int16_t side, GeometryContext& ctx);
bool H_Change(model::Construction& c, int32_t id, double newHeight, int16_t side, GeometryContext& ctx);

// The selected ids of a selection text "(12)(7)..." in selection order.
QList<int32_t> selectedIdList(const QString& selectedIds);

// L_Alignment: equal widths for the selected frames and wings (or cells).
// Takes an undo snapshot when something is selected; redraws when it ran.
void L_Alignment(WorkingSession& session, const QString& selectedIds);
// Down_Adjust / Up_Adjust: the first selected element's lower (upper) edge
// onto the second's.
void Down_Adjust(WorkingSession& session, const QString& selectedIds);
void Up_Adjust(WorkingSession& session, const QString& selectedIds);

}  // namespace vx::geometry
