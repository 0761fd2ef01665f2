#pragma once
// The menu items' edits as operations on the standard tree: an adder adds
// all of its nodes or none, Add Wing numbers the new wing after the
// object's highest one, and the delete rule names the node to remove.

#include "standards/menus/node_scheme.h"
#include "standards/tree_menus.h"

#include <optional>

namespace vx::standards::menus {

using corrections::StandardTree;

// Why the nodes cannot all be added (a key in use, a parent that is
// neither in the tree nor added before); empty when they can.
QString refusalToAdd(const StandardTree& tree, const QList<NodeSpec>& nodes);
// Adds the nodes in order, or none of them (why says what was refused).
bool addNodes(StandardTree& tree, const QList<NodeSpec>& nodes, QString* why = nullptr);

// The nodes of one more wing of the wing-bearing object: numbered one above
// the highest number among the object's wings, 0 when it has none. nullopt
// (why says so) when the object is not in the tree or the number would not
// fit.
std::optional<QList<NodeSpec>> nextWingNodes(const StandardTree& tree, const QString& objectKey,
                                             const Labels& labels, QString* why = nullptr);

// The node PMDelete removes for the selected node: the node itself, or its
// parent when the node is the parent's only child and neither is kept on
// its own (objects, D6 to D8 sections; parents D1 and D3). Empty, with why,
// when nothing may be removed (no selection, the standard's own node, a
// top-level node that is no object).
QString deleteTarget(const MenuTree& tree, QString* why = nullptr);

// The editor's tree seen through the menu items' tree interface, with the
// node the right click selected.
class StandardTreeMenu : public MenuTree {
public:
    StandardTreeMenu(StandardTree& tree, QString selected) : m_tree(tree), m_selected(std::move(selected)) {}
    StandardTree& tree() { return m_tree; }

    QString selectedKey() const override;
    QString parentKey(const QString& key) const override;
    QStringList childKeys(const QString& key) const override;
    QString nodeText(const QString& key) const override;
    QString nodeTag(const QString& key) const override;
    bool addChild(const QString& parent, const QString& key, const QString& text, const QString& tag) override;
    void removeNode(const QString& key) override;

private:
    StandardTree& m_tree;
    QString m_selected;
};

}  // namespace vx::standards::menus
