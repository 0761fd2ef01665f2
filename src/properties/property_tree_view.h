#pragma once
// The property windows show their node tree in a QTreeWidget: one item per
// node, in node order, under its parent node.

#include "properties/property_tree.h"

#include <QList>

class QTreeWidget;
class QTreeWidgetItem;

namespace vx::properties {

// Fills the widget from the tree, expanded, with the tree's selected node
// current. Returns the items by node index - 1.
QList<QTreeWidgetItem*> fillTreeWidget(QTreeWidget& widget, const PropertyTree& tree);

// Node index's text shown again; an index outside both lists is ignored.
void refreshTreeItem(const QList<QTreeWidgetItem*>& items, const PropertyTree& tree, int index);

}  // namespace vx::properties
