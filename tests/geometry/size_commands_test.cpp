#include "database/structure_source.h"
#include "geometry/recalculation.h"
#include "geometry/size_commands.h"
#include "geometry/working_session.h"
#include "geometry_fixtures.h"
#include "model/construction_fixtures.h"
#include "platform/db/database.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace vx::geometry;
using namespace vx::model;
using namespace vx::test;

namespace {

// The two-wing window with a mullion, computed (frame 2/3, mullion 4, fixed
// light 5, divided cell 6, brothers 7 and 10 with wings 8 and 11).
struct Window : GeometryFixture {
    Construction c = twoWingWindowWithMullion();
    Window() : GeometryFixture(2100, 1400)
    {
        addWindowProfiles(profiles);
        c.at(10).X_up = 1390;
        EXPECT_TRUE(Calc_From(c, false, ctx));
    }
    double width(int32_t id) const { return c.at(id).Real_x_down - c.at(id).Real_x_up; }
};

TEST(MovableNeighbours, FindersFollowTheLinks)
{
    Window w;
    EXPECT_EQ(Right_Movable_ID(w.c, 9, w.ctx), (Movable_Element{7, 10}));
    EXPECT_EQ(Left_Movable_ID(w.c, 12, w.ctx), (Movable_Element{10, 10}));
    EXPECT_EQ(Right_Movable_ID(w.c, 5, w.ctx), (Movable_Element{4, 20}));
    EXPECT_EQ(Left_Movable_ID(w.c, 5, w.ctx), (Movable_Element{}));
    EXPECT_EQ(Right_Movable_ID(w.c, 12, w.ctx), (Movable_Element{}));  // out of the group to the root
    EXPECT_EQ(Right_Movable_ID(w.c, 4, w.ctx), (Movable_Element{4, 20}));  // a beam is its own
    EXPECT_EQ(Up_Movable_ID(w.c, 5, w.ctx), (Movable_Element{}));
    EXPECT_TRUE(w.lines.empty());

    // Links that go round in a circle end the walk with nothing movable.
    w.c.at(5).right_friend = 3;
    w.c.at(3).right_friend = 5;
    EXPECT_EQ(Right_Movable_ID(w.c, 5, w.ctx), (Movable_Element{}));
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_TRUE(w.lines[0].text.startsWith(QStringLiteral("0Error Right_Movable_ID - ")));
    // A link to a row that is gone: the same, with the run time's error number.
    w.c.at(5).right_friend = 99;
    EXPECT_EQ(Right_Movable_ID(w.c, 5, w.ctx), (Movable_Element{}));
    EXPECT_EQ(w.texts().last(), QStringLiteral("3021Error Right_Movable_ID - No current record"));
}

TEST(SizeChange, BrotherEdgeAndBeamMoves)
{
    Window w;
    const double wing2 = w.width(11);
    EXPECT_TRUE(L_Change(w.c, 9, w.width(9) + 50, 0, w.ctx));
    EXPECT_EQ(w.width(8), 650 + 50);
    EXPECT_EQ(w.width(11), wing2 - 50);
    EXPECT_EQ(w.c.at(7).X_down, 1440);
    EXPECT_EQ(w.c.at(10).X_up, 1440);

    // Side 3 on the fixed light: only the mullion on its right can move.
    EXPECT_TRUE(L_Change(w.c, 5, 700, 3, w.ctx));
    EXPECT_EQ(w.width(5), 700);
    EXPECT_EQ(w.c.at(4).X_up, 800);
    EXPECT_EQ(w.c.at(4).Real_x_up, 760);
    EXPECT_TRUE(w.lines.empty()) << w.texts().join('\n').toStdString();

    // The same width at one decimal changes nothing.
    const Construction before = w.c;
    EXPECT_FALSE(L_Change(w.c, 5, 700.04, 3, w.ctx));
    EXPECT_EQ(w.c.rows, before.rows);
}

TEST(SizeChange, ImpossibleSizesAreRefusedBeforeAnythingMoves)
{
    struct {
        const char* what;
        int32_t id;
        double size;
    } cases[] = {
        {"zero", 5, 0},
        {"negative", 9, -10},
        {"the other wing loses its room", 9, 1200},
        {"the wing's own profiles do not fit", 9, 600 + 1300},
    };
    for (const auto& k : cases) {
        Window w;
        const Construction before = w.c;
        EXPECT_FALSE(L_Change(w.c, k.id, k.size, 0, w.ctx)) << k.what;
        EXPECT_EQ(w.c.rows, before.rows) << k.what;
        ASSERT_EQ(w.lines.size(), 1u) << k.what;
        EXPECT_TRUE(w.lines[0].text.startsWith(QStringLiteral("0Error L_Change - "))) << k.what;
    }
    Window w;
    EXPECT_FALSE(H_Change(w.c, 5, 0, 0, w.ctx));
    EXPECT_EQ(w.texts().last(), QStringLiteral("0Error H_Change - the size 0 is not above 0"));
}

TEST(SizeChange, HeightMovesTheLowerTransomFirst)
{
    GeometryFixture f(1000, 1500);
    Construction c;
    c.newModule(1000, 1500, {});
    const int32_t upper = splitCell(c, 1, false, 500);   // 2; pieces 3, 4
    c.at(upper).subtyp = SubBeamNullH;
    const int32_t lower = splitCell(c, 4, false, 1000);  // 5; pieces 6, 7
    c.at(lower).subtyp = SubBeamNullH;
    c.at(6).up_friend = upper;
    ASSERT_TRUE(Calc_From(c, false, f.ctx));
    EXPECT_EQ(c.at(6).Real_y_up, 500);
    EXPECT_TRUE(H_Change(c, 6, 600, 3, f.ctx));
    EXPECT_EQ(c.at(lower).Y_up, 1100);
    EXPECT_EQ(c.at(upper).Y_up, 500);
    EXPECT_EQ(c.at(6).Real_y_down - c.at(6).Real_y_up, 600);
    EXPECT_TRUE(H_Change(c, 6, 500, 1, f.ctx));  // the upper one moves down
    EXPECT_EQ(c.at(upper).Y_up, 600);
}

TEST(SelectedIds, PiecesInSelectionOrder)
{
    EXPECT_EQ(selectedIdList(QStringLiteral("(12)(7)( 3)")), (QList<int32_t>{12, 7, 3}));
    EXPECT_EQ(selectedIdList(QStringLiteral("(12)(7")), (QList<int32_t>{12}));
    EXPECT_TRUE(selectedIdList(QString()).isEmpty());
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = vx::db::Database::create(folder.filePath(QStringLiteral("Zova2017.mdb")));
        db->createTable(*vx::database::builtInStructure(vx::database::DbKind::Work)
                             .table(QStringLiteral("Working_table")));
        session = std::make_unique<WorkingSession>(*db, f.ctx);
        session->setRedraw([this] { ++redraws; });
    }
    TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> db;
    GeometryFixture f{1500, 1000};
    std::unique_ptr<WorkingSession> session;
    int redraws = 0;
};

// Three cells side by side between two null mullions, nothing movable
// beyond them: each gets a third of their widths.
TEST_F(SessionTest, EqualWidthsOfARunWithFixedEnds)
{
    Construction& c = session->construction();
    c.newModule(1500, 1000, {});
    const int32_t first = splitCell(c, 1, true, 400);   // 2; pieces 3, 4
    const int32_t second = splitCell(c, 4, true, 900);  // 5; pieces 6, 7
    for (int32_t beam : {first, second}) {
        c.at(beam).subtyp = SubBeamNullV;
        c.at(beam).up_friend = c.at(beam).Down_friend = 1;
    }
    c.at(6).left_friend = first;
    ASSERT_TRUE(session->recalculate());

    L_Alignment(*session, QString());
    EXPECT_EQ(session->snapshots().UndoPos, 0);  // nothing selected: nothing at all

    L_Alignment(*session, QStringLiteral("(7)(3)(2)(6)"));
    EXPECT_EQ(session->snapshots().UndoPos, 1);
    EXPECT_EQ(redraws, 1);
    for (int32_t id : {3, 6, 7})
        EXPECT_EQ(c.at(id).Real_x_down - c.at(id).Real_x_up, 500) << id;
    EXPECT_TRUE(f.lines.empty()) << f.texts().join('\n').toStdString();

    L_Alignment(*session, QStringLiteral("(3)"));  // one element: a snapshot, nothing else
    EXPECT_EQ(session->snapshots().UndoPos, 2);
    EXPECT_EQ(redraws, 1);
}

// Four cells between three null mullions at 400, 1000 and 1500; the first,
// third and fourth selected. The first alone (fixed left, free right) and the
// last two (free left, fixed right) are two runs with a free end: all three
// get the mean of the three widths, 466.7 at one decimal, and only the
// unselected second cell takes up the rest.
TEST_F(SessionTest, EqualWidthsOfRunsWithAFreeEnd)
{
    f.ctx.module.width = 2000;
    Construction& c = session->construction();
    c.newModule(2000, 1000, {});
    const int32_t b1 = splitCell(c, 1, true, 400);   // 2; pieces 3, 4
    const int32_t b2 = splitCell(c, 4, true, 1000);  // 5; pieces 6, 7
    const int32_t b3 = splitCell(c, 7, true, 1500);  // 8; pieces 9, 10
    for (int32_t beam : {b1, b2, b3}) {
        c.at(beam).subtyp = SubBeamNullV;
        c.at(beam).up_friend = c.at(beam).Down_friend = 1;
    }
    c.at(6).left_friend = b1;
    c.at(9).left_friend = b2;
    ASSERT_TRUE(session->recalculate());

    L_Alignment(*session, QStringLiteral("(10)(3)(9)"));
    EXPECT_EQ(redraws, 1);
    const double widths[][2] = {{3, 466.7}, {6, 599.9}, {9, 466.7}, {10, 466.7}};
    for (const auto& w : widths) {
        const Element& e = c.at(int32_t(w[0]));
        EXPECT_NEAR(e.Real_x_down - e.Real_x_up, w[1], 1e-9) << "cell " << w[0];
    }
    EXPECT_NEAR(c.at(b1).X_up, 466.7, 1e-9);
    EXPECT_NEAR(c.at(b2).X_up, 1066.6, 1e-9);
    EXPECT_NEAR(c.at(b3).X_up, 1533.3, 1e-9);
    EXPECT_TRUE(f.lines.empty()) << f.texts().join('\n').toStdString();
}

TEST_F(SessionTest, AWorkDatabaseThatRefusesEndsTheCommandWithItsLine)
{
    Construction& c = session->construction();
    c.newModule(1000, 1000, {});
    const int32_t beam = splitCell(c, 1, true, 400);  // 2; pieces 3, 4
    c.at(beam).subtyp = SubBeamNullV;
    c.at(beam).up_friend = c.at(beam).Down_friend = 1;
    ASSERT_TRUE(session->recalculate());
    db->dropTable(QStringLiteral("Working_table"));  // the snapshot cannot be taken

    struct {
        void (*command)(WorkingSession&, const QString&);
        const char* line;
    } cases[] = {
        {L_Alignment, "0 Error L_Alignment - "},
        {Down_Adjust, "0 Error L_Adjust - "},
        {Up_Adjust, "0 Error L_Adjust - "},
    };
    for (const auto& k : cases) {
        f.lines.clear();
        EXPECT_NO_THROW(k.command(*session, QStringLiteral("(3)(4)")));
        ASSERT_FALSE(f.lines.empty()) << k.line;
        EXPECT_TRUE(f.lines.back().text.startsWith(QString::fromUtf8(k.line)))
            << f.lines.back().text.toStdString();
        EXPECT_EQ(f.lines.back().code, 0);
    }
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(c.at(3).Real_x_down, 400);
}

TEST_F(SessionTest, BottomAlignmentOfCellsAndBeams)
{
    f.profiles.add(QStringLiteral("H"), 0, 0);
    Construction& c = session->construction();
    c.newModule(1000, 1000, {});
    const int32_t mullion = splitCell(c, 1, true, 500);  // 2; pieces 3, 4
    c.at(mullion).subtyp = SubBeamNullV;
    c.at(mullion).up_friend = c.at(mullion).Down_friend = 1;
    const int32_t left = splitCell(c, 3, false, 400, QStringLiteral("H"));   // 5; 6, 7
    const int32_t right = splitCell(c, 4, false, 600, QStringLiteral("H"));  // 8; 9, 10
    for (int32_t beam : {left, right}) {
        c.at(beam).left_friend = beam == left ? 1 : mullion;
        c.at(beam).right_friend = beam == left ? mullion : 1;
    }
    c.at(6).right_friend = c.at(7).right_friend = mullion;
    c.at(9).left_friend = c.at(10).left_friend = mullion;
    const int32_t lowest = splitCell(c, 10, false, 800, QStringLiteral("H"));  // 11; 12, 13
    c.at(lowest).left_friend = mullion;
    c.at(lowest).right_friend = 1;
    c.at(12).left_friend = c.at(13).left_friend = mullion;
    ASSERT_TRUE(session->recalculate());
    ASSERT_EQ(c.at(6).Real_y_down, 400);
    ASSERT_EQ(c.at(12).Real_y_down, 800);

    Down_Adjust(*session, QStringLiteral("(6)(9)"));  // the cell's bottom onto the other's
    EXPECT_EQ(c.at(6).Real_y_down, 600);
    EXPECT_EQ(c.at(left).Y_up, 600);
    EXPECT_EQ(redraws, 1);

    Up_Adjust(*session, QStringLiteral("(8)(7)"));  // a beam's top onto a cell's top: no shift
    EXPECT_EQ(c.at(right).Y_up, 600);
    // The beam onto the divided cell's bottom would squeeze the cells below
    // it to nothing: refused, as a height change would be.
    const Construction before = c;
    Down_Adjust(*session, QStringLiteral("(8)(3)"));
    EXPECT_EQ(c.rows, before.rows);
    EXPECT_EQ(f.texts().last(), QStringLiteral("0 Error L_Adjust - moving element 8 leaves element 10 no room"));
    EXPECT_EQ(redraws, 3);
    // The other beam onto a cell's bottom in the right column moves as a whole.
    Down_Adjust(*session, QStringLiteral("(5)(12)"));
    EXPECT_EQ(c.at(left).Y_up, 800);
    EXPECT_EQ(c.at(left).Y_down, 800);
    EXPECT_EQ(c.at(6).Real_y_down, 800);
    EXPECT_EQ(redraws, 4);

    Down_Adjust(*session, QStringLiteral("(2)(6)"));  // a vertical beam has no bottom to line up
    EXPECT_EQ(redraws, 4);
    EXPECT_EQ(session->snapshots().UndoPos, 5);
    Down_Adjust(*session, QStringLiteral("(6)(9)x"));
    Down_Adjust(*session, QStringLiteral("(6)(9)(10)"));
    EXPECT_EQ(redraws, 4);
}

}  // namespace
