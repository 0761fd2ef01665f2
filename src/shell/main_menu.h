#pragma once
// The main window's menu tree as data, and its state (caption, enabled,
// visible, check mark) in a plain model that the window shows.
// The widgets are built from this table, so the tree and the enabling rules
// can be checked without a display.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx::shell {

struct MenuItemDef {
    enum Flag : unsigned {
        None = 0,
        Separator = 1,      // a plain dividing line, no name, no text
        Hidden = 2,         // not visible unless a command shows it
        Checked = 4,        // carries a check mark in the design
        NoCommand = 8,      // the item has no command of its own at all
    };
    const char* name;        // object name of the item (empty for a separator)
    const char* parent;      // object name of the menu it belongs to (empty: the menu bar)
    const char* caption;     // design caption
    int msgNumber;           // message of "Main_form" that replaces the caption; 0: none
    unsigned flags;
};

// The whole tree in menu order: every parent precedes its children.
const QList<MenuItemDef>& mainMenuDefinition();

// The menu items whose enabled state follows the open module, in the order
// SetMainMenuEnable sets them.
const QStringList& moduleMenuItems();

// The captions of one menu's items as the menu shows them, each with a
// mnemonic: a caption's own "&" stays; the others take the first free letter
// that begins a word, else any free letter or digit, else (a long menu) its
// first letter, shared. A lone "&" that marks nothing is shown as it is.
// Separators are empty texts and stay empty.
QStringList withMnemonics(const QStringList& captions);

// The letter a shown caption's mnemonic marks (lower case), or a null QChar.
QChar mnemonicOf(const QString& shownCaption);

class MainMenuModel {
public:
    struct Item {
        QString name;
        QString parent;
        QString designCaption;
        int msgNumber = 0;
        bool separator = false;
        bool noCommand = false;
        QString caption;
        bool enabled = true;
        bool visible = true;
        bool checked = false;
    };

    MainMenuModel();

    const QList<Item>& items() const { return m_items; }
    // nullptr when there is no item of that name.
    const Item* item(const QString& name) const;
    // The names of the direct children of a menu, separators as empty names.
    QStringList children(const QString& parent) const;
    // The item's caption with the mnemonic it has among its menu's items.
    QString shownCaption(const QString& name) const;
    bool isSubmenu(const QString& name) const;

    // Each setter reports whether the item exists; a change calls the listener.
    bool setCaption(const QString& name, const QString& caption);
    bool setEnabled(const QString& name, bool enabled);
    bool setVisible(const QString& name, bool visible);
    bool setChecked(const QString& name, bool checked);

    // Called with the item's name after any change of its state.
    void setChangeListener(std::function<void(const QString&)> listener) { m_listener = std::move(listener); }

private:
    Item* find(const QString& name);
    void changed(const QString& name);

    QList<Item> m_items;
    std::function<void(const QString&)> m_listener;
};

}  // namespace vx::shell
