#pragma once
// The element options panel and the module information window in the
// workstation: the panel's state and window, the standards' fill of the
// drawing over the panel's choices, the panel's commands over the drawing
// session, and the shell's OptionsPanel peer.

#include "shell/main_form_peers.h"
#include "shell/shell_context.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vx::standards {
class EvalPanelModel;
class Eval_obj_Form;
class InfoForm;
class OptionsPanelModel;
}

namespace vx::shell {

class DrawingWorkbench;

struct OptionsPanelServices {
    std::function<void(const QString& name, const std::function<QWidget*()>& make, bool focus)> showChild;
    std::function<QWidget*(const QString& name)> childWindow;
    std::function<void(bool hidden)> hidePrototypeMenu;
    // The module information window shown (true) or closed, whoever opened
    // or closed it: the menu's tick follows.
    std::function<void(bool open)> infoShown;
    // The main window's size in twips, for the information window's place.
    std::function<QSize()> mainSize;
};

class OptionsPanelHost : public OptionsPanel {
public:
    OptionsPanelHost(ShellContext ctx, DrawingWorkbench& bench, OptionsPanelServices services);
    ~OptionsPanelHost() override;

    standards::OptionsPanelModel& model();
    // The panel's commands; null until the drawing session exists.
    standards::EvalPanelModel* commands();
    standards::Eval_obj_Form* window() const;
    standards::InfoForm* infoForm() const;

    // The start-up's step: the panel loaded over the open databases, its
    // last choices and mode restored, shown.
    void restoreOptionsPanel();
    // InfoForm shown and filled; refreshed after every drawing while open.
    // Without focus it leaves the keyboard where it is.
    void showInfoForm(bool focus = true);
    void refreshInfoForm();
    // At program end: the panel's and the information window's placement.
    void unload();

    // The panel's apply commands as the offer copy and the command files
    // call them, with the panel's boxes as they stand; false when no module
    // is open or the command failed (logged).
    bool All_Command_Click_Hard(bool skipHardware);
    bool Command_glazing_Click();
    // Eval_obj_Form.LoadOperations: every element's machine operations
    // again from its standard; false when no module is open or it failed (logged).
    bool LoadOperations();
    // A sill chosen from outside the panel (the sill table's list): the
    // same steps as a change of the panel's sill box.
    void ComboSill_Change(const QString& sill);
    // A catalogue window saved, imported or deleted rows of a table that
    // the panel lists ("ColorType", "Colors", "Blinds", "Mosquito", "Sill",
    // "Kits", "Standart"): the list is read again and keeps its choice while
    // it holds it.
    void refillList(const QString& table);
    // The offer copy runs: the kit commands rewrite composite kits only
    // where the automatic change finds another kit.
    void setSaveAsRunning(bool running);

    // OptionsPanel.
    int modeTab() const override;
    void setModeTab(int tab) override;
    void ModeTab_Click(int previousTab) override;
    QString standardText() const override;
    void InitTreeViewAddElem() override;
    void ToolsHideIcons(const QString& standardName) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace vx::shell
