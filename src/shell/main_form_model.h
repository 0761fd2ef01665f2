#pragma once
// The logic of the main window Main_form without its widgets: the menu tree,
// the two status bars, captions, placement and the menu enabling.

#include "shell/main_form_peers.h"
#include "shell/main_menu.h"
#include "shell/main_placement.h"
#include "shell/shell_services.h"
#include "shell/status_bars.h"

#include <QHash>

#include <functional>

namespace vx::shell {

class MainFormModel {
public:
    MainFormModel(MainFormPeers peers, CommonServices services);

    MainMenuModel& menu() { return m_menu; }
    const MainMenuModel& menu() const { return m_menu; }
    StatusBarTopModel& statusBarTop() { return m_top; }
    StatusBar1Model& statusBar1() { return m_bottom; }
    const MainFormPeers& peers() const { return m_peers; }
    const CommonServices& services() const { return m_services; }
    // The drawing window, palette and options panel are children of the main
    // window, so they are handed in after it exists.
    void setPeers(const MainFormPeers& peers);
    void setServices(const CommonServices& services);

    // Every caption with a message number, and the tool tips of the top
    // status bar, from the language table; a failing one keeps its text.
    void SetMenuCaptions();
    MainPlacement LoadMainPlacement() const;
    void SaveMainPlacement(const MainPlacement& placement) const;
    // The palette, the tool filter and the module commands in line with the
    // open module.
    void SetMainMenuEnable();

    // The handler of a menu command. An item without one stays in its menu
    // but cannot be chosen: its subsystem is not there yet.
    void setMenuCommand(const QString& name, std::function<void()> handler);
    bool hasMenuCommand(const QString& name) const;
    // Runs the item's handler when it has one and the item is enabled.
    void runMenuCommand(const QString& name);
    // What the window shows: the item's own state and, for a command, its handler.
    bool canChoose(const QString& name) const;
    // A command item whose subsystem is not there: greyed whatever its state,
    // with a tip that says so.
    bool isUnbuilt(const QString& name) const;

    // Called with the item's name when its handler is set.
    void setCommandListener(std::function<void(const QString&)> listener) { m_commandListener = std::move(listener); }

private:
    MainFormPeers m_peers;
    CommonServices m_services;
    MainMenuModel m_menu;
    StatusBarTopModel m_top;
    StatusBar1Model m_bottom;
    QHash<QString, std::function<void()>> m_commands;
    std::function<void(const QString&)> m_commandListener;
};

}  // namespace vx::shell
