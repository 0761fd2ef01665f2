/*
 * Computes the boxes of cells and beams from the edges of neighbouring rows, then derives the
 * outline columns from the stored box. Cells take their edges from beams and beams take theirs
 * from cells or other beams, so a result is only as current as the neighbours calculated before
 * it. The procedures change a copy of the row and store it at the end, so an exception on the way
 * leaves the stored box alone. The outline comes last because Calc_Corners reads the box and
 * corner values back from the construction.
 */
#include "geometry/element_geometry.h"

#include "geometry/outline_polygon.h"
#include "geometry/vb_math.h"
#include "platform/vb/vb_number.h"

namespace vx::geometry {

using model::Construction;
using model::Element;

namespace {

QString idText(int32_t id) { return QString::number(id); }

QString describe(const std::exception& e) { return QString::fromStdString(e.what()); }

void copyCornerValues(Element& to, const Element& from)
{
    // Only b and r are taken over; the other corner values, such as the profile code, stay the
    // element's own.
    for (int k = 0; k < 4; ++k) {
        to.corner[k].b = from.corner[k].b;
        to.corner[k].r = from.corner[k].r;
    }
}

}  // namespace

void Calc_Corners(Construction& c, int32_t id, GeometryContext& ctx)
{
    try {
        Element& row = c.at(id);
        const OutlinePoly p = Calc_poligon(outlineInputOf(row), ctx.module, ctx.log);
        // The outline is written to a copy, so a failure inside storeOutline cannot leave the row
        // with half of its outline columns replaced.
        Element e = row;
        const OutlineTaken taken = storeOutline(p, e);
        e.Out_open_flag = taken.corner || taken.side;
        row = e;
    } catch (const std::exception& ex) {
        ++ctx.FailedSteps;
        ctx.log.error(QStringLiteral("Error fill poligon ") + idText(id) + QStringLiteral(" - ") +
                      describe(ex));
    }
}

void Calc_Cell(Construction& c, int32_t id, bool quiet, GeometryContext& ctx)
{
    try {
        // The root cell takes its far edges and corner values straight from the module. Its X_up
        // and Y_up sides are not touched, and no master or neighbour is looked up.
        if (id == 1) {
            Element e = c.at(1);
            e.X_down = e.Real_x_down = ctx.module.width;
            e.Y_down = e.Real_y_down = ctx.module.height;
            for (int k = 0; k < 4; ++k) {
                e.corner[k].b = ctx.module.corners[k].b;
                e.corner[k].r = ctx.module.corners[k].r;
            }
            c.at(1) = e;
            Calc_Corners(c, 1, ctx);
            return;
        }
        Element e = c.at(id);
        const Element& master = c.at(e.Master_Id);
        if (master.Typ != model::TypCell) {
            // A cell inside a frame or wing gets its box from the frame calculation.
            Calc_Corners(c, id, ctx);
            return;
        }
        const Element& up = c.at(e.up_friend);
        // The cell begins where the beam above ends: with a beam computed from 470 to 530,
        // Real_y_up becomes 530. A divided cell as neighbour gives its own upper edge instead, and
        // any other neighbour leaves the edge as stored.
        if (up.isBeam()) {
            e.Real_y_up = up.Real_y_down;
            e.Y_up = up.Y_down;
        } else if (up.subtyp == model::SubCellDivided) {
            e.Real_y_up = up.Real_y_up;
            e.Y_up = up.Y_up;
        }
        const Element& down = c.at(e.Down_friend);
        if (down.isBeam()) {
            e.Real_y_down = down.Real_y_up;
            e.Y_down = down.Y_up;
        } else if (down.subtyp == model::SubCellDivided) {
            e.Real_y_down = down.Real_y_down;
            e.Y_down = down.Y_down;
        }
        // With Braders_n at 0 both sides come from the neighbours. Otherwise the cell is one of a
        // row of Braders_count: the first starts at the master's left edge, later ones start at
        // the right edge of their left friend, and the last ends at the master's right edge. Of
        // three cells, 1 and 2 keep their stored right edges, so they must be right before the
        // next cell is calculated.
        if (e.Braders_n == 0) {
            const Element& left = c.at(e.left_friend);
            if (left.isBeam()) {
                e.Real_x_up = left.Real_x_down;
                e.X_up = left.X_down;
            } else if (left.subtyp == model::SubCellDivided) {
                e.Real_x_up = left.Real_x_up;
                e.X_up = left.X_up;
            }
            const Element& right = c.at(e.right_friend);
            if (right.isBeam()) {
                e.Real_x_down = right.Real_x_up;
                e.X_down = right.X_up;
            } else if (right.subtyp == model::SubCellDivided) {
                e.Real_x_down = right.Real_x_down;
                e.X_down = right.X_down;
            }
        } else if (e.Braders_n == 1) {
            e.Real_x_up = master.Real_x_up;
            e.X_up = master.X_up;
            if (e.Braders_count == 1) {
                e.Real_x_down = master.Real_x_down;
                e.X_down = master.X_down;
            }
        } else if (e.Braders_n < e.Braders_count) {
            const Element& left = c.at(e.left_friend);
            e.Real_x_up = left.Real_x_down;
            e.X_up = left.X_down;
        } else if (e.Braders_n == e.Braders_count) {
            const Element& left = c.at(e.left_friend);
            e.Real_x_up = left.Real_x_down;
            e.X_up = left.X_down;
            e.Real_x_down = master.Real_x_down;
            e.X_down = master.X_down;
        }
        // Must come before the row is stored, as the outline is built from these corner values.
        copyCornerValues(e, master);
        c.at(id) = e;
        // A box without area is still stored and outlined. Equal edges count as no area, and the
        // message does not raise FailedSteps.
        if ((e.Real_x_down <= e.Real_x_up || e.Real_y_down <= e.Real_y_up) && !quiet)
            ctx.log.error(ctx.text(QStringLiteral("Calc"), 1) + idText(id));
        Calc_Corners(c, id, ctx);
    } catch (const std::exception& ex) {
        ++ctx.FailedSteps;
        ctx.log.error(QStringLiteral("Error Calc_Cell ") + idText(id) + QStringLiteral(" - ") +
                      describe(ex));
    }
}

void Calc_beam(Construction& c, int32_t id, GeometryContext& ctx)
{
    try {
        // The slot keeps this profile after the call, and later readers of the beam slot see it
        // even when a following step fails.
        ctx.profileRecs[SlotBeam] = ctx.findProfile(c.at(id).Up_prof);
        const double W = ctx.profileRecs[SlotBeam].Dim_in;
        const double D = ctx.profileRecs[SlotBeam].Dim_out;
        Element e = c.at(id);
        // Against a cell the beam lies inside it and takes its edge on the
        // same side; against anything else it takes the facing edge.
        switch (e.subtyp) {
        // A null beam has no thickness: both computed edges fall on the design line.
        case model::SubBeamNullH:
            e.Real_y_up = e.Real_y_down = e.Y_up;
            break;
        case model::SubBeamNullV:
            e.Real_x_up = e.Real_x_down = e.X_up;
            break;
        // The profile is centred on the design line and Dim_out plays no part. With Y_up 500 and W
        // 60 the beam reaches from 470 to 530.
        case model::SubBeamH:
            e.Real_y_up = e.Y_up - W / 2;
            e.Real_y_down = e.Y_up + W / 2;
            break;
        case model::SubBeamV:
            e.Real_x_up = e.X_up - W / 2;
            e.Real_x_down = e.X_up + W / 2;
            break;
        // The beam is set off from the edge by D and then given its width. Below an edge at 0 with
        // D 10 and W 60 it reaches from 10 to 70.
        case model::SubBeamUpClose: {
            const Element& f = c.at(e.up_friend);
            e.Real_y_up = (f.isCell() ? f.Real_y_up : f.Real_y_down) + D;
            e.Real_y_down = e.Real_y_up + W;
            break;
        }
        // Mirrored, so the lower edge is found first: above an edge at 1000 with D 10 and W 60 it
        // is 990, and the upper edge is 930.
        case model::SubBeamDownClose: {
            const Element& f = c.at(e.Down_friend);
            e.Real_y_down = (f.isCell() ? f.Real_y_down : f.Real_y_up) - D;
            e.Real_y_up = e.Real_y_down - W;
            break;
        }
        case model::SubBeamLeftClose: {
            const Element& f = c.at(e.left_friend);
            e.Real_x_up = (f.isCell() ? f.Real_x_up : f.Real_x_down) + D;
            e.Real_x_down = e.Real_x_up + W;
            break;
        }
        case model::SubBeamRightClose: {
            const Element& f = c.at(e.right_friend);
            e.Real_x_down = (f.isCell() ? f.Real_x_down : f.Real_x_up) - D;
            e.Real_x_up = e.Real_x_down - W;
            break;
        }
        default:
            break;
        }
        // The switch set the edges across the beam; this sets its ends. An end that meets another
        // beam stops at that beam's near edge, one that meets a cell runs to the cell's outer
        // edge.
        if (e.isHorizontalBeam()) {
            const Element& left = c.at(e.left_friend);
            e.Real_x_up = left.isCell() ? left.Real_x_up : left.Real_x_down;
            const Element& right = c.at(e.right_friend);
            e.Real_x_down = right.isCell() ? right.Real_x_down : right.Real_x_up;
        } else if (e.isVerticalBeam()) {
            const Element& up = c.at(e.up_friend);
            e.Real_y_up = up.isCell() ? up.Real_y_up : up.Real_y_down;
            const Element& down = c.at(e.Down_friend);
            e.Real_y_down = down.isCell() ? down.Real_y_down : down.Real_y_up;
        }
        copyCornerValues(e, c.at(e.Master_Id));
        c.at(id) = e;
        Calc_Corners(c, id, ctx);
    } catch (const std::exception& ex) {
        ++ctx.FailedSteps;
        ctx.log.error(QStringLiteral("Error Calc_beam ") + idText(id) + QStringLiteral(" - ") +
                      describe(ex));
    }
}

}  // namespace vx::geometry
