#include "properties/property_tree_view.h"

#include <QHash>
#include <QTreeWidget>

namespace vx::properties {

QList<QTreeWidgetItem*> fillTreeWidget(QTreeWidget& widget, const PropertyTree& tree)
{
    widget.clear();
    QList<QTreeWidgetItem*> items;
    QHash<QString, QTreeWidgetItem*> byKey;
    for (const PropertyNode& n : tree.nodes()) {
        QTreeWidgetItem* parent = byKey.value(n.parentKey);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&widget);
        item->setText(0, n.text);
        byKey.insert(n.key, item);
        items.append(item);
    }
    widget.expandAll();
    if (const int sel = tree.selected())
        widget.setCurrentItem(items.value(sel - 1));
    return items;
}

void refreshTreeItem(const QList<QTreeWidgetItem*>& items, const PropertyTree& tree, int index)
{
    if (index >= 1 && index <= items.size() && index <= tree.count())
        items[index - 1]->setText(0, tree.at(index).text);
}

}  // namespace vx::properties
