/*
 * Passes the editing commands' geometry calls on to the free calculation procedures over one
 * shared GeometryContext. Those procedures read the module from the context, so the state's shape
 * is copied there before they run. beginCommand keeps the results a command can change in the
 * context, and rollbackCommand puts them back; the rows of the edited state are not part of that
 * copy.
 */
#include "geometry/edit_geometry.h"

#include "geometry/element_geometry.h"
#include "geometry/frame_geometry.h"
#include "geometry/recalculation.h"

namespace vx::geometry {

void ContextEditGeometry::Calc_From(model::EditState& s)
{
    m_ctx.module = s.shape;
    geometry::Calc_From(s.c, false, m_ctx);
}

void ContextEditGeometry::Calc_Cell(model::EditState& s, int32_t id, bool quiet)
{
    m_ctx.module = s.shape;
    geometry::Calc_Cell(s.c, id, quiet, m_ctx);
}

void ContextEditGeometry::Calc_beam(model::EditState& s, int32_t id)
{
    m_ctx.module = s.shape;
    geometry::Calc_beam(s.c, id, m_ctx);
}

void ContextEditGeometry::Calc_Frame(model::EditState& s, int32_t id)
{
    m_ctx.module = s.shape;
    geometry::Calc_Frame(s.c, id, 0, m_ctx);
}

double ContextEditGeometry::findBeamProfile(const QString& code)
{
    m_ctx.profileRecs[SlotBeam] = m_ctx.findProfile(code);
    return m_ctx.profileRecs[SlotBeam].Dim_in;
}

double ContextEditGeometry::beamSlotDimIn() const { return m_ctx.profileRecs[SlotBeam].Dim_in; }

void ContextEditGeometry::beginCommand()
{
    // One level only: a second call replaces the first copy. The module is left out because the
    // Calc_ methods set it again.
    m_kept = Kept{m_ctx.totals, m_ctx.profileRecs, m_ctx.ExtRecs, m_ctx.FailedSteps};
}

void ContextEditGeometry::rollbackCommand()
{
    m_ctx.totals = m_kept.totals;
    m_ctx.profileRecs = m_kept.profileRecs;
    m_ctx.ExtRecs = m_kept.ExtRecs;
    m_ctx.FailedSteps = m_kept.FailedSteps;
}

}  // namespace vx::geometry
