/*
 * Chooses the context menu of a tree node from the node's key alone and greys out what the tree
 * already holds. treeMenuFor walks a chain of key tests in which the first match decides; a branch
 * either offers a single delete item or turns a table of entries into items with itemsOf.
 * disableExisting then compares the keys of related nodes with the same table, so one table gives
 * both the captions and the test for existing parts. The related nodes are children for some kinds
 * and later siblings for others, and the tree itself is only read.
 */
#include "standards/corrections/tree_menus.h"

namespace vx::standards::corrections {

namespace {

// One row of a menu table. The key must be exactly as long as the prefix length given to
// disableExisting, or whole when that length is 0; otherwise it never matches and the item stays
// enabled.
struct Entry {
    const char* item;
    int text;         // caption: text number (0: none given here)
    const char* key;  // key test that disables the item
};

// The nodes of one level after node, in order.
std::vector<const TreeNode*> followingSiblings(const StandardTree& tree, const TreeNode& node)
{
    std::vector<const TreeNode*> out;
    // The root counts as standing before the whole first level, so all objects are returned for
    // it.
    if (&node == tree.root()) {
        for (const auto& o : tree.objects())
            out.push_back(o.get());
        return out;
    }
    // A node without a parent belongs to the first level, whose nodes the tree holds itself.
    const auto& level = node.parent ? node.parent->children : tree.objects();
    bool after = false;
    for (const auto& n : level) {
        // The test comes before the flag is set, which keeps the node itself out of the result. A
        // node that is last in its level gives an empty list.
        if (after)
            out.push_back(n.get());
        if (n.get() == &node)
            after = true;
    }
    return out;
}

std::vector<const TreeNode*> childrenOf(const TreeNode& node)
{
    // Direct children only; deeper nodes do not disable anything.
    std::vector<const TreeNode*> out;
    for (const auto& c : node.children)
        out.push_back(c.get());
    return out;
}

// Disables each item whose key test matches a node's key: by its first n
// characters, or whole when n is 0.
void disableExisting(std::vector<TreeMenuItem>& items, const std::vector<Entry>& table,
                     const std::vector<const TreeNode*>& nodes, int n)
{
    // Items are only switched off here, never on. Code that sets enabled by other rules must
    // therefore run before this call. Items that are not in the table, such as the delete entries,
    // are not touched.
    for (const TreeNode* node : nodes) {
        const QString k = n ? node->key.left(n) : node->key;
        if (n && node->key.size() < n)
            continue;
        for (const Entry& e : table)
            if (k == QLatin1String(e.key))
                for (TreeMenuItem& i : items)
                    if (i.name == QLatin1String(e.item))
                        i.enabled = false;
    }
}

std::vector<TreeMenuItem> itemsOf(const std::vector<Entry>& table, const Labels& labels, int prefix = 0)
{
    // Items start enabled. A prefix other than 0 is the number of a text put before each caption.
    std::vector<TreeMenuItem> items;
    for (const Entry& e : table)
        items.push_back({QString::fromLatin1(e.item),
                         (prefix ? labels(prefix, QString()) : QString()) + labels(e.text, QString()), true});
    return items;
}

bool endsWithAny(const QString& key, std::initializer_list<const char*> ends)
{
    for (const char* e : ends)
        if (key.endsWith(QLatin1String(e)))
            return true;
    return false;
}

bool isAny(const QString& key, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (key == QLatin1String(k))
            return true;
    return false;
}

}  // namespace

const TreeMenuItem* TreeMenu::item(const QString& name) const
{
    // The pointer leads into items and is valid only as long as that vector is not changed. Null
    // means the menu has no such item.
    for (const TreeMenuItem& i : items)
        if (i.name == name)
            return &i;
    return nullptr;
}

TreeMenu treeMenuFor(const StandardTree& tree, const TreeNode& node, const Labels& labels)
{
    // A key that no branch below accepts returns this menu as it is, without items.
    TreeMenu m;
    const QString& key = node.key;
    const QString deleteCaption = deleteItemCaption(labels(148, QString()), node.text);
    // The menu of nodes that can only be removed: one item, with the panel hidden.
    auto toDelete = [&](const QString& caption) {
        m.submenu = QStringLiteral("PMtoDelete");
        m.hidesPanel = true;
        m.items.push_back({QStringLiteral("PMDelete"), caption, true});
    };
    if (key == QLatin1String("A1")) {
        static const std::vector<Entry> objects = {
            {"PMaddFrame", 3, "B0"}, {"PMdoor", 107, "B4"}, {"PMDdoor", 110, "B5"}, {"PMwing", 115, "B1"},
            {"PMdwing", 118, "B2"}, {"PMswing", 8, "B7"},   {"PMbeam", 9, "B20"},   {"PMcell", 10, "B10"},
        };
        m.submenu = QStringLiteral("PMAddObjects");
        m.items = itemsOf(objects, labels, 150);
        // Whole keys are compared, because object keys can begin alike: an existing "B10" must not
        // disable the item for "B1", nor "B20" the one for "B2".
        disableExisting(m.items, objects, followingSiblings(tree, node), 0);
    } else if (key == QLatin1String("B0")) {
        // The caption names the object by its fixed text rather than by the node's own text.
        toDelete(labels(148, QString()) + labels(3, QString()));
    } else if (isAny(key, {"B1", "B2", "B4", "B5"})) {
        toDelete(deleteCaption);
    } else if (isAny(key, {"B7", "B8"})) {
        m.submenu = QStringLiteral("PMtoObWings");
        // No test for existing leaves follows, so adding stays possible however many the object
        // has.
        m.items = {{QStringLiteral("PMtoObjAddWings"), labels(149, QString()), true},
                   {QStringLiteral("PMtoObjDeleteWings"), deleteCaption, true}};
    } else if (key == QLatin1String("B10")) {
        static const std::vector<Entry> cells = {{"PMCell_in_wing", 174, "G11B"}};
        m.submenu = QStringLiteral("PMCellsObj");
        m.hidesPanel = true;
        m.items = itemsOf(cells, labels, 150);
        m.items.push_back({QStringLiteral("PMtoObjDeleteCellInWing"), deleteCaption, true});
        // Four characters are enough to recognise the child: a key that begins with "G11B"
        // disables the add item whatever follows. The delete item is not in the table and stays
        // enabled.
        disableExisting(m.items, cells, childrenOf(node), 4);
    } else if (key == QLatin1String("B20")) {
        static const std::vector<Entry> beams = {
            {"PMHbeam", 146, "F21B"},        {"PMVbeam", 147, "F22B"},        {"PMClosingUbeam", 151, "F23B"},
            {"PMClosingBbeam", 152, "F24B"}, {"PMClosingLbeam", 153, "F25B"}, {"PMClosingRbeam", 154, "F26B"},
            {"PMClosingULbeam", 165, "F27B"},
        };
        m.submenu = QStringLiteral("PMBeamObj");
        m.items = itemsOf(beams, labels, 150);
        m.items.push_back({QStringLiteral("PMtoObjDeleteBeams"), deleteCaption, true});
        // Each beam kind can be added once: a child whose key begins with "F21B" disables PMHbeam
        // and leaves the other six as they are.
        disableExisting(m.items, beams, childrenOf(node), 4);
    } else if (key.startsWith(QLatin1String("F2")) || key.startsWith(QLatin1String("G1"))) {
        toDelete(deleteCaption);
    } else if (key.startsWith(QLatin1String("D3")) && key.endsWith(QLatin1String("B0"))) {
        static const std::vector<Entry> frame = {
            {"PMmSettingsFrameCleaning", 137, "VarE7D3"},     {"PMmSettingsFrameLenghtKor", 103, "VarE5D3"},
            {"PMmSettingsFrameNodesOverlap", 130, "VarE8D3"}, {"PMmSettingsFrameReinfCorr", 162, "VarE12D"},
            {"Mnu_Frame_Bottom_Additional_corr", 175, "VarE13D"},
        };
        m.submenu = QStringLiteral("PMmSettingsFrame");
        m.items = itemsOf(frame, labels);
        // The table keys are cut to seven characters to keep short and long numbers apart: a child
        // key beginning "VarE12D3" is compared as "VarE12D", which differs from "VarE1D3".
        disableExisting(m.items, frame, childrenOf(node), 7);
    } else if (key.startsWith(QLatin1String("D0"))) {
        static const std::vector<Entry> ops = {
            {"PMmAddOperations", 159, "D6"}, {"PMAddReinf", 160, "D7"}, {"PMAddReinfColor", 163, "D8"}};
        m.submenu = QStringLiteral("PMAddOperations");
        m.items = itemsOf(ops, labels);
        // These sections stand beside the D0 node and after it, not below it, so the later
        // siblings are searched. Two characters are compared, and whatever follows "D6" in the key
        // does not matter.
        disableExisting(m.items, ops, followingSiblings(tree, node), 2);
    } else if (key.startsWith(QLatin1String("D3")) && key.endsWith(QLatin1String("B10"))) {
        // Two tables, because the parts hang in different places: the values are children of this
        // node, the operations are siblings after it. Each needs its own search and its own prefix
        // length.
        static const std::vector<Entry> values = {{"PMmSettingsCellHCor", 126, "VarE9D3"},
                                                  {"PMmSettingsCellLCor", 127, "VarE10D"}};
        static const std::vector<Entry> ops = {{"standardCellOperations", 159, "D6"}};
        m.submenu = QStringLiteral("PMmSettingsCell");
        m.items = itemsOf(values, labels);
        const auto more = itemsOf(ops, labels);
        m.items.insert(m.items.end(), more.begin(), more.end());
        disableExisting(m.items, values, childrenOf(node), 7);
        disableExisting(m.items, ops, followingSiblings(tree, node), 2);
    } else if (key.startsWith(QLatin1String("D6")) || key.startsWith(QLatin1String("D7")) ||
               key.startsWith(QLatin1String("D8"))) {
        toDelete(deleteCaption);
    } else if (key.startsWith(QLatin1String("D3")) && key.endsWith(QLatin1String("B20"))) {
        static const std::vector<Entry> beam = {
            {"PMmSettingsBeamCleaning", 139, "VarE7D3"},     {"PMmSettingsBeamLenghtCor", 104, "VarE5D3"},
            {"PMmSettingsBeamNodesOverlap", 130, "VarE8D3"}, {"PMmSettingsBeamReinfCorr", 162, "VarE12D"},
        };
        m.submenu = QStringLiteral("PMmSettingsBeam");
        m.items = itemsOf(beam, labels);
        disableExisting(m.items, beam, childrenOf(node), 7);
    } else if (key.startsWith(QLatin1String("D3")) && endsWithAny(key, {"B1", "B2", "B4", "B5", "B7", "B8"})) {
        // Suffixes with the letter B keep the object kinds apart: "D3C0B10" ends in "B10" but not
        // in "B1" or "B0", so it is taken by the cell branch above and would not match here.
        static const std::vector<Entry> wing = {
            {"PMmSettingsWingsUp", 116, "VarE1D3"},           {"PMmSettingsWingsBottom", 119, "VarE2D3"},
            {"PMmSettingsWingsLeft", 117, "VarE3D3"},         {"PMmSettingsWingsRight", 120, "VarE4D3"},
            {"PMmSettingsWingsLenghtCor", 105, "VarE5D3"},    {"PMmSettingsWingsHardwareSize", 100, "VarE6D3"},
            {"PMmSettingsWingsCleaning", 138, "VarE7D3"},     {"PMmSettingsWingsNodesOverlap", 130, "VarE8D3"},
            {"Mnu_L_corr", 155, "VarE11D"},                   {"Mnu_Wing_Bottom_Additional_corr", 175, "VarE13D"},
            {"PMmSettingsWingsReinfCorr", 162, "VarE12D"},
        };
        m.submenu = QStringLiteral("PMmSettingsWings");
        m.items = itemsOf(wing, labels);
        // Four of the settings are offered only where the key holds C0. For "D3C0B7" they stay
        // enabled, for "D3C1B7" they are switched off, while the sides and the remaining
        // corrections stay available for both.
        const bool firstLeaf = key.contains(QLatin1String("D3C0B"));
        for (TreeMenuItem& i : m.items) {
            if (i.name == QLatin1String("Mnu_L_corr"))
                i.enabled = key.endsWith(QLatin1String("B7"));
            if (isAny(i.name, {"PMmSettingsWingsLenghtCor", "PMmSettingsWingsNodesOverlap",
                               "PMmSettingsWingsHardwareSize", "PMmSettingsWingsCleaning"}))
                i.enabled = firstLeaf;
        }
        // Must come after the loop above, which assigns enabled outright: run earlier, its result
        // would be overwritten and a value already present could be offered again.
        disableExisting(m.items, wing, childrenOf(node), 7);
    } else if (key.startsWith(u'C') && endsWithAny(key, {"B7", "B8"})) {
        toDelete(deleteCaption);
    } else if (key.startsWith(QLatin1String("VarE")) && key.size() > 4 && key.at(4) >= u'1' && key.at(4) <= u'9') {
        // The size test guards at(4). Only the first digit is checked, so "VarE10" to "VarE13"
        // pass through their 1, while a number beginning with 0 gets no menu.
        toDelete(deleteCaption);
    }
    return m;
}

}  // namespace vx::standards::corrections
