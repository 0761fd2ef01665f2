#pragma once
// The offer's price sheet over all its modules (Offerta_Show_Price): the
// module values summed with their counts, the price scheme evaluated on
// them, the scheme, information and production-dates tables, the extra
// charges, the final price, the error mark and the lock box.
//
// A run works on copies: the sheet and the scheme's results are replaced
// only when the whole run succeeded, so a failed run leaves what was shown
// and stored before, and says so to its caller.

#include "model/charge_currency.h"
#include "offers/offer_record.h"
#include "offers/sheet_grid.h"
#include "formula/price_totals.h"

#include <QString>
#include <functional>
#include <vector>

namespace vx::db {
class Database;
}

namespace vx::offers {

inline constexpr uint32_t kReadOnlyColour = 0xAEB5BB;  // &H00BBB5AE&
inline constexpr uint32_t kErrorColour = 0xFF0000;     // &H000000FF&
inline constexpr uint32_t kHeaderColour = rgb(154, 162, 169);
inline constexpr uint32_t kSeparatorColour = rgb(220, 220, 220);

struct SheetContext {
    db::Database* offersDb = nullptr;
    std::function<QString(const QString& form, int n)> langText;
    std::function<void(const QString& text, int32_t code)> log;
    QString CurrencyText;
    QChar decimalSeparator = u'.';  // the formulas' separator
    // The currencies' relations today (the charges' fixed ones come with them).
    model::ChargeCurrencies currencies;
};

// What the window shows of a run.
struct OfferPriceSheet {
    SheetGrid GridPrices{13, 7};
    SheetGrid GridOfferInfo{45, 5};
    SheetGrid MakeGrid{30, 5};
    QString Moduls_add_money;
    QString Add_money;
    QString Comment_add_money;
    QString Label5_2;
    QString TextOfferPriceCorrecSum;
    QString Price;
    uint32_t PriceBackColour = kReadOnlyColour;
    int Check1 = 0;  // 0 clear, 1 ticked, 2 grayed

    pricing::PriceTotals OfferTotals;
    int32_t OfferModulCount = 0;
    int32_t OfferLockedCount = 0;
    // Each module's count and its amount of one piece before the correction,
    // as the money rule figured them in the last run: the final price is
    // formed from them again while the offer's own charges or percentage
    // are edited.
    std::vector<std::pair<double, double>> ModulePieces;
};

// Step 1: the offer's module rows summed, each weighted by its count, in
// ascending module order, with the module and locked-module counters.
struct OfferSums {
    pricing::PriceTotals totals;
    int32_t modules = 0;
    int32_t locked = 0;
};
// Throws DbError, or std::overflow_error when a sum leaves the doubles.
OfferSums sumOfferModules(db::Database& offersDb, int32_t offerId);

// GetModulDates: rows 1.. of the production-dates grid for the offer's
// modules (raised to modules + 1 rows, never lowered); rows below the last
// module are emptied. Throws DbError.
void GetModulDates(db::Database& offersDb, int32_t offerId, SheetGrid& makeGrid);

// Offerta_Show_Price. True when the run completed: sheet and scheme results
// replaced. False: the failure is logged ("Error Propertis_Offerta_Form
// Offerta_Show_Price - ...") and sheet and scheme are as they were.
bool Offerta_Show_Price(const SheetContext& ctx, int32_t offerId, const OfferRecord& offer,
                        OfferPriceScheme& scheme, OfferPriceSheet& sheet);

// The sheet's final price again over the modules of its last run with the
// offer's own charges (their exact sum in the base currency) and the
// percentage as given: the price follows the charges and the percentage
// while they are edited. It is the sum of what each module prints (its
// count times its corrected price of one piece, model/offer_money.h) and
// the offer's charges corrected. Throws std::overflow_error when the sum
// leaves the doubles.
void showFinalPrice(OfferPriceSheet& sheet, double offerCharges, double correctionPr);

// The lock box from the counters: 1 all locked, 2 some, 0 none.
int lockBoxState(int32_t modules, int32_t locked);

}  // namespace vx::offers
