#include "shell/main_form_model.h"

namespace vx::shell {

namespace {

template <typename Fn>
void silently(Fn&& fn)
{
    try {
        fn();
    } catch (...) {
    }
}

// Top status-bar panels and the messages of "Main_form" that are their tool tips.
struct PanelTip {
    int panel;
    int msgNumber;
};
constexpr PanelTip kPanelTips[] = {
    {4, 103}, {5, 104}, {6, 105}, {7, 107}, {8, 106}, {9, 108}, {14, 136}, {15, 139},
};

const QString kMainForm = QStringLiteral("Main_form");

}  // namespace

MainFormModel::MainFormModel(MainFormPeers peers, CommonServices services)
    : m_peers(peers), m_services(services), m_top(peers, services)
{
}

void MainFormModel::setPeers(const MainFormPeers& peers)
{
    m_peers = peers;
    m_top.setPeers(peers);
}

void MainFormModel::setServices(const CommonServices& services)
{
    m_services = services;
    m_top.setServices(services);
}

void MainFormModel::SetMenuCaptions()
{
    if (!m_services.langText)
        return;
    for (const MainMenuModel::Item& it : m_menu.items()) {
        if (it.msgNumber <= 0 || it.name.isEmpty())
            continue;
        silently([&] { m_menu.setCaption(it.name, m_services.langText(kMainForm, it.msgNumber, QString())); });
    }
    for (const PanelTip& t : kPanelTips)
        silently([&] { m_top.setToolTip(t.panel, m_services.langText(kMainForm, t.msgNumber, QString())); });
}

MainPlacement MainFormModel::LoadMainPlacement() const
{
    return vx::shell::LoadMainPlacement(m_services);
}

void MainFormModel::SaveMainPlacement(const MainPlacement& placement) const
{
    vx::shell::SaveMainPlacement(m_services, placement);
}

void MainFormModel::SetMainMenuEnable()
{
    silently([&] {
        if (m_peers.palette)
            m_peers.palette->setTollsIcons();
    });
    silently([&] {
        OptionsPanel* panel = m_peers.optionsPanel;
        if (panel && m_peers.state && panel->modeTab() == 0 && m_peers.state->ViewMode() == 0)
            panel->ToolsHideIcons(panel->standardText());
    });
    silently([&] {
        const bool open = m_peers.state && m_peers.state->moduleOpen();
        for (const QString& name : moduleMenuItems()) {
            // Save Offer as... needs no module, so only an open one changes it.
            if (!open && name == QLatin1String("mnu_Oferta_SaveAs"))
                continue;
            m_menu.setEnabled(name, open);
        }
    });
}

void MainFormModel::setMenuCommand(const QString& name, std::function<void()> handler)
{
    if (handler)
        m_commands.insert(name, std::move(handler));
    else
        m_commands.remove(name);
    if (m_commandListener)
        m_commandListener(name);
}

bool MainFormModel::hasMenuCommand(const QString& name) const
{
    return m_commands.contains(name);
}

void MainFormModel::runMenuCommand(const QString& name)
{
    const MainMenuModel::Item* it = m_menu.item(name);
    if (!it || !it->enabled)
        return;
    auto h = m_commands.constFind(name);
    if (h == m_commands.constEnd())
        return;
    // Handlers report their own failures; one that lets an error escape is
    // reported here, so a menu command never ends the program.
    const std::function<void()> handler = *h;
    if (m_services.runCommand) {
        m_services.runCommand(name + QStringLiteral("_Click"), handler);
        return;
    }
    try {
        handler();
    } catch (...) {
        if (m_services.logMessage)
            m_services.logMessage(QStringLiteral("Error ") + name + QStringLiteral("_Click"), QString(), 0, true);
    }
}

bool MainFormModel::isUnbuilt(const QString& name) const
{
    const MainMenuModel::Item* it = m_menu.item(name);
    return it && !it->separator && !it->noCommand && !m_menu.isSubmenu(name) && !m_commands.contains(name);
}

bool MainFormModel::canChoose(const QString& name) const
{
    const MainMenuModel::Item* it = m_menu.item(name);
    if (!it || !it->enabled)
        return false;
    // A submenu opens whatever its items can do; an item without a command of
    // its own shows the state it is given.
    if (m_menu.isSubmenu(name) || it->noCommand)
        return true;
    return m_commands.contains(name);
}

}  // namespace vx::shell
