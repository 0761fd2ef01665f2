/*
 * Keeps the panel states of two status bars apart from any widget and turns clicks on the upper
 * bar into commands. A click goes through an availability check, then to the command object, the
 * shell state, the drawing window, the tools palette or the options panel, any of which may be
 * absent. Changed texts, pictures and bevels are stored first and then announced by panel number
 * to a listener, which can read the new state back. Panel numbers start at 1, while the lists
 * behind them start at 0.
 */
#include "shell/status_bars.h"

#include <exception>

namespace vx::shell {

// Cycles 0, 1, 2 and back to 0. A value outside that range, such as -1 or 7, also gives 0, so a
// bad stored style rights itself at the next click.
int nextDimensionStyle(int style)
{
    return (style >= 0 && style < 2) ? style + 1 : 0;
}

int dimensionStylePicture(int style)
{
    switch (style) {
    case 1: return PictureDimStyle1;
    case 2: return PictureDimStyle2;
    default: return PictureNoDimensions;
    }
}

// ---- StatusBarTop ----

StatusBarTopModel::StatusBarTopModel(MainFormPeers peers, CommonServices services)
    : m_peers(peers), m_services(std::move(services))
{
    // Entry i belongs to panel i + 1, so "Undo", the tenth entry, is the text of panel 10. The
    // order must match the panel constants, and the table needs kPanelCount entries.
    static const char* const texts[kPanelCount] = {
        "New", "Open", "Save", "", "", "", "", "", "", "Undo", "Redo", "",
        "  Construction  ", " Show Blinds  ", "Show Mosquito net", "Info"};
    for (int i = 0; i < kPanelCount; ++i) {
        PanelState p;
        p.text = QString::fromLatin1(texts[i]);
        p.hasPicture = (i + 1) != PanelSpacer && (i + 1) != PanelInfo;
        m_panels.append(p);
    }
    // This picture stands only while there is no shell state; with one, setPeers replaces it by
    // the picture of the current style.
    at(PanelDimensions).picture = dimensionStylePicture(1);
    setPeers(peers);
}

void StatusBarTopModel::setPeers(const MainFormPeers& peers)
{
    m_peers = peers;
    // The dimension panel shows the style the drawing window starts with.
    if (m_peers.state)
        setPicture(PanelDimensions, dimensionStylePicture(m_peers.state->DrawDimensions()));
    // Other commands may make other panels available.
    if (m_listener)
        for (int i = 1; i <= kPanelCount; ++i)
            m_listener(i);
}

const StatusBarTopModel::PanelState& StatusBarTopModel::panel(int index) const
{
    Q_ASSERT(index >= 1 && index <= kPanelCount);
    return m_panels.at(index - 1);
}

// Does no range check of its own: callers must pass 1 to kPanelCount.
StatusBarTopModel::PanelState& StatusBarTopModel::at(int index)
{
    return m_panels[index - 1];
}

// Unlike the bevel and picture setters, this one notifies the listener even when the value is
// unchanged.
void StatusBarTopModel::setToolTip(int index, const QString& toolTip)
{
    if (index < 1 || index > kPanelCount)
        return;
    at(index).toolTip = toolTip;
    if (m_listener)
        m_listener(index);
}

// An unchanged bevel returns early, so loops over many panels notify the listener only for those
// that really change.
void StatusBarTopModel::setBevel(int index, int bevel)
{
    if (at(index).bevel == bevel)
        return;
    at(index).bevel = bevel;
    if (m_listener)
        m_listener(index);
}

void StatusBarTopModel::setPicture(int index, int picture)
{
    if (at(index).picture == picture)
        return;
    at(index).picture = picture;
    if (m_listener)
        m_listener(index);
}

void StatusBarTopModel::log(const char* handler)
{
    if (m_services.logMessage)
        m_services.logMessage(QStringLiteral("Error ") + QString::fromLatin1(handler), QString(), 0, true);
}

// Without a command object every panel that needs a command is unavailable. The alignment panels
// need two commands, because their click takes a snapshot before it aligns.
bool StatusBarTopModel::isAvailable(int index) const
{
    const ShellCommands* cmd = m_peers.commands;
    auto has = [cmd](const char* command) { return cmd && cmd->isAvailable(QLatin1String(command)); };
    switch (index) {
    case PanelNew: return has("mnu_new_Modul_Click");
    case PanelOpen: return has("mnu_Modul_Open_Click");
    case PanelSave: return has("mnu_Modul_Save_Click");
    case PanelZoomIn:
    case PanelZoomOut: return has("Visu_modul");
    case PanelEqualWidths: return has("Working_Snapshot") && has("L_Alignment");
    case PanelAlignBottoms: return has("Working_Snapshot") && has("Down_Adjust");
    case PanelAlignTops: return has("Working_Snapshot") && has("Up_Adjust");
    case PanelUndo: return has("Working_Undo");
    case PanelRedo: return has("Working_Redo");
    case PanelInfo: return has("InfoForm");
    case PanelDimensions:
    case PanelConstruction:
    case PanelBlinds:
    case PanelMosquitoNets:
    case PanelSpacer: return true;
    default: return false;
    }
}

// Stops every exception here and logs it, so a failing command does not reach the caller.
void StatusBarTopModel::PanelClick(int index)
{
    try {
        panelClick(index);
    } catch (...) {
        log("StatusBar1_PanelClick");
    }
}

// Raises only the panels from New to Redo; the view layer panels keep their bevels, which show the
// current layer.
void StatusBarTopModel::Click()
{
    try {
        for (int i = PanelNew; i <= PanelRedo; ++i)
            setBevel(i, BevelRaised);
    } catch (...) {
        log("StatusBar1_Click");
    }
}

void StatusBarTopModel::DblClick()
{
    // The first click of a double-click has already run the panel once:
    // a double-click runs its command twice, as it always did.
    PanelClick(m_remembered);
    Click();
}

// Changes the bevels alone, without touching the view mode or redrawing. A layer outside the three
// leaves them all raised. The sum relies on the three panels being numbered in the order of their
// layers.
void StatusBarTopModel::showViewLayer(int layer)
{
    for (int l = ViewConstruction; l <= ViewMosquitoNets; ++l)
        setBevel(PanelConstruction + l, l == layer ? BevelInset : BevelRaised);
}

void StatusBarTopModel::panelClick(int index)
{
    if (index < 1 || index > kPanelCount || !isAvailable(index))
        return;
    // Set only after the check above, so a double-click repeats the last panel that was accepted.
    m_remembered = index;
    if (m_peers.drawWindow)
        m_peers.drawWindow->hideDimText();
    if (index == PanelSpacer)
        return;
    if (index != PanelNew)
        setBevel(index, BevelInset);

    ShellState* st = m_peers.state;
    ShellCommands* cmd = m_peers.commands;
    const bool open = st && st->moduleOpen();

    switch (index) {
    case PanelNew:
        if (cmd)
            cmd->mnu_new_Modul_Click();
        break;
    case PanelOpen:
        if (cmd)
            cmd->mnu_Modul_Open_Click();
        break;
    case PanelSave:
        if (cmd)
            cmd->mnu_Modul_Save_Click();
        break;
    case PanelZoomIn:
    case PanelZoomOut: {
        if (!open)
            break;
        // Zooming out uses the reciprocal step, so one click in and one out restore the scale,
        // apart from rounding.
        const double f = index == PanelZoomIn ? kZoomStep : 1.0 / kZoomStep;
        // The window is resized only in window state 0; the drawing scale below changes in every
        // state.
        if (DrawWindow* w = m_peers.drawWindow; w && w->windowState() == 0) {
            w->setHeight(w->height() * f);
            w->setWidth(w->width() * f);
        }
        // st needs no null check here, because open is true only when it is set.
        st->setDrawScale(st->DrawScale() * f);
        redraw();
        break;
    }
    case PanelEqualWidths:
    case PanelAlignBottoms:
    case PanelAlignTops:
        if (!open || !cmd)
            break;
        // Must come before the alignment, so that the snapshot is taken of the module as it was.
        cmd->Working_Snapshot();
        if (index == PanelEqualWidths)
            cmd->L_Alignment();
        else if (index == PanelAlignBottoms)
            cmd->Down_Adjust();
        else
            cmd->Up_Adjust();
        break;
    case PanelDimensions: {
        if (!st)
            break;
        const int style = nextDimensionStyle(st->DrawDimensions());
        // The new style is stored even with no module open; only the redraw depends on one.
        st->setDrawDimensions(style);
        setPicture(PanelDimensions, dimensionStylePicture(style));
        if (open)
            redraw();
        break;
    }
    case PanelUndo:
        if (open && cmd)
            cmd->Working_Undo();
        break;
    case PanelRedo:
        if (open && cmd)
            cmd->Working_Redo();
        break;
    case PanelConstruction:
    case PanelBlinds:
    case PanelMosquitoNets:
        // The difference turns the panel into its layer: PanelConstruction gives 0, and the panels
        // after it give 1 and 2.
        viewLayer(index - PanelConstruction);
        break;
    case PanelInfo:
        // Raised before the form is shown, so the panel does not stay pressed while the form is up
        // or if showing it throws.
        setBevel(PanelInfo, BevelRaised);
        if (cmd)
            cmd->showInfoForm();
        break;
    default:
        break;
    }
}

void StatusBarTopModel::redraw()
{
    ShellCommands* cmd = m_peers.commands;
    // Without the drawing there is nothing to draw again.
    if (!cmd || !m_peers.state || !cmd->isAvailable(QStringLiteral("Visu_modul")))
        return;
    const int pen = m_peers.state->DrawPenWidth();
    cmd->Visu_modul(pen, 0, 1, 0, 0);
    cmd->Visu_Selected(pen);
}

// Switches the layer in a fixed order: the view mode is stored first, so that the palette, the
// options panel and the drawing are refreshed with it already in place.
void StatusBarTopModel::viewLayer(int layer)
{
    ShellState* st = m_peers.state;
    if (st)
        st->setViewMode(layer);
    // The chosen panel is skipped because panelClick has already pressed it.
    for (int l = ViewConstruction; l <= ViewMosquitoNets; ++l)
        if (l != layer)
            setBevel(PanelConstruction + l, BevelRaised);
    if (m_peers.palette)
        m_peers.palette->setTollsIcons();
    if (OptionsPanel* panel = m_peers.optionsPanel) {
        if (layer != ViewConstruction)
            panel->setModeTab(0);
        panel->ModeTab_Click(0);
    }
    if (st && st->moduleOpen()) {
        // The selection is emptied before drawing, which is why only the module is drawn here and
        // not the selection, as redraw does.
        st->setSelectedIds(QString());
        if (m_peers.commands && m_peers.commands->isAvailable(QStringLiteral("Visu_modul")))
            m_peers.commands->Visu_modul(st->DrawPenWidth(), 0, 1, 0, 0);
    }
    if (m_peers.optionsPanel)
        m_peers.optionsPanel->InitTreeViewAddElem();
}

// ---- StatusBar1 ----

StatusBar1Model::StatusBar1Model()
{
    for (int i = 0; i < kPanelCount; ++i)
        m_panels.append(PanelState());
}

const StatusBar1Model::PanelState& StatusBar1Model::panel(int index) const
{
    Q_ASSERT(index >= 1 && index <= kPanelCount);
    return m_panels.at(index - 1);
}

// Here the setters ignore an index out of range instead of relying on the caller.
void StatusBar1Model::setText(int index, const QString& text)
{
    if (index < 1 || index > kPanelCount || m_panels[index - 1].text == text)
        return;
    m_panels[index - 1].text = text;
    if (m_listener)
        m_listener(index);
}

void StatusBar1Model::setPicture(int index, int picture)
{
    if (index < 1 || index > kPanelCount || m_panels[index - 1].picture == picture)
        return;
    m_panels[index - 1].picture = picture;
    if (m_listener)
        m_listener(index);
}

void StatusBar1Model::setBevel(int index, int bevel)
{
    if (index < 1 || index > kPanelCount || m_panels[index - 1].bevel == bevel)
        return;
    m_panels[index - 1].bevel = bevel;
    if (m_listener)
        m_listener(index);
}

void StatusBar1Model::Click()
{
    // Panels 9 and 11 are left out of this list and keep their bevels.
    for (int i : {4, 5, 6, 7, 8, 10, 12, 13})
        setBevel(i, BevelRaised);
}

}  // namespace vx::shell
