#include "properties/size_check.h"

#include "geometry/recalculation.h"
#include "geometry/size_commands.h"
#include "platform/vb/vb_number.h"

namespace vx::properties {

namespace {

// What the size change counts as an element without room.
bool noRoom(const model::Element& e)
{
    if (e.isBeam())
        return e.Real_x_down < e.Real_x_up || e.Real_y_down < e.Real_y_up;
    return !(e.Real_x_down > e.Real_x_up && e.Real_y_down > e.Real_y_up);
}

}  // namespace

SizeTrial trySizes(const model::Construction& c, int32_t id, std::optional<double> width,
                   std::optional<double> height, const geometry::GeometryContext& ctx)
{
    SizeTrial r;
    if (!width && !height)
        return r;
    model::Construction trial = c;
    geometry::GeometryContext quiet = ctx;
    quiet.log = model::EngineLog();
    // A change returns false without an error line when the size is the
    // one the element has already; a refusal always logs one.
    auto refused = [&](bool changed, int errorsBefore) { return !changed && quiet.log.ErrorCount > errorsBefore; };
    if (width) {
        const int errors = quiet.log.ErrorCount;
        if (refused(geometry::L_Change(trial, id, *width, 3, quiet), errors)) {
            r.refused = true;
            return r;
        }
    }
    if (height) {
        const int errors = quiet.log.ErrorCount;
        if (refused(geometry::H_Change(trial, id, *height, 3, quiet), errors)) {
            r.refused = true;
            return r;
        }
    }
    const model::Element* e = trial.find(id);
    auto differs = [](double typed, double now) { return vb::Round(typed, 1) != vb::Round(now, 1); };
    r.notTakenUp = e && ((width && differs(*width, e->Real_x_down - e->Real_x_up)) ||
                         (height && differs(*height, e->Real_y_down - e->Real_y_up)));
    return r;
}

bool beamPositionRefused(const model::Construction& c, int32_t beamId, double position,
                         const geometry::GeometryContext& ctx)
{
    model::Construction trial = c;
    model::Element* beam = trial.find(beamId);
    if (!beam || !beam->isBeam())
        return false;
    if (beam->subtyp == model::SubBeamH || beam->subtyp == model::SubBeamNullH)
        beam->Y_up = beam->Y_down = position;
    else if (beam->subtyp == model::SubBeamV || beam->subtyp == model::SubBeamNullV)
        beam->X_up = beam->X_down = position;
    else
        return false;
    geometry::GeometryContext quiet = ctx;
    quiet.log = model::EngineLog();
    geometry::Calc_From(trial, true, quiet);
    for (const auto& [rowId, after] : trial.rows) {
        const model::Element* before = c.find(rowId);
        if (noRoom(after) && !(before && noRoom(*before)))
            return true;
    }
    return false;
}

}  // namespace vx::properties
