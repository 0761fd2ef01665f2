// The frame window's handle and corner sketches as numbers, and the
// settings menus of its tree.

#include "property_fixtures.h"
#include "common/key_value_text.h"
#include "model/construction_fixtures.h"
#include "platform/vb/vb_number.h"
#include "properties/frame_properties.h"
#include "properties/frame_sketches.h"

#include <gtest/gtest.h>

using namespace vx::properties;
using namespace vx::properties::sketch;
using namespace vx::model;
using vx::test::PropertySession;

namespace {

// The points sit on both sides of the band edges, so a change from open to closed intervals shows
// up: (700, 421) is in the left band and (700, 420) is not. Points in the middle, in a corner
// square or beyond the outer edge belong to no side.
TEST(FrameSketches, HandleSideHitTest)
{
    const HandleSketch s;
    struct Case {
        int x, y, side;
    } cases[] = {
        {600, 900, SideLeft},    {700, 421, SideLeft},    {700, 420, NoSide},  // bands are open intervals
        {735, 900, NoSide},      {1000, 1600, SideBottom}, {1800, 900, SideRight},
        {1000, 300, SideTop},    {600, 300, NoSide},      // the upper-left corner square
        {1000, 900, NoSide},     {100, 100, NoSide},      {1885, 900, NoSide},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.hitSide(c.x, c.y), c.side) << c.x << ',' << c.y;
}

TEST(FrameSketches, HandleBarAndPositionLines)
{
    const HandleSketch s;
    // These coordinates match no expected bar, so getting them back for side 7 proves that an
    // unknown side returns the line passed in. Side 0 is different: it gives a line of no length
    // at the origin.
    const Line previous{{1, 2}, {3, 4}};
    struct Case {
        int side;
        // The bars of the four sides are 180 units long, for example 685 to 865 on the left and
        // 1570 up to 1390 at the bottom. Left and right share y 970, top and bottom share x 1235.
        Line bar;
    } cases[] = {
        {0, {{0, 0}, {0, 0}}},
        {SideLeft, {{685, 970}, {865, 970}}},
        {SideBottom, {{1235, 1570}, {1235, 1390}}},
        {SideRight, {{1605, 970}, {1785, 970}}},
        {SideTop, {{1235, 370}, {1235, 550}}},
        {7, previous},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.bar(c.side, previous), c.bar) << c.side;

    // The bottom and the left position are both worked out from this same default state, so
    // nothing from an earlier result can carry over into them.
    const HandleSketch::Position before;
    HandleSketch::Position p = s.position(true, SideBottom, before);
    EXPECT_FALSE(p.shown) << "a centred handle hides the box and its lines";
    p = s.position(false, SideBottom, before);
    EXPECT_TRUE(p.shown);
    EXPECT_EQ(p.box, QPoint(675, 1755));
    // For the bottom side this line runs at y 1870 from x 585 to x 1235, the x of the bottom bar.
    // The end line stands at x 585 from 1670 to 1970 and so crosses it at its start.
    EXPECT_EQ(p.lineOr, (Line{{585, 1870}, {1235, 1870}}));
    EXPECT_EQ(p.lineEnd, (Line{{585, 1670}, {585, 1970}}));
    p = s.position(false, SideLeft, before);
    EXPECT_EQ(p.box, QPoint(45, 1215));
    // For the left side the axes swap: this line runs at x 360 from y 970, the y of the left bar,
    // down to 1670, where the end line crosses it from 585 to 285.
    EXPECT_EQ(p.lineOr, (Line{{360, 970}, {360, 1670}}));
    EXPECT_EQ(p.lineEnd, (Line{{585, 1670}, {285, 1670}}));
    // Without a side the box and lines stay where they were.
    const HandleSketch::Position kept = s.position(false, NoSide, p);
    // The state passed in was made for the left side, so equal values here can only be the
    // previous ones handed back, not a default.
    EXPECT_TRUE(kept.shown);
    EXPECT_EQ(kept.box, p.box);
    EXPECT_EQ(kept.lineOr, p.lineOr);
}

// The code has one digit per corner in the order upper left, lower left, lower right, upper right,
// and a press steps that corner's digit 0, 1, 2 and back to 0. A press at (900, 100) therefore
// turns 0000 into 0001.
TEST(FrameSketches, CornerCycling)
{
    const CornerSketch s;
    struct Press {
        int x, y;
        const char* code;  // after the press
    };
    // The presses of one case build on each other, so each expected code includes the effect of
    // the presses before it. An empty start counts as 0000, while the two-character code x9 keeps
    // its length and its 9 steps to 0.
    struct Case {
        const char* start;
        std::initializer_list<Press> presses;
    } cases[] = {
        {"0000", {{100, 100, "1000"}, {100, 100, "2000"}, {100, 100, "0000"}}},
        {"0000", {{900, 100, "0001"}, {100, 900, "0101"}, {900, 900, "0111"}}},
        {"", {{100, 100, "1000"}}},
        {"0000", {{500, 100, "0000"}, {500, 500, "0000"}, {250, 100, "0000"}}},  // bands, inside, borders
        {"0120", {{900, 900, "0100"}}},
        {"x9", {{100, 900, "x0"}}},  // missing and non-number digits read as 0
    };
    for (const Case& c : cases) {
        QString code = QString::fromLatin1(c.start);
        for (const Press& p : c.presses) {
            // A press outside the corner squares gives 0 and must skip the cycling, which leaves
            // the code as it was. The check below still runs for such a press.
            if (const int corner = s.hitCorner(p.x, p.y))
                code = CycleCornerCode(code, corner);
            EXPECT_EQ(code, QString::fromLatin1(p.code)) << c.start << " at " << p.x << ',' << p.y;
        }
    }
    // Corner 5 lies past the four digits, and the answer is an empty code rather than the
    // unchanged one, so callers have to filter the corner first.
    EXPECT_EQ(CycleCornerCode(QStringLiteral("0000"), 5), QString());
}

TEST(FrameSketches, CornerLinesByDigit)
{
    const CornerSketch s;
    // The laid-out lines serve as the previous state, which matters only for a corner whose digit
    // does not decide its outer end.
    const auto laid = CornerSketch::laidOut();
    const auto lines = s.lines(QStringLiteral("0120"), laid);
    // Inner ends on the inner square's corners.
    EXPECT_EQ(lines[0].to, QPoint(250, 250));
    // The inner ends do not depend on the digit: corners with 0, 1 and 2 all end on the square
    // from 250 to 850.
    EXPECT_EQ(lines[1].to, QPoint(250, 850));
    EXPECT_EQ(lines[2].to, QPoint(850, 850));
    EXPECT_EQ(lines[3].to, QPoint(850, 250));
    EXPECT_EQ(lines[0].from, QPoint(10, 10)) << "0: the mitre";
    // Digit 1 keeps the inner corner's y and moves x to the outer edge, so the line from (10, 850)
    // to (10 + 240, 850) is level. Digit 2 keeps x instead, which makes the lower right line
    // upright at 850.
    EXPECT_EQ(lines[1].from, QPoint(10, 850)) << "1: along the bottom band";
    EXPECT_EQ(lines[2].from, QPoint(850, 1090)) << "2: along the right band";
    EXPECT_EQ(lines[3].from, QPoint(1090, 10));
    // A digit above 2 keeps that corner's outer end.
    const auto kept = s.lines(QStringLiteral("3000"), lines);
    EXPECT_EQ(kept[0].from, lines[0].from);
    // The second digit went from 1 to 0, so its outer end moves from (10, 850) to the mitre
    // although the first corner is held: each corner is decided by its own digit.
    EXPECT_EQ(kept[1].from, QPoint(10, 1090));
}

TEST(FrameSketches, CornerPressesEditTheCornerNode)
{
    Construction c;
    c.newModule(1200, 1500, QStringLiteral("4-16-4"));
    const int32_t frame = vx::test::placeFrame(c, 1, SubFrame, QStringLiteral("F60"));
    PropertySession p(c);
    FrameProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Frame_Id = frame;
    // The tree is filled here for the row selected just before, and the node lookups below depend
    // on it.
    ASSERT_TRUE(w.Load_Variables());
    // Presses while another node is shown change nothing.
    w.TreeView2_NodeClick(w.tree.indexOf(QStringLiteral("B0")));
    w.cornerPressed(100, 100);
    EXPECT_EQ(w.CornerCode, QStringLiteral("0000"));
    EXPECT_FALSE(w.flag.IsChanged);

    // Corner presses count only while this node is the one shown, so it has to be clicked before
    // them.
    w.TreeView2_NodeClick(w.tree.indexOf(QStringLiteral("F1Nodes")));
    EXPECT_EQ(w.placement.kind, EditorKind::CornerSketch);
    w.cornerPressed(500, 100);  // the top band
    EXPECT_FALSE(w.flag.IsChanged);
    // One press at the lower right and two at the lower left take the code through 0010 and 0110
    // to 0210, which the node keeps in its tag.
    w.cornerPressed(900, 900);
    w.cornerPressed(100, 900);
    w.cornerPressed(100, 900);
    EXPECT_TRUE(w.flag.IsChanged);
    EXPECT_EQ(w.tree.find(QStringLiteral("F1Nodes"))->tag, QStringLiteral("0210"));
    // Index 2 is the lower right corner. Its digit is now 1, so the line leaves along y 850 to the
    // outer edge at 1090.
    EXPECT_EQ(w.cornerLines()[2].from, QPoint(1090, 850));
    ASSERT_TRUE(w.OK_Command_Click().wrote);
    // The row is read after OK, so the four checks compare what was saved, digit by digit in code
    // order, with the corner types of the element.
    const Element& row = p.s.c().at(frame);
    EXPECT_EQ(row.corner[UpLeft].corner_typ, 0);
    EXPECT_EQ(row.corner[DownLeft].corner_typ, 2);
    EXPECT_EQ(row.corner[DownRight].corner_typ, 1);
    EXPECT_EQ(row.corner[UpRight].corner_typ, 0);
    // After a save the loaded code has to follow the edited one.
    EXPECT_EQ(w.LoadedCornerCode, QStringLiteral("0210"));
}

// Looks an item up by its exact name. A missing name is reported as a failure of its own, because
// the false returned alone would let a misspelt name pass in a list of disabled items.
bool enabled(const QList<vx::standards::MenuItemState>& items, const char* name)
{
    for (const auto& i : items)
        if (i.name == QLatin1String(name))
            return i.enabled;
    ADD_FAILURE() << "no item " << name;
    return false;
}

TEST(FrameMenus, ItemsOfTheSettingsSections)
{
    Construction c;
    c.newModule(2400, 1500, QStringLiteral("4-16-4"));
    const int32_t frame = vx::test::placeFrame(c, 1, SubFrame, QStringLiteral("F60"));
    const int32_t group = vx::test::placeWingGroup(c, frame + 1, 2, SubWingDoubleFirst, 1, QStringLiteral("W70"));
    // Both ids are offsets from the group's row as the fixture lays it out, so they depend on the
    // order in which it creates rows.
    const int32_t first = group + 1, second = group + 4;
    // Stored keys decide much of the menu: with dist_u the first wing cannot add the upper overlap
    // again, and with dist_b the second cannot add the bottom one.
    c.at(frame).Variables = QStringLiteral("Pl=2\r\nNodesOverlap=1\r\nReinfCorr=3");
    c.at(first).Variables = QStringLiteral("dist_u=4\r\nPl=1");
    c.at(second).Variables = QStringLiteral("dist_b=4");
    PropertySession p(c);

    struct Case {
        int32_t row;
        const char* section;
        // An item named in neither list is not checked. The second wing has its node overlap and
        // cleaning items disabled although it stores neither key, so stored values are not the
        // sole reason for disabling.
        std::initializer_list<const char*> disabled;
        std::initializer_list<const char*> enabledItems;
    } cases[] = {
        {frame, "D1B0", {"PMmSettingsFrameLenghtKor", "PMmSettingsFrameNodesOverlap", "PMmSettingsFrameReinfCorr"},
         {"PMmSettingsFrameCleaning", "Mnu_Frame_Bottom_Additional_corr"}},
        {first, "D1B1", {"PMmSettingsWingsUp", "PMmSettingsWingsLenghtCor", "PMmSettingsWingsHardwareSize", "Mnu_L_corr"},
         {"PMmSettingsWingsBottom", "PMmSettingsWingsNodesOverlap", "PMmSettingsWingsCleaning",
          "PMmSettingsWingsReinfCorr", "Mnu_Wing_Bottom_Additional_corr"}},
        {second, "D1B1",
         {"PMmSettingsWingsBottom", "PMmSettingsWingsLenghtCor", "PMmSettingsWingsNodesOverlap",
          "PMmSettingsWingsHardwareSize", "PMmSettingsWingsCleaning", "Mnu_L_corr"},
         {"PMmSettingsWingsUp", "PMmSettingsWingsLeft", "PMmSettingsWingsRight", "PMmSettingsWingsReinfCorr"}},
    };
    for (const Case& k : cases) {
        FrameProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Frame_Id = k.row;
        ASSERT_TRUE(w.Load_Variables());
        w.TreeView2_NodeClick(w.tree.indexOf(QString::fromLatin1(k.section)));
        QList<vx::standards::MenuItemState> items;
        EXPECT_EQ(w.TreeView2_MouseUp(Qt::LeftButton, &items), FrameProperties::Menu::None);
        EXPECT_EQ(w.TreeView2_MouseUp(Qt::MiddleButton, &items), FrameProperties::Menu::None);
        // This must succeed before the lists are checked, since the lookups need the items filled
        // in by the right-button call.
        ASSERT_EQ(w.TreeView2_MouseUp(Qt::RightButton, &items), FrameProperties::Menu::Settings);
        for (const char* name : k.disabled)
            EXPECT_FALSE(enabled(items, name)) << k.row << ' ' << name;
        for (const char* name : k.enabledItems)
            EXPECT_TRUE(enabled(items, name)) << k.row << ' ' << name;
    }
}

TEST(FrameMenus, AddingAndDeletingMarksTheWindowChanged)
{
    // The override outlives this test's objects, so it is set before any value is read and reset
    // with a null character at the end.
    vx::vb::setDecimalSeparatorOverride(u'.');
    Construction c;
    c.newModule(1200, 1500, QStringLiteral("4-16-4"));
    const int32_t frame = vx::test::placeFrame(c, 1, SubFrame, QStringLiteral("F60"));
    const int32_t wing = vx::test::placeFrame(c, frame + 1, SubWingSingle, QStringLiteral("W70"));
    c.at(wing).Variables = QStringLiteral("dist_u=4\r\nKoefHotPriem=1.2");
    PropertySession p(c);
    FrameProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Frame_Id = wing;
    ASSERT_TRUE(w.Load_Variables());

    // The hardware size gets no menu; a value node gets the delete menu.
    w.TreeView2_NodeClick(w.tree.indexOf(QStringLiteral("VarE6D1")));
    EXPECT_EQ(w.TreeView2_MouseUp(Qt::RightButton), FrameProperties::Menu::None);
    w.TreeView2_NodeClick(w.tree.indexOf(QStringLiteral("VarE1D1")));
    QString caption;
    ASSERT_EQ(w.TreeView2_MouseUp(Qt::RightButton, nullptr, &caption), FrameProperties::Menu::Delete);
    // The caption is the node's text. The fixture's language table names a text by the first three
    // letters of its form and its number, which gives Adm148 and Pro21.
    EXPECT_EQ(caption, QStringLiteral("Adm148 Pro21 = 4"));
    EXPECT_EQ(w.placement.kind, EditorKind::None) << "the editors are hidden before the menu";
    w.deleteClicked();
    EXPECT_FALSE(w.tree.find(QStringLiteral("VarE1D1")));
    EXPECT_TRUE(w.flag.IsChanged);

    w.TreeView2_NodeClick(w.tree.indexOf(QStringLiteral("D1B1")));
    EXPECT_TRUE(w.settingsItemClicked(QStringLiteral("PMmSettingsWingsNodesOverlap")));
    // The second click finds the value already in the section and reports that nothing was added.
    EXPECT_FALSE(w.settingsItemClicked(QStringLiteral("PMmSettingsWingsNodesOverlap"))) << "added once";
    EXPECT_FALSE(w.settingsItemClicked(QStringLiteral("Mnu_L_corr")));
    ASSERT_TRUE(w.settingsItemClicked(QStringLiteral("PMmSettingsWingsBottom")));
    // The added node's key keeps the value number 8 but ends in D3B1, unlike the D1 of a loaded
    // value, and it hangs under the section that was clicked.
    const PropertyNode* overlap = w.tree.find(QStringLiteral("VarE8D3B1"));
    ASSERT_TRUE(overlap);
    EXPECT_EQ(overlap->text, QStringLiteral("Adm130 = Pro35"));
    EXPECT_EQ(overlap->parentKey, QStringLiteral("D1B1"));
    // The added value is edited like a loaded one and saved.
    w.TreeView2_NodeClick(w.tree.indexOf(QStringLiteral("VarE2D3B1")));
    EXPECT_EQ(w.placement.picture, QStringLiteral("OverlapB"));
    // The edit goes to the node clicked last, so the click above decides which value becomes 6.
    w.oneLineChanged(QStringLiteral("6"));
    const SaveResult r = w.OK_Command_Click();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const QString& vars = p.s.c().at(wing).Variables;
    // A missing key reads as an empty string, so this proves that the deleted value left the
    // stored text. The factor, which was not edited, has to survive the same save.
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("dist_u"), vars), QString());
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("dist_b"), vars), QStringLiteral("6"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("NodesOverlap"), vars), QString()) << "a 0 value writes no key";
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("KoefHotPriem"), vars), QStringLiteral("1.2"));
    vx::vb::setDecimalSeparatorOverride(QChar());
}

}  // namespace
