#pragma once
// The standards editor's right click through the one Menu_form: the editor's
// tree with the node it selected, its two choice lists and the captions and
// enabled states it prepared for this pop.

#include "standards/editor/Adm_Standart_form.h"
#include "standards/menus/Menu_form.h"

namespace vx::standards::menus {

class EditorTreeMenus : public editor::TreeMenuService {
public:
    explicit EditorTreeMenus(Menu_form& form) : m_form(form) {}

    bool popUp(corrections::StandardTree& tree, corrections::TreeNode& node, const corrections::TreeMenu& menu,
               const QPoint& globalPos) override;

    // The context of a pop for node (also for running an item without the menu).
    static MenuContext context(corrections::StandardTree& tree, MenuTree& view, const corrections::TreeMenu& menu);

private:
    Menu_form& m_form;
};

}  // namespace vx::standards::menus
