#include "geometry/outline_polygon.h"

#include <gtest/gtest.h>

using namespace vx::geometry;
using namespace vx::model;

namespace {

struct Logged {
    std::vector<LogLine> lines;
    EngineLog log{[this](const LogLine& l) { lines.push_back(l); }};
};

ModuleShape module1000x800() { return ModuleShape{1000, 800, {}}; }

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
    EXPECT_EQ(p.Up_left, (CornerItem{1, 0, 300, 300, 0, 0, 0}));
    EXPECT_EQ(p.Left_y_up, 300);
    EXPECT_EQ(p.Up_x_left, 300);

    in = box(0, 0, 100, 100);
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
    EXPECT_EQ(p.Up_left, (CornerItem{1, 0, 600, 500, 100, 0, 0}));
    EXPECT_EQ(p.Up_right, (CornerItem{1, 500, 100, 1000, 600, 0, 0}));
    EXPECT_EQ(p.Up_x_left, 600);
    EXPECT_EQ(p.Up_x_right, 400);  // negative length: the up side's ends crossed
}

TEST(OutlinePolygon, BevelOfSlopeZeroIsLoggedAndStopsTheCorners)
{
    ModuleShape m = module1000x800();
    m.corners[UpLeft].corner_typ = CornerCut;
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
    EXPECT_FALSE(p.Up_left_cut || p.Up_right_cut);
    EXPECT_TRUE(p.Up_present && p.Left_present);
}

TEST(OutlinePolygon, PointInDistanceAndArcAngles)
{
    EXPECT_TRUE(Point_In(99.996, 100, 200));
    EXPECT_TRUE(Point_In(100.004, 0, 100));
    EXPECT_TRUE(Point_In(0.125, 0, 0.12));
    EXPECT_FALSE(Point_In(100.006, 0, 100));
    EXPECT_DOUBLE_EQ(Calc_Distance(0, 0, 300, 400), 500);

    struct {
        double ax, ay, bx, by;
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
    EXPECT_DOUBLE_EQ(m.corners[UpLeft].a, -0.5);
    EXPECT_DOUBLE_EQ(m.corners[UpLeft].b, 100);
    EXPECT_NEAR(m.corners[UpLeft].alpha, 0.4636, 1e-4);

    struct {
        double x, y;
        int16_t n;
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
    Cut_Corner_Add(k, 0, 100, 9, l.log);
    EXPECT_EQ(k.corners[UpLeft].corner_typ, 0);
}

}  // namespace
