#pragma once
// What the three property windows share around their model: the tree
// widget filled from the model's tree, OK and All with the wait cursor and
// the report of a save, the one-line box written back when it loses the
// focus, and the right button's pop-up menu. Each window adds its editors.

#include "properties/property_save.h"
#include "platform/ui/window_keys.h"
#include "properties/property_tree.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx::standards::menus {
class Menu_form;
}

namespace vx::properties {

// What was typed into the tree stays unsaved until OK or All: Esc asks
// before dropping it (each window says whether it holds any and how OK stores).
class PropertyForm : public QWidget, public vx::ui::WindowEdits {
public:
    // A refusal or failure the user must read; unset: a message box.
    std::function<void(const QString&)> showMessage;
    // After a save that changed rows (the drawing redraws).
    std::function<void()> saved;
    // Pops up a menu of (item name, caption) and returns the name chosen,
    // "" for none; unset: the menu service's submenu at the pointer. Tests
    // answer it.
    std::function<QString(const QList<QPair<QString, QString>>& items)> popup;

    QTreeWidget* TreeView2;
    QPushButton* ApplySelected;
    QPushButton* OK_Command;

    // Places are in twips, shown at 15 a pixel.
    static int px(int twips) { return twips / 15; }

    // The opener gives the window the keyboard once it is filled: a line the
    // fill logged may have opened the message window over it. This
    // activation is no return to the window and fills nothing again.
    void takeKeyboardAfterFill();

protected:
    struct Layout {
        QSize window;
        QRect tree, all, ok;
    };
    PropertyForm(PropertyTree& tree, const QString& name, const Layout& layout, QWidget* parent);

    // A node of the tree clicked (index from 1).
    virtual void nodeClicked(int index) = 0;
    // The one-line box watched by watchOneLine lost the focus.
    virtual void oneLineFocusLost() {}
    // The window itself became the active window again: its top-level
    // window, or its sub-window when it lives in the main window's area.
    virtual void activated() {}
    // The right button released over the tree, once watchRightButton is on.
    virtual void rightButton() {}
    void watchOneLine(QLineEdit* box);
    void watchRightButton();

    // The tree shown again from the model, with the window's caption: the
    // groups the user closed stay closed, and the keyboard stays where it
    // was (the editor shown next does not take it).
    void fillTree(const QString& caption);
    // The one-line editor shown for a node with text, all of it selected so
    // that typing replaces it. A node clicked gives it the keyboard; a node
    // reached by the keys, or a refresh, leaves the keyboard where it is.
    void showOneLine(QLineEdit* box, const QString& text, bool takesFocus = true);
    // A list editor shown with text; left as it is when it holds it already
    // (the cursor stays where the user put it).
    static void showList(QPlainTextEdit* box, const QString& text);
    // The selected node's group opened, after a menu added a node to it.
    void openSelectedGroup();
    // One node's text shown again.
    void refreshNode(int index);
    // After a tree build: OK and All follow it; a failed build says why.
    void loaded(bool ok, const QString& error);
    // A save under the wait cursor.
    SaveResult runWithWaitCursor(const std::function<SaveResult()>& save);
    void report(const SaveResult& r);
    // A picture box showing the picture of ImageList1 keyed key ("" and
    // unknown keys show "empty"); it lies under the editors and lets the
    // mouse through to them.
    static QLabel* pictureBox(QWidget* parent, const QRect& twips);
    static void showPicture(QLabel* box, const QString& key);
    // The items (name, caption) of the service's submenu popped, those named
    // in greyed greyed out; the name chosen or "". popup is given the items
    // that can be chosen.
    QString choose(standards::menus::Menu_form* menus, const QString& submenu,
                   const QList<QPair<QString, QString>>& offered, const QStringList& greyed = {});

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Set while the window itself fills its controls, so their change
    // signals write nothing back.
    bool m_filling = false;

private:
    PropertyTree& m_tree;
    QLineEdit* m_oneLine = nullptr;
    bool m_rightButton = false;
    bool m_inSubWindow = false;
    bool m_takingKeyboard = false;
    QMetaObject::Connection m_subWindowState;
    QList<QTreeWidgetItem*> m_items;  // by node index - 1
    // The last node change came from the keys or a refresh, not a click.
    bool m_keepFocus = false;
    bool m_pressed = false;  // a mouse button is down over the tree
};

}  // namespace vx::properties
