/*
 * Computes the hit areas and line ends of the handle and corner sketches; nothing is painted or
 * stored here. A hit test turns a point into a side or corner number, and the other functions turn
 * that number, or the corner code, into lines. Where an input selects no new layout, several of
 * them return the previous value passed in, so the caller has to keep the last result and hand it
 * back.
 */
#include "properties/frame_sketches.h"

#include "common/val_num.h"
#include "platform/vb/vb_number.h"

namespace vx::properties::sketch {

namespace {
// Both bounds are excluded, so a point exactly on an edge of a band belongs to no side or corner.
bool between(int low, int v, int high)
{
    return low < v && v < high;
}

// A corner's digit: the character read as a number, whole; missing or no
// number reads as 0.
int digitAt(const QString& code, int position)
{
    // Positions count from 1, like the corner numbers; a code of "12" therefore reads as 0 for
    // corners 3 and 4.
    if (position < 1 || position > code.size())
        return 0;
    return int(vb::Round(common::ValNum(code.mid(position - 1, 1))));
}
}  // namespace

// Each side is the band between the outer and inner rectangles, limited to the inner rectangle's
// extent. The four corner squares and the inside of the wing therefore give NoSide.
int HandleSketch::hitSide(int x, int y) const
{
    const Rect& o = outer;
    const Rect& i = inner;
    if (between(o.left, x, i.left) && between(i.top, y, i.bottom()))
        return SideLeft;
    if (between(i.left, x, i.right()) && between(i.bottom(), y, o.bottom()))
        return SideBottom;
    if (between(i.right(), x, o.right()) && between(i.top, y, i.bottom()))
        return SideRight;
    if (between(i.left, x, i.right()) && between(o.top, y, i.top))
        return SideTop;
    return NoSide;
}

Line HandleSketch::centreVertical() const
{
    const int x = outer.left + outer.width / 2;
    return {{x, outer.top - 300}, {x, outer.bottom() + 300}};
}

Line HandleSketch::centreHorizontal() const
{
    const int y = outer.top + outer.height / 2;
    return {{outer.left - 300, y}, {outer.right() + 300, y}};
}

// The lines run in the order top left, bottom left, bottom right, top right.
std::array<Line, 4> HandleSketch::cornerLines() const
{
    const int bx = border * px, by = border * py;
    const Rect& o = outer;
    const Rect& i = inner;
    return {Line{{o.left, o.top}, {i.left, i.top}},
            Line{{o.left + bx, o.bottom() - by}, {i.left + bx, i.bottom() - by}},
            Line{{o.right() - bx, o.bottom() - by}, {i.right() - bx, i.bottom() - by}},
            Line{{o.right() - bx, o.top + by}, {i.right() - bx, i.top + by}}};
}

// The bar is 180 twips long, starts 100 twips in from the outer edge and sits at the middle of its
// side. NoSide gives a line with equal ends, which the panel takes as nothing to draw.
Line HandleSketch::bar(int side, const Line& previous) const
{
    const Rect& o = outer;
    const int midX = o.left + o.width / 2, midY = o.top + o.height / 2;
    switch (side) {
    case NoSide:
        return {};
    case SideLeft:
        return {{o.left + 100, midY}, {o.left + 280, midY}};
    case SideBottom:
        return {{midX, o.bottom() - 100}, {midX, o.bottom() - 280}};
    case SideRight:
        return {{o.right() - 280, midY}, {o.right() - 100, midY}};
    case SideTop:
        return {{midX, o.top + 100}, {midX, o.top + 280}};
    // An unknown side number keeps the bar already shown.
    default:
        return previous;
    }
}

// Visibility depends on centred alone. Box and dimension lines are replaced only for an off-centre
// handle on one of the four sides; otherwise they keep their previous places, so a box can be
// shown where it last stood.
HandleSketch::Position HandleSketch::position(bool centred, int side, const Position& previous) const
{
    Position p = previous;
    p.shown = !centred;
    if (centred || side < SideLeft || side > SideTop)
        return p;
    const Rect& o = outer;
    if (side == SideBottom || side == SideTop) {
        // Measured along the width, from the left end.
        p.box = {675, 1755};
        // The dimension line spans half the width, 200 twips below the frame, and lineEnd is the
        // extension line that marks its zero end.
        p.lineOr = {{o.left, o.bottom() + 200}, {o.left + o.width / 2, o.bottom() + 200}};
        p.lineEnd = {{o.left, o.bottom()}, {o.left, o.bottom() + 300}};
    } else {
        // Measured along the height, from the bottom end.
        p.box = {45, 1215};
        p.lineOr = {{360, o.top + o.height / 2}, {360, o.bottom()}};
        p.lineEnd = {{o.left, o.bottom()}, {o.left - 300, o.bottom()}};
    }
    return p;
}

// Corners are numbered from the top left down and round: 1 top left, 2 bottom left, 3 bottom
// right, 4 top right. The same number is the position of the corner's digit in the code; 0 means
// no corner was hit.
int CornerSketch::hitCorner(int x, int y) const
{
    const Rect& o = outer;
    const Rect& i = inner;
    if (between(o.left, x, i.left) && between(o.top, y, i.top))
        return 1;
    if (between(o.left, x, i.left) && between(i.bottom(), y, o.bottom()))
        return 2;
    if (between(i.right(), x, o.right()) && between(i.bottom(), y, o.bottom()))
        return 3;
    if (between(i.right(), x, o.right()) && between(o.top, y, i.top))
        return 4;
    return 0;
}

// Starting lines for use as previous in lines(), which overwrites both ends of a joint once its
// digit is 0, 1 or 2.
std::array<Line, 4> CornerSketch::laidOut()
{
    return {Line{{0, 240}, {240, 480}}, Line{{240, 720}, {0, 960}}, Line{{870, 675}, {1110, 915}},
            Line{{855, 390}, {1095, 150}}};
}

// Code "0120" gives mitres at corners 1 and 4, a horizontal joint at corner 2 and a vertical one
// at corner 3.
std::array<Line, 4> CornerSketch::lines(const QString& code, const std::array<Line, 4>& previous) const
{
    const QString c = code.isEmpty() ? QStringLiteral("0000") : code;
    const int bx = border * px, by = border * py;
    const Rect& o = outer;
    const Rect& i = inner;
    // Inner ends on the inner square's corners; outer ends by digit:
    // 0 the outer corner (mitre), 1 along the top or bottom band's inner
    // edge, 2 along the left or right band's inner edge.
    const std::array<QPoint, 4> innerEnd = {QPoint{i.left, i.top}, QPoint{i.left, i.bottom() - by},
                                            QPoint{i.right() - bx, i.bottom() - by}, QPoint{i.right() - bx, i.top}};
    const std::array<std::array<QPoint, 3>, 4> outerEnd = {{
        {QPoint{o.left, o.top}, QPoint{o.left, i.top}, QPoint{i.left, o.top}},
        {QPoint{o.left, o.bottom() - by}, QPoint{o.left, i.bottom() - by}, QPoint{i.left, o.bottom() - by}},
        {QPoint{o.right() - bx, o.bottom() - by}, QPoint{o.right() - bx, i.bottom() - by},
         QPoint{i.right() - bx, o.bottom() - by}},
        {QPoint{o.right() - bx, o.top}, QPoint{o.right() - bx, i.top}, QPoint{i.right() - bx, o.top}},
    }};
    std::array<Line, 4> out = previous;
    for (int k = 0; k < 4; ++k) {
        out[size_t(k)].to = innerEnd[size_t(k)];
        // Any digit above 2 leaves the outer end where previous had it, while the inner end has
        // already been reset.
        const int d = digitAt(c, k + 1);
        if (d >= 0 && d <= 2)
            out[size_t(k)].from = outerEnd[size_t(k)][size_t(d)];
    }
    return out;
}

// Steps one corner through 0, 1, 2 and back to 0: "0000" at position 2 becomes "0100", and "0200"
// returns to "0000". A digit above 2 also goes to 0.
QString CycleCornerCode(const QString& code, int position)
{
    const QString c = code.isEmpty() ? QStringLiteral("0000") : code;
    int d = digitAt(c, position) + 1;
    if (d > 2)
        d = 0;
    const QString digit = QString::number(d);
    switch (position) {
    case 1:
        return digit + c.mid(1);
    case 4:
        return c.left(3) + digit;
    case 2:
    case 3:
        return c.left(position - 1) + digit + c.mid(position);
    // A position outside 1 to 4 yields an empty string rather than the unchanged code, so a missed
    // hit (0) must be filtered out before the result is stored.
    default:
        return {};
    }
}

}  // namespace vx::properties::sketch
