/*
 * Checks the drawing window's logic without a window: hit tests, selection, tool releases, keys,
 * typed dimensions, the module size dialog, the element tree, the panel buttons and the start of a
 * new module. The plain geometry cases run on rows built by hand, where expected ids and edges can
 * be read off the numbers. The editing cases send mouse releases and key codes to a form model
 * joined to a working table and its command runner, then look at the rows, the undo position, the
 * log lines and the hook counters. Most refusal cases copy the rows first and compare afterwards,
 * so a partly applied edit shows up. The fixtures build on one another: a session, then one with a
 * transom or a dimension chain, with the runner attached before the first command.
 */
#include "drawing/draw_form_model.h"
#include "drawing_fixtures.h"
#include "model/editing_fixtures.h"

#include <gtest/gtest.h>

using namespace vx::drawing;
using vx::model::Construction;
using vx::model::Element;
using vx::test::boxRow;
using vx::test::EditingSession;

namespace {

// Module 0..1200 x 0..1500 with a frame (2) over all of it, its inner cell
// (3) 60..1140 x 60..1440, a wing (4) 100..700 x 100..1300 in it with its
// inner cell (5) 160..640 x 160..1240, and a beam (6) 700..760 beside the
// wing with the cell (7) right of it.
Construction handBuilt()
{
    // The arguments of boxRow are id, type, subtype and then the box as left, top, right, bottom.
    // Cells 1 and 3 merely hold other elements, so the hit tests and rubber bands below report
    // neither of them; cells 5 and 7 are the ones a user can pick.
    Construction c;
    c.put(boxRow(1, vx::model::TypCell, 16, 0, 0, 1200, 1500));
    c.put(boxRow(2, vx::model::TypFrame, 0, 0, 0, 1200, 1500));
    c.put(boxRow(3, vx::model::TypCell, 11, 60, 60, 1140, 1440));
    Element wing = boxRow(4, vx::model::TypFrame, 1, 100, 100, 700, 1300);
    // Marks the wing as number 1 in a group of 1. The hardware filter cases further down depend on
    // it being the first wing of its group.
    wing.Braders_count = 1;
    wing.Braders_n = 1;
    c.put(wing);
    c.put(boxRow(5, vx::model::TypCell, 12, 160, 160, 640, 1240));
    c.put(boxRow(6, vx::model::TypBeam, 22, 700, 60, 760, 1440));
    c.put(boxRow(7, vx::model::TypCell, 12, 760, 60, 1140, 1440));
    // Rows put in by hand do not move the counter here, so it is set one past the highest id, 7.
    c.IdCounter = 8;
    return c;
}

TEST(HitTests, ObjectUnderThePoint)
{
    // Edges belong to nobody: x = 760 is the right edge of beam 6 and the left edge of cell 7, and
    // neither is hit. Boxes overlap by nesting, so (400, 700) lies in cells 1, 3 and 5 as well as
    // in frames 2 and 4, and the view decides which of them counts: 5 in the construction and
    // blinds views, 4 in the nets view.
    const Construction c = handBuilt();
    struct Case {
        const char* what;
        int32_t x, y;
        int view;
        int32_t id;
        int16_t kind;
    } cases[] = {
        {"glass of the wing: its inner cell", 400, 700, LayerConstruction, 5, KindCell},
        {"profile band of the wing", 120, 700, LayerConstruction, 4, KindFrame},
        {"profile band of the frame", 30, 700, LayerConstruction, 2, KindFrame},
        {"beam", 730, 700, LayerConstruction, 6, KindBeam},
        {"edge shared by beam and cell", 760, 700, LayerConstruction, 0, KindNone},
        {"inner edge of the frame", 60, 700, LayerConstruction, 0, KindNone},
        {"cell right of the beam", 900, 700, LayerConstruction, 7, KindCell},
        {"blinds view: the frame's band is no hit", 30, 700, LayerBlinds, 0, KindNone},
        {"blinds view: the beam is no hit", 730, 700, LayerBlinds, 0, KindNone},
        {"blinds view: a cell", 400, 700, LayerBlinds, 5, KindCell},
        {"nets view: the wing, glass included", 400, 700, LayerNets, 4, KindFrame},
        {"nets view: no frame", 30, 700, LayerNets, 0, KindNone},
        {"left of the module", -5, 700, LayerConstruction, 0, KindNone},
    };
    for (const Case& k : cases) {
        const Selected_Object o = hitObject(c, k.x, k.y, k.view);
        EXPECT_EQ(o.Id, k.id) << k.what;
        EXPECT_EQ(o.Kind, k.kind) << k.what;
    }
}

TEST(HitTests, SillBelowAFrameCountsAsTheFrame)
{
    // The sill is stored as numbered key and value lines in the frame's exNodes. With a distance
    // of 10 the frame's hit area grows by 35, from 1500 to 1535, and the far edge is again
    // outside: 1534 hits, 1535 does not.
    Construction c = handBuilt();
    c.at(2).exNodes = QStringLiteral("Sill00=S1\r\nSill_dist00=10\r\n");
    // 20 + 10 + 5 below the bottom.
    EXPECT_EQ(hitObject(c, 600, 1534, LayerConstruction).Id, 2);
    EXPECT_EQ(hitObject(c, 600, 1535, LayerConstruction).Id, 0);
    c.at(2).exNodes.clear();
    EXPECT_EQ(hitObject(c, 600, 1510, LayerConstruction).Id, 0);
    // Only the first sill lengthens the frame: one stored at a later index
    // alone (a module from elsewhere) does not, nor does a deeper second one.
    c.at(2).exNodes = QStringLiteral("Sill01=S2\r\nSill_dist01=10\r\n");
    EXPECT_EQ(hitObject(c, 600, 1510, LayerConstruction).Id, 0);
    // A second sill at distance 100 would reach far below 1535 if it counted, so the same pair of
    // points shows that index 00 alone sets the depth.
    c.at(2).exNodes = QStringLiteral("Sill00=S1\r\nSill_dist00=10\r\nSill01=S2\r\nSill_dist01=100\r\n");
    EXPECT_EQ(hitObject(c, 600, 1534, LayerConstruction).Id, 2);
    EXPECT_EQ(hitObject(c, 600, 1535, LayerConstruction).Id, 0);
}

TEST(HitTests, FrameCornersSidesAndModuleCorners)
{
    // A pick is the frame's id and a code. Corners are coded 9 upper left, 10 upper right, 11
    // lower left and 12 lower right; sides 0 top, 1 right and 3 left. In the corner table {2, 0}
    // means that the frame was found but no corner is near, while {0, 0} means no frame at all.
    const Construction c = handBuilt();
    struct CornerCase {
        int32_t x, y;
        Frame_Pick pick;
    } corners[] = {
        {30, 1450, {2, 11}},  // the frame's profile band near the corner (tolerance 240)
        {600, 30, {2, 0}},    // the top profile away from the corners
        {400, 700, {0, 0}},   // inside the wing's inner cell
        {120, 120, {4, 9}},   // the wing's band: the frame's inner cell holds the point
    };
    // The corner tolerance of 240 is a fifth of the frame's width of 1200. (30, 1450) is 30 and 50
    // away from the corner at (0, 1500) and so takes code 11, while (600, 30) is 600 from the
    // nearest corner.
    for (const CornerCase& k : corners)
        EXPECT_EQ(Define_Selected_Frame_Corner(c, k.x, k.y), k.pick) << k.x << "," << k.y;

    // Wing 100..700 x 100..1300: tolerance 300.
    struct SideCase {
        int32_t x, y;
        Frame_Pick pick;
    } sides[] = {
        {120, 700, {4, 3}},
        {690, 700, {4, 1}},
        {400, 200, {4, 0}},
        // The centre is 300 from both side middles: not this wing; the frame
        // around it (tolerance 600) has its left middle 400 away.
        {400, 700, {2, 3}},
    };
    // A side is picked by the distance to its middle, and a distance equal to the tolerance is
    // already too far. For the wing the tolerance is half of its width of 600; (400, 200) is 100
    // below the top middle at (400, 100), which gives code 0.
    for (const SideCase& k : sides)
        EXPECT_EQ(Define_Selected_Frame_Side(c, k.x, k.y), k.pick) << k.x << "," << k.y;

    // The innermost frame around the point wins, and its glass counts too: (400, 700) lies in both
    // the wing and the frame and gives the wing. Outside the module the id is 0.
    EXPECT_EQ(Define_Selected_Frame(c, 400, 700), 4);
    EXPECT_EQ(Define_Selected_Frame(c, 900, 700), 2);
    EXPECT_EQ(Define_Selected_Frame(c, 1300, 700), 0);

    Construction square;
    square.newModule(1000, 1000, {});
    Element& root = square.at(1);
    // The root's box is written out here so that the quadrants of the square split exactly at 500.
    root.Real_x_up = root.Real_y_up = 0;
    root.Real_x_down = root.Real_y_down = 1000;
    struct ModulCase {
        int32_t x, y;
        int16_t code;
    } modul[] = {{500, 500, 9}, {900, 100, 10}, {100, 900, 11}, {900, 900, 12}, {1001, 500, 0}};
    // The centre itself falls to the upper left quadrant, code 9. One unit past the right edge, at
    // 1001, there is no corner and the code is 0.
    for (const ModulCase& k : modul)
        EXPECT_EQ(Define_Selected_Modul_Corner(square, k.x, k.y), k.code) << k.x << "," << k.y;

    // With no rows at all the search ends in the default object instead of failing on a missing
    // root.
    EXPECT_EQ(hitObject(Construction{}, 1, 1, LayerConstruction), Selected_Object{});
}

TEST(Selection, TokensAndTheBoxOfASelection)
{
    // A selection is a string of ids in brackets. The brackets are part of the token, so id 1 is
    // not found inside "(11)", and taking "(1)" out leaves "(11)" whole.
    EXPECT_FALSE(vx::model::isSelected(QStringLiteral("(11)(2)"), 1));
    EXPECT_EQ(withoutToken(QStringLiteral("(11)(1)(2)"), 1), QStringLiteral("(11)(2)"));
    const Construction c = handBuilt();
    // The result is the box around the listed rows: cell 5 gives left 160, beam 6 gives top 60,
    // right 760 and bottom 1440. Id 99 has no row and is passed over; a blank selection gives the
    // default rectangle.
    EXPECT_EQ(GetNewSelsctionReac(c, QStringLiteral("(5)(6)(99)")), (SelectionRect{160, 60, 760, 1440}));
    EXPECT_EQ(GetNewSelsctionReac(c, QStringLiteral("  ")), SelectionRect{});
}

}  // namespace

namespace vx::test {

// The window's logic over a hand-built construction, without editing.
struct FormOverRows {
    // The members are built in the order they are declared, and form is given the four before it,
    // so it has to stay last. It works on these very objects: a case may change the rows or the
    // scale afterwards and the form sees it.
    Construction c = handBuilt();
    DrawingState drawing;
    vx::model::EditContext edit;
    std::vector<vx::model::LogLine> lines;
    // The callback holds the address of this fixture, so the object must stay where it was built.
    vx::model::EngineLog log{[this](const vx::model::LogLine& l) { lines.push_back(l); }};
    DrawFormModel form{c, drawing, edit, log};

    // Plays a whole rubber band with the left button: press at the first corner, drag to the
    // second, release there. At the default scale, window points equal module coordinates.
    void band(double x1, double y1, double x2, double y2)
    {
        form.pressAt(x1, y1);
        form.dragTo(x2, y2);
        form.Form_MouseUp(1, 0, x2, y2);
    }
};

}  // namespace vx::test

namespace {

using vx::test::FormOverRows;

TEST(Selection, RubberBandRules)
{
    // Frames and beams are taken when the band touches their profile, cells when it covers some of
    // their area. The wing is left out while the band stays in its glass, and the outer frame is
    // left out while the band stays in its opening, which starts at 60; that is why the band from
    // x = 80 misses frame 2. The ids come out in rising order, whatever the direction of the drag.
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        QString selected;
    } cases[] = {
        {"inside the wing's glass: its cell only", 300, 300, 500, 600, "(5)"},
        {"the same dragged backwards", 500, 600, 300, 300, "(5)"},
        {"touching the beam's left edge takes the beam, not the cell right of it", 600, 300, 700, 600,
         "(4)(5)(6)"},
        {"over the wing's edge inside the frame's opening: the wing, not the frame", 50 + 30, 300, 300, 600,
         "(4)(5)"},
        {"touching a cell's edge only does not take it", 760, 300, 760, 1000, "(6)"},
    };
    // A new fixture for each case, so no selection carries over. The form and the shared edit
    // context have to report the same string, and the release must end the rubber band.
    for (const Case& k : cases) {
        FormOverRows t;
        t.band(k.x1, k.y1, k.x2, k.y2);
        EXPECT_EQ(t.form.SelectedIds(), k.selected) << k.what;
        EXPECT_EQ(t.edit.SelectedIds, k.selected) << k.what;
        EXPECT_FALSE(t.form.Start_Selection) << k.what;
    }
    FormOverRows t;
    // A band over nearly everything takes all rows except 1 and 3, the two cells that merely hold
    // other elements.
    t.band(10, 10, 1190, 1490);
    EXPECT_EQ(t.form.SelectedIds(), QStringLiteral("(2)(4)(5)(6)(7)"));
    // For a rectangle the record starts with the number of first wings caught, here 1, then the
    // wing's id, and ends with 1. A single click ends it with 2, as in the next group of cases.
    EXPECT_EQ(t.form.lastSel, (LastSelInfo{1, 4, 1, 1}));
}

TEST(Selection, ClicksToggleAndCtrlAdds)
{
    // These releases come without a press, which counts as a click on one object. Unlike a band,
    // Ctrl clicks keep the order in which the objects were picked, hence "(7)(6)(4)".
    FormOverRows t;
    t.form.Form_MouseUp(1, 0, 730, 700);
    EXPECT_EQ(t.form.SelectedIds(), QStringLiteral("(6)"));
    t.form.Form_MouseUp(1, 0, 900, 700);  // without Ctrl: replaced
    EXPECT_EQ(t.form.SelectedIds(), QStringLiteral("(7)"));
    t.form.CtrlSelect = true;
    t.form.Form_MouseUp(1, 0, 730, 700);
    t.form.Form_MouseUp(1, 0, 120, 700);
    EXPECT_EQ(t.form.SelectedIds(), QStringLiteral("(7)(6)(4)"));
    EXPECT_EQ(t.form.lastSel, (LastSelInfo{0, 4, 0, 2}));
    t.form.Form_MouseUp(1, 0, 730, 700);  // the same beam again takes it off
    EXPECT_EQ(t.form.SelectedIds(), QStringLiteral("(7)(4)"));
    t.form.CtrlSelect = false;
    t.form.Form_MouseUp(1, 0, 1300, 700);  // empty space empties the selection
    EXPECT_EQ(t.form.SelectedIds(), QString());

    // "(1)" never matches inside "(11)".
    FormOverRows m;
    // The hand-built rows are swapped for a single undivided cell with id 1, so the click at (500,
    // 500) can hit nothing else. If the search matched bare digits, this click would count as a
    // second one and take something off instead of adding "(1)".
    m.c.rows.clear();
    m.c.put(boxRow(1, vx::model::TypCell, 12, 0, 0, 1000, 1000));
    m.form.setSelectedIds(QStringLiteral("(11)(2)"));
    m.form.CtrlSelect = true;
    m.form.Form_MouseUp(1, 0, 500, 500);
    EXPECT_EQ(m.form.SelectedIds(), QStringLiteral("(11)(2)(1)"));
}

}  // namespace

namespace vx::test {

// The window's logic over a module in a work database with the real
// editing commands.
struct FormOverSession {
    // A real module of 1200 x 1500 that starts with the root cell, id 1. It is declared first
    // because form is built from its rows, edit context and log.
    EditingSession s{1200, 1500};
    DrawingState drawing;
    bool open = true;
    int toolsDone = 0;
    int afterReleases = 0;
    int recoveryCopies = 0;
    QStringList events;
    QStringList actions;   // CurAction when each event row was written
    QString curAction;
    DrawFormModel form{s.c(), drawing, s.ctx, s.geo.ctx.log};

    FormOverSession()
    {
        // The editing tools work through this runner. Derived fixtures rely on it being in place
        // before their own constructors issue commands.
        form.setRunner(s.runner.get());
        form.moduleOpen = [this] { return open; };
        form.hooks.toolDone = [this] { ++toolsDone; };
        form.hooks.afterRelease = [this] { ++afterReleases; };
        form.hooks.saveRecoveryCopy = [this] { ++recoveryCopies; };
        // The event row and the action set at that moment are stored side by side, so entry i of
        // actions belongs to entry i of events. Reading curAction after the release would be too
        // late, as it is emptied by then.
        form.hooks.logEvent = [this](const QString& e) { events.append(e); actions.append(curAction); };
        form.hooks.setCurAction = [this](const QString& a) { curAction = a; };
        // Gives a marker with the text's number instead of a translated text, so a case can tell
        // which message was chosen.
        form.hooks.langText = [](int n) { return QStringLiteral("[Draw_Form %1]").arg(n); };
    }
    int undoPos() const { return s.session->snapshots().UndoPos; }
    // Picks a tool and releases the button at the point. The tool is set on each call because a
    // release with the left button puts it back to SELECT.
    void use(int tool, int button, double x, double y)
    {
        form.tools.CurTool = tool;
        form.Form_MouseUp(button, 0, x, y);
    }
};

}  // namespace vx::test

namespace {

using vx::test::FormOverSession;
using vx::test::FormOverRows;

TEST(ToolRelease, EachEditIsOneUndoStepAndTheButtonDecidesTheNextTool)
{
    // The ids follow from the order of creation: the frame is 2 and its cell 3, then the beam is 4
    // and the two halves are 5 and 6. Later expectations, such as cell 5 in the event text, count
    // on this.
    FormOverSession t;
    t.use(FRAME, 1, 600, 750);
    ASSERT_TRUE(t.s.c().contains(2));
    EXPECT_EQ(t.s.c().at(2).subtyp, 0);
    EXPECT_EQ(t.undoPos(), 1);
    EXPECT_EQ(t.form.tools.CurTool, SELECT);  // the left button used it once
    EXPECT_EQ(t.toolsDone, 1);

    t.s.ctx.V_Beam_Text = QStringLiteral("600");
    t.use(V_BEAM, 2, 600, 750);
    EXPECT_EQ(t.undoPos(), 2);
    EXPECT_EQ(t.form.tools.CurTool, V_BEAM);  // the right button keeps it
    ASSERT_TRUE(t.s.c().contains(4));
    EXPECT_EQ(t.s.c().at(4).Typ, vx::model::TypBeam);

    // A tool whose condition fails: no cell there. Nothing changes, no
    // snapshot, but the event row and the follow-ups are still there.
    const Construction before = t.s.c();
    t.use(WINDOW, 1, 1300, 750);
    t.use(H_BEAM, 1, 5000, 5000);
    t.use(CORNER_TYPE, 1, 1300, 750);
    t.use(SLIDING_WINDOW, 1, 300, 750);
    EXPECT_TRUE(t.s.c().rows == before.rows);
    EXPECT_EQ(t.undoPos(), 2);
    EXPECT_EQ(t.form.tools.CurTool, SELECT);
    // Six rows for six releases: the frame, the beam and the four that changed nothing. The last
    // one still names the object under the point, the left half with id 5, although no edit
    // followed.
    EXPECT_EQ(t.events.size(), 6);
    EXPECT_EQ(t.events.last(), QStringLiteral("Obj_pointer=24; Selected_Object.Id=5"));
    EXPECT_EQ(t.afterReleases, 6);
    EXPECT_EQ(t.recoveryCopies, 6);
    // Each release's event row carries its own action, emptied afterwards.
    EXPECT_TRUE(t.actions.last().startsWith(QStringLiteral("Draw - ")));
    // The frame and the beam must not share an action text; equal texts would mean that the second
    // row was written with the first one's action.
    EXPECT_NE(t.actions[0], t.actions[1]);
    EXPECT_TRUE(t.curAction.isEmpty());

    // A window in each half: one step each; undo takes one back.
    t.use(WINDOW, 1, 300, 750);
    const Construction oneWindow = t.s.c();
    t.use(DOWBLE_WINDOW, 1, 900, 750);
    // Frame, beam, window and double window make four steps; the four releases without effect in
    // between added none.
    EXPECT_EQ(t.undoPos(), 4);
    EXPECT_TRUE(vx::model::checkWorkingTable(t.s.c()).isEmpty());
    ASSERT_TRUE(t.s.session->Working_Undo());
    EXPECT_TRUE(t.s.c().rows == oneWindow.rows);
}

// A corner size that is no number would read as 0 and take the corner's
// cut away; it is told and nothing changes. An empty box is 0, as before.
TEST(ToolRelease, CornerToolsRefuseASizeThatIsNoNumber)
{
    FormOverSession t;
    t.form.hooks.paletteText = [](int n) { return QStringLiteral("[Add_Obj_Form %1]").arg(n); };
    // A decimal comma is accepted as a number, so this first cut succeeds and gives the refused
    // cases below a corner that they could damage.
    t.form.tools.Cut_L_Text = QStringLiteral("200,5");
    t.form.tools.Cut_H_Text = QStringLiteral("150");
    // (1190, 10) lies next to the upper right corner of the 1200 wide module.
    t.use(CUT, 2, 1190, 10);
    ASSERT_EQ(t.s.geo.ctx.module.corners[vx::model::UpRight].corner_typ, vx::model::CornerCut);
    const int steps = t.undoPos();
    const Construction before = t.s.c();
    struct Case {
        int tool;
        const char *l, *h, *told;
    };
    const Case cases[] = {
        {CUT, "abc", "150", "abc"},
        {CUT, "200", "15O", "15O"},
        {ARC, "1.5.0", "100", "1.5.0"},
        {ARC, "100", "x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        // The log is emptied for each case so that exactly one message can be counted. The message
        // quotes the box that could not be read: for "200" and "15O", which ends in a letter, it
        // names the second box.
        t.s.geo.lines.clear();
        (c.tool == CUT ? t.form.tools.Cut_L_Text : t.form.tools.Arc_L_text) = QString::fromLatin1(c.l);
        (c.tool == CUT ? t.form.tools.Cut_H_Text : t.form.tools.Arc_H_text) = QString::fromLatin1(c.h);
        t.use(c.tool, 2, 1190, 10);
        EXPECT_TRUE(t.s.c().rows == before.rows);
        EXPECT_EQ(t.undoPos(), steps);
        ASSERT_EQ(t.s.geo.lines.size(), 1u);
        EXPECT_EQ(t.s.geo.lines[0].text, QStringLiteral("[Add_Obj_Form 38] - ") + QString::fromLatin1(c.told));
        EXPECT_EQ(t.s.geo.lines[0].code, 5003);
    }
    // The empty box reads as length 0, and a cut with one leg of 0 takes the corner back to square
    // even though the other leg is still 150.
    t.form.tools.Cut_L_Text.clear();
    t.form.tools.Cut_H_Text = QStringLiteral("150");
    t.use(CUT, 2, 1190, 10);
    EXPECT_EQ(t.s.geo.ctx.module.corners[vx::model::UpRight].corner_typ, vx::model::CornerSquare);
}

TEST(ToolRelease, NothingWithoutAModuleOrAScale)
{
    // Variant 0 has no open module; variant 1 has a scale of 0, by which a mouse point cannot be
    // divided. Both must stop before the tool runs. The record of the last selection is cleared
    // all the same, while the selected ids stay.
    for (int variant = 0; variant < 2; ++variant) {
        FormOverSession t;
        t.form.setSelectedIds(QStringLiteral("(1)"));
        t.form.lastSel = {3, 4, 5, 1};
        if (variant == 0)
            t.open = false;
        else
            t.drawing.DrawScale = 0;
        t.use(FRAME, 1, 600, 750);
        EXPECT_EQ(t.s.c().size(), 1) << variant;
        EXPECT_EQ(t.undoPos(), 0) << variant;
        EXPECT_TRUE(t.events.isEmpty()) << variant;
        EXPECT_EQ(t.form.SelectedIds(), QStringLiteral("(1)")) << variant;
        EXPECT_EQ(t.form.lastSel, LastSelInfo{}) << variant;
        EXPECT_EQ(t.afterReleases, 0) << variant;
    }
}

TEST(ToolRelease, MultiWindowCountsAndRounding)
{
    // The count is read from the start of the text: "3 wings" gives 3, "wings: 3" gives 0.
    // Fractions do not round up at the half, so 2.5 gives 2. A count below 1 draws nothing and
    // leaves no undo step.
    struct Case {
        const char* text;
        int wings;
    } cases[] = {{"", 0}, {"0", 0}, {"-2", 0}, {"0.3", 0}, {"2.5", 2}, {"3", 3}, {"3 wings", 3}, {"2 wings", 2},
                 {"wings: 3", 0}};
    for (const Case& k : cases) {
        FormOverSession t;
        t.s.ctx.S_Wing_Text = QString::fromLatin1(k.text);
        t.use(MULTI_WINDOW, 1, 600, 750);
        int wings = 0;
        // Counts the wings in the whole table, as the ids they receive do not matter here.
        for (const auto& [id, e] : t.s.c().rows)
            wings += e.isWing() ? 1 : 0;
        EXPECT_EQ(wings, k.wings) << k.text;
        EXPECT_EQ(t.undoPos(), k.wings > 0 ? 1 : 0) << k.text;
    }
}

TEST(ToolRelease, RemoveEmptiesTheSelectionAndKeepsARefusedBeam)
{
    FormOverSession t;
    t.s.ctx.ModeTab = vx::model::ModeManual;
    t.s.ctx.DBCombo_Beam = QStringLiteral("M60");
    t.s.geo.profiles.add(QStringLiteral("M60"), 60, 0);
    t.s.ctx.V_Beam_Text = QStringLiteral("600");
    t.s.ctx.H_Beam_Text = QStringLiteral("700");
    // The order matters: the upright beam comes first and splits the module at 600, then the
    // transom is put into the left half and ends on that beam. This dependence is what makes beam
    // 2 impossible to remove.
    t.use(V_BEAM, 1, 600, 750);   // beam 2, cells 3 and 4
    t.use(H_BEAM, 1, 300, 750);   // ends on beam 2
    ASSERT_EQ(t.undoPos(), 2);
    const int32_t vBeam = 2;
    const Element& vb = t.s.c().at(vBeam);
    const double bx = (vb.Real_x_up + vb.Real_x_down) / 2;
    // Makes sure that the point really hits the upright beam. Otherwise the refusal below could
    // pass merely because nothing was under the mouse.
    ASSERT_EQ(hitObject(t.s.c(), int32_t(bx), 300, LayerConstruction).Id, vBeam);

    t.form.setSelectedIds(QStringLiteral("(3)"));
    t.use(REMOVE, 1, bx, 300);
    EXPECT_EQ(t.undoPos(), 2);  // refused: no undo step
    EXPECT_TRUE(t.s.c().contains(vBeam));
    // The refused beam replaces the earlier selection of cell 3, so the user sees which object the
    // message is about.
    EXPECT_EQ(t.form.SelectedIds(), QStringLiteral("(2)"));
    ASSERT_FALSE(t.s.geo.lines.empty());
    EXPECT_EQ(t.s.geo.lines.back().text, QStringLiteral("[Draw_Form 2]"));
    EXPECT_EQ(t.s.geo.lines.back().code, 0);

    // The horizontal beam can go.
    int32_t hBeam = 0;
    for (const auto& [id, e] : t.s.c().rows)
        if (e.isHorizontalBeam())
            hBeam = id;
    ASSERT_NE(hBeam, 0);
    const Element& h = t.s.c().at(hBeam);
    // The beam's middle height is worked out before the call, while its row still exists. With the
    // transom gone the release counts as a step and the selection is emptied, since its id would
    // point to no row.
    t.use(REMOVE, 1, 300, (h.Real_y_up + h.Real_y_down) / 2);
    EXPECT_FALSE(t.s.c().contains(hBeam));
    EXPECT_EQ(t.undoPos(), 3);
    EXPECT_EQ(t.form.SelectedIds(), QString());

    // Nothing hit: the selection still goes.
    t.form.setSelectedIds(QStringLiteral("(4)"));
    t.use(REMOVE, 1, 5000, 5000);
    EXPECT_EQ(t.form.SelectedIds(), QString());
    EXPECT_EQ(t.undoPos(), 3);
}

TEST(ToolRelease, RightClickOpensPropertiesOrModuleDimensions)
{
    FormOverSession t;
    std::vector<std::pair<int, int32_t>> shown;
    int dims = 0;
    t.form.hooks.showProperties = [&](int kind, int32_t id) { shown.emplace_back(kind, id); };
    t.form.hooks.showModulDimensions = [&] { ++dims; };
    // The same right click has two meanings: inside the module it opens the properties of the cell
    // that was hit, id 1, and outside, at x = 1300, the module's dimensions. Button 0 does
    // neither, so the counts stay at one each.
    t.use(SELECT, 2, 600, 750);
    t.use(SELECT, 2, 1300, 750);
    t.use(SELECT, 0, 600, 750);  // a replayed call selects nothing
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::make_pair(int(KindCell), int32_t(1)));
    EXPECT_EQ(dims, 1);
    EXPECT_EQ(t.form.SelectedIds(), QString());
}

TEST(ToolRelease, MousePointRoundsHalfToEven)
{
    FormOverRows t;
    // At scale 2 the window point is halved: 825 gives 412.5 and goes down to 412, 827 gives 413.5
    // and goes up to 414. Rounding half up would turn the first into 413. Button 0 still updates
    // the mouse position.
    t.drawing.DrawScale = 2;
    t.form.Form_MouseUp(0, 0, 825, 1000);
    EXPECT_EQ(t.form.Mouse_X, 412);
    t.form.Form_MouseUp(0, 0, 827, 1000);
    EXPECT_EQ(t.form.Mouse_X, 414);
}

TEST(ToolNames, CodesAndKeywords)
{
    // Names are looked up without regard to upper and lower case. An unknown name gives -1, since
    // 0 and above can be tool codes, and a code past the last one, 30, gives an empty name.
    EXPECT_EQ(toolName(DOWBLE_DOOR), QStringLiteral("DOWBLE_DOOR"));
    EXPECT_EQ(toolCode(QStringLiteral("null_multi_v_beam")), 18);
    EXPECT_EQ(toolCode(QStringLiteral("DOWN_RIGHT_FRAME")), 30);
    EXPECT_EQ(toolCode(QStringLiteral("nothing")), -1);
    EXPECT_TRUE(toolName(31).isEmpty());
}

}  // namespace

namespace {

using vx::test::FormOverSession;

TEST(BeamKeys, StopsOfATransom)
{
    // The transom is 60 high, 970 to 1030 around its axis at 1000, with a cell of 500 above and
    // one below. The cells name it in Down_friend and up_friend, which ties them to the beam as
    // its neighbours.
    vx::test::GeometryFixture geo(1000, 2000);
    geo.profiles.add(QStringLiteral("M60"), 60, 50);
    Construction c;
    c.put(boxRow(1, vx::model::TypCell, 11, 0, 0, 1000, 2000));
    Element beam = boxRow(2, vx::model::TypBeam, 21, 0, 970, 1000, 1030);
    beam.Y_up = beam.Y_down = 1000;
    beam.Up_prof = QStringLiteral("M60");
    c.put(beam);
    Element above = boxRow(3, vx::model::TypCell, 12, 0, 470, 1000, 970);
    above.Down_friend = 2;
    c.put(above);
    Element below = boxRow(4, vx::model::TypCell, 12, 0, 1030, 1000, 1530);
    below.up_friend = 2;
    c.put(below);

    BeamStops s = beamStops(c, 2, geo.ctx);
    ASSERT_TRUE(s.found);
    EXPECT_EQ(s.up, 550);    // 470 + 80, the lower limit as well
    EXPECT_EQ(s.down, 1450); // 1530 - 80, the upper limit as well

    // Without a side there is no stop: the limits bound the move alone.
    c.at(3).Up_command = 0;
    c.at(3).Real_y_up = 300;
    s = beamStops(c, 2, geo.ctx);
    EXPECT_EQ(s.up, 550);
    c.at(3).Up_command = 1;
    s = beamStops(c, 2, geo.ctx);
    EXPECT_EQ(s.up, 550);  // the stop 380 lies beyond the limit

    // Without a known profile there is nothing to compute the stops from, so the result is marked
    // as not found, and its positions are not to be used.
    c.at(2).Up_prof = QStringLiteral("NOPE");
    EXPECT_FALSE(beamStops(c, 2, geo.ctx).found);
    EXPECT_TRUE(geo.lines.empty());  // an unknown profile is no message
}

// A session with a 60 high transom at 700 across the module: beam 2, with cell 3 above and cell 4
// below. The base constructor has already attached the runner, so the command can be issued here.
// Cases take the undo position afterwards as their start and so do not depend on the steps of this
// setup.
struct KeySession : FormOverSession {
    KeySession()
    {
        s.ctx.ModeTab = vx::model::ModeManual;
        s.ctx.DBCombo_Beam = QStringLiteral("M60");
        s.geo.profiles.add(QStringLiteral("M60"), 60, 50);
        s.ctx.H_Beam_Text = QStringLiteral("700");
        s.ctx.V_Beam_Text = QStringLiteral("600");
        form.setGeometry(&s.geo.ctx);
        s.runner->Beam_H_Add(1, 21);  // beam 2
    }
};

TEST(BeamKeys, ArrowsMoveTheSelectedTransomOneUndoStepEach)
{
    KeySession t;
    ASSERT_EQ(t.s.c().at(2).Y_up, 700);
    const int start = t.undoPos();
    t.form.setSelectedIds(QStringLiteral("(2)"));
    // Key 38 is the up arrow and 40 the down arrow. One press carries the beam to the next stop,
    // and with nothing in between that is the far end: 0 + 80 = 80 going up, 1500 - 80 = 1420
    // going down.
    t.form.Form_KeyDown(38);
    EXPECT_EQ(t.s.c().at(2).Y_up, 80);
    EXPECT_EQ(t.undoPos(), start + 1);
    t.form.Form_KeyDown(40);
    EXPECT_EQ(t.s.c().at(2).Y_up, 1420);
    EXPECT_EQ(t.s.c().at(2).Y_down, 1420);
    t.form.Form_KeyDown(40);  // at its last stop: nothing more, no step
    EXPECT_EQ(t.s.c().at(2).Y_up, 1420);
    EXPECT_EQ(t.undoPos(), start + 2);
    EXPECT_EQ(t.form.SelectedIds(), QStringLiteral("(2)"));

    // The arrows act on a selection of exactly one beam. A beam together with a cell, a cell alone
    // and an empty selection all leave the beam where it is and add no undo step.
    for (const char* sel : {"(2)(3)", "(3)", ""}) {
        t.form.setSelectedIds(QString::fromLatin1(sel));
        t.form.Form_KeyDown(38);
        EXPECT_EQ(t.s.c().at(2).Y_up, 1420) << sel;
    }
    EXPECT_EQ(t.undoPos(), start + 2);
}

TEST(Keys, DeleteAndCtrl)
{
    KeySession t;
    const int start = t.undoPos();
    // Key 46 is Delete. Even with nothing to remove, the key press is written as an event row,
    // with an empty text and its own action.
    t.form.Form_KeyDown(46);  // nothing selected: no step
    EXPECT_EQ(t.undoPos(), start);
    ASSERT_EQ(t.events.size(), 1);
    EXPECT_EQ(t.events[0], QString());
    EXPECT_EQ(t.actions[0], QStringLiteral("Draw KeyDawn Delete"));

    // Backspace (8) and Clear (12) delete as well. The first round leaves cell 3 free again, so
    // the second can put a new frame into it.
    for (int key : {8, 12}) {
        t.s.runner->Frame_Add(3, 0, 0);
        // The command uses two new ids, the frame's and then that of its inner cell, so the frame
        // is two below the counter. The next line confirms it.
        const int32_t frame = t.s.c().IdCounter - 2;
        ASSERT_TRUE(t.s.c().at(frame).isFrame());
        t.form.setSelectedIds(selectionToken(frame));
        const int before = t.undoPos();
        t.form.Form_KeyDown(key);
        EXPECT_FALSE(t.s.c().contains(frame)) << key;
        EXPECT_EQ(t.undoPos(), before + 1) << key;
        EXPECT_EQ(t.form.SelectedIds(), QString()) << key;
    }

    t.form.Form_KeyDown(17);
    EXPECT_TRUE(t.form.CtrlSelect);
    // Releasing some other key must not end Ctrl; key 17 alone does.
    t.form.Form_KeyUp(40);
    EXPECT_TRUE(t.form.CtrlSelect);
    t.form.Form_KeyUp(17);
    EXPECT_FALSE(t.form.CtrlSelect);
    t.form.Form_KeyDown(17);
    // The release of Ctrl may go to another window once the focus is lost, so the state is cleared
    // here. Otherwise later clicks would go on adding to the selection.
    t.form.lostFocus();
    EXPECT_FALSE(t.form.CtrlSelect);
}

// A vertical beam at 500 in a 1200 wide module, its chain 0-500-1200 and
// the overall width.
struct DimSession : FormOverSession {
    DimSession()
    {
        s.ctx.ModeTab = vx::model::ModeManual;
        s.ctx.DBCombo_Beam = QStringLiteral("M60");
        s.geo.profiles.add(QStringLiteral("M60"), 60, 50);
        s.ctx.V_Beam_Text = QStringLiteral("500");
        form.setGeometry(&s.geo.ctx);
        s.runner->Beam_V_Add(1, 22);  // beam 2
        drawing.DimStyle = 2;
        // The chain is put in by hand; the last two numbers of an entry are its end and its start.
        // Entry 0 runs from the outline to beam 2 (0 to 500), entry 1 from the beam to the outline
        // (500 to 1200), and entry 2 is the overall width.
        drawing.dimEdges.X = {DimEdge{2, 1, 1, 0, 0, 0, 0, 500, 0}, DimEdge{1, 2, 1, 0, 0, 0, 0, 1200, 500},
                              DimEdge{1, 1, 2, 0, 0, 0, 0, 1200, 0}};
        form.Dim_Text.visible = true;
    }
    // Acts as if the user had opened the edit box on one horizontal dimension and pressed Enter.
    // The result is true when the text was accepted, even if it changed nothing.
    bool type(int index, const char* text)
    {
        form.DimEditVertical = 0;
        form.DimEditIndex = index;
        return form.Dim_Text_Enter(QString::fromLatin1(text));
    }
};

TEST(TypedDimensions, SegmentsPositionsAndTheOverallSize)
{
    // In style 2 a number is the length of its segment. For entry 1 the end is the outline and
    // cannot give way, so the start moves: 1200 - 600 = 600, the same place that 600 in entry 0
    // leads to. The overall width moves the outline and leaves the beam at 500.
    struct Case {
        const char* what;
        int style, index;
        const char* text;
        double beamX;
        int32_t width;
        int steps;
    } cases[] = {
        {"first segment", 2, 0, "600", 600, 1200, 1},
        {"second segment ends at the outline: its start moves", 2, 1, "600", 600, 1200, 1},
        {"an expression", 2, 0, "300*2", 600, 1200, 1},
        {"a decimal comma", 2, 0, "600,0", 600, 1200, 1},
        {"baseline style: a position", 1, 1, "700", 500, 1200, 1},
        {"overall width", 2, 2, "2400", 500, 2400, 1},
        {"overall width as an expression", 2, 2, "1200*2+1", 500, 2401, 1},
        {"the value shown: nothing", 2, 0, "500", 500, 1200, 0},
    };
    for (const Case& k : cases) {
        DimSession t;
        t.drawing.DimStyle = k.style;
        const int start = t.undoPos();
        // Style 1 on entry 1 moves the outline's segment start, the beam:
        // its new position is 500 - (700 - 1200) = 1000.
        EXPECT_TRUE(t.type(k.index, k.text)) << k.what;
        // The baseline case has its own expected position, so the beamX in its table row is not
        // read.
        const double expectX = (k.style == 1 && k.index == 1) ? 1000 : k.beamX;
        EXPECT_EQ(t.s.c().at(2).X_up, expectX) << k.what;
        EXPECT_EQ(t.s.geo.ctx.module.width, k.width) << k.what;
        EXPECT_EQ(t.undoPos(), start + k.steps) << k.what;
        EXPECT_FALSE(t.form.Dim_Text.visible) << k.what;
        // A new width has to reach the root cell and the cell that touches the right outline; a
        // row left at 1200 would no longer fit the module.
        if (k.width != 1200) {
            EXPECT_EQ(t.s.c().at(1).Real_x_down, k.width) << k.what;
            EXPECT_EQ(t.s.c().at(4).Real_x_down, k.width) << k.what;  // the cell right of the beam
        }
    }
}

TEST(TypedDimensions, RefusedBeforeAnythingChanges)
{
    // Some texts are sound numbers that the geometry cannot take. 1190 puts the beam against the
    // right outline, a width of 520 ends before the beam's right edge at 530, and 1250 for the
    // second segment would start it at 1200 - 1250 = -50. 2401/2 gives 1200.5, so the whole number
    // rule applies to the result of an expression, not to its parts.
    struct Case {
        const char* what;
        int index;
        const char* text;
        const char* said;  // the module size's refusal names the width alone; null: another message
    } cases[] = {
        {"no number", 0, "abc", nullptr},
        {"a segment of 0", 0, "0", nullptr},
        {"a negative segment", 0, "-50", nullptr},
        {"beyond the module: the right cell has no room", 0, "1190", nullptr},
        {"an overall width of 0", 2, "0", "[New_Modul_Form 12]"},
        {"an overall width with a fraction: sizes are whole millimetres", 2, "2400.5", "[New_Modul_Form 12]"},
        {"an expression giving a fraction", 2, "2401/2", "[New_Modul_Form 12]"},
        {"an overall width leaving the right cell no room", 2, "520", nullptr},
        {"a second segment longer than the module", 1, "1250", nullptr},
    };
    for (const Case& k : cases) {
        DimSession t;
        const Construction before = t.s.c();
        const int start = t.undoPos();
        EXPECT_FALSE(t.type(k.index, k.text)) << k.what;
        EXPECT_TRUE(t.s.c().rows == before.rows) << k.what;
        EXPECT_EQ(t.s.geo.ctx.module.width, 1200) << k.what;
        EXPECT_EQ(t.undoPos(), start) << k.what;
        // Some message is required in each case, so a refusal is never silent; its exact text is
        // compared where the table gives one.
        EXPECT_FALSE(t.s.geo.lines.empty()) << k.what;
        if (k.said) {
            EXPECT_EQ(t.s.geo.texts().join(u'|').toStdString(), k.said) << k.what;
        }
    }
}

}  // namespace

#include "drawing/element_tree.h"
#include "drawing/module_dimensions.h"

namespace {

TEST(ModuleDimensions, SizesCornersAndOneUndoStep)
{
    struct Case {
        const char* what;
        const char *width, *height;
        int32_t w, h;
        int steps;
        const char* shown;
    } cases[] = {
        {"an expression", "1200+300", "1500", 1500, 1500, 1, "1500"},
        {"a decimal point with nothing after it", "1000.0", "1500", 1000, 1500, 1, "1000"},
        {"nothing changed: no step", "1200", "1500", 1200, 1500, 0, "1200"},
    };
    for (const Case& k : cases) {
        KeySession t;  // a transom at 700 in 1200 x 1500
        ModulDimensionsModel m;
        // Loading fills the boxes from the module, so a box the case does not touch holds the
        // present value, and accepting them unchanged makes no step.
        m.load(t.s.geo.ctx.module);
        EXPECT_EQ(m.X_Dim, QStringLiteral("1200")) << k.what;
        m.X_Dim = QString::fromLatin1(k.width);
        m.Y_Dim = QString::fromLatin1(k.height);
        const int start = t.undoPos();
        // The empty function stands for no error display; an accepted size does not need one.
        // Afterwards the box shows the computed number instead of the typed expression: "1200+300"
        // becomes "1500".
        EXPECT_TRUE(m.OK_Command_Click(*t.s.runner, t.s.geo.ctx, {})) << k.what;
        EXPECT_EQ(t.s.geo.ctx.module.width, k.w) << k.what;
        EXPECT_EQ(t.s.c().at(1).Real_x_down, k.w) << k.what;
        EXPECT_EQ(t.undoPos(), start + k.steps) << k.what;
        EXPECT_EQ(m.X_Dim, QString::fromLatin1(k.shown)) << k.what;
    }

    // A cut corner: its legs stay with a new width; 0 removes it.
    KeySession t;
    ModulDimensionsModel m;
    // Code 10 is the upper right corner, which is entry 1 of the dialog's arrays. Its legs are 200
    // and 150, and no other corner shows boxes because the others are square.
    ASSERT_TRUE(t.s.runner->Cut_Corner_Add(200, 150, 10));
    m.load(t.s.geo.ctx.module);
    EXPECT_EQ(m.cornerVisible, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(m.legs[1], (std::array<QString, 2>{"200", "150"}));
    m.X_Dim = QStringLiteral("1400");
    ASSERT_TRUE(m.OK_Command_Click(*t.s.runner, t.s.geo.ctx, {}));
    EXPECT_EQ(t.s.geo.ctx.module.corners[vx::model::UpRight].x, 200);
    EXPECT_EQ(t.s.geo.ctx.module.corners[vx::model::UpRight].corner_typ, vx::model::CornerCut);
    // One leg of 0 is enough to remove the cut; the other box still holds 150.
    m.legs[1][0] = QStringLiteral("0");
    ASSERT_TRUE(m.OK_Command_Click(*t.s.runner, t.s.geo.ctx, {}));
    EXPECT_EQ(t.s.geo.ctx.module.corners[vx::model::UpRight].corner_typ, vx::model::CornerSquare);
}

TEST(ModuleDimensions, RefusedBeforeAnythingChanges)
{
    struct Case {
        const char* what;
        const char *width, *height, *leg;
        const char* said;  // the dialog's refusal of a size names the sizes refused; null: another message
    } cases[] = {
        {"width 0", "0", "1500", "0", "[New_Modul_Form 12]"},
        {"a width with a fraction: sizes are whole millimetres", "1000.5", "1500", "0", "[New_Modul_Form 12]"},
        {"a height with a decimal comma and a fraction", "1200", "1500,5", "0", "[New_Modul_Form 13]"},
        {"both", "0", "1500,5", "0", "[New_Modul_Form 14]"},
        {"empty height", "1200", "", "0", nullptr},
        {"a negative leg", "1200", "1500", "-5", nullptr},
        {"no number", "abc", "1500", "0", nullptr},
        {"too low for the transom at 700", "1200", "650", "0", nullptr},
    };
    for (const Case& k : cases) {
        KeySession t;
        ModulDimensionsModel m;
        m.load(t.s.geo.ctx.module);
        m.X_Dim = QString::fromLatin1(k.width);
        m.Y_Dim = QString::fromLatin1(k.height);
        // This leg belongs to the upper left corner, which is square. "0" leaves it as it is,
        // while "-5" is refused even there.
        m.legs[0][0] = QString::fromLatin1(k.leg);
        const Construction before = t.s.c();
        const int start = t.undoPos();
        QStringList errors;
        EXPECT_FALSE(m.OK_Command_Click(*t.s.runner, t.s.geo.ctx, [&](const QString& e) { errors << e; })) << k.what;
        // Refused by the dialog, or by the command's room check in the log.
        EXPECT_TRUE(!errors.isEmpty() || !t.s.geo.lines.empty()) << k.what;
        if (k.said) {
            EXPECT_EQ(errors.join(u'|').toStdString(), k.said) << k.what;
        }
        // Width, height and legs are accepted or refused together. With a width of 1200 and a bad
        // height, nothing of the input may reach the module, the rows or the undo history.
        EXPECT_TRUE(t.s.c().rows == before.rows) << k.what;
        EXPECT_EQ(t.s.geo.ctx.module.width, 1200) << k.what;
        EXPECT_EQ(t.s.geo.ctx.module.height, 1500) << k.what;
        EXPECT_EQ(t.undoPos(), start) << k.what;
    }
}

TEST(ElementTree, GroupsClicksAndDescriptions)
{
    Construction c = handBuilt();
    // A frame with Relation 4 stands for a corner. The tree files it with the beams, and a double
    // click opens it as one, although its type is still a frame.
    Element corner = boxRow(8, vx::model::TypFrame, 0, 760, 60, 900, 200);
    corner.Relation = 4;
    c.put(corner);
    const QList<ElementTreeGroup> g = Load_Tree_From_DB(c);
    ASSERT_EQ(g.size(), 3);
    // The first group starts with the Cyrillic letter U+041A, written as an escape because it
    // looks just like a Latin K. The group lists cells 5 and 7; cells 1 and 3, which hold other
    // elements, do not appear.
    EXPECT_EQ(g[0], (ElementTreeGroup{QStringLiteral("\u041a1"), 3, QStringLiteral("S"), {5, 7}}));
    EXPECT_EQ(g[1], (ElementTreeGroup{QStringLiteral("B1"), 4, QStringLiteral("D"), {6, 8}}));
    EXPECT_EQ(g[2], (ElementTreeGroup{QStringLiteral("R1"), 5, QStringLiteral("RR1"), {2, 4}}));

    struct Sub {
        int16_t subtyp;
        int text;
    } subs[] = {{0, 6}, {3, 12}, {6, 13}, {7, 11}, {16, 19}, {25, 23}, {27, 0}, {28, 0}};
    for (const Sub& k : subs)
        EXPECT_EQ(subtypTextNumber(k.subtyp), k.text) << k.subtyp;

    DrawingState state;
    ElementTreeModel tree(c, state);
    int redraws = 0;
    std::vector<std::pair<int, int32_t>> shown;
    tree.redraw = [&] { ++redraws; };
    tree.langText = [](int n) { return QStringLiteral("[%1]").arg(n); };
    tree.showProperties = [&](int kind, int32_t id) { shown.emplace_back(kind, id); };
    // A click writes the selection into the drawing state shared with the window, sets the
    // description and asks for one redraw. The wing's subtype 1 leads to text 7.
    tree.TreeView1_NodeClick(4);
    EXPECT_EQ(state.SelectedIds, QStringLiteral("(4)"));
    EXPECT_EQ(tree.Text1, QStringLiteral("[7]"));
    EXPECT_EQ(redraws, 1);
    tree.TreeView1_NodeClick(99);  // no such row: nothing
    EXPECT_EQ(redraws, 1);
    tree.TreeView1_DblClick(8);    // a corner frame opens as a beam
    tree.TreeView1_DblClick(5);
    EXPECT_EQ(shown, (std::vector<std::pair<int, int32_t>>{{KindBeam, 8}, {KindCell, 5}}));
    EXPECT_EQ(redraws, 1);         // a double click does not redraw first
}

}  // namespace

#include "common/key_value_text.h"
#include "drawing/panel_filters.h"

namespace {

// Builds the exNodes text of a cell under one blind, stored at index 00. The list holds the tokens
// of all cells that the blind covers, and each of those cells carries the same keys. VarSet
// returns the extended text, so each call starts from the result of the one before.
QString blindKeys(const char* list)
{
    QString x;
    x = vx::common::VarSet(QStringLiteral("BlindS00"), QStringLiteral("BL1"), x);
    x = vx::common::VarSet(QStringLiteral("BlindS00AccColor"), QStringLiteral("WHITE"), x);
    x = vx::common::VarSet(QStringLiteral("BlindS00SelStr"), QString::fromLatin1(list), x);
    return vx::common::VarSet(QStringLiteral("BlindS00CrC"), QStringLiteral("c"), x);
}

TEST(PanelFilters, HardwareFilterAndAddButtons)
{
    Construction c = handBuilt();
    Element second = boxRow(8, vx::model::TypFrame, 2, 760, 60, 900, 600);
    // Makes row 8 the second wing of a pair, so a click on it must not offer hardware: the filter
    // belongs to the first wing of a group.
    second.Braders_n = 2;
    second.Braders_count = 2;
    c.put(second);
    // Gives the first wing a count of 3, which is the filter value expected below.
    c.at(4).Braders_count = 3;
    struct Case {
        const char* what;
        LastSelInfo info;
        int16_t filter;
    } cases[] = {
        {"a click on the first wing", {0, 4, 0, 2}, 3},
        {"a click on a later wing", {0, 8, 0, 2}, 0},
        {"a click on the frame", {0, 2, 0, 2}, 0},
        {"one first wing in a rectangle", {1, 4, 3, 1}, 3},
        {"two first wings in a rectangle", {2, 4, 3, 1}, 0},
        {"nothing", {}, 0},
    };
    for (const Case& k : cases) {
        LastSelInfo info = k.info;
        EvalPanelFilters panel;
        // Starts from a value that no case expects, so a 0 in the result must have been written by
        // the call.
        panel.HardwareFilter = 9;
        SetHardwareFlilter(c, info, panel);
        EXPECT_EQ(panel.HardwareFilter, k.filter) << k.what;
        EXPECT_EQ(panel.CommandAdd_Hardware, k.filter != 0) << k.what;
        // When no single first wing remains, the record itself is emptied as well, so that an old
        // wing id is not used later.
        if (k.filter == 0)
            EXPECT_EQ(info, LastSelInfo{}) << k.what;
    }

    c.at(2).exNodes = QStringLiteral("Sill00=S1\r\nSill_Direction00=3\r\nSill01=S2\r\nSill_Direction01=2\r\n");
    struct Sel {
        const char* ids;
        bool sill, blind, screen;
        int16_t direction;
    } sels[] = {
        {"", false, false, false, 0},
        {"(2)(5)", true, true, false, 2},  // the last sill's direction
        {"(4)(6)(99)", false, false, true, 0},
        {"(7)", false, true, false, 0},
    };
    // Each selected row can switch on a button of its own: the frame the sill, an undivided cell
    // the blinds, a wing the roller screen. Beam 6 and the unknown id 99 add nothing. For frame 2
    // the direction comes from index 01 and is 2, not the 3 of index 00.
    for (const Sel& k : sels) {
        EvalPanelFilters panel;
        SetEvalObjFlilter(c, QString::fromLatin1(k.ids), panel);
        EXPECT_EQ(panel.CommandAddSill, k.sill) << k.ids;
        EXPECT_EQ(panel.CommandAddBlinds, k.blind) << k.ids;
        EXPECT_EQ(panel.CommandAddRollScr, k.screen) << k.ids;
        EXPECT_EQ(panel.EvalPanelState, k.direction) << k.ids;
    }
    EXPECT_EQ(lastSillIndex(QString()), QStringLiteral("-1"));
}

TEST(PanelFilters, BlindsOverCellsThatChangedAreRemovedWhole)
{
    Construction c = handBuilt();
    c.put(boxRow(9, vx::model::TypCell, 12, 760, 600, 1140, 1440));
    c.at(5).exNodes = blindKeys("(5)(7)");
    c.at(7).exNodes = blindKeys("(5)(7)");
    EXPECT_FALSE(CheckBlinds(c));  // every cell plain: untouched
    // Cell 9 is added with a list that names cell 7. Once 7 is divided, the blinds of 5 and 9 go
    // too, although those two cells are unchanged: a blind is removed from each cell whose list
    // names a cell that is no longer plain.
    c.at(9).exNodes = blindKeys("(9)(7)");
    c.at(7).subtyp = 11;            // divided by a beam
    ASSERT_TRUE(CheckBlinds(c));
    for (int32_t id : {5, 7, 9}) {
        EXPECT_TRUE(vx::common::VarGet(QStringLiteral("BlindS00"), c.at(id).exNodes).isEmpty()) << id;
        EXPECT_TRUE(vx::common::VarGet(QStringLiteral("BlindS00SelStr"), c.at(id).exNodes).isEmpty()) << id;
    }
}

TEST(PanelFilters, ABeamThroughABlindRepairsItInTheSameUndoStep)
{
    KeySession t;  // transom 2 at 700: cells 3 above and 4 below
    t.s.c().at(3).exNodes = blindKeys("(3)(4)");
    t.s.c().at(4).exNodes = blindKeys("(3)(4)");
    // The keys were set straight on the rows, outside any command, so they are stored first. The
    // undo at the end has to bring this state back.
    t.s.session->store();
    // As the drawing session sets it up.
    t.s.runner->setRepair([](Construction& c) { CheckBlinds(c); });
    const int start = t.undoPos();
    t.use(V_BEAM, 1, 600, 300);  // divides cell 3
    // The repair belongs to the command's own step. If it made a second one, a single undo would
    // bring back the blind but leave the beam. Both the rows in memory and the stored table must
    // already be repaired at this point.
    EXPECT_EQ(t.undoPos(), start + 1);
    EXPECT_TRUE(vx::common::VarGet(QStringLiteral("BlindS00"), t.s.c().at(4).exNodes).isEmpty());
    EXPECT_TRUE(vx::common::VarGet(QStringLiteral("BlindS00"), t.s.stored().at(4).exNodes).isEmpty());
    t.s.session->Working_Undo();
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("BlindS00"), t.s.c().at(4).exNodes), QStringLiteral("BL1"));
}

}  // namespace

#include "drawing/drawing_session.h"

namespace {

TEST(DrawingSessionNewModule, RestartsWithTheFillAndNoUndoHistory)
{
    EditingSession s(1200, 1500);
    DrawingState state;
    DrawingSession d(*s.db, state, s.geo.ctx, nullptr, &s.fill);
    d.edit().ModeTab = vx::model::ModePrototype;
    d.edit().V_Beam_Text = QStringLiteral("500");
    d.form().tools.CurTool = V_BEAM;
    ASSERT_TRUE(d.newModule(1000, 800));
    // The mouse point is given in window units, so the module position 300, 300 is multiplied by
    // the scale. The right button keeps the tool, and the beam gives the old module a history that
    // the next one must not inherit.
    d.form().Form_MouseUp(2, 0, 300 * state.DrawScale, 300 * state.DrawScale);
    ASSERT_EQ(d.working().snapshots().UndoPos, 1);
    state.SelectedIds = QStringLiteral("(2)");
    // Emptied so that only calls made from here on are compared. The refused module below must not
    // call the fill either, as exactly one call is expected in the end.
    s.fill.calls.clear();

    EXPECT_FALSE(d.newModule(0, 800));
    // Four rows are left from the first module: the root cell, the beam and its two halves.
    EXPECT_EQ(d.construction().size(), 4);  // refused: nothing changed
    ASSERT_TRUE(d.newModule(900, 700));
    EXPECT_EQ(s.fill.calls.join(u'|').toStdString(), "Eval_Cell_p 1 0");
    EXPECT_EQ(d.construction().size(), 1);
    EXPECT_EQ(d.construction().at(1).Real_x_down, 900);
    EXPECT_EQ(d.geometry().module.width, 900);
    EXPECT_EQ(d.working().snapshots().UndoPos, 0);
    EXPECT_EQ(state.SelectedIds, QString());
    // Reads the work table back from the database, since old rows left there would return with the
    // next load even if those in memory were right.
    vx::model::Construction stored;
    vx::model::loadWorkingTable(*s.db, stored);
    EXPECT_EQ(stored.size(), 1);
}

// The root cell takes what the panel's tab chooses: the standard in glass
// mode, the prototype module's cell, or (profiles) only the glass pack.
TEST(DrawingSessionNewModule, TheRootCellTakesThePanelsChoiceOfItsTab)
{
    struct Case {
        int16_t tab;
        const char* calls;
    } cases[] = {
        {vx::model::ModeStandard, "Eval_Cell 1 2"},
        {vx::model::ModePrototype, "Eval_Cell_p 1 0"},
        {vx::model::ModeManual, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tab);
        EditingSession s(1200, 1500);
        DrawingState state;
        DrawingSession d(*s.db, state, s.geo.ctx, nullptr, &s.fill);
        d.edit().ModeTab = k.tab;
        d.edit().DBCombo_Glazing = QStringLiteral("GP24");
        QString rootFill;
        // Looks at the root cell while the fill is being called. The glass pack has to be on the
        // row by then; seeing it only after newModule would not show the order.
        s.fill.inspect = [&](const Construction& c, const QString&) { rootFill = c.at(1).Fill; };
        s.fill.calls.clear();
        ASSERT_TRUE(d.newModule(2000, 1500));
        EXPECT_EQ(s.fill.calls.join(u'|').toStdString(), k.calls);
        // On the manual tab the fill is not called, so there is nothing to inspect; the glass pack
        // on the finished row is checked for all three tabs.
        if (!s.fill.calls.isEmpty()) {
            EXPECT_EQ(rootFill, QStringLiteral("GP24")) << "the fill gets the root cell with the box's pack";
        }
        EXPECT_EQ(d.construction().size(), 1);
        EXPECT_EQ(d.construction().at(1).Fill, QStringLiteral("GP24"));
        // The root cell took id 1, so numbering goes on at 2 for the new module.
        EXPECT_EQ(d.construction().IdCounter, 2);
    }
}

}  // namespace
