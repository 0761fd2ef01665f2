/*
 * Cuts a rectangle to the shape of a module with straight or arc corners. Calc_poligon starts from
 * the full box and, one corner after the other, computes where the corner's line or arc crosses
 * the lines of the box's four sides. The pair of crossings that falls on the box decides which
 * segment replaces the corner, how far the neighbouring sides are trimmed and which sides vanish.
 * Arcs also get their angles from Calc_Ang. Overlapping bevels are joined only after the corner
 * loop, because that step needs both finished segments. y grows downwards throughout, so an upper
 * edge has the smaller value.
 */
#include "geometry/outline_polygon.h"

#include "geometry/vb_math.h"
#include "platform/vb/vb_number.h"

#include <cmath>
#include <optional>

namespace vx::geometry {

using model::DownLeft;
using model::DownRight;
using model::UpLeft;
using model::UpRight;

bool Point_In(double value, double low, double high)
{
    // Rounding lets a crossing that misses an edge by floating-point noise still count as on it:
    // with low 10 a value of 9.996 becomes 10 and is inside, while 9.99 stays outside.
    const double v = vb::Round(value, 2);
    return !(v < vb::Round(low, 2) || v > vb::Round(high, 2));
}

double Calc_Distance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// Each point is first reduced to an angle between 0 and pi/2 from the horizontal through the
// centre, then mirrored into the quadrant. With centre (100, 100) and quadrant 2, the point (0,
// 100) gives 0 and becomes pi, and (100, 0) gives pi/2 and stays there, so the result is (pi/2,
// pi).
ArcAngles Calc_Ang(double ax, double ay, double cx, double cy, double bx, double by,
                   int16_t quadrant)
{
    auto base = [&](double x, double y) {
        const double dx = x - cx;
        // A point straight above or below the centre would divide by zero or by mere noise, so a
        // dx that rounds to 0 is taken as a right angle.
        if (vb::Round(dx, 2) == 0)
            return kPi / 2;
        return std::atan(std::fabs((cy - y) / dx));
    };
    auto fold = [&](double t) {
        switch (quadrant) {
        case 1: return t;
        case 2: return kPi - t;
        case 3: return t + kPi;
        case 4: return kTwoPi - t;
        default: return 0.0;
        }
    };
    const double angleB = fold(base(bx, by));
    const double angleA = fold(base(ax, ay));
    return {std::min(angleA, angleB), std::max(angleA, angleB)};
}

namespace {

// The four crossing values of a corner's curve with the rectangle's side lines.
struct Crossings {
    // yL and yR are y values on the lines x = x1 and x = x2; xT and xB are x values on y = y1 and
    // y = y2. They may lie outside the box, which Calc_poligon tests.
    double yL = 0, yR = 0, xT = 0, xB = 0;
};

// Half the chord that a circle of radius r cuts from a line at distance d from its centre. The
// sign of d drops out in the square, so callers pass a plain difference.
double s(double r, double d) { return std::sqrt(std::fabs(vb::Round(r * r - d * d, 2))); }

Crossings arcCrossings(int corner, double x1, double y1, double x2, double y2, double rx,
                       double ry, double r, const model::ModuleShape& m)
{
    // farX and farY lie beyond the module's right and lower edges and serve there as -200 does at
    // the left and top: they mark a side line for which this corner's arc gives no crossing.
    const double farX = double(checkedAdd32(m.width, 200));
    const double farY = double(checkedAdd32(m.height, 200));
    Crossings c;
    switch (corner) {
    // A crossing is computed only when the side line lies on the corner's side of the arc's
    // centre. For rx = ry = r = 100 and a box from (0, 0) to (500, 300), yL and xT are 100, while
    // yR and xB are -200 because 500 and 300 lie past the centre.
    case UpLeft:
        c.yL = x1 <= rx ? ry - s(r, rx - x1) : -200;
        c.yR = x2 <= rx ? ry - s(r, rx - x2) : -200;
        c.xT = y1 <= ry ? rx - s(r, ry - y1) : -200;
        c.xB = y2 <= ry ? rx - s(r, ry - y2) : -200;
        break;
    case UpRight:
        c.yL = x1 > rx ? ry - s(r, rx - x1) : -200;
        c.yR = x2 > rx ? ry - s(r, rx - x2) : -200;
        c.xT = y1 < ry ? rx + s(r, ry - y1) : farX;
        c.xB = y2 < ry ? rx + s(r, ry - y2) : farX;
        break;
    case DownRight:
        c.yL = x1 > rx ? ry + s(r, rx - x1) : farY;
        c.yR = x2 > rx ? ry + s(r, rx - x2) : farY;
        c.xT = y1 > ry ? rx + s(r, ry - y1) : farX;
        c.xB = y2 > ry ? rx + s(r, ry - y2) : farX;
        break;
    case DownLeft:
        c.yL = x1 < rx ? ry + s(r, rx - x1) : farY;
        c.yR = x2 < rx ? ry + s(r, rx - x2) : farY;
        c.xT = y1 > ry ? rx - s(r, ry - y1) : -200;
        c.xB = y2 > ry ? rx - s(r, ry - y2) : -200;
        break;
    }
    // Calc_poligon compares the lower corners without rounding, so their crossings are rounded
    // here; those of the upper arcs are rounded by Point_In when tested.
    if (corner == DownRight || corner == DownLeft) {
        c.yL = vb::Round(c.yL, 2);
        c.yR = vb::Round(c.yR, 2);
        c.xT = vb::Round(c.xT, 2);
        c.xB = vb::Round(c.xB, 2);
    }
    return c;
}

// The ends run clockwise round the box as drawn, for each corner alike. The overlap tests at the
// end of Calc_poligon rely on this direction.
struct Segment {
    double x1, y1, x2, y2;
};

}  // namespace

OutlinePoly Calc_poligon(const OutlineInput& in, const model::ModuleShape& module,
                         model::EngineLog& log)
{
    OutlinePoly p;
    const double x1 = in.X_up, y1 = in.Y_up, x2 = in.X_down, y2 = in.Y_down;
    p.Up_x_left = p.Down_x_left = x1;
    p.Up_x_right = p.Down_x_right = x2;
    p.Left_y_up = p.Right_y_up = y1;
    p.Left_y_down = p.Right_y_down = y2;
    try {
        // The order counts when cuts are large, because a later corner overwrites a side end
        // without comparing: up-left may set Right_y_up, and up-right then replaces it. Present
        // flags are only ever cleared here, so a side lost to one corner stays lost.
        static constexpr int order[4] = {UpLeft, UpRight, DownRight, DownLeft};
        for (int corner : order) {
            const model::ModulCorner& mc = module.corners[corner];
            const bool bevel = mc.corner_typ == model::CornerCut;
            const bool arc = mc.corner_typ == model::CornerArc;
            if (!bevel && !arc)
                continue;
            Crossings c;
            if (bevel) {
                // A bevel is the line y = a * x + b. With a = -1 and b = 100 on a box starting at
                // (0, 0), yL is 100 and xT is (0 - 100) / -1 = 100, so the cut runs from (0, 100)
                // to (100, 0).
                const double a = mc.a, b = in.b[corner];
                c.yL = a * x1 + b;
                c.yR = a * x2 + b;
                // A slope of 0 fails here and leaves the whole try block: corners not yet handled
                // stay uncut and overlapping bevels are not joined.
                c.xT = vbDivide(y1 - b, a);
                c.xB = vbDivide(y2 - b, a);
            } else {
                c = arcCrossings(corner, x1, y1, x2, y2, mc.rx, mc.ry, in.r[corner], module);
                if (corner == UpLeft && !(c.yL > y1 && c.xT > x1))
                    continue;  // the arc does not reach into this rectangle's corner
            }
            // Up-right cuts and up-left arcs are tested against rounded bounds, the others against
            // exact ones, so a tiny miss can count as a hit for the former and not for the latter.
            const bool rounded = corner == UpRight || (corner == UpLeft && arc);
            auto inX = [&](double v) { return rounded ? Point_In(v, x1, x2) : (x1 <= v && v <= x2); };
            auto inY = [&](double v) { return rounded ? Point_In(v, y1, y2) : (y1 <= v && v <= y2); };

            CornerItem* item = nullptr;
            bool* cut = nullptr;
            int16_t quadrant = 0;
            std::optional<Segment> seg;
            switch (corner) {
            case UpLeft:
                item = &p.Up_left;
                cut = &p.Up_left_cut;
                quadrant = 2;
                // The branches cover a cut from left to top, from bottom to top with the left side
                // gone, from left to right with the upper side gone, and from bottom to right with
                // both gone. The first that fits wins, so a bevel exactly through the lower left
                // corner keeps a left side of zero length.
                if (inY(c.yL) && inX(c.xT)) {
                    seg = Segment{x1, c.yL, c.xT, y1};
                    p.Left_y_up = c.yL;
                    p.Up_x_left = c.xT;
                } else if (inX(c.xB) && inX(c.xT) && (arc || c.xB > x1)) {
                    seg = Segment{c.xB, y2, c.xT, y1};
                    p.Up_x_left = c.xT;
                    p.Down_x_left = c.xB;
                    p.Left_present = false;
                } else if (inY(c.yL) && inY(c.yR)) {
                    seg = Segment{x1, c.yL, x2, c.yR};
                    p.Left_y_up = c.yL;
                    p.Right_y_up = c.yR;
                    p.Up_present = false;
                } else if (inX(c.xB) && inY(c.yR)) {
                    seg = Segment{c.xB, y2, x2, c.yR};
                    p.Down_x_left = c.xB;
                    p.Right_y_up = c.yR;
                    p.Left_present = p.Up_present = false;
                } else if (c.xB > x2) {
                    p.Left_present = p.Up_present = p.Right_present = p.Down_present = false;
                }
                break;
            case UpRight:
                item = &p.Up_right;
                cut = &p.Up_right_cut;
                quadrant = 1;
                if (inX(c.xT) && inY(c.yR)) {
                    seg = Segment{c.xT, y1, x2, c.yR};
                    p.Up_x_right = c.xT;
                    p.Right_y_up = c.yR;
                } else if (inX(c.xT) && inX(c.xB)) {
                    seg = Segment{c.xT, y1, c.xB, y2};
                    p.Up_x_right = c.xT;
                    p.Down_x_right = c.xB;
                    p.Right_present = false;
                } else if (inY(c.yL) && inY(c.yR)) {
                    seg = Segment{x1, c.yL, x2, c.yR};
                    p.Left_y_up = c.yL;
                    p.Right_y_up = c.yR;
                    p.Up_present = false;
                } else if (inY(c.yL) && inX(c.xB)) {
                    seg = Segment{x1, c.yL, c.xB, y2};
                    p.Left_y_up = c.yL;
                    p.Down_x_right = c.xB;
                    p.Up_present = p.Right_present = false;
                } else if (c.xB < x1) {
                    p.Left_present = p.Up_present = p.Right_present = p.Down_present = false;
                }
                break;
            case DownRight:
                item = &p.Down_right;
                cut = &p.Down_right_cut;
                quadrant = 4;
                if (inY(c.yR) && inX(c.xB)) {
                    seg = Segment{x2, c.yR, c.xB, y2};
                    p.Right_y_down = c.yR;
                    p.Down_x_right = c.xB;
                } else if (inX(c.xT) && inX(c.xB)) {
                    seg = Segment{c.xT, y1, c.xB, y2};
                    p.Up_x_right = c.xT;
                    p.Down_x_right = c.xB;
                    p.Right_present = false;
                } else if (inY(c.yR) && inY(c.yL)) {
                    seg = Segment{x2, c.yR, x1, c.yL};
                    p.Right_y_down = c.yR;
                    p.Left_y_down = c.yL;
                    p.Down_present = false;
                } else if (inX(c.xT) && inY(c.yL)) {
                    seg = Segment{c.xT, y1, x1, c.yL};
                    p.Up_x_right = c.xT;
                    p.Left_y_down = c.yL;
                    p.Right_present = p.Down_present = false;
                } else if (bevel ? c.xT < x1 : c.xT < x2) {
                    p.Left_present = p.Up_present = p.Right_present = p.Down_present = false;
                }
                break;
            case DownLeft:
                item = &p.Down_left;
                cut = &p.Down_left_cut;
                quadrant = 3;
                if (inX(c.xB) && inY(c.yL)) {
                    seg = Segment{c.xB, y2, x1, c.yL};
                    p.Down_x_left = c.xB;
                    p.Left_y_down = c.yL;
                } else if (inX(c.xB) && inX(c.xT)) {
                    seg = Segment{c.xB, y2, c.xT, y1};
                    p.Up_x_left = c.xT;
                    p.Down_x_left = c.xB;
                    p.Left_present = false;
                } else if (inY(c.yR) && inY(c.yL)) {
                    seg = Segment{x2, c.yR, x1, c.yL};
                    p.Right_y_down = c.yR;
                    p.Left_y_down = c.yL;
                    p.Down_present = false;
                } else if (inY(c.yR) && inX(c.xT)) {
                    seg = Segment{x2, c.yR, c.xT, y1};
                    p.Up_x_left = c.xT;
                    p.Right_y_down = c.yR;
                    p.Left_present = p.Down_present = false;
                } else if (c.xT > x2) {
                    p.Left_present = p.Up_present = p.Right_present = p.Down_present = false;
                }
                break;
            }
            // Without a segment the corner item keeps Command 0, although the branch above may
            // have cleared all four sides.
            if (!seg)
                continue;
            item->X1 = seg->x1;
            item->Y1 = seg->y1;
            item->X2 = seg->x2;
            item->Y2 = seg->y2;
            *cut = true;
            if (bevel) {
                item->Command = 1;
            } else {
                item->Command = 2;
                // Calc_Ang orders the angles by size, so Alpha1 need not belong to X1, Y1: an
                // up-left arc that starts on the left side has its larger angle there.
                ArcAngles ang = Calc_Ang(seg->x1, seg->y1, mc.rx, mc.ry, seg->x2, seg->y2, quadrant);
                item->Alpha1 = ang.first;
                item->Alpha2 = ang.second;
            }
        }

        // Two straight cuts overlapping along the side between them meet at
        // the crossing of their lines, rounded to whole millimetres.
        const auto& mc = module.corners;
        // For y = -x + 100 up-left and y = x - 50 up-right, X is (-50 - 100) / (-1 - 1) = 75 and y
        // is -75 + 100 = 25.
        auto meet = [&](int first, int second, double& x, double& y) {
            const double X = double(vb::CLng(
                vbDivide(in.b[second] - in.b[first], mc[first].a - mc[second].a)));
            x = X;
            y = double(vb::CLng(mc[first].a * X + in.b[first]));
        };
        double X = 0, Y = 0;
        // Up_left ends on the upper line where Up_right starts, so an end beyond the start means
        // overlap: 100 > 50 for the lines above with y1 = 0. Only the corner items are moved;
        // Up_x_left and Up_x_right stay crossed, which storeOutline turns into side command 3.
        if (p.Up_left.Command == 1 && p.Up_right.Command == 1 && p.Up_left.X2 > p.Up_right.X1) {
            meet(UpLeft, UpRight, X, Y);
            p.Up_left.X2 = p.Up_right.X1 = X;
            p.Up_left.Y2 = p.Up_right.Y1 = Y;
        }
        if (p.Up_left.Command == 1 && p.Down_left.Command == 1 && p.Up_left.Y1 > p.Down_left.Y2) {
            meet(UpLeft, DownLeft, X, Y);
            p.Up_left.X1 = p.Down_left.X2 = X;
            p.Up_left.Y1 = p.Down_left.Y2 = Y;
        }
        if (p.Down_right.Command == 1 && p.Down_left.Command == 1 &&
            p.Down_right.X2 < p.Down_left.X1) {
            meet(DownRight, DownLeft, X, Y);
            p.Down_right.X2 = p.Down_left.X1 = X;
            p.Down_right.Y2 = p.Down_left.Y1 = Y;
        }
        if (p.Down_right.Command == 1 && p.Up_right.Command == 1 &&
            p.Down_right.Y1 < p.Up_right.Y2) {
            meet(DownRight, UpRight, X, Y);
            p.Down_right.X1 = p.Up_right.X2 = X;
            p.Down_right.Y1 = p.Up_right.Y2 = Y;
        }
    } catch (const VbRuntimeError& e) {
        log.error(QStringLiteral("Error Calc_poligon  - ") + e.description());
    } catch (const vb::OverflowError&) {
        log.error(QStringLiteral("Error Calc_poligon  - ") + QStringLiteral("Overflow"));
    }
    return p;
}

}  // namespace vx::geometry
