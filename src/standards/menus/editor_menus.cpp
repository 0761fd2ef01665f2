/*
 * Pops the shared menu for a right click in the standards editor: context packs the tree, the view
 * of the clicked node and the prepared captions and states, and popUp returns whether the chosen
 * item changed anything.
 */
#include "standards/menus/editor_menus.h"

#include "standards/menus/tree_adders.h"

namespace vx::standards::menus {

MenuContext EditorTreeMenus::context(corrections::StandardTree& tree, MenuTree& view,
                                     const corrections::TreeMenu& menu)
{
    MenuContext ctx;
    ctx.tree = &view;
    ctx.standard = &tree;
    // The editor fills Combo1 with its texts 128 and 129 and Combo2 with 131
    // and 132 when it opens.
    ctx.lists.combo1 = tree.labels()(128, QString());
    ctx.lists.combo2 = tree.labels()(131, QString());
    for (const corrections::TreeMenuItem& i : menu.items) {
        ctx.captions.insert(i.name, i.caption);
        ctx.enabled.insert(i.name, i.enabled);
    }
    return ctx;
}

bool EditorTreeMenus::popUp(corrections::StandardTree& tree, corrections::TreeNode& node,
                            const corrections::TreeMenu& menu, const QPoint& globalPos)
{
    // ctx holds a pointer to view, so view is created first and both last for this one pop only.
    StandardTreeMenu view(tree, node.key);
    MenuContext ctx = context(tree, view, menu);
    bool changed = false;
    m_form.popup(menu.submenu, ctx, globalPos, &changed);
    return changed;
}

}  // namespace vx::standards::menus
