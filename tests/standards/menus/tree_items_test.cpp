// Add Wing, the setting and section items per caller, and the delete items.

#include "menu_fixture.h"

#include "properties/property_tree.h"

#include <QSet>

using namespace vx::standards::menus;
using namespace vx::standards::menus::test;
using vx::properties::PropertyTree;

namespace {

// The keys of a node's direct children in tree order, so comparing with a list checks order as
// well as content. The key must name a node of the tree, as the result of find is used at once.
QStringList childKeys(const vx::standards::corrections::StandardTree& tree, const QString& key)
{
    QStringList out;
    for (const auto& c : tree.find(key)->children)
        out << c->key;
    return out;
}

// Collects the keys of a whole tree into a set, so that DeleteItems can compare the tree before
// and after without regard to order.
QSet<QString> keysOf(const vx::standards::corrections::StandardTree& tree)
{
    QSet<QString> out;
    for (const NodeSpec& n : allNodes(tree))
        out.insert(n.key);
    return out;
}

// One tree goes through all the steps, so each starts from the wings the step before left. PMswing
// makes B7 with C0 and C1, and a new wing takes the highest number present plus one.
TEST(AddWing, NumbersAfterTheHighestWing)
{
    MenuFixture f;
    ASSERT_TRUE(f.run(QStringLiteral("PMswing")));
    const int before = f.tree.nodeCount();
    ASSERT_TRUE(f.run(QStringLiteral("PMtoObjAddWings"), QStringLiteral("B7")));
    // The fourteen nodes are the wing, its five sections, four leaves under D0 and four under D3:
    // 1 + 5 + 4 + 4. The other three sections start empty.
    EXPECT_EQ(f.tree.nodeCount() - before, 14);
    EXPECT_EQ(childKeys(f.tree, QStringLiteral("B7")), (QStringList{"C0B7", "C1B7", "C2B7"}));
    const auto* wing = f.tree.find(QStringLiteral("C2B7"));
    // The caption counts from one, the key and the tag from zero: C2 reads T141 followed by 3, and
    // C10 in the next test reads T141 followed by 11.
    EXPECT_EQ(wing->text, QStringLiteral("T1413"));
    EXPECT_EQ(wing->tag, QStringLiteral("Wing2"));
    EXPECT_EQ(childKeys(f.tree, QStringLiteral("C2B7")), (QStringList{"D0C2B7", "D2C2B7", "D5C2B7", "D3C2B7", "D4C2B7"}));
    EXPECT_EQ(childKeys(f.tree, QStringLiteral("D0C2B7")), (QStringList{"P0D0C2B7", "P1D0C2B7", "P2D0C2B7", "P3D0C2B7"}));
    EXPECT_EQ(childKeys(f.tree, QStringLiteral("D3C2B7")),
              (QStringList{"VarE1D3C2B7", "VarE2D3C2B7", "VarE3D3C2B7", "VarE4D3C2B7"}));

    // Removing the last wing frees its number; a wing removed in the middle does not.
    ASSERT_TRUE(f.run(QStringLiteral("PMDelete"), QStringLiteral("C2B7")));
    // With C2 gone the highest wing is C1, so the number 2 is given out again.
    ASSERT_TRUE(f.run(QStringLiteral("PMtoObjAddWings"), QStringLiteral("B7")));
    EXPECT_EQ(childKeys(f.tree, QStringLiteral("B7")), (QStringList{"C0B7", "C1B7", "C2B7"}));
    ASSERT_TRUE(f.run(QStringLiteral("PMDelete"), QStringLiteral("C1B7")));
    // C2 is still there, so the new wing is C3 and the gap stays open. Numbering by the count of
    // children would give 2 here, a key already taken.
    ASSERT_TRUE(f.run(QStringLiteral("PMtoObjAddWings"), QStringLiteral("B7")));
    EXPECT_EQ(childKeys(f.tree, QStringLiteral("B7")), (QStringList{"C0B7", "C2B7", "C3B7"}));

    // A node after the wings that is no wing does not disturb the number.
    f.tree.addNode(f.tree.find(QStringLiteral("B7")), QStringLiteral("D9B7"), QStringLiteral("x"), QString());
    // D9B7 is now the last child of B7. The number must come from C3, the highest wing; reading
    // the last child whatever its kind would meet the 9.
    ASSERT_TRUE(f.run(QStringLiteral("PMtoObjAddWings"), QStringLiteral("B7")));
    EXPECT_TRUE(f.tree.contains(QStringLiteral("C4B7")));
    EXPECT_TRUE(f.log.isEmpty());
}

TEST(AddWing, SeveralDigitsAndAnObjectWithoutWings)
{
    MenuFixture f;
    ASSERT_TRUE(f.run(QStringLiteral("PMMwing")));
    // PMMwing leaves C0 and C1 in B8, so these eight runs fill C2 to C9 and the next one has to
    // write a number of two digits.
    for (int i = 2; i <= 9; ++i)
        ASSERT_TRUE(f.run(QStringLiteral("PMtoObjAddWings"), QStringLiteral("B8")));
    ASSERT_TRUE(f.tree.contains(QStringLiteral("C9B8")));
    ASSERT_TRUE(f.run(QStringLiteral("PMtoObjAddWings"), QStringLiteral("B8")));
    EXPECT_EQ(childKeys(f.tree, QStringLiteral("B8")).last(), QStringLiteral("C10B8"));
    EXPECT_EQ(f.tree.find(QStringLiteral("C10B8"))->text, QStringLiteral("T14111"));

    // An object whose wings are all gone (a stored "<B7></B7>") has no wing
    // to follow: nothing is added, the item is not offered, and Error MNU.
    MenuFixture g;
    ASSERT_TRUE(g.run(QStringLiteral("PMswing")));
    // The wings are taken straight out of the tree. PMDelete on the last wing removes B7 too, so
    // the menu could not produce the empty object.
    g.tree.removeNode(g.tree.find(QStringLiteral("C0B7")));
    g.tree.removeNode(g.tree.find(QStringLiteral("C1B7")));
    const int before = g.tree.nodeCount();
    EXPECT_FALSE(g.run(QStringLiteral("PMtoObjAddWings"), QStringLiteral("B7")));
    EXPECT_TRUE(childKeys(g.tree, QStringLiteral("B7")).isEmpty());
    EXPECT_EQ(g.tree.nodeCount(), before);
    EXPECT_EQ(g.log, QStringList{"Error MNU||0"});
    auto pop = g.editor(QStringLiteral("B7"));
    for (const auto& s : g.form.states(QStringLiteral("PMtoObWings"), pop.ctx))
        if (s.name == QLatin1String("PMtoObjAddWings"))
            EXPECT_FALSE(s.enabled);
}

TEST(AddWing, RefusedOffAnObject)
{
    MenuFixture f;
    ASSERT_TRUE(f.run(QStringLiteral("PMswing")));
    // The saved text shows changes that a node count would miss. C9B7 in the list below has the
    // form of a wing key, but this B7 holds just C0 and C1.
    const QString saved = f.tree.save();
    for (const char* selected : {"D0C0B7", "", "A1", "C9B7"}) {
        SCOPED_TRACE(selected);
        EXPECT_FALSE(f.run(QStringLiteral("PMtoObjAddWings"), QString::fromLatin1(selected)));
        EXPECT_EQ(f.tree.save(), saved);
    }
    EXPECT_EQ(f.log.size(), 4);
}

// The frame and beam property windows' trees: their settings roots.
struct PropertyWindow {
    PropertyTree tree;
    // Points at the tree member beside it, so a window must stay at the address where it was
    // built. SettingItems therefore keeps it behind a unique_ptr.
    MenuContext ctx;
    explicit PropertyWindow(const QString& root, bool lists)
    {
        tree.add(root, QStringLiteral("Settings"), QString());
        // Selections count from one: 1 is the root just added, 0 means nothing is selected.
        tree.select(1);
        ctx.tree = &tree;
        // The two texts come back in the captions of list items: combo1 gives "T100 = Wing" and
        // combo2 gives "T130 = No".
        if (lists) {
            ctx.lists.combo1 = QStringLiteral("Wing");
            ctx.lists.combo2 = QStringLiteral("No");
        }
    }
};

TEST(SettingItems, RulesAAndBPerCaller)
{
    struct Case {
        const char* caller;  // "editor", "frame", "beam"
        const char* selected;
        const char* item;
        const char* key;
        const char* text;
        const char* tag;
    };
    // A key is VarE, the setting's number and, in most rows, the selected key: D3B0 gives
    // VarE12D3B0. Three rows of the frame window carry D3 where the selected key has D1, so an
    // item run on D1B0 gives VarE13D3B0, yet the leaf is still added under D1B0.
    const Case cases[] = {
        {"editor", "D3B0", "PMmSettingsFrameReinfCorr", "VarE12D3B0", "T162 = 0", "ReinfCorr=0"},
        {"editor", "D3C1B7", "Mnu_L_corr", "VarE11D3C1B7", "T155 = 0", "l_corr=0"},
        {"editor", "D3C1B2", "PMmSettingsWingsReinfCorr", "VarE12D3C1B2", "T162 = 0", "ReinfCorr=0"},
        {"editor", "D3F21B20", "PMmSettingsBeamReinfCorr", "VarE12D3F21B20", "T162 = 0", "ReinfCorr=0"},
        {"editor", "D3C1B2", "Mnu_Wing_Bottom_Additional_corr", "VarE13D3C1B2", "T175 = 0", "Bottom_Add_corr=0"},
        {"editor", "D3C1B2", "PMmSettingsWingsHardwareSize", "VarE6D3C1B2", "T100 = T128", "Assembly_Use_Rabbet=0"},
        // The hidden item still works where a caller has the list.
        {"editor", "D3B20", "PMmSettingsBeamNodesOverlap", "VarE8D3B20", "T130 = T131", "NodesOverlap=0"},
        {"frame", "D1B0", "PMmSettingsFrameCleaning", "VarE7D1B0", "T137 = 0", "Pl_mr=0"},
        {"frame", "D1B0", "Mnu_Frame_Bottom_Additional_corr", "VarE13D3B0", "T175 = 0", "Bottom_Add_corr=0"},
        {"frame", "D1B0", "PMmSettingsFrameNodesOverlap", "VarE8D1B0", "T130 = No", "NodesOverlap=0"},
        {"frame", "D1B1", "PMmSettingsWingsUp", "VarE1D3B1", "T116 = 0", "dist_u=0"},
        {"frame", "D1B1", "PMmSettingsWingsReinfCorr", "VarE12D1B1", "T162 = 0", "ReinfCorr=0"},
        {"frame", "D1B1", "PMmSettingsWingsHardwareSize", "VarE6D3B1", "T100 = Wing", "Assembly_Use_Rabbet=0"},
        {"beam", "D1", "PMmSettingsBeamLenghtCor", "VarE5D1", "T104 = 0", "Pl=0"},
        {"beam", "D1", "PMmSettingsBeamCleaning", "VarE7D1", "T139 = 0", "Pl_mr=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caller) + " " + c.selected + " " + c.item);
        // A new fixture for each case keeps the log empty until the refusal at the end of the
        // loop.
        MenuFixture f;
        std::unique_ptr<PropertyWindow> window;
        // Declared outside the branch, like window, because ctx points into one of the two until
        // the case is over.
        MenuFixture::Pop pop;
        MenuContext* ctx = nullptr;
        if (QLatin1String(c.caller) == QLatin1String("editor")) {
            // These four give B0, B2, B7 and B20, and PMHbeam adds F21 below B20, which makes the
            // sections the editor rows select.
            for (const char* item : {"PMaddFrame", "PMdwing", "PMswing", "PMbeam"})
                ASSERT_TRUE(f.run(QString::fromLatin1(item)));
            ASSERT_TRUE(f.run(QStringLiteral("PMHbeam"), QStringLiteral("B20")));
            pop = f.editor(QString::fromLatin1(c.selected));
            ctx = &pop.ctx;
        } else {
            window = std::make_unique<PropertyWindow>(QString::fromLatin1(c.selected),
                                                      QLatin1String(c.caller) == QLatin1String("frame"));
            ctx = &window->ctx;
        }
        const QStringList before = ctx->tree->childKeys(QString::fromLatin1(c.selected));
        ASSERT_TRUE(f.form.trigger(QString::fromLatin1(c.item), *ctx)) << f.form.lastRefusal().toStdString();
        const QStringList after = ctx->tree->childKeys(QString::fromLatin1(c.selected));
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.last(), QString::fromLatin1(c.key));
        EXPECT_EQ(ctx->tree->nodeText(after.last()), QString::fromLatin1(c.text));
        EXPECT_EQ(ctx->tree->nodeTag(after.last()), QString::fromLatin1(c.tag));

        // The same item again adds nothing.
        EXPECT_FALSE(f.form.trigger(QString::fromLatin1(c.item), *ctx));
        EXPECT_EQ(ctx->tree->childKeys(QString::fromLatin1(c.selected)), after);
        EXPECT_EQ(f.log, QStringList{QStringLiteral("Error MNU||0")});
    }
}

TEST(SettingItems, AListItemNeedsTheCallersList)
{
    // The beam window binds no window with lists: its hidden nodes-overlap
    // item is refused instead of reading another window's list.
    MenuFixture f;
    PropertyWindow beam(QStringLiteral("D1"), false);
    EXPECT_FALSE(f.form.trigger(QStringLiteral("PMmSettingsBeamNodesOverlap"), beam.ctx));
    EXPECT_EQ(beam.tree.count(), 1);
    EXPECT_EQ(f.log.size(), 1);
    // No selection, no tree.
    beam.tree.select(0);
    // With D1 selected this item adds VarE7D1, as the table above shows. The refusals here come
    // from the empty selection and then from a context without a tree.
    EXPECT_FALSE(f.form.trigger(QStringLiteral("PMmSettingsBeamCleaning"), beam.ctx));
    MenuContext none;
    EXPECT_FALSE(f.form.trigger(QStringLiteral("PMmSettingsBeamCleaning"), none));
    EXPECT_EQ(beam.tree.count(), 1);
    EXPECT_EQ(f.log.size(), 3);
}

// The new section becomes a child of the selected section's parent, not of the selected node
// itself.
TEST(SectionItems, AddToTheOwnerOfTheSelectedNode)
{
    struct Case {
        const char* selected;
        const char* item;
        const char* key;
        const char* owner;
        const char* text;
    };
    // The new key is D, the item's number and the owner's key: D3G11B10 has the owner G11B10,
    // which gives D6G11B10. standardCellOperations has two rows because it works in G11B10 as well
    // as in B10 above it.
    const Case cases[] = {
        {"D0B0", "PMAddReinf", "D7B0", "B0", "T158  = "},
        {"D0C1B2", "PMmAddOperations", "D6C1B2", "C1B2", "T157= "},
        {"D0F24B20", "PMAddReinfColor", "D8F24B20", "F24B20", "T164  = "},
        {"D3G11B10", "standardCellOperations", "D6G11B10", "G11B10", "T157= "},
        {"D3B10", "standardCellOperations", "D6B10", "B10", "T157= "},
        {"D0C0B2", "PMmAditionalAccessories", "D5C0B2", "C0B2", "T156 = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        MenuFixture f;
        for (const char* item : {"PMaddFrame", "PMdwing", "PMbeam", "PMcell"})
            ASSERT_TRUE(f.run(QString::fromLatin1(item)));
        ASSERT_TRUE(f.run(QStringLiteral("PMClosingBbeam"), QStringLiteral("B20")));
        ASSERT_TRUE(f.run(QStringLiteral("PMCell_in_wing"), QStringLiteral("B10")));
        // The object adders made every D5; this one is taken away first.
        f.tree.removeNode(f.tree.find(QStringLiteral("D5C0B2")));

        ASSERT_TRUE(f.run(QString::fromLatin1(c.item), QString::fromLatin1(c.selected)))
            << f.form.lastRefusal().toStdString();
        const auto* node = f.tree.find(QString::fromLatin1(c.key));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->parent->key, QString::fromLatin1(c.owner));
        // Compares the node's address, so the node found by key is also the last child of its
        // owner.
        EXPECT_EQ(node->parent->children.back().get(), node);
        EXPECT_EQ(node->text, QString::fromLatin1(c.text));
        // A section starts with neither tag nor children, unlike a setting leaf, whose tag carries
        // its value.
        EXPECT_TRUE(node->tag.isEmpty());
        EXPECT_TRUE(node->children.empty());

        const QString saved = f.tree.save();
        // A second section with the same key is refused. That is why D5C0B2 had to be removed
        // before its row could run.
        EXPECT_FALSE(f.run(QString::fromLatin1(c.item), QString::fromLatin1(c.selected)));
        EXPECT_EQ(f.tree.save(), saved);
        EXPECT_EQ(f.log.size(), 1);
    }
}

TEST(SectionItems, ATopLevelNodeHasNoOwner)
{
    MenuFixture f;
    ASSERT_TRUE(f.run(QStringLiteral("PMaddFrame")));
    const QString saved = f.tree.save();
    EXPECT_FALSE(f.run(QStringLiteral("PMAddReinf"), QStringLiteral("B0")));
    EXPECT_FALSE(f.run(QStringLiteral("PMAddReinf"), QString()));
    EXPECT_EQ(f.tree.save(), saved);
    EXPECT_EQ(f.log.size(), 2);
}

// Works out from the tree before the deletion which keys should be left, then compares whole sets.
// This catches a node left over as well as one removed in excess.
TEST(DeleteItems, WhatEachRemoves)
{
    struct Case {
        const char* item;
        const char* selected;
        QStringList removedRoots;  // the nodes removed with everything below them
    };
    const QList<Case> cases = {
        {"PMDelete", "B0", {"B0"}},
        {"PMDelete", "B1", {"B1"}},
        {"PMDelete", "F21B20", {"F21B20"}},
        {"PMDelete", "G11B10", {"G11B10"}},
        {"PMDelete", "C1B7", {"C1B7"}},
        {"PMDelete", "D7B0", {"D7B0"}},
        {"PMDelete", "VarE5D3B0", {"VarE5D3B0"}},
        {"PMDelete", "VarE1D3C0B1", {"VarE1D3C0B1"}},
        // A lone child that is no object takes its parent along.
        {"PMDelete", "P0D0B20", {"D0B20"}},
        {"PMDelete", "D6C0B1", {"D6C0B1"}},
        {"PMtoObjDeleteBeams", "B20", {"B20"}},
        {"PMtoObjDeleteCellInWing", "B10", {"B10"}},
        {"PMtoObjDeleteWings", "B7", {"B7"}},
        {"KitSettingsDelete", "D0B0", {"D0B0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.selected);
        MenuFixture f;
        for (const char* item : {"PMaddFrame", "PMwing", "PMswing", "PMbeam", "PMcell"})
            ASSERT_TRUE(f.run(QString::fromLatin1(item)));
        ASSERT_TRUE(f.run(QStringLiteral("PMHbeam"), QStringLiteral("B20")));
        ASSERT_TRUE(f.run(QStringLiteral("PMVbeam"), QStringLiteral("B20")));
        ASSERT_TRUE(f.run(QStringLiteral("PMCell_in_wing"), QStringLiteral("B10")));
        // D7B0 and D6C0B1 do not come with the objects. This item and the next one add them for
        // their rows in the table.
        ASSERT_TRUE(f.run(QStringLiteral("PMAddReinf"), QStringLiteral("D0B0")));
        ASSERT_TRUE(f.run(QStringLiteral("PMmAddOperations"), QStringLiteral("D0C0B1")));

        // Must be gathered before the item runs, because subtree reads nodes that the deletion
        // takes away.
        QSet<QString> expected = keysOf(f.tree);
        for (const QString& root : c.removedRoots)
            for (const NodeSpec& n : subtree(f.tree, root))
                expected.remove(n.key);
        ASSERT_TRUE(f.run(QString::fromLatin1(c.item), QString::fromLatin1(c.selected)))
            << f.form.lastRefusal().toStdString();
        EXPECT_EQ(keysOf(f.tree), expected);
        EXPECT_TRUE(f.log.isEmpty());
    }
}

TEST(DeleteItems, TheLastWingTakesItsObjectAndEmptySectionsStay)
{
    MenuFixture f;
    ASSERT_TRUE(f.run(QStringLiteral("PMswing")));
    // C0 is left after this, so B7 stays. The next deletion meets a lone wing and removes B7 along
    // with it.
    ASSERT_TRUE(f.run(QStringLiteral("PMDelete"), QStringLiteral("C1B7")));
    ASSERT_TRUE(f.tree.contains(QStringLiteral("B7")));
    ASSERT_TRUE(f.run(QStringLiteral("PMDelete"), QStringLiteral("C0B7")));
    EXPECT_FALSE(f.tree.contains(QStringLiteral("B7")));

    ASSERT_TRUE(f.run(QStringLiteral("PMaddFrame")));
    // These four are all the leaves D3B0 has in a new frame, so the last deletion empties it.
    // D0B20 goes with its lone leaf in the test above, but D3B0 stays and is saved without
    // children.
    for (const char* leaf : {"VarE5D3B0", "VarE13D3B0", "VarE7D3B0", "VarE8D3B0"})
        ASSERT_TRUE(f.run(QStringLiteral("PMDelete"), QString::fromLatin1(leaf)));
    ASSERT_NE(f.tree.find(QStringLiteral("D3B0")), nullptr);
    EXPECT_TRUE(f.tree.find(QStringLiteral("D3B0"))->children.empty());
    EXPECT_TRUE(f.tree.save().contains(QLatin1String("<D3B0>variables</D3B0>")));

    // In a property window a leaf under the settings root goes alone.
    PropertyTree window;
    window.add(QStringLiteral("D1B0"), QStringLiteral("Settings"), QString());
    window.add(QStringLiteral("VarE7D1B0"), QStringLiteral("x"), QStringLiteral("Pl_mr=1"), QStringLiteral("D1B0"));
    // Selects the second node, the leaf. It is the lone child of D1B0, yet the root stays and the
    // count falls from 2 to 1.
    window.select(2);
    MenuContext ctx;
    ctx.tree = &window;
    ASSERT_TRUE(f.form.trigger(QStringLiteral("PMDelete"), ctx));
    EXPECT_EQ(window.count(), 1);
}

TEST(DeleteItems, FailuresRemoveNothing)
{
    MenuFixture f;
    ASSERT_TRUE(f.run(QStringLiteral("PMaddFrame")));
    const QString saved = f.tree.save();
    const int count = f.tree.nodeCount();
    for (const char* item : {"PMDelete", "PMtoObjDeleteBeams", "PMtoObjDeleteCellInWing", "PMtoObjDeleteWings",
                             "KitSettingsDelete"}) {
        for (const char* selected : {"", "A1", "gone"}) {
            SCOPED_TRACE(std::string(item) + " '" + selected + "'");
            EXPECT_FALSE(f.run(QString::fromLatin1(item), QString::fromLatin1(selected)));
        }
        MenuContext noTree;
        EXPECT_FALSE(f.form.trigger(QString::fromLatin1(item), noTree));
    }
    EXPECT_EQ(f.tree.nodeCount(), count);
    EXPECT_EQ(f.tree.save(), saved);
    // Each of the five items fails for three selections and once without a tree, and each failure
    // writes one line.
    EXPECT_EQ(f.log.size(), 5 * 4);
}

}  // namespace
