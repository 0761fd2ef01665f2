// The right-click menus of the standard tree: submenu per node, captions,
// and the items disabled because their node exists already.

#include "standards/corrections/tree_menus.h"

#include <gtest/gtest.h>

using namespace vx::standards::corrections;

namespace {

// "|" stands for CR LF.
QString menuText(const char* s)
{
    QString t = QString::fromUtf8(s);
    t.replace(u'|', QStringLiteral("\r\n"));
    return t;
}

// The tag names double as the node keys that the table below looks up. Values inside a D3 node
// become nodes too: Pl=5 in D3B0 is found as VarE5D3B0 and ReinfCorr=1 as VarE12D3B0, while the
// first part of A;B;C;D is P0D0B0.
const char* const kStandard =
    "|<B0>|<D0B0>A;B;C;D</D0B0>|<D2B0>x</D2B0>|<D3B0>|Pl=5|ReinfCorr=1</D3B0>|<D4B0>0000</D4B0>|<D7B0>R</D7B0></B0>"
    "|<B1>|<C0B1>|<D3C0B1>|dist_u=1</D3C0B1></C0B1></B1>"
    "|<B7>|<C0B7>|<D3C0B7>|l_corr=2</D3C0B7></C0B7>|<C1B7>|<D3C1B7>|dist_b=1</D3C1B7></C1B7></B7>"
    "|<B10>|<D3B10>|Dist_h_gl=4</D3B10>|<D6B10>op</D6B10>|<G11B10>|<D2G11B10>a</D2G11B10></G11B10></B10>"
    "|<B20>|<D0B20>P</D0B20>|<F21B20>|<D0F21B20>Q</D0F21B20>|<D3F21B20>|Pl_mr=1</D3F21B20></F21B20></B20>";

struct MenuCase {
    const char* key;
    const char* submenu;  // "" : no menu
    bool hides;
    // In menu order, so moving an item in the menu breaks the comparison even if the same items
    // are disabled.
    const char* disabled;  // items disabled, joined by blanks
    const char* firstCaption;
};

// A1 has five add items disabled, matching the five objects in kStandard. A disabled item need not
// stand for a stored value, though: D3B10 holds Dist_h_gl alone, yet both its HCor and LCor items
// are disabled. A delete caption is 148, a blank and the node's own text, so VarE5D3B0 with the
// text "103 = 5" gives "148 103 = 5".
const MenuCase kMenus[] = {
    {"A1", "PMAddObjects", false, "PMaddFrame PMwing PMswing PMbeam PMcell", "1503"},
    {"B0", "PMtoDelete", true, "", "1483"},
    {"B1", "PMtoDelete", true, "", "148 115"},
    {"B7", "PMtoObWings", false, "", "149"},
    {"B10", "PMCellsObj", true, "PMCell_in_wing", "150174"},
    {"B20", "PMBeamObj", false, "PMHbeam", "150146"},
    {"F21B20", "PMtoDelete", true, "", "148 146"},
    {"G11B10", "PMtoDelete", true, "", "148 174"},
    {"D3B0", "PMmSettingsFrame", false, "PMmSettingsFrameLenghtKor PMmSettingsFrameReinfCorr", "137"},
    {"D0B0", "PMAddOperations", false, "PMAddReinf", "159"},
    {"D0B20", "PMAddOperations", false, "", "159"},
    {"D3B10", "PMmSettingsCell", false, "PMmSettingsCellHCor PMmSettingsCellLCor standardCellOperations", "126"},
    {"D6B10", "PMtoDelete", true, "", "148 157=..."},
    {"D3F21B20", "PMmSettingsBeam", false, "PMmSettingsBeamCleaning", "139"},
    {"D3C0B1", "PMmSettingsWings", false, "PMmSettingsWingsUp PMmSettingsWingsHardwareSize Mnu_L_corr", "116"},
    {"D3C0B7", "PMmSettingsWings", false, "PMmSettingsWingsHardwareSize Mnu_L_corr", "116"},
    {"D3C1B7", "PMmSettingsWings", false,
     "PMmSettingsWingsBottom PMmSettingsWingsLenghtCor PMmSettingsWingsHardwareSize PMmSettingsWingsCleaning "
     "PMmSettingsWingsNodesOverlap",
     "116"},
    {"C0B7", "PMtoDelete", true, "", "148 1411"},
    {"C0B1", "", false, "", ""},
    {"D2B0", "", false, "", ""},
    {"D4B0", "", false, "", ""},
    {"P0D0B0", "", false, "", ""},
    {"VarE5D3B0", "PMtoDelete", true, "", "148 103 = 5"},
    {"VarE12D3B0", "PMtoDelete", true, "", "148 162 = 1"},
};

TEST(TreeMenus, RuleTable)
{
    StandardTree tree;
    tree.load(QStringLiteral("S"), menuText(kStandard));
    // Checked first, because a text that does not load would show up below as missing nodes.
    ASSERT_TRUE(tree.errors().isEmpty());
    const Labels labels = tree.labels();
    for (const MenuCase& c : kMenus) {
        SCOPED_TRACE(c.key);
        const TreeNode* node = tree.find(QString::fromLatin1(c.key));
        ASSERT_NE(node, nullptr);
        const TreeMenu m = treeMenuFor(tree, *node, labels);
        EXPECT_EQ(m.submenu, QString::fromLatin1(c.submenu));
        EXPECT_EQ(m.hidesPanel, c.hides);
        QStringList disabled;
        for (const TreeMenuItem& i : m.items)
            if (!i.enabled)
                disabled << i.name;
        EXPECT_EQ(disabled.join(u' '), QString::fromLatin1(c.disabled));
        // Nodes without a menu, such as D2B0, have no items, and front() on an empty list is
        // undefined; they are compared with an empty caption.
        EXPECT_EQ(m.items.empty() ? QString() : m.items.front().caption, QString::fromUtf8(c.firstCaption));
    }
}

}  // namespace
