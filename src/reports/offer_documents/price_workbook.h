#pragma once
// The price workbook of one offer: "Modules_Price" (each module's price of
// one piece by price-scheme group, with its additional costs and the offer's
// price correction), "Modules_Info" (each module's quantities) and "Price"
// (the groups of the modules as each prints them, count times, the extra
// charges, the correction, the total, the earnest and the offer-wide
// quantities: the lines above the total add up to it). Modules come in
// Modul_id order.
//
// A module's quantities are read as the offer window reads them (the sums
// A, AB, MAT and MATB with the row's columns in), so the workbook's prices
// are the ones the offer window shows.

#include "common/office/office_output.h"
#include "model/model_log.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::common {
struct OfferRecord;
}

namespace vx::reports {

struct PriceWorkbookContext {
    PriceWorkbookContext(db::Database& offersDb, common::OfficeContext& officeContext)
        : offers(offersDb), office(officeContext)
    {
    }

    db::Database& offers;
    common::OfficeContext& office;
    // The configuration: its money_group converts the charges of other
    // currencies. None: every currency but CurrencyText is unknown.
    db::Database* config = nullptr;
    // Language texts by window name and number ("Print_Rep" captions, the
    // formula messages of "Calc_Price").
    std::function<QString(const QString& form, int n)> langText;
    QString CurrencyText;
    QChar decimalSeparator = u'.';  // for the scheme's formulas
    // The open offer's record: its Offerta_OutAditionalAccessories takes the
    // printed offer's value. None: nothing is set.
    common::OfferRecord* offerRec = nullptr;
    model::LogSink log;
};

struct PriceWorkbookResult {
    enum class Status {
        Written,     // the workbook is in the reports folder
        Incomplete,  // written, but a price scheme formula failed or a charge's currency is unknown (logged)
        NoModules,   // the offer has no module: no workbook, nothing logged
        Failed,      // logged; no workbook is left
    } status = Status::Failed;
    QString path;
};

// Print_Price_Report. The ids are bound values; the offers database is only
// read. A failure is logged (" Erorr Print_Price_Report:  - " and the
// description, code 0) and leaves no half-written workbook.
PriceWorkbookResult Print_Price_Report(PriceWorkbookContext& ctx, int32_t offerId);

}  // namespace vx::reports
