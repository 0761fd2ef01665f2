#pragma once
// The element options panel's commands over its state: the panel window
// shows this state and calls these methods; other windows (the offer copy,
// the offer generator) set the state and call them too. Each command that
// changes the module is one command of the editing runner: one undo step,
// and a failure keeps nothing of it.

#include "standards/standards_fill.h"

#include <QVariant>
#include <functional>
#include <vector>

namespace vx::model {
class CommandRunner;
}

namespace vx::standards {

// The add-on appliers of the hardware code. Each walks SelectedIds itself,
// changes only what it takes and throws on a failure (the command around it
// then keeps nothing).
class AddOnAppliers {
public:
    virtual ~AddOnAppliers() = default;
    // The hardware kit named by the wing's kit key onto the wing and its brothers.
    virtual void Hardware_Apply(model::Construction& c, int32_t wingId) = 0;
    // An empty code takes the last sill off every selected frame.
    virtual void Sill_Add(model::Construction& c, const QString& code, double distance, int16_t position,
                          int32_t display) = 0;
    virtual void Blinds_Add(model::Construction& c, const QString& blindId, const QString& colour) = 0;
    virtual void Mosquito_Add(model::Construction& c, const QString& screenId, const QString& colour) = 0;
};

// Stands in until the hardware code provides the add-ons: fits and adds nothing.
class NoAddOns : public AddOnAppliers {
public:
    void Hardware_Apply(model::Construction&, int32_t) override {}
    void Sill_Add(model::Construction&, const QString&, double, int16_t, int32_t) override {}
    void Blinds_Add(model::Construction&, const QString&, const QString&) override {}
    void Mosquito_Add(model::Construction&, const QString&, const QString&) override {}
};

// One row of the panel's sill list (catalogue table Sill).
struct PanelSill {
    QString id;
    QVariant Sillwidth;  // null when the catalogue row holds none
    QString Variables;
};

// What the panel reaches outside the model; each may be left empty.
// The sill button as the sill box leaves it: "<" puts the chosen sill on,
// ">" (no sill chosen) takes the last sill off; the side button only with a
// sill. panelText gives the panel's language texts.
struct SillButton {
    QString caption, toolTip;
    bool directionEnabled = true;
};
SillButton sillButtonFor(const QString& comboSill, const std::function<QString(int)>& panelText);

struct EvalPanelHooks {
    std::function<bool()> moduleOpen;  // an offer, a module and a drawing scale
    std::function<void(const QString&)> setCurAction;
    std::function<void(const QString&)> logEvent;
    std::function<void(const QString&)> showMessage;  // a box with OK
    std::function<void()> rebuildAddOnTree;
    std::function<void(const QString& screenId)> fillMosquitoColors;
    std::function<void(bool busy)> setBusy;  // the hourglass on the panel
    // The selection drawn again in red over the module a command redrew: it
    // stays selected, and the user sees what the next command acts on.
    std::function<void()> redrawSelected;
};

class EvalPanelModel {
public:
    EvalPanelModel(model::EditContext& ctx, PanelChoice& choice, StandardsApplier& applier,
                   model::CommandRunner& runner, model::EngineLog& log, AddOnAppliers& addOns,
                   LangText langText = {})
        : m_ctx(ctx), m_choice(choice), m_applier(applier), m_runner(runner), m_log(log), m_addOns(addOns),
          m_langText(std::move(langText)) {}

    EvalPanelHooks hooks;

    // The panel's controls the commands read.
    QString StdAllComment;
    QString ComboSill, ComboBlinds, ComboMosquito;
    QString BlindsColors, MosquitosColors;
    int16_t EvalPanelState = 1;  // the sill position 1..4
    std::vector<PanelSill> sills;
    // The sill button as the sill combo leaves it.
    QString CommandAddSillCaption = QStringLiteral("<");
    QString CommandAddSillToolTip;
    bool Sill_DirectionEnabled = true;

    // All: the tab's choice completely, then the wings' hardware kits.
    void All_Command_Click() { All_Command_Click_Hard(false); }
    // False when no module is open or the command failed (logged, nothing kept).
    bool All_Command_Click_Hard(bool SkipHardware);
    // Add: the standard's or prototype's accessories and operations added.
    bool Add_Command_Click();
    // "?": the chosen standard's comment.
    void Command1_Click();
    // The chosen glass pack into the selected ordinary cells over 50 by 50.
    bool Command_glazing_Click();
    // The panel's colour on the selection.
    bool CommandApplyColor_Click();

    void ComboSill_Change() { sillComboChanged(); }
    void ComboSill_Click() { sillComboChanged(); }
    bool CommandAddSill_Click();
    bool CommandAddBlinds_Click();
    bool CommandAddRollScr_Click();
    void ComboMosquito_Click();

private:
    void sillComboChanged();
    void setAction(const QString& name);
    void logEvent(const QString& text);
    void showSelection();
    QString lang(int id) const;
    QString selectionSuffix() const;
    // The uncoloured profiles the last applier met, added to the command's list.
    void collectUncoloured(QString& all) const;
    void reportUncoloured(const QString& list);
    bool addOnCommand(const QString& name, const QString& eventKey, const QString& id, const QString& colour,
                      void (AddOnAppliers::*add)(model::Construction&, const QString&, const QString&));

    model::EditContext& m_ctx;
    PanelChoice& m_choice;
    StandardsApplier& m_applier;
    model::CommandRunner& m_runner;
    model::EngineLog& m_log;
    AddOnAppliers& m_addOns;
    LangText m_langText;
};

}  // namespace vx::standards
