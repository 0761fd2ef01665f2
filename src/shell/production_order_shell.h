#pragma once
// The production order in the workstation: each step of the order window's
// run over the program's services (the report run, the optimisation, the
// materials sheet with the store documents, the plan files and documents,
// the saw-centre job files and the scheme documents).

#include "reports/windows/production_order_model.h"

#include <functional>

namespace vx::common {
struct OfficeContext;
}
namespace vx::ui {
class Dialogs;
}
namespace vx::production {
class OptimaModel;
}

namespace vx::shell {

class ModuleStorageShell;
class ReportRunShell;
class SchemeShell;
struct ShellContext;

class ProductionOrderShell : public reports::ProductionOrderHost {
public:
    struct Services {
        // The optimisation window closed and loaded afresh; false when its
        // pieces could not be gathered.
        std::function<bool()> showOptimisation;
        // set_Lock_Offer over a selection; false when it failed (logged).
        std::function<bool(const QString& selection)> lockOffers;
        std::function<void(bool blocked)> blockInput;
        // The office context brought up to date with the settings.
        std::function<common::OfficeContext*()> office;
        // A plan file was written (the plan chooser's list, the cutting
        // manager showing it).
        std::function<void(const QString& path)> plansChanged;
    };

    ProductionOrderShell(const ShellContext& ctx, ModuleStorageShell& storage, ReportRunShell& run,
                         SchemeShell& schemes, production::OptimaModel& optima, Services services);

    int ask(const QString& message, int buttons, int silentAnswer) override;
    void logMessage(const QString& message, int32_t code) override;
    void logEvent(const QString& message) override;
    void blockInput(bool blocked) override;
    int32_t openOfferId() const override;
    int32_t openModulId() const override;
    bool openModuleLocked() const override;
    bool Modul_save() override;
    reports::GenReportResult recalculate(const QString& selection, const QString& start,
                                         const QString& period) override;
    bool robotModulFound() const override { return m_robotFound; }
    bool showOptimisation() override;
    reports::OrderPassStatus runOptimisation(int mode) override;
    reports::MaterialsResult printMaterials(const QString& selection, const QString& sheetTitle,
                                            bool storeDocuments) override;
    bool ExportAutoLineFiles() override;
    bool SaveOptinizationIn_opt(int type, QString& name) override;
    bool Print_OfertaOOficeTab(int mode) override;
    reports::GenReportResult robotScheme(const QString& selection) override;
    QStringList planSawTags() override;
    bool ExportDovirMachineFile(const QString& selection) override;
    bool ExportUrbanMachineFile(const QString& selection) override;
    bool ExportKabanMachineFile(const QString& selection) override;
    reports::GenReportResult schemeDocument(const QString& selection, const QString& start,
                                            const QString& period) override;

private:
    // A plan call with the program's plan host over the optimisation's boxes.
    template <class Call>
    auto withPlanContext(Call call);

    common::ProgramState& m_st;
    common::UserSettings& m_settings;
    common::MessageLog& m_log;
    ui::Dialogs& m_dialogs;
    ModuleStorageShell& m_storage;
    ReportRunShell& m_run;
    SchemeShell& m_schemes;
    production::OptimaModel& m_optima;
    Services m_services;
    bool m_robotFound = false;
};

}  // namespace vx::shell
