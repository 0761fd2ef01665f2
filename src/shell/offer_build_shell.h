#pragma once
// The workstation side of the command-file import and of the offer copy
// with replacements: the tool dispatch of the drawing window and the tools
// palette, the element options panel, the hardware routines and module
// storage, as the two runs drive them.

#include "offers/build/offer_build_host.h"
#include "shell/module_storage_shell.h"
#include "shell/shell_context.h"

namespace vx::shell {

class DrawingWorkbench;
class MainCommands;
class OptionsPanelHost;

class OfferBuildShell : public offers::OfferBuildHost {
public:
    OfferBuildShell(ShellContext ctx, DrawingWorkbench& bench, OptionsPanelHost& panel, ModuleStorageShell& storage,
                    MainCommands& commands);

    db::Database* offersDb() override;
    db::Database* workDb() override;
    int32_t currentOfferId() const override;
    int32_t currentModulId() const override;
    bool openModuleChanged() const override;
    bool moduleLocked() const override;
    bool saveModule() override;
    bool openModule(int32_t offerId, int32_t modulId) override;
    void keepUserModule() override;
    void putBackUserModule() override;
    void newOffer(int32_t offerId, const QString& client, const QString& comment) override;
    bool newModule(const offers::ModuleKeys& keys) override;
    void setTool(int toolCode) override;
    void setPaletteField(const QString& name, const QString& text) override;
    void setOpeningItem(int item) override;
    void setKit(const QString& kitName) override;
    bool kitExists(const QString& kitName) override;
    bool mouseUp(int button, double x, double y) override;
    void setModeTab(int tab) override;
    void setStandard(const QString& name) override;
    void setGlazing(const QString& glassPack) override;
    void setColourType(const QString& type) override;
    void setColour(const QString& colour) override;
    void setSelection(const QString& selectedIds) override;
    bool All_Command_Click_Hard() override;
    bool Command_glazing_Click() override;
    void setCopyRunning(bool running) override;
    bool Hardware_Add_Wings(const QList<int32_t>& elementIds, const QString& kitText) override;
    const model::Construction& construction() override;
    bool edit(const QString& name, const std::function<void(model::Construction&)>& change) override;

private:
    ShellContext m_ctx;
    DrawingWorkbench& m_bench;
    OptionsPanelHost& m_panel;
    ModuleStorageShell& m_storage;
    MainCommands& m_commands;
    ModuleStorageShell::KeptModule m_kept;
    // The options panel's choices while the user's module is kept: the copy
    // sets them module after module and puts them back with the module.
    struct KeptChoices {
        int tab = 0;
        QString standard, glazing, colourType, colour;
    } m_keptChoices;
    bool m_copyRunning = false;
    // The client and comment a new offer of a command file takes.
    // The offer the next module is made in: the program's number changes
    // only with the module that is made.
    bool m_newOffer = false;
    int32_t m_offer = 0;
    QString m_client, m_comment;
    model::Construction m_none;
};

}  // namespace vx::shell
