/*
 * Splits cells with beams and compares the resulting rows with literal ids, boxes and neighbour
 * links. The earlier tests call the editor directly, while the bad-input and multiple-beam tests
 * go through a session's runner, which adds stored rows, undo snapshots and a log line on failure.
 * Position, count and mode are read from the context, so each test sets them before the call. Ids
 * are handed out in order, the beam first and then its pieces, which is why a test can name row 2,
 * 3 or 4 in advance.
 */
#include "editing_fixtures.h"

#include <gtest/gtest.h>

using namespace vx::model;
using vx::test::EditingSession;
using vx::test::EditorBench;

namespace {

// Expected neighbour ids. {1, 1, 11, 12} is a vertical beam between pieces 11 and 12; on a side
// without a sibling the link names the divided cell, here 1.
struct Links {
    int32_t up, down, left, right;
};

// Uses EXPECT, so one call reports each wrong side, with the id of the row it belongs to.
void expectLinks(const Element& e, Links l)
{
    EXPECT_EQ(e.up_friend, l.up) << e.Id;
    EXPECT_EQ(e.Down_friend, l.down) << e.Id;
    EXPECT_EQ(e.left_friend, l.left) << e.Id;
    EXPECT_EQ(e.right_friend, l.right) << e.Id;
}

// The root cell 0..1200 by 0..1400 split at 600 while IdCounter is 10, then
// piece 12 split again at 900.
TEST(BeamInsertion, RootSplitAt600ThenPieceSplitAt900)
{
    EditorBench t(1200, 1400);
    // The counter holds the next free id: the beam takes 10, the pieces 11 and 12, and it ends at
    // 13.
    t.c().IdCounter = 10;
    t.ctx.V_Beam_Text = QStringLiteral("600");
    EXPECT_EQ(t.editor.Beam_V_Add(1, SubBeamV), 10);
    EXPECT_EQ(t.c().IdCounter, 13);

    const Element& beam = t.c().at(10);
    EXPECT_EQ(beam.Typ, TypBeam);
    EXPECT_EQ(beam.subtyp, SubBeamV);
    EXPECT_EQ(beam.X_up, 600);
    EXPECT_EQ(beam.X_down, 600);
    EXPECT_EQ(beam.Y_up, 0);
    EXPECT_EQ(beam.Y_down, 1400);
    EXPECT_EQ(beam.Master_Id, 1);
    EXPECT_EQ(beam.nivel, 1);
    EXPECT_EQ(beam.Path, QStringLiteral("-1-- 10-"));
    expectLinks(beam, {1, 1, 11, 12});

    // The design boxes meet on the beam's axis: 600 ends piece 11 and starts piece 12, with no
    // beam width taken off.
    struct {
        int32_t id;
        double x1, x2;
        Links links;
    } pieces[] = {{11, 0, 600, {1, 1, 1, 10}}, {12, 600, 1200, {1, 1, 10, 1}}};
    for (const auto& p : pieces) {
        const Element& e = t.c().at(p.id);
        EXPECT_EQ(e.Typ, TypCell);
        EXPECT_EQ(e.subtyp, SubCellPlain);
        EXPECT_EQ(e.Relation, 0);
        EXPECT_EQ(e.X_up, p.x1) << p.id;
        EXPECT_EQ(e.X_down, p.x2) << p.id;
        EXPECT_EQ(e.Y_down, 1400);
        EXPECT_EQ(e.Path, QStringLiteral("-1-- %1-").arg(p.id));
        EXPECT_EQ(e.Fill, QStringLiteral("G4"));
        expectLinks(e, p.links);
    }
    // The split cell stays in the table as the parent of the new rows, but its glass is gone
    // because the pieces now carry it.
    EXPECT_EQ(t.c().at(1).subtyp, SubCellDivided);
    EXPECT_TRUE(t.c().at(1).Fill.isEmpty());

    t.ctx.V_Beam_Text = QStringLiteral("900");
    // Piece 12 is replaced, not nested: beam 13 and pieces 14 and 15 hang directly under cell 1,
    // so their level stays 1 and their paths do not mention 12.
    EXPECT_EQ(t.editor.Beam_V_Add(12, SubBeamV), 13);
    EXPECT_FALSE(t.c().contains(12));
    for (int32_t id : {13, 14, 15}) {
        EXPECT_EQ(t.c().at(id).Master_Id, 1);
        EXPECT_EQ(t.c().at(id).nivel, 1);
        EXPECT_EQ(t.c().at(id).Path, QStringLiteral("-1-- %1-").arg(id));
    }
    expectLinks(t.c().at(14), {1, 1, 10, 13});
    expectLinks(t.c().at(15), {1, 1, 13, 1});
    // The older beam's face no longer names the deleted piece but the one
    // that took its place beside it.
    EXPECT_EQ(t.c().at(10).right_friend, 14);
    EXPECT_TRUE(checkWorkingTable(t.c()).isEmpty()) << checkWorkingTable(t.c()).join('\n').toStdString();
}

TEST(BeamInsertion, HorizontalSplitExchangesTheAxes)
{
    EditorBench t(1200, 1400);
    t.ctx.H_Beam_Text = QStringLiteral("700");
    const int32_t b = t.editor.Beam_H_Add(1, SubBeamH);
    ASSERT_EQ(b, 2);
    const Element& beam = t.c().at(b);
    EXPECT_EQ(beam.Y_up, 700);
    EXPECT_EQ(beam.Y_down, 700);
    EXPECT_EQ(beam.X_down, 1200);
    // Upper piece 3 and lower piece 4 now fill the up and down links, and left and right name the
    // divided cell.
    expectLinks(beam, {3, 4, 1, 1});
    EXPECT_EQ(t.c().at(3).Y_up, 0);
    EXPECT_EQ(t.c().at(3).Y_down, 700);
    expectLinks(t.c().at(3), {1, 2, 1, 1});
    EXPECT_EQ(t.c().at(4).Y_up, 700);
    EXPECT_EQ(t.c().at(4).Y_down, 1400);
    expectLinks(t.c().at(4), {2, 1, 1, 1});
}

// Close beams lie on the cell's edge and leave one piece.
TEST(BeamInsertion, CloseBeamsKeepOnePiece)
{
    struct Case {
        int kind;
        bool vertical;
        double line;
        double p1, p2;  // the piece along the beam's axis
        Links beam;
    } cases[] = {
        {SubBeamLeftClose, true, 100, 100, 700, {1, 1, 1, 3}},
        {SubBeamRightClose, true, 700, 100, 700, {1, 1, 3, 1}},
        {SubBeamUpClose, false, 0, 0, 500, {1, 3, 1, 1}},
        {SubBeamDownClose, false, 500, 0, 500, {3, 1, 1, 1}},
    };
    for (const Case& k : cases) {
        EditorBench t(800, 500);
        // The cell is narrowed to 100..700 inside a module of 800, so a beam placed on the
        // module's edge at 0 or 800 instead of the cell's would be noticed.
        Element& root = t.c().at(1);
        root.X_up = 100;
        root.X_down = 700;
        const int32_t b = k.vertical ? t.editor.Beam_V_Add(1, k.kind) : t.editor.Beam_H_Add(1, k.kind);
        ASSERT_EQ(b, 2) << k.kind;
        const Element& beam = t.c().at(b);
        EXPECT_EQ(k.vertical ? beam.X_up : beam.Y_up, k.line) << k.kind;
        expectLinks(beam, k.beam);
        // Two ids were used, 2 for the beam and 3 for the single piece, so the next free one is 4.
        EXPECT_EQ(t.c().IdCounter, 4) << k.kind;
        const Element& piece = t.c().at(3);
        // The piece keeps the cell's whole span, 100..700 or 0..500: a close beam takes nothing
        // off the design box.
        EXPECT_EQ(k.vertical ? piece.X_up : piece.Y_up, k.p1) << k.kind;
        EXPECT_EQ(k.vertical ? piece.X_down : piece.Y_down, k.p2) << k.kind;
    }
}

TEST(BeamInsertion, PositionTextsAndTheFillRule)
{
    struct Case {
        QString text;
        double line;
    } positions[] = {{QStringLiteral("600,5"), 600.5}, {QStringLiteral("600.5"), 600.5}, {QStringLiteral(" 50 "), 50}};
    for (const Case& k : positions) {
        // The height of 60 already passes the fill limit, so the width alone decides which piece
        // gets glass.
        EditorBench t(1200, 60);
        t.ctx.ModeTab = ModeManual;
        t.ctx.V_Beam_Text = k.text;
        ASSERT_EQ(t.editor.Beam_V_Add(1, SubBeamV), 2) << k.text.toStdString();
        EXPECT_EQ(t.c().at(2).X_up, k.line);
        EXPECT_EQ(t.c().at(3).X_down, k.line);
        EXPECT_EQ(t.c().at(4).X_up, k.line);
        // More than 50 by more than 50 takes the glass: 50 wide does not,
        // 600.5 by 60 does.
        EXPECT_EQ(t.c().at(3).Fill, k.line > 50 ? QStringLiteral("G4") : QString());
        EXPECT_EQ(t.c().at(4).Fill, QStringLiteral("G4"));
    }
    // Now the height is exactly 50, and the two pieces stay empty although each is 600 wide: the
    // limit has to be exceeded in both directions.
    EditorBench low(1200, 50);
    low.ctx.ModeTab = ModeManual;
    low.ctx.V_Beam_Text = QStringLiteral("600");
    low.editor.Beam_V_Add(1, SubBeamV);
    EXPECT_TRUE(low.c().at(3).Fill.isEmpty());
    EXPECT_TRUE(low.c().at(4).Fill.isEmpty());
}

// Which fill runs for which new row, by the panel's mode and the kind.
TEST(BeamInsertion, FillsByMode)
{
    struct Case {
        int16_t mode;
        int kind;
        // The calls in the order they must happen; the first number is the row, 2 for the beam and
        // 3 and 4 for the pieces. A null beam gets no call of its own in standard and manual mode,
        // but does in prototype mode.
        QStringList calls;
        QString prof;
    } cases[] = {
        {ModeStandard, SubBeamV, {"Eval_beam 2 0", "Eval_Cell 3 2", "Eval_Cell 4 2"}, ""},
        {ModeStandard, SubBeamNullV, {"Eval_Cell 3 2", "Eval_Cell 4 2"}, ""},
        {ModePrototype, SubBeamV, {"Eval_beam_p 2 0", "Eval_Cell_p 3 0", "Eval_Cell_p 4 0"}, ""},
        {ModePrototype, SubBeamNullV, {"Eval_beam_p 2 0", "Eval_Cell_p 3 0", "Eval_Cell_p 4 0"}, ""},
        {ModeManual, SubBeamV, {"Paint 2", "Paint 3", "Paint 4"}, "M80(white)"},
        {ModeManual, SubBeamNullV, {"Paint 3", "Paint 4"}, ""},
        {ModeManual, SubBeamLeftClose, {"Paint 2", "Paint 3"}, "M80(white)"},
    };
    for (const Case& k : cases) {
        EditorBench t(1200, 1400);
        t.ctx.ModeTab = k.mode;
        t.ctx.DBCombo_Beam = QStringLiteral("M80(white)");
        // Null beams take their position from a text of their own, so both texts are set and one
        // loop can serve the different kinds.
        t.ctx.V_Beam_Text = t.ctx.Null_V_Beam_Text = QStringLiteral("600");
        ASSERT_EQ(t.editor.Beam_V_Add(1, k.kind), 2);
        EXPECT_EQ(t.fill.calls, k.calls) << k.mode << " " << k.kind;
        EXPECT_EQ(t.c().at(2).Up_prof, k.prof) << k.mode << " " << k.kind;
    }
}

TEST(BeamInsertion, AFailingFillIsLoggedAndTheInsertionGoesOn)
{
    EditorBench t(1200, 1400);
    // The fill throws once for each of the two pieces. That gives two log lines, yet the beam's id
    // is still returned and rows 3 and 4 exist.
    t.fill.throwOn = QStringLiteral("Eval_Cell");
    t.ctx.V_Beam_Text = QStringLiteral("600");
    EXPECT_EQ(t.editor.Beam_V_Add(1, SubBeamV), 2);
    EXPECT_TRUE(t.c().contains(3));
    EXPECT_TRUE(t.c().contains(4));
    EXPECT_EQ(t.geo.texts(), QStringList({" Error Eval_Cell:  - fill failed", " Error Eval_Cell:  - fill failed"}));
}

// Bad input through the runner: the operation's line, nothing changed, no snapshot.
TEST(BeamInsertion, BadInputChangesNothing)
{
    struct Case {
        const char* what;
        // After the setup in the loop, 1 is a cell that holds a frame, 2 is the frame and 3 its
        // plain inner cell. Cases on cell 3 therefore fail by their text or kind and not by the
        // choice of row.
        int32_t cell;
        int kind;
        QString text;
        QString line;  // empty: no line at all
    } cases[] = {
        {"cell 0", 0, SubBeamV, "600", ""},
        {"no such row", 77, SubBeamV, "600", " Error Beam_V_Add:  - No current record"},
        {"kind outside the list", 3, SubBeamH, "600", " Error Beam_V_Add:  - Invalid procedure call or argument"},
        {"text not a number", 3, SubBeamV, "abc", " Error Beam_V_Add:  - Type mismatch"},
        {"empty text", 3, SubBeamV, "", " Error Beam_V_Add:  - Type mismatch"},
        {"on the cell's edge", 3, SubBeamV, "0", " Error Beam_V_Add:  - Invalid procedure call or argument"},
        {"outside the cell", 3, SubBeamV, "1300", " Error Beam_V_Add:  - Invalid procedure call or argument"},
        {"a cell holding a frame", 1, SubBeamV, "300", " Error Beam_V_Add:  - Invalid procedure call or argument"},
        {"a frame", 2, SubBeamV, "300", " Error Beam_V_Add:  - Invalid procedure call or argument"},
    };
    for (const Case& k : cases) {
        EditingSession s(1200, 1400);
        ASSERT_TRUE(s.runner->Frame_Add(1, SubFrame, 0));  // cell 1 now holds frame 2
        const Construction before = s.c();
        const int32_t undoPos = s.session->snapshots().UndoPos;
        // Drops what the setup logged, so the log compared below holds the refused command's
        // output alone.
        s.geo.lines.clear();
        s.ctx.V_Beam_Text = k.text;
        EXPECT_EQ(s.runner->Beam_V_Add(k.cell, k.kind), 0) << k.what;
        EXPECT_EQ(s.log(), k.line) << k.what;
        EXPECT_TRUE(s.c().rows == before.rows) << k.what;
        // Compared apart from the rows, since an attempt that used up ids and then took its rows
        // back would still have equal rows.
        EXPECT_EQ(s.c().IdCounter, before.IdCounter) << k.what;
        EXPECT_EQ(s.session->snapshots().UndoPos, undoPos) << k.what;
        EXPECT_TRUE(s.stored().rows == before.rows) << k.what;
    }
}

// ---- multiple beams ------------------------------------------------------

struct MultiBench {
    // Manual mode takes the profile codes from the combo texts, and the two profiles must be in
    // the table for their widths, 50 and 60, to count in the spacing.
    EditingSession s;
    MultiBench(int32_t width, int32_t height) : s(width, height)
    {
        s.geo.profiles.add(QStringLiteral("F50"), 50, 0);
        s.geo.profiles.add(QStringLiteral("M60"), 60, 0);
        s.ctx.ModeTab = ModeManual;
        s.ctx.DBCombo_Frame = QStringLiteral("F50");
        s.ctx.DBCombo_Beam = QStringLiteral("M60");
    }
};

TEST(MultipleBeams, CountTexts)
{
    // The text counts parts, so 4 gives 3 beams. Halves go to the even number: 2.5 is 2 parts with
    // 1 beam, 3.5 is 4 parts with 3 beams. Reading stops at a comma, so "2,9" is 2 parts, and "x3"
    // reads as none.
    struct Case {
        QString text;
        int beams;
    } cases[] = {{"0", 0}, {"1", 0}, {"", 0}, {"x3", 0}, {"2.5", 1}, {"3.5", 3}, {"2,9", 1}, {"4", 3}};
    for (const Case& k : cases) {
        MultiBench m(1200, 1400);
        m.s.ctx.Null_Multi_V_Beam_Text = k.text;
        // Fewer than two parts is no failure: the command returns true, logs nothing and takes no
        // snapshot.
        ASSERT_TRUE(m.s.runner->Beam_M_V_Add(1, SubBeamNullV)) << k.text.toStdString();
        int beams = 0;
        for (const auto& [id, e] : m.s.c().rows)
            beams += e.isBeam();
        EXPECT_EQ(beams, k.beams) << k.text.toStdString();
        // One snapshot covers the whole division however many beams it inserts, so one undo takes
        // them all back.
        EXPECT_EQ(m.s.session->snapshots().UndoPos, k.beams > 0 ? 1 : 0) << k.text.toStdString();
        EXPECT_EQ(m.s.log(), QString()) << k.text.toStdString();
    }
    MultiBench big(1200, 1400);
    // 40000 is beyond 32767, the largest signed 16-bit integer, and the command ends with an
    // overflow and no new rows.
    big.s.ctx.Null_Multi_V_Beam_Text = QStringLiteral("40000");
    EXPECT_FALSE(big.s.runner->Beam_M_V_Add(1, SubBeamNullV));
    EXPECT_EQ(big.s.log(), QStringLiteral(" Error Beam_M_V_Add:  - Overflow"));
    EXPECT_EQ(big.s.c().size(), 1);
}

// A cell whose computed box runs from 50 to 1250: the inner cell of a frame
// of 50 in a module 1300 wide.
TEST(MultipleBeams, SpacingByTheBeamProfile)
{
    // Beams of 60 leave (1200 - 2 * 60) / 3 = 360 for each piece: 50..410, a beam with its axis at
    // 440, 470..830, the next axis at 860, then 890..1250. Null beams have no width, so the pieces
    // are 1200 / 3 = 400 wide and meet at 450 and 850.
    struct Case {
        int kind;
        double first, second;
        double pieces[3][2];
    } cases[] = {
        {SubBeamV, 440, 860, {{50, 410}, {470, 830}, {890, 1250}}},
        {SubBeamNullV, 450, 850, {{50, 450}, {450, 850}, {850, 1250}}},
    };
    for (const Case& k : cases) {
        MultiBench m(1300, 1400);
        ASSERT_TRUE(m.s.runner->Frame_Add(1, SubFrame, 0));
        ASSERT_EQ(m.s.c().at(3).Real_x_up, 50);
        ASSERT_EQ(m.s.c().at(3).Real_x_down, 1250);
        m.s.ctx.Multi_V_Beam_Text = m.s.ctx.Null_Multi_V_Beam_Text = QStringLiteral("3");
        ASSERT_TRUE(m.s.runner->Beam_M_V_Add(3, k.kind)) << m.s.log().toStdString();
        // Beams 4 and 7 under the divided cell 3; pieces 5, 8, 9 (6 was split again).
        EXPECT_EQ(m.s.c().at(4).X_up, k.first);
        EXPECT_EQ(m.s.c().at(7).X_up, k.second);
        EXPECT_FALSE(m.s.c().contains(6));
        // Each position is handed to the single insertion through the context's text, so the last
        // one is still there afterwards.
        const QString& text = k.kind == SubBeamV ? m.s.ctx.V_Beam_Text : m.s.ctx.Null_V_Beam_Text;
        EXPECT_EQ(text, QString::number(k.second));
        int n = 0;
        for (int32_t id : {5, 8, 9}) {
            const Element& p = m.s.c().at(id);
            EXPECT_EQ(p.Master_Id, 3);
            EXPECT_DOUBLE_EQ(p.Real_x_up, k.pieces[n][0]) << id;
            EXPECT_DOUBLE_EQ(p.Real_x_down, k.pieces[n][1]) << id;
            ++n;
        }
        // The geometry's beam slot keeps the profile the spacing looked up; for null beams it
        // holds no code.
        EXPECT_EQ(m.s.geo.ctx.profileRecs[vx::geometry::SlotBeam].Id, k.kind == SubBeamV ? "M60" : "");
        EXPECT_TRUE(checkWorkingTable(m.s.c()).isEmpty()) << checkWorkingTable(m.s.c()).join('\n').toStdString();
        EXPECT_EQ(m.s.log(), QString());
    }
}

TEST(MultipleBeams, PositionsGoThroughTheirFifteenDigitText)
{
    MultiBench m(1000, 800);
    m.s.ctx.Null_Multi_V_Beam_Text = QStringLiteral("3");
    ASSERT_TRUE(m.s.runner->Beam_M_V_Add(1, SubBeamNullV));
    // 1000 / 3 is written with 15 significant digits and read back, which gives a slightly
    // different double. Passing the number on directly would break stored equality, so both the
    // match and the mismatch are checked.
    EXPECT_EQ(m.s.c().at(2).X_up, 333.333333333333);
    EXPECT_NE(m.s.c().at(2).X_up, 1000.0 / 3);

    MultiBench h(800, 1000);
    h.s.ctx.Null_Multi_h_Beam_Text = QStringLiteral("3");
    ASSERT_TRUE(h.s.runner->Beam_M_H_Add(1, SubBeamNullH));
    EXPECT_EQ(h.s.c().at(2).Y_up, 333.333333333333);
    EXPECT_EQ(h.s.ctx.Null_H_Beam_Text, QStringLiteral("666.666666666667"));
}

TEST(MultipleBeams, NoRoomInsertsNothingButKeepsTheLookedUpProfile)
{
    // Two beams of 60 need 120 and the cell has 100, so each piece would get (100 - 120) / 3, less
    // than nothing. The command still counts as successful.
    MultiBench m(100, 800);
    m.s.ctx.Multi_V_Beam_Text = QStringLiteral("3");
    ASSERT_TRUE(m.s.runner->Beam_M_V_Add(1, SubBeamV));
    EXPECT_EQ(m.s.c().size(), 1);
    EXPECT_EQ(m.s.session->snapshots().UndoPos, 0);
    EXPECT_EQ(m.s.geo.ctx.profileRecs[vx::geometry::SlotBeam].Id, QStringLiteral("M60"));
}

TEST(MultipleBeams, TheProfileComesFromTheModesSource)
{
    struct Case {
        int16_t mode;
        QString call;
    } cases[] = {{ModeStandard, "Standart_beam_id 22"}, {ModePrototype, "Prototip_beam_id"}};
    for (const Case& k : cases) {
        MultiBench m(1300, 800);
        m.s.ctx.ModeTab = k.mode;
        // With the combo empty, the code M60 can only come from the fill, which answers with
        // beamCode.
        m.s.ctx.DBCombo_Beam.clear();
        m.s.fill.beamCode = QStringLiteral("M60");
        m.s.ctx.Multi_V_Beam_Text = QStringLiteral("2");
        ASSERT_TRUE(m.s.runner->Beam_M_V_Add(1, SubBeamV));
        // The profile has to be known before the first position can be worked out, so its lookup
        // comes ahead of the fills for new rows.
        EXPECT_EQ(m.s.fill.calls.first(), k.call);
        EXPECT_EQ(m.s.c().at(2).X_up, 650);  // (1300 - 60) / 2 + 30
    }
    // Manual mode with no beam chosen: spaced like null beams.
    MultiBench e(1300, 800);
    // Without a code the beam width counts as 0, which puts the first of three beams at 1300 / 4 =
    // 325.
    e.s.ctx.DBCombo_Beam.clear();
    e.s.ctx.Multi_V_Beam_Text = QStringLiteral("4");
    ASSERT_TRUE(e.s.runner->Beam_M_V_Add(1, SubBeamV));
    EXPECT_EQ(e.s.c().at(2).X_up, 325);
    EXPECT_EQ(e.s.log(), QString());
}

// A failed insertion ends the division and leaves the cell as it was.
TEST(MultipleBeams, AFailedInsertionLeavesTheCellAsItWas)
{
    MultiBench m(1300, 800);
    ASSERT_TRUE(m.s.runner->Frame_Add(1, SubFrame, 0));
    const Construction before = m.s.c();
    // The second position falls outside the design box of what is left.
    m.s.c().at(3).X_down = 700;
    // The box was changed without a command, so it is written to the table here to keep the table
    // and the rows in memory equal.
    m.s.session->store();
    const Construction shrunk = m.s.c();
    m.s.ctx.Null_Multi_V_Beam_Text = QStringLiteral("3");
    // Spacing uses the computed box 50..1250 and gives 450 and 850. The beam at 450 fits the
    // design box, which now ends at 700; 850 does not, and the first beam has to go too.
    EXPECT_FALSE(m.s.runner->Beam_M_V_Add(3, SubBeamNullV));
    EXPECT_EQ(m.s.log(), QStringLiteral(" Error Beam_V_Add:  - Invalid procedure call or argument"));
    EXPECT_TRUE(m.s.c().rows == shrunk.rows);
    EXPECT_EQ(m.s.c().IdCounter, before.IdCounter);
    // The one snapshot is from Frame_Add in the setup; the failed division adds none.
    EXPECT_EQ(m.s.session->snapshots().UndoPos, 1);
}

}  // namespace
