#pragma once
// The report windows show the selection tree model in a tree widget: one
// item per node, the node's index in the item's data.

#include <QList>

class QTreeWidget;
class QTreeWidgetItem;

namespace vx::reports {

class ReportTree;

// Replaces the widget's items by the model's nodes; items[i] is node i's item.
void fillTreeItems(QTreeWidget* widget, const ReportTree& tree, QList<QTreeWidgetItem*>& items);
// Sets every item's tick and bold mark from its node. The widget reports
// these changes too: callers ignore them while this runs.
void showTreeTicks(const ReportTree& tree, const QList<QTreeWidgetItem*>& items);

}  // namespace vx::reports
