/*
 * Checks the beam properties window without a visible form: how it fills its tree from an element,
 * which editor a node gets, and what OK and All write back. The tests build a small construction
 * with twoBeams or take the demo offer, open a PropertySession on it and drive a BeamProperties
 * object through its handlers. The order is Form_Load, then Selected_Beam_Id, then Load_Variables,
 * then a click on a node before any typing. Results are read from the construction in memory, from
 * the stored copy and from the undo position, so that a save shows as one step and a refused one
 * as none.
 */
#include "property_fixtures.h"
#include "model/construction_fixtures.h"
#include "platform/db/write_fault.h"
#include "properties/beam_properties.h"
#include "support/demo_offer.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>

using namespace vx::properties;
using namespace vx::model;
using vx::test::PropertySession;

namespace {

// Fixes the decimal separator to a point, so that the expected texts do not depend on the
// machine's settings. TearDown clears the override with a null QChar, since it would otherwise
// last into tests outside this class.
class BeamWindow : public ::testing::Test {
protected:
    void SetUp() override { vx::vb::setDecimalSeparatorOverride(u'.'); }
    void TearDown() override { vx::vb::setDecimalSeparatorOverride(QChar()); }
};

// A frame split by a transom at 700 and, in its lower field, a mullion at 500.
Construction twoBeams(const QString& variables = {})
{
    // The ids build on each other: frame + 1 is the cell inside the frame, and after the first
    // split transom + 1 and transom + 2 are the cells on its two sides. Tests use transom + 1 as
    // an element that is not a beam. The variables go to the transom alone, so the mullion starts
    // without the keys a test passes in.
    Construction c;
    c.newModule(1200, 1400, QStringLiteral("4-16-4"));
    const int32_t frame = vx::test::placeFrame(c, 1, SubFrame, QStringLiteral("F60"));
    const int32_t transom = vx::test::splitCell(c, frame + 1, false, 700, QStringLiteral("M80"));
    vx::test::splitCell(c, transom + 2, true, 500, QStringLiteral("M80"));
    c.at(transom).Variables = variables;
    return c;
}

// Returns the first match in the order of c.rows, or 0 if there is none. The twoBeams construction
// has one beam of each direction, so there the answer does not depend on the order.
int32_t firstBeam(const Construction& c, int16_t subtyp)
{
    for (const auto& [id, e] : c.rows)
        if (e.Typ == TypBeam && e.subtyp == subtyp)
            return id;
    return 0;
}

// Runs the click handler directly, which also places the editor for the node. Tree indexes start
// at 1, so a caller can check for a result above 0 to be sure the key was found.
int clickKey(BeamProperties& w, const char* key)
{
    const int index = w.tree.indexOf(QString::fromLatin1(key));
    w.TreeView2_NodeClick(index);
    return index;
}

// Covers the whole fill at once: order, parents, texts and tags. The decimal comma in Pl=3,5 is
// shown as 3.5, whereas ReinfCorr=abc keeps its text because it is no number.
TEST_F(BeamWindow, TreeOfATransom)
{
    PropertySession p(twoBeams(QStringLiteral("StandardID=S1\r\nStandardColorID=C1\r\nReinforcement=R20\r\n"
                                               "Pl=3,5\r\nReinfCorr=abc")));
    const int32_t transom = firstBeam(p.s.c(), SubBeamH);
    p.s.c().at(transom).accessories = QStringLiteral("KIT-1");
    p.s.c().at(transom).Operations = QStringLiteral("drill");
    BeamProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Beam_Id = transom;
    ASSERT_TRUE(w.Load_Variables());
    // Rows are in tree order, so a moved node fails as well as a wrong one. The C1 tag joins
    // accessories and operations with character 0x0b. Its literal is split in two because the d of
    // drill is a hex digit and would otherwise be read as part of the escape.
    struct Row {
        const char* key;
        const char* parent;
        const char* text;
        const char* tag;
    } expected[] = {
        {"A1", "", "Pro3 =700", "valL"},
        {"A2", "", "Pro5 =0", "valH"},
        {"B0", "", "Pro4 = M80", "M80"},
        {"VarReinforcement", "", "Pro24 = R20", "Reinforcement=R20"},
        {"VarReinforcementColor", "", "Pro26 = ", "ReinforcementColor="},
        {"C1", "", "Pro8 =... ", "KIT-1\x0b" "drill"},
        {"D1", "", "Pro15", ""},
        {"VarE5D1", "D1", "Pro13 = 3.5", "Pl=3.5"},
        {"VarE11D1", "D1", "Pro25 = abc", "ReinfCorr=abc"},  // shown raw, not as 0
        {"A3", "", "Pro2 =...", "valA"},
        {"C2", "", "Pro23 =", ""},
    };
    // Stops here on a wrong count, since the loop below uses the tree's count to index the
    // expected array.
    ASSERT_EQ(w.tree.count(), int(std::size(expected)));
    for (int i = 0; i < w.tree.count(); ++i) {
        const PropertyNode& n = w.tree.at(i + 1);
        EXPECT_EQ(n.key, QString::fromLatin1(expected[i].key));
        EXPECT_EQ(n.parentKey, QString::fromLatin1(expected[i].parent)) << expected[i].key;
        EXPECT_EQ(n.text, QString::fromLatin1(expected[i].text)) << expected[i].key;
        EXPECT_EQ(n.tag, QString::fromLatin1(expected[i].tag)) << expected[i].key;
    }
    // The standard has no node of its own. The window keeps it aside so that saving can write it
    // back.
    EXPECT_EQ(w.KeptStandardID, QStringLiteral("S1"));
    EXPECT_EQ(w.caption, QStringLiteral("Pro12 41/3/%1").arg(transom));
    EXPECT_EQ(w.tree.selected(), 0) << "nothing selected at the first fill";
}

TEST_F(BeamWindow, EditorsPlacedByNode)
{
    PropertySession p(twoBeams(QStringLiteral("Pl=2")));
    BeamProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Beam_Id = firstBeam(p.s.c(), SubBeamH);
    ASSERT_TRUE(w.Load_Variables());
    struct Case {
        const char* key;
        EditorKind kind;
        const char* text1;
    } cases[] = {
        {"A1", EditorKind::OneLine, "700"},  {"A2", EditorKind::None, ""},
        {"B0", EditorKind::OneLine, "M80"},  {"C1", EditorKind::TwoLists, ""},
        {"D1", EditorKind::None, ""},        {"VarE5D1", EditorKind::OneLine, "2"},
        {"A3", EditorKind::ReadOnlyList, ""}, {"C2", EditorKind::List, ""},
    };
    // One window serves all clicks, so each click must also replace the editor and text left by
    // the one before. A2 and D1 come after nodes with an editor and must end with none.
    for (const Case& c : cases) {
        const int index = clickKey(w, c.key);
        EXPECT_EQ(int(w.placement.kind), int(c.kind)) << c.key;
        EXPECT_EQ(w.placement.text1, QString::fromLatin1(c.text1)) << c.key;
        EXPECT_EQ(w.memory.LastSelectedNod, index) << c.key;
    }
    // A closing beam's position has no editor.
    w.LastBeamType = SubBeamUpClose;
    clickKey(w, "A1");
    EXPECT_EQ(int(w.placement.kind), int(EditorKind::None));
}

// Every beam and every element row of the demo offer's modules: loaded and
// saved with OK, and with All on itself alone, without an edit; and with an
// edit typed back before OK.
TEST_F(BeamWindow, NoEditNoChangeOverTheDemoOffer)
{
    const vx::test::DemoOffer offer = vx::test::demoOffer();
    int looked = 0;
    for (const auto& module : offer.modules) {
        PropertySession p(module.construction);
        // A copy, so the loop can go on over it while the window saves into the live rows, and
        // each later comparison is made against the untouched state.
        const Construction::Rows before = p.s.c().rows;
        const int pos = p.undoPos();
        for (const auto& [id, row] : before) {
            // Keeps beams, and frame rows with a Relation other than 0. The other rows are not
            // edited through this window.
            if (!(row.Typ == TypBeam || (row.Typ == TypFrame && row.Relation != 0)))
                continue;
            ++looked;
            BeamProperties w(p.ctx);
            w.Form_Load();
            w.Selected_Beam_Id = id;
            ASSERT_TRUE(w.Load_Variables()) << id;
            EXPECT_TRUE(w.OK_Command_Click().ok) << id;
            EXPECT_TRUE(p.CurAction.isEmpty());
            // Selected ids are written in parentheses, one pair for each id. Here the selection is
            // the shown element itself, so All has nothing new to write.
            p.s.ctx.SelectedIds = QStringLiteral("(%1)").arg(id);
            EXPECT_TRUE(w.ApplySelected_Click().ok) << id;

            // Typed back.
            clickKey(w, "B0");
            w.oneLineChanged(QStringLiteral("X"));
            // IsChanged stays set although the value is back where it was. The save therefore
            // cannot rely on that flag alone: it has to find that nothing differs and then write
            // nothing, add no undo step and leave no snapshot table behind.
            w.oneLineChanged(row.Up_prof);
            EXPECT_TRUE(w.flag.IsChanged);
            EXPECT_TRUE(w.OK_Command_Click().ok);
            EXPECT_TRUE(p.s.c().rows == before) << id;
            EXPECT_TRUE(p.s.stored().rows == before) << id;
            EXPECT_EQ(p.undoPos(), pos) << id;
            EXPECT_EQ(p.s.snapshotTables(), 0) << id;
        }
    }
    // Keeps the test from passing with hardly any element examined, for instance if the filter
    // stopped matching.
    EXPECT_GT(looked, 3);
}

// KoefHotPriem and NodesOverlap have no node in this window, so they must come through both a save
// and a delete unchanged.
TEST_F(BeamWindow, OkChangesOnlyOwnedKeys)
{
    PropertySession p(twoBeams(QStringLiteral("StandardID=S1\r\nPl=3\r\nKoefHotPriem=1.2\r\nNodesOverlap=1")));
    const int32_t transom = firstBeam(p.s.c(), SubBeamH);
    BeamProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Beam_Id = transom;
    ASSERT_TRUE(w.Load_Variables());
    clickKey(w, "VarE5D1");
    // Typed with a comma although the separator is set to a point. The check goes through ValNum,
    // so it tests the value 5.5 and not how it is spelled.
    w.oneLineChanged(QStringLiteral("5,5"));
    const SaveResult r = w.OK_Command_Click();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.wrote);
    const QString v = p.s.c().at(transom).Variables;
    EXPECT_EQ(vx::common::ValNum(vx::common::VarGet(QStringLiteral("Pl"), v)), 5.5);
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("KoefHotPriem"), v), QStringLiteral("1.2"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("NodesOverlap"), v), QStringLiteral("1"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("StandardID"), v), QStringLiteral("S1"));
    EXPECT_EQ(p.undoPos(), 1);
    EXPECT_TRUE(p.s.stored().rows == p.s.c().rows);

    // The node removed through the menu removes its key, and only that.
    ASSERT_TRUE(w.Load_Variables());
    // The menu acts on the node clicked last: deleteClicked takes no argument, so this click
    // decides that Pl is the key to go. The key leaves the variables at the OK that follows, as a
    // second undo step.
    const int index = clickKey(w, "VarE5D1");
    ASSERT_GT(index, 0);
    QString caption;
    EXPECT_EQ(w.TreeView2_MouseUp(nullptr, &caption), BeamProperties::Menu::Delete);
    EXPECT_EQ(caption, QStringLiteral("Adm148 ") + w.tree.at(index).text);
    w.deleteClicked();
    EXPECT_TRUE(w.flag.IsChanged) << "a menu change is a change";
    ASSERT_TRUE(w.OK_Command_Click().wrote);
    const QString after = p.s.c().at(transom).Variables;
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Pl"), after), QString());
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("KoefHotPriem"), after), QStringLiteral("1.2"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("NodesOverlap"), after), QStringLiteral("1"));
    EXPECT_EQ(p.undoPos(), 2);
}

// The mullion starts with another standard, another profile and a key the transom lacks, so each
// rule can be seen on it. Keys the window owns are copied from the transom, or removed if the
// transom has none, while foreign keys stay.
TEST_F(BeamWindow, AllWritesTheShownValuesIntoSelectedBeamsOnly)
{
    Construction c = twoBeams(QStringLiteral("StandardID=S1\r\nReinforcement=R20\r\nPl=3"));
    const int32_t transom = firstBeam(c, SubBeamH), mullion = firstBeam(c, SubBeamV);
    c.at(mullion).Variables = QStringLiteral("StandardID=S2\r\nPl_mr=4\r\nKoefHotPriem=2\r\nNodesOverlap=1");
    c.at(mullion).Up_prof = QStringLiteral("M60");
    c.at(transom).accessories = QStringLiteral("KIT-1");
    PropertySession p(c);
    // Copied before the save, since the element itself may change with it.
    const Element cellBefore = p.s.c().at(transom + 1);
    BeamProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Beam_Id = transom;
    ASSERT_TRUE(w.Load_Variables());
    clickKey(w, "A1");
    w.oneLineChanged(QStringLiteral("650"));
    // Holds the shown transom, the mullion and a cell. The cell must be passed over without making
    // the whole action fail.
    p.s.ctx.SelectedIds = QStringLiteral("(%1)(%2)(%3)").arg(transom).arg(mullion).arg(transom + 1);
    const SaveResult r = w.ApplySelected_Click();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(p.undoPos(), 1) << "one undo step for the whole selection";
    const Element& m = p.s.c().at(mullion);
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("StandardID"), m.Variables), QStringLiteral("S1"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Reinforcement"), m.Variables), QStringLiteral("R20"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Pl"), m.Variables), QStringLiteral("3"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Pl_mr"), m.Variables), QString()) << "owned, not in the tree";
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("KoefHotPriem"), m.Variables), QStringLiteral("2"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("NodesOverlap"), m.Variables), QStringLiteral("1"));
    EXPECT_EQ(m.Up_prof, QStringLiteral("M80"));
    EXPECT_EQ(m.accessories, QStringLiteral("KIT-1"));
    EXPECT_EQ(m.X_up, 500) << "only the shown beam moves";
    // The typed position moves the transom from 700 to 650. The mullion keeps its 500, because a
    // position belongs to one beam and is not a shared value.
    EXPECT_EQ(p.s.c().at(transom).Y_up, 650);
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Pl"), p.s.c().at(transom + 1).Variables), QString())
        << "a selected cell takes none of the beam's values";
    EXPECT_EQ(p.s.c().at(transom + 1).accessories, cellBefore.accessories);
}

// An entry that is no number, or is empty, must be refused with a message and not be taken as 0. A
// step as small as 850 to 850.04 counts as a change, while typing 850 over 850 does not.
TEST_F(BeamWindow, PositionEdits)
{
    struct Case {
        const char* typed;
        double start;
        bool refused;
        double expected;
    } cases[] = {
        {"850.04", 850, false, 850.04},
        {"850", 850, false, 850},
        {"850,5", 850, false, 850.5},
        {"abc", 800, true, 800},
        {"", 800, true, 800},
        // Past the frame's lower profile: the cells below have no room.
        {"1395", 800, true, 800},
    };
    for (const Case& c : cases) {
        Construction con = twoBeams();
        const int32_t transom = firstBeam(con, SubBeamH);
        // Both ends get the same height so that the transom stays level. This is done before the
        // session opens, so the start position does not count as an edit.
        con.at(transom).Y_up = con.at(transom).Y_down = c.start;
        PropertySession p(con);
        // The profiles come before the recalculation, and the geometry is put into the context
        // before the window is built. The case 1395 needs them: in a module 1400 high it leaves no
        // room below the transom.
        vx::test::addWindowProfiles(p.s.geo.profiles);
        p.s.session->recalculate();
        p.ctx.geometry = &p.s.geo.ctx;
        BeamProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Beam_Id = transom;
        ASSERT_TRUE(w.Load_Variables());
        clickKey(w, "A1");
        w.oneLineChanged(QString::fromLatin1(c.typed));
        const SaveResult r = w.OK_Command_Click();
        EXPECT_EQ(r.ok, !c.refused) << c.typed;
        EXPECT_EQ(r.message.isEmpty(), !c.refused) << c.typed;
        EXPECT_DOUBLE_EQ(p.s.c().at(transom).Y_up, c.expected) << c.typed;
        EXPECT_DOUBLE_EQ(p.s.c().at(transom).Y_down, c.expected) << c.typed;
        // One undo step if the position moved, none if it was refused or came out the same.
        EXPECT_EQ(p.undoPos(), c.expected != c.start ? 1 : 0) << c.typed;
    }
}

// With a Relation other than 0 the frame row's node B0 shows the profile of its upper right corner
// instead of Up_prof, and the edit has to return to that corner. Three nodes are edited before a
// single OK, so moving to another node must not lose an earlier edit.
TEST_F(BeamWindow, ListsAndCornerProfileGoBackWhereTheyCameFrom)
{
    Construction c = twoBeams();
    // The id that the frame has in the twoBeams construction. Tests that change how that
    // construction is built must keep it or look the id up.
    const int32_t frame = 2;
    c.at(frame).Relation = 5;
    c.at(frame).corner[UpRight].prof = QStringLiteral("C10");
    PropertySession p(c);
    BeamProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Beam_Id = frame;
    ASSERT_TRUE(w.Load_Variables());
    EXPECT_EQ(w.tree.find(QStringLiteral("B0"))->tag, QStringLiteral("C10"));
    clickKey(w, "B0");
    w.oneLineChanged(QStringLiteral("C20"));
    clickKey(w, "C1");
    w.listsChanged(QStringLiteral("KIT-2"), QStringLiteral("mill"));
    clickKey(w, "C2");
    w.listChanged(QStringLiteral("saw;3"));
    ASSERT_TRUE(w.OK_Command_Click().wrote);
    const Element& e = p.s.c().at(frame);
    EXPECT_EQ(e.corner[UpRight].prof, QStringLiteral("C20"));
    EXPECT_EQ(e.Up_prof, QStringLiteral("F60")) << "never over Up_prof";
    EXPECT_EQ(e.accessories, QStringLiteral("KIT-2"));
    EXPECT_EQ(e.Operations, QStringLiteral("mill"));
    EXPECT_EQ(e.MachineOperations, QStringLiteral("saw;3"));
}

// A value can be added once: the second click on the same item returns false, and so does the
// hidden item. The click on D1 has to come first, because the node decides which menu opens.
TEST_F(BeamWindow, MenuAddsValuesOnceAndZeroWritesNothing)
{
    PropertySession p(twoBeams());
    const int32_t transom = firstBeam(p.s.c(), SubBeamH);
    BeamProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Beam_Id = transom;
    ASSERT_TRUE(w.Load_Variables());
    clickKey(w, "D1");
    QList<vx::standards::MenuItemState> items;
    ASSERT_EQ(w.TreeView2_MouseUp(&items), BeamProperties::Menu::Settings);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].caption, QStringLiteral("Pro13"));
    EXPECT_FALSE(items[1].visible) << "nodes overlap is never shown";
    EXPECT_TRUE(w.settingsItemClicked(QStringLiteral("PMmSettingsBeamCleaning")));
    EXPECT_FALSE(w.settingsItemClicked(QStringLiteral("PMmSettingsBeamCleaning")));
    EXPECT_FALSE(w.settingsItemClicked(QStringLiteral("PMmSettingsBeamNodesOverlap")));
    EXPECT_TRUE(w.flag.IsChanged);
    const SaveResult zero = w.OK_Command_Click();
    EXPECT_TRUE(zero.ok);
    // The new node starts at 0, so IsChanged is set but there is nothing to store. The node
    // remains in the tree after this OK, which lets the next step type 12 into it without loading
    // again.
    EXPECT_FALSE(zero.wrote) << "a value of 0 changes nothing";
    EXPECT_EQ(p.undoPos(), 0);
    clickKey(w, "VarE7D1");
    w.oneLineChanged(QStringLiteral("12"));
    ASSERT_TRUE(w.OK_Command_Click().wrote);
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Pl_mr"), p.s.c().at(transom).Variables), QStringLiteral("12"));
}

// Typing follows the selected node: a node selected without a click (by
// the keyboard) shows the typing, and the node clicked before keeps its Text.
TEST_F(BeamWindow, TypingShowsInTheSelectedNodeOnly)
{
    PropertySession p(twoBeams(QStringLiteral("Pl=12\r\nPl_mr=5")));
    const int32_t transom = firstBeam(p.s.c(), SubBeamH);
    BeamProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Beam_Id = transom;
    ASSERT_TRUE(w.Load_Variables());
    clickKey(w, "VarE5D1");
    const QString clicked = w.tree.find(QStringLiteral("VarE5D1"))->text;
    // Selects without running the click handler, so the window still remembers VarE5D1 as the node
    // clicked last. Typing has to follow the tree's selection and not that memory, or the 9 would
    // show up in the wrong node.
    w.tree.select(w.tree.indexOf(QStringLiteral("VarE7D1")));
    w.oneLineChanged(QStringLiteral("9"));
    EXPECT_EQ(w.tree.find(QStringLiteral("VarE5D1"))->text, clicked);
    EXPECT_EQ(valuePart(w.tree.find(QStringLiteral("VarE7D1"))->text), QStringLiteral("9"));
}

// Covers an id that was not there at loading, and an element that disappears while its window is
// open with an edit pending.
TEST_F(BeamWindow, DeletedOrMissingElementDisablesSaving)
{
    PropertySession p(twoBeams());
    BeamProperties w(p.ctx);
    w.Form_Load();
    // No element has this id. Loading then fails with an empty tree, and OK must refuse as well
    // instead of saving against nothing. The same window is used again below and must recover with
    // a valid id.
    w.Selected_Beam_Id = 999;
    EXPECT_FALSE(w.Load_Variables());
    EXPECT_FALSE(w.saveEnabled());
    EXPECT_EQ(w.tree.count(), 0);
    EXPECT_FALSE(w.OK_Command_Click().ok);

    const int32_t mullion = firstBeam(p.s.c(), SubBeamV);
    w.Selected_Beam_Id = mullion;
    ASSERT_TRUE(w.Load_Variables());
    clickKey(w, "B0");
    w.oneLineChanged(QStringLiteral("M90"));
    // Removes the beam behind the window's back. The rows are copied after this, so the comparison
    // shows that OK neither brings the beam back nor touches another row.
    p.s.runner->Beam_Remove(mullion);
    ASSERT_FALSE(p.s.c().contains(mullion));
    const Construction::Rows before = p.s.c().rows;
    const SaveResult r = w.OK_Command_Click();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_TRUE(p.s.c().rows == before);
}

TEST_F(BeamWindow, FailingWriteAtEachStepChangesNothing)
{
    // Lets the first write of the save fail, then in a new session the second, and so on, until n
    // is larger than the number of writes and the save succeeds. Each failed pass must leave
    // memory, stored rows, undo position and snapshot tables as they were.
    for (int n = 1;; ++n) {
        // Ends the test if the save never succeeds, for example because it fails for another
        // reason than the planned one.
        ASSERT_LT(n, 200);
        PropertySession p(twoBeams(QStringLiteral("Pl=3")));
        const int32_t transom = firstBeam(p.s.c(), SubBeamH);
        BeamProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Beam_Id = transom;
        ASSERT_TRUE(w.Load_Variables());
        clickKey(w, "VarE5D1");
        w.oneLineChanged(QStringLiteral("7"));
        clickKey(w, "A1");
        w.oneLineChanged(QStringLiteral("720"));
        const Construction::Rows before = p.s.c().rows;
        // Armed right before OK, so that the writes of the setup are not hit, and switched off
        // right after it, so that the checks and the next session work normally.
        vx::db::failNthWrite(n);
        const SaveResult r = w.OK_Command_Click();
        vx::db::failNthWrite(0);
        if (r.ok) {
            EXPECT_TRUE(r.wrote);
            // Success at n = 1 would mean that no write was ever made to fail, and the test would
            // have shown nothing.
            EXPECT_GT(n, 1);
            EXPECT_EQ(p.undoPos(), 1);
            EXPECT_EQ(p.s.c().at(transom).Y_up, 720);
            break;
        }
        EXPECT_TRUE(p.s.c().rows == before) << n;
        EXPECT_TRUE(p.s.stored().rows == before) << n;
        EXPECT_EQ(p.undoPos(), 0) << n;
        EXPECT_EQ(p.s.snapshotTables(), 0) << n;
    }
}

// Corners and sides that are present and have a length become rows, ordered by edge number. The
// upper left cut gives 100 and -100, hence 45 degrees. The left side gives 80 from its Y1 of 80
// and Y2 of 0, and the arc adds its radius.
TEST_F(BeamWindow, OutlineListOfCornersAndSides)
{
    Construction c = twoBeams();
    const int32_t transom = firstBeam(c, SubBeamH);
    Element& b = c.at(transom);
    b.corner[UpLeft] = {0, {}, 1, 0, 0, 0, 0, 100, 0, 0, 100, 0, 0};        // cut: dx 100, dy -100
    b.corner[DownRight] = {0, {}, 2, 0, 0, 40.25, 0, 50, 0, 0, 30, 0, 0};  // arc
    b.Left_command = 1;
    b.Left_Y1 = 80;
    b.Left_Y2 = 0;
    b.Up_command = 1;  // present, but no length: no row
    PropertySession p(c);
    p.ctx.beamLength = [](int32_t) { return 1234.56; };
    BeamProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Beam_Id = transom;
    // Stands for text left by a beam shown earlier, which loading must replace.
    w.AdvancedList = QStringLiteral("from another beam");
    ASSERT_TRUE(w.Load_Variables());
    ASSERT_EQ(w.outlineRows.size(), 3);
    EXPECT_EQ(w.outlineRows[0], (QStringList{"edge0", "100 mm", "-100 mm", QStringLiteral("45\u00B0")}));
    EXPECT_EQ(w.outlineRows[1], (QStringList{"edge1", "0 mm", "80 mm"}));
    // The radius 40.25 lies exactly between two values of one decimal, and the expected text is
    // 40.2, not 40.3. Another way of rounding would break this line.
    EXPECT_EQ(w.outlineRows[2], (QStringList{"edge4", "50 mm", "-30 mm", "R=40.2 mm"}));
    // The length 1234.56 is rounded to one decimal.
    EXPECT_EQ(w.AdvancedList, QStringLiteral("L = 1234.6"));
    clickKey(w, "A3");
    EXPECT_EQ(w.placement.text1, w.AdvancedList);

    // Without a length function the line has to be empty and not keep the length of the fill
    // before. The window built earlier must see this change when it loads again.
    p.ctx.beamLength = nullptr;
    ASSERT_TRUE(w.Load_Variables());
    EXPECT_EQ(w.AdvancedList, QString()) << "cleared before each fill";
}

}  // namespace
