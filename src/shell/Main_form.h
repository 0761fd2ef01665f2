#pragma once
// Main_form: the program's MDI main window. Its menus and status bars are
// drawn from MainFormModel; this class only shows them and passes the
// user's clicks back.

#include "shell/main_form_model.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>

class QAbstractButton;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
class QToolBar;

namespace vx::shell {

// The picture of the image list ImageList_Dimensions_Types (1, 2, 3) that
// the status bar and the module price window show.
QIcon dimensionStyleIcon(int picture);

class StatusPanelButton;

class Main_form : public QMainWindow {
    Q_OBJECT
public:
    Main_form(MainFormPeers peers, CommonServices services, QWidget* parent = nullptr);
    ~Main_form() override;

    MainFormModel& model() { return m_model; }
    QMdiArea* mdiArea() const { return m_mdi; }
    // The top bar of sixteen panels and the (hidden) bottom bar.
    QWidget* statusBarTop() const { return m_topBar; }
    QStatusBar* statusBar1() const { return m_bottomBar; }

    void SetMenuCaptions();
    void LoadMainPlacement();
    void SaveMainPlacement();
    void SetMainMenuEnable();

    // Connects a menu item to its command; without one the item stays greyed.
    void setMenuCommand(const QString& name, std::function<void()> handler);

    // The menu action of an item (a submenu's own action for a submenu).
    QAction* menuAction(const QString& name) const { return m_actions.value(name); }
    // The window's keyboard commands that no menu item holds (Undo, Redo).
    QAction* keyAction(const QString& name) const { return m_keyActions.value(name); }
    // The top bar's panel button (counted from 1; null for the spacer).
    QAbstractButton* topPanel(int index) const;

    // Shows the panels' enabled state again after a subsystem came or went.
    void refreshPanels();

    // Runs when the window is closed through the window system (the
    // program's shutdown); false keeps the window open (a cancelled question).
    void setCloseHandler(std::function<bool()> handler) { m_closeHandler = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildMenu(QMenu* menu, const QString& parent);
    void buildStatusBars();
    void showItem(const QString& name);
    void showCaption(const QString& name);
    void addKeyCommands();
    void showTopPanel(int index);
    void showBottomPanel(int index);

    MainFormModel m_model;
    QMdiArea* m_mdi = nullptr;
    QToolBar* m_topToolBar = nullptr;
    QWidget* m_topBar = nullptr;
    QWidget* m_topRow = nullptr;
    QStatusBar* m_bottomBar = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QAction*> m_keyActions;
    QList<QAction*> m_separators;
    QList<StatusPanelButton*> m_topPanels;   // index 0 = panel 1; the spacer is null
    QList<QLabel*> m_bottomPanels;
    // The top row's width with every panel's text; a narrower bar shows the
    // panels that have a picture by the picture alone.
    int m_fullRowWidth = 0;
    bool m_compactPanels = false;
    std::function<bool()> m_closeHandler;
};

}  // namespace vx::shell
