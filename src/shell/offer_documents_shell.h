#pragma once
// The offer documents in the workstation: the Export to Word commands (the
// offer, the offer details, the offer details with prices, the offer with
// pictures) and the comparison's document run, over module storage, the
// drawing's picture form and the bill of materials of the program. The
// user's module is kept while a document opens the offer's modules and put
// back afterwards.

#include "reports/offer_documents/offer_document.h"
#include "reports/windows/compare_offers_model.h"
#include "shell/shell_context.h"

#include <functional>
#include <memory>

namespace vx::common {
struct OfficeContext;
class FotoF;
}
namespace vx::reports {
class DocPictures;
}

namespace vx::shell {

class DrawingWorkbench;
class MainCommands;
class ModulePriceShell;
class ModuleStorageShell;

enum class OfferExport { Offer = 1, OfferDetails = 2, OfferDetailsPlus = 3, OfferDetailsPrice = 4 };

struct OfferExportResult {
    enum class Outcome {
        NotAvailable,  // no offer or no module open: nothing done
        SchemeChoice,  // the price-scheme dialog was shown; its OK writes
        Refused,       // modules marked with errors: logged, no document
        Ran,           // the document run; see report
    } outcome = Outcome::NotAvailable;
    reports::OfferDocumentResult report;
};

class OfferDocumentsShell : public reports::OfferDocumentHost, public reports::CompareOffersHost {
public:
    OfferDocumentsShell(ShellContext ctx, common::OfficeContext& office, DrawingWorkbench& bench,
                        ModuleStorageShell& storage, ModulePriceShell& price, MainCommands& commands);
    ~OfferDocumentsShell() override;

    // The menu command of the document; skipDialog as the price-scheme
    // dialog's OK passes it.
    OfferExportResult runExport(OfferExport kind, bool skipDialog);

    // Blocks the program's input while a document runs.
    std::function<void(bool blocked)> blockInputHook;
    // Shows the price-scheme dialog for the document (the setting
    // PrintOfferChangeFormulaDialog reads 1); unset: the document is written at once.
    std::function<void(OfferExport kind)> showSchemeChoice;
    // Brings the office context up to date with the program's options.
    std::function<void()> syncOffice;

    // OfferDocumentHost.
    int32_t CurOfferId() const override;
    int32_t CurModulId() const override;
    QString Client_name() const override;
    reports::SaveAnswer askSave(const QString& question) override;
    void mnu_Modul_Save_Click() override;
    void keepUserModule() override;
    void putBackUserModule() override;
    void blockInput(bool blocked) override;
    int ViewMode() const override;
    void setViewMode(int mode) override;
    bool Modul_open(int32_t offerId, int32_t modulId) override;
    bool drawPicture(int penWidth, int mode) override;
    void InsertPicInDoc(office::DocTable& table, int16_t row, int16_t col, int16_t maxSize, const QString& namePart,
                        bool fit) override;
    bool fillReportTables() override;
    reports::Modul_Ext_Info ModuleExtendedInfo(double priceCorrection) override;
    void processEvents() override;

    // CompareOffersHost.
    void logMessage(const QString& message, int32_t code) override;
    reports::OfferDocumentResult Print_CompareOffers(const QString& selection) override;

private:
    struct Impl;
    reports::OfferDocumentContext documentContext();
    bool windowsTyped() const;

    ShellContext m_ctx;
    common::OfficeContext& m_office;
    DrawingWorkbench& m_bench;
    ModuleStorageShell& m_storage;
    ModulePriceShell& m_price;
    MainCommands& m_commands;
    std::unique_ptr<Impl> d;
    bool m_running = false;
};

}  // namespace vx::shell
