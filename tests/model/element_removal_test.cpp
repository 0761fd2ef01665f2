/*
 * Tests what is taken out of a module: beams, frames and wings, brother groups, and a selection
 * that mixes them. A test builds its module with the insert commands, so the Ids it names follow
 * from the order of those calls; it then removes something and compares rows, fill calls, log and
 * undo position. A refused or failed removal has to leave the rows as they were, and a successful
 * one is mostly checked with expectClean. Where a test spoils a row by hand it stores the session
 * before the next command, so that memory and database agree on the spoilt state.
 */
#include "common/key_value_text.h"
#include "editing_fixtures.h"

#include <gtest/gtest.h>

using namespace vx::model;
using vx::test::EditingSession;
using vx::test::EditorBench;

namespace {

// The Ids come out in the order of c.rows and are compared with ascending lists, so that order
// matters to the tests.
QList<int32_t> ids(const Construction& c)
{
    QList<int32_t> out;
    for (const auto& [id, e] : c.rows)
        out.append(id);
    return out;
}

// Checks that the table keeps its own rules and that the database holds the same rows as memory. A
// mismatch does not stop the calling test.
void expectClean(EditingSession& s)
{
    EXPECT_TRUE(checkWorkingTable(s.c()).isEmpty()) << checkWorkingTable(s.c()).join('\n').toStdString();
    EXPECT_TRUE(s.stored().rows == s.c().rows);
}

TEST(BeamRemoval, OneBeamGivesThePlainCellBack)
{
    struct Case {
        bool vertical;
        int kind;
    } cases[] = {{false, SubBeamH}, {true, SubBeamV}, {false, SubBeamNullH}, {true, SubBeamNullV},
                 {false, SubBeamUpClose}, {true, SubBeamRightClose}};
    for (const Case& k : cases) {
        EditingSession s(1200, 1400);
        // All four position texts are set, so the beam finds 600 whichever of them its kind reads.
        s.ctx.V_Beam_Text = s.ctx.H_Beam_Text = s.ctx.Null_V_Beam_Text = s.ctx.Null_H_Beam_Text =
            QStringLiteral("600");
        const int32_t b = k.vertical ? s.runner->Beam_V_Add(1, k.kind) : s.runner->Beam_H_Add(1, k.kind);
        ASSERT_EQ(b, 2);
        // Changed after the beam went in, so G6 on the freed cell must come from the removal and
        // not from the cell's earlier G4.
        s.ctx.DBCombo_Glazing = QStringLiteral("G6");
        s.fill.calls.clear();
        EXPECT_EQ(s.runner->Beam_Remove(b), 0) << k.kind;
        // The old root row is used again, with its Id 1; no new cell is made for the freed space.
        EXPECT_EQ(ids(s.c()), QList<int32_t>({1})) << k.kind;
        EXPECT_EQ(s.c().at(1).subtyp, SubCellPlain);
        EXPECT_EQ(s.c().at(1).Fill, QStringLiteral("G6"));
        EXPECT_EQ(s.fill.calls, QStringList({"Eval_Cell 1 2"}));
        expectClean(s);
    }
}

TEST(BeamRemoval, Refusals)
{
    // 1: a mullion ends on the transom. 2: a cell beside it holds a frame, or is divided.
    struct Case {
        const char* what;
        std::function<void(EditingSession&)> build;
        int16_t result;
    } cases[] = {
        {"a mullion ends on it",
         [](EditingSession& s) {
             // The mullion divides the lower piece 4 and so ends on transom 2, which cannot go
             // while the mullion stands there.
             s.ctx.V_Beam_Text = QStringLiteral("600");
             s.runner->Beam_V_Add(4, SubBeamV);
         },
         1},
        {"a cell holding a frame", [](EditingSession& s) { s.runner->Frame_Add(3, SubFrame, 0); }, 2},
        {"a divided cell", [](EditingSession& s) { s.runner->Frame_N_Add(4, SubWingDoubleFirst, 2); }, 2},
    };
    for (const Case& k : cases) {
        EditingSession s(1200, 1400);
        s.ctx.H_Beam_Text = QStringLiteral("700");
        ASSERT_EQ(s.runner->Beam_H_Add(1, SubBeamH), 2);
        k.build(s);
        // Taken after the build step, so the comparison covers the module just as the refused
        // removal found it.
        const Construction before = s.c();
        const int32_t pos = s.session->snapshots().UndoPos;
        s.geo.lines.clear();
        EXPECT_EQ(s.runner->Beam_Remove(2), k.result) << k.what;
        EXPECT_TRUE(s.c().rows == before.rows) << k.what;
        EXPECT_EQ(s.session->snapshots().UndoPos, pos) << k.what;
        // A refusal is told by the result alone. Result 1 also stands for bad input, but that
        // writes a log line, so the log tells the two apart.
        EXPECT_EQ(s.log(), QString()) << k.what;
    }
}

TEST(BeamRemoval, TwoTransomsKeepTheCellWithTheLargerId)
{
    EditingSession s(1200, 1400);
    s.ctx.H_Beam_Text = QStringLiteral("400");
    ASSERT_EQ(s.runner->Beam_H_Add(1, SubBeamH), 2);   // pieces 3 and 4
    // Positions count from the module's edge and not from the cell's: the new transom stands at
    // 900, not at 400 + 900.
    s.ctx.H_Beam_Text = QStringLiteral("900");
    ASSERT_EQ(s.runner->Beam_H_Add(4, SubBeamH), 5);   // 4 goes; pieces 6 and 7
    ASSERT_EQ(s.c().at(2).Down_friend, 6);              // the older transom's face follows
    // Cells 3 (0 to 400) and 6 (400 to 900) merge. Row 6 stays and takes over the upper side of 3,
    // so it runs from 0 to 900 with the root above and transom 5 below.
    EXPECT_EQ(s.runner->Beam_Remove(2), 0);
    EXPECT_EQ(ids(s.c()), QList<int32_t>({1, 5, 6, 7}));
    const Element& kept = s.c().at(6);
    EXPECT_EQ(kept.up_friend, 1);
    EXPECT_EQ(kept.Down_friend, 5);
    EXPECT_EQ(kept.Y_up, 0);
    EXPECT_EQ(kept.Y_down, 900);
    // Transom 5 still divides the module, so the root must not become a plain cell yet.
    EXPECT_EQ(s.c().at(1).subtyp, SubCellDivided);
    expectClean(s);

    // The cell kept is named by the transom's face that named the one deleted.
    EditingSession u(1200, 1400);
    u.ctx.V_Beam_Text = QStringLiteral("300");
    ASSERT_EQ(u.runner->Beam_V_Add(1, SubBeamV), 2);   // 3 | 4
    u.ctx.V_Beam_Text = QStringLiteral("800");
    ASSERT_EQ(u.runner->Beam_V_Add(4, SubBeamV), 5);   // 3 | 6 | 7
    EXPECT_EQ(u.runner->Beam_Remove(5), 0);             // 6 and 7 merge into 7
    // Mullion 2 had 6 on its right. That row is gone now, so the face has to be turned to 7 or it
    // would name a missing cell.
    EXPECT_EQ(u.c().at(2).right_friend, 7);
    EXPECT_EQ(u.c().at(7).left_friend, 2);
    expectClean(u);
}

TEST(BeamRemoval, FillsByModeAndBadInput)
{
    struct Case {
        int16_t mode;
        QStringList calls;
    } cases[] = {{ModeStandard, {"Eval_Cell 1 2"}}, {ModePrototype, {"Eval_Cell_p 1 0"}}, {ModeManual, {}}};
    for (const Case& k : cases) {
        EditingSession s(1200, 1400);
        s.ctx.V_Beam_Text = QStringLiteral("600");
        ASSERT_EQ(s.runner->Beam_V_Add(1, SubBeamV), 2);
        s.ctx.ModeTab = k.mode;
        s.fill.calls.clear();
        EXPECT_EQ(s.runner->Beam_Remove(2), 0);
        EXPECT_EQ(s.fill.calls, k.calls) << k.mode;
        // The chosen glass is written in all three modes, also in the manual one, where no fill is
        // called.
        EXPECT_EQ(s.c().at(1).Fill, QStringLiteral("G4"));
    }
    EditingSession s(1200, 1400);
    s.ctx.V_Beam_Text = QStringLiteral("600");
    ASSERT_EQ(s.runner->Beam_V_Add(1, SubBeamV), 2);
    const Construction before = s.c();
    // 9 is no row and 3 is a cell, not a beam. Both give 1 and a log line and leave the rows
    // alone.
    for (int32_t id : {9, 3}) {
        s.geo.lines.clear();
        EXPECT_EQ(s.runner->Beam_Remove(id), 1) << id;
        EXPECT_TRUE(s.log().startsWith(QStringLiteral(" Error Beam_Remove: - "))) << s.log().toStdString();
        EXPECT_TRUE(s.c().rows == before.rows);
    }
    // A cell missing on a side that the kind has: a failure, nothing changed.
    s.c().at(3).right_friend = 1;
    // Cell 3 had mullion 2 on its right and now names the root there, so the mullion has no cell
    // on its left. Storing makes this the state that must survive the failed removal.
    s.session->store();
    const Construction broken = s.c();
    s.geo.lines.clear();
    EXPECT_EQ(s.runner->Beam_Remove(2), 1);
    EXPECT_EQ(s.log(), QStringLiteral(" Error Beam_Remove: - No current record"));
    EXPECT_TRUE(s.c().rows == broken.rows);
}

TEST(RemoveFrom, KeyKeepsNeighbouringIds)
{
    EditorBench t(1000, 1000);
    // Only Id and Path are set, since the removal finds the rows below an element by their paths.
    auto row = [&t](int32_t id, const QString& path) {
        Element e;
        e.Id = id;
        e.Path = path;
        t.c().put(e);
    };
    // A path writes an Id with a blank before it and a dash after it. The text " 5-" is found in
    // the paths of 5 and 6, but not in " 15-", where a 1 comes before the 5, nor in " 51-", where
    // a 1 follows it.
    row(5, QStringLiteral("-1-- 5-"));
    row(6, QStringLiteral("-1-- 5-- 6-"));
    row(15, QStringLiteral("-1-- 15-"));
    row(16, QStringLiteral("-1-- 15-- 16-"));
    row(51, QStringLiteral("-1-- 51-"));
    row(52, QStringLiteral("-1-- 51-- 52-"));
    t.editor.Remove_From(5);
    EXPECT_EQ(ids(t.c()), QList<int32_t>({1, 15, 16, 51, 52}));
    // An Id that occurs in no path removes nothing.
    t.editor.Remove_From(99);
    EXPECT_EQ(ids(t.c()), QList<int32_t>({1, 15, 16, 51, 52}));
    t.editor.Remove_From(1);  // the root's own path has no blank
    EXPECT_TRUE(t.c().contains(1));
}

TEST(FrameRemoval, FreedCellRelation)
{
    struct Case {
        const char* what;
        int32_t cell;
        int16_t relationAfter;
    } cases[] = {{"the root cell", 1, 1}, {"a piece", 3, 0}, {"an inner cell holding a frame", 6, 2}};
    for (const Case& k : cases) {
        EditingSession s(1200, 1400);
        s.ctx.V_Beam_Text = QStringLiteral("600");
        if (k.cell != 1)
            ASSERT_EQ(s.runner->Beam_V_Add(1, SubBeamV), 2);  // pieces 3 and 4
        if (k.cell == 6)
            ASSERT_TRUE(s.runner->Frame_Add(3, SubFrame, 0));  // frame 5, inner cell 6
        ASSERT_TRUE(s.runner->Frame_Add(k.cell, SubWingSingle, 0));
        // Frame_Add uses two Ids, the wing's and its inner cell's, and leaves the counter behind
        // them. For cell 3 the counter ends at 7, so the wing is 5 and its inner cell 6.
        const int32_t wing = s.c().IdCounter - 2;
        s.ctx.DBCombo_Glazing = QStringLiteral("G8");
        s.fill.calls.clear();
        ASSERT_TRUE(s.runner->Frame_Remove(wing)) << k.what;
        EXPECT_FALSE(s.c().contains(wing));
        EXPECT_FALSE(s.c().contains(wing + 1));
        const Element& freed = s.c().at(k.cell);
        EXPECT_EQ(freed.subtyp, SubCellPlain) << k.what;
        // The relation tells where a free cell lies: 1 for the root, 0 for a piece beside a beam,
        // 2 for the inside of a frame. The removal has to restore the value that fits the place.
        EXPECT_EQ(freed.Relation, k.relationAfter) << k.what;
        EXPECT_EQ(freed.Fill, QStringLiteral("G8"));
        EXPECT_EQ(s.fill.calls, QStringList({QStringLiteral("Eval_Cell %1 2").arg(k.cell)}));
        expectClean(s);
    }
}

TEST(FrameRemoval, BrotherGroups)
{
    // A grouped wing takes its group; the other group stays.
    EditingSession s(1200, 1400);
    s.ctx.V_Beam_Text = QStringLiteral("600");
    ASSERT_EQ(s.runner->Beam_V_Add(1, SubBeamV), 2);
    ASSERT_TRUE(s.runner->Frame_N_Add(3, SubWingDoubleFirst, 2));  // 5..10, group 1
    ASSERT_TRUE(s.runner->Frame_N_Add(4, SubDoorDoubleFirst, 2));  // 11..16, group 2
    // Wing 9 is the second brother of group 1. The group's outer cells 5 and 8, wings 6 and 9 and
    // inner cells 7 and 10 go together, and cell 3 is plain again.
    ASSERT_TRUE(s.runner->Frame_Remove(9));
    EXPECT_EQ(ids(s.c()), QList<int32_t>({1, 2, 3, 4, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(s.c().at(3).subtyp, SubCellPlain);
    expectClean(s);

    // Group number 0: the wing goes alone, and no row of no group is touched.
    EditingSession z(1200, 1400);
    ASSERT_TRUE(z.runner->Frame_N_Add(1, SubWingDoubleFirst, 2));
    for (auto& [id, e] : z.c().rows)
        if (id >= 2)
            e.Braders_index = 0;
    z.session->store();
    // Wing 3 goes with its inner cell 4. Its outer cell 2 stays as a plain piece, and the second
    // brother, rows 5 to 7, is untouched although its number is 0 too.
    ASSERT_TRUE(z.runner->Frame_Remove(3));
    EXPECT_EQ(ids(z.c()), QList<int32_t>({1, 2, 5, 6, 7}));
    EXPECT_EQ(z.c().at(2).subtyp, SubCellPlain);
    EXPECT_EQ(z.c().at(2).Relation, 0);

    // A broken group fails whole: the master of the brother cell is gone.
    EditingSession b(1200, 1400);
    ASSERT_TRUE(b.runner->Frame_N_Add(1, SubWingDoubleFirst, 2));
    // Row 2 is the outer cell that holds wing 3; the master it now names does not exist.
    b.c().at(2).Master_Id = 99;
    b.session->store();
    const Construction before = b.c();
    b.geo.lines.clear();
    EXPECT_FALSE(b.runner->Frame_Remove(3));
    EXPECT_EQ(b.log(), QStringLiteral(" Error Frame_Remove:  - No current record"));
    EXPECT_TRUE(b.c().rows == before.rows);
    EXPECT_FALSE(b.runner->Frame_Remove(1));  // a cell is no frame
}

struct SelectionBench {
    EditingSession s{1200, 1400};
    // Transom 2 (3 above, 4 below); mullion 5 in 4 (6 | 7); frame 8 in 3
    // with inner cell 9 holding wing 10 (inner cell 11); a double window
    // 12..17 in 6; wing 18 in 7.
    SelectionBench()
    {
        // The cases name Ids that follow from this order of calls, so a call added or moved here
        // shifts the numbers in them. The checks are EXPECT because googletest's ASSERT macros
        // cannot be used in a constructor.
        s.ctx.H_Beam_Text = QStringLiteral("700");
        s.ctx.V_Beam_Text = QStringLiteral("600");
        EXPECT_EQ(s.runner->Beam_H_Add(1, SubBeamH), 2);
        EXPECT_EQ(s.runner->Beam_V_Add(4, SubBeamV), 5);
        EXPECT_TRUE(s.runner->Frame_Add(3, SubFrame, 0));
        EXPECT_TRUE(s.runner->Frame_Add(9, SubWingSingle, 0));
        EXPECT_TRUE(s.runner->Frame_N_Add(6, SubWingDoubleFirst, 2));
        EXPECT_TRUE(s.runner->Frame_Add(7, SubWingSingle, 0));
        EXPECT_TRUE(checkWorkingTable(s.c()).isEmpty()) << checkWorkingTable(s.c()).join('\n').toStdString();
        // Building the module filled both lists; they are emptied so that a test sees just what
        // its own commands add.
        s.fill.calls.clear();
        s.geo.lines.clear();
    }
};

TEST(DeleteSelection, Cases)
{
    struct Case {
        const char* what;
        int16_t layer;
        // Ids stand in parentheses, and a bar between them does no harm. Brothers and inner cells
        // need not be named: (13) takes the whole group 12 to 17, and (18) also takes inner cell
        // 19.
        QString selection;
        QList<int32_t> gone;
    } cases[] = {
        {"nothing", ViewConstruction, "", {}},
        {"a frame and the wing inside it", ViewConstruction, "(8)(10)", {8, 9, 10, 11}},
        {"a grouped wing", ViewConstruction, "(13)", {12, 13, 14, 15, 16, 17}},
        {"the mullion and the transom it ends on", ViewConstruction, "(2)(5)", {2, 3, 5, 6, 7}},
        {"the transom alone with a wing", ViewConstruction, "(2)|(18)", {18, 19}},
        {"a selected frame in the net layer", ViewMosquito, "(8)", {8, 9, 10, 11}},
    };
    for (const Case& k : cases) {
        SelectionBench t;
        EditingSession& s = t.s;
        // Transom 2 is refused as long as mullion 5 ends on it. Although 2 is named first, both
        // can go if the mullion is removed first or the transom is tried again.
        if (QString(k.what).startsWith(QStringLiteral("the mullion"))) {
            // Only plain cells beside the beams: clear the wings away first.
            s.ctx.SelectedIds = QStringLiteral("(13)(18)(8)");
            ASSERT_TRUE(s.runner->Delete_Selection());
        }
        // Taken after the wings were cleared away, so their Ids do not count as deleted by the
        // case itself.
        const Construction before = s.c();
        const int32_t pos = s.session->snapshots().UndoPos;
        s.ctx.ViewMode = k.layer;
        s.ctx.SelectedIds = k.selection;
        s.fill.calls.clear();
        ASSERT_TRUE(s.runner->Delete_Selection()) << k.what;
        QList<int32_t> gone;
        for (int32_t id : ids(before))
            if (!s.c().contains(id))
                gone.append(id);
        std::sort(gone.begin(), gone.end());
        QList<int32_t> expected = k.gone;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(gone, expected) << k.what;
        EXPECT_TRUE(s.ctx.SelectedIds.isEmpty()) << k.what;
        // The tree is filled again as the last step, even when the selection was empty.
        EXPECT_EQ(s.fill.calls.last(), QStringLiteral("InitTreeViewAddElem")) << k.what;
        // A deletion is one undo step however many elements go, and none at all if no row went.
        // The call returns true either way.
        EXPECT_EQ(s.session->snapshots().UndoPos, pos + (gone.isEmpty() ? 0 : 1)) << k.what;
        // This covers the transom in "(2)|(18)" too: it stays because the mullion ends on it, and
        // no line is written for that.
        EXPECT_EQ(s.log(), QString()) << k.what;
        expectClean(s);
    }
}

TEST(DeleteSelection, LayersEmptyAddOnsOrContents)
{
    SelectionBench t;
    EditingSession& s = t.s;
    const QString net = QStringLiteral("Mosquito00=N1\r\nMosquito00AccColor=white\r\nMosquito00Max=16\r\n"
                                       "Mosquito00CrC=2\r\nOther=1");
    const QString blind = QStringLiteral("BlindS00=B1\r\nBlindS00AccColor=c\r\nBlindS00SelStr=(11)\r\nBlindS00CrC=3");
    s.c().at(13).exNodes = net;
    s.c().at(11).exNodes = blind;
    s.c().at(11).Variables = QStringLiteral("KoefGlass=1");
    s.c().at(11).accessories = QStringLiteral("A1");
    s.session->store();
    using vx::common::VarGet;

    // In this layer wing 13 stays and just loses its net; in the construction layer the same
    // selection would remove its whole group.
    s.ctx.ViewMode = ViewMosquito;
    s.ctx.SelectedIds = QStringLiteral("(13)");
    ASSERT_TRUE(s.runner->Delete_Selection());
    const QString& n = s.c().at(13).exNodes;
    for (const char* key : {"Mosquito00", "Mosquito00AccColor", "Mosquito00Max", "Mosquito00CrC"}) {
        // The keys stay in the text with an empty value, and a key that does not belong to the
        // net, such as Other, keeps its value.
        EXPECT_TRUE(n.contains(QString::fromLatin1(key) + QStringLiteral("=\r\n"))) << key;
        EXPECT_TRUE(VarGet(QString::fromLatin1(key), n).isEmpty()) << key;
    }
    EXPECT_EQ(VarGet(QStringLiteral("Other"), n), QStringLiteral("1"));
    EXPECT_TRUE(s.fill.calls.contains(QStringLiteral("ClearMosquBrother 13 1")));

    s.ctx.ViewMode = ViewBlinds;
    s.ctx.SelectedIds = QStringLiteral("(11)");
    ASSERT_TRUE(s.runner->Delete_Selection());
    const Element& cell = s.c().at(11);
    EXPECT_TRUE(VarGet(QStringLiteral("BlindS00"), cell.exNodes).isEmpty());
    EXPECT_TRUE(VarGet(QStringLiteral("BlindS00SelStr"), cell.exNodes).isEmpty());
    // The blinds layer keeps this key, unlike the net layer, which empties Mosquito00CrC.
    EXPECT_EQ(VarGet(QStringLiteral("BlindS00CrC"), cell.exNodes), QStringLiteral("3"));
    EXPECT_EQ(cell.accessories, QStringLiteral("A1"));

    s.ctx.ViewMode = ViewConstruction;
    s.ctx.SelectedIds = QStringLiteral("(11)");
    const int32_t pos = s.session->snapshots().UndoPos;
    ASSERT_TRUE(s.runner->Delete_Selection());
    // A cell cannot be taken out by itself, so in the construction layer it is emptied: glass,
    // accessories and variables go, while exNodes stays.
    EXPECT_TRUE(s.c().at(11).Fill.isEmpty());
    EXPECT_TRUE(s.c().at(11).accessories.isEmpty());
    // (the recalculation writes its own keys back)
    EXPECT_TRUE(VarGet(QStringLiteral("KoefGlass"), s.c().at(11).Variables).isEmpty());
    EXPECT_FALSE(s.c().at(11).exNodes.isEmpty());
    // Clearing a cell keeps the row count but is a change: it can be undone.
    EXPECT_EQ(s.session->snapshots().UndoPos, pos + 1);
    ASSERT_TRUE(s.session->Working_Undo());
    EXPECT_EQ(s.c().at(11).accessories, QStringLiteral("A1"));
}

TEST(DeleteSelection, AFailingRemovalIsTriedOnceAndTheRestGoesOn)
{
    SelectionBench t;
    EditingSession& s = t.s;
    s.c().at(12).Master_Id = 99;  // the brother cell of wing 13 lost its master
    // Path and master both name 99, so they agree with each other and the fault is the missing row
    // alone.
    s.c().at(12).Path = QStringLiteral("-1-- 99-- 12-");
    s.session->store();
    // The broken wing stands first, so the removal of 18 and 8 shows that one failure does not end
    // the run.
    s.ctx.SelectedIds = QStringLiteral("(13)(18)(8)");
    ASSERT_TRUE(s.runner->Delete_Selection());
    // Logged once (the geometry adds its own lines for the broken cell).
    EXPECT_EQ(s.geo.texts().count(QStringLiteral(" Error Frame_Remove:  - No current record")), 1);
    EXPECT_TRUE(s.c().contains(13));
    EXPECT_TRUE(s.c().contains(12));
    EXPECT_FALSE(s.c().contains(8));
    EXPECT_FALSE(s.c().contains(18));
}

}  // namespace
