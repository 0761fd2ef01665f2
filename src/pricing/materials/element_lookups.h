#pragma once
// Facts about other elements of the construction that the bill of
// materials and the machining operations need for the element at hand: the
// element a wing's machining is measured on, the element beyond one side,
// a wing's handle values and the ends of one horizontal side.

#include "formula/formula_vars.h"

#include <cstdint>

namespace vx::model {
class Construction;
class EngineLog;
}

namespace vx::pricing {

struct Element_Ref {
    int32_t Id = 0;
    int32_t SubTyp = 0;
    bool operator==(const Element_Ref&) const = default;
};

struct Handle_Values {
    double Handle_Flag = 0, Handle_Side = 0, Handle_Edit = 0, Handle_Poss = 0;
};

// For a wing of subtyp 1 or 4 the cell masterId; for 2, 5 or 7 the element
// holding that cell. A master that is no cell is a fault of the
// construction: logged as a warning, empty result.
Element_Ref GetObjSubType(const model::Construction& c, int32_t masterId, int32_t subtyp, model::EngineLog& log);

// The element beyond one side: the friend itself unless it is a cell, else
// the walk along the side's links to the first element that is not a cell
// or the last cell. A walk that comes back to a cell it passed stops there.
Element_Ref GetSideNeighbour(const model::Construction& c, int32_t ownId, int32_t friendId, int32_t subtyp,
                             const QString& side);

// The handle keys of a second leaf (subtyp 3 or 6); zeros for any other row.
Handle_Values GetHandleRecord(const model::Construction& c, int32_t id);

// L, OPAL and OPAR of the row's Up ("U") or Down ("D") side; zeros otherwise.
Formula_Vars GetSideRecord(const model::Construction& c, int32_t id, const QString& side);

// BeamFriends: the long side of a beam with no wing against it. direction
// "Hup" (a horizontal beam) answers "Hup" when no wing lies directly above,
// else "Hdown" when none lies directly below, else empty; "VLeft" likewise
// with "VLeft" and "VRight". The box is the beam's design box as stored,
// compared exactly with the other elements' boxes as they are stored (a
// box rounded to whole mm would miss the sashes beside a mullion at 611,5).
// Another direction is logged as an error and answers empty.
QString BeamFriends(const model::Construction& c, int32_t beamId, const QString& direction, double x_up,
                    double y_up, double x_down, double y_down, model::EngineLog& log);

}  // namespace vx::pricing
