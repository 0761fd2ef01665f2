/*
 * Tests what is put into a module: single frames and wings, brother groups and their equal widths,
 * openings and handles, and corners. Some tests call the bare editor and look at rows and fill
 * calls; others go through the runner, where a failure comes back as false with a log line and the
 * rows unchanged. Expected Ids are counted on from the root cell 1: a frame takes two, itself and
 * its inner cell, and a brother group takes three for each member, outer cell, wing and inner
 * cell. Later tests lean on that count when they name rows directly.
 */
#include "common/key_value_text.h"
#include "editing_fixtures.h"

#include <gtest/gtest.h>

using namespace vx::model;
using vx::test::EditingSession;
using vx::test::EditorBench;

namespace {

TEST(FrameInsertion, WindowInTheRootCell)
{
    EditorBench t(1200, 1400);
    t.editor.Frame_Add(1, SubWingSingle, 0);
    const Element& root = t.c().at(1);
    EXPECT_EQ(root.subtyp, SubCellHolding);
    EXPECT_EQ(root.Relation, 1);
    EXPECT_TRUE(root.Fill.isEmpty());

    const Element& wing = t.c().at(2);
    EXPECT_EQ(wing.Typ, TypFrame);
    EXPECT_EQ(wing.subtyp, SubWingSingle);
    EXPECT_EQ(wing.Master_Id, 1);
    EXPECT_EQ(wing.nivel, 1);
    EXPECT_EQ(wing.Path, QStringLiteral("-1-- 2-"));
    EXPECT_EQ(wing.X_down, 1200);
    EXPECT_EQ(wing.Y_down, 1400);
    // The four sides are checked as a sum: each names the root, so 4 times 1 gives 4. The inner
    // cell below names wing 2 on its four sides, which gives 8.
    EXPECT_EQ(wing.up_friend + wing.Down_friend + wing.left_friend + wing.right_friend, 4);
    EXPECT_EQ(wing.Braders_n, 1);
    EXPECT_EQ(wing.Braders_count, 1);
    EXPECT_EQ(wing.Relation, 0);
    for (const ElementCorner& k : wing.corner)
        EXPECT_EQ(k.corner_typ + k.corner_typ1 + k.corner_typ2, 0);

    const Element& inner = t.c().at(3);
    EXPECT_EQ(inner.Typ, TypCell);
    EXPECT_EQ(inner.subtyp, SubCellPlain);
    EXPECT_EQ(inner.Relation, 2);
    EXPECT_EQ(inner.Master_Id, 2);
    EXPECT_EQ(inner.nivel, 2);
    EXPECT_EQ(inner.Path, QStringLiteral("-1-- 2-- 3-"));
    EXPECT_EQ(inner.X_down, 1200);
    EXPECT_EQ(inner.up_friend + inner.Down_friend + inner.left_friend + inner.right_friend, 8);
    // 2 and 3 were given out, so the counter stands on the next free Id.
    EXPECT_EQ(t.c().IdCounter, 4);
    EXPECT_GE(t.c().CurNivel, 2);
    // The order is part of the test: first the wing's standard, then the inner cell's, and the
    // hardware last.
    EXPECT_EQ(t.fill.calls, QStringList({"Eval_frame 2 1 0", "Eval_Cell 3 2", "Hardware_Apply 2"}));
    // The whole module was recalculated before the hardware.
    EXPECT_EQ(inner.Real_x_down, 1200);
    EXPECT_TRUE(checkWorkingTable(t.c()).isEmpty()) << checkWorkingTable(t.c()).join('\n').toStdString();
}

TEST(FrameInsertion, KindsGiveCornerTypesBrothersAndHardware)
{
    struct Case {
        int kind;
        // The three door kinds get joint type 2 at their two lower corners; the other kinds keep 0
        // there.
        int16_t bottomCorners;
        int16_t bradersN, bradersCount;
        // A single wing or a single door gets its hardware at once. The members of a group do not:
        // Frame_N_Add applies it when the group is complete.
        bool hardware;
    } cases[] = {
        {SubFrame, 0, 2, 3, false},          {SubWingSingle, 0, 1, 1, true},
        {SubWingDoubleFirst, 0, 2, 3, false}, {SubWingDoubleSecond, 0, 2, 3, false},
        {SubDoorSingle, 2, 1, 1, true},      {SubDoorDoubleFirst, 2, 2, 3, false},
        {SubDoorDoubleSecond, 2, 2, 3, false}, {SubWingMulti, 0, 2, 3, false},
    };
    for (const Case& k : cases) {
        EditorBench t(1200, 1400);
        Element& root = t.c().at(1);
        // The root is made to look like the second of three brothers in group 4. The new element
        // takes over the group number for these eight kinds, but the two single kinds replace
        // place and count with 1 of 1.
        root.Braders_index = 4;
        root.Braders_n = 2;
        root.Braders_count = 3;
        t.editor.Frame_Add(1, k.kind, 0);
        const Element& e = t.c().at(2);
        EXPECT_EQ(e.corner[DownLeft].corner_typ, k.bottomCorners) << k.kind;
        EXPECT_EQ(e.corner[DownRight].corner_typ, k.bottomCorners) << k.kind;
        EXPECT_EQ(e.corner[UpLeft].corner_typ + e.corner[UpRight].corner_typ, 0) << k.kind;
        EXPECT_EQ(e.Braders_index, 4) << k.kind;
        EXPECT_EQ(e.Braders_n, k.bradersN) << k.kind;
        EXPECT_EQ(e.Braders_count, k.bradersCount) << k.kind;
        EXPECT_EQ(t.fill.calls.contains(QStringLiteral("Hardware_Apply 2")), k.hardware) << k.kind;
    }
}

TEST(FrameInsertion, FrameInAnInnerCellAndFillsByMode)
{
    EditorBench t(1200, 1400);
    t.editor.Frame_Add(1, SubWingSingle, 0);
    t.fill.calls.clear();
    t.editor.Frame_Add(3, SubFrame, 0);
    // An inner cell that holds a frame has relation 3, an empty one 2. Frame_Remove has to turn it
    // back.
    EXPECT_EQ(t.c().at(3).Relation, 3);
    EXPECT_EQ(t.c().at(3).subtyp, SubCellHolding);
    // Each step inwards adds a level: wing 2 is on 1, its cell 3 on 2, frame 4 on 3 and cell 5 on
    // 4.
    EXPECT_EQ(t.c().at(4).nivel, 3);
    EXPECT_EQ(t.c().at(5).nivel, 4);
    EXPECT_EQ(t.c().CurNivel, 4);
    EXPECT_EQ(t.fill.calls, QStringList({"Eval_frame 4 0 0", "Eval_Cell 5 2"}));

    struct Case {
        int16_t mode;
        int kind;
        QStringList calls;
        // In manual mode the chosen profile is written to four sides and four corners, the wing's
        // or the frame's list depending on the kind, and the rows are painted. In the other modes
        // both texts stay empty here, because the standard would fill them and the recording fill
        // writes nothing.
        QString prof, fill;
    } modes[] = {
        {ModeStandard, SubWingSingle, {"Eval_frame 2 1 0", "Eval_Cell 3 2", "Hardware_Apply 2"}, "", ""},
        {ModePrototype, SubFrame, {"Eval_frame_p 2 0 0", "Eval_Cell_p 3 0"}, "", ""},
        {ModeManual, SubWingSingle, {"Paint 2", "Paint 3", "Hardware_Apply 2"}, "W", "G"},
        {ModeManual, SubFrame, {"Paint 2", "Paint 3"}, "F", "G"},
    };
    for (const Case& k : modes) {
        EditorBench m(1200, 1400);
        m.ctx.ModeTab = k.mode;
        m.ctx.DBCombo_Wing = QStringLiteral("W");
        m.ctx.DBCombo_Frame = QStringLiteral("F");
        m.ctx.DBCombo_Glazing = QStringLiteral("G");
        // The profiles are written before the standard is applied.
        QStringList seen;
        // The blank after Eval_frame keeps Eval_frame_p out, so nothing is noted in prototype
        // mode; this is why the list is tested for being empty below.
        m.fill.inspect = [&seen](const Construction& c, const QString& call) {
            if (call.startsWith(QStringLiteral("Eval_frame ")) || call.startsWith(QStringLiteral("Paint 2")))
                seen.append(c.at(2).Up_prof + u'|' + c.at(2).corner[DownRight].prof);
        };
        m.editor.Frame_Add(1, k.kind, 0);
        EXPECT_EQ(m.fill.calls, k.calls) << k.mode << " " << k.kind;
        const Element& e = m.c().at(2);
        for (const QString& p : {e.Up_prof, e.Down_prof, e.Left_prof, e.Right_prof, e.corner[UpLeft].prof,
                                 e.corner[UpRight].prof, e.corner[DownLeft].prof, e.corner[DownRight].prof})
            EXPECT_EQ(p, k.prof) << k.mode << " " << k.kind;
        EXPECT_EQ(m.c().at(3).Fill, k.fill);
        if (!seen.isEmpty())
            EXPECT_EQ(seen.first(), k.prof + u'|' + k.prof);
    }
}

TEST(FrameInsertion, CornerFramesNeedAStraightCutCorner)
{
    struct Case {
        int relation;
        int corner;
    } cases[] = {{4, UpLeft}, {5, UpRight}, {6, DownLeft}, {7, DownRight}};
    for (const Case& k : cases) {
        EditingSession s(1200, 1400);
        s.geo.lines.clear();
        // Relations 4 to 7 place a frame at one of the module's corners, which has to be cut
        // straight first. On a square corner the call fails and no row is added.
        EXPECT_FALSE(s.runner->Frame_Add(1, SubFrame, k.relation));
        EXPECT_EQ(s.log(), QStringLiteral(" Error Frame_Add:  - Invalid procedure call or argument"));
        EXPECT_EQ(s.c().size(), 1);
        // Corner commands number the corners from 9, so 9 plus the index in the corner array gives
        // the number: 9 for UpLeft.
        ASSERT_TRUE(s.runner->Cut_Corner_Add(100, 100, 9 + k.corner));
        // Command 1 on the cell's corner stands for a straight cut; an arc leaves 2 there, as the
        // corner test below shows.
        ASSERT_EQ(s.c().at(1).corner[k.corner].command, 1);
        ASSERT_TRUE(s.runner->Frame_Add(1, SubFrame, k.relation)) << s.log().toStdString();
        EXPECT_EQ(s.c().at(2).Relation, k.relation);
        EXPECT_EQ(s.c().at(2).subtyp, SubFrame);
    }
}

TEST(FrameInsertion, BadInputChangesNothing)
{
    struct Case {
        const char* what;
        int32_t cell;
        int kind, relation;
        // The expected log line. Empty means that the call returns true: cell 0 stands for no cell
        // and is passed over without an error.
        QString line;
    } cases[] = {
        {"cell 0", 0, SubFrame, 0, ""},
        {"no such row", 9, SubFrame, 0, " Error Frame_Add:  - No current record"},
        {"kind 8", 3, 8, 0, " Error Frame_Add:  - Invalid procedure call or argument"},
        {"relation 3", 3, SubFrame, 3, " Error Frame_Add:  - Invalid procedure call or argument"},
        {"a corner wing", 3, SubWingSingle, 4, " Error Frame_Add:  - Invalid procedure call or argument"},
        {"a frame's row", 2, SubFrame, 0, " Error Frame_Add:  - Invalid procedure call or argument"},
        {"a holding cell", 1, SubFrame, 0, " Error Frame_Add:  - Invalid procedure call or argument"},
    };
    for (const Case& k : cases) {
        EditingSession s(1200, 1400);
        // Gives each kind of wrong target a row: 1 is a cell that already holds something, 2 is a
        // frame, and 3 is a free cell for the wrong kinds and relations.
        ASSERT_TRUE(s.runner->Frame_Add(1, SubFrame, 0));
        const Construction before = s.c();
        s.geo.lines.clear();
        s.fill.calls.clear();
        EXPECT_EQ(s.runner->Frame_Add(k.cell, k.kind, k.relation), k.line.isEmpty()) << k.what;
        EXPECT_EQ(s.log(), k.line) << k.what;
        EXPECT_TRUE(s.c().rows == before.rows) << k.what;
        EXPECT_EQ(s.c().IdCounter, 4) << k.what;
        // The one snapshot belongs to the insertion above; a refused command must not add an undo
        // step.
        EXPECT_EQ(s.session->snapshots().UndoPos, 1) << k.what;
        EXPECT_TRUE(s.fill.calls.isEmpty()) << k.what;
    }
}

TEST(FrameInsertion, IdCounterOverflowIsRefused)
{
    EditingSession s(1200, 1400);
    // An insertion takes two Ids and leaves the counter behind them. From the maximum minus 1 it
    // would have to reach the maximum plus 1, which int32_t cannot hold, so the command has to
    // fail before a row is made or the counter moves.
    s.c().IdCounter = std::numeric_limits<int32_t>::max() - 1;
    EXPECT_FALSE(s.runner->Frame_Add(1, SubFrame, 0));
    EXPECT_EQ(s.log(), QStringLiteral(" Error Frame_Add:  - Overflow"));
    EXPECT_EQ(s.c().size(), 1);
    EXPECT_EQ(s.c().IdCounter, std::numeric_limits<int32_t>::max() - 1);
}

// ---- brother groups -----------------------------------------------------

TEST(BrotherGroups, DoubleWindowInTheRootCell)
{
    EditingSession s(1200, 1400);
    ASSERT_TRUE(s.runner->Frame_N_Add(1, SubWingDoubleFirst, 2));
    const Construction& c = s.c();
    EXPECT_EQ(c.at(1).subtyp, SubCellDivided);
    EXPECT_TRUE(c.at(1).Fill.isEmpty());
    // The expected rows of both brothers, three for each: outer cell 2, wing 3 and inner cell 4,
    // then 5, 6 and 7 for the second half of the 1200 wide module.
    struct Row {
        int32_t id;
        int16_t typ, subtyp;
        int32_t master;
        double x1, x2;
        int16_t n;
        // At the line between the brothers the outer cells name each other, 2 has 5 on its right
        // and 5 has 2 on its left; at the module's edges they name the root. Wings and inner cells
        // name their own master on both sides.
        int32_t left, right;
    } rows[] = {
        {2, TypCell, SubCellHolding, 1, 0, 600, 1, 1, 5},
        {3, TypFrame, SubWingDoubleFirst, 2, 0, 600, 1, 2, 2},
        {4, TypCell, SubCellPlain, 3, 0, 600, 0, 3, 3},
        {5, TypCell, SubCellHolding, 1, 600, 1200, 2, 2, 1},
        {6, TypFrame, SubWingDoubleSecond, 5, 600, 1200, 2, 5, 5},
        {7, TypCell, SubCellPlain, 6, 600, 1200, 0, 6, 6},
    };
    for (const Row& r : rows) {
        const Element& e = c.at(r.id);
        EXPECT_EQ(e.Typ, r.typ) << r.id;
        EXPECT_EQ(e.subtyp, r.subtyp) << r.id;
        EXPECT_EQ(e.Master_Id, r.master) << r.id;
        EXPECT_DOUBLE_EQ(e.X_up, r.x1) << r.id;
        EXPECT_DOUBLE_EQ(e.X_down, r.x2) << r.id;
        EXPECT_EQ(e.Braders_n, r.n) << r.id;
        EXPECT_EQ(e.left_friend, r.left) << r.id;
        EXPECT_EQ(e.right_friend, r.right) << r.id;
        // The inner cells have place 0 in the group, so number and count are checked for outer
        // cells and wings alone.
        if (r.typ == TypFrame || r.subtyp == SubCellHolding) {
            EXPECT_EQ(e.Braders_count, 2) << r.id;
            EXPECT_EQ(e.Braders_index, 1) << r.id;
        }
    }
    EXPECT_EQ(c.at(2).Path, QStringLiteral("-1-- 2-"));
    EXPECT_EQ(c.at(2).Relation, 1);
    EXPECT_EQ(c.IdCounter, 8);
    EXPECT_EQ(s.Braders_index, 1);
    // The hardware is applied once, to the last wing, when both brothers are there; wing 3 gets no
    // call of its own.
    EXPECT_EQ(s.fill.calls.filter(QStringLiteral("Hardware_Apply")), QStringList({"Hardware_Apply 6"}));
    EXPECT_TRUE(checkWorkingTable(c).isEmpty()) << checkWorkingTable(c).join('\n').toStdString();
    EXPECT_EQ(s.log(), QString());

    // The next group takes the next number.
    ASSERT_TRUE(s.runner->Frame_N_Add(4, SubDoorDoubleFirst, 2));
    EXPECT_EQ(s.c().at(8).Braders_index, 2);
    EXPECT_EQ(s.c().at(9).subtyp, SubDoorDoubleFirst);
    // The command names the first door's kind; the second member gets the matching second kind by
    // itself. The same holds for wings 3 and 6 above.
    EXPECT_EQ(s.c().at(12).subtyp, SubDoorDoubleSecond);
    EXPECT_EQ(s.Braders_index, 2);
}

TEST(BrotherGroups, DoorAndMultiWingWindow)
{
    EditingSession door(1000, 2100);
    ASSERT_TRUE(door.runner->Frame_N_Add(1, SubDoorSingle, 1));
    EXPECT_EQ(door.c().at(2).X_down, 1000);
    EXPECT_EQ(door.c().at(3).subtyp, SubDoorSingle);
    EXPECT_EQ(door.c().at(3).Braders_n, 1);
    EXPECT_EQ(door.c().at(3).Braders_count, 1);
    // Twice for the same door: once because a single kind gets hardware when it is inserted, and
    // once because it is the last member of its group.
    EXPECT_EQ(door.fill.calls.filter(QStringLiteral("Hardware_Apply")),
              QStringList({"Hardware_Apply 3", "Hardware_Apply 3"}));

    EditorBench multi(1000, 1400);
    multi.editor.Frame_N_Add(1, SubWingMulti, 3);
    // 1000 / 3 is no whole number, so the division points stay fractions, about 333.33 and 666.67,
    // instead of being rounded.
    EXPECT_DOUBLE_EQ(multi.c().at(2).X_down, 1000.0 / 3);
    EXPECT_DOUBLE_EQ(multi.c().at(5).X_down, 2000.0 / 3);
    for (int32_t wing : {3, 6, 9})
        EXPECT_EQ(multi.c().at(wing).subtyp, SubWingMulti);
}

TEST(BrotherGroups, BadCounts)
{
    struct Case {
        // These counts fail before the cell is touched. 40000 is above 32767, the largest value of
        // the int16_t in which the tests hold Braders_count.
        int count;
        QString line;
    } cases[] = {{0, " Error Frame_N_Add: Division by zero"}, {-1, " Error Frame_N_Add: Overflow"},
                 {40000, " Error Frame_N_Add: Overflow"}};
    for (const Case& k : cases) {
        EditingSession s(1200, 1400);
        EXPECT_FALSE(s.runner->Frame_N_Add(1, SubWingDoubleFirst, k.count));
        EXPECT_EQ(s.log(), k.line);
        EXPECT_EQ(s.c().at(1).subtyp, SubCellPlain);
        EXPECT_EQ(s.c().IdCounter, 2);
        // The group number is not used up by the failure, so the next group would still be number
        // 1.
        EXPECT_EQ(s.Braders_index, 0);
    }
}

// Three wings whose computed widths are 380, 400 and 420.
struct UniformBench {
    EditingSession s{1200, 1400};
    UniformBench(const QString& firstWingVariables)
    {
        // Outer cells are 2, 5 and 8, wings 3, 6 and 9, each 400 wide until the edges are moved
        // below.
        EXPECT_TRUE(s.runner->Frame_N_Add(1, SubWingMulti, 3));
        Construction& c = s.c();
        // The two lines move to 380 and 780. A line is held by the cells on both sides of it, and
        // in each as a plain and a Real coordinate, so four values have to change together or the
        // neighbours would no longer meet.
        c.at(2).X_down = c.at(2).Real_x_down = 380;
        c.at(5).X_up = c.at(5).Real_x_up = 380;
        c.at(5).X_down = c.at(5).Real_x_down = 780;
        c.at(8).X_up = c.at(8).Real_x_up = 780;
        c.at(3).Variables = firstWingVariables;
        // Carries the moved edges of the cells into the wings, whose widths the tests then read.
        s.session->recalculate();
    }
    double wing(int32_t id) { return s.c().at(id).realWidth(); }
};

TEST(BrotherGroups, UniformWidths)
{
    struct Case {
        QString variables;
        // A correction is extra width for its own wing. With l_corr=10 on the first, (1200 - 10) /
        // 3 = 396.67 goes to each and the first gets 406.67, so the lines stand at 406.67 and
        // 803.33. Without a correction the three get 400.
        double d1, d2;      // the division points after
        double w1, w2, w3;  // the wings' widths after
        QString logged;     // a correction that is no number counts 0 and is told
    } cases[] = {
        {"", 400, 800, 400, 400, 400, ""},
        {"l_corr=10", 380 + 26.0 + 2.0 / 3, 780 + 23.0 + 1.0 / 3, 406.0 + 2.0 / 3, 396.0 + 2.0 / 3, 396.0 + 2.0 / 3, ""},
        {"l_corr=10,0", 380 + 26.0 + 2.0 / 3, 780 + 23.0 + 1.0 / 3, 406.0 + 2.0 / 3, 396.0 + 2.0 / 3, 396.0 + 2.0 / 3, ""},
        {"l_corr=abc", 400, 800, 400, 400, 400, " Error Uniform_Multi_Wings: l_corr of element 3 is no number: abc"},
    };
    for (const Case& k : cases) {
        UniformBench u(k.variables);
        u.s.geo.lines.clear();
        // Makes sure that the bench really starts with unequal wings; otherwise the case without a
        // correction would prove nothing.
        ASSERT_DOUBLE_EQ(u.wing(3), 380);
        ASSERT_DOUBLE_EQ(u.wing(6), 400);
        ASSERT_DOUBLE_EQ(u.wing(9), 420);
        ASSERT_TRUE(u.s.runner->run(QStringLiteral("Uniform_Multi_Wings"),
                                    [](ConstructionEditor& e) { e.Uniform_Multi_Wings(2, 3); }));
        const Construction& c = u.s.c();
        // The thirds cannot be held exactly in a double, so the values are compared with a small
        // tolerance.
        EXPECT_NEAR(c.at(2).X_down, k.d1, 1e-9);
        EXPECT_NEAR(c.at(2).Real_x_down, k.d1, 1e-9);
        EXPECT_NEAR(c.at(5).X_up, k.d1, 1e-9);
        EXPECT_NEAR(c.at(5).X_down, k.d2, 1e-9);
        EXPECT_NEAR(c.at(8).Real_x_up, k.d2, 1e-9);
        EXPECT_NEAR(u.wing(3), k.w1, 1e-9);
        EXPECT_NEAR(u.wing(6), k.w2, 1e-9);
        EXPECT_NEAR(u.wing(9), k.w3, 1e-9);
        // The right edge of the last brother stays on the module's edge; just the lines between
        // brothers move.
        EXPECT_EQ(c.at(8).Real_x_down, 1200);
        EXPECT_TRUE(checkWorkingTable(c).isEmpty()) << checkWorkingTable(c).join('\n').toStdString();
        EXPECT_EQ(u.s.log(), k.logged);
    }
}

TEST(BrotherGroups, UniformWidthsRefuseRowsThatAreNoGroup)
{
    struct Case {
        const char* what;
        // The group's outer cells are 2, 5 and 8, so the one right call is first 2 with count 3.
        // The first four cases differ from it, and the others keep it and spoil the rows.
        int32_t first;
        int count;
        std::function<void(Construction&)> spoil;
    } cases[] = {
        {"a wing instead of the first brother", 3, 3, {}},
        {"the second brother", 5, 2, {}},
        {"too many members", 2, 4, {}},
        {"too few members", 2, 2, {}},
        {"no group number", 2, 3, [](Construction& c) { for (int32_t id : {2, 5, 8}) c.at(id).Braders_index = 0; }},
        {"numbers out of order", 2, 3, [](Construction& c) { c.at(5).Braders_n = 3; }},
        {"two masters", 2, 3, [](Construction& c) { c.at(8).Master_Id = 7; }},
        {"a brother without its wing", 2, 3, [](Construction& c) { c.rows.erase(6); }},
    };
    for (const Case& k : cases) {
        UniformBench u{QString()};
        // Cases without a function are wrong by their arguments alone; calling an empty
        // std::function would throw. Storing puts the spoilt rows into the database as well, so
        // they are the state that must remain.
        if (k.spoil) {
            k.spoil(u.s.c());
            u.s.session->store();
        }
        const Construction before = u.s.c();
        u.s.geo.lines.clear();
        EXPECT_FALSE(u.s.runner->run(QStringLiteral("Uniform_Multi_Wings"),
                                     [&](ConstructionEditor& e) { e.Uniform_Multi_Wings(k.first, k.count); }))
            << k.what;
        EXPECT_TRUE(u.s.log().startsWith(QStringLiteral(" Error Uniform_Multi_Wings: "))) << k.what;
        EXPECT_TRUE(u.s.c().rows == before.rows) << k.what;
    }
    EditingSession single(1200, 1400);
    ASSERT_TRUE(single.runner->Frame_N_Add(1, SubWingMulti, 1));
    const Construction before = single.c();
    // A group of one has no line between brothers, so the command succeeds and changes no row.
    ASSERT_TRUE(single.runner->run(QStringLiteral("Uniform_Multi_Wings"),
                                   [](ConstructionEditor& e) { e.Uniform_Multi_Wings(2, 1); }));
    EXPECT_TRUE(single.c().rows == before.rows);
}

TEST(BrotherGroups, MultiWingToolReadsItsCount)
{
    struct Case {
        // The count is read from the start of the text, so "3 wings" gives 3 and "wings: 3" gives
        // 0. Fractions are rounded, not cut: 3.5 gives 4 and 0.3 gives 0.
        QString text;
        int wings;
        QString line;
    } cases[] = {{"3", 3, ""}, {"2,5", 2, ""}, {"3.5", 4, ""}, {"0", 0, ""}, {"", 0, ""}, {"-2", 0, ""},
                 {"3 wings", 3, ""}, {"0.3", 0, ""}, {"wings: 3", 0, ""},
                 {"40000", 0, " Error Frame_N_Add:  - Overflow"}, {"1e999", 0, " Error Frame_N_Add:  - Overflow"}};
    for (const Case& k : cases) {
        EditingSession s(1200, 1400);
        s.ctx.S_Wing_Text = k.text;
        // Zero, negative and unreadable counts are no error: the call returns true and inserts
        // nothing. Just the counts that are too large fail.
        EXPECT_EQ(s.runner->Multi_Wings_Add(1), k.line.isEmpty()) << k.text.toStdString();
        // The root plus three rows for each wing: 3 wings make 10 rows.
        EXPECT_EQ(s.c().size(), 1 + 3 * k.wings) << k.text.toStdString();
        for (int i = 0; i < k.wings; ++i)
            EXPECT_NEAR(s.c().at(3 + 3 * i).realWidth(), 1200.0 / k.wings, 1e-9);
        EXPECT_EQ(s.log(), k.line);
    }
}

// ---- openings and handles --------------------------------------------------

TEST(Openings, HandleToggles)
{
    struct Case {
        QString vars;
        // An opening side s asks for the handle on side 4 - s. If the handle is there already, the
        // flag flips: side 1 with the handle on 3 turns 1 into 0. Otherwise the handle moves there
        // and the flag becomes 1: side 0 gives handle side 4.
        int side;
        QString flag, handleSide;
    } cases[] = {
        {"Handle_Flag=1\r\nHandle_Side=3", 1, "0", "3"},
        {"Handle_Flag=1\r\nHandle_Side=3", 0, "1", "4"},
        {"Handle_Flag=0\r\nHandle_Side=3", 1, "1", "3"},
        {"", 3, "1", "1"},
        {"", 2, "1", "2"},
        {"Handle_Flag=1\r\nHandle_Side=3\r\nHandle_Poss=250\r\nHandle_Edit=1", 5, "1", "3"},
        {"handle_flag=1.4\r\nhandle_side=2.5", 2, "0", "2"},
    };
    for (const Case& k : cases) {
        EditorBench t(1000, 1400);
        t.editor.Frame_Add(1, SubWingSingle, 0);
        // Keys are found in either case and their numbers are rounded, with a half going to the
        // even neighbour: 1.4 is read as 1 and 2.5 as 2. Side 2 therefore finds its handle in
        // place and turns it off.
        t.c().at(2).Variables = k.vars;
        t.editor.Opening_Add(2, k.side);
        const QString& v = t.c().at(2).Variables;
        using vx::common::VarGet;
        EXPECT_EQ(VarGet(QStringLiteral("Handle_Flag"), v), k.flag) << k.vars.toStdString() << k.side;
        EXPECT_EQ(VarGet(QStringLiteral("Handle_Side"), v), k.handleSide) << k.vars.toStdString() << k.side;
        // Position and edit mark go back to 0 in each case, even for side 5, which leaves flag and
        // handle side as they were.
        EXPECT_EQ(VarGet(QStringLiteral("Handle_Poss"), v), QStringLiteral("0"));
        EXPECT_EQ(VarGet(QStringLiteral("Handle_Edit"), v), QStringLiteral("0"));
    }
}

TEST(Openings, OpeningTypeReplacesTheKeyInAnyCaseAndLeavesFramesAlone)
{
    EditingSession s(1000, 1400);
    ASSERT_TRUE(s.runner->Frame_Add(1, SubFrame, 0));
    ASSERT_TRUE(s.runner->Frame_Add(3, SubWingSingle, 0));
    s.c().at(4).Variables = QStringLiteral("opening=3\r\nobkov=K1");
    s.session->store();
    const int32_t pos = s.session->snapshots().UndoPos;
    ASSERT_TRUE(s.runner->Opening_Type_Add(4, 7));
    // The search ignores case, so a new key written beside the old lower case one would make the
    // count 2.
    EXPECT_EQ(s.c().at(4).Variables.count(QStringLiteral("pening="), Qt::CaseInsensitive), 1);
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("opening"), s.c().at(4).Variables), QStringLiteral("7"));
    EXPECT_EQ(s.session->snapshots().UndoPos, pos + 1);

    // A frame is left as it is: no change, no snapshot.
    const Construction before = s.c();
    ASSERT_TRUE(s.runner->Opening_Type_Add(2, 7));
    ASSERT_TRUE(s.runner->Opening_Add(2, 1));
    EXPECT_TRUE(s.c().rows == before.rows);
    EXPECT_EQ(s.session->snapshots().UndoPos, pos + 1);

    // Not a frame or wing, or no row: the line, nothing changed.
    for (int32_t id : {3, 5, 99}) {
        // 3 is the cell holding the wing, 5 the wing's inner cell, and 99 is no row.
        s.geo.lines.clear();
        EXPECT_FALSE(s.runner->Opening_Add(id, 1));
        EXPECT_TRUE(s.log().startsWith(QStringLiteral(" Error Opening_Add:  - "))) << id;
        EXPECT_TRUE(s.c().rows == before.rows);
    }
}

TEST(Corners, ChangeCornerSteps)
{
    struct Case {
        // The joint type goes round from 0 to 1 to 2 and back to 0. A 3 lies outside that round
        // and goes on to 4.
        int16_t before;
        int corner;
        int16_t after;
    } cases[] = {{2, 9, 0}, {0, 10, 1}, {1, 11, 2}, {3, 12, 4}, {1, 13, 1}, {1, 8, 1}};
    for (const Case& k : cases) {
        EditingSession s(1000, 1400);
        ASSERT_TRUE(s.runner->Frame_Add(1, SubFrame, 0));
        // Corners 9 to 12 are 0 to 3 in the array. For 8 and 13, which name no corner, the first
        // one is watched and must keep its 1.
        const int index = k.corner >= 9 && k.corner <= 12 ? k.corner - 9 : 0;
        s.c().at(2).corner[index].corner_typ = k.before;
        s.session->store();
        const int32_t pos = s.session->snapshots().UndoPos;
        ASSERT_TRUE(s.runner->Change_Corner(2, k.corner));
        EXPECT_EQ(s.c().at(2).corner[index].corner_typ, k.after) << k.corner;
        // The comparison counts as 0 or 1, so a snapshot is expected just where the type changed.
        EXPECT_EQ(s.session->snapshots().UndoPos, pos + (k.before != k.after)) << k.corner;
    }
    EditingSession s(1000, 1400);
    EXPECT_FALSE(s.runner->Change_Corner(7, 9));
    EXPECT_EQ(s.log(), QStringLiteral(" Error Change_Corner:  - No current record"));
    EXPECT_FALSE(s.runner->Change_Corner(1, 9));  // a cell has no joints
}

TEST(Corners, ModuleCornersGoThroughTheRunnerAndUndo)
{
    EditingSession s(1000, 800);
    ASSERT_TRUE(s.runner->Arc_Corner_Add(100, 50, 9));
    EXPECT_EQ(s.geo.ctx.module.corners[UpLeft].corner_typ, CornerArc);
    // The corner is noted twice, in the module's shape and as a command on the root cell, where 2
    // stands for an arc.
    EXPECT_EQ(s.c().at(1).corner[UpLeft].command, 2);
    EXPECT_EQ(s.session->snapshots().UndoPos, 1);

    // A refused arc changes nothing: no snapshot.
    ASSERT_TRUE(s.runner->Cut_Corner_Add(600, 100, 10));
    s.geo.lines.clear();
    // Corner 10 already takes 600 of the 1000 wide module, so an arc of 500 does not fit beside
    // it. The command still returns true; the log line and the unchanged undo position tell of the
    // refusal, and the earlier arc stays.
    ASSERT_TRUE(s.runner->Arc_Corner_Add(500, 100, 9));
    EXPECT_EQ(s.log(), QStringLiteral(" Error Arc_Corner_Add:  - "));
    EXPECT_EQ(s.session->snapshots().UndoPos, 2);
    EXPECT_DOUBLE_EQ(s.geo.ctx.module.corners[UpLeft].x, 100);

    ASSERT_TRUE(s.runner->Corner_Remove(9));
    EXPECT_EQ(s.geo.ctx.module.corners[UpLeft].corner_typ, CornerSquare);
    // Undo has to bring back the module's shape as well as the rows, since the corners are kept in
    // both.
    ASSERT_TRUE(s.session->Working_Undo());
    EXPECT_EQ(s.geo.ctx.module.corners[UpLeft].corner_typ, CornerArc);
    // The radius follows from the width 100 and height 50 given above: (100 * 100 + 50 * 50) / (2
    // * 50) = 12500 / 100 = 125.
    EXPECT_DOUBLE_EQ(s.geo.ctx.module.corners[UpLeft].ry, 125);
    // Corner numbers outside 9 to 12 change nothing, whatever their width.
    const ModuleShape shape = s.geo.ctx.module;
    // 65545 is 65536 + 9 and 65546 is 65536 + 10. Cut down to 16 bits they would turn into corners
    // 9 and 10, so the range has to be checked on the full number.
    ASSERT_TRUE(s.runner->Cut_Corner_Add(50, 50, 65545));
    ASSERT_TRUE(s.runner->Corner_Remove(65546));
    EXPECT_TRUE(s.geo.ctx.module == shape);
}

}  // namespace
