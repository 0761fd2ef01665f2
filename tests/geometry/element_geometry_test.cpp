#include "geometry/element_geometry.h"
#include "geometry_fixtures.h"
#include "model/construction_fixtures.h"

#include <gtest/gtest.h>

using namespace vx::geometry;
using namespace vx::model;
using namespace vx::test;

namespace {

TEST(CalcCorners, SquareModuleWritesFourSidesClockwise)
{
    GeometryFixture f(1000, 800);
    Construction c;
    c.put(plainCell(5, 100, 50, 900, 650));
    Calc_Corners(c, 5, f.ctx);
    const Element& e = c.at(5);
    EXPECT_EQ(e.Up_command, 1);
    EXPECT_EQ(e.Up_X1, 100);
    EXPECT_EQ(e.Up_X2, 900);
    EXPECT_EQ(e.Right_command, 1);
    EXPECT_EQ(e.Right_Y1, 50);
    EXPECT_EQ(e.Right_Y2, 650);
    EXPECT_EQ(e.Down_command, 1);
    EXPECT_EQ(e.Down_X1, 900);
    EXPECT_EQ(e.Down_X2, 100);
    EXPECT_EQ(e.Left_command, 1);
    EXPECT_EQ(e.Left_Y1, 650);
    EXPECT_EQ(e.Left_Y2, 50);
    for (const auto& k : e.corner)
        EXPECT_EQ(k.command, 0);
    EXPECT_TRUE(e.Out_open_flag);
    EXPECT_TRUE(f.lines.empty());
}

TEST(CalcCorners, ZeroWidthKeepsOnlyTheVerticalSides)
{
    GeometryFixture f(1000, 800);
    Construction c;
    c.put(plainCell(5, 300, 50, 300, 650));
    Calc_Corners(c, 5, f.ctx);
    EXPECT_EQ(c.at(5).Up_command, 0);
    EXPECT_EQ(c.at(5).Down_command, 0);
    EXPECT_EQ(c.at(5).Left_command, 1);
    EXPECT_EQ(c.at(5).Right_command, 1);
}

TEST(CalcCorners, CutCornersShapeTheOutline)
{
    GeometryFixture f(1000, 800);
    f.ctx.module.corners[UpLeft].corner_typ = CornerCut;
    f.ctx.module.corners[UpLeft].a = -1;
    Construction c;

    // Wholly in the cut-off corner: nothing is left, old end columns stay.
    Element gone = plainCell(5, 0, 0, 100, 100);
    gone.corner[UpLeft].b = 300;
    gone.Up_X1 = 11;
    gone.Up_command = 1;
    c.put(gone);
    Calc_Corners(c, 5, f.ctx);
    EXPECT_FALSE(c.at(5).Out_open_flag);
    EXPECT_EQ(c.at(5).Up_command, 0);
    EXPECT_EQ(c.at(5).Up_X1, 11);

    // The bevel passes exactly through the element's corner: no segment.
    Element touching = plainCell(6, 100, 200, 900, 700);
    touching.corner[UpLeft].b = 300;
    c.put(touching);
    Calc_Corners(c, 6, f.ctx);
    EXPECT_EQ(c.at(6).corner[UpLeft].command, 0);
    EXPECT_EQ(c.at(6).Up_command, 1);
    EXPECT_EQ(c.at(6).Up_X1, 100);
    EXPECT_EQ(c.at(6).Left_Y2, 200);

    // Overlapping cuts along the up side: the side's ends have crossed.
    f.ctx.module.corners[UpRight].corner_typ = CornerCut;
    f.ctx.module.corners[UpRight].a = 1;
    Element crossed = plainCell(7, 0, 0, 1000, 800);
    crossed.corner[UpLeft].b = 600;
    crossed.corner[UpRight].b = -400;
    crossed.Up_X1 = 1;
    crossed.Up_X2 = 2;
    c.put(crossed);
    Calc_Corners(c, 7, f.ctx);
    const Element& e = c.at(7);
    EXPECT_EQ(e.Up_command, 3);
    EXPECT_EQ(e.Up_X1, 1);
    EXPECT_EQ(e.Up_X2, 2);
    EXPECT_EQ(e.corner[UpLeft].command, 1);
    EXPECT_EQ(e.corner[UpLeft].x2, 500);
    EXPECT_EQ(e.corner[UpLeft].y2, 100);
    EXPECT_EQ(e.corner[UpRight].x1, 500);
    EXPECT_TRUE(f.lines.empty());

    // Cuts that meet exactly: the up side is present with no length, and its
    // ends are those of this outline, not of an earlier one.
    Element meeting = plainCell(8, 0, 0, 1000, 800);
    meeting.corner[UpLeft].b = 500;
    meeting.corner[UpRight].b = -500;
    meeting.Up_X1 = 1;
    meeting.Up_X2 = 2;
    c.put(meeting);
    Calc_Corners(c, 8, f.ctx);
    const Element& m = c.at(8);
    EXPECT_EQ(m.Up_command, 0);
    EXPECT_EQ(m.Up_X1, m.Up_X2);
    EXPECT_NE(m.Up_X1, 1);
}

TEST(CalcCorners, MissingRowIsLogged)
{
    GeometryFixture f(1000, 800);
    Construction c;
    Calc_Corners(c, 99, f.ctx);
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("Error fill poligon 99 - No current record")});
    EXPECT_EQ(f.ctx.log.ErrorCount, 1);
}

TEST(CalcCell, RootCellTakesTheModuleSizeAndCorners)
{
    GeometryFixture f(900, 700);
    f.ctx.module.corners[DownRight].corner_typ = CornerArc;
    f.ctx.module.corners[DownRight].r = 125;
    f.ctx.module.corners[UpLeft].b = 42;
    Construction c;
    c.newModule(500, 500, {});
    c.at(1).X_up = 3;
    Calc_Cell(c, 1, false, f.ctx);
    const Element& root = c.at(1);
    EXPECT_EQ(root.X_down, 900);
    EXPECT_EQ(root.Real_x_down, 900);
    EXPECT_EQ(root.Y_down, 700);
    EXPECT_EQ(root.Real_y_down, 700);
    EXPECT_EQ(root.X_up, 3);
    EXPECT_EQ(root.corner[DownRight].r, 125);
    EXPECT_EQ(root.corner[UpLeft].b, 42);
    EXPECT_EQ(root.Up_command, 1);
}

TEST(CalcCell, EdgesComeFromBeamsAndTheDividedCell)
{
    GeometryFixture f(1000, 1200);
    Construction c;
    c.newModule(1000, 1200, {});
    const int32_t beam = splitCell(c, 1, false, 600);  // 2, pieces 3 (top) and 4
    Element& b = c.at(beam);
    b.Real_y_up = 560;
    b.Real_y_down = 640;
    c.at(1).Real_y_up = 5;
    Calc_Cell(c, 4, false, f.ctx);
    Calc_Cell(c, 3, false, f.ctx);
    EXPECT_EQ(c.at(4).Real_y_up, 640);   // the beam's bottom
    EXPECT_EQ(c.at(4).Y_up, 600);
    EXPECT_EQ(c.at(4).Real_y_down, 1200);
    EXPECT_EQ(c.at(3).Real_y_up, 5);     // the divided cell's top
    EXPECT_EQ(c.at(3).Real_y_down, 560);
    EXPECT_TRUE(f.lines.empty());
}

TEST(CalcCell, BrotherGroupTakesTheMastersOuterEdges)
{
    GeometryFixture f(1800, 1200);
    Construction c;
    c.newModule(1800, 1200, {});
    placeWingGroup(c, 1, 3, SubWingMulti, 1);  // brothers 2, 5, 8
    c.at(1).Real_x_up = 10;
    c.at(1).Real_x_down = 1790;
    c.at(2).Real_x_down = 600;
    c.at(5).Real_x_down = 1200;
    c.at(8).Real_x_down = 1;
    for (int32_t id : {2, 5, 8})
        Calc_Cell(c, id, false, f.ctx);
    EXPECT_EQ(c.at(2).Real_x_up, 10);
    EXPECT_EQ(c.at(2).Real_x_down, 600);
    EXPECT_EQ(c.at(5).Real_x_up, 600);
    EXPECT_EQ(c.at(5).Real_x_down, 1200);
    EXPECT_EQ(c.at(8).Real_x_up, 1200);
    EXPECT_EQ(c.at(8).Real_x_down, 1790);
}

TEST(CalcCell, InnerCellOfAFrameKeepsItsBox)
{
    GeometryFixture f(1000, 1000);
    Construction c;
    c.newModule(1000, 1000, {});
    placeFrame(c, 1, SubFrame);
    Element inner = c.at(3);
    inner.Real_x_up = 70;
    inner.Real_x_down = 930;
    inner.Real_y_down = 930;
    c.put(inner);
    Calc_Cell(c, 3, false, f.ctx);
    EXPECT_EQ(c.at(3).Real_x_up, 70);
    EXPECT_EQ(c.at(3).Up_X1, 70);  // the outline is still rebuilt
}

TEST(CalcCell, DegenerateBoxAndDanglingLinks)
{
    GeometryFixture f(1000, 1200);
    Construction c;
    c.newModule(1000, 1200, {});
    splitCell(c, 1, false, 600);
    c.at(2).Real_y_down = 2000;  // the beam's bottom below the module
    Calc_Cell(c, 4, false, f.ctx);
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("[Calc 1]4")});
    f.lines.clear();
    Calc_Cell(c, 4, true, f.ctx);  // quiet: the same row, no message
    EXPECT_TRUE(f.lines.empty());
    EXPECT_EQ(c.at(4).Real_y_up, 2000);

    const Element before = c.at(3);
    c.at(3).up_friend = 77;
    const Element dangling = c.at(3);
    Calc_Cell(c, 3, false, f.ctx);
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("Error Calc_Cell 3 - No current record")});
    EXPECT_EQ(c.at(3), dangling);
    (void)before;
}

TEST(CalcBeam, AcrossAndAlongTheLine)
{
    struct {
        const char* what;
        int16_t subtyp;
        double designX, designY;
        int32_t upFriendKind;  // 0: the master cell, 1: a beam above with bottom 500
        double x1, y1, x2, y2;
    } cases[] = {
        {"horizontal", SubBeamH, 0, 600, 0, 0, 560, 1000, 640},
        {"null horizontal", SubBeamNullH, 0, 600, 0, 0, 600, 1000, 600},
        {"up close at the cell", SubBeamUpClose, 0, 0, 0, 0, 20, 1000, 80},
        {"up close under a beam", SubBeamUpClose, 0, 0, 1, 0, 520, 1000, 580},
        {"down close", SubBeamDownClose, 0, 0, 0, 0, 820, 1000, 880},
        {"vertical", SubBeamV, 400, 0, 0, 360, 0, 440, 900},
        {"null vertical", SubBeamNullV, 400, 0, 0, 400, 0, 400, 900},
        {"left close", SubBeamLeftClose, 0, 0, 0, 20, 0, 80, 900},
        {"right close", SubBeamRightClose, 0, 0, 0, 920, 0, 980, 900},
    };
    for (const auto& k : cases) {
        GeometryFixture f(1000, 900);
        f.profiles.add(QStringLiteral("B80"), 80, 0);
        f.profiles.add(QStringLiteral("C60"), 60, 20);
        Construction c;
        c.newModule(1000, 900, {});
        Element beam;
        beam.Id = 2;
        beam.Typ = TypBeam;
        beam.subtyp = k.subtyp;
        beam.Master_Id = 1;
        beam.X_up = k.designX;
        beam.Y_up = k.designY;
        beam.Up_prof = (k.subtyp == SubBeamH || k.subtyp == SubBeamV) ? QStringLiteral("B80(white)")
                                                                    : QStringLiteral("C60");
        beam.up_friend = beam.Down_friend = beam.left_friend = beam.right_friend = 1;
        if (k.upFriendKind == 1) {
            Element above;
            above.Id = 3;
            above.Typ = TypBeam;
            above.subtyp = SubBeamH;
            above.Real_y_down = 500;
            c.put(above);
            beam.up_friend = 3;
        }
        c.put(beam);
        Calc_beam(c, 2, f.ctx);
        const Element& e = c.at(2);
        EXPECT_EQ(e.Real_x_up, k.x1) << k.what;
        EXPECT_EQ(e.Real_y_up, k.y1) << k.what;
        EXPECT_EQ(e.Real_x_down, k.x2) << k.what;
        EXPECT_EQ(e.Real_y_down, k.y2) << k.what;
        EXPECT_TRUE(f.lines.empty()) << k.what;
    }
}

TEST(CalcBeam, EndsAtAVerticalBeamAndKeepsTheProfileInItsSlot)
{
    GeometryFixture f(1000, 900);
    f.profiles.add(QStringLiteral("B80"), 80, 0);
    Construction c;
    c.newModule(1000, 900, {});
    c.at(1).Real_x_up = 15;
    Element v;
    v.Id = 2;
    v.Typ = TypBeam;
    v.subtyp = SubBeamV;
    v.Real_x_up = 460;
    v.Real_x_down = 540;
    c.put(v);
    Element h;
    h.Id = 3;
    h.Typ = TypBeam;
    h.subtyp = SubBeamH;
    h.Master_Id = 1;
    h.Y_up = 300;
    h.Up_prof = QStringLiteral("B80");
    h.left_friend = 1;
    h.right_friend = 2;
    c.put(h);
    Calc_beam(c, 3, f.ctx);
    EXPECT_EQ(c.at(3).Real_x_up, 15);
    EXPECT_EQ(c.at(3).Real_x_down, 460);
    EXPECT_EQ(f.ctx.profileRecs[SlotBeam].Dim_in, 80);

    // A profile the catalogue lacks collapses the beam onto its line.
    c.at(3).Up_prof = QStringLiteral("NOPE");
    Calc_beam(c, 3, f.ctx);
    EXPECT_EQ(c.at(3).Real_y_up, 300);
    EXPECT_EQ(c.at(3).Real_y_down, 300);

    // A dangling link leaves the row as it was.
    c.at(3).right_friend = 50;
    const Element before = c.at(3);
    f.lines.clear();
    Calc_beam(c, 3, f.ctx);
    EXPECT_EQ(c.at(3), before);
    EXPECT_EQ(f.texts().last(), QStringLiteral("Error Calc_beam 3 - No current record"));
}

}  // namespace
