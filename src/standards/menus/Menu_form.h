#pragma once
// Menu_form: the pop-up menus that several windows share (the standard tree's
// items, the kit grid's items and the kit wing items). One instance, owned by
// the shell and handed to its callers. A caller pops a submenu with its own
// context (the tree, its choice lists, its kit window); captions and enabled
// states are set for that pop only and take nothing from an earlier one.
// trigger runs an item without a menu.
//
// A refused or failed edit logs "Error MNU" and changes nothing.
//
// The property windows' settings and delete items are its part too: they
// take their states and run their items through treeMenus() and pop their
// chosen items with choose().

#include "standards/menus/kit_window.h"
#include "standards/menus/node_scheme.h"
#include "standards/tree_menus.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QMenu;

namespace vx::standards::menus {

// What an item works on; replaces TreeObj and FormObj.
struct MenuContext {
    MenuTree* tree = nullptr;                              // TreeObj: its selected node
    corrections::StandardTree* standard = nullptr;         // the editor's tree (object adders, Add Wing)
    ChoiceEntries lists;                                   // entry 0 of the caller's Combo1 and Combo2
    KitWindow* kit = nullptr;                              // the kit window that pops
    // Captions and enabled states the caller gives its items for this pop.
    QHash<QString, QString> captions;
    QHash<QString, bool> enabled;
};

struct MenuItemDef {
    const char* name;
    const char* caption;    // design caption
    bool separatorBefore = false;
    bool visible = true;
};

struct SubmenuDef {
    const char* name;
    const char* caption;
    QList<MenuItemDef> items;
    bool popped = true;  // false: no window pops it
};

// The table of the menus: submenus and their items.
const QList<SubmenuDef>& menuTable();
const SubmenuDef* submenuDef(const QString& name);

class Menu_form {
public:
    using LangText = std::function<QString(const QString& form, int id, const QString& suffix)>;
    using Log = std::function<void(const QString& message, const QString& elementText, int code)>;

    Menu_form(LangText langText, Log log);
    ~Menu_form();
    Menu_form(const Menu_form&) = delete;
    Menu_form& operator=(const Menu_form&) = delete;

    // The items of a submenu as this context would show them: design or
    // caller caption, visibility, and enabled when the item would do
    // something in this context (and the caller did not disable it).
    struct ItemState {
        QString name;
        QString caption;
        bool enabled = true;
        bool visible = true;
    };
    QList<ItemState> states(const QString& submenu, const MenuContext& ctx) const;

    // Pops the submenu at a global position and runs the item chosen.
    // Returns the chosen item's name (empty when none or refused); changed
    // tells whether the item ran and changed something.
    QString popup(const QString& submenu, MenuContext& ctx, const QPoint& globalPos, bool* changed = nullptr);
    // Runs an item. True when it changed the tree or called the kit window.
    bool trigger(const QString& item, MenuContext& ctx);

    // The seven labels (index 0 to 6) with the kit grid actions.
    QString labelCaption(int index) const;
    bool Label1_Click(int index, MenuContext& ctx);

    // The menu widget of a submenu (built once from the table).
    QMenu* menu(const QString& submenu);

    // The property windows' items, with this form's texts.
    const TreeMenus& treeMenus() const { return m_treeMenus; }
    // Pops the submenu showing only the offered items (name, caption), in
    // the table's order, those named in greyed greyed out, and returns the
    // name chosen without running it: a property window runs its own items.
    // Nothing of the pop is kept.
    QString choose(const QString& submenu, const QList<QPair<QString, QString>>& offered, const QPoint& globalPos,
                   const QStringList& greyed = {});
    // Why the last refused item did nothing (empty after an item that ran).
    QString lastRefusal() const { return m_refusal; }

private:
    bool refuse(const QString& why);
    bool addObject(const QString& item, MenuContext& ctx);
    bool addWing(MenuContext& ctx);
    bool addSetting(const SettingItem& item, MenuContext& ctx);
    bool addSection(const SectionItem& item, MenuContext& ctx);
    bool deleteNode(const QString& item, MenuContext& ctx);
    bool kitItem(const QString& item, MenuContext& ctx);
    bool wouldDo(const QString& item, const MenuContext& ctx) const;
    Labels labels() const;

    void resetMenu(QMenu& m, const SubmenuDef& def);

    LangText m_lang;
    Log m_log;
    TreeMenus m_treeMenus;
    std::map<QString, std::unique_ptr<QMenu>> m_menus;
    QString m_refusal;
};

}  // namespace vx::standards::menus
