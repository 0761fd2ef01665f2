#include "geometry/beam_cut.h"
#include "geometry/element_geometry.h"
#include "geometry/glass_outline.h"
#include "geometry/recalculation.h"
#include "geometry_fixtures.h"
#include "model/construction_fixtures.h"

#include <gtest/gtest.h>

using namespace vx::geometry;
using namespace vx::model;
using namespace vx::test;

namespace {

Element horizontalBeam(double upX1, double upX2, double downX1, double downX2)
{
    Element b;
    b.Id = 2;
    b.Typ = TypBeam;
    b.subtyp = SubBeamH;
    b.Up_prof = QStringLiteral("B");
    b.Real_y_up = 560;
    b.Real_y_down = 640;
    b.Up_X1 = upX1;
    b.Up_X2 = upX2;
    b.Down_X1 = downX1;
    b.Down_X2 = downX2;
    b.Up_command = b.Down_command = b.Left_command = b.Right_command = 1;
    return b;
}

TEST(BeamCut, SquareAndObliqueEnds)
{
    struct {
        const char* what;
        double upX1, downX2;
        int16_t leftCommand, upLeftCommand;
        double pl;
        int16_t angle1;
        double allowance, cut;
    } cases[] = {
        {"both ends square", 100, 100, 1, 0, 3, 90, 0, 903},
        {"left end one straight cut", 140, 100, 0, 1, 0, 45, 60, 960},
        {"the same cut the other way", 60, 100, 0, 1, 0, 45, 60, 1000},
        {"corner part but the side still there", 140, 100, 1, 1, 0, 90, 0, 900},
        {"arc at the end", 140, 100, 0, 2, 0, 90, 0, 900},
    };
    for (const auto& k : cases) {
        GeometryFixture f(1200, 1200);
        f.profiles.add(QStringLiteral("B"), 40, 60);
        Construction c;
        Element b = horizontalBeam(k.upX1, 1000, 1000, k.downX2);
        b.Left_command = k.leftCommand;
        b.corner[UpLeft].command = k.upLeftCommand;
        b.Variables = QStringLiteral("Pl=%1").arg(k.pl);
        c.put(b);
        const BeamDim d = Fill_Beam_Dim(c, 2, f.ctx);
        ASSERT_TRUE(d.valid) << k.what;
        EXPECT_TRUE(d.Horizontal) << k.what;
        EXPECT_EQ(d.Angle1, k.angle1) << k.what;
        EXPECT_EQ(d.Angle2, 90) << k.what;
        EXPECT_NEAR(d.Pero_corr_a1, k.allowance, 1e-6) << k.what;  // pi is 3.14159265
        EXPECT_NEAR(d.Cut_Length, k.cut, 1e-9) << k.what;
        EXPECT_EQ(d.Position, 600) << k.what;
        EXPECT_EQ(d.Pl_t_cor, k.pl) << k.what;
    }
}

TEST(BeamCut, RoundsToTenthsHalfToEvenAndHandlesNullBeams)
{
    GeometryFixture f(2000, 1200);
    f.profiles.add(QStringLiteral("B"), 40, 60);
    Construction c;
    c.put(horizontalBeam(0, 1234.25, 1234.25, 0));
    EXPECT_DOUBLE_EQ(Fill_Beam_Dim(c, 2, f.ctx).Cut_Length, 1234.2);
    c.put(horizontalBeam(0, 1234.75, 1234.75, 0));
    EXPECT_DOUBLE_EQ(Fill_Beam_Dim(c, 2, f.ctx).Cut_Length, 1234.8);

    Element nullBeam = horizontalBeam(0, 1000, 1000, 0);
    nullBeam.subtyp = SubBeamNullH;
    nullBeam.Variables = QStringLiteral("Pl=5");
    c.put(nullBeam);
    BeamDim d = Fill_Beam_Dim(c, 2, f.ctx);
    EXPECT_EQ(d.Cut_Length, 5);
    EXPECT_EQ(d.Angle1, 90);
    EXPECT_EQ(d.Base_Length, 0);  // nothing of the beam before it

    d = Fill_Beam_Dim(c, 99, f.ctx);
    EXPECT_FALSE(d.valid);
    EXPECT_EQ(d.Cut_Length, 0);
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("Error Fill_Beam_Dim:  - No current record")});
}

TEST(BeamCut, MullionOfARealModule)
{
    GeometryFixture f(1500, 2200);
    f.profiles.add(QStringLiteral("F60"), 60, 0);
    f.profiles.add(QStringLiteral("M80"), 80, 0);
    Construction c;
    c.newModule(1500, 2200, {});
    const int32_t frame = placeFrame(c, 1, SubFrame, QStringLiteral("F60"));
    const int32_t mullion = splitCell(c, frame + 1, true, 1000, QStringLiteral("M80"));
    c.at(mullion).up_friend = c.at(mullion).Down_friend = frame + 1;
    c.at(mullion).Variables = QStringLiteral("Pl=2");
    ASSERT_TRUE(Calc_From(c, false, f.ctx));
    const BeamDim d = Fill_Beam_Dim(c, mullion, f.ctx);
    EXPECT_FALSE(d.Horizontal);
    EXPECT_EQ(d.Base_Length, 2080);
    EXPECT_EQ(d.Cut_Length, 2082);
    EXPECT_EQ(d.Position, 1000);
    EXPECT_EQ(d.Angle1, 90);
    EXPECT_EQ(d.Angle2, 90);
}

// A mullion at 637 in a 1273 x 1437 frame: a Pl kept as no number still
// adds 0, but is told.
TEST(BeamCut, AllowanceThatIsNoNumberIsTold)
{
    const struct {
        const char* variables;
        double cut;
        int lines;
    } cases[] = {{"Pl=2,5", 1319.5, 0}, {"Pl=zwei", 1317, 1}, {"", 1317, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.variables);
        GeometryFixture f(1273, 1437);
        f.profiles.add(QStringLiteral("F60"), 60, 0);
        f.profiles.add(QStringLiteral("M80"), 80, 0);
        Construction c;
        c.newModule(1273, 1437, {});
        const int32_t frame = placeFrame(c, 1, SubFrame, QStringLiteral("F60"));
        const int32_t mullion = splitCell(c, frame + 1, true, 637, QStringLiteral("M80"));
        c.at(mullion).up_friend = c.at(mullion).Down_friend = frame + 1;
        c.at(mullion).Variables = QString::fromLatin1(k.variables);
        ASSERT_TRUE(Calc_From(c, false, f.ctx));
        f.lines.clear();
        const BeamDim d = Fill_Beam_Dim(c, mullion, f.ctx);
        EXPECT_EQ(d.Base_Length, 1317);
        EXPECT_DOUBLE_EQ(d.Cut_Length, k.cut);
        EXPECT_EQ(d.Position, 637);
        ASSERT_EQ(int(f.lines.size()), k.lines) << f.texts().join('|').toStdString();
        if (k.lines)
            EXPECT_EQ(f.texts()[0], QStringLiteral("[Calc 9]Pl=zwei ") + QString::number(mullion));
    }
}

TEST(GlassOutline, ClearancesShrinkTheGlass)
{
    GeometryFixture f(2000, 2000);
    Construction c;
    c.put(plainCell(5, 0, 0, 1000, 500, QStringLiteral("dist_h_gl=20\r\ndist_l_gl=10")));
    GlassPoly g = Calc_Glass_Poligon(c, 5, f.ctx);
    ASSERT_TRUE(g.valid);
    EXPECT_EQ(g.Real_x_up, 5);
    EXPECT_EQ(g.Real_y_up, 10);
    EXPECT_EQ(g.Real_x_down, 995);
    EXPECT_EQ(g.Real_y_down, 490);
    EXPECT_TRUE(g.Outline_flag);
    EXPECT_FALSE(g.Shaped_flag);
    EXPECT_EQ(g.Up_command, 1);
    EXPECT_EQ(g.Up_X1, 5);
    EXPECT_EQ(g.Up_X2, 995);
    EXPECT_EQ(g.Right_Y1, 10);
    EXPECT_EQ(g.Down_X1, 995);
    EXPECT_EQ(g.Left_Y1, 490);
    EXPECT_NEAR((g.Real_x_down - g.Real_x_up) * (g.Real_y_down - g.Real_y_up) / 1e6, 0.4752, 1e-12);

    c.put(plainCell(5, 0, 0, 1000, 500));
    g = Calc_Glass_Poligon(c, 5, f.ctx);
    EXPECT_EQ(g.Real_x_down, 1000);

    g = Calc_Glass_Poligon(c, 6, f.ctx);
    EXPECT_FALSE(g.valid);
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("Error Calc_Frame:  - No current record")});
}

TEST(GlassOutline, ClearanceThatIsNoNumberIsTold)
{
    // A stored clearance that is no number still counts 0, but the log says
    // so: a glass 13 mm too large would otherwise be priced and cut unseen.
    const struct {
        const char* variables;
        double xUp, yUp;
        int lines;
    } cases[] = {
        {"dist_h_gl=12,5\r\ndist_l_gl=7.5", 3.75, 6.25, 0},
        {"dist_h_gl=0\r\ndist_l_gl=", 0, 0, 0},
        {"dist_h_gl=twelve\r\ndist_l_gl=7.5", 3.75, 0, 1},
        {"dist_h_gl=12,5\r\ndist_l_gl=7;5", 0, 6.25, 1},
    };
    for (const auto& k : cases) {
        GeometryFixture f(1273, 1437);
        Construction c;
        c.put(plainCell(7, 0, 0, 637, 1437, QString::fromLatin1(k.variables)));
        const GlassPoly g = Calc_Glass_Poligon(c, 7, f.ctx);
        SCOPED_TRACE(k.variables);
        ASSERT_TRUE(g.valid);
        EXPECT_DOUBLE_EQ(g.Real_x_up, k.xUp);
        EXPECT_DOUBLE_EQ(g.Real_y_up, k.yUp);
        ASSERT_EQ(int(f.lines.size()), k.lines) << f.texts().join('|').toStdString();
        if (k.lines) {
            EXPECT_TRUE(f.texts()[0].startsWith(QStringLiteral("[Calc 9]")));
            EXPECT_TRUE(f.texts()[0].endsWith(QStringLiteral(" 7")));
        }
    }
}

TEST(GlassOutline, ShapedCornersMoveInwards)
{
    GeometryFixture f(1000, 1000);
    Cut_Corner_Add(f.ctx.module, 300, 300, 9, f.ctx.log);   // 45 degrees
    Cut_Corner_Add(f.ctx.module, 300, 300, 11, f.ctx.log);
    Arc_Corner_Add(f.ctx.module, 300, 300, 10, f.ctx.log);
    Construction c;
    Element e = plainCell(5, 0, 0, 1000, 1000, QStringLiteral("dist_h_gl=20\r\ndist_l_gl=20"));
    e.corner[UpLeft].b = 300;
    e.corner[DownLeft].b = 700;
    e.corner[UpRight].r = 300;
    c.put(e);
    const GlassPoly g = Calc_Glass_Poligon(c, 5, f.ctx);
    EXPECT_NEAR(g.corner[UpLeft].b, 300 + 10 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(g.corner[DownLeft].b, 700 - 10 * std::sqrt(2.0), 1e-6);
    EXPECT_DOUBLE_EQ(g.corner[UpRight].r, 290);
    EXPECT_TRUE(g.Shaped_flag);
    EXPECT_EQ(g.corner[UpLeft].command, 1);
    EXPECT_EQ(g.corner[UpRight].command, 2);
}

OutlineTexts names()
{
    return {QStringLiteral("UL"), QStringLiteral("left"), QStringLiteral("DL"), QStringLiteral("down"),
            QStringLiteral("DR"), QStringLiteral("right"), QStringLiteral("UR"), QStringLiteral("up")};
}

TEST(OutlineText, PlainAndShapedGlass)
{
    GlassPoly g;
    EXPECT_EQ(Fill_Glazing_Geometry(g, names(), u'.').Text, QString());

    g.Left_command = g.Down_command = g.Right_command = g.Up_command = 1;
    g.Left_Y1 = 1500;
    g.Down_X1 = 1000;
    g.Right_Y2 = 1500;
    g.Up_X2 = 1000;
    GeometryInfo info = Fill_Glazing_Geometry(g, names(), u'.');
    EXPECT_EQ(info.Text, QStringLiteral("left:0 mm;1500 mm;\r\ndown:1000 mm;0 mm;\r\n"
                                        "right:0 mm;-1500 mm;\r\nup:-1000 mm;0 mm;\r\n"));
    EXPECT_EQ(info.L, 1000);
    EXPECT_EQ(info.H, 1500);

    struct {
        int16_t command;
        double x1, y1, x2, y2, r;
        const char* line;
    } corners[] = {
        {1, 0, 120, 120, 0, 0, "UL:-120 mm;120 mm;45°;\r\n"},
        {1, 0, 200, 100, 0, 0, "UL:-100 mm;200 mm;27°;\r\n"},
        {1, 0, 200, 0, 0, 0, "UL:0 mm;200 mm;\r\n"},
        {2, 0, 300, 300, 0, 290.25, "UL:-300 mm;300 mm;R=290.2 mm;\r\n"},
        {1, 0, 0.04, 0, 0, 0, "UL:0 mm;0 mm;\r\n"},
        {1, 5, 5, 5, 5, 0, "\r\n"},
    };
    for (const auto& k : corners) {
        GlassPoly s;
        s.corner[UpLeft] = {0, k.r, k.command, k.x1, k.x2, k.y1, k.y2, 0, 0};
        EXPECT_EQ(Fill_Glazing_Geometry(s, names(), u'.').Text, QString::fromUtf8(k.line)) << k.line;
    }
    GlassPoly comma;
    comma.Left_command = 1;
    comma.Left_Y1 = 1234.55;
    EXPECT_EQ(Fill_Glazing_Geometry(comma, names(), u',').Text,
              QStringLiteral("left:0 mm;1234,6 mm;\r\n"));
}

TEST(OutlineText, CellOfAComputedModule)
{
    GeometryFixture f(800, 1200);
    Construction c;
    c.newModule(800, 1200, {});
    Calc_Cell(c, 1, false, f.ctx);
    const GeometryInfo info = Fill_Cell_Geometry(c, 1, names(), f.ctx);
    EXPECT_EQ(info.Text, QStringLiteral("left:0 mm;1200 mm;\r\ndown:800 mm;0 mm;\r\n"
                                        "right:0 mm;-1200 mm;\r\nup:-800 mm;0 mm;\r\n"));
    EXPECT_EQ(info.L, 800);
    EXPECT_EQ(info.H, 1200);
    EXPECT_TRUE(Fill_Cell_Geometry(c, 9, names(), f.ctx).Text.isEmpty());
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("Error  Fill_Cell_GeometryNo current record")});
    const OutlineTexts loaded = loadOutlineTexts(f.ctx.langText);
    EXPECT_EQ(loaded[0], QStringLiteral("[Main_form 82]"));
    EXPECT_EQ(loaded[7], QStringLiteral("[Main_form 89]"));
}

// A cell 637 wide whose right side end was stored as Null: the lines before
// it stand, the right and up sides are not measured from 0.
TEST(OutlineText, CellWithANullCoordinateEndsBeforeIt)
{
    GeometryFixture f(1273, 1437);
    Construction c;
    c.newModule(1273, 1437, {});
    const int32_t mullion = splitCell(c, 1, true, 637);
    c.at(mullion).up_friend = c.at(mullion).Down_friend = 1;
    Calc_From(c, false, f.ctx);
    const int32_t left = mullion + 1;
    ASSERT_EQ(Fill_Cell_Geometry(c, left, names(), f.ctx).L, 637);
    f.lines.clear();
    c.at(left).nullNumbers = {QStringLiteral("Right_Y2")};
    c.at(left).Right_Y2 = 0;
    const GeometryInfo info = Fill_Cell_Geometry(c, left, names(), f.ctx);
    EXPECT_EQ(info.Text, QStringLiteral("left:0 mm;1437 mm;\r\ndown:637 mm;0 mm;\r\n"));
    EXPECT_EQ(info.H, 1437);
    ASSERT_EQ(f.texts().size(), 1);
    EXPECT_TRUE(f.texts()[0].startsWith(QStringLiteral("Error  Fill_Cell_Geometryelement ")));
    EXPECT_TRUE(f.texts()[0].endsWith(QStringLiteral("Right_Y2")));
}

}  // namespace
