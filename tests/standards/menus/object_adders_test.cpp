// The object adders on a tree that holds only the standard's node: every
// node's key, parent, text and tag in order; a second add changes nothing.
// Labels are "T<n>" with the language texts' suffix rule.

#include "menu_fixture.h"

using namespace vx::standards::menus;
using namespace vx::standards::menus::test;

namespace {

// Rows are in tree order, each parent before its children. The text is what the tree shows and the
// tag is the value kept with the node: VarE8D3B0 shows the list text T131 while its tag holds
// NodesOverlap=0.
const QList<NodeSpec> kFrame = {
    {"B0", "", "T3", ""},
    {"D0B0", "B0", "T140", "profiles"},
    {"P0D0B0", "D0B0", "T46 = ", ""},
    {"P1D0B0", "D0B0", "T45 = ", ""},
    {"P2D0B0", "D0B0", "T43 = ", ""},
    {"P3D0B0", "D0B0", "T44 = ", ""},
    {"D2B0", "B0", "T47= ", ""},
    {"D5B0", "B0", "T156 =", ""},
    {"D3B0", "B0", "T143", "variables"},
    {"VarE5D3B0", "D3B0", "T103 = 0", "Pl=0"},
    {"VarE13D3B0", "D3B0", "T175 = 0", "Bottom_Add_corr=0"},
    {"VarE7D3B0", "D3B0", "T137 = 0", "Pl_mr=0"},
    {"VarE8D3B0", "D3B0", "T130 = T131", "NodesOverlap=0"},
    {"D4B0", "B0", "T144", "0000"},
};

// Also the pattern for the seven beam kinds, which beamKind() makes by exchanging the key B20.
const QList<NodeSpec> kBeam = {
    {"B20", "", "T9", ""},
    {"D0B20", "B20", "T140", "profiles"},
    {"P0D0B20", "D0B20", "T60  = ", ""},
    {"D2B20", "B20", "T47= ", ""},
    {"D5B20", "B20", "T156 =", ""},
    {"D3B20", "B20", "T143", "variables"},
    {"VarE5D3B20", "D3B20", "T104 = 0", "Pl=0"},
    {"VarE7D3B20", "D3B20", "T139 = 0", "Pl_mr=0"},
};

const QList<NodeSpec> kCell = {
    {"B10", "", "T10", ""},
    {"D2B10", "B10", "T47= ", ""},
    {"D5B10", "B10", "T156 =", ""},
    {"D3B10", "B10", "T143", "variables"},
    {"VarE9D3B10", "D3B10", "T126 = 0", "Dist_h_gl=0"},
    {"VarE10D3B10", "D3B10", "T127 = 0", "Dist_l_gl=0"},
};

// Its top node hangs under B10, so PMcell has to run first.
const QList<NodeSpec> kCellInWing = {
    {"G11B10", "B10", "T174", ""},
    {"D2G11B10", "G11B10", "T47= ", ""},
    {"D3G11B10", "G11B10", "T143", "variables"},
    {"VarE9D3G11B10", "D3G11B10", "T126 = 0", "Dist_h_gl=0"},
    {"VarE10D3G11B10", "D3G11B10", "T127 = 0", "Dist_l_gl=0"},
};

// The single wing; "$" stands for the object key of the other members.
const QList<NodeSpec> kFirstWing = {
    {"$", "", "", ""},
    {"C0$", "$", "T1411", "Wing1"},
    {"D0C0$", "C0$", "T140", "profiles"},
    {"P0D0C0$", "D0C0$", "T46 = ", ""},
    {"P1D0C0$", "D0C0$", "T45 = ", ""},
    {"P2D0C0$", "D0C0$", "T43 = ", ""},
    {"P3D0C0$", "D0C0$", "T44 = ", ""},
    {"D1C0$", "C0$", "T142  = ", ""},
    {"D2C0$", "C0$", "T47= ", ""},
    {"D5C0$", "C0$", "T156 =", ""},
    {"D3C0$", "C0$", "T143", "variables"},
    {"VarE1D3C0$", "D3C0$", "T116 = 0", "dist_u=0"},
    {"VarE2D3C0$", "D3C0$", "T119 = 0", "dist_b=0"},
    {"VarE3D3C0$", "D3C0$", "T117 = 0", "dist_l=0"},
    {"VarE4D3C0$", "D3C0$", "T120 = 0", "dist_r=0"},
    {"VarE5D3C0$", "D3C0$", "T105 = 0", "Pl=0"},
    {"VarE6D3C0$", "D3C0$", "T100 = T128", "Assembly_Use_Rabbet=0"},
    {"VarE7D3C0$", "D3C0$", "T138 = 0", "Pl_mr=0"},
    {"VarE8D3C0$", "D3C0$", "T130 = T131", "NodesOverlap=0"},
    {"D4C0$", "C0$", "T144", "0000"},
};

// Lacks the D1 node and the settings VarE5 to VarE8 that the first wing has, which is why it adds
// only 14 rows to the 20 above.
const QList<NodeSpec> kSecondWing = {
    {"C1$", "$", "T1412", "Wing2"},
    {"D0C1$", "C1$", "T140", "profiles"},
    {"P0D0C1$", "D0C1$", "T46 = ", ""},
    {"P1D0C1$", "D0C1$", "T45 = ", ""},
    {"P2D0C1$", "D0C1$", "T43 = ", ""},
    {"P3D0C1$", "D0C1$", "T44 = ", ""},
    {"D2C1$", "C1$", "T47= ", ""},
    {"D5C1$", "C1$", "T156 =", ""},
    {"D3C1$", "C1$", "T143", "variables"},
    {"VarE1D3C1$", "D3C1$", "T116 = 0", "dist_u=0"},
    {"VarE2D3C1$", "D3C1$", "T119 = 0", "dist_b=0"},
    {"VarE3D3C1$", "D3C1$", "T117 = 0", "dist_l=0"},
    {"VarE4D3C1$", "D3C1$", "T120 = 0", "dist_r=0"},
    {"D4C1$", "C1$", "T144", "0000"},
};

// Derives the expected rows of a wing or door from the two templates. One wing gives 20 rows, the
// door's extra setting makes 21, a second wing makes 34, and leaving out D1 from those gives 33.
QList<NodeSpec> member(const QString& key, const QString& label, bool twoWings, bool door, bool hardware)
{
    QList<NodeSpec> rows = kFirstWing;
    if (twoWings)
        rows += kSecondWing;
    QList<NodeSpec> out;
    // Taken by value, because the replacements below must not alter rows. For key B1, VarE1D3C0$
    // becomes VarE1D3C0B1 and its parent D3C0$ becomes D3C0B1.
    for (NodeSpec n : rows) {
        n.key.replace(u'$', key);
        n.parent.replace(u'$', key);
        if (n.key == key)
            n.text = label;
        if (!hardware && n.key.startsWith(QLatin1String("D1")))
            continue;
        out.append(n);
        // Inserted directly after VarE7 because the comparison is by position; the door's VarE13
        // comes before VarE8.
        if (door && n.key.startsWith(QLatin1String("VarE7D3C0")))
            out.append({"VarE13D3C0" + key, "D3C0" + key, "T175 = 0", "Bottom_Add_corr=0"});
    }
    return out;
}

struct AdderCase {
    const char* item;
    const char* needs;  // an item run first ("" none)
    QList<NodeSpec> nodes;
    // Checked against the growth of the tree, so a node placed outside the compared subtree is
    // noticed too.
    int count;
};

QList<NodeSpec> beamKind(const QString& x, const QString& label)
{
    QList<NodeSpec> out;
    for (NodeSpec n : kBeam) {
        n.key.replace(QLatin1String("B20"), x);
        // The pattern's top row has no parent, but a beam kind hangs under the beam, so its empty
        // parent becomes B20. Below it the key is exchanged: P0D0B20 under D0B20 becomes
        // P0D0F21B20 under D0F21B20.
        n.parent = n.parent.isEmpty() ? QStringLiteral("B20") : n.parent.replace(QLatin1String("B20"), x);
        if (n.key == x)
            n.text = label;
        out.append(n);
    }
    return out;
}

TEST(ObjectAdders, EveryNodeOfEachObject)
{
    const QList<AdderCase> cases = {
        {"PMaddFrame", "", kFrame, 14},
        {"PMbeam", "", kBeam, 8},
        {"PMHbeam", "PMbeam", beamKind("F21B20", "T146"), 8},
        {"PMVbeam", "PMbeam", beamKind("F22B20", "T147"), 8},
        {"PMClosingUbeam", "PMbeam", beamKind("F23B20", "T151"), 8},
        {"PMClosingBbeam", "PMbeam", beamKind("F24B20", "T152"), 8},
        {"PMClosingLbeam", "PMbeam", beamKind("F25B20", "T153"), 8},
        {"PMClosingRbeam", "PMbeam", beamKind("F26B20", "T154"), 8},
        {"PMClosingULbeam", "PMbeam", beamKind("F27B20", "T165"), 8},
        {"PMcell", "", kCell, 6},
        {"PMCell_in_wing", "PMcell", kCellInWing, 5},
        {"PMwing", "", member("B1", "T115", false, false, true), 20},
        {"PMdoor", "", member("B4", "T107", false, true, true), 21},
        {"PMdwing", "", member("B2", "T118", true, false, true), 34},
        {"PMDdoor", "", member("B5", "T110", true, false, true), 34},
        {"PMswing", "", member("B7", "T145", true, false, true), 34},
        {"PMMwing", "", member("B8", "T145", true, false, false), 33},
    };
    for (const AdderCase& c : cases) {
        SCOPED_TRACE(c.item);
        MenuFixture f;
        if (*c.needs) {
            ASSERT_TRUE(f.run(QString::fromLatin1(c.needs)));
        }
        // Counted after the item in needs has run, so only the nodes of the item under test are in
        // the difference.
        const int before = f.tree.nodeCount();
        ASSERT_TRUE(f.run(QString::fromLatin1(c.item))) << f.form.lastRefusal().toStdString();
        EXPECT_EQ(f.tree.nodeCount() - before, c.count);
        EXPECT_EQ(subtree(f.tree, c.nodes.first().key), c.nodes);
        EXPECT_TRUE(f.log.isEmpty());

        // A second add changes nothing and says so.
        const QString saved = f.tree.save();
        const int count = f.tree.nodeCount();
        EXPECT_FALSE(f.run(QString::fromLatin1(c.item)));
        EXPECT_EQ(f.tree.nodeCount(), count);
        // Catches changed content that an equal node count would miss.
        EXPECT_EQ(f.tree.save(), saved);
        // The log was empty until now, so exactly one line comes from the refused second add.
        EXPECT_EQ(f.log, QStringList{QStringLiteral("Error MNU||0")});
    }
}

TEST(ObjectAdders, ASubObjectWithoutItsObjectAddsNothing)
{
    for (const char* item : {"PMHbeam", "PMClosingULbeam", "PMCell_in_wing"}) {
        SCOPED_TRACE(item);
        MenuFixture f;
        EXPECT_FALSE(f.run(QString::fromLatin1(item)));
        // Only the standard's own node is there; the missing object was not created on the way.
        EXPECT_EQ(f.tree.nodeCount(), 1);
        EXPECT_EQ(f.log.size(), 1);
        EXPECT_TRUE(f.form.lastRefusal().contains(QLatin1String("parent")));
    }
}

TEST(ObjectAdders, APartlyTakenSubtreeAddsNothing)
{
    // A stray node under a key the frame would use: nothing of the frame is added.
    MenuFixture f;
    ASSERT_TRUE(f.run(QStringLiteral("PMcell")));
    // D4B0 is the last row of kFrame, so an adder that stopped only on reaching it would leave
    // thirteen nodes behind. The unchanged count and the missing B0 show that the frame is added
    // whole or not at all.
    ASSERT_TRUE(f.tree.addNode(f.tree.find(QStringLiteral("B10")), QStringLiteral("D4B0"), QStringLiteral("x"),
                               QString()));
    const int count = f.tree.nodeCount();
    EXPECT_FALSE(f.run(QStringLiteral("PMaddFrame")));
    EXPECT_EQ(f.tree.nodeCount(), count);
    EXPECT_EQ(f.tree.find(QStringLiteral("B0")), nullptr);
}

TEST(ObjectAdders, NeedTheEditorsTreeAndLists)
{
    MenuFixture f;
    MenuFixture::Pop noTree = f.editor(QStringLiteral("A1"));
    noTree.ctx.standard = nullptr;
    EXPECT_FALSE(f.form.trigger(QStringLiteral("PMwing"), noTree.ctx));
    MenuFixture::Pop noList = f.editor(QStringLiteral("A1"));
    // The wing needs this text for VarE6, which reads "T100 = T128".
    noList.ctx.lists.combo1.reset();
    EXPECT_FALSE(f.form.trigger(QStringLiteral("PMwing"), noList.ctx));
    // The cell shows no list, so it needs none.
    EXPECT_TRUE(f.form.trigger(QStringLiteral("PMcell"), noList.ctx));
    // One node for the standard and six for the cell; the two refused wings added none.
    EXPECT_EQ(f.tree.nodeCount(), 1 + 6);
    EXPECT_EQ(f.log.size(), 2);
}

}  // namespace
