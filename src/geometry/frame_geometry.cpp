/*
 * Places a frame or wing and its inner cell inside the parent cell, using profile sizes, distance
 * formulas and, for frames, sill allowances. Calc_Frame works out both rows on copies, stores
 * them, has their outlines calculated and finally puts the selected sill on the frame's edge. The
 * sills come from the shared ctx.ExtRecs, so GetExtentionCorrections has to fill that list for the
 * same frame beforehand. The frame slot of the shared profile records is overwritten along the
 * way.
 */
#include "geometry/frame_geometry.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "geometry/element_geometry.h"
#include "geometry/vb_math.h"
#include "model/addon_records.h"
#include "platform/vb/vb_number.h"
#include "formula/formula.h"

#include <cmath>

namespace vx::geometry {

using model::Construction;
using model::Element;

namespace {

// The allowance sides, in the order of the sill directions' meaning.
enum Side { Top, Left, Right, Bottom };

void Calc_Extentions(Construction& c, int32_t id, int16_t index, GeometryContext& ctx)
{
    Element e = c.at(id);
    // Wings have no sill to place, and neither has a frame with an empty list. The side
    // coordinates used below belong to the outline, so this runs after Calc_Corners has refreshed
    // them.
    if (e.subtyp == model::SubFrame && !ctx.ExtRecs.isEmpty()) {
        if (index < 0 || index >= ctx.ExtRecs.size())
            throw VbRuntimeError(QStringLiteral("Subscript out of range"));
        ExtRec& r = ctx.ExtRecs[index];
        auto W = [](double v) { return vb::CLng(v); };
        // The sill's line along a horizontal side (at y) or a vertical one (at x).
        auto horizontal = [&](double x1, double x2, double y) {
            r.X1 = W(x1);
            r.X2 = W(x2);
            r.Y1 = r.Y2 = W(y);
            // Taken from the converted ends, so the length agrees with the stored coordinates:
            // ends 100 and 900 give 800, in either order.
            r.Length = std::abs(r.X1 - r.X2);
        };
        auto vertical = [&](double x, double y1, double y2) {
            r.X1 = r.X2 = W(x);
            r.Y1 = W(y1);
            r.Y2 = W(y2);
            r.Length = std::abs(r.Y1 - r.Y2);
        };
        // Directions 1 to 4 are bottom, right, top and left. Another value moves nothing, and the
        // coordinates the record already holds are written back.
        switch (r.Direction) {
        case 1: horizontal(e.Down_X1, e.Down_X2, e.Real_y_down); break;
        case 2: vertical(e.Real_x_down, e.Right_Y1, e.Right_Y2); break;
        case 3: horizontal(e.Up_X1, e.Up_X2, e.Real_y_up); break;
        case 4: vertical(e.Real_x_up, e.Left_Y1, e.Left_Y2); break;
        default: break;
        }
        // Written under the sill's own index, which differs from its place in the list when the
        // stored indexes have gaps.
        model::writeSillCoordinates(e.exNodes, r.Ix.toInt(), r.X1, r.X2, r.Y1, r.Y2, r.Length);
    }
    c.at(id) = e;
}

}  // namespace

double elementDistance(const QString& variables, const QString& key, GeometryContext& ctx)
{
    QString text = common::VarGet(key, variables);
    // A missing or blank distance is 0 without going through the formula, so it leaves no formula
    // messages in the log.
    if (text.trimmed().isEmpty())
        return 0;
    pricing::FormulaMessages messages;
    const double value = pricing::Formula(text, pricing::Formula_Vars{}, ctx.decimalSeparator,
                                          &messages);
    for (const auto& m : messages) {
        const pricing::FormulaLogLine line = pricing::formulaLogLine(
            m, [&ctx](const QString& form, int id) { return ctx.text(form, id); });
        ctx.log.message(line.text, line.code);
    }
    return common::ValNum(QVariant(value));
}

void Calc_Frame(Construction& c, int32_t id, int16_t index, GeometryContext& ctx)
{
    try {
        Element inner = c.at(id + 1);
        Element e = c.at(id);
        const Element parent = c.at(e.Master_Id);
        const bool frame = e.subtyp == model::SubFrame;

        double allowance[4] = {0, 0, 0, 0};
        if (frame && !ctx.ExtRecs.isEmpty()) {
            // An index outside a filled list is refused here, before a row is stored. With an
            // empty list the index is not looked at and the allowances stay 0.
            if (index < 0 || index >= ctx.ExtRecs.size())
                throw VbRuntimeError(QStringLiteral("Subscript out of range"));
            // The sills from 0 up to and including index count, and those on one side add up: two
            // bottom sills of 30 and 20 shorten the frame by 50 there.
            for (int k = 0; k <= index; ++k) {
                const ExtRec& r = ctx.ExtRecs[k];
                switch (r.Direction) {
                case 1: allowance[Bottom] += r.Dist; break;
                case 2: allowance[Right] += r.Dist; break;
                case 3: allowance[Top] += r.Dist; break;
                case 4: allowance[Left] += r.Dist; break;
                default: break;
                }
            }
        }

        // The design box passes unchanged from the parent to both rows; profiles and distances
        // move only the computed edges.
        e.X_up = inner.X_up = parent.X_up;
        e.Y_up = inner.Y_up = parent.Y_up;
        e.X_down = inner.X_down = parent.X_down;
        e.Y_down = inner.Y_down = parent.Y_down;

        // One slot serves the sides and corners in turn, so the sizes are used through the
        // returned copy. After a complete run the slot holds the down-right corner's profile.
        auto profile = [&ctx](const QString& code) {
            ctx.profileRecs[SlotFrame] = ctx.findProfile(code);
            return ctx.profileRecs[SlotFrame];
        };

        ProfileRec p = profile(e.Up_prof);
        const double distU = elementDistance(e.Variables, QStringLiteral("dist_u"), ctx);
        // With the parent edge at 100, a distance of 5, Dim_out 10, Dim_in 50 and an allowance of
        // 30, a frame starts at 100 - 5 - 10 + 30 = 115 and its inner cell at 175. A wing leaves
        // out Dim_out and the allowance: 95 and 155.
        e.Real_y_up = parent.Real_y_up - distU;
        if (frame)
            e.Real_y_up = e.Real_y_up - p.Dim_out + allowance[Top];
        inner.Real_y_up = e.Real_y_up + (p.Dim_out + p.Dim_in);

        p = profile(e.Left_prof);
        const double distL = elementDistance(e.Variables, QStringLiteral("dist_l"), ctx);
        e.Real_x_up = parent.Real_x_up - distL;
        if (frame)
            e.Real_x_up = e.Real_x_up - p.Dim_out + allowance[Left];
        inner.Real_x_up = e.Real_x_up + (p.Dim_out + p.Dim_in);

        p = profile(e.Right_prof);
        const double distR = elementDistance(e.Variables, QStringLiteral("dist_r"), ctx);
        // The far sides use the opposite signs: from 1000 with the same numbers a frame ends at
        // 1000 + 5 + 10 - 30 = 985 and its inner cell at 925.
        e.Real_x_down = parent.Real_x_down + distR;
        if (frame)
            e.Real_x_down = e.Real_x_down + p.Dim_out - allowance[Right];
        inner.Real_x_down = e.Real_x_down - (p.Dim_out + p.Dim_in);

        p = profile(e.Down_prof);
        const double distB = elementDistance(e.Variables, QStringLiteral("dist_b"), ctx);
        e.Real_y_down = parent.Real_y_down + distB;
        if (frame)
            e.Real_y_down = e.Real_y_down + p.Dim_out - allowance[Bottom];
        inner.Real_y_down = e.Real_y_down - (p.Dim_out + p.Dim_in);

        // Corner pieces follow the distance of the upper or lower side, not that of the left or
        // right one. The codes are references into e, which outlives the loop.
        struct {
            int corner;
            const QString& code;
            double dist;
            double sign;  // upper bevels move outwards by lowering their intercept
        } corners[] = {
            {model::UpLeft, e.corner[model::UpLeft].prof, distU, -1},
            {model::UpRight, e.corner[model::UpRight].prof, distU, -1},
            {model::DownLeft, e.corner[model::DownLeft].prof, distB, 1},
            {model::DownRight, e.corner[model::DownRight].prof, distB, 1},
        };
        for (const auto& k : corners) {
            p = profile(k.code);
            const model::ModulCorner& mc = ctx.module.corners[k.corner];
            const double o = k.dist + (frame ? p.Dim_out : 0);
            const double w = p.Dim_out + p.Dim_in;
            // The module decides the kind of corner, not the row. For a corner that is neither cut
            // nor arc, b and r keep their values in both rows.
            if (mc.corner_typ == model::CornerCut) {
                // Moving a sloped line by o at right angles shifts its intercept by o /
                // cos(alpha). With o 10, w 60 and a cosine of 0.5, an upper bevel goes from b to b
                // - 20, and the inner cell's to b - 20 + 120 = b + 100.
                const double cosine = std::cos(mc.alpha);
                e.corner[k.corner].b = parent.corner[k.corner].b + k.sign * vbDivide(o, cosine);
                inner.corner[k.corner].b = e.corner[k.corner].b - k.sign * vbDivide(w, cosine);
            } else if (mc.corner_typ == model::CornerArc) {
                // The arc's radius grows with the outward offset and shrinks by the profile width:
                // 300 with o 10 and w 60 gives 310 outside and 250 inside.
                e.corner[k.corner].r = parent.corner[k.corner].r + o;
                inner.corner[k.corner].r = e.corner[k.corner].r - w;
            }
        }

        // Both rows must be stored before the outlines, which are calculated from the construction
        // and not from these copies.
        c.at(id + 1) = inner;
        c.at(id) = e;
        Calc_Corners(c, id, ctx);
        Calc_Corners(c, id + 1, ctx);
        Calc_Extentions(c, id, index, ctx);
    } catch (const std::exception& ex) {
        ctx.log.error(QStringLiteral("Error Calc_Frame: ") + QStringLiteral(" - ") +
                      QString::fromStdString(ex.what()));
        ++ctx.FailedSteps;  // the frame and its inner cell kept their old boxes
    }
}

int32_t GetExtentionList(const QString& text, int32_t frameId, QList<ExtRec>& list,
                         model::EngineLog& log)
{
    int32_t result = 0;
    try {
        // Cleared first, so sills of an earlier frame cannot stay in the list. If a record fails
        // later, the ones already appended remain and the result is 0.
        list.clear();
        // Every present index, a gap in stored data passed over; Ix keeps
        // the sill's own index for the keys written back.
        for (const model::SillRecord& s : model::readSills(text)) {
            ExtRec r;
            r.Frame_Id = frameId;
            r.Ix = model::addonIndex(s.Index);
            r.Sill_Id = s.Code;
            r.Dist = vb::CLng(s.Dist);  // a width out of range fails the frame
            r.Direction = s.Direction;
            r.Show = s.Show;
            r.X1 = s.X1;
            r.X2 = s.X2;
            r.Y1 = s.Y1;
            r.Y2 = s.Y2;
            r.Length = s.Length;
            list.append(r);
        }
        result = list.isEmpty() ? 0 : int32_t(list.size() - 1);
    } catch (const std::exception& ex) {
        log.error(QStringLiteral("GetExtentionCorrections: ") + QStringLiteral(" - ") +
                  QString::fromStdString(ex.what()));
    }
    return result;
}

int32_t GetExtentionCorrections(const QString& text, int32_t frameId, GeometryContext& ctx)
{
    // GetExtentionList catches its own exceptions and returns 0, which is also the answer for one
    // sill, so a grown error count is what shows the failure here.
    const int errors = ctx.log.ErrorCount;
    const int32_t last = GetExtentionList(text, frameId, ctx.ExtRecs, ctx.log);
    if (ctx.log.ErrorCount != errors)
        ++ctx.FailedSteps;  // a sill list read only in part places the frame wrongly
    return last;
}

}  // namespace vx::geometry
