/*
 * Turns the opening code and handle keys in a wing's Variables into strokes, and puts strokes on a
 * screen target or into a DXF export. A code picks one or more drawers, which work out their lines
 * from the inner cell's box and side end points and touch no target. Real_x_up and Real_y_up are a
 * box's left and top, Real_x_down and Real_y_down its right and bottom. End points run clockwise:
 * Up goes left to right, Down right to left, Left bottom to top. The line and arc routines throw
 * on a missing target; Visu_Opening and Visu_Handle catch and log that.
 */
#include "drawing/opening_symbols.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "drawing/dxf_writer.h"
#include "platform/vb/vb_number.h"

#include <QVariant>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace vx::drawing {

using model::Element;

namespace {

// The angles as the former program wrote them.
constexpr double kPi = 3.14159265;
// Three times kPi; half of it, 4.712388975, points straight down and bounds the half circles in
// handleMark.
constexpr double kThreePi = 9.42477795;
// In module millimetres, like kGripLength: a whole mark is 13 + 90 + 13 = 116 long and 26 wide.
constexpr double kHandleRadius = 13;
constexpr double kGripLength = 90;

// Radius and angles are zeroed because SymbolStroke's defaulted == compares all fields, so two
// equal lines must not differ in unused ones.
SymbolStroke line(double x1, double y1, double x2, double y2)
{
    return SymbolStroke{SymbolStroke::Line, x1, y1, x2, y2, 0, 0, 0};
}

SymbolStroke arc(double cx, double cy, double r, double start, double end)
{
    return SymbolStroke{SymbolStroke::Arc, cx, cy, 0, 0, r, start, end};
}

// Any command other than 1 counts as a side without a straight part, which makes a drawer give up
// or move its apex.
bool straight(int16_t command) { return command == 1; }

// A 16-bit whole number from a key (half to even); absent reads 0, a number
// that does not fit nothing.
std::optional<int> fittingKey(const QString& variables, const char* key)
{
    const double v = common::ValNum(QVariant(common::VarGet(QString::fromLatin1(key), variables)));
    try {
        // CInt throws outside -32768..32767; 2.5 gives 2 and 3.5 gives 4.
        return vb::CInt(v);
    } catch (const vb::OverflowError&) {
        return std::nullopt;
    }
}

// Merges a number that does not fit with an absent one, both 0, so a caller that must report the
// difference runs requireFit first.
int wholeKey(const QString& variables, const char* key) { return fittingKey(variables, key).value_or(0); }

// Throws, naming the key and its text, when its number does not fit.
void requireFit(const QString& variables, const char* key)
{
    if (fittingKey(variables, key))
        return;
    // Both texts go in with one arg call, so a percent sign in the stored value is not taken for a
    // place marker.
    throw std::runtime_error(QStringLiteral("%1=%2 does not fit a whole number of 16 bits")
                                 .arg(QString::fromLatin1(key), common::VarGet(QString::fromLatin1(key), variables))
                                 .toStdString());
}

// Tries the text with a dot and then with a comma as the decimal sign; one success is enough.
bool isNumberText(const QString& text)
{
    return common::parseNumber(text, u'.').has_value() || common::parseNumber(text, u',').has_value();
}

}  // namespace

int openingCode(const QString& variables) { return wholeKey(variables, "opening"); }

// Two legs run from the ends of the left side's straight part to an apex at its mid-height. In a
// plain box 0 to 1000 wide, Up_X2 and Down_X1 are both 1000 and the apex touches the right edge;
// with Up_X2 at 800 it moves to 900.
Strokes Visu_Right_Opening(const Element& c)
{
    if (!straight(c.Left_command))
        return {};
    const double ay = (c.Left_Y1 + c.Left_Y2) / 2;
    // With one neighbour straight, the apex lies halfway between the left edge and that
    // neighbour's right end: 0 and 800 give 400.
    const bool up = straight(c.Up_command), down = straight(c.Down_command);
    // Both neighbouring sides arched: the apex on the opposite box edge.
    const double ax = up && down ? (c.Up_X2 + c.Down_X1) / 2
                      : up       ? (c.Real_x_up + c.Up_X2) / 2
                      : down     ? (c.Real_x_up + c.Down_X1) / 2
                                 : c.Real_x_down;
    return {line(c.Real_x_up, c.Left_Y1, ax, ay), line(c.Real_x_up, c.Left_Y2, ax, ay)};
}

// Mirror of Visu_Right_Opening: the legs start on the right edge and the apex comes from the left
// ends, Up_X1 and Down_X2.
Strokes Visu_Left_Opening(const Element& c)
{
    if (!straight(c.Right_command))
        return {};
    const double ay = (c.Right_Y1 + c.Right_Y2) / 2;
    const bool up = straight(c.Up_command), down = straight(c.Down_command);
    const double ax = up && down ? (c.Up_X1 + c.Down_X2) / 2
                      : up       ? (c.Real_x_down + c.Up_X1) / 2
                      : down     ? (c.Real_x_down + c.Down_X2) / 2
                                 : c.Real_x_up;
    return {line(c.Real_x_down, c.Right_Y1, ax, ay), line(c.Real_x_down, c.Right_Y2, ax, ay)};
}

// The legs rise from the ends of the bottom side to an apex over its middle, whose height comes
// from the upper ends of the sides, Left_Y2 and Right_Y1.
Strokes Visu_Up_Opening(const Element& c)
{
    if (!straight(c.Down_command))
        return {};
    const double ax = (c.Down_X1 + c.Down_X2) / 2;
    const bool left = straight(c.Left_command), right = straight(c.Right_command);
    const double ay = left && right ? (c.Left_Y2 + c.Right_Y1) / 2
                      : right       ? (c.Real_y_down + c.Right_Y1) / 2
                      : left        ? (c.Left_Y2 + c.Real_y_down) / 2
                                    : c.Real_y_up;
    return {line(c.Down_X2, c.Real_y_down, ax, ay), line(c.Down_X1, c.Real_y_down, ax, ay)};
}

// The legs hang from the top side, and the lower ends of the sides, Left_Y1 and Right_Y2, set the
// apex height.
Strokes Visu_Down_Opening(const Element& c)
{
    if (!straight(c.Up_command))
        return {};
    const double ax = (c.Up_X1 + c.Up_X2) / 2;
    const bool left = straight(c.Left_command), right = straight(c.Right_command);
    const double ay = left && right ? (c.Left_Y1 + c.Right_Y2) / 2
                      : right       ? (c.Real_y_up + c.Right_Y2) / 2
                      : left        ? (c.Left_Y1 + c.Real_y_up) / 2
                                    : c.Real_y_down;
    return {line(c.Up_X1, c.Real_y_up, ax, ay), line(c.Up_X2, c.Real_y_up, ax, ay)};
}

namespace {

// Two short marks one twentieth of the width inside the side at x, each only
// where the side's straight part reaches the box edge.
Strokes fixMarks(const Element& c, double xs, bool reachesTop, bool reachesBottom)
{
    // For a box from 0 to 1000 the marks run from 50 to 200 and from 800 to 950.
    const double y0 = c.Real_y_up, h = c.Real_y_down - c.Real_y_up;
    Strokes s;
    if (reachesTop)
        s.push_back(line(xs, y0 + h / 20, xs, y0 + 4 * h / 20));
    if (reachesBottom)
        s.push_back(line(xs, y0 + 16 * h / 20, xs, y0 + 19 * h / 20));
    return s;
}

}  // namespace

Strokes Visu_Right_Fix_Opening(const Element& c)
{
    if (!straight(c.Left_command))
        return {};
    const double w = c.Real_x_down - c.Real_x_up;
    // The end points are compared exactly, so a corner that takes even a fraction of a millimetre
    // off the side drops the mark at that end.
    return fixMarks(c, c.Real_x_up + w / 20, c.Left_Y2 == c.Real_y_up, c.Left_Y1 == c.Real_y_down);
}

Strokes Visu_Left_Fix_Opening(const Element& c)
{
    if (!straight(c.Right_command))
        return {};
    const double w = c.Real_x_down - c.Real_x_up;
    // The top end is Y1 here and the bottom end Y2, the reverse of the left side.
    return fixMarks(c, c.Real_x_down - w / 20, c.Right_Y1 == c.Real_y_up, c.Right_Y2 == c.Real_y_down);
}

Strokes Visu_Right_WV_Opening(const Element& c)
{
    if (!straight(c.Left_command))
        return {};
    const double w = c.Real_x_down - c.Real_x_up;
    // With a width of 1000 from 0, the arrow's tip is at 450 and its shaft runs back to the left
    // edge; each barb goes 550 / 4 = 137.5 back and as far up or down.
    const double cx = c.Real_x_up + 0.9 * w / 2;
    const double cy = c.Left_Y1 + (c.Left_Y2 - c.Left_Y1) / 2;
    const double d = (c.Real_x_down - cx) / 4;
    return {line(cx, cy, c.Real_x_up, cy), line(cx, cy, cx - d, cy - d), line(cx, cy, cx - d, cy + d)};
}

Strokes Visu_Left_WV_Opening(const Element& c)
{
    if (!straight(c.Right_command))
        return {};
    const double w = c.Real_x_down - c.Real_x_up;
    // The tip is at 550 for a width of 1000, the shaft runs to the right edge, and the barbs
    // measure 450 / 4 = 112.5.
    const double cx = c.Real_x_up + 1.1 * w / 2;
    const double cy = c.Right_Y2 + (c.Right_Y1 - c.Right_Y2) / 2;
    const double d = (c.Real_x_down - cx) / 4;
    return {line(cx, cy, c.Real_x_down, cy), line(cx, cy, cx + d, cy - d), line(cx, cy, cx + d, cy + d)};
}

Strokes Visu_Fix_Opening(const Element& c)
{
    if (!straight(c.Left_command) || !straight(c.Right_command))
        return {};
    // Left_Y1 is a bottom end and Right_Y1 a top end, so the lines cross as diagonals instead of
    // running side by side.
    return {line(c.Real_x_up, c.Left_Y1, c.Real_x_down, c.Right_Y1),
            line(c.Real_x_up, c.Left_Y2, c.Real_x_down, c.Right_Y2)};
}

namespace {
bool allStraight(const Element& c)
{
    return straight(c.Up_command) && straight(c.Down_command) && straight(c.Left_command) &&
           straight(c.Right_command);
}
}  // namespace

Strokes Visu_X_Slide_Opening(const Element& c)
{
    if (!allStraight(c))
        return {};
    const double x0 = c.Real_x_up, x1 = c.Real_x_down, w = x1 - x0;
    const double ym = (c.Real_y_down + c.Real_y_up) / 2;
    // Picks the inner of the two left ends and of the two right ends. With x0 = 0, Up_X1 = 200 and
    // Down_X2 = 100, a is 200 and the left tip lies at 100.
    const double a = c.Up_X1 > c.Down_X2 ? c.Up_X1 : c.Down_X2;
    const double b = c.Down_X1 > c.Up_X2 ? c.Up_X2 : c.Down_X1;
    const double xl = (a + x0) / 2, xr = (b + x1) / 2, dx = w / 5, dy = w / 10;
    return {line(xl, ym, xr, ym), line(xl, ym, xl + dx, ym + dy), line(xl, ym, xl + dx, ym - dy),
            line(xr, ym, xr - dx, ym + dy), line(xr, ym, xr - dx, ym - dy)};
}

Strokes Visu_Y_Slide_Opening(const Element& c)
{
    if (!allStraight(c))
        return {};
    const double y0 = c.Real_y_up, y1 = c.Real_y_down, h = y1 - y0;
    const double xm = (c.Real_x_down + c.Real_x_up) / 2;
    // The same choice by height: the lower of the top ends, the higher of the bottom ends. In a
    // plain box 1000 high the tips lie on the edges and each barb spans 100 across and 200 along.
    const double a = c.Left_Y2 > c.Right_Y1 ? c.Left_Y2 : c.Right_Y1;
    const double b = c.Right_Y2 < c.Left_Y1 ? c.Right_Y2 : c.Left_Y1;
    const double yt = (a + y0) / 2, yb = (b + y1) / 2, dx = h / 10, dy = h / 5;
    return {line(xm, yt, xm, yb), line(xm, yt, xm + dx, yt + dy), line(xm, yt, xm - dx, yt + dy),
            line(xm, yb, xm + dx, yb - dy), line(xm, yb, xm - dx, yb - dy)};
}

namespace {

using Drawer = Strokes (*)(const Element&);
struct NamedDrawer {
    const char* name;
    Drawer draw;
};

// The drawers of a code, in drawing order.
std::vector<NamedDrawer> drawersOf(int code)
{
    const NamedDrawer right{"Visu_Right_Opening", Visu_Right_Opening};
    const NamedDrawer left{"Visu_Left_Opening", Visu_Left_Opening};
    const NamedDrawer up{"Visu_Up_Opening", Visu_Up_Opening};
    const NamedDrawer down{"Visu_Down_Opening", Visu_Down_Opening};
    switch (code) {
    case 1: return {right};
    // Codes 2 and 4 add the fix marks by the edge the apex points to, opposite the triangle's
    // base.
    case 2: return {right, {"Visu_Left_Fix_Opening", Visu_Left_Fix_Opening}};
    case 3: return {left};
    case 4: return {left, {"Visu_Right_Fix_Opening", Visu_Right_Fix_Opening}};
    case 5: return {up};
    case 6: return {up, right};
    case 7: return {up, left};
    case 8: return {down};
    case 9: return {left, right};
    case 10: return {up, down};
    case 11: return {{"Visu_X_Slide_Opening", Visu_X_Slide_Opening}};
    case 12: return {{"Visu_Y_Slide_Opening", Visu_Y_Slide_Opening}};
    case 13: return {{"Visu_Right_WV_Opening", Visu_Right_WV_Opening}};
    case 14: return {{"Visu_Left_WV_Opening", Visu_Left_WV_Opening}};
    case 15: return {{"Visu_Fix_Opening", Visu_Fix_Opening}};
    // Code 0, which an absent key also gives, ends here and draws nothing without a log line.
    default: return {};
    }
}

void logFailure(model::EngineLog& log, const char* name, const QString& description)
{
    log.error(QStringLiteral("Error ") + QString::fromLatin1(name) + QStringLiteral(":  - ") + description);
}

}  // namespace

Strokes openingSymbol(int code, const Element& cell)
{
    Strokes out;
    // A drawer without strokes does not hold back the next: code 9 on a cell with an arched right
    // side loses the Left pair and keeps the Right pair.
    for (const NamedDrawer& d : drawersOf(code)) {
        const Strokes s = d.draw(cell);
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

Strokes handleMark(const Element& w, const Element& c)
{
    const QString& vars = w.Variables;
    if (wholeKey(vars, "Handle_Flag") <= 0)
        return {};
    const int side = wholeKey(vars, "Handle_Side");
    if (side < 1 || side > 4)
        return {};
    const QString possText = common::VarGet(QStringLiteral("Handle_Poss"), vars);
    // A position that is no number centres the handle; an empty one is 0.
    const bool edit = wholeKey(vars, "Handle_Edit") > 0 && (possText.isEmpty() || isNumberText(possText));
    const double poss = wholeKey(vars, "Handle_Poss");
    // A set position counts up from the wing's bottom edge, or rightwards from its left edge on
    // sides 2 and 4. With the bottom at 2000, Handle_Poss 1050 gives 950.
    const double alongY = edit ? w.Real_y_down - poss : w.Real_y_up + (w.Real_y_down - w.Real_y_up) / 2;
    const double alongX = edit ? w.Real_x_up + poss : w.Real_x_up + (w.Real_x_down - w.Real_x_up) / 2;
    const double r = kHandleRadius, g = kGripLength;
    double hx = 0, hy = 0;
    switch (side) {
    // Across its side the handle sits midway between the wing's box and the cell's: edges 0 and 80
    // give 40. Sides 1 to 4 are left, bottom, right and top.
    case 1: hx = w.Real_x_up + (c.Real_x_up - w.Real_x_up) / 2; hy = alongY; break;
    case 2: hx = alongX; hy = w.Real_y_down - (w.Real_y_down - c.Real_y_down) / 2; break;
    case 3: hx = w.Real_x_down - (w.Real_x_down - c.Real_x_down) / 2; hy = alongY; break;
    default: hx = alongX; hy = w.Real_y_up + (c.Real_y_up - w.Real_y_up) / 2; break;
    }
    Strokes s{arc(hx, hy, r, kPi / 2, kThreePi / 2), arc(hx, hy, r, kThreePi / 2, kPi / 2)};
    switch (side) {
    case 1:
        // The grip points from its side into the wing, and the end arc must bulge the same way:
        // from three halves of pi through 0 to half of pi is the right half of the circle.
        s.push_back(arc(hx + g, hy, r, kThreePi / 2, kPi / 2));
        s.push_back(line(hx, hy + r, hx + g, hy + r));
        s.push_back(line(hx, hy - r, hx + g, hy - r));
        break;
    case 2:
        s.push_back(arc(hx, hy - g, r, 0, kPi));
        s.push_back(line(hx + r, hy, hx + r, hy - g));
        s.push_back(line(hx - r, hy, hx - r, hy - g));
        break;
    case 3:
        s.push_back(arc(hx - g, hy, r, kPi / 2, kThreePi / 2));
        s.push_back(line(hx, hy + r, hx - g, hy + r));
        s.push_back(line(hx, hy - r, hx - g, hy - r));
        break;
    default:
        s.push_back(arc(hx, hy + g, r, kPi, 0));
        s.push_back(line(hx + r, hy, hx + r, hy + g));
        s.push_back(line(hx - r, hy, hx - r, hy + g));
        break;
    }
    return s;
}

DrawTarget* LineTargets::screen(int target) const
{
    switch (target) {
    case 1: return drawForm;
    case 2: return preview;
    case 10:
    case 11:
    case 12: return picture;
    default: return nullptr;
    }
}

namespace {
// Separates codes to ignore from codes that must work: an unknown target is passed over quietly, a
// known one with a null pointer throws.
bool knownTarget(int target) { return target == 1 || target == 2 || target == 3 || (target >= 10 && target <= 12); }

DrawTarget& screenOf(const LineTargets& targets, int target)
{
    DrawTarget* t = targets.screen(target);
    if (!t)
        throw std::runtime_error("The drawing target is not open");
    return *t;
}
}  // namespace

void My_Line_Target(const LineTargets& targets, double x1, double y1, double x2, double y2, Rgb colour,
                    int target, int drawWidth, double scale, double xOffset, double yOffset)
{
    if (!knownTarget(target))
        return;
    if (target == 3) {
        if (!targets.dxf)
            throw std::runtime_error("No DXF file is open");
        targets.dxf->line(x1, y1, x2, y2);
        return;
    }
    DrawTarget& t = screenOf(targets, target);
    const int before = t.lineWidth();
    t.setLineWidth(drawWidth);
    // The width must go back on the throwing path too, since Visu_Opening catches the exception
    // and may go on to draw its next symbol on the same target.
    try {
        // The offset is added after scaling and is not scaled itself: x 500 at scale 0.1 with
        // offset 20 lands at 70.
        t.line(x1 * scale + xOffset, y1 * scale + yOffset, x2 * scale + xOffset, y2 * scale + yOffset, colour);
    } catch (...) {
        t.setLineWidth(before);
        throw;
    }
    t.setLineWidth(before);
}

void drawStrokes(const LineTargets& targets, const Strokes& strokes, Rgb colour, int target, double scale,
                 double xOffset, double yOffset)
{
    // An exception ends the loop and leaves the strokes already drawn in place. An empty list
    // never looks at the target, so a null pointer goes unnoticed.
    for (const SymbolStroke& s : strokes) {
        if (s.kind == SymbolStroke::Line) {
            My_Line_Target(targets, s.x1, s.y1, s.x2, s.y2, colour, target, 1, scale, xOffset, yOffset);
        } else if (target == 3) {
            if (!targets.dxf)
                throw std::runtime_error("No DXF file is open");
            targets.dxf->arc(s.x1, s.y1, s.r, s.start, s.end);
        } else if (knownTarget(target)) {
            // The radius takes the scale but no offset, 13 at 0.1 giving 1.3, and the angles take
            // neither.
            screenOf(targets, target)
                .arc(s.x1 * scale + xOffset, s.y1 * scale + yOffset, s.r * scale, s.start, s.end, colour);
        }
    }
}

void Visu_Opening(const model::Construction& c, int32_t wingId, Rgb colour, int target, double scale,
                  double xOffset, double yOffset, const LineTargets& targets, model::EngineLog& log)
{
    const Element* wing = c.find(wingId);
    if (!wing) {
        logFailure(log, "Visu_Opening", QStringLiteral("no element %1").arg(wingId));
        return;
    }
    try {
        // openingCode alone would read 40000 as 0 and draw nothing in silence; this check turns it
        // into a log line.
        requireFit(wing->Variables, "opening");
    } catch (const std::exception& e) {
        logFailure(log, "Visu_Opening", QString::fromUtf8(e.what()));
        return;
    }
    // One drawer's failure does not stop the next.
    for (const NamedDrawer& d : drawersOf(openingCode(wing->Variables))) {
        try {
            // The limit test keeps wingId + 1 from overflowing. Because the lookup sits inside the
            // loop, a missing cell is logged once per drawer: twice for code 9, not at all for
            // code 0.
            const Element* cell = wingId < std::numeric_limits<int32_t>::max() ? c.find(wingId + 1) : nullptr;
            if (!cell)
                throw std::runtime_error(QStringLiteral("no element %1").arg(int64_t(wingId) + 1).toStdString());
            drawStrokes(targets, d.draw(*cell), colour, target, scale, xOffset, yOffset);
        } catch (const std::exception& e) {
            logFailure(log, d.name, QString::fromUtf8(e.what()));
        }
    }
}

void Visu_Handle(const model::Construction& c, int32_t wingId, Rgb colour, int target, double scale,
                 double xOffset, double yOffset, const LineTargets& targets, model::EngineLog& log)
{
    try {
        const Element* wing = c.find(wingId);
        if (!wing)
            throw std::runtime_error(QStringLiteral("no element %1").arg(wingId).toStdString());
        requireFit(wing->Variables, "Handle_Flag");
        // Leaves before the other keys are checked, so a wing without a handle logs nothing about
        // a side or position that does not fit.
        if (wholeKey(wing->Variables, "Handle_Flag") <= 0)
            return;
        for (const char* key : {"Handle_Side", "Handle_Poss", "Handle_Edit"})
            requireFit(wing->Variables, key);
        // A wing without a handle needs no cell.
        if (handleMark(*wing, *wing).empty())
            return;
        // The wing could stand in for its cell above because its Variables alone decide whether
        // there is a mark; the cell's box only shifts it.
        const Element* cell = wingId < std::numeric_limits<int32_t>::max() ? c.find(wingId + 1) : nullptr;
        if (!cell)
            throw std::runtime_error(QStringLiteral("no element %1").arg(int64_t(wingId) + 1).toStdString());
        drawStrokes(targets, handleMark(*wing, *cell), colour, target, scale, xOffset, yOffset);
    } catch (const std::exception& e) {
        logFailure(log, "Visu_Handle", QString::fromUtf8(e.what()));
    }
}

}  // namespace vx::drawing
