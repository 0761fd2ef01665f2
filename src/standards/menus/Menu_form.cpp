/*
 * Builds the editor's context menus from one table, shows them and carries out the chosen item.
 * popup takes captions and greying from states, runs the menu, resets it and hands the item's name
 * to trigger, which sends it to the tree or to the kit window. choose shows a caller's selection
 * of items and just returns the name. wouldDo asks beforehand, without changing anything, what
 * trigger would attempt. Failures end in m_refusal and the log, and the methods then return false
 * or an empty name.
 */
#include "standards/menus/Menu_form.h"

#include "standards/menus/tree_adders.h"

#include <QAction>
#include <QMenu>

#include <exception>

namespace vx::standards::menus {

namespace {

const QString kAdm = QStringLiteral("Adm_Standart_form");
const QString kErrorMnu = QStringLiteral("Error MNU");

// The item names tie everything together: they become the object names of the actions, and
// trigger, wouldDo and the caption overrides find items by them. A name changed here must change
// in those comparisons too. The first flag of an item puts a separator before it, the second sets
// its visibility; a false at the end of a submenu keeps popup from showing it.
const QList<SubmenuDef> kMenus = {
    {"PMAddObjects", "Add Objects",
     {{"PMaddFrame", "Frame"},
      {"PMdoor", "Door", true},
      {"PMDdoor", "Double Door"},
      {"PMwing", "Wing", true},
      {"PMdwing", "Double Wing"},
      {"PMswing", "Slide Wing"},
      // The editor does not read a multiple wing back, so it is never offered.
      {"PMMwing", "Multiple Wing", false, false},
      {"PMbeam", "Beam", true},
      {"PMcell", "Cell", true}}},
    {"PMCellsObj", "Cells objects", {{"PMCell_in_wing", "Cell in wing"}, {"PMtoObjDeleteCellInWing", "Delete", true}}},
    {"PMBeamObj", "Beams Objects",
     {{"PMHbeam", "Horizontal Beam"},
      {"PMVbeam", "Vertikal Beam"},
      {"PMClosingUbeam", "Up closing Beam"},
      {"PMClosingBbeam", "Bottom closng Beam"},
      {"PMClosingLbeam", "Left closing Beam"},
      {"PMClosingRbeam", "Right closing Beam"},
      {"PMClosingULbeam", "Up left close beam"},
      {"PMtoObjDeleteBeams", "Delete", true}}},
    {"PMtoObWings", "Wings Ojekt", {{"PMtoObjAddWings", "Add Wing"}, {"PMtoObjDeleteWings", "Delete", true}}},
    {"PMtoDelete", "Delete", {{"PMDelete", "Delete"}}},
    {"PMmAddAccess", "Additional Accessories", {{"PMmAditionalAccessories", "Additional Accessories"}}, false},
    {"PMmSettingsFrame", "Frame",
     {{"PMmSettingsFrameLenghtKor", "L(+)="},
      {"PMmSettingsFrameCleaning", "Cleaning="},
      {"PMmSettingsFrameNodesOverlap", "Nodes overlap"},
      {"PMmSettingsFrameReinfCorr", "Reinforcement correction"},
      {"Mnu_Frame_Bottom_Additional_corr", "Bottom Additional L corr"}}},
    {"PMmSettingsWings", "Wings",
     {{"PMmSettingsWingsUp", "Up overlap"},
      {"PMmSettingsWingsBottom", "Bottom overlap"},
      {"PMmSettingsWingsLeft", "Left overlap"},
      {"PMmSettingsWingsRight", "Right overlap"},
      {"PMmSettingsWingsLenghtCor", "Lenght(+)"},
      {"PMmSettingsWingsHardwareSize", "Hardware size"},
      {"PMmSettingsWingsNodesOverlap", "Nodes overlap"},
      {"PMmSettingsWingsCleaning", "Cleaning"},
      {"Mnu_Wing_Bottom_Additional_corr", "Bottom Additional L corr"},
      {"Mnu_L_corr", "L corr"},
      {"PMmSettingsWingsReinfCorr", "Reinforcement correction"}}},
    {"PMmSettingsBeam", "Beam",
     {{"PMmSettingsBeamLenghtCor", "Lenght(+)"},
      {"PMmSettingsBeamNodesOverlap", "Nodes Overlap", false, false},
      {"PMmSettingsBeamCleaning", "Ccleaning"},
      {"PMmSettingsBeamReinfCorr", "Reinforcement correction"}}},
    {"PMmSettingsCell", "Cell",
     {{"PMmSettingsCellLCor", "Glazing L(-)"},
      {"PMmSettingsCellHCor", "Glazing H(-)"},
      {"standardCellOperations", "Operations"}}},
    {"PMAddOperations", "Add Operations",
     {{"PMmAddOperations", "Add Operations"},
      {"PMAddReinf", "Add Reinforcement"},
      {"PMAddReinfColor", "Add Reinforcement for colored"}}},
    {"PopKits", "Kits",
     {{"popCopyKit", "Copy Cell"},
      {"PopPasteKit", "Paste Cell"},
      {"popDelKit", "Delete Cell"},
      {"popInsColKit", "Insert Col", true},
      {"popInsRowKit", "Insert Row"},
      {"popRemColKit", "Remove Col"},
      {"popRemRowKit", "Remove Row"}}},
    {"KitsWings", "KitsWings",
     {{"KitsSelectWing", "Select"}, {"KitsAddWing", "Add Wing", true}, {"KitsDeleteWing", "Delete Wing", true}}},
    {"KitSettingsDel", "KitSettingsDel", {{"KitSettingsDelete", "Delete"}}, false},
};

struct ObjectName {
    const char* item;
    ObjectItem object;
};

// An item listed here is handled by addObject, whatever submenu it stands in. PMMwing is listed as
// well, so trigger accepts it by name although its menu entry is hidden.
const ObjectName kObjectItems[] = {
    {"PMaddFrame", ObjectItem::Frame},         {"PMbeam", ObjectItem::Beam},
    {"PMHbeam", ObjectItem::HBeam},            {"PMVbeam", ObjectItem::VBeam},
    {"PMClosingUbeam", ObjectItem::ClosingU},  {"PMClosingBbeam", ObjectItem::ClosingB},
    {"PMClosingLbeam", ObjectItem::ClosingL},  {"PMClosingRbeam", ObjectItem::ClosingR},
    {"PMClosingULbeam", ObjectItem::ClosingUL}, {"PMcell", ObjectItem::Cell},
    {"PMCell_in_wing", ObjectItem::CellInWing}, {"PMwing", ObjectItem::Wing},
    {"PMdoor", ObjectItem::Door},              {"PMdwing", ObjectItem::DoubleWing},
    {"PMDdoor", ObjectItem::DoubleDoor},       {"PMswing", ObjectItem::SlideWing},
    {"PMMwing", ObjectItem::MultipleWing},
};

std::optional<ObjectItem> objectItem(const QString& name)
{
    for (const ObjectName& o : kObjectItems)
        if (name == QLatin1String(o.item))
            return o.object;
    return std::nullopt;
}

// The items that remove the selected node itself.
bool isObjectDelete(const QString& item)
{
    return item == QLatin1String("PMtoObjDeleteBeams") || item == QLatin1String("PMtoObjDeleteCellInWing") ||
           item == QLatin1String("PMtoObjDeleteWings") || item == QLatin1String("KitSettingsDelete");
}

// The kit items in label order (Label1 index 0 to 6), then the wing items.
const char* const kLabelItems[] = {"popCopyKit",   "PopPasteKit",  "popDelKit",   "popRemRowKit",
                                   "popRemColKit", "popInsRowKit", "popInsColKit"};

bool isKitItem(const QString& item)
{
    for (const char* k : kLabelItems)
        if (item == QLatin1String(k))
            return true;
    return item == QLatin1String("KitsSelectWing") || item == QLatin1String("KitsAddWing") ||
           item == QLatin1String("KitsDeleteWing");
}

// The key a node would take is free where the item adds it.
bool freeUnder(const MenuTree& tree, const QString& parent, const QString& key)
{
    return !tree.childKeys(parent).contains(key);
}

}  // namespace

const QList<SubmenuDef>& menuTable()
{
    return kMenus;
}

// The match is exact, including case. The pointer leads into the constant table and stays valid
// while the program runs; an unknown name gives null.
const SubmenuDef* submenuDef(const QString& name)
{
    for (const SubmenuDef& s : kMenus)
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

Menu_form::Menu_form(LangText langText, Log log)
    : m_lang(std::move(langText)), m_log(std::move(log)), m_treeMenus(m_lang)
{
}

// Defaulted here, where QMenu is a complete type, as destroying the unique_ptr entries of m_menus
// requires.
Menu_form::~Menu_form() = default;

Labels Menu_form::labels() const
{
    // The lambda captures a copy of the function and not this, so the result can be used after the
    // form is gone.
    const LangText lang = m_lang;
    return [lang](int n, const QString& suffix) -> QString { return lang(kAdm, n, suffix); };
}

// The log gets the fixed text "Error MNU", while the reason itself is kept in m_refusal. The
// result is false throughout, so a method can refuse and return in one statement.
bool Menu_form::refuse(const QString& why)
{
    m_refusal = why;
    if (m_log)
        m_log(kErrorMnu, QString(), 0);
    return false;
}

QMenu* Menu_form::menu(const QString& submenu)
{
    const SubmenuDef* def = submenuDef(submenu);
    if (!def)
        return nullptr;
    // Menus are built on first use and then kept. The unknown name has been turned away above, so
    // operator[] does not leave an empty entry for it. m_menus owns the menu; callers get a plain
    // pointer that they must not delete.
    auto& slot = m_menus[submenu];
    if (!slot) {
        slot = std::make_unique<QMenu>();
        slot->setObjectName(submenu);
        slot->setTitle(QString::fromLatin1(def->caption));
        for (const MenuItemDef& item : def->items) {
            if (item.separatorBefore)
                slot->addSeparator();
            QAction* a = slot->addAction(QString::fromLatin1(item.caption));
            a->setObjectName(QString::fromLatin1(item.name));
            a->setVisible(item.visible);
        }
    }
    return slot.get();
}

// The branches follow the order of trigger and build the same nodes, but test them instead of
// adding them. A new kind of item needs a branch in both methods: without one here it stays grey
// in popup, without one there it is refused.
bool Menu_form::wouldDo(const QString& item, const MenuContext& ctx) const
{
    const QString selected = ctx.tree ? ctx.tree->selectedKey() : QString();
    if (const auto object = objectItem(item)) {
        if (!ctx.standard)
            return false;
        const auto nodes = objectNodes(*object, labels(), ctx.lists);
        // refusalToAdd is the dry run for addNodes: an empty text means that nothing speaks
        // against adding the nodes.
        return nodes && refusalToAdd(*ctx.standard, *nodes).isEmpty();
    }
    if (item == QLatin1String("PMtoObjAddWings")) {
        if (!ctx.standard || selected.isEmpty())
            return false;
        const auto nodes = nextWingNodes(*ctx.standard, selected, labels());
        return nodes && refusalToAdd(*ctx.standard, *nodes).isEmpty();
    }
    if (const SettingItem* s = settingItem(item)) {
        if (selected.isEmpty())
            return false;
        // A non-empty selection implies a tree, since selected is empty when ctx.tree is null;
        // that is why the tree is dereferenced below without a test of its own.
        const auto node = settingNode(*s, selected, labels(), ctx.lists);
        return node && freeUnder(*ctx.tree, selected, node->key) &&
               (!ctx.standard || !ctx.standard->contains(node->key));
    }
    if (const SectionItem* s = sectionItem(item)) {
        // A section goes by the parent of the selected node, not by the node itself, so a node
        // without a parent leaves the item grey.
        const QString owner = selected.isEmpty() ? QString() : ctx.tree->parentKey(selected);
        return !owner.isEmpty() && freeUnder(*ctx.tree, owner, sectionNode(*s, owner, labels()).key);
    }
    if (item == QLatin1String("PMDelete"))
        return ctx.tree && !deleteTarget(*ctx.tree).isEmpty();
    if (isObjectDelete(item))
        return !selected.isEmpty() && selected != QLatin1String("A1");
    if (isKitItem(item)) {
        if (!ctx.kit)
            return false;
        // With one opening entry the item is grey, with two it can be chosen.
        if (item == QLatin1String("KitsDeleteWing"))
            return ctx.kit->openingEntryCount() >= 2;
        return true;
    }
    return false;
}

QList<Menu_form::ItemState> Menu_form::states(const QString& submenu, const MenuContext& ctx) const
{
    QList<ItemState> out;
    const SubmenuDef* def = submenuDef(submenu);
    if (!def)
        return out;
    const bool kitWings = submenu == QLatin1String("KitsWings") && ctx.kit;
    for (const MenuItemDef& item : def->items) {
        ItemState s;
        s.name = QString::fromLatin1(item.name);
        s.caption = QString::fromLatin1(item.caption);
        if (kitWings) {
            const QString form = ctx.kit->kitFormName();
            if (s.name == QLatin1String("KitsSelectWing"))
                s.caption = m_lang(form, ctx.kit->compositeTabActive() ? 38 : 37, QString());
            else if (s.name == QLatin1String("KitsAddWing"))
                s.caption = m_lang(form, 29, QString());
            else if (s.name == QLatin1String("KitsDeleteWing"))
                s.caption = m_lang(form, 30, QString());
        }
        // Captions are settled in three steps, the later one winning: the table, the kit window's
        // language text for KitsWings, then the caller's own caption.
        if (const auto c = ctx.captions.constFind(s.name); c != ctx.captions.constEnd())
            s.caption = *c;
        s.visible = item.visible;
        // The caller can grey an item but not force it on: both conditions must hold, and a
        // missing entry in ctx.enabled counts as true.
        s.enabled = ctx.enabled.value(s.name, true) && wouldDo(s.name, ctx);
        out.append(s);
    }
    return out;
}

// The returned name says what was chosen, not that it worked: a refused item still returns its
// name, and changed tells the outcome. An empty name means that the menu was dismissed or could
// not be popped.
QString Menu_form::popup(const QString& submenu, MenuContext& ctx, const QPoint& globalPos, bool* changed)
{
    if (changed)
        *changed = false;
    const SubmenuDef* def = submenuDef(submenu);
    if (!def || !def->popped) {
        refuse(QStringLiteral("%1 is not a menu that is popped").arg(submenu));
        return QString();
    }
    QMenu* m = menu(submenu);
    const QList<ItemState> st = states(submenu, ctx);
    for (QAction* a : m->actions()) {
        if (a->isSeparator())
            continue;
        for (const ItemState& s : st)
            if (s.name == a->objectName()) {
                a->setText(s.caption);
                a->setEnabled(s.enabled);
            }
    }
    QAction* chosen = m->exec(globalPos);
    const QString name = chosen ? chosen->objectName() : QString();
    // The reset comes before trigger, so the shared menu is back in its table state even while the
    // item's action runs. The name was copied first and does not depend on the action any more.
    resetMenu(*m, *def);
    if (!name.isEmpty()) {
        const bool done = trigger(name, ctx);
        if (changed)
            *changed = done;
    }
    return name;
}

// Nothing of a pop is kept for the next one.
void Menu_form::resetMenu(QMenu& m, const SubmenuDef& def)
{
    for (QAction* a : m.actions()) {
        if (a->isSeparator())
            continue;
        for (const MenuItemDef& item : def.items)
            if (a->objectName() == QLatin1String(item.name)) {
                a->setText(QString::fromLatin1(item.caption));
                a->setVisible(item.visible);
            }
        a->setEnabled(true);
    }
}

// Unlike popup this accepts a submenu that is not marked as popped, and it carries nothing out:
// the caller acts on the returned name. Every item is hidden first, then those in offered are
// shown with the caller's captions, even one that the table hides. Offered names that the submenu
// lacks are ignored.
QString Menu_form::choose(const QString& submenu, const QList<QPair<QString, QString>>& offered,
                          const QPoint& globalPos, const QStringList& greyed)
{
    const SubmenuDef* def = submenuDef(submenu);
    if (!def) {
        refuse(QStringLiteral("%1 is not a menu").arg(submenu));
        return QString();
    }
    QMenu* m = menu(submenu);
    bool any = false;
    for (QAction* a : m->actions()) {
        if (a->isSeparator())
            continue;
        a->setVisible(false);
        for (const auto& [name, caption] : offered)
            if (name == a->objectName()) {
                a->setText(caption);
                a->setVisible(true);
                a->setEnabled(!greyed.contains(name));
                any = true;
            }
    }
    // With nothing to show the menu is not opened, and the result is the same empty name as for a
    // dismissed menu.
    QAction* chosen = any ? m->exec(globalPos) : nullptr;
    const QString name = chosen ? chosen->objectName() : QString();
    resetMenu(*m, *def);
    return name;
}

bool Menu_form::trigger(const QString& item, MenuContext& ctx)
{
    // Clears the reason left by an earlier call, so a text found in m_refusal after a failure
    // belongs to this item.
    m_refusal.clear();
    const bool kit = isKitItem(item);
    try {
        if (kit)
            return kitItem(item, ctx);
        if (objectItem(item))
            return addObject(item, ctx);
        if (item == QLatin1String("PMtoObjAddWings"))
            return addWing(ctx);
        if (const SettingItem* s = settingItem(item))
            return addSetting(*s, ctx);
        if (const SectionItem* s = sectionItem(item))
            return addSection(*s, ctx);
        if (item == QLatin1String("PMDelete") || isObjectDelete(item))
            return deleteNode(item, ctx);
        return refuse(QStringLiteral("no item %1").arg(item));
    } catch (const std::exception& e) {
        // Only Add Wing reports a kit window's failure as the menu's own;
        // the other kit operations speak for themselves.
        if (kit && item != QLatin1String("KitsAddWing")) {
            // Here the log line carries the exception's own text, whereas refuse would log "Error
            // MNU" and keep the text in m_refusal alone.
            m_refusal = QString::fromLocal8Bit(e.what());
            if (m_log)
                m_log(m_refusal, QString(), 0);
            return false;
        }
        return refuse(QString::fromLocal8Bit(e.what()));
    }
}

bool Menu_form::addObject(const QString& item, MenuContext& ctx)
{
    if (!ctx.standard)
        return refuse(QStringLiteral("%1 needs the standards editor's tree").arg(item));
    // The dereference relies on trigger having found the item in kObjectItems; a call with another
    // name would read an empty optional.
    const auto nodes = objectNodes(*objectItem(item), labels(), ctx.lists);
    if (!nodes)
        return refuse(QStringLiteral("%1 needs the caller's choice lists").arg(item));
    QString why;
    if (!addNodes(*ctx.standard, *nodes, &why))
        return refuse(why);
    return true;
}

bool Menu_form::addWing(MenuContext& ctx)
{
    if (!ctx.standard || !ctx.tree)
        return refuse(QStringLiteral("Add Wing needs the standards editor's tree"));
    const QString object = ctx.tree->selectedKey();
    QString why;
    const auto nodes = nextWingNodes(*ctx.standard, object, labels(), &why);
    // Both steps write their reason to the same text. addNodes runs only if nextWingNodes gave
    // nodes, so the reason reported is that of the step that failed.
    if (!nodes || !addNodes(*ctx.standard, *nodes, &why))
        return refuse(why);
    return true;
}

bool Menu_form::addSetting(const SettingItem& item, MenuContext& ctx)
{
    const QString selected = ctx.tree ? ctx.tree->selectedKey() : QString();
    if (selected.isEmpty())
        return refuse(QStringLiteral("no node is selected"));
    const auto node = settingNode(item, selected, labels(), ctx.lists);
    if (!node)
        return refuse(QStringLiteral("%1 needs a choice list of its window").arg(QLatin1String(item.name)));
    if (!ctx.tree->addChild(node->parent, node->key, node->text, node->tag))
        return refuse(QStringLiteral("the key %1 is in use").arg(node->key));
    return true;
}

bool Menu_form::addSection(const SectionItem& item, MenuContext& ctx)
{
    const QString selected = ctx.tree ? ctx.tree->selectedKey() : QString();
    if (selected.isEmpty())
        return refuse(QStringLiteral("no node is selected"));
    const QString owner = ctx.tree->parentKey(selected);
    if (owner.isEmpty())
        return refuse(QStringLiteral("%1 has no owner").arg(selected));
    // The node is built for the owner, so the section does not depend on which child of that owner
    // is selected.
    const NodeSpec node = sectionNode(item, owner, labels());
    if (!ctx.tree->addChild(node.parent, node.key, node.text, node.tag))
        return refuse(QStringLiteral("the key %1 is in use").arg(node.key));
    return true;
}

bool Menu_form::deleteNode(const QString& item, MenuContext& ctx)
{
    if (!ctx.tree)
        return refuse(QStringLiteral("no tree"));
    QString target;
    QString why;
    if (item == QLatin1String("PMDelete")) {
        target = deleteTarget(*ctx.tree, &why);
    } else {
        target = ctx.tree->selectedKey();
        if (target.isEmpty())
            why = QStringLiteral("no node is selected");
        else if (target == QLatin1String("A1")) {
            why = QStringLiteral("the standard's own node is not removed");
            // An empty target is the one sign of refusal tested below, so the protected node A1 is
            // cleared here after its reason is set.
            target.clear();
        }
    }
    if (target.isEmpty())
        return refuse(why);
    ctx.tree->removeNode(target);
    return true;
}

// The if chain has no final else: a name it does not know does nothing and still gives true.
// Callers therefore pass names that isKitItem accepted or that come from kLabelItems. Exceptions
// of the kit window are left to the caller, which decides how they are logged.
bool Menu_form::kitItem(const QString& item, MenuContext& ctx)
{
    KitWindow* k = ctx.kit;
    if (!k)
        return refuse(QStringLiteral("no kit window is open"));
    if (item == QLatin1String("popCopyKit"))
        k->LH_Cell_Copy();
    else if (item == QLatin1String("PopPasteKit"))
        k->LH_Cell_Paste(k->LH_Cell_Copy_Col(), k->LH_Cell_Copy_Row(), k->LH_GridCol(), k->LH_GridRow());
    else if (item == QLatin1String("popDelKit")) {
        k->Delete_Cell(k->LH_GridRow(), k->LH_GridCol());
        // Deleting a cell is followed by a separate Fill_LHGr call; the other branches make a
        // single call.
        k->Fill_LHGr();
    } else if (item == QLatin1String("popRemRowKit"))
        k->Remove_LH_Row(k->LH_GridRow());
    else if (item == QLatin1String("popRemColKit"))
        k->Remove_LH_Col(k->LH_GridCol());
    else if (item == QLatin1String("popInsRowKit"))
        k->Insert_LH_Row(k->LH_GridRow());
    else if (item == QLatin1String("popInsColKit"))
        k->Insert_LH_Col(k->LH_GridCol());
    else if (item == QLatin1String("KitsSelectWing"))
        k->SelectWing();
    else if (item == QLatin1String("KitsAddWing"))
        k->CountWingAdd();
    else if (item == QLatin1String("KitsDeleteWing"))
        k->CountWingChange();
    return true;
}

QString Menu_form::labelCaption(int index) const
{
    if (index < 0 || index > 6)
        return QString();
    // Text numbers run against the index: index 0 takes text 7, index 6 takes text 1.
    return m_lang(QStringLiteral("Menu_form"), 7 - index, QString());
}

bool Menu_form::Label1_Click(int index, MenuContext& ctx)
{
    // Keeps the index within the seven entries of kLabelItems. A bad index returns false without a
    // reason or a log line, and m_refusal keeps its former text.
    if (index < 0 || index > 6)
        return false;
    m_refusal.clear();
    try {
        return kitItem(QString::fromLatin1(kLabelItems[index]), ctx);
    } catch (const std::exception& e) {
        // Exceptions from a label click go through refuse for every item, so the log shows "Error
        // MNU" where trigger would log the exception's text for the same item.
        return refuse(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace vx::standards::menus
