/*
 * Drives the properties window of frames and wings as a user would and compares the result with
 * the element rows behind it. A test builds a construction and hands it to a PropertySession,
 * which has both the working rows and the stored ones; a FrameProperties object then works on the
 * session's ctx. The order is fixed: Form_Load, then Selected_Frame_Id, then Load_Variables to
 * build the tree, then a node click to place an editor, and only then the typed value.
 * OK_Command_Click or ApplySelected_Click saves, and the tests look at rows, undo position and the
 * rebuilt tree. Refused and failed saves are checked by comparing whole row maps, so a half-done
 * write cannot pass unseen.
 */
#include "property_fixtures.h"
#include "model/construction_fixtures.h"
#include "platform/db/write_fault.h"
#include "properties/frame_properties.h"
#include "support/demo_offer.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "geometry/frame_geometry.h"
#include "model/addon_records.h"
#include "model/model_log.h"
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>

using namespace vx::properties;
using namespace vx::model;
using vx::test::PropertySession;

namespace {

// Shared fixture that pins the decimal separator, so typed and shown numbers do not depend on the
// locale of the machine running the tests.
class FrameWindow : public ::testing::Test {
protected:
    void SetUp() override { vx::vb::setDecimalSeparatorOverride(u'.'); }
    // A null QChar lifts the override again. It also clears the comma that
    // SizeNoNeighbourTakesUpIsRefused sets, so that setting does not leak into later tests.
    void TearDown() override { vx::vb::setDecimalSeparatorOverride(QChar()); }
};

// A frame of 1000 x 1500 at (100, 0) holding one single wing.
Construction frameWithWing()
{
    Construction c;
    c.newModule(1200, 1500, QStringLiteral("4-16-4"));
    // placeFrame takes the id of the element to fill and returns the id of the frame placed there.
    // The wing goes into frame + 1, the cell that follows the frame, so the frame must be placed
    // first.
    const int32_t frame = vx::test::placeFrame(c, 1, SubFrame, QStringLiteral("F60"));
    vx::test::placeFrame(c, frame + 1, SubWingSingle, QStringLiteral("W70"));
    Element& f = c.at(frame);
    // The corners are written directly, without a recalculation: 1100 - 100 gives the width 1000
    // and 1500 - 0 the height 1500 that the window shows.
    f.Real_x_up = 100;
    f.Real_x_down = 1100;
    f.Real_y_up = 0;
    f.Real_y_down = 1500;
    return c;
}

// Returns the first id, in the order of the rows, whose type and subtype both match, or 0 when
// there is none. Callers pass the result straight to at(), so they must ask for an element the
// construction holds.
int32_t firstOf(const Construction& c, int16_t typ, int16_t subtyp)
{
    for (const auto& [id, e] : c.rows)
        if (e.Typ == typ && e.subtyp == subtyp)
            return id;
    return 0;
}

// Finds a node by key and clicks it, which also places its editor. The index is returned so that a
// caller can assert it is above 0; tree positions count from 1.
int clickNodeKey(FrameProperties& w, const char* key)
{
    const int index = w.tree.indexOf(QString::fromLatin1(key));
    w.TreeView2_NodeClick(index);
    return index;
}

// One expected node. The tag carries the value behind the shown text: the bare value for a column
// such as a profile, "name=value" for a setting kept in Variables.
struct NodeRow {
    const char* key;
    const char* parent;
    const char* text;
    const char* tag;
};

// Compares the whole tree in order, so a node that is extra, missing or moved fails as well as one
// with a wrong text or tag.
void expectTree(const PropertyTree& tree, std::initializer_list<NodeRow> rows)
{
    QStringList keys;
    for (const auto& n : tree.nodes())
        keys << n.key;
    // The count is checked first so that at() below stays within the tree. A failed ASSERT leaves
    // only this helper, not the calling test, which is also why the helper returns void; the
    // message lists the keys really found.
    ASSERT_EQ(tree.count(), int(rows.size())) << keys.join(u',').toStdString();
    int i = 1;
    for (const NodeRow& r : rows) {
        const PropertyNode& n = tree.at(i++);
        EXPECT_EQ(n.key, QString::fromLatin1(r.key));
        EXPECT_EQ(n.parentKey, QString::fromLatin1(r.parent)) << r.key;
        EXPECT_EQ(n.text, QString::fromLatin1(r.text)) << r.key;
        EXPECT_EQ(n.tag, QString::fromLatin1(r.tag)) << r.key;
    }
}

TEST_F(FrameWindow, TreeOfAFrameWithSillsAndCorners)
{
    Construction c = frameWithWing();
    const int32_t id = firstOf(c, TypFrame, SubFrame);
    Element& f = c.at(id);
    f.Real_x_down = 1350.26;  // width 1250.26 shows as 1250.3
    f.Variables = QStringLiteral("StandardID=S1\r\nPl=0\r\nNodesOverlap=1\r\nReinforcement=R20\r\nKoefHotPriem=1.2");
    f.accessories = QStringLiteral("ACC");
    f.Operations = QStringLiteral("OP");
    // The corner code is read round the frame as up-left, down-left, down-right, up-right: the
    // types 0, 2, 1, 0 set here give the "0210" expected below.
    f.corner[UpLeft].corner_typ = 0;
    f.corner[DownLeft].corner_typ = 2;
    f.corner[DownRight].corner_typ = 1;
    f.corner[UpRight].corner_typ = 0;
    // Only this corner has a command and a profile of its own, so B7 is the one corner profile
    // node in the expected tree.
    f.corner[DownRight].command = 1;
    f.corner[DownRight].prof = QStringLiteral("C40");
    // Sill02 is left out on purpose: Sill03 must still be listed, under its own index.
    f.exNodes = QStringLiteral("Sill00=S-200(Brown)\r\nSill01=S-100\r\nSill03=S-9");
    PropertySession p(c);
    FrameProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Frame_Id = id;
    ASSERT_TRUE(w.Load_Variables());
    // StandardID and KoefHotPriem are stored in Variables but have no node here. B3 standing
    // before B2 is the expected order and not a slip, as the comparison goes by position.
    expectTree(w.tree, {
        {"A1", "", "L = 1250.3", "1250.3"},
        {"A2", "", "H = 1500", "1500"},
        {"NP0", "", "Pro41", ""},
        {"B0", "NP0", "Pro6 = F60", "F60"},
        {"B1", "NP0", "Pro7 = F60", "F60"},
        {"B3", "NP0", "Pro9 = F60", "F60"},
        {"B2", "NP0", "Pro8 = F60", "F60"},
        {"B7", "NP0", "Pro40 = C40", "C40"},
        {"VarEReinforcement", "", "Pro70 = R20", "Reinforcement=R20"},
        {"VarEReinforcementColor", "", "Pro72 = ", "ReinforcementColor="},
        {"C1", "", "Pro10 =... ", "ACC\x0bOP"},
        {"D1B0", "", "Pro3", ""},
        {"VarE5D1", "D1B0", "Pro29 = 0", "Pl=0"},  // "0" is built, blank is not
        {"VarE8D1", "D1B0", "Pro34 = Pro36", "NodesOverlap=1"},
        {"A3", "", "Pro2 =... ", "valA"},
        {"F1Nodes", "", "Pro57 =... ", "0210"},
        {"G1Sill00", "", "Pro62 = S-200(Brown)", "S-200(Brown)"},
        {"G1Sill01", "", "Pro62 = S-100", "S-100"},
        {"G1Sill03", "", "Pro62 = S-9", "S-9"},  // a gap in stored data passed over
        {"C2", "", "Pro69 = ", ""},
    });
    EXPECT_EQ(w.LoadedCornerCode, QStringLiteral("0210"));
    EXPECT_EQ(w.CornerCode, QStringLiteral("0210"));
    EXPECT_EQ(w.LoadedStandardID, QStringLiteral("S1"));
    EXPECT_FALSE(w.FirstBrotherFlag);
    EXPECT_EQ(w.caption, QStringLiteral("Pro11 41/3/%1").arg(id));
    EXPECT_TRUE(w.saveEnabled());
}

// The sills as the window lists them, as stored and as the frame
// calculation and the pricing read them: "index=code/width" each, joined
// by blanks.
std::string joined(const QStringList& list) { return list.join(u' ').toStdString(); }

// "G1Sill" is six characters long, so mid(6) leaves the index: the node G1Sill00 with the tag
// S1(White) becomes "00=S1(White)". The tree gives no width, hence no "/width" part here.
std::string listedSills(const FrameProperties& w)
{
    QStringList out;
    for (const PropertyNode& n : w.tree.nodes())
        if (n.key.startsWith(QLatin1String("G1Sill")))
            out << n.key.mid(6) + u'=' + n.tag;
    return joined(out);
}

// Reads the text back through readSills and writes it in the same form as calculatedSills, so both
// can be held against one expected list.
std::string storedSills(const QString& exNodes)
{
    QStringList out;
    for (const SillRecord& s : readSills(exNodes))
        out << addonIndex(s.Index) + u'=' + s.Code + u'/' + vx::vb::Str(s.Dist);
    return joined(out);
}

// Goes through the geometry's own reader instead of readSills. If the two readers took the indexes
// or widths differently, one of the two comparisons after OK would fail.
std::string calculatedSills(const QString& exNodes)
{
    QList<vx::geometry::ExtRec> list;
    EngineLog log;
    vx::geometry::GetExtentionList(exNodes, 1, list, log);
    QStringList out;
    for (const vx::geometry::ExtRec& r : list)
        out << r.Ix + u'=' + r.Sill_Id + u'/' + QString::number(r.Dist);
    return joined(out);
}

// Every sill is listed, a gap in stored data passed over; a sill emptied in
// the tree is taken off with its keys and the later ones move down, so the
// window, the drawing and the pricing show the same sills afterwards.
TEST_F(FrameWindow, EverySillListedAndAnEmptiedOneClosesTheGap)
{
    struct Case {
        const char* name;
        const char* exNodes;
        QStringList listed;   // index=code when loaded
        // Node keys, not sill indexes. An empty list stands for pressing OK without an edit.
        QStringList emptied;  // the sill nodes emptied before OK
        // A later sill moves down by one for each sill taken off before it, and an older gap
        // stays. In the last case 01 is emptied, so S4 goes from 03 to 02 and not to 00. In the
        // second case 00 and 02 go, so S2 moves from 01 to 00 and keeps its width 20.
        QStringList after;    // index=code/width stored afterwards
    } cases[] = {
        {"first of two emptied",
         "Sill00=S1(White)\r\nSill_dist00=100\r\nSill_Direction00=1\r\nSill01=S2(Brown)\r\nSill_dist01=200\r\n"
         "Sill_Direction01=2\r\nSill_Show01=1",
         {"00=S1(White)", "01=S2(Brown)"}, {"G1Sill00"}, {"00=S2(Brown)/200"}},
        {"first and last of three emptied",
         "Sill00=S1\r\nSill_dist00=10\r\nSill01=S2\r\nSill_dist01=20\r\nSill02=S3\r\nSill_dist02=30",
         {"00=S1", "01=S2", "02=S3"}, {"G1Sill00", "G1Sill02"}, {"00=S2/20"}},
        {"a gap in stored data, nothing emptied",
         "Sill00=\r\nSill01=S2\r\nSill_dist01=50\r\nSill03=S4\r\nSill_dist03=70",
         {"01=S2", "03=S4"}, {}, {"01=S2/50", "03=S4/70"}},
        {"a gap in stored data, the sill after it emptied",
         "Sill01=S2\r\nSill_dist01=50\r\nSill03=S4\r\nSill_dist03=70",
         {"01=S2", "03=S4"}, {"G1Sill01"}, {"02=S4/70"}},
    };
    for (const Case& k : cases) {
        Construction c = frameWithWing();
        const int32_t id = firstOf(c, TypFrame, SubFrame);
        c.at(id).exNodes = QString::fromLatin1(k.exNodes);
        PropertySession p(c);
        FrameProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Frame_Id = id;
        ASSERT_TRUE(w.Load_Variables()) << k.name;
        EXPECT_EQ(listedSills(w), joined(k.listed)) << k.name;
        for (const QString& key : k.emptied) {
            // The sill box is locked: the node is emptied as its editor writes.
            ASSERT_GT(clickNodeKey(w, key.toLatin1().constData()), 0) << k.name << ' ' << key.toStdString();
            // The change is made through w.flag, the window's own change flag, so that the OK
            // below takes the node as edited. find() may be dereferenced because the click above
            // proved that the node exists.
            editors::writeOneLine(*w.tree.find(key), QString(), false, w.flag);
        }
        const SaveResult r = w.OK_Command_Click();
        ASSERT_TRUE(r.ok) << k.name << ' ' << r.message.toStdString();
        // Without an emptied sill there is nothing to store, even where the stored text has gaps:
        // opening and confirming the window must not tidy the data.
        EXPECT_EQ(r.wrote, !k.emptied.isEmpty()) << k.name;
        const QString& ex = p.s.c().at(id).exNodes;
        // Compared as raw text, since the readers skip an empty entry: the "Sill00=" of the third
        // case would be missed by the list comparisons if it were dropped.
        if (k.emptied.isEmpty()) {
            EXPECT_EQ(ex, QString::fromLatin1(k.exNodes)) << k.name;
        }
        EXPECT_EQ(storedSills(ex), joined(k.after)) << k.name;
        EXPECT_EQ(calculatedSills(ex), joined(k.after))
            << k.name << ": what the frame calculation and the pricing read";
        // Cuts the width off, as the tree does not list it: "00=S2(Brown)/200" becomes
        // "00=S2(Brown)". The window is not loaded again here, so this also proves that OK
        // rebuilds the tree.
        QStringList shown;
        for (const QString& s : k.after)
            shown << s.section(u'/', 0, 0);
        EXPECT_EQ(listedSills(w), joined(shown)) << k.name << ": the window after OK";
    }
}

TEST_F(FrameWindow, TreeOfWings)
{
    // A wing on its own with nothing in Variables and exNodes.
    {
        Construction c = frameWithWing();
        const int32_t id = firstOf(c, TypFrame, SubWingSingle);
        PropertySession p(c);
        FrameProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Frame_Id = id;
        ASSERT_TRUE(w.Load_Variables());
        QStringList keys;
        for (const auto& n : w.tree.nodes())
            keys << n.key;
        // With nothing stored, a wing still offers its rabbet, with the value 0, and an empty net
        // node. The settings stand under D1B1, where a frame has D1B0, and the kit and opening
        // nodes appear for wings.
        EXPECT_EQ(keys.join(u','), QStringLiteral("A1,A2,NP0,B0,B1,B3,B2,VarEReinforcement,VarEReinforcementColor,C1,"
                                                  "VarEobkov,VarEopen,D1B1,VarE6D1,A3,F1Nodes,G2Mosquito00,C2"));
        const PropertyNode* rabbet = w.tree.find(QStringLiteral("VarE6D1"));
        ASSERT_TRUE(rabbet);
        EXPECT_EQ(rabbet->text, QStringLiteral("Pro19 = Pro30"));
        EXPECT_EQ(rabbet->tag, QStringLiteral("Assembly_Use_Rabbet=0"));
        EXPECT_FALSE(w.tree.hasChildren(QStringLiteral("G2Mosquito00")));
        EXPECT_TRUE(w.FirstBrotherFlag);
        EXPECT_EQ(w.caption.left(6), QStringLiteral("Pro12 "));
    }
    // A group of two: the second wing shows none of the first wing's
    // settings, and its hardware size follows the first wing's rabbet.
    {
        Construction c = frameWithWing();
        const int32_t frame = firstOf(c, TypFrame, SubFrame);
        const int32_t oldWing = firstOf(c, TypFrame, SubWingSingle);
        // The single wing goes together with the element after it, and the cell is turned back
        // into a plain one, so that a wing group can be placed in the same spot.
        c.rows.erase(oldWing + 1);
        c.rows.erase(oldWing);
        c.at(frame + 1).subtyp = SubCellPlain;
        const int32_t brother = vx::test::placeWingGroup(c, frame + 1, 2, SubWingDoubleFirst, 1, QStringLiteral("W70"));
        // The second wing lies four ids after the first in the group that placeWingGroup builds.
        // The assertion on Braders_n catches a change in that numbering before the wrong element
        // is edited.
        const int32_t second = brother + 4;
        ASSERT_EQ(c.at(second).Braders_n, 2);
        Element& s = c.at(second);
        s.Real_x_up = 0;
        s.Real_x_down = 1000;
        s.Real_y_up = 0;
        s.Real_y_down = 1500;
        // Pl and NodesOverlap are stored in this row on purpose, to prove that the second wing
        // does not show them even when they are present. The handle and dist_u must still appear.
        s.Variables = QStringLiteral("Pl=3\r\nNodesOverlap=1\r\nHandle_Flag=1\r\nHandle_Side=2\r\ndist_u=4");
        s.exNodes = QStringLiteral("Mosquito00=M1\r\nMosquito00AccColor=White\r\nMosquito00CrC=1;2");
        PropertySession p(c);
        FrameProperties w(p.ctx);
        // Stands in for the lookup of the first wing's settings. It receives the id of the wing
        // being loaded, here the second one, and returns the Variables text of the first. It must
        // be set before Load_Variables, which calls it.
        w.GetFirstWingVariables = [&](int32_t wing) -> QString {
            EXPECT_EQ(wing, second);
            return QStringLiteral("Assembly_Use_Rabbet=1");
        };
        w.profileDimOut = [](const QString& prof) -> double { return prof == QLatin1String("W70") ? 60 : 0; };
        w.Form_Load();
        w.Selected_Frame_Id = second;
        ASSERT_TRUE(w.Load_Variables());
        EXPECT_FALSE(w.FirstBrotherFlag);
        EXPECT_EQ(w.BradersN, 2);
        EXPECT_EQ(w.HandleSide, 2);
        // With the rabbet in use the profile size of 60 comes off on both sides: 1000 - 2 * 60 =
        // 880, and for the height below 1500 - 2 * 60 = 1380.
        EXPECT_EQ(w.Hardware_L, 880);
        EXPECT_EQ(w.Hardware_H, 1380);
        EXPECT_EQ(w.tree.find(QStringLiteral("A1"))->tag, QStringLiteral("1000"));
        for (const char* absent : {"VarE5D1", "VarE7D1", "VarE6D1", "VarE8D1"})
            EXPECT_FALSE(w.tree.find(QString::fromLatin1(absent))) << absent;
        EXPECT_TRUE(w.tree.find(QStringLiteral("VarHandle_Flag")));
        EXPECT_EQ(w.tree.find(QStringLiteral("VarE1D1"))->tag, QStringLiteral("dist_u=4"));
        // The net carries its colour; a short correction text is shown as it is.
        EXPECT_EQ(w.tree.find(QStringLiteral("G2Mosquito00"))->tag, QStringLiteral("M1(White)"));
        // The corrections are stored in one text, "1;2", and spread over the four sides in the
        // order up, bottom, left, right. Bottom therefore shows 2, and left, for which the text
        // has no part, shows an empty value.
        EXPECT_EQ(w.tree.childKeys(QStringLiteral("G2Mosquito00")),
                  QStringList({"G2Mosquito00CrCUp", "G2Mosquito00CrCBo", "G2Mosquito00CrCL", "G2Mosquito00CrCR"}));
        EXPECT_EQ(w.tree.find(QStringLiteral("G2Mosquito00CrCBo"))->tag, QStringLiteral("2"));
        EXPECT_EQ(w.tree.find(QStringLiteral("G2Mosquito00CrCL"))->tag, QString());
        EXPECT_EQ(w.tree.at(w.tree.count()).key, QStringLiteral("C2"));
        // The wing's own net and its corrections are edited in the one-line box.
        // The net panel goes with the net's box only.
        for (auto [key, panel] : {std::pair{"G2Mosquito00", true}, std::pair{"G2Mosquito00CrCUp", false}}) {
            clickNodeKey(w, key);
            EXPECT_EQ(w.placement.kind, EditorKind::OneLine) << key;
            EXPECT_EQ(w.panels.addOnShown, panel) << key;
        }
    }
}

// Every frame and wing of the demo offer's modules: loaded and saved with
// OK without an edit, and with an edit typed back.
TEST_F(FrameWindow, NoEditNoChangeOverTheDemoOffer)
{
    const vx::test::DemoOffer offer = vx::test::demoOffer();
    int frames = 0, wings = 0, nets = 0, sills = 0;
    for (const auto& module : offer.modules) {
        PropertySession p(module.construction);
        // A copy of the rows, which serves two ends: it is the state that each save is compared
        // with, and the loop below can walk it while the saves work on the live rows.
        const Construction::Rows before = p.s.c().rows;
        const int pos = p.undoPos();
        for (const auto& [id, row] : before) {
            if (row.Typ != TypFrame)
                continue;
            // Among the TypFrame rows whatever is not SubFrame is counted as a wing. The four
            // counters only matter for the checks at the end of the test.
            ++(row.subtyp == SubFrame ? frames : wings);
            FrameProperties w(p.ctx);
            w.Form_Load();
            w.Selected_Frame_Id = id;
            ASSERT_TRUE(w.Load_Variables()) << id << ' ' << w.loadError().toStdString();
            // Adds 1 when the net node exists and holds a net. An empty node, as a wing without a
            // net has, does not count.
            nets += w.tree.find(QStringLiteral("G2Mosquito00")) &&
                    !w.tree.find(QStringLiteral("G2Mosquito00"))->tag.isEmpty();
            sills += w.tree.find(QStringLiteral("G1Sill00")) != nullptr;
            SaveResult r = w.OK_Command_Click();
            EXPECT_TRUE(r.ok) << id;
            EXPECT_FALSE(r.wrote) << id;
            EXPECT_TRUE(p.CurAction.isEmpty());

            // Every value node edited and typed back.
            for (int i = 1; i <= w.tree.count(); ++i) {
                w.TreeView2_NodeClick(i);
                // Locked boxes take no typing, and the other editor kinds are not driven by
                // oneLineChanged.
                if (w.placement.kind != EditorKind::OneLine || w.placement.locked)
                    continue;
                // Kept as a copy before typing, because this is the text that has to go back in.
                // The "X" may go into number fields too: the value is judged at OK, not while
                // typing.
                const QString shown = w.placement.text1;
                w.oneLineChanged(QStringLiteral("X"));
                w.oneLineChanged(shown);
            }
            // The flag tells that something was typed, not that a value differs. The save
            // therefore runs, and it has to find out by itself that nothing changed; the unchanged
            // rows and undo position below prove that it does.
            EXPECT_TRUE(w.flag.IsChanged) << id;
            r = w.OK_Command_Click();
            EXPECT_TRUE(r.ok) << id << ' ' << r.message.toStdString();
            EXPECT_TRUE(p.s.c().rows == before) << id;
            EXPECT_TRUE(p.s.stored().rows == before) << id;
            EXPECT_EQ(p.undoPos(), pos) << id;
            // No snapshot tables may be left behind by a save that turned out to have nothing to
            // store.
            EXPECT_EQ(p.s.snapshotTables(), 0) << id;

            // All on the element alone, without an edit and with edits
            // typed back, the sketches and the menus included.
            p.s.ctx.SelectedIds = QStringLiteral("(%1)").arg(id);
            // Loads again so that the first save with All starts from a tree without edits.
            ASSERT_TRUE(w.Load_Variables());
            r = w.ApplySelected_Click();
            EXPECT_TRUE(r.ok) << id << ' ' << r.message.toStdString();
            EXPECT_FALSE(r.wrote) << id;
            for (int i = 1; i <= w.tree.count(); ++i) {
                w.TreeView2_NodeClick(i);
                if (w.placement.kind == EditorKind::CornerSketch) {
                    // Three presses on the same spot have to bring the corner back to the type it
                    // started with, since the rows are expected to be unchanged after the save.
                    for (int press = 0; press < 3; ++press)
                        w.cornerPressed(100, 100);
                } else if (w.placement.kind == EditorKind::OneLine && !w.placement.locked) {
                    const QString shown = w.placement.text1;
                    w.oneLineChanged(QStringLiteral("1"));
                    w.oneLineChanged(shown);
                }
            }
            r = w.ApplySelected_Click();
            EXPECT_TRUE(r.ok) << id << ' ' << r.message.toStdString();
            EXPECT_TRUE(p.s.c().rows == before) << id;
            EXPECT_TRUE(p.s.stored().rows == before) << id;
            EXPECT_EQ(p.undoPos(), pos) << id;
            EXPECT_EQ(p.s.snapshotTables(), 0) << id;
            // Emptied so that the next element is opened and saved with OK without a selection
            // left from this one.
            p.s.ctx.SelectedIds.clear();
        }
    }
    // Without these counts the test would also pass on an offer with no frames, wings, nets or
    // sills, having checked nothing.
    EXPECT_GT(frames, 1);
    EXPECT_GT(wings, 1);
    EXPECT_GT(nets, 0);
    EXPECT_GT(sills, 0);
}

// Checks which editor a node opens, what it is filled with and which picture goes with it, all
// taken from one wing whose settings are filled in.
TEST_F(FrameWindow, EditorsPlacedByNode)
{
    Construction c = frameWithWing();
    const int32_t id = firstOf(c, TypFrame, SubWingSingle);
    c.at(id).Variables = QStringLiteral("Obkov=K123(Brown)\r\nOpening=3\r\nAssembly_Use_Rabbet=1\r\nNodesOverlap=1\r\n"
                                        "dist_u=5\r\ndist_b=6\r\ndist_l=7\r\ndist_r=8\r\nReinfCorr=2\r\n"
                                        "Bottom_Add_corr=1\r\nHandle_Flag=1");
    c.at(id).accessories = QStringLiteral("A");
    PropertySession p(c);
    FrameProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Frame_Id = id;
    ASSERT_TRUE(w.Load_Variables());
    struct Row {
        const char* key;
        EditorKind kind;
        const char* text1;
        int listIndex;
        const char* picture;
    } rows[] = {
        {"B0", EditorKind::OneLine, "W70", 0, "empty"},
        {"C1", EditorKind::TwoLists, "A", 0, "empty"},
        {"C2", EditorKind::List, "", 0, "empty"},
        {"VarEobkov", EditorKind::OneLine, "K123(Brown)", 0, "empty"},
        {"VarEopen", EditorKind::Opening, "", 3, "empty"},
        {"VarE6D1", EditorKind::Choice, "", 1, "Rabbet"},
        {"VarE8D1", EditorKind::Switch, "", 1, "empty"},
        {"VarE1D1", EditorKind::OneLine, "5", 0, "OverlapU"},
        {"VarE2D1", EditorKind::OneLine, "6", 0, "OverlapB"},
        {"VarE3D1", EditorKind::OneLine, "7", 0, "OverlapL"},
        {"VarE4D1", EditorKind::OneLine, "8", 0, "OverlapR"},
        {"VarE10D1", EditorKind::OneLine, "2", 0, "ArmCorr"},
        {"VarE13D1", EditorKind::OneLine, "1", 0, "empty"},
        {"D1B1", EditorKind::None, "", 0, "empty"},
        {"G2Mosquito00", EditorKind::None, "", 0, "empty"},
    };
    for (const Row& r : rows) {
        const int index = clickNodeKey(w, r.key);
        ASSERT_GT(index, 0) << r.key;
        EXPECT_EQ(w.placement.kind, r.kind) << r.key;
        EXPECT_EQ(w.placement.text1, QString::fromLatin1(r.text1)) << r.key;
        EXPECT_EQ(w.placement.listIndex, r.listIndex) << r.key;
        EXPECT_EQ(w.placement.picture, QString::fromLatin1(r.picture)) << r.key;
        // Every node clicked becomes the remembered one, with or without editor.
        EXPECT_EQ(w.memory.LastSelectedNod, index) << r.key;
        EXPECT_EQ(w.memory.LastSelectedNodKey, QString::fromLatin1(r.key));
    }
    // A rebuilt tree opens the editor of the node clicked last again.
    clickNodeKey(w, "VarE3D1");
    // Loading throws away the old nodes, so the selection has to be found again from what the
    // window remembered. Reopening the editor must not count as an edit, hence the check on
    // IsChanged below.
    ASSERT_TRUE(w.Load_Variables());
    EXPECT_EQ(w.tree.selectedKey(), QStringLiteral("VarE3D1"));
    EXPECT_EQ(w.placement.text1, QStringLiteral("7"));
    EXPECT_FALSE(w.flag.IsChanged);
    // So does a node after the settings, the last one included.
    clickNodeKey(w, "C2");
    ASSERT_TRUE(w.Load_Variables());
    EXPECT_EQ(w.tree.selectedKey(), QStringLiteral("C2"));
    EXPECT_EQ(w.placement.kind, EditorKind::List);
}

// Edits several nodes of different kinds before a single OK, then checks both what had to change
// and what had to stay.
TEST_F(FrameWindow, OkChangesOnlyWhatWasEdited)
{
    Construction c = frameWithWing();
    const int32_t id = firstOf(c, TypFrame, SubWingSingle);
    c.at(id).Variables = QStringLiteral("StandardID=S1\r\nPl=3\r\nKoefHotPriem=1.2\r\nNodesOverlap=1\r\ndist_u=4\r\n"
                                        "Opening=2\r\nObkov=K1");
    PropertySession p(c);
    FrameProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Frame_Id = id;
    ASSERT_TRUE(w.Load_Variables());

    struct Edit {
        const char* key;
        const char* typed;
        const char* name;      // the Variables key, or "" for a column
        const char* expected;  // "" for a removed key
    } edits[] = {
        {"VarE5D1", "5,5", "Pl", "5.5"},
        {"VarE1D1", "0", "dist_u", ""},  // "0" removes its key
        {"VarEobkov", "K2(Brown)", "Obkov", "K2(Brown)"},
    };
    // Each edit stays in its node when the next one is clicked, so one OK stores them all.
    for (const Edit& e : edits) {
        clickNodeKey(w, e.key);
        w.oneLineChanged(QString::fromLatin1(e.typed));
    }
    clickNodeKey(w, "VarE8D1");
    // Switching the setting off takes its key out of Variables, as the empty NodesOverlap below
    // shows; it is not stored as 0.
    w.choiceChanged(0);
    clickNodeKey(w, "VarEopen");
    w.openingChanged(7);
    clickNodeKey(w, "B1");
    w.oneLineChanged(QStringLiteral("W80"));
    clickNodeKey(w, "C1");
    w.listsChanged(QStringLiteral("acc"), QStringLiteral("ops"));
    const SaveResult r = w.OK_Command_Click();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.wrote);
    const Element& row = p.s.c().at(id);
    for (const Edit& e : edits)
        EXPECT_EQ(vx::common::VarGet(QString::fromLatin1(e.name), row.Variables), QString::fromLatin1(e.expected))
            << e.key;
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("NodesOverlap"), row.Variables), QString());
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Opening"), row.Variables), QStringLiteral("7"));
    // This setting has no node in the tree, so it can only survive if the save alters single keys
    // and leaves the rest of the Variables text alone.
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("KoefHotPriem"), row.Variables), QStringLiteral("1.2"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("StandardID"), row.Variables), QStringLiteral("S1"));
    // B1 was edited, which is the left profile. The upper one, shown as B0, must keep its old
    // value.
    EXPECT_EQ(row.Left_prof, QStringLiteral("W80"));
    EXPECT_EQ(row.Up_prof, QStringLiteral("W70"));
    EXPECT_EQ(row.accessories, QStringLiteral("acc"));
    EXPECT_EQ(row.Operations, QStringLiteral("ops"));
    // All the edits of one OK make a single undo step.
    EXPECT_EQ(p.undoPos(), 1);
    EXPECT_TRUE(p.s.stored().rows == p.s.c().rows);
    // The tree shows what was stored.
    EXPECT_EQ(w.tree.find(QStringLiteral("VarE1D1")), nullptr);
    EXPECT_FALSE(w.flag.IsChanged);
}

TEST_F(FrameWindow, NonNumbersAndMissingRowsAreRefused)
{
    Construction c = frameWithWing();
    const int32_t id = firstOf(c, TypFrame, SubWingSingle);
    c.at(id).Variables = QStringLiteral("Pl=3\r\ndist_u=4\r\nBottom_Add_corr=1");
    PropertySession p(c);
    // A new window for each key but one session for all three: a refused save leaves the session
    // as it was, so the next round starts from the same rows.
    for (const char* key : {"VarE5D1", "VarE1D1", "VarE13D1"}) {
        FrameProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Frame_Id = id;
        ASSERT_TRUE(w.Load_Variables());
        clickNodeKey(w, key);
        // A number followed by a letter must be refused as a whole and not read as 12. The message
        // repeats the typed text so that the user can see which entry is meant.
        w.oneLineChanged(QStringLiteral("12a"));
        const Construction::Rows before = p.s.c().rows;
        const SaveResult r = w.OK_Command_Click();
        EXPECT_FALSE(r.ok) << key;
        EXPECT_EQ(r.message, QStringLiteral("Pro102 12a")) << key;
        EXPECT_TRUE(p.s.c().rows == before) << key;
        EXPECT_EQ(p.undoPos(), 0) << key;
    }

    // No element has this id. Loading fails, saving is switched off, and OK must refuse even when
    // it is called all the same.
    FrameProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Frame_Id = 999;
    EXPECT_FALSE(w.Load_Variables());
    EXPECT_FALSE(w.saveEnabled());
    EXPECT_FALSE(w.OK_Command_Click().ok);
    // A beam is no frame.
    w.Selected_Frame_Id = firstOf(p.s.c(), TypCell, SubCellPlain);
    EXPECT_FALSE(w.Load_Variables());

    // The element removed while the window is open.
    w.Selected_Frame_Id = id;
    // The same window object loads a proper element after two failed loads.
    ASSERT_TRUE(w.Load_Variables());
    clickNodeKey(w, "B0");
    // The edit is made before the row is erased, so the save has something to write and must
    // notice that its target is gone.
    w.oneLineChanged(QStringLiteral("W90"));
    p.s.c().rows.erase(id);
    const SaveResult r = w.OK_Command_Click();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("Pro101"));
    p.s.ctx.SelectedIds = QStringLiteral("(%1)").arg(id);
    const SaveResult all = w.ApplySelected_Click();
    EXPECT_FALSE(all.ok);
    EXPECT_EQ(all.message, QStringLiteral("Pro101"));
}

// The two-wing window with a mullion: the size of its first wing, typed.
TEST_F(FrameWindow, SizeChanges)
{
    struct Case {
        const char* node;
        // Typed into a node of wing 8, which is 650 wide and 1280 high after the recalculation.
        // 600 is the one entry that is accepted.
        const char* typed;
        bool refused;
        bool moves;
    } cases[] = {
        {"A1", "600", false, true}, {"A1", "abc", true, false}, {"A1", "0", true, false},
        {"A2", "-5", true, false},  {"A1", "", true, false},
        // Too wide for the brother wing's profiles, too narrow for its own.
        {"A1", "1380", true, false}, {"A1", "40", true, false},
    };
    for (const Case& c : cases) {
        PropertySession p(vx::test::twoWingWindowWithMullion());
        vx::test::addWindowProfiles(p.s.geo.profiles);
        // The profiles must be added before this call, as the positions of the wings are worked
        // out from them.
        p.s.session->recalculate();
        // The tests that save a new size set this pointer before the window is built; the other
        // tests in this file do without it.
        p.ctx.geometry = &p.s.geo.ctx;
        const int32_t wing = 8;
        ASSERT_TRUE(p.s.c().at(wing).isWing());
        const Construction::Rows before = p.s.c().rows;
        const double width = before.at(wing).Real_x_down - before.at(wing).Real_x_up;
        FrameProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Frame_Id = wing;
        ASSERT_TRUE(w.Load_Variables());
        clickNodeKey(w, c.node);
        ASSERT_EQ(w.placement.kind, EditorKind::OneLine) << c.node;
        w.oneLineChanged(QString::fromLatin1(c.typed));
        const SaveResult r = w.OK_Command_Click();
        EXPECT_EQ(r.ok, !c.refused) << c.typed;
        const Element& e = p.s.c().at(wing);
        if (c.moves) {
            // Guards the next check: if the wing were 600 wide from the start, the test would pass
            // without a size change.
            EXPECT_NE(e.Real_x_down - e.Real_x_up, width) << c.typed;
            EXPECT_DOUBLE_EQ(e.Real_x_down - e.Real_x_up, 600) << c.typed;
            EXPECT_EQ(p.undoPos(), 1) << c.typed;
            EXPECT_TRUE(p.s.stored().rows == p.s.c().rows);
            EXPECT_EQ(w.tree.find(QStringLiteral("A1"))->text, QStringLiteral("L = 600"));
        } else {
            EXPECT_FALSE(r.message.isEmpty()) << c.typed;
            EXPECT_TRUE(p.s.c().rows == before) << c.typed;
            EXPECT_EQ(p.undoPos(), 0) << c.typed;
        }
    }
}

// A size the profiles have no room for is refused before anything moves:
// the other values edited with it are not written either, by OK or All.
TEST_F(FrameWindow, SizeWithoutRoomWritesNothing)
{
    for (bool all : {false, true}) {
        PropertySession p(vx::test::twoWingWindowWithMullion());
        vx::test::addWindowProfiles(p.s.geo.profiles);
        p.s.session->recalculate();
        p.ctx.geometry = &p.s.geo.ctx;
        const int32_t wing = 8;
        // Two wings are selected, so with All the refusal has to hold for the whole selection and
        // not only for the wing on show.
        p.s.ctx.SelectedIds = QStringLiteral("(8)(11)");
        const Construction::Rows before = p.s.c().rows;
        FrameProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Frame_Id = wing;
        ASSERT_TRUE(w.Load_Variables());
        // The profile is edited first and is valid by itself. It must be held back too when the
        // width typed after it is refused.
        clickNodeKey(w, "B0");
        w.oneLineChanged(QStringLiteral("W90"));
        clickNodeKey(w, "A1");
        w.oneLineChanged(QStringLiteral("1380"));
        const SaveResult r = all ? w.ApplySelected_Click() : w.OK_Command_Click();
        EXPECT_FALSE(r.ok) << all;
        EXPECT_EQ(r.message, QStringLiteral("Pro105 1380")) << all;
        EXPECT_TRUE(p.s.c().rows == before) << all;
        EXPECT_TRUE(p.s.stored().rows == before) << all;
        EXPECT_EQ(p.undoPos(), 0) << all;
    }
}

// A size that no neighbour takes up (the outer frame, a wing's height
// without a transom) would move nothing: OK and All say so instead of
// storing nothing without a word; a width a mullion takes up is stored,
// typed with a decimal comma.
TEST_F(FrameWindow, SizeNoNeighbourTakesUpIsRefused)
{
    vx::vb::setDecimalSeparatorOverride(u',');
    struct Case {
        int32_t id;
        const char* node;
        const char* typed;
        bool all;
        // A width of 0 marks the refused cases, as a real wing has none. In the last case 1280,04
        // equals the present height to one decimal, so it is no change of size and is accepted,
        // while 1300 for the same node is refused. The width stays 650.
        double width, height;  // after the save; 0: refused
    } cases[] = {
        {2, "A1", "2200", false, 0, 0},       {2, "A2", "1450,5", false, 0, 0},
        {2, "A1", "2200", true, 0, 0},        {8, "A2", "1300", false, 0, 0},
        {8, "A1", "600,3", false, 600.3, 1280}, {8, "A2", "1280,04", false, 650, 1280},
    };
    for (const Case& c : cases) {
        PropertySession p(vx::test::twoWingWindowWithMullion());
        vx::test::addWindowProfiles(p.s.geo.profiles);
        p.s.session->recalculate();
        p.ctx.geometry = &p.s.geo.ctx;
        p.s.ctx.SelectedIds = QStringLiteral("(%1)").arg(c.id);
        const Construction::Rows before = p.s.c().rows;
        FrameProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Frame_Id = c.id;
        ASSERT_TRUE(w.Load_Variables());
        // Edited in each case to show both outcomes: with a refused size the profile is not stored
        // either, with an accepted one it is.
        clickNodeKey(w, "B0");
        w.oneLineChanged(QStringLiteral("F90"));
        clickNodeKey(w, c.node);
        w.oneLineChanged(QString::fromLatin1(c.typed));
        const SaveResult r = c.all ? w.ApplySelected_Click() : w.OK_Command_Click();
        const Element& e = p.s.c().at(c.id);
        if (c.width == 0) {
            EXPECT_FALSE(r.ok) << c.id << ' ' << c.typed;
            // The message repeats the entry as typed, with its decimal comma.
            EXPECT_EQ(r.message, QStringLiteral("Pro107 ") + QString::fromLatin1(c.typed)) << c.id << ' ' << c.typed;
            EXPECT_TRUE(p.s.c().rows == before) << c.id << ' ' << c.typed;
            EXPECT_EQ(p.undoPos(), 0) << c.id << ' ' << c.typed;
        } else {
            EXPECT_TRUE(r.ok) << c.typed << ' ' << r.message.toStdString();
            // Rounded to one decimal like the sizes in the tree, because the stored corners may
            // differ from the typed size by less than that.
            EXPECT_DOUBLE_EQ(vx::vb::Round(e.Real_x_down - e.Real_x_up, 1), c.width) << c.typed;
            EXPECT_DOUBLE_EQ(vx::vb::Round(e.Real_y_down - e.Real_y_up, 1), c.height) << c.typed;
            EXPECT_EQ(e.Up_prof, QStringLiteral("F90")) << c.typed;
        }
    }
}

// Checks how the text of a colour file becomes the list of hardware colours, in its two forms:
// price lines "name = price" and lines that start with COLOR.
TEST_F(FrameWindow, HardwareColourList)
{
    struct Case {
        const char* text;
        // In price mode the name before "=" counts, trimmed; a line without "=" is skipped, and so
        // is White. A name that differs only in case is listed once, in its first spelling:
        // "Silver = 12" and "silver = 3" give Silver. In the other mode an empty colour or white
        // becomes the window's word, here Snow, again only once.
        bool priceMode;
        QStringList items;  // after the default colour
    } cases[] = {
        {"", true, {}},
        {"White = 0\r\nSilver = 12\r\nsilver = 3", true, {"Silver"}},
        {"Brown\r\n  Gold = 5  \r\nGOLD=1", true, {"Gold"}},
        {"COLOR = Silver\r\nCOLOR=Silver\r\nCOLOR: Bronze\r\nCOLORS = Brown", false, {"Silver", "Bronze", "= Brown"}},
        {"COLOR =\r\ncolor = \r\n12345 = 2\r\ncolors: Brown", false, {"Snow", "Brown"}},
        {"COLOR = white\r\n", false, {"Snow"}},
    };
    for (const Case& c : cases) {
        const QStringList items = FillHardwareColorList(QString::fromLatin1(c.text), c.priceMode,
                                                        QStringLiteral("(default)"), QStringLiteral("Snow"));
        EXPECT_EQ(items, QStringList{"(default)"} + c.items) << c.text;
    }
    // A window's word for white that reads white is never added.
    EXPECT_EQ(FillHardwareColorList(QStringLiteral("COLOR ="), false, QStringLiteral("d"), QStringLiteral("WHITE")),
              QStringList{"d"});
    // A line of more than 32,766 characters ends nothing: the colours after
    // it are listed too.
    const QString longLine(40000, u'x');
    EXPECT_EQ(FillHardwareColorList(longLine + QStringLiteral("\r\nSilver = 12"), true, QStringLiteral("d"),
                                    QStringLiteral("Snow")),
              (QStringList{"d", "Silver"}));
    EXPECT_EQ(FillHardwareColorList(QStringLiteral("COLOR = Bronze\r\n") + longLine + QStringLiteral("\r\nCOLOR = Brown"),
                                    false, QStringLiteral("d"), QStringLiteral("Snow")),
              (QStringList{"d", "Bronze", "Brown"}));
}

// Follows the colour from the choice list into the kit text, the node's tag and finally the stored
// row.
TEST_F(FrameWindow, HardwareColourChosenIntoTheKitNode)
{
    Construction c = frameWithWing();
    const int32_t id = firstOf(c, TypFrame, SubWingSingle);
    c.at(id).Variables = QStringLiteral("Obkov=K123(Brown)");
    PropertySession p(c);
    FrameProperties w(p.ctx);
    w.Form_Load();
    w.Selected_Frame_Id = id;
    ASSERT_TRUE(w.Load_Variables());
    clickNodeKey(w, "VarEobkov");
    // The word for the default colour is fetched from the same language texts the window uses.
    // Choosing it takes the colour off the kit: K123(Brown) becomes K123.
    const QString defaultColour = p.ctx.langText(QStringLiteral("Eval_obj_Form"), 18, QString());
    EXPECT_EQ(w.hardwareColorChosen(QStringLiteral("K123(Brown)"), defaultColour), QStringLiteral("K123"));
    EXPECT_EQ(w.tree.find(QStringLiteral("VarEobkov"))->tag, QStringLiteral("Obkov=K123"));
    EXPECT_TRUE(w.flag.IsChanged);
    // The colour is put in brackets after a kit that has none. Both choices are made before OK, so
    // only this last one is stored.
    EXPECT_EQ(w.hardwareColorChosen(QStringLiteral("K123"), QStringLiteral("Silver")), QStringLiteral("K123(Silver)"));
    ASSERT_TRUE(w.OK_Command_Click().wrote);
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Obkov"), p.s.c().at(id).Variables), QStringLiteral("K123(Silver)"));
}

// Lets the first write of a save fail, then the second, and so on, until n is higher than the
// number of writes and the save goes through. Each round builds its own session, so no round
// depends on what a failed one left behind.
TEST_F(FrameWindow, FailingWriteAtEachStepChangesNothing)
{
    for (int n = 1;; ++n) {
        // Stops the loop with a failure if the save keeps failing, instead of letting it run
        // without end.
        ASSERT_LT(n, 200);
        Construction c = frameWithWing();
        const int32_t id = firstOf(c, TypFrame, SubFrame);
        c.at(id).Variables = QStringLiteral("Pl=3");
        PropertySession p(c);
        FrameProperties w(p.ctx);
        w.Form_Load();
        w.Selected_Frame_Id = id;
        ASSERT_TRUE(w.Load_Variables());
        // One edit goes into Variables and one into a profile column, so a save that stored only
        // part of them would show in the row comparison.
        clickNodeKey(w, "VarE5D1");
        w.oneLineChanged(QStringLiteral("7"));
        clickNodeKey(w, "B0");
        w.oneLineChanged(QStringLiteral("F70"));
        const Construction::Rows before = p.s.c().rows;
        vx::db::failNthWrite(n);
        const SaveResult r = w.OK_Command_Click();
        // Switched off before any check, so that neither the checks nor the next round or test run
        // with a failure still waiting.
        vx::db::failNthWrite(0);
        if (r.ok) {
            EXPECT_TRUE(r.wrote);
            // Proves that at least one round really failed; with n still 1 no failing write would
            // have been tested.
            EXPECT_GT(n, 1);
            EXPECT_EQ(p.undoPos(), 1);
            EXPECT_EQ(p.s.c().at(id).Up_prof, QStringLiteral("F70"));
            EXPECT_EQ(vx::common::VarGet(QStringLiteral("Pl"), p.s.c().at(id).Variables), QStringLiteral("7"));
            break;
        }
        // After a failed write the working rows, the stored rows and the undo position must all be
        // as before, and no snapshot table may remain; checking only the stored side would miss a
        // window that kept the edit in memory.
        EXPECT_TRUE(p.s.c().rows == before) << n;
        EXPECT_TRUE(p.s.stored().rows == before) << n;
        EXPECT_EQ(p.undoPos(), 0) << n;
        EXPECT_EQ(p.s.snapshotTables(), 0) << n;
    }
}

}  // namespace
