/*
 * Shapes one corner of a module outline as a straight cut, an arc or a plain square. Each
 * operation turns a corner number from 9 to 12 into an index of m.corners and changes nothing for
 * other numbers; a cut or arc with a zero size removes the corner instead. Coordinates start at
 * the upper left, with y growing downwards. Cut and arc values are worked out in locals and stored
 * at the end, so a logged refusal leaves the corner as it was.
 */
#include "model/modul_corners.h"

#include <cmath>

namespace vx::model {

namespace {

int cornerIndex(int16_t n)
{
    switch (n) {
    case 9: return UpLeft;
    case 10: return UpRight;
    case 11: return DownLeft;
    case 12: return DownRight;
    default: return -1;
    }
}

}  // namespace

void Corner_Remove(ModuleShape& m, int16_t cornerNumber)
{
    const int i = cornerIndex(cornerNumber);
    if (i < 0)
        return;
    ModulCorner& c = m.corners[i];
    if (c.corner_typ == CornerSquare)
        return;
    // Slope, intercept, radius and angle keep their last values, so corner_typ decides whether
    // they mean anything.
    c.corner_typ = 0;
    c.x = c.y = c.rx = c.ry = 0;
}

namespace {

// The index of the corner a corner of x by y goes to; -1 when the number
// names no corner, or when a zero size removes the corner instead.
int cornerToAdd(ModuleShape& m, double x, double y, int16_t cornerNumber)
{
    const int i = cornerIndex(cornerNumber);
    if (i >= 0 && (x == 0 || y == 0)) {
        Corner_Remove(m, cornerNumber);
        return -1;
    }
    return i;
}

}  // namespace

void Cut_Corner_Add(ModuleShape& m, double x, double y, int16_t cornerNumber, EngineLog& log)
{
    const int i = cornerToAdd(m, x, y, cornerNumber);
    if (i < 0)
        return;
    const double W = m.width, H = m.height;
    double a = 0, b = 0;
    switch (i) {
    case UpLeft:
        a = -y / x;
        b = -a * x;
        break;
    case UpRight:
        a = y / x;
        b = -a * (W - x);
        break;
    case DownLeft:
        a = y / x;
        b = H - y;
        break;
    case DownRight:
        a = -y / x;
        // The line runs through both ends of the cut. With W 1000, H 800, x 200 and y 100, a is
        // -0.5 and b is 1200, which gives y 700 at the right side and 800 at x 800.
        b = H - y - W * a;
        break;
    }
    // Zero sizes are gone by now, but a tiny x can still push the slope past the range of a
    // double.
    if (!std::isfinite(a) || !std::isfinite(b)) {
        log.error(QStringLiteral(" Error Cut_Corner_Add: ") + QStringLiteral(" - ") +
                  QStringLiteral("Overflow"));
        return;
    }
    ModulCorner& c = m.corners[i];
    c.corner_typ = CornerCut;
    c.x = x;
    c.y = y;
    c.a = a;
    c.b = b;
    c.alpha = std::fabs(std::atan(-a));
}

void Arc_Corner_Add(ModuleShape& m, double x, double y, int16_t cornerNumber, EngineLog& log)
{
    const int i = cornerToAdd(m, x, y, cornerNumber);
    if (i < 0)
        return;
    static constexpr int horizontalNeighbour[4] = {UpRight, UpLeft, DownRight, DownLeft};
    static constexpr int verticalNeighbour[4] = {DownLeft, DownRight, UpLeft, UpRight};
    const ModulCorner& h = m.corners[horizontalNeighbour[i]];
    const ModulCorner& v = m.corners[verticalNeighbour[i]];
    // A shaped neighbour on the same side must leave room: on a width of 1000, beside a corner of
    // 600, 400 fits and 401 does not.
    if ((h.corner_typ != 0 && h.x + x > m.width) || (v.corner_typ != 0 && v.y + y > m.height)) {
        log.error(QStringLiteral(" Error Arc_Corner_Add: ") + QStringLiteral(" - "));
        return;
    }
    const double W = m.width, H = m.height;
    const double D = std::sqrt(x * x + y * y);
    const bool alongHorizontal = x >= y;
    // The arc passes through both end points and touches the longer side. For x 300 and y 100, D
    // squared is 100000 and r is 500; up left the centre is (300, 500), which lies 500 from both
    // (300, 0) and (0, 100).
    const double r = alongHorizontal ? (D / 2) * D / y : (D / 2) * D / x;
    double rx = 0, ry = 0;
    switch (i) {
    case UpLeft:
        rx = alongHorizontal ? x : r;
        ry = alongHorizontal ? r : y;
        break;
    case UpRight:
        rx = alongHorizontal ? W - x : W - r;
        ry = alongHorizontal ? r : y;
        break;
    case DownLeft:
        rx = alongHorizontal ? x : r;
        ry = alongHorizontal ? H - r : H - y;
        break;
    case DownRight:
        rx = alongHorizontal ? W - x : W - r;
        ry = alongHorizontal ? H - r : H - y;
        break;
    }
    ModulCorner& c = m.corners[i];
    c.corner_typ = CornerArc;
    c.x = x;
    c.y = y;
    c.rx = rx;
    c.ry = ry;
    c.r = r;
}

}  // namespace vx::model
