#pragma once
// The offer documents a client gets: the offer (four columns), the offer
// details (three columns, with each module's extended description), the
// offer details with prices (base price and price lines) and the offer
// with pictures (a second row per module for its insect screens and
// blinds), and the comparison of offers side by side.
//
// Each run opens the offer's modules one after the other to draw their
// pictures, so it keeps the user's module first and puts it back at the
// end, whatever happens; input is blocked meanwhile. Prices come from the
// stored module rows and the offer's stored price scheme and correction,
// never from the module prices stored with the offer.
//
// The document is the opening template up to its last three paragraphs,
// the heading, the table and the closing block, those three paragraphs,
// then the closing template. It is written whole into the reports folder,
// or not at all.

#include "common/office/office_output.h"
#include "model/model_log.h"
#include "reports/offer_documents/module_extended_info.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace vx::db {
class Database;
}
namespace vx::office {
struct DocTable;
}

namespace vx::reports {

enum class SaveAnswer { Yes, No, Cancel };

// What a document run needs of the program.
class OfferDocumentHost {
public:
    virtual ~OfferDocumentHost() = default;

    virtual int32_t CurOfferId() const = 0;
    virtual int32_t CurModulId() const = 0;
    // The open offer's client, as the program holds it.
    virtual QString Client_name() const = 0;
    // The Yes/No/Cancel question before the run.
    virtual SaveAnswer askSave(const QString& question) = 0;
    // The main window's module save (it may refuse a locked module).
    virtual void mnu_Modul_Save_Click() = 0;
    // The user's module as it stands, unsaved changes and selection
    // included, and back again.
    virtual void keepUserModule() = 0;
    virtual void putBackUserModule() = 0;
    virtual void blockInput(bool blocked) = 0;
    virtual int ViewMode() const = 0;
    virtual void setViewMode(int mode) = 0;
    // Loads the stored module into the construction; false (logged) when it
    // could not.
    virtual bool Modul_open(int32_t offerId, int32_t modulId) = 0;
    // Draws the open module on the picture form, sized from the module and
    // the drawing scale, with Visu_modul's pen width and mode (11 the offer
    // picture, 12 the scheme picture). False when nothing was drawn.
    virtual bool drawPicture(int penWidth, int mode) = 0;
    // The picture form's image into the cell (see DocPictures::InsertPicInDoc).
    virtual void InsertPicInDoc(office::DocTable& table, int16_t row, int16_t col, int16_t maxSize,
                                const QString& namePart, bool fit) = 0;
    // Clear_Report_Tables, then Fill_Report_Tables for the open module;
    // false (logged) when the tables do not hold its bill of materials.
    virtual bool fillReportTables() = 0;
    // The open module described, its add-ons priced with the offer's price
    // correction (percent) as the module's own price is.
    virtual Modul_Ext_Info ModuleExtendedInfo(double priceCorrection) = 0;
    // Lets pending window events run once.
    virtual void processEvents() = 0;
};

struct OfferDocumentContext {
    OfferDocumentContext(db::Database& offersDb, common::OfficeContext& officeContext)
        : offers(offersDb), office(officeContext)
    {
    }

    db::Database& offers;
    common::OfficeContext& office;
    // The configuration: its money_group converts the charges of other
    // currencies. None: every currency but CurrencyText is unknown.
    db::Database* config = nullptr;
    std::function<QString(const QString& form, int n)> langText;
    QString CurrencyText;
    QChar decimalSeparator = u'.';  // numbers in the text and the scheme's formulas
    model::LogSink log;
};

struct OfferDocumentResult {
    enum class Status {
        NotAvailable,  // no offer or no module open: notice 189 logged, nothing else
        Cancelled,     // the save question was answered Cancel
        NoModules,     // the offer has no module: no document
        Refused,       // the selection cannot be compared (logged)
        Written,       // the document is in the reports folder
        Incomplete,    // written, but a module's picture, bill of materials,
                       // description or price did not come out whole (logged)
        Failed,        // logged ("The offer document was not written: ..."); no document
    } status = Status::Failed;
    QString path;
    // The document as written (for Written and Incomplete).
    std::shared_ptr<office::Document> document;
};

// The offer details with prices: details true gives three columns (the
// only form the menu uses), false the four-column plain layout.
OfferDocumentResult Print_OfferDocPrice(OfferDocumentContext& ctx, OfferDocumentHost& host, bool details);
// The offer (details false) and the offer details (details true).
OfferDocumentResult Print_OfferDoc(OfferDocumentContext& ctx, OfferDocumentHost& host, bool details);
// The offer with pictures: details true (the menu's) gives the extended
// description, the group cost lines and the second rows.
OfferDocumentResult Print_OfferDocPlus(OfferDocumentContext& ctx, OfferDocumentHost& host, bool details);

// The base offer (the first id) and the others side by side, module by
// module; each offer priced with its own stored scheme and correction.
// selection: "12;15;21", at least two ids.
OfferDocumentResult Print_CompareOffers(OfferDocumentContext& ctx, OfferDocumentHost& host, const QString& selection);

}  // namespace vx::reports
