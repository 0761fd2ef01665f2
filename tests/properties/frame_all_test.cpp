// The frame window's All, its kit, sill and net panels, and the saves of
// the net, the handle and a kit typed into a wing.

#include "property_fixtures.h"
#include "common/key_value_text.h"
#include "model/construction_fixtures.h"
#include "platform/vb/vb_number.h"
#include "properties/Propertis_Frame_form.h"
#include "properties/frame_properties.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <map>

using namespace vx::properties;
using namespace vx::model;
using vx::common::VarGet;
using vx::test::PropertySession;

namespace {

// Numbers in these tests are typed and compared as text, so the fixture pins the decimal
// separator. Without that, expectations such as "5;5;2.5;0" would depend on the locale of the
// machine running them.
class FrameAll : public ::testing::Test {
protected:
    // Must run before a window is loaded or a value typed, since both turn numbers into text or
    // back.
    void SetUp() override { vx::vb::setDecimalSeparatorOverride(u'.'); }
    // The override lives outside the fixture, so a null QChar is put back to keep the point from
    // leaking into tests that run later.
    void TearDown() override { vx::vb::setDecimalSeparatorOverride(QChar()); }
};

// Does what a click in the tree does: finds the node by its key and makes it the current one. The
// edit calls that follow, such as oneLineChanged or deleteClicked, name no node and act on the one
// clicked last, so the click has to come first. The tree must already be loaded, because the key
// is looked up in it.
int clickKey(FrameProperties& w, const char* key)
{
    const int index = w.tree.indexOf(QString::fromLatin1(key));
    w.TreeView2_NodeClick(index);
    return index;
}

// What a property window writes, without the coordinates a recalculation sets.
bool sameValues(const Element& a, const Element& b)
{
    // Leaves coordinates out on purpose: a save may recalculate the construction, and a row whose
    // coordinates moved still counts as unchanged here. A property added to the windows has to be
    // added to this list too, or a test would miss a change to it.
    bool same = a.Variables == b.Variables && a.exNodes == b.exNodes && a.accessories == b.accessories &&
                a.Operations == b.Operations && a.MachineOperations == b.MachineOperations &&
                a.Up_prof == b.Up_prof && a.Left_prof == b.Left_prof && a.Down_prof == b.Down_prof &&
                a.Right_prof == b.Right_prof;
    // Carries the earlier result along, so one differing corner, or a difference found above,
    // makes the answer false.
    for (int k = 0; k < 4; ++k)
        same = same && a.corner[k].prof == b.corner[k].prof && a.corner[k].corner_typ == b.corner[k].corner_typ;
    return same;
}

// A frame split by a mullion: a single wing on the left, a group of two on
// the right; a second frame would need a module of its own.
struct WingsModule {
    // The ids below are row numbers in this construction. The tests use them for selections and
    // for reading rows back after a save.
    Construction c;
    int32_t frame = 0, single = 0, first = 0, second = 0;
    WingsModule()
    {
        // The later coordinates rely on this size: the split at 1200 lies in the middle of the
        // 2400 width.
        c.newModule(2400, 1500, QStringLiteral("4-16-4"));
        frame = vx::test::placeFrame(c, 1, SubFrame, QStringLiteral("F60"));
        // The ids of inner fields are offsets from the row just placed: frame + 1 is the field
        // inside the frame, mullion + 1 and mullion + 2 are the two fields beside the mullion.
        // Placing another element in between, or changing the order of these calls, would make the
        // offsets point at other rows.
        const int32_t mullion = vx::test::splitCell(c, frame + 1, true, 1200, QStringLiteral("M80"));
        single = vx::test::placeFrame(c, mullion + 1, SubWingSingle, QStringLiteral("W70"));
        const int32_t group = vx::test::placeWingGroup(c, mullion + 2, 2, SubWingDoubleFirst, 1, QStringLiteral("W70"));
        // The wings of the group sit at offsets 1 and 4 from the id that placeWingGroup returns.
        // The first test asserts Braders_n 1 and 2 on them, so a changed row layout shows up
        // there.
        first = group + 1;
        second = group + 4;
    }
};

// Selects the frame and three wings, edits several values on the single wing and presses All, then
// OK. The starting values differ from row to row, so that a value passed on, a value kept and a
// value left for OK can be told apart afterwards.
TEST_F(FrameAll, AllGivesEachSelectedWingTheKeysItOwns)
{
    WingsModule m;
    // Which keys a wing takes depends on its place in the group: below, Pl reaches the first wing
    // and not the second. If the fixture numbered the wings otherwise, the expectations would test
    // the wrong rows.
    ASSERT_EQ(m.c.at(m.first).Braders_n, 1);
    ASSERT_EQ(m.c.at(m.second).Braders_n, 2);
    m.c.at(m.single).Variables = QStringLiteral(
        "StandardID=S1\r\nPl=3\r\ndist_u=4\r\nReinfCorr=2\r\nObkov=K1\r\nOpening=2\r\nHandle_Flag=1\r\n"
        "Handle_Side=1\r\nKoefHotPriem=1.2");
    m.c.at(m.first).Variables = QStringLiteral("Obkov=K7\r\nOpening=4\r\nNodesOverlap=1");
    m.c.at(m.second).Variables =
        QStringLiteral("dist_u=9\r\ndist_b=6\r\nKoefHotPriem=7\r\nObkov=K7\r\nOpening=5\r\nHandle_Side=2");
    m.c.at(m.frame).Variables = QStringLiteral("Pl=8");
    PropertySession p(m.c);
    // A copy by value, taken before the saves, because All changes the rows in place.
    const Construction::Rows before = p.s.c().rows;
    // The selection is one text with each id in brackets, for example "(2)(5)(9)(12)". The frame
    // is included to show that being selected is not enough to be changed by a wing's All.
    p.s.ctx.SelectedIds = QStringLiteral("(%1)(%2)(%3)(%4)").arg(m.frame).arg(m.single).arg(m.first).arg(m.second);

    FrameProperties w(p.ctx);
    w.Form_Load();
    // The id has to be set before Load_Variables, which fills the tree and the edit state from
    // that row.
    w.Selected_Frame_Id = m.single;
    ASSERT_TRUE(w.Load_Variables());
    clickKey(w, "VarE5D1");
    w.oneLineChanged(QStringLiteral("5"));
    clickKey(w, "VarE1D1");
    // The menu offered depends on the node clicked just before. The assertion makes sure that
    // deleteClicked acts on a node that can be deleted, here the one for dist_u.
    ASSERT_EQ(w.TreeView2_MouseUp(Qt::RightButton), FrameProperties::Menu::Delete);
    w.deleteClicked();
    clickKey(w, "B1");
    w.oneLineChanged(QStringLiteral("W80"));
    clickKey(w, "VarEobkov");
    w.oneLineChanged(QStringLiteral("K2"));
    clickKey(w, "VarHandle_Flag");
    // Pressing the sketch chooses the side of the handle. This point gives side 2, where the
    // stored value was 1, so the save has a real change to pass on.
    w.handlePressed(1000, 1600);  // the bottom band
    ASSERT_EQ(w.HandleSide, 2);

    const SaveResult r = w.ApplySelected_Click();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.wrote);
    // Several rows are written, yet one undo must take the whole All back.
    EXPECT_EQ(p.undoPos(), 1) << "All over seven wing kinds is one undo step";

    // Three outcomes are mixed here. Pl=5 and ReinfCorr=2 are passed on, though the second wing
    // gets no Pl. The kit stays K1 and dist_u stays 4 on the shown wing, because the typed kit and
    // the deletion wait for OK. Values a wing had itself, such as NodesOverlap=1 or dist_b=6,
    // survive.
    struct Expect {
        int32_t row;
        const char* key;
        const char* value;  // "" for an absent key
    } rows[] = {
        {m.single, "Pl", "5"},           {m.single, "dist_u", "4"},     {m.single, "KoefHotPriem", "1.2"},
        {m.single, "Obkov", "K1"},       {m.single, "Handle_Side", "2"}, {m.single, "StandardID", "S1"},
        {m.first, "Pl", "5"},            {m.first, "ReinfCorr", "2"},    {m.first, "NodesOverlap", "1"},
        {m.first, "Obkov", "K7"},        {m.first, "Opening", "4"},      {m.first, "Handle_Side", ""},
        {m.second, "Pl", ""},            {m.second, "dist_u", "9"},      {m.second, "dist_b", "6"},
        {m.second, "KoefHotPriem", "7"}, {m.second, "ReinfCorr", "2"},   {m.second, "Opening", "5"},
        {m.second, "Handle_Side", "2"},  {m.frame, "Pl", "8"},
    };
    // VarGet gives an empty text for a key that is not there, and Qt treats a null and an empty
    // string as equal, so "" in the table matches an absent key.
    for (const Expect& e : rows)
        EXPECT_EQ(VarGet(QString::fromLatin1(e.key), p.s.c().at(e.row).Variables), QString::fromLatin1(e.value))
            << e.row << ' ' << e.key;
    // Profiles are fields of the row and not keys in Variables, so they are checked apart. The
    // typed W80 reaches the second wing of the group as well, unlike Pl.
    for (int32_t wing : {m.single, m.first, m.second})
        EXPECT_EQ(p.s.c().at(wing).Left_prof, QStringLiteral("W80")) << wing;
    // A wing's All reaches no frame (the recalculation may move coordinates).
    EXPECT_TRUE(sameValues(p.s.c().at(m.frame), before.at(m.frame)));
    // The rows in memory and the stored ones must agree once All has returned; a save that updated
    // just one of them would fail here.
    EXPECT_TRUE(p.s.stored().rows == p.s.c().rows);

    // OK afterwards stores what All left to it, the kit and the removed
    // value, and nothing twice.
    const Construction::Rows afterAll = p.s.c().rows;
    // The same window is used without loading again, so its pending edits have to outlive All.
    const SaveResult ok = w.OK_Command_Click();
    ASSERT_TRUE(ok.ok) << ok.message.toStdString();
    EXPECT_EQ(VarGet(QStringLiteral("Obkov"), p.s.c().at(m.single).Variables), QStringLiteral("K2"));
    // The deletion takes effect on the shown wing alone: dist_u disappears there, while the second
    // wing keeps its own 9.
    EXPECT_EQ(VarGet(QStringLiteral("dist_u"), p.s.c().at(m.single).Variables), QString());
    EXPECT_EQ(VarGet(QStringLiteral("dist_u"), p.s.c().at(m.second).Variables), QStringLiteral("9"));
    EXPECT_EQ(VarGet(QStringLiteral("Pl"), p.s.c().at(m.single).Variables), QStringLiteral("5"));
    // OK belongs to the shown wing. Comparing the whole text catches a value written again or
    // added to another wing.
    EXPECT_EQ(p.s.c().at(m.first).Variables, afterAll.at(m.first).Variables);
    // All was the first undo step and OK is the second.
    EXPECT_EQ(p.undoPos(), 2);
}

// All passes no kit and no opening on: with either edited it says so, and
// the edit waits for OK; without one it says nothing.
// All passes on the values the tree shows, edited or not: a stored
// distance that is no number ("8 mm", from elsewhere) is refused by name,
// not written into the other wings as 0.
TEST_F(FrameAll, AllRefusesAShownValueThatIsNoNumber)
{
    WingsModule m;
    // The bad value is never touched in this test. It is refused because All passes on what the
    // tree shows, so a stored "8 mm" counts as much as a typed one. The refusal names that value
    // and not the "8,5" beside it.
    m.c.at(m.single).Variables = QStringLiteral("dist_u=8 mm\r\ndist_b=8,5");
    m.c.at(m.first).Variables = QStringLiteral("dist_u=9\r\ndist_b=6");
    PropertySession p(m.c);
    const Construction::Rows before = p.s.c().rows;
    p.s.ctx.SelectedIds = QStringLiteral("(%1)(%2)").arg(m.single).arg(m.first);
    FrameProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Frame_Id = m.single;
    ASSERT_TRUE(w.Load_Variables());
    clickKey(w, "B1");
    // A harmless edit that could be saved by itself. It shows that a refusal stops the complete
    // save and not just the faulty value.
    w.oneLineChanged(QStringLiteral("W80"));
    const SaveResult r = w.ApplySelected_Click();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("Pro102 8 mm"));
    // The check comes before anything is written: W80 is missing from the shown wing too, and no
    // undo step is left behind.
    EXPECT_TRUE(p.s.c().rows == before);
    EXPECT_EQ(p.undoPos(), 0);
}

// Kit and opening are not passed on by All. The save still succeeds and writes the profile, and
// its message tells the user that the hardware edit is waiting. With a profile edit alone the
// message must stay empty.
TEST_F(FrameAll, AllSaysItLeavesAHardwareEditToOk)
{
    struct Case {
        const char* name;
        const char* node;  // "" no hardware edit
    } cases[] = {{"profile only", ""}, {"kit typed", "VarEobkov"}, {"opening chosen", "VarEopen"}};
    for (const Case& k : cases) {
        WingsModule m;
        // The three wings start with the same kit and opening, so one expectation serves them all
        // in the loop below.
        for (int32_t wing : {m.single, m.first, m.second})
            m.c.at(wing).Variables = QStringLiteral("Obkov=K7\r\nOpening=4");
        PropertySession p(m.c);
        p.s.ctx.SelectedIds = QStringLiteral("(%1)(%2)(%3)").arg(m.single).arg(m.first).arg(m.second);
        FrameProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Frame_Id = m.single;
        ASSERT_TRUE(w.Load_Variables());
        clickKey(w, "B1");
        w.oneLineChanged(QStringLiteral("W80"));
        // The two hardware nodes take their input through different calls: the kit is typed as a
        // line, the opening is picked by number.
        if (QByteArray(k.node) == "VarEobkov") {
            clickKey(w, k.node);
            w.oneLineChanged(QStringLiteral("K2"));
        } else if (*k.node) {
            clickKey(w, k.node);
            w.openingChanged(2);
        }
        const SaveResult r = w.ApplySelected_Click();
        ASSERT_TRUE(r.ok) << k.name;
        EXPECT_TRUE(r.wrote) << k.name;
        // *k.node is the first character of the name, so !*k.node is true for "" alone. The
        // message must therefore be empty exactly when no hardware was edited. Here r.ok does not
        // mean that everything was stored.
        EXPECT_EQ(r.message.isEmpty(), !*k.node) << k.name << ' ' << r.message.toStdString();
        // The shown wing is in the loop as well: its own kit and opening must also still be the
        // old ones after All.
        for (int32_t wing : {m.single, m.first, m.second}) {
            EXPECT_EQ(VarGet(QStringLiteral("Obkov"), p.s.c().at(wing).Variables), QStringLiteral("K7")) << k.name;
            EXPECT_EQ(VarGet(QStringLiteral("Opening"), p.s.c().at(wing).Variables), QStringLiteral("4")) << k.name;
        }
        // A second All, with the edit still waiting, says it again.
        EXPECT_EQ(w.ApplySelected_Click().message.isEmpty(), !*k.node) << k.name;
    }
}

// The edit is made on the single wing each time and just the selection changes. All follows the
// selection and not the shown wing: with "f" the first wing gets W90, while the wing being edited
// keeps its old profile.
TEST_F(FrameAll, AllOnlyReachesSelectedRowsOfTheFamily)
{
    struct Case {
        const char* selection;  // s single, f first, n second, F frame
        bool shownChanges;
        bool firstChanges;
    } cases[] = {
        {"f", false, true},
        {"s", true, false},
        {"F", false, false},
        {"", false, false},
    };
    for (const Case& k : cases) {
        WingsModule m;
        PropertySession p(m.c);
        QString selection;
        // Turns the letters of a case into the bracketed id list; "s" becomes the id of the single
        // wing in brackets. An empty selection gives an empty text.
        for (QChar ch : QString::fromLatin1(k.selection))
            selection += QStringLiteral("(%1)").arg(ch == u's' ? m.single : ch == u'f' ? m.first : m.frame);
        p.s.ctx.SelectedIds = selection;
        FrameProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Frame_Id = m.single;
        ASSERT_TRUE(w.Load_Variables());
        // B0 edits the upper profile, as B1 edits the left one in the other tests.
        clickKey(w, "B0");
        w.oneLineChanged(QStringLiteral("W90"));
        const SaveResult r = w.ApplySelected_Click();
        ASSERT_TRUE(r.ok) << k.selection;
        EXPECT_EQ(p.s.c().at(m.single).Up_prof == QLatin1String("W90"), k.shownChanges) << k.selection;
        EXPECT_EQ(p.s.c().at(m.first).Up_prof == QLatin1String("W90"), k.firstChanges) << k.selection;
        // A selection without a matching row is no error: for "F" and "" the save returns ok with
        // wrote false and adds no undo step.
        EXPECT_EQ(r.wrote, k.shownChanges || k.firstChanges) << k.selection;
        EXPECT_EQ(p.undoPos(), r.wrote ? 1 : 0) << k.selection;
    }
}

// Both parts deal with values kept in exNodes. A sill is a set of keys sharing the number 00, and
// a net's corrections are four numbers in one text, so either must be copied as a unit to stay
// consistent.
TEST_F(FrameAll, AllCopiesTheWholeFirstSillAndTheNetCorrections)
{
    {
        // A frame coupled into the left field of another: the outer frame's
        // first sill goes over whole, a selected wing keeps everything.
        Construction c;
        c.newModule(2400, 1500, QStringLiteral("4-16-4"));
        const int32_t outer = vx::test::placeFrame(c, 1, SubFrame, QStringLiteral("F60"));
        const int32_t mullion = vx::test::splitCell(c, outer + 1, true, 1200, QStringLiteral("M80"));
        const int32_t inner = vx::test::placeFrame(c, mullion + 1, SubFrame, QStringLiteral("F60"));
        const int32_t wing = vx::test::placeFrame(c, mullion + 2, SubWingSingle, QStringLiteral("W70"));
        // Two sills are stored, so that copying the first can be told from copying them all. The
        // colour in brackets is part of the name and has to arrive with it.
        c.at(outer).exNodes = QStringLiteral("Sill00=S200(Brown)\r\nSill_dist00=200\r\nSill_Direction00=1\r\n"
                                             "Sill_Show00=0\r\nSill01=S9\r\nSill_dist01=50");
        PropertySession p(c);
        p.s.ctx.SelectedIds = QStringLiteral("(%1)(%2)(%3)").arg(outer).arg(inner).arg(wing);
        // A copy and not a reference, since the row it is compared with later is changed in place.
        const Element wingBefore = p.s.c().at(wing);
        FrameProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Frame_Id = outer;
        ASSERT_TRUE(w.Load_Variables());
        // Nothing was edited before this call. The shown values alone are enough for All to write
        // to the inner frame.
        const SaveResult r = w.ApplySelected_Click();
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        const QString& ex = p.s.c().at(inner).exNodes;
        EXPECT_EQ(VarGet(QStringLiteral("Sill00"), ex), QStringLiteral("S200(Brown)"));
        EXPECT_EQ(VarGet(QStringLiteral("Sill_dist00"), ex), QStringLiteral("200"));
        EXPECT_EQ(VarGet(QStringLiteral("Sill_Direction00"), ex), QStringLiteral("1"));
        EXPECT_EQ(VarGet(QStringLiteral("Sill01"), ex), QString()) << "only the first sill";
        // The shown row is a frame here, so the selected wing is outside the family, just as
        // frames are outside a wing's All.
        EXPECT_TRUE(sameValues(p.s.c().at(wing), wingBefore));
        EXPECT_EQ(p.undoPos(), 1);
    }
    {
        // The first wing's net corrections go to the selected wings that
        // carry a net of their own; the net itself stays with its wing.
        WingsModule m;
        // The first net has a colour and corrections of its own, the second has different
        // corrections, and the single wing has no net. These are the three situations the checks
        // below tell apart.
        m.c.at(m.first).exNodes = QStringLiteral("Mosquito00=NET-1\r\nMosquito00AccColor=GREY\r\nMosquito00CrC=5;5;0;0");
        m.c.at(m.second).exNodes = QStringLiteral("Mosquito00=NET-2\r\nMosquito00CrC=1;1;1;1");
        PropertySession q(m.c);
        q.s.ctx.SelectedIds = QStringLiteral("(%1)(%2)(%3)").arg(m.first).arg(m.second).arg(m.single);
        FrameProperties w(q.ctx);
        w.Form_Load();
        w.Selected_Frame_Id = m.first;
        ASSERT_TRUE(w.Load_Variables());
        clickKey(w, "G2Mosquito00CrCL");
        // The comma is accepted on input and stored as a point. This node edits the third of the
        // four numbers, so 5;5;0;0 becomes 5;5;2.5;0, and the second wing's 1;1;1;1 is replaced by
        // that whole text.
        w.oneLineChanged(QStringLiteral("2,5"));
        ASSERT_TRUE(w.ApplySelected_Click().ok);
        EXPECT_EQ(VarGet(QStringLiteral("Mosquito00CrC"), q.s.c().at(m.first).exNodes), QStringLiteral("5;5;2.5;0"));
        EXPECT_EQ(VarGet(QStringLiteral("Mosquito00CrC"), q.s.c().at(m.second).exNodes), QStringLiteral("5;5;2.5;0"));
        EXPECT_EQ(VarGet(QStringLiteral("Mosquito00"), q.s.c().at(m.second).exNodes), QStringLiteral("NET-2"));
        EXPECT_EQ(q.s.c().at(m.single).exNodes, m.c.at(m.single).exNodes) << "no net: no corrections";
    }
}

// What the kit, sill and net panels show, from a small catalogue.
struct Catalogue {
    std::map<QString, QString> kits;  // Kit_Name -> Variables
    // One size cell of a kit with its colours and accessories. Both ends of the two ranges belong
    // to the cell, as the comparisons in kitCell show.
    struct Cell {
        QString kit;
        double Lmin, Lmax, Hmin, Hmax;
        QString Color, accessories;
    };
    QList<Cell> cells;
    // Code and text of each warning in the order given, so a test can also check that there was
    // none.
    QList<std::pair<int, QString>> warnings;
    // Width and height of each cell lookup, found or not. An empty list proves that the window did
    // not search.
    QList<std::pair<double, double>> searched;

    // Replaces the lookups of the context with functions over the lists above. They capture this,
    // so the Catalogue must stay alive and in place while a window may call them. The lists can
    // still be filled after wiring, since they are read at the time of the call.
    void wire(PropertyContext& ctx)
    {
        // Walks the map instead of using find, because the map orders its keys by case and kit
        // names have to match without regard to it. An unknown name returns the KitInfo as it was
        // constructed.
        ctx.kitInfo = [this](const QString& name) {
            PropertyContext::KitInfo k;
            for (const auto& [n, vars] : kits)
                if (n.compare(name, Qt::CaseInsensitive) == 0) {
                    k.found = true;
                    k.Variables = vars;
                }
            return k;
        };
        // The size is recorded before the search, so a lookup that finds no cell is counted too.
        // The first cell that fits wins.
        ctx.kitCell = [this](const QString& name, double L, double H) {
            searched.append({L, H});
            PropertyContext::KitCell k;
            for (const Cell& c : cells)
                if (c.kit.compare(name, Qt::CaseInsensitive) == 0 && c.Lmin <= L && c.Lmax >= L && c.Hmin <= H &&
                    c.Hmax >= H)
                    return PropertyContext::KitCell{true, c.Lmin, c.Lmax, c.Hmin, c.Hmax, c.Color, c.accessories};
            return k;
        };
        // Makes a lookup that knows a single id. The inner function copies the pointers, which is
        // sound after wire returns because the arguments are string literals. The id is compared
        // exactly, so "S200(Brown)" would not be found: the window has to ask without the colour.
        auto item = [](const char* id, const char* name, const char* acc) {
            return [=](const QString& asked) {
                PropertyContext::BlindInfo b;
                if (asked == QLatin1String(id))
                    b = {true, QString::fromLatin1(name), QString::fromLatin1(acc)};
                return b;
            };
        };
        ctx.sillInfo = item("S200", "Sill 200", "sill acc");
        ctx.mosquitoInfo = item("NET-1", "Roll net", "net acc");
        ctx.warn = [this](int code, const QString& text, const QString&) { warnings.append({code, text}); };
    }
};

// One click on the kit node per case, with a fresh construction and catalogue, so warnings and
// lookups of one case cannot show up in another. The cases cover the rounding of the width, the
// limits of the cell, the source of the colours and the part of a composite kit that serves the
// wing.
TEST_F(FrameAll, KitPanel)
{
    struct Case {
        const char* name;
        const char* kit;        // the wing's Obkov
        int brother;            // Braders_n of the shown wing
        double width;           // the wing's width (height 900)
        const char* range;      // F_Diapazon
        bool colours, access;   // Hardware_Color and F_Access shown
        int warning;            // code, 0 none
        // The expected width is the rounded one: 1250.4 is looked up as 1250 and 1251.5 as 1252. A
        // width of 1600 still fits the cell, 1601 does not and gives warning 1003. -1 means no
        // lookup may happen, as for an unknown kit, which is reported with 1005 instead.
        double searchedL;       // the width looked up, -1 none
    } cases[] = {
        {"fits, price colours", "KP(Brown)", 1, 1250.4, "L1200-1600 x H800-1000", true, false, 0, 1250},
        {"upper bound included", "KP", 1, 1600, "L1200-1600 x H800-1000", true, false, 0, 1600},
        {"beyond the cell", "KP", 1, 1601, "", false, false, 1003, 1601},
        {"halves to even", "KP", 1, 1251.5, "L1200-1600 x H800-1000", true, false, 0, 1252},
        {"accessory colours", "KA", 1, 1300, "L1000-2000 x H0-2000", true, true, 0, 1300},
        {"no such kit", "KX", 1, 1300, "", false, false, 1005, -1},
        {"composite, second wing", "KC", 2, 1300, "KA\r\nL1000-2000 x H0-2000", false, true, 0, 1300},
        {"plain kit, second wing", "KP", 2, 1300, "", false, false, 0, -1},
    };
    for (const Case& k : cases) {
        WingsModule m;
        const int32_t wing = k.brother == 1 ? m.first : m.second;
        Element& e = m.c.at(wing);
        // The wing's size is the difference of these coordinates. They are set by hand, so the
        // width can be a fraction; the height of 900 lies inside both cells of the catalogue.
        e.Real_x_up = 0;
        e.Real_x_down = k.width;
        e.Real_y_up = 0;
        e.Real_y_down = 900;
        e.Variables = QStringLiteral("Obkov=") + QString::fromLatin1(k.kit);
        PropertySession p(m.c);
        Catalogue cat;
        // KC is composite and lists KP;KA, one part per wing, so the second wing is served by KA
        // and the panel puts that name above the range. Use_price_flag=0 on KA makes the colours
        // come from its accessories and shows those too.
        cat.kits = {{QStringLiteral("KP"), QString()},
                    {QStringLiteral("KA"), QStringLiteral("Use_price_flag=0")},
                    {QStringLiteral("KC"), QStringLiteral("Composite_Flag=1\r\nPrimitive_List=KP;KA")}};
        cat.cells = {{QStringLiteral("KP"), 1200, 1600, 800, 1000, QStringLiteral("Brown=1\r\nWhite=0"), QStringLiteral("acc P")},
                     {QStringLiteral("KA"), 1000, 2000, 0, 2000, QString(), QStringLiteral("COLOR = Gold\r\nA1 = 2")}};
        cat.wire(p.ctx);
        FrameProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Frame_Id = wing;
        ASSERT_TRUE(w.Load_Variables()) << k.name;
        clickKey(w, "VarEobkov");
        EXPECT_TRUE(w.panels.kitShown) << k.name;
        EXPECT_EQ(w.panels.F_Diapazon, QString::fromLatin1(k.range)) << k.name;
        EXPECT_EQ(w.panels.colourShown, k.colours) << k.name;
        EXPECT_EQ(w.panels.accessShown, k.access) << k.name;
        // With several warnings the first one counts; 0 stands for none.
        EXPECT_EQ(cat.warnings.isEmpty() ? 0 : cat.warnings.first().first, k.warning) << k.name;
        if (k.searchedL < 0) {
            EXPECT_TRUE(cat.searched.isEmpty()) << k.name;
        } else {
            // One click must lead to exactly one lookup.
            ASSERT_EQ(cat.searched.size(), 1) << k.name;
            EXPECT_EQ(cat.searched.first().first, k.searchedL) << k.name;
        }
        if (QLatin1String(k.name) == QLatin1String("fits, price colours")) {
            // White=0 in the cell's colour text is left out, so Brown remains after the entry
            // Eva18, which heads the list in both colour cases. The selected text comes from the
            // brackets in "KP(Brown)".
            EXPECT_EQ(w.panels.colours, (QStringList{QStringLiteral("Eva18"), QStringLiteral("Brown")}));
            EXPECT_EQ(w.panels.colourText, QStringLiteral("Brown"));
        }
        if (QLatin1String(k.name) == QLatin1String("accessory colours")) {
            // Here the cell has no colour text, and Gold is taken from the COLOR line of the
            // accessories.
            EXPECT_EQ(w.panels.colours, (QStringList{QStringLiteral("Eva18"), QStringLiteral("Gold")}));
            EXPECT_EQ(w.panels.F_Access, QStringLiteral("COLOR = Gold\r\nA1 = 2"));
        }
        if (QLatin1String(k.name) == QLatin1String("plain kit, second wing"))
            EXPECT_EQ(w.placement.kind, EditorKind::None) << "the group's kit is chosen on its first wing";
        // The warning text must carry the size that was looked up, so the user can see which range
        // is missing.
        if (k.warning == 1003)
            EXPECT_TRUE(cat.warnings.first().second.contains(QStringLiteral("L= 1601 H= 900")));
    }
}

// The kit's size range and the kit serving a wing of a composite kit show
// whole in the Wing window: each line in the panel's width, both lines in
// the label's height.
TEST_F(FrameAll, TheKitRangeShowsWholeInTheWindow)
{
    // The plain kit gives a label of one line. The composite one gives two, with a long kit name
    // first, which tests both the width and the height of the label.
    const struct {
        const char* name;
        int brother;
    } cases[] = {{"plain kit", 1}, {"composite kit, second wing", 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        WingsModule m;
        const int32_t wing = k.brother == 1 ? m.first : m.second;
        Element& e = m.c.at(wing);
        e.Real_x_up = 0;
        // 1273 x 1437 lies inside the 800-1300 x 1200-2400 of both cells; outside them there would
        // be no range text to measure.
        e.Real_x_down = 1273;
        e.Real_y_up = 0;
        e.Real_y_down = 1437;
        e.Variables = QStringLiteral("Obkov=") + (k.brother == 1 ? QStringLiteral("VW7021-TT") : QStringLiteral("KC"));
        PropertySession p(m.c);
        Catalogue cat;
        const QString corner = QStringLiteral("Upper left corner VW7021-TT");
        cat.kits = {{QStringLiteral("VW7021-TT"), QString()},
                    {corner, QString()},
                    {QStringLiteral("KC"), QStringLiteral("Composite_Flag=1\r\nPrimitive_List=VW7021-TT;") + corner}};
        cat.cells = {{QStringLiteral("VW7021-TT"), 800, 1300, 1200, 2400, QStringLiteral("Brown=1"), QString()},
                     {corner, 800, 1300, 1200, 2400, QStringLiteral("Brown=1"), QString()}};
        cat.wire(p.ctx);
        // The model and the form are separate objects: the form is built on the model, so the row
        // id set on the model is the one the form loads.
        FrameProperties model(p.ctx);
        model.Selected_Frame_Id = wing;
        Propertis_Frame_form w(model);
        w.Load_Variables();
        // A widget reports isVisible only when its window is shown, so the visibility check
        // further down needs this.
        w.show();
        const int index = model.tree.indexOf(QStringLiteral("VarEobkov"));
        ASSERT_GT(index, 0);
        QTreeWidgetItem* item = nullptr;
        // The model finds nodes by key, while the widget is searched by its text. The loop stops
        // at the first item with the same text.
        for (QTreeWidgetItemIterator it(w.TreeView2); *it && !item; ++it)
            if ((*it)->text(0) == model.tree.at(index).text)
                item = *it;
        ASSERT_NE(item, nullptr);
        // Emits the signal a mouse click would cause, so the form's own handler runs without
        // simulated mouse input.
        emit w.TreeView2->itemClicked(item, 0);
        // Pending layout work has to be done before sizes are read, otherwise the measurements
        // below could be those of the old layout.
        QApplication::processEvents();
        QLabel* range = w.F_Diapazon;
        ASSERT_TRUE(range->isVisible());
        const QStringList lines = range->text().split(QStringLiteral("\r\n"));
        ASSERT_TRUE(lines.first().startsWith(k.brother == 1 ? QStringLiteral("L800-1300 x H1200-2400") : corner))
            << range->text().toStdString();
        // The part of the label the panel and the window show.
        const QRect shown = QRect(range->mapTo(&w, QPoint(0, 0)), range->size()) & w.rect() &
                            QRect(w.F_obkov->mapTo(&w, QPoint(0, 0)), w.F_obkov->size());
        const QFontMetrics fm = range->fontMetrics();
        // Measured in the label's own font against the part that is really visible: text that fits
        // the label but is cut off by the panel or the window fails as well.
        for (const QString& line : lines)
            EXPECT_LE(fm.horizontalAdvance(line), shown.width()) << line.toStdString();
        // Both lines have to fit one below the other, so the line spacing is multiplied by the
        // number of lines.
        EXPECT_LE(fm.lineSpacing() * lines.size(), shown.height());
    }
}

// A colour chosen for the kit and an OK refused for another value: the
// colour list and the kit box still show the chosen colour.
TEST_F(FrameAll, RefusedOkKeepsTheChosenKitColour)
{
    // The wing gets a valid kit and a valid distance. The distance is then spoiled, so OK is
    // refused for a reason that has nothing to do with the colour.
    WingsModule m;
    Element& e = m.c.at(m.single);
    e.Real_x_up = 0;
    e.Real_x_down = 1273;
    e.Real_y_up = 0;
    e.Real_y_down = 1437;
    e.Variables = QStringLiteral("Obkov=VW7021-TT\r\ndist_u=8");
    PropertySession p(m.c);
    Catalogue cat;
    cat.kits = {{QStringLiteral("VW7021-TT"), QString()}};
    // Both colours have a value other than 0, so both are offered and Grey can be chosen.
    cat.cells = {{QStringLiteral("VW7021-TT"), 800, 1300, 1200, 2400, QStringLiteral("Brown=1\r\nGrey=2"), QString()}};
    cat.wire(p.ctx);
    FrameProperties model(p.ctx);
    model.Selected_Frame_Id = m.single;
    Propertis_Frame_form w(model);
    QStringList told;
    // Collects the messages instead of displaying them, which lets the test count the refusals.
    w.showMessage = [&](const QString& text) { told.append(text); };
    w.Load_Variables();
    // A failed ASSERT inside the lambda leaves the lambda and not the test. The steps after it
    // would still run, with the failure already recorded.
    auto clickNode = [&](const char* key) {
        const int index = model.tree.indexOf(QString::fromLatin1(key));
        ASSERT_GT(index, 0) << key;
        QTreeWidgetItem* item = nullptr;
        for (QTreeWidgetItemIterator it(w.TreeView2); *it && !item; ++it)
            if ((*it)->text(0) == model.tree.at(index).text)
                item = *it;
        ASSERT_NE(item, nullptr) << key;
        emit w.TreeView2->itemClicked(item, 0);
    };
    clickNode("VarE1D1");
    w.TxtCorValSm->setText(QStringLiteral("8,5x"));
    // In Qt setText does not emit textEdited, which stands for typing by the user. The form learns
    // of the edit through this extra signal.
    emit w.TxtCorValSm->textEdited(QStringLiteral("8,5x"));
    clickNode("VarEobkov");
    const int grey = w.Hardware_Color->findText(QStringLiteral("Grey"));
    // findText returns -1 for a missing entry. Index 0 is ruled out too, since the first entry is
    // not one of the kit's colours.
    ASSERT_GT(grey, 0);
    w.Hardware_Color->setCurrentIndex(grey);
    // As with the text box, setCurrentIndex does not emit activated, which Qt sends for a choice
    // by the user.
    emit w.Hardware_Color->activated(grey);
    // The chosen colour is written behind the kit name in the box. Checking this before OK makes
    // sure the later comparison tests the refusal and not the choice.
    ASSERT_EQ(w.TxtCorValSm->text(), QStringLiteral("VW7021-TT(Grey)"));
    w.OK_Command->click();
    // Exactly one message shows that OK was refused, here for "8,5x", which is no number.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(w.TxtCorValSm->text(), QStringLiteral("VW7021-TT(Grey)"));
    EXPECT_EQ(w.Hardware_Color->currentText(), QStringLiteral("Grey"));
}

// Goes through one window several times, changing the shown row and loading again: the frame with
// its sills, then the first wing with the net, then the second wing.
TEST_F(FrameAll, SillAndNetPanelsAndTheirSaves)
{
    WingsModule m;
    // The first sill is in the catalogue, the second is not. The first has a colour in brackets
    // that must be taken off before the lookup, or its name would not be found.
    m.c.at(m.frame).exNodes = QStringLiteral("Sill00=S200(Brown)\r\nSill_dist00=200\r\nSill01=S9");
    // Mosquito00Max holds the id of the last wing the net covers, so the value has to be built
    // from the fixture's row number.
    m.c.at(m.first).exNodes = QStringLiteral("Mosquito00=NET-1\r\nMosquito00AccColor=GREY\r\nMosquito00Max=") +
                              QString::number(m.second) + QStringLiteral("\r\nMosquito00CrC=5;5;0;0");
    PropertySession p(m.c);
    Catalogue cat;
    cat.wire(p.ctx);
    FrameProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Frame_Id = m.frame;
    ASSERT_TRUE(w.Load_Variables());
    struct Panel {
        const char* key;
        const char* name;
        const char* accessories;
    } sills[] = {{"G1Sill00", "Sill 200", "sill acc"}, {"G1Sill01", "", ""}};
    for (const Panel& s : sills) {
        clickKey(w, s.key);
        // The panel appears for both sills, with name and accessories left empty when the
        // catalogue has no entry.
        EXPECT_TRUE(w.placement.locked) << s.key;
        EXPECT_TRUE(w.panels.addOnShown) << s.key;
        EXPECT_EQ(w.panels.LabelSillName, QString::fromLatin1(s.name)) << s.key;
        EXPECT_EQ(w.panels.TextAddAcc, QString::fromLatin1(s.accessories)) << s.key;
        EXPECT_TRUE(cat.warnings.isEmpty()) << "a sill not in the catalogue is no warning";
    }

    // The first wing carries the net over the group: a typed net keeps the
    // group's range and corrections, a typed correction is stored whole.
    w.Selected_Frame_Id = m.first;
    ASSERT_TRUE(w.Load_Variables());
    clickKey(w, "G2Mosquito00");
    // Name and colour are two keys in storage and one text in the editor. Typing "NET-9(Brown)"
    // goes the other way and is split into Mosquito00 and Mosquito00AccColor.
    EXPECT_EQ(w.placement.text1, QStringLiteral("NET-1(GREY)"));
    EXPECT_EQ(w.panels.LabelSillName, QStringLiteral("Roll net"));
    w.oneLineChanged(QStringLiteral("NET-9(Brown)"));
    clickKey(w, "G2Mosquito00CrCBo");
    // This node edits the second of the four corrections, so 5;5;0;0 becomes 5;7.5;0;0. The net
    // and the correction are edited before the same OK, and neither may undo the other.
    w.oneLineChanged(QStringLiteral("7.5"));
    SaveResult r = w.OK_Command_Click();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const QString& ex = p.s.c().at(m.first).exNodes;
    EXPECT_EQ(VarGet(QStringLiteral("Mosquito00"), ex), QStringLiteral("NET-9"));
    EXPECT_EQ(VarGet(QStringLiteral("Mosquito00AccColor"), ex), QStringLiteral("Brown"));
    EXPECT_EQ(VarGet(QStringLiteral("Mosquito00Max"), ex), QString::number(m.second));
    EXPECT_EQ(VarGet(QStringLiteral("Mosquito00CrC"), ex), QStringLiteral("5;7.5;0;0"));

    // A correction that is no number is refused; nothing moves.
    ASSERT_TRUE(w.Load_Variables());
    clickKey(w, "G2Mosquito00CrCUp");
    w.oneLineChanged(QStringLiteral("5mm"));
    // Taken after the typing and just before OK, so the comparison covers the save alone.
    const Construction::Rows before = p.s.c().rows;
    r = w.OK_Command_Click();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("Pro102 5mm"));
    EXPECT_TRUE(p.s.c().rows == before);

    // The second wing shows the group's net without an editor.
    w.Selected_Frame_Id = m.second;
    ASSERT_TRUE(w.Load_Variables());
    clickKey(w, "G2Mosquito00");
    // The net is stored on the first wing and edited there. The second wing lies in its range and
    // shows it, without a place to type.
    EXPECT_EQ(w.placement.kind, EditorKind::None);
}

// Checks the three inputs of the sketch together with what OK stores. The wing is 1200 x 1500, so
// a typed position of 300 is accepted, while 1600 is beyond either side length. A refused position
// leaves the stored side at 3.
TEST_F(FrameAll, HandleSketchSaves)
{
    struct Case {
        const char* name;
        int pressX, pressY;  // -1: no press
        // Clearing the box allows a position of its own: the accepted case stores Handle_Poss=300
        // together with Handle_Edit=1.
        int center;          // -1 untouched, else the box's new state
        const char* typed;   // position typed, "" none
        bool ok;
        const char* side, *poss, *edit;  // stored afterwards
    } cases[] = {
        {"bottom band", 1000, 1600, -1, "", true, "2", "", ""},
        {"left band, cleared, typed", 600, 900, 0, "300", true, "1", "300", "1"},
        {"typed beyond the side", -1, -1, 0, "1600", false, "3", "", ""},
        {"typed below 0", -1, -1, 0, "-1", false, "3", "", ""},
        {"typed no number", -1, -1, 0, "abc", false, "3", "", ""},
        {"press in the corner square", 600, 300, -1, "", true, "3", "", ""},
    };
    for (const Case& k : cases) {
        WingsModule m;
        Element& e = m.c.at(m.single);
        e.Real_x_up = 0;
        e.Real_x_down = 1200;
        e.Real_y_up = 0;
        e.Real_y_down = 1500;
        e.Variables = QStringLiteral("Handle_Flag=1\r\nHandle_Side=3");
        PropertySession p(m.c);
        FrameProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Frame_Id = m.single;
        ASSERT_TRUE(w.Load_Variables()) << k.name;
        // The row has no Handle_Edit, and the window takes that as a handle in the centre.
        EXPECT_TRUE(w.HandleCenter) << k.name;
        clickKey(w, "VarHandle_Flag");
        EXPECT_EQ(w.placement.kind, EditorKind::HandleSketch) << k.name;
        // The order is that of a user: choose the side, clear the centre box, then type the
        // position. A press in the corner square belongs to no band, so side 3 stays.
        if (k.pressX >= 0)
            w.handlePressed(k.pressX, k.pressY);
        if (k.center >= 0)
            w.handleCenterClicked(k.center == 1);
        if (*k.typed)
            w.handlePossChanged(QString::fromLatin1(k.typed));
        const SaveResult r = w.OK_Command_Click();
        EXPECT_EQ(r.ok, k.ok) << k.name << ' ' << r.message.toStdString();
        const QString& vars = p.s.c().at(m.single).Variables;
        EXPECT_EQ(VarGet(QStringLiteral("Handle_Side"), vars), QString::fromLatin1(k.side)) << k.name;
        EXPECT_EQ(VarGet(QStringLiteral("Handle_Poss"), vars), QString::fromLatin1(k.poss)) << k.name;
        EXPECT_EQ(VarGet(QStringLiteral("Handle_Edit"), vars), QString::fromLatin1(k.edit)) << k.name;
        // An undo step may exist only when something was written, so the count follows r.wrote for
        // refused and accepted cases alike.
        EXPECT_EQ(p.undoPos(), r.wrote ? 1 : 0) << k.name;
        if (!k.ok)
            EXPECT_FALSE(r.message.isEmpty()) << k.name;
    }
}

// A small kit catalogue for the commands a save runs after a kit edit.
class Kits : public AddOnCatalogue {
public:
    // The key is the name a kit is looked up by. Being a sorted map, it also fixes the order in
    // which kitFamily returns rows: K416 before K42.
    std::map<QString, KitRow> kits;
    // Ignores case and returns an empty optional for an unknown name.
    std::optional<KitRow> kit(const QString& name) override
    {
        for (const auto& [k, row] : kits)
            if (k.compare(name, Qt::CaseInsensitive) == 0)
                return row;
        return std::nullopt;
    }
    // Gathers the rows whose Name matches, without regard to case. The result is empty when there
    // is none.
    QList<KitRow> kitFamily(const QString& family) override
    {
        QList<KitRow> out;
        for (const auto& [k, row] : kits)
            if (row.Name.compare(family, Qt::CaseInsensitive) == 0)
                out.append(row);
        return out;
    }
    // The catalogue knows no nets or blinds; these two are here because the interface asks for
    // them.
    std::optional<QString> mosquitoVariables(const QString&) override { return std::nullopt; }
    std::optional<QString> blindVariables(const QString&) override { return std::nullopt; }
};

// A group shares one kit, and the kit fixes the opening of each wing. The test checks both
// directions: a typed kit changes the second wing's opening, and an opening chosen there changes
// the kit of both wings if a kit of the family has that pair.
TEST_F(FrameAll, KitEditAndChosenOpeningChooseTheGroupsKit)
{
    Kits kits;
    // Writes a kit for two wings. OpeningString lists the openings in wing order, so "4;2" means 4
    // for the first wing and 2 for the second.
    auto kit = [&](const char* name, const char* openings, int side) {
        kits.kits[QString::fromLatin1(name)] = {
            QString::fromLatin1(name), QStringLiteral("F"),
            QStringLiteral("WngsCount=2\r\nOpeningString=%1\r\nComposite_Flag=0\r\nHandle_Flag=1\r\nHandle_Side=%2")
                .arg(QString::fromLatin1(openings))
                .arg(side)};
    };
    // The two kits agree on the first wing and differ on the second, so the second wing's opening
    // decides between them.
    kit("K42", "4;2", 3);
    kit("K416", "4;16", 1);
    struct Case {
        const char* name;
        const char* typedKit;  // "" none
        int opening;           // chosen on the first wing, 0 none
        int autoChange;
        const char* firstKit, *secondKit;
        const char* secondOpening;
        int notice;
    } cases[] = {
        {"kit typed", "K416", 0, 0, "K416", "K416", "16", 0},
        {"opening chosen, auto on", "", 0, 1, "K42", "K42", "2", 0},
        {"opening no kit of the family has", "", 3, 1, "K42", "K42", "3", 901},
        {"opening chosen on the second wing", "", 16, 1, "K416", "K416", "16", 5003},
        {"opening chosen, auto off", "", 16, 0, "K42", "K42", "16", 0},
    };
    for (const Case& k : cases) {
        WingsModule m;
        // Both wings start in agreement with K42. Choosing 16 on the second wing gives the pair
        // 4;16, which K416 has; choosing 3 gives 4;3, which neither kit has, so K42 stays and
        // notice 901 is given.
        for (int32_t wing : {m.first, m.second})
            m.c.at(wing).Variables = QStringLiteral("Obkov=K42\r\nOpening=%1").arg(wing == m.first ? 4 : 2);
        PropertySession p(m.c);
        HardwareSettings settings;
        settings.AutoChangeHardwareFlag = int16_t(k.autoChange);
        EngineLog log;
        // The setting is needed twice: the window reads it from the context and the commands from
        // their settings. Different values would test a mixture that the cases do not describe.
        p.ctx.AutoChangeHardwareFlag = int16_t(k.autoChange);
        // Builds new commands for the construction handed in at each call. The catalogue, the log
        // and the settings are captured by reference and must outlive the save.
        p.ctx.addOnCommands = [&](Construction& c) -> std::optional<AddOnCommands> {
            return AddOnCommands(c, kits, log, settings);
        };
        QList<int> codes;
        QStringList elements;
        p.ctx.warn = [&](int code, const QString&, const QString& element) {
            codes.append(code);
            elements.append(element);
        };
        FrameProperties w(p.ctx);
        w.Form_Load();
        // The cases with an opening work on the second wing, the others on the first.
        const int32_t shown = k.opening ? m.second : m.first;
        w.Selected_Frame_Id = shown;
        ASSERT_TRUE(w.Load_Variables());
        EXPECT_EQ(w.ChosenOpening, -1) << k.name;
        if (*k.typedKit) {
            clickKey(w, "VarEobkov");
            w.oneLineChanged(QString::fromLatin1(k.typedKit));
        } else {
            clickKey(w, "VarEopen");
            w.openingChanged(k.opening ? k.opening : 4);
            // The choice is remembered just when the automatic change is on. With it off, -1
            // stays, and OK stores the opening without looking for another kit.
            EXPECT_EQ(w.ChosenOpening, k.autoChange == 1 ? (k.opening ? k.opening : 4) : -1) << k.name;
        }
        const SaveResult r = w.OK_Command_Click();
        ASSERT_TRUE(r.ok) << k.name << ' ' << r.message.toStdString();
        EXPECT_EQ(VarGet(QStringLiteral("Obkov"), p.s.c().at(m.first).Variables), QString::fromLatin1(k.firstKit))
            << k.name;
        // The kit must be the same on both wings afterwards, whichever wing was edited.
        EXPECT_EQ(VarGet(QStringLiteral("Obkov"), p.s.c().at(m.second).Variables), QString::fromLatin1(k.secondKit))
            << k.name;
        EXPECT_EQ(VarGet(QStringLiteral("Opening"), p.s.c().at(m.second).Variables),
                  QString::fromLatin1(k.secondOpening))
            << k.name;
        EXPECT_EQ(codes.contains(5003), k.notice == 5003) << k.name;
        EXPECT_EQ(codes.contains(901), k.notice == 901) << k.name;
        // The kit notices name the wing they were given for.
        for (int i = 0; i < codes.size(); ++i)
            if (codes[i] == 5003 || codes[i] == 901) {
                EXPECT_EQ(elements[i], QString::number(shown)) << k.name;
            }
        // Changing the kit may touch both wings and their openings, but must still be a single
        // undo step.
        EXPECT_LE(p.undoPos(), 1) << k.name;
        // A new load forgets the opening chosen.
        ASSERT_TRUE(w.Load_Variables());
        EXPECT_EQ(w.ChosenOpening, -1) << k.name;
    }
}

TEST_F(FrameAll, CutListOfTheOutlineNode)
{
    using vx::geometry::FrameDims;
    // The first part fills the dimensions by hand and needs no window, so the format of the text
    // is tested apart from the geometry.
    FrameDims dims;
    dims.valid = true;
    auto& left = dims.piece[vx::geometry::PieceLeft];
    // A straight piece is listed with its length and two cut angles. 1200.4 becomes 1200 and 44.5
    // becomes 44, the even neighbour.
    left = {true, QStringLiteral("line"), QStringLiteral("F60"), 1200.4, 0, 45, 44.5};
    auto& corner = dims.piece[vx::geometry::PieceUpRight];
    // For an arc the angle and the radius follow the length, in place of the two cut angles.
    corner.Present = true;
    corner.Command = QStringLiteral("arc");
    corner.Cut_Length = 480;
    corner.Arc_Angle = 90;
    corner.Radius = 300;
    auto& down = dims.piece[vx::geometry::PieceDown];
    // "Line" with a capital is not taken for a straight piece: the expected text gives 30 degrees
    // and R=0 and leaves out the two 90 degree cuts. The comparison thus depends on case.
    down = {true, QStringLiteral("Line"), QString(), 900, 0, 90, 90, 0, 30};
    // The names stand in the order of the pieces. The list follows that order and skips pieces
    // that are not present, which is why left, down and ur come out in this sequence.
    const QStringList names = {"ul", "left", "dl", "down", "dr", "right", "ur", "up"};
    const QString deg = QString(QChar(0x00B0));
    EXPECT_EQ(frameCutList(dims, names, u'.'), QStringLiteral("left: 1200 mm; 45") + deg + QStringLiteral("; 44") +
                                                   deg + QStringLiteral("\r\ndown: 900 mm; 30") + deg +
                                                   QStringLiteral("; R=0 mm\r\nur: 480 mm; 90") + deg +
                                                   QStringLiteral("; R=300 mm\r\n"));
    // The pieces are still filled, so the empty result depends on this flag alone.
    dims.valid = false;
    EXPECT_EQ(frameCutList(dims, names, u'.'), QString()) << "no stale lengths";

    // The window's outline node shows the list of the stored row.
    PropertySession p(vx::test::twoWingWindowWithMullion());
    // The profiles have to be known before the recalculation, which computes the cut lengths from
    // them.
    vx::test::addWindowProfiles(p.s.geo.profiles);
    p.s.session->recalculate();
    p.ctx.geometry = &p.s.geo.ctx;
    FrameProperties w(p.ctx);
    w.Form_Load();
    // The row number comes from the fixture used for this session and not from WingsModule.
    w.Selected_Frame_Id = 8;
    ASSERT_TRUE(w.Load_Variables());
    clickKey(w, "A3");
    EXPECT_EQ(w.placement.kind, EditorKind::ReadOnlyList);
    EXPECT_EQ(w.placement.text1, w.AdvancedList);
    // Each line ends with a line break, so four breaks mean four pieces.
    EXPECT_EQ(w.AdvancedList.count(QStringLiteral("\r\n")), 4) << w.AdvancedList.toStdString();
    // The list begins with the second outline name, the place "left" has in the names above, so
    // the piece before it has no line.
    EXPECT_TRUE(w.AdvancedList.startsWith(p.ctx.OutlineTexts[1] + QStringLiteral(": ")));
}

}  // namespace
