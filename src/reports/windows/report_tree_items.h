#pragma once
// The report windows show the selection tree model in a tree widget: one
// item per node, the node's index in the item's data.

#include <QList>
#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx::reports {

class ReportTree;

// Replaces the widget's items by the model's nodes; items[i] is node i's item.
void fillTreeItems(QTreeWidget* widget, const ReportTree& tree, QList<QTreeWidgetItem*>& items);
// Sets every item's tick and bold mark from its node. The widget reports
// these changes too: callers ignore them while this runs.
void showTreeTicks(const ReportTree& tree, const QList<QTreeWidgetItem*>& items);
// A run button starts its run when a mouse button goes down on it, whichever
// button it is, and on the keyboard's press: a push button by itself answers
// the left button only.
void runOnAnyPress(QPushButton* button, std::function<void()> run);

}  // namespace vx::reports
