#pragma once
// The right-click menus of the standard tree as a rule table: which submenu
// of the tree menu service a node gets, the items' captions, and which items
// are enabled (an item that would add a node the tree already holds is not).

#include "standards/corrections/standard_tree.h"

#include <QString>
#include <vector>

namespace vx::standards::corrections {

struct TreeMenuItem {
    QString name;     // the item of the menu service ("PMDelete", "PMwing" ...)
    QString caption;
    bool enabled = true;
};

struct TreeMenu {
    QString submenu;         // empty: the node has no menu
    bool hidesPanel = false;  // the value panel is hidden before the menu shows
    std::vector<TreeMenuItem> items;

    const TreeMenuItem* item(const QString& name) const;
};

// The menu of the selected node of tree.
TreeMenu treeMenuFor(const StandardTree& tree, const TreeNode& node, const Labels& labels);

// A Delete item's caption: the word, one space, what it removes. The word's
// text ends in a blank (the frame's item joins it to "Frame" directly); a
// second blank is not shown.
inline QString deleteItemCaption(const QString& word, const QString& removed)
{
    return word.trimmed() + u' ' + removed;
}

}  // namespace vx::standards::corrections
