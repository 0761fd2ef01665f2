/*
 * Computes the outline of a cell's glass and describes outlines as text with an overall width and
 * height. Calc_Glass_Poligon shrinks the cell's box and shaped corners, lets Calc_poligon work out
 * the parts and keeps them in a GlassPoly. The two Fill functions bring a GlassPoly or a cell row
 * into the same Walk form, which outlineText turns into the text. The names, the walk and the
 * check for Null columns share one order of eight positions, so a change of order must be made in
 * all three.
 */
#include "geometry/glass_outline.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "geometry/cut_dimensions.h"
#include "geometry/outline_polygon.h"
#include "platform/vb/vb_number.h"

#include <cmath>

namespace vx::geometry {

using model::Element;

// A std::exception raised inside is logged and not passed on, so callers must test valid before
// they use the numbers, as Calc_m2 does.
GlassPoly Calc_Glass_Poligon(const model::Construction& c, int32_t cellId, GeometryContext& ctx)
{
    GlassPoly g;
    try {
        const Element& cell = c.at(cellId);
        auto half = [&cell, &ctx, cellId](const char* key) {
            return variableNumber(cell.Variables, QString::fromLatin1(key), cellId, ctx) / 2;
        };
        // Half of each clearance comes off at either side of the box: a dist_l_gl of 12 moves the
        // left and right edges by 6 each, and a width of 800 becomes 788.
        const double dh = half("dist_h_gl");
        const double dl = half("dist_l_gl");
        const double M = dl > dh ? dl : dh;
        g.Real_x_up = cell.Real_x_up + dl;
        g.Real_y_up = cell.Real_y_up + dh;
        g.Real_x_down = cell.Real_x_down - dl;
        g.Real_y_down = cell.Real_y_down - dh;
        for (int k = 0; k < 4; ++k) {
            const model::ModulCorner& mc = ctx.module.corners[k];
            const bool upper = k == model::UpLeft || k == model::UpRight;
            if (mc.corner_typ == model::CornerCut) {
                // Moving a slanted line by M at right angles to itself changes its intercept by M
                // / cos(alpha): 6 at 45 degrees gives about 8.49. Y grows downwards, so upper cuts
                // add the shift and lower cuts subtract it.
                const double shift = M / std::cos(mc.alpha);
                g.corner[k].b = cell.corner[k].b + (upper ? shift : -shift);
            } else if (mc.corner_typ == model::CornerArc) {
                // An arc moves inwards by losing M from its radius: 500 with M = 6 becomes 494.
                g.corner[k].r = cell.corner[k].r - M;
            }
        }
        const OutlinePoly p = Calc_poligon(outlineInputOf(g), ctx.module, ctx.log);
        const OutlineTaken taken = storeOutline(p, g);
        if (taken.corner)
            g.Shaped_flag = true;
        // A plain side sets only Outline_flag; Shaped_flag needs a corner part, and it is what
        // makes Calc_m2 count the glass as shaped.
        g.Outline_flag = taken.corner || taken.side;
        g.valid = true;
    } catch (const std::exception& ex) {
        ctx.log.error(QStringLiteral("Error Calc_Frame: ") + QStringLiteral(" - ") +
                      QString::fromStdString(ex.what()));
        // Drops the half-filled outline, which also puts valid back to false.
        g = GlassPoly{};
    }
    return g;
}

// The array index is the position number that outlineText uses to pick a name. Without a text
// source the eight names are empty and the measurements are still written.
OutlineTexts loadOutlineTexts(const LangTextFunction& langText)
{
    OutlineTexts names;
    for (int i = 0; i < 8; ++i)
        names[i] = langText ? langText(QStringLiteral("Main_form"), 82 + i) : QString();
    return names;
}

namespace {

// The outline walked counter-clockwise: each corner part from its point 2
// to its point 1, each side from its end 2 to its end 1.
struct WalkCorner {
    int16_t command;
    double x1, y1, x2, y2, r;
};
// The ends are y values for the left and right sides and x values for the down and up sides.
struct WalkSide {
    int16_t command;
    double end1, end2;
};
// Both Fill functions fill this by position, and the members share types, so swapping two of them
// would still compile and mix up the parts.
struct Walk {
    WalkCorner upLeft, downLeft, downRight, upRight;
    WalkSide left, down, right, up;
};

// stop: the first position not written (a value it needs is missing).
GeometryInfo outlineText(const Walk& w, const OutlineTexts& names, QChar sep, int stop = 8)
{
    GeometryInfo info;
    const QString mm = QStringLiteral(" mm");
    // Only the printed numbers are rounded to one decimal; L and H add up the unrounded runs.
    auto N = [sep](double x) { return vb::Str(vb::Round(x, 1), sep); };
    auto corner = [&](int index, const WalkCorner& k) {
        if (k.command == 0 || index >= stop)
            return;
        const double dx = k.x1 - k.x2;
        const double dy = k.y1 - k.y2;
        // Only runs to the right and downwards are added, as the way back would count the size
        // twice. A plain 1000 by 800 outline gives +800, +1000, -800 and -1000, so H is 800 and L
        // is 1000.
        if (dx > 0)
            info.L += dx;
        if (dy > 0)
            info.H += dy;
        if (!(dx == 0 && dy == 0)) {
            info.Text += names[index] + u':' + N(dx) + mm + u';' + N(dy) + mm + u';';
            if (k.command == 2) {
                info.Text += QStringLiteral("R=") + N(k.r) + mm + u';';
            } else if (dx != 0 && dy != 0) {
                // The angle is measured from the vertical and printed without sign in whole
                // degrees: dx = 50 and dy = 100 give 27. The test above keeps dy = 0 out of the
                // division.
                const double angle = std::fabs(vb::Round(std::atan(dx / dy) * 180 / kPi, 0));
                info.Text += vb::Str(angle, sep) + QStringLiteral("°;");
            }
        }
        // A present corner with no extent still ends its line, so it leaves an empty line in the
        // text.
        info.Text += QStringLiteral("\r\n");
    };
    auto side = [&](int index, const WalkSide& s, bool vertical) {
        if (s.command == 0 || index >= stop)
            return;
        const double v = s.end1 - s.end2;
        if (v > 0)
            (vertical ? info.H : info.L) += v;
        if (v != 0) {
            info.Text += names[index] + u':';
            if (vertical)
                info.Text += QStringLiteral("0") + mm + u';' + N(v) + mm + u';';
            else
                info.Text += N(v) + mm + u';' + QStringLiteral("0") + mm + u';';
        }
        info.Text += QStringLiteral("\r\n");
    };
    corner(0, w.upLeft);
    side(1, w.left, true);
    corner(2, w.downLeft);
    side(3, w.down, false);
    corner(4, w.downRight);
    side(5, w.right, true);
    corner(6, w.upRight);
    side(7, w.up, false);
    return info;
}

// A template because glass corners and element corners are different types with the same member
// names. The result lists x1, y1, x2, y2, unlike OutlineCorner, which keeps both x values first.
template <typename Corner>
WalkCorner walkCorner(const Corner& k, double r)
{
    return {k.command, k.x1, k.y1, k.x2, k.y2, r};
}

}  // namespace

GeometryInfo Fill_Glazing_Geometry(const GlassPoly& g, const OutlineTexts& names, QChar sep)
{
    using model::DownLeft;
    using model::DownRight;
    using model::UpLeft;
    using model::UpRight;
    const Walk w{walkCorner(g.corner[UpLeft], g.corner[UpLeft].r),
                 walkCorner(g.corner[DownLeft], g.corner[DownLeft].r),
                 walkCorner(g.corner[DownRight], g.corner[DownRight].r),
                 walkCorner(g.corner[UpRight], g.corner[UpRight].r),
                 {g.Left_command, g.Left_Y1, g.Left_Y2},
                 {g.Down_command, g.Down_X1, g.Down_X2},
                 {g.Right_command, g.Right_Y1, g.Right_Y2},
                 {g.Up_command, g.Up_X1, g.Up_X2}};
    return outlineText(w, names, sep);
}

GeometryInfo Fill_Cell_Geometry(const model::Construction& c, int32_t cellId,
                                const OutlineTexts& names, GeometryContext& ctx, QChar decimalSeparator)
{
    const Element* e = c.find(cellId);
    // An unknown cell is logged and gives an empty text with zero sizes.
    if (!e) {
        ctx.log.error(QStringLiteral("Error  Fill_Cell_Geometry") + QStringLiteral("No current record"));
        return {};
    }
    using model::DownLeft;
    using model::DownRight;
    using model::UpLeft;
    using model::UpRight;
    const Walk w{walkCorner(e->corner[UpLeft], e->corner[UpLeft].r),
                 walkCorner(e->corner[DownLeft], e->corner[DownLeft].r),
                 walkCorner(e->corner[DownRight], e->corner[DownRight].r),
                 walkCorner(e->corner[UpRight], e->corner[UpRight].r),
                 {e->Left_command, e->Left_Y1, e->Left_Y2},
                 {e->Down_command, e->Down_X1, e->Down_X2},
                 {e->Right_command, e->Right_Y1, e->Right_Y2},
                 {e->Up_command, e->Up_X1, e->Up_X2}};
    // A present position with a coordinate that was Null ends the text
    // there: its run would be measured from 0.
    int stop = 8;
    if (!e->nullNumbers.isEmpty()) {
        // Sides name two columns and corners five, the fifth being the radius. The unused entries
        // are null pointers, which end the inner loop below.
        const struct {
            int16_t command;
            const char* columns[5];
        } walk[8] = {
            {w.upLeft.command, {"Up_left_x1", "Up_left_x2", "Up_left_y1", "Up_left_y2", "Up_left_r"}},
            {w.left.command, {"Left_Y1", "Left_Y2"}},
            {w.downLeft.command, {"Down_left_x1", "Down_left_x2", "Down_left_y1", "Down_left_y2", "Down_left_r"}},
            {w.down.command, {"Down_X1", "Down_X2"}},
            {w.downRight.command, {"Down_right_x1", "Down_right_x2", "Down_right_y1", "Down_right_y2", "Down_right_r"}},
            {w.right.command, {"Right_Y1", "Right_Y2"}},
            {w.upRight.command, {"Up_right_x1", "Up_right_x2", "Up_right_y1", "Up_right_y2", "Up_right_r"}},
            {w.up.command, {"Up_X1", "Up_X2"}},
        };
        // Absent parts are skipped, so a Null in their columns does no harm. The search ends at
        // the first present part with a Null: if that is the down side, stop is 3 and only
        // positions 0 to 2 are written.
        for (int i = 0; i < 8 && stop == 8; ++i) {
            if (walk[i].command == 0)
                continue;
            // The radius counts for an arc only.
            const int used = walk[i].columns[4] && walk[i].command != 2 ? 4 : 5;
            for (int j = 0; j < used && walk[i].columns[j]; ++j)
                if (e->nullNumbers.contains(QLatin1String(walk[i].columns[j])))
                    stop = i;
        }
        // The shortened text is still returned, and its L and H cover only the positions before
        // the stop.
        if (stop < 8)
            ctx.log.error(QStringLiteral("Error  Fill_Cell_Geometry") + nullNumbersText(*e));
    }
    return outlineText(w, names, decimalSeparator.isNull() ? ctx.decimalSeparator : decimalSeparator, stop);
}

}  // namespace vx::geometry
