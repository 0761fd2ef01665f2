#include "common/key_value_text.h"
#include "geometry/element_geometry.h"
#include "geometry/frame_geometry.h"
#include "geometry/recalculation.h"
#include "geometry_fixtures.h"
#include "model/construction_fixtures.h"

#include <gtest/gtest.h>

using namespace vx::geometry;
using namespace vx::model;
using namespace vx::test;

namespace {

struct Box {
    double x1, y1, x2, y2;
    bool operator==(const Box&) const = default;
};
Box realBox(const Element& e) { return {e.Real_x_up, e.Real_y_up, e.Real_x_down, e.Real_y_down}; }
std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")";
}

TEST(CalcFrame, WingFillsItsParentAndFrameReachesPastIt)
{
    GeometryFixture f(1000, 800);
    f.profiles.add(QStringLiteral("W"), 70, 0);
    f.profiles.add(QStringLiteral("F"), 50, 20);
    Construction c;
    c.newModule(1000, 800, {});
    const int32_t wing = placeFrame(c, 1, SubWingSingle, QStringLiteral("W"));
    setProfiles(c.at(wing), QStringLiteral("W"));
    Calc_Frame(c, wing, 0, f.ctx);
    EXPECT_EQ(realBox(c.at(wing)), (Box{0, 0, 1000, 800}));
    EXPECT_EQ(realBox(c.at(wing + 1)), (Box{70, 70, 930, 730}));
    EXPECT_EQ(c.at(wing + 1).X_down, 1000);  // design box of the parent

    c.at(wing).subtyp = SubFrame;
    setProfiles(c.at(wing), QStringLiteral("F"));
    Calc_Frame(c, wing, 0, f.ctx);
    EXPECT_EQ(realBox(c.at(wing)), (Box{-20, -20, 1020, 820}));
    EXPECT_EQ(realBox(c.at(wing + 1)), (Box{50, 50, 950, 750}));
    EXPECT_EQ(f.ctx.profileRecs[SlotFrame].Dim_in, 50);  // the last profile looked up
    EXPECT_TRUE(f.lines.empty());
}

TEST(CalcFrame, DistancesAreFormulasAndEmptyProfilesHaveNoWidth)
{
    GeometryFixture f(1000, 800);
    f.profiles.add(QStringLiteral("W"), 70, 0);
    Construction c;
    c.newModule(1000, 800, {});
    const int32_t wing = placeFrame(c, 1, SubWingSingle);
    Element& w = c.at(wing);
    w.Left_prof = w.Right_prof = w.Down_prof = QStringLiteral("W");
    w.Variables = QStringLiteral("dist_u=-5\r\ndist_l= 2*5 \r\ndist_b=1,5+1.5\r\ndist_r=");
    Calc_Frame(c, wing, 0, f.ctx);
    EXPECT_EQ(realBox(c.at(wing)), (Box{-10, 5, 1000, 803}));
    EXPECT_EQ(c.at(wing + 1).Real_y_up, 5);  // no top profile
    EXPECT_TRUE(f.lines.empty());
}

TEST(CalcFrame, SillsMoveTheFrameEdgeAndGetTheirLine)
{
    GeometryFixture f(1000, 1000);
    f.profiles.add(QStringLiteral("F"), 60, 0);
    Construction c;
    c.newModule(1000, 1000, {});
    const int32_t frame = placeFrame(c, 1, SubFrame, QStringLiteral("F"));
    c.at(frame).exNodes = QStringLiteral(
        "Sill00=S1\r\nSill_dist00=30\r\nSill_Direction00=1\r\n"
        "Sill01=S2\r\nSill_dist01=20\r\nSill_Direction01=1\r\n"
        "Sill02=S3\r\nSill_dist02=99\r\nSill_Direction02=5\r\n");
    ASSERT_EQ(GetExtentionCorrections(c.at(frame).exNodes, frame, f.ctx), 2);
    Calc_Frame(c, frame, 0, f.ctx);
    EXPECT_EQ(c.at(frame).Real_y_down, 970);
    Calc_Frame(c, frame, 1, f.ctx);
    EXPECT_EQ(c.at(frame).Real_y_down, 950);
    Calc_Frame(c, frame, 2, f.ctx);  // direction 5 belongs to no side
    EXPECT_EQ(c.at(frame).Real_y_down, 950);
    EXPECT_EQ(realBox(c.at(frame + 1)), (Box{60, 60, 940, 890}));

    const QString& ex = c.at(frame).exNodes;
    EXPECT_TRUE(ex.contains(QStringLiteral("Sill00_Y1=970")));
    EXPECT_TRUE(ex.contains(QStringLiteral("Sill00_X1=1000")));
    EXPECT_TRUE(ex.contains(QStringLiteral("Sill00_X2=0")));
    EXPECT_TRUE(ex.contains(QStringLiteral("Sill00_Lenght=1000")));
    EXPECT_TRUE(ex.contains(QStringLiteral("Sill01_Y2=950")));
    EXPECT_EQ(f.ctx.ExtRecs[1].Length, 1000);
    EXPECT_TRUE(f.lines.empty()) << f.texts().join('\n').toStdString();

    // An index beyond the list, or a missing inner cell, leaves both rows alone.
    const Element before = c.at(frame);
    Calc_Frame(c, frame, 3, f.ctx);
    EXPECT_EQ(c.at(frame), before);
    c.rows.erase(frame + 1);
    Calc_Frame(c, frame, 0, f.ctx);
    EXPECT_EQ(c.at(frame), before);
    EXPECT_EQ(f.texts(), (QStringList{QStringLiteral("Error Calc_Frame:  - Subscript out of range"),
                                      QStringLiteral("Error Calc_Frame:  - No current record")}));
    // Both rows kept old boxes: a recalculation around them gives no valid totals.
    EXPECT_EQ(f.ctx.FailedSteps, 2);
}

TEST(CalcFrom, AFrameThatCannotBePlacedLeavesNoValidTotals)
{
    struct {
        const char* what;
        const char* exNodes;
        bool dropInnerCell;
    } cases[] = {
        {"a sill distance out of range", "Sill00=S\r\nSill_dist00=1E20\r\nSill_Direction00=1\r\n", false},
        {"no inner cell", "", true},
    };
    for (const auto& k : cases) {
        GeometryFixture f(1000, 1000);
        f.profiles.add(QStringLiteral("F"), 60, 0);
        Construction c;
        c.newModule(1000, 1000, {});
        const int32_t frame = placeFrame(c, 1, SubFrame, QStringLiteral("F"));
        ASSERT_TRUE(Calc_From(c, false, f.ctx)) << k.what;
        ASSERT_TRUE(f.ctx.totals.valid) << k.what;
        c.at(frame).exNodes = QString::fromUtf8(k.exNodes);
        if (k.dropInnerCell)
            c.rows.erase(frame + 1);
        EXPECT_FALSE(Calc_From(c, false, f.ctx)) << k.what;
        EXPECT_FALSE(f.ctx.totals.valid) << k.what;
        EXPECT_FALSE(f.lines.empty()) << k.what;
    }
}

// A sill's line is taken in whole millimetres, halves to the even one: a
// bottom edge at 1012.5 from 999.5 to 0 gives 1012 and 1000 to 0.
TEST(CalcFrame, SillLineRoundsHalfToEven)
{
    GeometryFixture f(1000, 1000);
    f.profiles.add(QStringLiteral("F"), 60, 0);
    Construction c;
    c.newModule(1000, 1000, {});
    c.at(1).Real_x_down = 999.5;
    c.at(1).Real_y_down = 1012.5;
    const int32_t frame = placeFrame(c, 1, SubFrame, QStringLiteral("F"));
    c.at(frame).exNodes = QStringLiteral("Sill00=S1\r\nSill_Direction00=1\r\nSill00_X1=7\r\n");
    ASSERT_EQ(GetExtentionCorrections(c.at(frame).exNodes, frame, f.ctx), 0);
    Calc_Frame(c, frame, 0, f.ctx);
    ASSERT_EQ(c.at(frame).Down_X1, 999.5);
    const ExtRec& r = f.ctx.ExtRecs[0];
    EXPECT_EQ(r.X1, 1000);
    EXPECT_EQ(r.X2, 0);
    EXPECT_EQ(r.Y1, 1012);
    EXPECT_EQ(r.Y2, 1012);
    EXPECT_EQ(r.Length, 1000);
    const QString& ex = c.at(frame).exNodes;
    for (const char* key : {"Sill00_X1=1000", "Sill00_X2=0", "Sill00_Y1=1012", "Sill00_Lenght=1000"})
        EXPECT_TRUE(ex.contains(QString::fromUtf8(key))) << key << " in " << ex.toStdString();
    EXPECT_EQ(ex.count(QStringLiteral("Sill00_X1=")), 1);  // replaced in place
    EXPECT_TRUE(f.lines.empty()) << f.texts().join('\n').toStdString();
}

// Every present index is read, a gap in stored data passed over, so no
// sill is lost; Ix keeps the sill's own index.
TEST(ExtensionList, ReadsEverySillRoundingHalfToEven)
{
    GeometryFixture f(1000, 1000);
    QList<ExtRec> list;
    EXPECT_EQ(GetExtentionList({}, 2, list, f.ctx.log), 0);
    EXPECT_TRUE(list.isEmpty());
    const QString text = QStringLiteral(
        "Sill00=S1\r\nSill_dist00=12,5\r\nSill_Direction00=2\r\nSill00_X1=7\r\n"
        "Sill01=S2\r\nSill_dist01=13.5\r\nSill03=S4\r\n");
    EXPECT_EQ(GetExtentionList(text, 2, list, f.ctx.log), 2);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].Ix, QStringLiteral("00"));
    EXPECT_EQ(list[0].Sill_Id, QStringLiteral("S1"));
    EXPECT_EQ(list[0].Dist, 12);
    EXPECT_EQ(list[0].Direction, 2);
    EXPECT_EQ(list[0].X1, 7);
    EXPECT_EQ(list[0].Y2, 0);
    EXPECT_EQ(list[1].Dist, 14);
    EXPECT_EQ(list[1].Frame_Id, 2);
    EXPECT_EQ(list[2].Ix, QStringLiteral("03"));
    EXPECT_EQ(list[2].Sill_Id, QStringLiteral("S4"));
    EXPECT_TRUE(f.lines.empty());
}

TEST(CalcFrame, CutAndArcCornersMoveWithTheProfiles)
{
    GeometryFixture f(1000, 1000);
    f.profiles.add(QStringLiteral("F"), 50, 10);
    Cut_Corner_Add(f.ctx.module, 200, 200, 9, f.ctx.log);   // 45 degrees
    Cut_Corner_Add(f.ctx.module, 200, 200, 11, f.ctx.log);
    Arc_Corner_Add(f.ctx.module, 300, 300, 10, f.ctx.log);
    Construction c;
    c.newModule(1000, 1000, {});
    Calc_Cell(c, 1, false, f.ctx);
    const int32_t frame = placeFrame(c, 1, SubFrame, QStringLiteral("F"));
    setProfiles(c.at(frame), QStringLiteral("F"));
    Calc_Frame(c, frame, 0, f.ctx);
    const double s2 = std::sqrt(2.0);
    EXPECT_NEAR(c.at(frame).corner[UpLeft].b, 200 - 10 * s2, 1e-6);  // 14.142... outwards
    EXPECT_NEAR(c.at(frame + 1).corner[UpLeft].b, 200 - 10 * s2 + 60 * s2, 1e-6);
    EXPECT_NEAR(c.at(frame).corner[DownLeft].b, 800 + 10 * s2, 1e-6);
    EXPECT_NEAR(c.at(frame + 1).corner[DownLeft].b, 800 + 10 * s2 - 60 * s2, 1e-6);
    EXPECT_DOUBLE_EQ(c.at(frame).corner[UpRight].r, 310);
    EXPECT_DOUBLE_EQ(c.at(frame + 1).corner[UpRight].r, 250);
    EXPECT_EQ(c.at(frame + 1).corner[DownRight].r, 0);  // a square corner is not touched
}

TEST(CalcFrom, TwoWingWindowWithMullion)
{
    GeometryFixture f(2100, 1400);
    addWindowProfiles(f.profiles);
    Construction c = twoWingWindowWithMullion();
    c.at(4).left_friend = 5;  // the mullion between the fixed light and the group
    c.at(4).right_friend = 6;
    ASSERT_TRUE(checkWorkingTable(c).isEmpty()) << checkWorkingTable(c).join('\n').toStdString();
    EXPECT_TRUE(Calc_From(c, false, f.ctx));
    EXPECT_TRUE(f.lines.empty()) << f.texts().join('\n').toStdString();
    struct {
        int32_t id;
        Box box;
    } expected[] = {
        {1, {0, 0, 2100, 1400}},    {2, {0, 0, 2100, 1400}},     {3, {60, 60, 2040, 1340}},
        {4, {660, 60, 740, 1340}},  {5, {60, 60, 660, 1340}},    {6, {740, 60, 2040, 1340}},
        {7, {740, 60, 1390, 1340}}, {8, {740, 60, 1390, 1340}},  {9, {810, 130, 1320, 1270}},
        {10, {1390, 60, 2040, 1340}}, {11, {1390, 60, 2040, 1340}}, {12, {1460, 130, 1970, 1270}},
    };
    for (const auto& e : expected)
        EXPECT_EQ(realBox(c.at(e.id)), e.box) << "element " << e.id;
    EXPECT_TRUE(c.at(9).Out_open_flag);
    EXPECT_EQ(c.at(9).Up_X1, 810);
    EXPECT_EQ(c.at(9).Down_X1, 1320);
}

TEST(CalcFrom, CutAndArcCornerWindow)
{
    GeometryFixture f(1000, 1000);
    f.profiles.add(QStringLiteral("F60"), 60, 0);
    Cut_Corner_Add(f.ctx.module, 200, 200, 9, f.ctx.log);
    Arc_Corner_Add(f.ctx.module, 300, 300, 10, f.ctx.log);
    Construction c;
    c.newModule(1000, 1000, {});
    const int32_t frame = placeFrame(c, 1, SubFrame);
    setProfiles(c.at(frame), QStringLiteral("F60"));
    EXPECT_TRUE(Calc_From(c, false, f.ctx));
    EXPECT_TRUE(f.lines.empty()) << f.texts().join('\n').toStdString();

    const Element& inner = c.at(3);
    const double b = 200 + 60 * std::sqrt(2.0);  // 284.85...
    EXPECT_NEAR(inner.corner[UpLeft].b, b, 1e-9);
    EXPECT_EQ(inner.corner[UpLeft].command, 1);
    EXPECT_DOUBLE_EQ(inner.corner[UpLeft].x1, 60);
    EXPECT_NEAR(inner.corner[UpLeft].y1, b - 60, 1e-9);
    EXPECT_NEAR(inner.corner[UpLeft].x2, b - 60, 1e-9);
    EXPECT_DOUBLE_EQ(inner.corner[UpLeft].y2, 60);
    EXPECT_NEAR(inner.Up_X1, b - 60, 1e-9);
    EXPECT_NEAR(inner.Left_Y2, b - 60, 1e-9);

    EXPECT_EQ(inner.corner[UpRight].command, 2);
    EXPECT_DOUBLE_EQ(inner.corner[UpRight].r, 240);
    EXPECT_DOUBLE_EQ(inner.corner[UpRight].x1, 700);
    EXPECT_DOUBLE_EQ(inner.corner[UpRight].y1, 60);
    EXPECT_DOUBLE_EQ(inner.corner[UpRight].x2, 940);
    EXPECT_DOUBLE_EQ(inner.corner[UpRight].y2, 300);
    EXPECT_DOUBLE_EQ(inner.corner[UpRight].alpha1, 0);
    EXPECT_DOUBLE_EQ(inner.corner[UpRight].alpha2, 1.570796325);
    EXPECT_DOUBLE_EQ(inner.Up_X2, 700);
    EXPECT_DOUBLE_EQ(inner.Right_Y1, 300);
}

TEST(CalcFrom, WalksEveryRowOnceAndSillFramesOncePerSill)
{
    GeometryFixture f(1000, 1000);
    f.profiles.add(QStringLiteral("F"), 60, 0);
    Construction c;
    c.newModule(1000, 1000, {});
    const int32_t frame = placeFrame(c, 1, SubFrame, QStringLiteral("F"));
    c.at(frame).exNodes = QStringLiteral(
        "Sill00=S\r\nSill_dist00=10\r\nSill_Direction00=1\r\nSill01=S\r\nSill02=S\r\n");
    EXPECT_TRUE(Calc_From(c, false, f.ctx));
    EXPECT_EQ(f.profiles.lookups, 3 * 8);

    // Rows above IdCounter are still computed; a failing cell does not stop the walk.
    Element stray = c.at(3);
    stray.Id = 50;
    stray.Master_Id = 1;
    stray.up_friend = 77;
    c.put(stray);
    Element late = c.at(3);
    late.Id = 60;
    late.Master_Id = 1;
    late.subtyp = SubCellPlain;
    late.up_friend = late.Down_friend = late.left_friend = late.right_friend = 1;
    late.Real_x_up = 1;
    c.put(late);
    f.lines.clear();
    f.ctx.FailedSteps = 0;
    // The totals are still summed, but row 50 kept its old box: they are not valid.
    EXPECT_FALSE(Calc_From(c, false, f.ctx));
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("Error Calc_Cell 50 - No current record")});
    EXPECT_EQ(c.at(60).Up_X1, 1);
    EXPECT_EQ(f.ctx.FailedSteps, 1);
    EXPECT_FALSE(f.ctx.totals.valid);
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("InWing"), c.at(60).Variables), QStringLiteral("0"));
    // Once the link is mended, the next recalculation gives valid totals again.
    c.at(50).up_friend = 1;
    EXPECT_TRUE(Calc_From(c, false, f.ctx));
    EXPECT_TRUE(f.ctx.totals.valid);

    // A wing's add-ons (a net, even sill keys) are not read: one call for it.
    const int32_t wing = placeFrame(c, frame + 1, SubWingSingle, QStringLiteral("F"));
    c.at(wing).exNodes = QStringLiteral("Mosquito00=N\r\nSill00=S\r\nSill01=S\r\n");
    f.profiles.lookups = 0;
    EXPECT_TRUE(Calc_From(c, false, f.ctx));
    EXPECT_EQ(f.profiles.lookups, 3 * 8 + 8);

    // Rows that exist but none from 1 to IdCounter + 1: the walk cannot start.
    Construction odd;
    odd.IdCounter = 2;
    odd.put(late);
    f.lines.clear();
    EXPECT_FALSE(Calc_From(odd, false, f.ctx));
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("Error Calc_From:  - No current record")});
}

}  // namespace
