#pragma once
// The items that add and remove value nodes of a property or standards
// tree: the part of the one Menu_form that the property windows use (the
// form holds the only TreeMenus they get). The items act on the tree's
// selected node through MenuTree, so they need no window and a test drives
// them directly.

#include <QString>
#include <QStringList>
#include <functional>

namespace vx::standards {

// What the menu items need of a tree.
class MenuTree {
public:
    virtual ~MenuTree() = default;
    virtual QString selectedKey() const = 0;                      // "" when nothing is selected
    virtual QString parentKey(const QString& key) const = 0;      // "" for a top-level node
    virtual QStringList childKeys(const QString& key) const = 0;  // in order
    virtual QString nodeText(const QString& key) const = 0;
    virtual QString nodeTag(const QString& key) const = 0;
    // Adds a child of parent at the end of its children. False when the key
    // is already in the tree (nothing is added).
    virtual bool addChild(const QString& parent, const QString& key, const QString& text, const QString& tag) = 0;
    virtual void removeNode(const QString& key) = 0;  // with its children
};

// One item of a settings menu: the value node it adds.
struct SettingsItem {
    const char* name;    // PMmSettingsBeamLenghtCor ...
    const char* prefix;  // key prefix: "VarE5"
    int textId;          // Adm_Standart_form message
    const char* suffix;  // "= 0"
    const char* tag;     // "Pl=0"
    bool visible = true;  // an item the menu never shows
    // The added key is prefix followed by the selected node's key from this
    // position on (0: the whole key).
    int keyFrom = 0;
};

// The items of the beam's settings menu PMmSettingsBeam, in menu order.
const QList<SettingsItem>& beamSettingsItems();
// The items of the frame's settings menu PMmSettingsFrame that add a value
// under the selected node.
const QList<SettingsItem>& frameSettingsItems();
// The items of the wing's settings menu PMmSettingsWings, in menu order.
const QList<SettingsItem>& wingSettingsItems();

// The node PMDelete removes for the selected node: the node itself, or its
// parent when the node is the parent's only child and neither is kept on
// its own (objects, D6 to D8 sections; parents D1 and D3). Empty, with why,
// when nothing may be removed (no selection, the standard's own node, a
// top-level node that is no object).
QString deleteTarget(const MenuTree& tree, QString* why = nullptr);

struct MenuItemState {
    QString name;
    QString caption;
    bool enabled = true;
    bool visible = true;
};

class TreeMenus {
public:
    using LangText = std::function<QString(const QString& form, int id, const QString& suffix)>;
    explicit TreeMenus(LangText langText) : m_lang(std::move(langText)) {}

    // The items a settings menu offers for the selected node: an item whose
    // value already stands under the node, under its own key or under another
    // key with the same name (the reinforcement correction the tree built), is
    // disabled, so no value is added twice.
    QList<MenuItemState> settingsMenu(const QList<SettingsItem>& items, const MenuTree& tree) const;
    // A settings item clicked: adds its value node under the selected node
    // (key = prefix + the node's key). switchText is the "No" item for a
    // switch value. False with the log line when the key exists already.
    bool addSetting(const SettingsItem& item, MenuTree& tree, const QString& switchText = {}) const;

    // PMDelete's caption for the selected node.
    QString deleteCaption(const MenuTree& tree) const;
    // PMDelete clicked: removes what deleteTarget names.
    void deleteSelected(MenuTree& tree) const;

    QString lastError() const { return m_error; }

private:
    LangText m_lang;
    mutable QString m_error;
};

}  // namespace vx::standards
