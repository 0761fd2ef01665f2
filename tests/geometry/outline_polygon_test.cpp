/*
 * Checks how a rectangle inside the module is trimmed by the module's bevelled or rounded corners.
 * Calc_poligon takes the rectangle with each corner's line offset or radius, and returns the sides
 * that remain, where they end, and a line or arc for each cut corner. The tests also cover its
 * small geometric helpers and the functions that add or remove corners in a ModuleShape.
 * Coordinates are in millimetres with y growing downwards, so a bevel is the line y = a * x + b.
 */
#include "geometry/outline_polygon.h"

#include <gtest/gtest.h>

using namespace vx::geometry;
using namespace vx::model;

namespace {

// The log's callback holds a pointer to this object, so an instance must stay where it was
// created; a copy would still write to the original's lines.
struct Logged {
    std::vector<LogLine> lines;
    EngineLog log{[this](const LogLine& l) { lines.push_back(l); }};
};

ModuleShape module1000x800() { return ModuleShape{1000, 800, {}}; }

// Leaves the corner offsets and radii at their defaults; a test sets b or r for the corners it
// cuts.
OutlineInput box(double x1, double y1, double x2, double y2)
{
    OutlineInput in;
    in.X_up = x1;
    in.Y_up = y1;
    in.X_down = x2;
    in.Y_down = y2;
    return in;
}

TEST(OutlinePolygon, SquareModuleGivesThePlainRectangle)
{
    Logged l;
    OutlinePoly p = Calc_poligon(box(100, 50, 900, 650), module1000x800(), l.log);
    EXPECT_TRUE(p.Up_present && p.Down_present && p.Left_present && p.Right_present);
    EXPECT_FALSE(p.Up_left_cut || p.Up_right_cut || p.Down_left_cut || p.Down_right_cut);
    EXPECT_EQ(p.Up_x_left, 100);
    EXPECT_EQ(p.Up_x_right, 900);
    EXPECT_EQ(p.Left_y_up, 50);
    EXPECT_EQ(p.Right_y_down, 650);
    // A bevel has command 1 and an arc 2, so a sum of 0 means that no corner item was made.
    EXPECT_EQ(p.Up_left.Command + p.Up_right.Command + p.Down_left.Command + p.Down_right.Command, 0);
    EXPECT_TRUE(l.lines.empty());
}

TEST(OutlinePolygon, UpLeftBevelCasesA_AndAllGone)
{
    ModuleShape m = module1000x800();
    m.corners[UpLeft].corner_typ = CornerCut;
    m.corners[UpLeft].a = -1;
    Logged l;
    OutlineInput in = box(0, 0, 1000, 800);
    in.b[UpLeft] = 300;
    OutlinePoly p = Calc_poligon(in, m, l.log);
    EXPECT_TRUE(p.Up_left_cut);
    // The line y = -x + 300 meets the left edge at (0, 300) and the top at (300, 0). The left and
    // top sides then start at those points.
    EXPECT_EQ(p.Up_left, (CornerItem{1, 0, 300, 300, 0, 0, 0}));
    EXPECT_EQ(p.Left_y_up, 300);
    EXPECT_EQ(p.Up_x_left, 300);

    in = box(0, 0, 100, 100);
    // The far corner of this box has x + y = 200, below 300, so the whole rectangle lies in the
    // cut-off part. It ends with no sides and no cut, and this is not an error.
    in.b[UpLeft] = 300;
    p = Calc_poligon(in, m, l.log);
    EXPECT_FALSE(p.Up_left_cut);
    EXPECT_FALSE(p.Up_present || p.Down_present || p.Left_present || p.Right_present);
    EXPECT_TRUE(l.lines.empty());
}

TEST(OutlinePolygon, UpLeftArcCaseA)
{
    ModuleShape m = module1000x800();
    m.corners[UpLeft] = ModulCorner{CornerArc, 300, 0, 300, 300, 300, 300, 0, 0};
    Logged l;
    OutlineInput in = box(0, 0, 1000, 800);
    in.r[UpLeft] = 300;
    OutlinePoly p = Calc_poligon(in, m, l.log);
    EXPECT_EQ(p.Up_left.Command, 2);
    EXPECT_DOUBLE_EQ(p.Up_left.X1, 0);
    EXPECT_DOUBLE_EQ(p.Up_left.Y1, 300);
    EXPECT_DOUBLE_EQ(p.Up_left.X2, 300);
    EXPECT_DOUBLE_EQ(p.Up_left.Y2, 0);
    // The angles are multiples of pi shortened to 3.14159265. A full-precision pi would fail this
    // comparison.
    EXPECT_DOUBLE_EQ(p.Up_left.Alpha1, 1.570796325);
    EXPECT_DOUBLE_EQ(p.Up_left.Alpha2, 3.14159265);
}

TEST(OutlinePolygon, OverlappingBevelsMeetAtTheirCrossing)
{
    ModuleShape m = module1000x800();
    m.corners[UpLeft].corner_typ = CornerCut;
    m.corners[UpLeft].a = -1;
    m.corners[UpRight].corner_typ = CornerCut;
    m.corners[UpRight].a = 1;
    OutlineInput in = box(0, 0, 1000, 800);
    in.b[UpLeft] = 600;
    in.b[UpRight] = -400;
    Logged l;
    OutlinePoly p = Calc_poligon(in, m, l.log);
    // The bevels y = -x + 600 and y = x - 400 cross at (500, 100), and both items stop there. The
    // ends of the top side are still taken where each bevel meets y = 0, which is why they pass
    // each other.
    EXPECT_EQ(p.Up_left, (CornerItem{1, 0, 600, 500, 100, 0, 0}));
    EXPECT_EQ(p.Up_right, (CornerItem{1, 500, 100, 1000, 600, 0, 0}));
    EXPECT_EQ(p.Up_x_left, 600);
    EXPECT_EQ(p.Up_x_right, 400);  // negative length: the up side's ends crossed
}

TEST(OutlinePolygon, BevelOfSlopeZeroIsLoggedAndStopsTheCorners)
{
    ModuleShape m = module1000x800();
    m.corners[UpLeft].corner_typ = CornerCut;
    // Finding where the bevel meets a horizontal side divides by the slope, so 0 cannot be used.
    m.corners[UpLeft].a = 0;
    m.corners[UpRight].corner_typ = CornerCut;
    m.corners[UpRight].a = 1;
    OutlineInput in = box(0, 0, 1000, 800);
    in.b[UpLeft] = 100;
    in.b[UpRight] = -400;
    Logged l;
    OutlinePoly p = Calc_poligon(in, m, l.log);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].text, QStringLiteral("Error Calc_poligon  - Division by zero"));
    EXPECT_EQ(l.lines[0].code, 0);
    EXPECT_EQ(l.log.ErrorCount, 1);
    // The valid up-right bevel is not applied either, because the error ends the corner work; the
    // sides found before it remain.
    EXPECT_FALSE(p.Up_left_cut || p.Up_right_cut);
    EXPECT_TRUE(p.Up_present && p.Left_present);
}

TEST(OutlinePolygon, PointInDistanceAndArcAngles)
{
    EXPECT_TRUE(Point_In(99.996, 100, 200));
    EXPECT_TRUE(Point_In(100.004, 0, 100));
    // Values are compared at two decimals with halves going to the even digit: 0.125 becomes 0.12
    // and is inside, while 100.006 becomes 100.01 and is outside.
    EXPECT_TRUE(Point_In(0.125, 0, 0.12));
    EXPECT_FALSE(Point_In(100.006, 0, 100));
    EXPECT_DOUBLE_EQ(Calc_Distance(0, 0, 300, 400), 500);

    struct {
        double ax, ay, bx, by;
        // Quadrant q gives the range from (q - 1) to q quarter turns, so 2 runs from half pi to
        // pi. Numbers outside 1 to 4 give zeros, even with the points that work for 2.
        int16_t q;
        double first, second;
    } cases[] = {
        {-100, 0, 0, -100, 2, 1.570796325, 3.14159265},
        {100, 0, 0, 100, 4, 4.712388975, 6.2831853},
        {100, 0, 0, -100, 1, 0, 1.570796325},
        {-100, 0, 0, 100, 3, 3.14159265, 4.712388975},
        {-100, 0, 0, -100, 0, 0, 0},
        {-100, 0, 0, -100, 5, 0, 0},
    };
    for (const auto& c : cases) {
        ArcAngles a = Calc_Ang(c.ax, c.ay, 0, 0, c.bx, c.by, c.q);
        EXPECT_DOUBLE_EQ(a.first, c.first) << c.q;
        EXPECT_DOUBLE_EQ(a.second, c.second) << c.q;
    }
}

TEST(ModulCorners, CutArcAndRemove)
{
    Logged l;
    ModuleShape m{1000, 800, {}};
    Cut_Corner_Add(m, 200, 100, 9, l.log);
    EXPECT_EQ(m.corners[UpLeft].corner_typ, CornerCut);
    // The cut joins (200, 0) and (0, 100): slope -100 / 200, offset 100, and angle atan(0.5).
    EXPECT_DOUBLE_EQ(m.corners[UpLeft].a, -0.5);
    EXPECT_DOUBLE_EQ(m.corners[UpLeft].b, 100);
    EXPECT_NEAR(m.corners[UpLeft].alpha, 0.4636, 1e-4);

    struct {
        double x, y;
        int16_t n;
        // The radius is (x * x + y * y) / (2 * smaller size): 12500 / 100 = 125 for 100 and 50.
        // The centre is measured from the chosen corner, so at the lower right it becomes 1000 -
        // 100 = 900 and 800 - 125 = 675.
        double r, rx, ry;
    } arcs[] = {
        {100, 50, 9, 125, 100, 125},
        {50, 100, 9, 125, 125, 100},
        {80, 80, 9, 80, 80, 80},
        {100, 50, 12, 125, 900, 675},
    };
    for (const auto& a : arcs) {
        ModuleShape s{1000, 800, {}};
        Arc_Corner_Add(s, a.x, a.y, a.n, l.log);
        const ModulCorner& c = s.corners[a.n == 9 ? UpLeft : DownRight];
        EXPECT_EQ(c.corner_typ, CornerArc);
        EXPECT_DOUBLE_EQ(c.r, a.r);
        EXPECT_DOUBLE_EQ(c.rx, a.rx);
        EXPECT_DOUBLE_EQ(c.ry, a.ry);
    }
    EXPECT_TRUE(l.lines.empty());

    // Arcs are refused where they would overlap their neighbour; cuts are not tested.
    ModuleShape n{1000, 800, {}};
    Cut_Corner_Add(n, 600, 100, 10, l.log);
    const ModuleShape before = n;
    // The cut takes 600 of the 1000 mm top, leaving 400. An arc of 500 is refused and the shape
    // stays untouched; one of exactly 400 fits.
    Arc_Corner_Add(n, 500, 100, 9, l.log);
    EXPECT_EQ(n, before);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].text, QStringLiteral(" Error Arc_Corner_Add:  - "));
    Arc_Corner_Add(n, 400, 100, 9, l.log);
    EXPECT_EQ(n.corners[UpLeft].corner_typ, CornerArc);
    ModuleShape k{1000, 800, {}};
    Arc_Corner_Add(k, 600, 100, 10, l.log);
    Cut_Corner_Add(k, 500, 100, 9, l.log);
    EXPECT_EQ(k.corners[UpLeft].corner_typ, CornerCut);

    // Removing keeps r; a size of 0 removes.
    Corner_Remove(k, 10);
    EXPECT_EQ(k.corners[UpRight].corner_typ, 0);
    EXPECT_EQ(k.corners[UpRight].x, 0);
    EXPECT_EQ(k.corners[UpRight].rx, 0);
    EXPECT_GT(k.corners[UpRight].r, 0);
    // One size of 0 is enough to remove the corner, although the other is 100.
    Cut_Corner_Add(k, 0, 100, 9, l.log);
    EXPECT_EQ(k.corners[UpLeft].corner_typ, 0);
}

}  // namespace

namespace {

// Bevels of 200 x 200 at each corner of a 1000 x 800 module, against
// rectangles that meet them in each case; worked out by hand.
TEST(OutlinePolygon, BevelCasesOfEveryCorner)
{
    struct Case {
        const char* what;
        int corner;
        double x1, y1, x2, y2;
        // Take up-right C: the bevel y = x - 800 enters the box at (850, 50) and leaves at (1000,
        // 200). The top from x = 850 on lies wholly in the cut-off part, so that side is gone.
        CornerItem item;
        bool up, left, right, down;  // sides still present
    };
    const Case cases[] = {
        {"up-right A", UpRight, 0, 0, 1000, 800, {1, 800, 0, 1000, 200, 0, 0}, true, true, true, true},
        {"up-right B", UpRight, 0, 0, 1000, 100, {1, 800, 0, 900, 100, 0, 0}, true, true, false, true},
        {"up-right C", UpRight, 850, 0, 1000, 800, {1, 850, 50, 1000, 200, 0, 0}, false, true, true, true},
        {"up-right gone", UpRight, 900, 0, 1000, 50, {}, false, false, false, false},
        {"down-right A", DownRight, 0, 0, 1000, 800, {1, 1000, 600, 800, 800, 0, 0}, true, true, true, true},
        {"down-right B", DownRight, 0, 700, 1000, 800, {1, 900, 700, 800, 800, 0, 0}, true, true, false, true},
        {"down-right C", DownRight, 900, 0, 1000, 800, {1, 1000, 600, 900, 700, 0, 0}, true, true, true, false},
        {"down-right gone", DownRight, 950, 750, 1000, 800, {}, false, false, false, false},
        {"down-left A", DownLeft, 0, 0, 1000, 800, {1, 200, 800, 0, 600, 0, 0}, true, true, true, true},
    };
    for (const Case& k : cases) {
        ModuleShape m{1000, 800, {}};
        // Without a sink the log still counts errors, which is all this test reads.
        EngineLog log;
        Cut_Corner_Add(m, 200, 200, int16_t(kCornerNumberUpLeft + k.corner), log);
        OutlineInput in = box(k.x1, k.y1, k.x2, k.y2);
        // The offset that Cut_Corner_Add worked out is passed on, since Calc_poligon takes b from
        // its input and not from the module's corner.
        in.b[k.corner] = m.corners[k.corner].b;
        const OutlinePoly p = Calc_poligon(in, m, log);
        const CornerItem& item = k.corner == UpRight ? p.Up_right
                               : k.corner == DownRight ? p.Down_right : p.Down_left;
        EXPECT_EQ(item, k.item) << k.what;
        EXPECT_EQ(p.Up_present, k.up) << k.what;
        EXPECT_EQ(p.Left_present, k.left) << k.what;
        EXPECT_EQ(p.Right_present, k.right) << k.what;
        EXPECT_EQ(p.Down_present, k.down) << k.what;
        EXPECT_EQ(log.ErrorCount, 0) << k.what;
    }
}

}  // namespace
