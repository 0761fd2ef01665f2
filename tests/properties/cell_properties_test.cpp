/*
 * Exercises the cell properties window against in-memory sessions built from small constructions.
 * A test builds a construction, wraps it in a session that supplies look-ups and collects
 * warnings, opens the window on one cell, then clicks tree nodes, types values and presses OK or
 * All. Edits gather in the window's tree until one of those saves runs, so a node must be clicked
 * before its value is typed. Results are read back from the live rows, the stored rows and the
 * undo position. The decimal separator is shared by the whole test program, so it is fixed before
 * each test and reset after it.
 */
#include "property_fixtures.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "model/addon_commands.h"
#include "model/addon_records.h"
#include "model/construction_fixtures.h"
#include "platform/db/write_fault.h"
#include "platform/vb/vb_number.h"
#include "properties/cell_properties.h"
#include "support/demo_offer.h"

#include <gtest/gtest.h>

using namespace vx::properties;
using namespace vx::model;
using vx::test::PropertySession;

namespace {

// The expected texts contain decimals such as 6.25, so they hold only while the separator is a
// point. Because the reset is in TearDown, a test that switches to a comma halfway, or stops at a
// failed ASSERT, still leaves nothing behind for the next one.
class CellWindow : public ::testing::Test {
protected:
    void SetUp() override { vx::vb::setDecimalSeparatorOverride(u'.'); }
    void TearDown() override { vx::vb::setDecimalSeparatorOverride(QChar()); }
};

// The surroundings a cell window reads: catalogue look-ups and warnings.
struct CellSession : PropertySession {
    QStringList warnings;
    // Blinds the window asked to have written to a group. The default hook only records them and
    // changes no row, so tests that use it can't check the other cells of the group;
    // GroupRowsAgreeAfterEveryOk installs a real writer for that.
    QList<BlindRecord> groupWrites;
    // The hooks below capture this and the context points into the session's own geometry, so a
    // session has to stay where it was built and outlive the windows made from its ctx.
    explicit CellSession(const Construction& c, bool recalculate = false) : PropertySession(c)
    {
        // Profiles have to be in place before the recalculation that uses them. Tests that change
        // a size ask for this; tests that set the Real_ coordinates by hand leave it off so that
        // their numbers stand.
        if (recalculate) {
            vx::test::addWindowProfiles(s.geo.profiles);
            s.session->recalculate();
        }
        ctx.geometry = &s.geo.ctx;
        ctx.glassPack = [](const QString& id) {
            PropertyContext::GlassPack p;
            // Just these two packs exist, so any other Fill, such as NOPE, takes the not-found
            // path with warning 1008. 4-12-4 alone has variables and accessories, which lets a
            // test tell that the side panel was filled from the look-up.
            p.found = id == QLatin1String("4-16-4") || id == QLatin1String("4-12-4");
            if (id == QLatin1String("4-12-4")) {
                p.Variables = QStringLiteral("Use_price_flag=0");
                p.accessories = QStringLiteral("spacer");
            }
            return p;
        };
        ctx.blindInfo = [](const QString& id) {
            PropertyContext::BlindInfo b;
            // The name and accessories are filled in for unknown ids too, so the window has to go
            // by found and not by an empty name.
            b.found = id == QLatin1String("BL-25") || id == QLatin1String("B7");
            b.Name = id + QStringLiteral(" blind");
            b.accessories = QStringLiteral("cord");
            return b;
        };
        // Stored as the code, a space and the text, for example "1004 Blind ZZ9 not found!"; the
        // third argument is dropped. Tests compare against this joined form.
        ctx.warn = [this](int code, const QString& text, const QString&) {
            warnings.append(QString::number(code) + u' ' + text);
        };
        ctx.blindsAddSel = [this](Construction&, const BlindRecord& b) { groupWrites.append(b); };
    }
};

// A frame split by a transom at 700: the upper cell (7) and the lower (8).
Construction framedCells()
{
    Construction c;
    c.newModule(1200, 1400, QStringLiteral("4-16-4"));
    const int32_t frame = vx::test::placeFrame(c, 1, SubFrame, QStringLiteral("F60"));
    // The cell inside the frame has the id right after the frame's. Splitting it gives the transom
    // an id, with the upper cell at transom + 1 and the lower at transom + 2; the tests rely on
    // this numbering when they write cell + 1 or cell - 1.
    const int32_t transom = vx::test::splitCell(c, frame + 1, false, 700, QStringLiteral("M80"));
    for (int32_t cell : {transom + 1, transom + 2}) {
        c.at(cell).Fill = QStringLiteral("4-16-4");
        // Each distance is the total for both sides: 12.5 comes off the glass height and is shown
        // as 6.25 per side, 10 comes off the width and is shown as 5. KoefHotPriem has no part in
        // the edits and is there to show that a save keeps the other keys.
        c.at(cell).Variables = QStringLiteral("Dist_h_gl=12.5\r\nDist_l_gl=10\r\nKoefHotPriem=2");
    }
    // Both cells carry the same blind text, including the group list "(7)(8)", so which of them
    // leads depends on the cell that is opened and not on a difference in the text. The four
    // corrections in BlindS00CrC run upper, bottom, left, right.
    const QString group = QStringLiteral("(%1)(%2)").arg(transom + 1).arg(transom + 2);
    for (int32_t cell : {transom + 1, transom + 2})
        c.at(cell).exNodes = QStringLiteral("\r\nBlindS00=BL-25\r\nBlindS00AccColor=WHITE\r\nBlindS00SelStr=") + group +
                             QStringLiteral("\r\nBlindS00CrC=0;10;0;0\r\n");
    return c;
}

// Finds the transom as the first beam among the rows and returns the id after it. Gives 0 when the
// construction has no beam, which is no cell of framedCells.
int32_t upperCell(const Construction& c)
{
    for (const auto& [id, e] : c.rows)
        if (e.isBeam())
            return id + 1;
    return 0;
}

// Tree positions count from 1 and indexOf gives 0 for a key that is absent, so a mistyped key
// reaches the window as node 0 rather than failing here.
void click(CellProperties& w, const char* key) { w.TreeView2_NodeClick(w.tree.indexOf(QString::fromLatin1(key))); }

// Form_Load comes first, then the cell id, because Load_Variables reads the cell that the id
// names. Calling it again on the same window reloads the tree from the row and drops text that was
// typed but refused. The check is an EXPECT because ASSERT can't be used in a function that
// returns a value.
CellProperties& open(CellProperties& w, int32_t id)
{
    w.Form_Load();
    w.Selected_Cell_Id = id;
    EXPECT_TRUE(w.Load_Variables());
    return w;
}

TEST_F(CellWindow, TreeOfABlindLeader)
{
    CellSession p(framedCells(), true);
    const int32_t cell = upperCell(p.s.c());
    CellProperties w(p.ctx);
    open(w, cell);
    const Element& e = p.s.c().at(cell);
    // Taken from the recalculated row instead of written as numbers, since the profiles decide how
    // much of the 1200 by 1400 module is left to the cell.
    const double W = e.Real_x_down - e.Real_x_up, H = e.Real_y_down - e.Real_y_up;
    struct Row {
        const char* key;
        QString text;
    } expected[] = {
        {"NC0", "Pro3"},
        {"A1", "L = " + vx::vb::Str(W)},
        {"A2", "H = " + vx::vb::Str(H)},
        {"C1", "Pro8 ="},
        {"A3", "Pro2 = ..."},
        {"NC1", "Pro4 = 4-16-4"},
        {"A4", "L = " + vx::vb::Str(W - 10)},
        {"A5", "H = " + vx::vb::Str(H - 12.5)},  // the stored distance over both sides, unrounded
        {"D1", "Pro14"},
        {"CorE00D1", "Pro21 =6.25"},
        {"CorE01D1", "Pro22 =5"},
        {"A6", "Pro2 = ..."},
        {"NC2", "Pro23 = BL-25(WHITE)"},
        {"BlindS00CrCUp", "Pro25 = 0"},
        {"BlindS00CrCBo", "Pro26 = 10"},
        {"BlindS00CrCL", "Pro27 = 0"},
        {"BlindS00CrCR", "Pro28 = 0"},
        {"C2", "Pro30 = "},
    };
    // Must stop the test on a mismatch: the loop below runs to the tree's count and would
    // otherwise read past the end of expected. Order, keys and spacing all count, so "Pro21 =6.25"
    // and "Pro30 = " are exact.
    ASSERT_EQ(w.tree.count(), int(std::size(expected)));
    for (int i = 0; i < w.tree.count(); ++i) {
        EXPECT_EQ(w.tree.at(i + 1).key, QString::fromLatin1(expected[i].key));
        EXPECT_EQ(w.tree.at(i + 1).text, expected[i].text) << expected[i].key;
    }
    EXPECT_TRUE(w.isBlindLeader());
    EXPECT_TRUE(p.warnings.isEmpty());

    // The other cell of the group: the blind without its corrections.
    CellProperties other(p.ctx);
    open(other, cell + 1);
    EXPECT_FALSE(other.isBlindLeader());
    EXPECT_EQ(other.tree.indexOf(QStringLiteral("BlindS00CrCUp")), 0);
    // The blind is still listed on the second cell, but clicking it offers no editor; the blind of
    // a group is edited from its lead cell.
    click(other, "NC2");
    EXPECT_EQ(int(other.placement.kind), int(EditorKind::None));
}

TEST_F(CellWindow, NodeClicksAndPanels)
{
    Construction c = framedCells();
    c.at(upperCell(c)).Fill = QStringLiteral("4-12-4");
    c.at(upperCell(c) + 1).Fill = QStringLiteral("NOPE");
    CellSession p(c, false);
    const int32_t cell = upperCell(p.s.c());
    CellProperties w(p.ctx);
    open(w, cell);
    click(w, "NC1");
    EXPECT_EQ(w.placement.text1, QStringLiteral("4-12-4"));
    EXPECT_TRUE(w.F_obkovVisible);
    EXPECT_EQ(w.F_priceBy, QStringLiteral("Pro18"));
    EXPECT_EQ(w.F_Access, QStringLiteral("spacer"));
    click(w, "CorE00D1");
    EXPECT_EQ(w.picture, QStringLiteral("Glazing2"));
    EXPECT_EQ(w.placement.text1, QStringLiteral("6.25"));  // the editor starts from the stored distance
    click(w, "A4");
    // The glass size is derived from the cell size and the distances, so its node has no editor.
    // To change it, edit CorE00D1 or CorE01D1.
    EXPECT_EQ(int(w.placement.kind), int(EditorKind::None));
    click(w, "NC2");
    EXPECT_EQ(w.placement.text1, QStringLiteral("BL-25(WHITE)"));
    EXPECT_EQ(w.LabelSillName, QStringLiteral("BL-25 blind"));
    EXPECT_EQ(w.TextAddAcc, QStringLiteral("cord"));

    CellProperties missing(p.ctx);
    open(missing, cell + 1);
    // Both windows share the session's warning list, so a count of one also shows that opening and
    // clicking through the first cell raised nothing.
    ASSERT_EQ(p.warnings.size(), 1);
    EXPECT_TRUE(p.warnings[0].startsWith(QStringLiteral("1008 Pro19\"NOPE\"Pro20")));
}

// Every cell of the demo offer's modules, saved with OK and with All on
// itself alone without an edit, and with an edit typed back.
TEST_F(CellWindow, NoEditNoChangeOverTheDemoOffer)
{
    const vx::test::DemoOffer offer = vx::test::demoOffer();
    int looked = 0;
    for (const auto& module : offer.modules) {
        CellSession p(module.construction);
        // A copy, not a reference: it is the yardstick for every comparison below and also what
        // the loop walks while the saves work on the live rows.
        const Construction::Rows before = p.s.c().rows;
        for (const auto& [id, row] : before) {
            if (!row.isCell())
                continue;
            ++looked;
            CellProperties w(p.ctx);
            open(w, id);
            EXPECT_TRUE(w.OK_Command_Click().ok) << id;
            p.s.ctx.SelectedIds = QStringLiteral("(%1)").arg(id);
            EXPECT_TRUE(w.ApplySelected_Click().ok) << id;
            click(w, "CorE00D1");
            const QString shown = w.placement.text1;
            // Typing 99 and then the old value sets the changed flag although nothing differs in
            // the end. OK therefore has to compare values and not trust the flag, or it would
            // write rows and add an undo step for nothing.
            w.oneLineChanged(QStringLiteral("99"));
            w.oneLineChanged(shown);
            click(w, "C1");
            w.listsChanged(QStringLiteral("x"), QString());
            // placement still holds the two lists as they were when C1 was clicked, so this call
            // puts them back after the "x".
            w.listsChanged(w.placement.text1, w.placement.text2);
            EXPECT_TRUE(w.flag.IsChanged);
            // The editor's focus loss rewrites the shown value with its own spacing.
            click(w, "CorE01D1");
            w.oneLineFocusLost(w.placement.text1);
            EXPECT_TRUE(w.OK_Command_Click().ok);
            EXPECT_TRUE(p.s.c().rows == before) << id;
            EXPECT_TRUE(p.s.stored().rows == before) << id;
            EXPECT_EQ(p.undoPos(), 0) << id;
        }
    }
    // Guards against an offer with few or no cells, for which the loops would pass without having
    // checked anything.
    EXPECT_GT(looked, 10);
}

TEST_F(CellWindow, GlazingDistancesKeepFullPrecision)
{
    CellSession p(framedCells());
    const int32_t cell = upperCell(p.s.c());
    CellProperties w(p.ctx);
    open(w, cell);
    click(w, "C2");
    w.listChanged(QStringLiteral("mill;2"));
    ASSERT_TRUE(w.OK_Command_Click().wrote);
    const Element& e = p.s.c().at(cell);
    EXPECT_EQ(e.MachineOperations, QStringLiteral("mill;2"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Dist_h_gl"), e.Variables), QStringLiteral("12.5"))
        << "an unedited distance is not rounded";
    click(w, "CorE01D1");
    w.oneLineChanged(QStringLiteral("7.25"));
    ASSERT_TRUE(w.OK_Command_Click().wrote);
    // The editor works per side and the row stores the total, so 7.25 typed becomes 2 * 7.25 =
    // 14.5.
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Dist_l_gl"), p.s.c().at(cell).Variables), QStringLiteral("14.5"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("KoefHotPriem"), p.s.c().at(cell).Variables), QStringLiteral("2"));
    click(w, "CorE00D1");
    w.oneLineChanged(QStringLiteral("abc"));
    // A distance that is not a number refuses the save with a message, and the stored 12.5 stays.
    // The refused text is still in the tree, which is why the window is reopened before its texts
    // are compared.
    const SaveResult refused = w.OK_Command_Click();
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.message.isEmpty());
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Dist_h_gl"), p.s.c().at(cell).Variables), QStringLiteral("12.5"));

    // Reopened, the window shows the stored distances and the glass sizes
    // they give, to the last digit.
    open(w, cell);
    const Element& now = p.s.c().at(cell);
    const double W = now.Real_x_down - now.Real_x_up, H = now.Real_y_down - now.Real_y_up;
    EXPECT_EQ(w.tree.find(QStringLiteral("CorE01D1"))->text, QStringLiteral("Pro22 =7.25"));
    EXPECT_EQ(w.tree.find(QStringLiteral("A4"))->text, QStringLiteral("L = ") + vx::vb::Str(W - 14.5));
    EXPECT_EQ(w.tree.find(QStringLiteral("CorE00D1"))->text, QStringLiteral("Pro21 =6.25"));
    EXPECT_EQ(w.tree.find(QStringLiteral("A5"))->text, QStringLiteral("H = ") + vx::vb::Str(H - 12.5));
}

TEST_F(CellWindow, SizeChanges)
{
    struct Case {
        const char* typed;
        bool refused;
        bool moves;
    } cases[] = {{"650", false, true}, {"abc", true, false}, {"0", true, false}, {"-5", true, false},
                 // The cell below would have no room left.
                 {"1390", true, false}};
    for (const Case& c : cases) {
        // Each case gets its own session, so the row moved by 650 can't affect the cases after it.
        CellSession p(framedCells(), true);
        const int32_t cell = upperCell(p.s.c());
        const Construction::Rows before = p.s.c().rows;
        const double height = before.at(cell).Real_y_down - before.at(cell).Real_y_up;
        CellProperties w(p.ctx);
        open(w, cell);
        click(w, "A2");
        w.oneLineChanged(QString::fromLatin1(c.typed));
        const SaveResult r = w.OK_Command_Click();
        EXPECT_EQ(r.ok, !c.refused) << c.typed;
        EXPECT_EQ(r.message.isEmpty(), !c.refused) << c.typed;
        const Element& e = p.s.c().at(cell);
        if (c.moves) {
            // Shows that the cell was not 650 high to begin with; without it, a save that moved
            // nothing could pass the next check.
            EXPECT_NE(e.Real_y_down - e.Real_y_up, height) << c.typed;
            EXPECT_DOUBLE_EQ(e.Real_y_down - e.Real_y_up, 650) << c.typed;
            EXPECT_EQ(p.undoPos(), 1) << c.typed;
        } else {
            EXPECT_TRUE(p.s.c().rows == before) << c.typed;
            EXPECT_EQ(p.undoPos(), 0) << c.typed;
        }
    }
}

// A width no neighbour takes up (no mullion beside the cells, only the
// transom) would move nothing: OK and All say so, as the frame window does,
// rather than keep the present width without a word.
TEST_F(CellWindow, SizeNoNeighbourTakesUpIsRefused)
{
    // With a comma as separator the refusal has to quote the size as typed, "Pro105 1000,5", and
    // "650,5" has to be read as 650.5. TearDown resets the separator.
    vx::vb::setDecimalSeparatorOverride(u',');
    struct Case {
        const char* node;
        const char* typed;
        bool all;
        bool refused;
    } cases[] = {{"A1", "700", false, true}, {"A1", "1000,5", true, true}, {"A2", "650,5", false, false}};
    for (const Case& c : cases) {
        CellSession p(framedCells(), true);
        const int32_t cell = upperCell(p.s.c());
        p.s.ctx.SelectedIds = QStringLiteral("(%1)").arg(cell);
        const Construction::Rows before = p.s.c().rows;
        CellProperties w(p.ctx);
        open(w, cell);
        click(w, c.node);
        // Only the transom can move, so the height in the third case can be taken up by the cell
        // below, while a new width has no beam to shift whether it is saved with OK or with All.
        w.oneLineChanged(QString::fromLatin1(c.typed));
        const SaveResult r = c.all ? w.ApplySelected_Click() : w.OK_Command_Click();
        if (c.refused) {
            EXPECT_FALSE(r.ok) << c.typed;
            EXPECT_EQ(r.message.toStdString(), "Pro105 " + std::string(c.typed));
            EXPECT_TRUE(p.s.c().rows == before) << c.typed;
            EXPECT_EQ(p.undoPos(), 0) << c.typed;
        } else {
            EXPECT_TRUE(r.ok) << c.typed << ' ' << r.message.toStdString();
            const Element& e = p.s.c().at(cell);
            EXPECT_DOUBLE_EQ(vx::vb::Round(e.Real_y_down - e.Real_y_up, 1), 650.5);
        }
    }
}

// An edit replaces what follows the label and nothing more: a Text with no
// "=" has no label, so key releases do not pile up in it, and the size read
// back from it is the last one typed.
TEST_F(CellWindow, EditsReplaceTheValueOfTextsWithoutALabel)
{
    CellSession p(framedCells(), true);
    const int32_t cell = upperCell(p.s.c());
    CellProperties w(p.ctx);
    open(w, cell);
    // Plants a text without "=". The first key release replaces all of it with " 6", the next two
    // give " 65" and " 650"; text kept as a label would have grown with each release, and OK would
    // have read a wrong size.
    w.tree.find(QStringLiteral("A2"))->text = QStringLiteral("abc");
    click(w, "A2");
    for (const char* typed : {"6", "65", "650"})
        w.oneLineChanged(QString::fromLatin1(typed));
    EXPECT_EQ(w.tree.find(QStringLiteral("A2"))->text, QStringLiteral(" 650"));
    w.oneLineFocusLost(QStringLiteral("650"));
    EXPECT_EQ(w.tree.find(QStringLiteral("A2"))->text, QStringLiteral(" 650"));
    const SaveResult r = w.OK_Command_Click();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const Element& e = p.s.c().at(cell);
    EXPECT_DOUBLE_EQ(e.Real_y_down - e.Real_y_up, 650);
}

TEST_F(CellWindow, ListMarkerCountsLineBreaksAsContent)
{
    CellSession p(framedCells());
    CellProperties w(p.ctx);
    open(w, upperCell(p.s.c()));
    struct Marker {
        const char* upper;
        const char* lower;
        bool shown;
    } markers[] = {{"", "", false}, {"", "  ", false}, {"", "\r\n", true}, {"x", "", true}, {"", "mill", true}};
    click(w, "C1");
    // The label is taken before the first edit, so all the cases compare with the same prefix. The
    // last three cases each show the marker in turn, which would reveal it piling up instead of
    // being replaced.
    const QString label = labelPart(w.tree.find(QStringLiteral("C1"))->text);
    for (const Marker& m : markers) {
        w.listsChanged(QString::fromLatin1(m.upper), QString::fromLatin1(m.lower));
        EXPECT_EQ(w.tree.find(QStringLiteral("C1"))->text, label + (m.shown ? QStringLiteral("... ") : QString()))
            << '"' << m.upper << "\" \"" << m.lower << '"';
    }
    w.tree.find(QStringLiteral("C1"))->text = QStringLiteral("lists");
    w.listsChanged(QStringLiteral("x"), QString());
    EXPECT_EQ(w.tree.find(QStringLiteral("C1"))->text, QStringLiteral("... "));
}

TEST_F(CellWindow, BlindOfTheGroupLeader)
{
    CellSession p(framedCells());
    const int32_t cell = upperCell(p.s.c());
    CellProperties w(p.ctx);
    open(w, cell);
    click(w, "NC2");
    // The text before the bracket becomes the id and the text inside it the colour, with its case
    // kept: "B7(white)" gives B7 and white.
    w.oneLineChanged(QStringLiteral("B7(white)"));
    click(w, "BlindS00CrCUp");
    w.oneLineChanged(QString());  // one correction emptied: the corrections stay
    ASSERT_TRUE(w.OK_Command_Click().wrote);
    const BlindRecord b = readBlind(p.s.c().at(cell).exNodes);
    EXPECT_EQ(b.Id, QStringLiteral("B7"));
    EXPECT_EQ(b.AccColor, QStringLiteral("white"));
    EXPECT_EQ(b.CrC, QStringLiteral("0;10;0;0"));
    // Two nodes were edited, the blind and one correction, yet the group is written once for the
    // save and not once per edit.
    ASSERT_EQ(p.groupWrites.size(), 1) << "the group takes the blind in the same save";
    EXPECT_EQ(p.groupWrites[0].Id, QStringLiteral("B7"));

    click(w, "BlindS00CrCL");
    w.oneLineChanged(QStringLiteral("5"));
    // The left correction is the third of the four, so 5 turns "0;10;0;0" into "0;10;5;0".
    ASSERT_TRUE(w.OK_Command_Click().wrote);
    EXPECT_EQ(readBlind(p.s.c().at(cell).exNodes).CrC, QStringLiteral("0;10;5;0"));

    // An id not in the catalogue: the warning, and the id kept as typed.
    click(w, "NC2");
    w.oneLineChanged(QStringLiteral("ZZ9"));
    click(w, "NC2");
    // Checked before OK is pressed, so the warning comes from the look-up in the window and not
    // from the save, which accepts the unknown id.
    EXPECT_TRUE(p.warnings.contains(QStringLiteral("1004 Blind ZZ9 not found!")));
    ASSERT_TRUE(w.OK_Command_Click().wrote);
    EXPECT_EQ(readBlind(p.s.c().at(cell).exNodes).Id, QStringLiteral("ZZ9"));
}

// The group write of the program: the lead cell's blind into every cell of
// its group (no catalogue look-up is needed for it).
struct NoAddOnCatalogue : AddOnCatalogue {
    std::optional<KitRow> kit(const QString&) override { return std::nullopt; }
    QList<KitRow> kitFamily(const QString&) override { return {}; }
    std::optional<QString> mosquitoVariables(const QString&) override { return std::nullopt; }
    std::optional<QString> blindVariables(const QString&) override { return std::nullopt; }
};

// Whatever of the blind is typed on the lead cell, its group's rows hold
// the same blind after OK; an edit that stores nothing touches no row.
TEST_F(CellWindow, GroupRowsAgreeAfterEveryOk)
{
    // Both cells start from "10;0;5;5". Typing 12 as the upper correction gives "12;0;5;5", and
    // 7.5 on the right gives "10;0;5;7.5". Emptying the bottom one leaves its 0 as it was, so that
    // case ends where it began and must store nothing.
    struct Case {
        const char* name;
        const char* key;
        const char* typed;
        const char* id;
        const char* crc;
    } cases[] = {
        {"upper correction", "BlindS00CrCUp", "12", "BL-25", "12;0;5;5"},
        {"right correction", "BlindS00CrCR", "7.5", "BL-25", "10;0;5;7.5"},
        {"blind", "NC2", "B7", "B7", "10;0;5;5"},
        {"correction emptied", "BlindS00CrCBo", "", "BL-25", "10;0;5;5"},
    };
    for (const Case& k : cases) {
        Construction c = framedCells();
        const int32_t lead = upperCell(c);
        for (int32_t cell : {lead, lead + 1})
            c.at(cell).exNodes = vx::common::VarSet(QStringLiteral("BlindS00CrC"), QStringLiteral("10;0;5;5"),
                                                    c.at(cell).exNodes);
        CellSession p(c);
        NoAddOnCatalogue catalogue;
        EngineLog log;
        HardwareSettings settings;
        // Replaces the recording hook with the real group write, and does so before the window is
        // built from ctx. It holds references to catalogue, log and settings, so it may be called
        // only within this pass of the loop.
        p.ctx.blindsAddSel = [&](Construction& rows, const BlindRecord& b) {
            AddOnCommands(rows, catalogue, log, settings).Blinds_Add_Sel(b);
        };
        const Construction::Rows before = p.s.c().rows;
        CellProperties w(p.ctx);
        open(w, lead);
        click(w, k.key);
        w.oneLineChanged(QString::fromLatin1(k.typed));
        const SaveResult r = w.OK_Command_Click();
        ASSERT_TRUE(r.ok) << k.name << ' ' << r.message.toStdString();
        for (int32_t cell : {lead, lead + 1}) {
            const BlindRecord b = readBlind(p.s.c().at(cell).exNodes);
            EXPECT_EQ(b.Id, QString::fromLatin1(k.id)) << k.name << ' ' << cell;
            EXPECT_EQ(b.CrC, QString::fromLatin1(k.crc)) << k.name << ' ' << cell;
            EXPECT_EQ(b.SelStr, QStringLiteral("(%1)(%2)").arg(lead).arg(lead + 1)) << k.name << ' ' << cell;
        }
        // Picks out the case whose result equals the starting blind. The QLatin1String wrappers
        // matter: comparing the char pointers directly would compare addresses and not text.
        if (QLatin1String(k.crc) == QLatin1String("10;0;5;5") && QLatin1String(k.id) == QLatin1String("BL-25")) {
            EXPECT_TRUE(p.s.c().rows == before) << k.name << ": nothing stored, nothing changed";
        }
    }
}

// The glass size is rounded to 0.1 mm as the cell's own size is.
TEST_F(CellWindow, GlassSizeRoundedAsTheCellSize)
{
    // Rounding happens once, on the final difference: 600.04 - 9.96 = 590.08 shows 590.1, whereas
    // subtracting from the already rounded 600 would give 590.04 and show 590. An empty distance
    // counts as 0, so the glass is as high as the cell.
    struct Case {
        double width, height;
        const char* distL, *distH;
        const char* cellL, *cellH, *glassL, *glassH;
    } cases[] = {
        {600, 700, "9.92", "12.5", "L = 600", "H = 700", "L = 590.1", "H = 687.5"},
        {600.04, 699.96, "9.96", "0.08", "L = 600", "H = 700", "L = 590.1", "H = 699.9"},
        {1000, 1000, "10", "", "L = 1000", "H = 1000", "L = 990", "H = 1000"},
    };
    for (const Case& k : cases) {
        Construction c = framedCells();
        Element& e = c.at(upperCell(c));
        // The coordinates are set by hand and the session is opened without a recalculation, which
        // could replace these sizes.
        e.Real_x_up = 0;
        e.Real_x_down = k.width;
        e.Real_y_up = 0;
        e.Real_y_down = k.height;
        e.Variables = QStringLiteral("Dist_l_gl=%1\r\nDist_h_gl=%2")
                          .arg(QString::fromLatin1(k.distL), QString::fromLatin1(k.distH));
        CellSession p(c);
        CellProperties w(p.ctx);
        open(w, upperCell(c));
        EXPECT_EQ(w.tree.find(QStringLiteral("A1"))->text, QString::fromLatin1(k.cellL)) << k.distL;
        EXPECT_EQ(w.tree.find(QStringLiteral("A2"))->text, QString::fromLatin1(k.cellH)) << k.distL;
        EXPECT_EQ(w.tree.find(QStringLiteral("A4"))->text, QString::fromLatin1(k.glassL)) << k.distL;
        EXPECT_EQ(w.tree.find(QStringLiteral("A5"))->text, QString::fromLatin1(k.glassH)) << k.distH;
    }
}

TEST_F(CellWindow, AllCopiesIntoOrdinaryCellsAndLeavesBlindsAlone)
{
    Construction c = framedCells();
    const int32_t cell = upperCell(c), lower = cell + 1;
    // The values differ from the upper cell's so that a copied value can be told from a kept one:
    // Dist_h_gl should turn from 3 into 12.5, while KoefHotPriem stays 5 and the blind stays
    // OTHER.
    c.at(lower).Variables = QStringLiteral("Dist_h_gl=3\r\nKoefHotPriem=5");
    c.at(lower).exNodes = QStringLiteral("\r\nBlindS00=OTHER\r\n");
    CellSession p(c, true);
    CellProperties w(p.ctx);
    open(w, cell);
    click(w, "NC1");
    w.oneLineChanged(QStringLiteral("4-12-4"));
    // The transom is selected too, to show that All passes over rows that are not cells. Its row
    // is copied by value first, since a reference would follow any change and the comparison would
    // prove nothing.
    p.s.ctx.SelectedIds = QStringLiteral("(%1)(%2)(%3)").arg(cell).arg(lower).arg(cell - 1);
    const Element beamBefore = p.s.c().at(cell - 1);
    const SaveResult r = w.ApplySelected_Click();
    ASSERT_TRUE(r.ok);
    // Several cells are written, but they form one undo step.
    EXPECT_EQ(p.undoPos(), 1);
    const Element& l = p.s.c().at(lower);
    EXPECT_EQ(l.Fill, QStringLiteral("4-12-4"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Dist_h_gl"), l.Variables), QStringLiteral("12.5"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("KoefHotPriem"), l.Variables), QStringLiteral("5"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("BlindS00"), l.exNodes), QStringLiteral("OTHER"));
    EXPECT_EQ(p.s.c().at(cell).Fill, QStringLiteral("4-12-4"));
    EXPECT_TRUE(p.s.c().at(cell - 1) == beamBefore);
}

TEST_F(CellWindow, FailingWriteAtEachStepChangesNothing)
{
    // Fails the first write of the save, then the second, and so on, each time with a fresh
    // session, until n lies beyond the last write and OK succeeds. The limit of 300 keeps the loop
    // from running forever if the save never succeeds.
    for (int n = 1;; ++n) {
        ASSERT_LT(n, 300);
        CellSession p(framedCells(), true);
        const int32_t cell = upperCell(p.s.c());
        CellProperties w(p.ctx);
        open(w, cell);
        // Size, distance and blind are edited together so that one save passes through all three
        // kinds of change and a late failure has earlier ones to take back.
        click(w, "A2");
        w.oneLineChanged(QStringLiteral("600"));
        click(w, "CorE00D1");
        w.oneLineChanged(QStringLiteral("4"));
        click(w, "NC2");
        w.oneLineChanged(QStringLiteral("B7"));
        const Construction::Rows before = p.s.c().rows;
        vx::db::failNthWrite(n);
        const SaveResult r = w.OK_Command_Click();
        // Switched off before anything is checked, so the fault can't hit later database work or
        // the next pass.
        vx::db::failNthWrite(0);
        if (r.ok) {
            // Success at n = 1 would mean that no write had ever been made to fail, and the test
            // would have shown nothing.
            EXPECT_GT(n, 1);
            EXPECT_EQ(p.undoPos(), 1);
            break;
        }
        EXPECT_TRUE(p.s.c().rows == before) << n;
        EXPECT_TRUE(p.s.stored().rows == before) << n;
        EXPECT_EQ(p.undoPos(), 0) << n;
        // A refused save must also leave no snapshot tables behind, besides restoring the live and
        // the stored rows.
        EXPECT_EQ(p.s.snapshotTables(), 0) << n;
    }
}

}  // namespace
