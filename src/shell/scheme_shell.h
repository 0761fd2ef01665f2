#pragma once
// The scheme documents in the workstation: the module menu's Scheme, Brief
// and Objects Description, the offer menu's Scheme, Brief and Details (through
// Gen_Report's kind 4), and the Generate window's irregular-glazing and
// details documents, drawn with the drawing window's renderer on the
// picture form.

#include "reports/schemes/detail_documents.h"
#include "shell/module_storage_shell.h"
#include "shell/shell_context.h"

#include <functional>
#include <memory>

namespace vx::common {
struct OfficeContext;
}

namespace vx::shell {

class DrawingWorkbench;
class ModulePriceShell;
class ReportRunShell;

class SchemeShell : public reports::IrregularGlazingHost {
public:
    SchemeShell(ShellContext ctx, common::OfficeContext& office, DrawingWorkbench& bench,
                ModuleStorageShell& storage, ModulePriceShell& price, ReportRunShell& run);
    ~SchemeShell() override;

    struct CommandResult {
        enum class Outcome {
            NotAvailable,  // no module open: nothing done
            Refused,       // modules marked with errors: logged, no document
            Ran,           // see path (empty when no document was written)
        } outcome = Outcome::NotAvailable;
        QString path;
        reports::GenReportResult::Status runStatus = reports::GenReportResult::Status::Completed;
    };
    // mnu_Modul_print1 (0), mnu_modul_brief_scheme (3), SchemeObjectsDescription (2).
    CommandResult moduleScheme(int16_t documentKind);
    // mnu_offer_exportScheme (0), mnu_sheme_brief (3), OfferSchemeObjectsDescription (2).
    CommandResult offerScheme(int16_t documentKind);

    // The scheme document of a selection through Gen_Report's kind 4 (the
    // production order's "Sch" and its robot modules): the open module is
    // put back at the end, and saved first only with restore 0 (the robot
    // run; "Sch" passes -1). robotOnly -1: robot modules only.
    reports::GenReportResult selectionScheme(const QString& selection, int16_t restore, int16_t robotOnly,
                                             const QString& start, const QString& period);

    reports::SchemeServices services();

    // SchemeHost
    const model::Construction* construction() override;
    reports::SchemeModuleInfo moduleInfo() override;
    int16_t ViewMode() const override;
    void setViewMode(int16_t mode) override;
    bool drawModule(common::FotoF& foto, int markWidth, int32_t markId) override;
    geometry::GeometryInfo glassGeometry(int32_t cellId) override;
    // IrregularGlazingHost
    bool Modul_open(int32_t offerId, int32_t modulId) override;
    void keepUserModule() override;
    void putBackUserModule() override;
    void blockInput(bool blocked) override;

    std::function<void(bool blocked)> blockInputHook;

private:
    // The error-marked refusal; true when refused (logged).
    bool refusedForMarks(int32_t modulId);

    ShellContext m_ctx;
    common::OfficeContext& m_office;
    DrawingWorkbench& m_bench;
    ModuleStorageShell& m_storage;
    ModulePriceShell& m_price;
    ReportRunShell& m_run;
    ModuleStorageShell::KeptModule m_kept;
};

}  // namespace vx::shell
