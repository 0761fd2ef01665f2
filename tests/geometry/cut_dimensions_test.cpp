#include "geometry/beam_cut.h"
#include "geometry/cut_dimensions.h"
#include "geometry/element_geometry.h"
#include "geometry/frame_geometry.h"
#include "geometry/recalculation.h"
#include "geometry_fixtures.h"
#include "model/construction_fixtures.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace vx::geometry;
using namespace vx::model;
using namespace vx::test;

namespace {

// A frame in a module of its own, computed; returns its id.
int32_t computedFrame(GeometryFixture& f, Construction& c, double w, double h,
                      const QString& variables)
{
    c.newModule(w, h, {});
    const int32_t frame = placeFrame(c, 1, SubFrame);
    setProfiles(c.at(frame), QStringLiteral("F60"));
    c.at(frame).Variables = variables;
    Calc_From(c, false, f.ctx);
    return frame;
}

struct Piece {
    int position;
    bool present;
    double cut, angle1, angle2;
};

void expectPieces(const FrameDims& d, std::initializer_list<Piece> pieces)
{
    ASSERT_TRUE(d.valid);
    for (const Piece& p : pieces) {
        const FrameDim& r = d.piece[p.position];
        EXPECT_EQ(r.Present, p.present) << "position " << p.position;
        if (!p.present)
            continue;
        EXPECT_DOUBLE_EQ(r.Cut_Length, p.cut) << "position " << p.position;
        EXPECT_DOUBLE_EQ(r.Angle1, p.angle1) << "position " << p.position;
        EXPECT_DOUBLE_EQ(r.Angle2, p.angle2) << "position " << p.position;
    }
}

TEST(Ang, RaysAndGuards)
{
    EXPECT_EQ(Ang(0, 0, 0, 0, 5, 5), 0);                       // zero-length ray
    EXPECT_DOUBLE_EQ(Ang(-1, 0, 0, 0, 1, 0), 3.14159265);       // opposite rays
    EXPECT_DOUBLE_EQ(Ang(0, 1, 0, 0, 1, 0), 3.14159265 / 2);    // perpendicular
    EXPECT_NEAR(toDegrees(Ang(60, 60, 0, 0, 1000, 0)), 44.99998, 1e-5);
}

// A present side whose two ends meet would be a piece of 0 mm: the frame's
// cut dimensions are refused, never a valid empty piece.
TEST(FrameCut, APresentSideOfNoLengthIsRefused)
{
    const struct { const char* side; void (*collapse)(Element&); } cases[] = {
        {"left", [](Element& e) { e.Left_Y2 = e.Left_Y1; }},
        {"down", [](Element& e) { e.Down_X1 = e.Down_X2; }},
        {"up", [](Element& e) { e.Up_X2 = e.Up_X1; }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.side);
        GeometryFixture f(1000, 800);
        f.profiles.add(QStringLiteral("F60"), 60, 0);
        Construction c;
        const int32_t frame = computedFrame(f, c, 1000, 800, {});
        ASSERT_TRUE(Fill_Frame_Dim(c, frame, f.ctx).valid);
        k.collapse(c.at(frame));
        const int errors = f.ctx.log.ErrorCount;
        const FrameDims d = Fill_Frame_Dim(c, frame, f.ctx);
        EXPECT_FALSE(d.valid);
        EXPECT_FALSE(d.piece[PieceLeft].Present);  // nothing of it is kept
        EXPECT_EQ(f.ctx.log.ErrorCount, errors + 1);
        EXPECT_TRUE(f.texts().last().contains(QStringLiteral("has no length"))) << f.texts().last().toStdString();
    }
}

TEST(FrameCut, MitredRectangleGetsHalfPlAtEachEnd)
{
    GeometryFixture f(1000, 800);
    f.profiles.add(QStringLiteral("F60"), 60, 0);
    Construction c;
    const int32_t frame = computedFrame(f, c, 1000, 800, QStringLiteral("Pl=3\r\nBottom_Add_corr=-2"));
    const FrameDims d = Fill_Frame_Dim(c, frame, f.ctx);
    expectPieces(d, {{PieceUpLeft, false, 0, 0, 0}, {PieceLeft, true, 803, 45, 45},
                     {PieceDownLeft, false, 0, 0, 0}, {PieceDown, true, 1001, 45, 45},
                     {PieceRight, true, 803, 45, 45}, {PieceUp, true, 1003, 45, 45}});
    EXPECT_NEAR(d.piece[PieceLeft].Pl_a1, 1.5000005, 1e-6);
    EXPECT_NEAR(d.piece[PieceLeft].Pl_a2, 1.5000005, 1e-6);
    EXPECT_EQ(d.piece[PieceDown].Base_Length, 1000);
    EXPECT_EQ(d.piece[PieceDown].Command, QStringLiteral("line"));
    EXPECT_EQ(d.piece[PieceDown].Profile, QStringLiteral("F60"));
    EXPECT_EQ(d.piece[PieceDown].Down_X1, 1000);
    EXPECT_EQ(d.piece[PieceDown].Down_X2_In, 60);
    EXPECT_EQ(d.FramePl, 3);

    // Without Pl the angles stay and no allowance is added.
    c.at(frame).Variables.clear();
    const FrameDims bare = Fill_Frame_Dim(c, frame, f.ctx);
    expectPieces(bare, {{PieceLeft, true, 800, 45, 45}, {PieceDown, true, 1000, 45, 45}});
    EXPECT_EQ(bare.piece[PieceLeft].Pl_a1, 0);
}

// A stored allowance that is no number still counts 0, but is told: the
// saw would otherwise cut every piece short without a word.
TEST(FrameCut, AllowanceThatIsNoNumberIsTold)
{
    const struct {
        const char* variables;
        double left, down;  // cut lengths of a 1273 x 1437 mitred frame
        int lines;
    } cases[] = {
        {"Pl=3,5\r\nBottom_Add_corr=-2", 1441, 1275, 0},  // 1437 + 3.5000012
        {"Pl=drei\r\nBottom_Add_corr=-2", 1437, 1271, 1},
        {"Pl=3\r\nBottom_Add_corr=zwei", 1440, 1276, 1},
        {"Pl=3\r\nNodesOverlap=ja", 1440, 1276, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.variables);
        GeometryFixture f(1273, 1437);
        f.profiles.add(QStringLiteral("F60"), 60, 0);
        Construction c;
        const int32_t frame = computedFrame(f, c, 1273, 1437, QString::fromLatin1(k.variables));
        f.lines.clear();
        const FrameDims d = Fill_Frame_Dim(c, frame, f.ctx);
        expectPieces(d, {{PieceLeft, true, k.left, 45, 45}, {PieceDown, true, k.down, 45, 45}});
        ASSERT_EQ(int(f.lines.size()), k.lines) << f.texts().join('|').toStdString();
        if (k.lines) {
            EXPECT_TRUE(f.texts()[0].startsWith(QStringLiteral("[Calc 9]")));
            EXPECT_TRUE(f.texts()[0].endsWith(QStringLiteral(" ") + QString::number(frame)));
        }
    }
}

TEST(FrameCut, UnequalWidthsGiveUnequalMitres)
{
    GeometryFixture f(1000, 800);
    f.profiles.add(QStringLiteral("F60"), 60, 0);
    f.profiles.add(QStringLiteral("F120"), 120, 0);
    Construction c;
    c.newModule(1000, 800, {});
    const int32_t frame = placeFrame(c, 1, SubFrame);
    setProfiles(c.at(frame), QStringLiteral("F60"));
    c.at(frame).Left_prof = QStringLiteral("F120");
    c.at(frame).Variables = QStringLiteral("Pl=3");
    Calc_From(c, false, f.ctx);
    const FrameDims d = Fill_Frame_Dim(c, frame, f.ctx);
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.piece[PieceDown].Angle1, 27);   // 26.565 before rounding
    EXPECT_EQ(d.piece[PieceLeft].Angle2, 63);   // 63.435
    EXPECT_NEAR(d.piece[PieceDown].Pl_a1, 2.3717, 1e-4);
    EXPECT_NEAR(d.piece[PieceLeft].Pl_a2, 1.1859, 1e-4);
}

TEST(FrameCut, ButtJointsShortenTheSideThatStops)
{
    struct {
        int16_t type;
        Piece down, left;
    } cases[] = {
        // Type 1: the down side runs through (1000 + 1.5000005 at its mitred
        // end), the left side stops on it (800 - 60 + 1.5000005).
        {1, {PieceDown, true, 1002, 90, 45}, {PieceLeft, true, 742, 45, 90}},
        // Type 2: the left side runs through, the down side stops on it.
        {2, {PieceDown, true, 942, 90, 45}, {PieceLeft, true, 802, 45, 90}},
    };
    for (const auto& k : cases) {
        GeometryFixture f(1000, 800);
        f.profiles.add(QStringLiteral("F60"), 60, 0);
        Construction c;
        const int32_t frame = computedFrame(f, c, 1000, 800, QStringLiteral("Pl=3"));
        c.at(frame).corner[DownLeft].corner_typ = k.type;
        const FrameDims d = Fill_Frame_Dim(c, frame, f.ctx);
        expectPieces(d, {k.down, k.left});
        EXPECT_EQ(d.piece[PieceDown].Pl_a1, 0);
    }
}

TEST(FrameCut, CornerPiecesStraightAndCurved)
{
    GeometryFixture f(1000, 1000);
    Construction c;
    Element e;
    e.Id = 2;
    e.Typ = TypFrame;
    e.Variables = QStringLiteral("Pl=3");
    e.corner[UpLeft] = {0, QStringLiteral("P"), 1, 0, 0, 0, 0, 0, 100, 100, 0, 0, 0};
    e.corner[DownRight] = {0, QStringLiteral("R"), 2, 0, 0, 100, 0, 0, 0, 0, 0, 3.14159265 / 2, 3.14159265};
    Element in;
    in.Id = 3;
    in.Typ = TypCell;
    in.corner[UpLeft].x1 = 50;
    in.corner[UpLeft].y1 = 120.710678;
    in.corner[UpLeft].x2 = 120.710678;
    in.corner[UpLeft].y2 = 50;
    c.put(e);
    c.put(in);
    FrameDims d = Fill_Frame_Dim(c, 2, f.ctx);
    ASSERT_TRUE(d.valid);
    const FrameDim& straight = d.piece[PieceUpLeft];
    EXPECT_TRUE(straight.Present);
    EXPECT_EQ(straight.Command, QStringLiteral("line"));
    EXPECT_NEAR(straight.Base_Length, 141.4213562, 1e-7);
    EXPECT_EQ(straight.Cut_Length, 144);
    EXPECT_EQ(straight.Angle1, 68);
    EXPECT_EQ(straight.Angle2, 68);
    EXPECT_EQ(straight.Radius, 0);
    const FrameDim& arc = d.piece[PieceDownRight];
    EXPECT_EQ(arc.Command, QStringLiteral("arc"));
    EXPECT_NEAR(arc.Base_Length, 157.0796325, 1e-7);
    EXPECT_EQ(arc.Cut_Length, 157);
    EXPECT_EQ(arc.Arc_Angle, 90);
    EXPECT_EQ(arc.Radius, 100);
    EXPECT_EQ(arc.Angle1, 90);
    EXPECT_EQ(arc.Pl_a1, 0);

    // NodesOverlap 1: straight pieces become base + Pl, arcs keep their length.
    c.at(2).Variables = QStringLiteral("Pl=3\r\nNodesOverlap=1.4");
    d = Fill_Frame_Dim(c, 2, f.ctx);
    EXPECT_EQ(d.piece[PieceUpLeft].Cut_Length, 144);  // 144.42 rounded
    EXPECT_EQ(d.piece[PieceDownRight].Cut_Length, 157);
}

TEST(FrameCut, NodesOverlapCutsEveryStraightPieceToBasePlusPl)
{
    struct {
        const char* overlap;
        double downCut;
    } cases[] = {
        {"1", 1003}, {"1.4", 1003}, {"1,4", 1003},
        {"1.5", 947}, {"0.5", 947}, {"", 947}, {"2", 947},
    };
    for (const auto& k : cases) {
        GeometryFixture f(1000, 800);
        f.profiles.add(QStringLiteral("F60"), 60, 0);
        Construction c;
        const int32_t frame = computedFrame(
            f, c, 1000, 800,
            QStringLiteral("Pl=3\r\nBottom_Add_corr=5\r\nNodesOverlap=") + QString::fromUtf8(k.overlap));
        c.at(frame).corner[DownLeft].corner_typ = 2;
        const FrameDims d = Fill_Frame_Dim(c, frame, f.ctx);
        // Without the pass: 1000 - 60 (butt) + 1.5000005 (mitre) + 5 (bottom correction).
        EXPECT_EQ(d.piece[PieceDown].Cut_Length, k.downCut) << k.overlap;
        EXPECT_NEAR(d.piece[PieceDown].Pl_a2, 1.5000005, 1e-6) << k.overlap;
    }
}

TEST(FrameCut, SecondWingTakesPlFromTheFirstWing)
{
    GeometryFixture f(2000, 1000);
    f.profiles.add(QStringLiteral("W"), 70, 0);
    Construction c;
    c.newModule(2000, 1000, {});
    placeWingGroup(c, 1, 2, SubWingDoubleFirst, 1, QStringLiteral("W"));  // wings 3 and 6
    c.at(3).Variables = QStringLiteral("Pl=4\r\nBottom_Add_corr=100");
    c.at(6).Variables = QStringLiteral("Pl=0\r\nBottom_Add_corr=1");
    Calc_From(c, false, f.ctx);
    const FrameDims d = Fill_Frame_Dim(c, 6, f.ctx);
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.FramePl, 4);
    EXPECT_EQ(d.piece[PieceUp].Cut_Length, 1004);
    EXPECT_EQ(d.piece[PieceDown].Cut_Length, 1005);  // its own bottom correction
}

// Two straight cuts that overlap along a side meet at the crossing of their
// lines (a gable): that side is gone, and the frame is cut from the two corner
// pieces, mitred at the apex, and the three other sides.
TEST(FrameCut, CutsThatMeetLeaveNoSideBetweenThem)
{
    const struct {
        const char* shape;
        int32_t width, height;
        int cornerA, cornerB;  // corner numbers of the two cuts
        int gone;              // the side between them
        int pieceA, pieceB;    // their corner pieces: A's end 1 and B's end 2 at the apex
        int sideA, sideB;      // the two sides that mirror each other
    } cases[] = {
        {"gable", 1000, 1437, 9, 10, PieceUp, PieceUpLeft, PieceUpRight, PieceLeft, PieceRight},
        {"pointed bottom", 1000, 1437, 12, 11, PieceDown, PieceDownRight, PieceDownLeft, PieceLeft, PieceRight},
        {"pointed left", 1437, 1000, 11, 9, PieceLeft, PieceDownLeft, PieceUpLeft, PieceUp, PieceDown},
        {"pointed right", 1437, 1000, 10, 12, PieceRight, PieceUpRight, PieceDownRight, PieceUp, PieceDown},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.shape);
        GeometryFixture f(k.width, k.height);
        f.profiles.add(QStringLiteral("F60"), 60, 0);
        Cut_Corner_Add(f.ctx.module, 600, 600, int16_t(k.cornerA), f.ctx.log);
        Cut_Corner_Add(f.ctx.module, 600, 600, int16_t(k.cornerB), f.ctx.log);
        Construction c;
        const int32_t frame = computedFrame(f, c, k.width, k.height, QStringLiteral("\r\nPl=3\r\n"));
        const int errors = f.ctx.log.ErrorCount;
        const FrameDims d = Fill_Frame_Dim(c, frame, f.ctx);
        ASSERT_TRUE(d.valid) << f.texts().join(u'\n').toStdString();
        EXPECT_EQ(f.ctx.log.ErrorCount, errors);
        EXPECT_FALSE(d.piece[size_t(k.gone)].Present);
        const FrameDim& a = d.piece[size_t(k.pieceA)];
        const FrameDim& b = d.piece[size_t(k.pieceB)];
        ASSERT_TRUE(a.Present);
        ASSERT_TRUE(b.Present);
        // Cuts of 600 x 600 slope by 45 degrees: they meet square, each
        // mitred at 45 there; 500 x sqrt 2 long plus the allowances.
        EXPECT_EQ(a.Angle1, 45);
        EXPECT_EQ(b.Angle2, 45);
        EXPECT_NEAR(a.Base_Length, 500 * std::sqrt(2.0), 1e-9);
        EXPECT_EQ(a.Cut_Length, b.Cut_Length);
        EXPECT_EQ(d.piece[size_t(k.sideA)].Cut_Length, d.piece[size_t(k.sideB)].Cut_Length);
        EXPECT_GT(d.piece[size_t(k.sideA)].Cut_Length, 0);
    }
}

TEST(FrameCut, NoValueOfAnEarlierFrameSurvives)
{
    GeometryFixture f(1000, 1000);
    f.profiles.add(QStringLiteral("F60"), 60, 0);
    Cut_Corner_Add(f.ctx.module, 200, 200, 9, f.ctx.log);
    Construction c;
    const int32_t frame = computedFrame(f, c, 1000, 1000, QStringLiteral("Pl=3"));
    const FrameDims first = Fill_Frame_Dim(c, frame, f.ctx);
    ASSERT_TRUE(first.piece[PieceUpLeft].Present);

    // The next frame has no corner piece: its record is empty, not the last one's.
    Corner_Remove(f.ctx.module, 9);
    Calc_From(c, false, f.ctx);
    const FrameDims second = Fill_Frame_Dim(c, frame, f.ctx);
    EXPECT_FALSE(second.piece[PieceUpLeft].Present);
    EXPECT_EQ(second.piece[PieceUpLeft].Cut_Length, 0);
    EXPECT_TRUE(second.piece[PieceUpLeft].Profile.isEmpty());

    // A frame that cannot be computed gives an invalid, empty result.
    int errors = f.ctx.log.ErrorCount;
    Construction broken = c;
    broken.rows.erase(frame + 1);
    FrameDims none = Fill_Frame_Dim(broken, frame, f.ctx);
    EXPECT_FALSE(none.valid);
    EXPECT_FALSE(none.piece[PieceLeft].Present);
    EXPECT_EQ(none.piece[PieceLeft].Cut_Length, 0);
    EXPECT_EQ(f.ctx.log.ErrorCount, errors + 1);
    EXPECT_EQ(f.texts().last(), QStringLiteral("Error  Fill_Frame_Dim:  - No current record"));

    // So does a corner type the joints do not know.
    c.at(frame).corner[DownRight].corner_typ = 5;
    none = Fill_Frame_Dim(c, frame, f.ctx);
    EXPECT_FALSE(none.valid);
    EXPECT_EQ(f.ctx.log.ErrorCount, errors + 2);

    // And a side whose ends crossed: its end columns are an earlier outline's.
    c.at(frame).corner[DownRight].corner_typ = 0;
    ASSERT_TRUE(Fill_Frame_Dim(c, frame, f.ctx).valid);
    c.at(frame).Left_command = 3;
    none = Fill_Frame_Dim(c, frame, f.ctx);
    EXPECT_FALSE(none.valid);
    EXPECT_EQ(none.piece[PieceDown].Cut_Length, 0);
    EXPECT_EQ(f.ctx.log.ErrorCount, errors + 3);
    EXPECT_EQ(f.texts().last(),
              QStringLiteral("Error  Fill_Frame_Dim:  - the ends of side 1 of element 2 cross"));
    c.at(frame).Left_command = 1;
    c.at(frame + 1).Down_command = 3;  // the inner cell's ends give the mitres' inner points
    EXPECT_FALSE(Fill_Frame_Dim(c, frame, f.ctx).valid);
    EXPECT_EQ(f.ctx.log.ErrorCount, errors + 4);
}

// Hand-worked cut lists of the three realistic modules.
TEST(FrameCut, RealisticModules)
{
    {
        // Two-wing window 2100 x 1400: frame F60, mullion M80 at 700, a fixed
        // light on the left and two wings W70 sharing 740 to 2040 at 1390.
        GeometryFixture f(2100, 1400);
        addWindowProfiles(f.profiles);
        Construction c = twoWingWindowWithMullion();
        const int32_t frame = 2, mullion = 4;
        c.at(frame).Variables = QStringLiteral("Pl=3");
        c.at(8).Variables = QStringLiteral("Pl=3");
        ASSERT_TRUE(Calc_From(c, false, f.ctx));
        expectPieces(Fill_Frame_Dim(c, frame, f.ctx),
                     {{PieceLeft, true, 1403, 45, 45}, {PieceDown, true, 2103, 45, 45},
                      {PieceRight, true, 1403, 45, 45}, {PieceUp, true, 2103, 45, 45}});
        // The first wing is 650 x 1280; the second takes Pl from the first.
        expectPieces(Fill_Frame_Dim(c, 8, f.ctx),
                     {{PieceLeft, true, 1283, 45, 45}, {PieceDown, true, 653, 45, 45},
                      {PieceRight, true, 1283, 45, 45}, {PieceUp, true, 653, 45, 45}});
        expectPieces(Fill_Frame_Dim(c, 11, f.ctx),
                     {{PieceLeft, true, 1283, 45, 45}, {PieceDown, true, 653, 45, 45}});
        const BeamDim m = Fill_Beam_Dim(c, mullion, f.ctx);
        EXPECT_EQ(m.Cut_Length, 1280);
        EXPECT_EQ(m.Angle1, 90);
        EXPECT_TRUE(f.lines.empty()) << f.texts().join('\n').toStdString();
    }
    {
        // Door with a side light: frame 1500 x 2200 (F60), mullion M80 at 1000,
        // a door wing W70 in the right piece; door wings butt at the bottom.
        GeometryFixture f(1500, 2200);
        f.profiles.add(QStringLiteral("F60"), 60, 0);
        f.profiles.add(QStringLiteral("M80"), 80, 0);
        f.profiles.add(QStringLiteral("W70"), 70, 0);
        Construction c;
        c.newModule(1500, 2200, {});
        const int32_t frame = placeFrame(c, 1, SubFrame);
        setProfiles(c.at(frame), QStringLiteral("F60"));
        c.at(frame).Variables = QStringLiteral("Pl=3");
        const int32_t mullion = splitCell(c, 3, true, 1000, QStringLiteral("M80"));
        c.at(mullion).up_friend = c.at(mullion).Down_friend = 3;
        const int32_t door = placeFrame(c, mullion + 2, SubDoorSingle);
        setProfiles(c.at(door), QStringLiteral("W70"));
        c.at(door).Variables = QStringLiteral("Pl=3");
        c.at(door).corner[DownLeft].corner_typ = 2;
        c.at(door).corner[DownRight].corner_typ = 2;
        ASSERT_TRUE(Calc_From(c, false, f.ctx));
        EXPECT_EQ(c.at(door).Real_x_up, 1040);
        EXPECT_EQ(c.at(door).Real_x_down, 1440);
        expectPieces(Fill_Frame_Dim(c, frame, f.ctx),
                     {{PieceLeft, true, 2203, 45, 45}, {PieceDown, true, 1503, 45, 45},
                      {PieceRight, true, 2203, 45, 45}, {PieceUp, true, 1503, 45, 45}});
        expectPieces(Fill_Frame_Dim(c, door, f.ctx),
                     {{PieceLeft, true, 2082, 45, 90}, {PieceDown, true, 260, 90, 90},
                      {PieceRight, true, 2082, 90, 45}, {PieceUp, true, 403, 45, 45}});
        EXPECT_TRUE(f.lines.empty()) << f.texts().join('\n').toStdString();
    }
    {
        // Window 1000 x 1000 with the up-left corner cut 200 x 200 and the
        // up-right corner rounded 300 x 300, frame F60.
        GeometryFixture f(1000, 1000);
        f.profiles.add(QStringLiteral("F60"), 60, 0);
        Cut_Corner_Add(f.ctx.module, 200, 200, 9, f.ctx.log);
        Arc_Corner_Add(f.ctx.module, 300, 300, 10, f.ctx.log);
        Construction c;
        const int32_t frame = computedFrame(f, c, 1000, 1000, QStringLiteral("Pl=3"));
        const FrameDims d = Fill_Frame_Dim(c, frame, f.ctx);
        expectPieces(d, {{PieceUpLeft, true, 285, 68, 68},   // chord 282.84 + 2 x 1.148
                         {PieceLeft, true, 803, 68, 45},     // 800 + 1.148 + 1.5
                         {PieceDownLeft, false, 0, 0, 0},
                         {PieceDown, true, 1003, 45, 45},
                         {PieceDownRight, false, 0, 0, 0},
                         {PieceRight, true, 702, 45, 90},    // 700 + 1.5; square against the arc
                         {PieceUpRight, true, 471, 90, 90},  // 300 x pi / 2
                         {PieceUp, true, 501, 90, 68}});     // 500 + 1.148
        EXPECT_EQ(d.piece[PieceUpRight].Command, QStringLiteral("arc"));
        EXPECT_EQ(d.piece[PieceUpRight].Radius, 300);
        EXPECT_EQ(d.piece[PieceUpRight].Arc_Angle, 90);
        EXPECT_NEAR(d.piece[PieceUpLeft].Base_Length, 200 * std::sqrt(2.0), 1e-9);
        EXPECT_TRUE(f.lines.empty()) << f.texts().join('\n').toStdString();
    }
}

}  // namespace

namespace {

TEST(FrameCut, ClosingRoundingSendsHalvesToEven)
{
    GeometryFixture f(2000, 2000);
    Construction c;
    Element e;
    e.Id = 2;
    e.Typ = TypFrame;
    e.Up_command = 1;
    e.Up_X2 = 1002.5;
    e.Down_command = 1;
    e.Down_X1 = 1003.5;
    e.Left_command = 1;
    e.Left_Y1 = 2.5;
    Element in = e;  // no profile width: the ends get no angle and no allowance
    in.Id = 3;
    in.Typ = TypCell;
    c.put(e);
    c.put(in);
    const FrameDims d = Fill_Frame_Dim(c, 2, f.ctx);
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.piece[PieceUp].Cut_Length, 1002);
    EXPECT_EQ(d.piece[PieceDown].Cut_Length, 1004);
    EXPECT_EQ(d.piece[PieceLeft].Cut_Length, 2);
    EXPECT_EQ(d.piece[PieceUp].Base_Length, 1002.5);  // the base keeps its fraction
    EXPECT_EQ(d.piece[PieceUp].Angle1, 0);
}

}  // namespace
