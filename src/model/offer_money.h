#pragma once
// The figures of an offer by the money rule (model/charge_money.h), made
// once here for the offer window, the documents, the workbooks and the
// production-line files:
//
// - a module's price of one piece: the ten group totals of the offer's
//   scheme over its quantities and its extra money, to the cent, then
//   corrected by the offer's percentage and to the cent again;
// - its total for its count: the count times that printed price;
// - its printed parts (glass, construction and hardware, sills, insect
//   screens, blinds and its charges), each corrected and to the cent, adding
//   up to that price;
// - the offer's own charges: their exact sum corrected, to the cent once;
// - the offer's total: its modules' totals and its corrected charges.
//
// The offer's scheme evaluated once over the summed quantities (the offer
// window's and the workbook's scheme tables) stays a table beside these
// figures: a total is the sum of what is printed for each module.

#include "common/price_scheme_record.h"
#include "formula/price_scheme.h"
#include "model/charge_money.h"
#include "model/module_record.h"

#include <QChar>
#include <vector>

namespace vx::db {
class Database;
}

namespace vx::model {

struct ModuleMoney {
    int32_t modulId = 0;
    double count = 0;
    pricing::Price_Scheme scheme;       // the offer's, evaluated for one piece of this module
    pricing::CalcTpMResult evaluation;  // what the evaluation reported, for the caller to tell
    Charges charges;                    // the module's own rows
    ChargeLines chargeLines;            // corrected by the offer's percentage
    double extraMoney = 0;              // the charges of one piece, to the cent
    double groups = 0;                  // the ten group totals, unrounded
    double beforeCorrection = 0;        // groups and extra money, to the cent
    double piece = 0;                   // one piece, corrected, to the cent
    double correction = 0;              // what the correction adds to one piece
    double total = 0;                   // count × piece
    // The printed parts of one piece, corrected, adding up to piece.
    double glass = 0;                   // GlazTotal + GlazOwnTotal
    double constructionHardware = 0;    // ConstTotal + HardwareTotal
    double sills = 0, nets = 0, blinds = 0;
    double charged = 0;                 // the corrected charges
    // The base price of the offer details with prices: glass, construction
    // and hardware.
    double base() const { return glass + constructionHardware; }
};

// The amounts of one piece from an evaluated scheme, the module's charges
// and its extra money as stored (for a module without charge rows).
ModuleMoney moduleMoney(const pricing::Price_Scheme& evaluated, const Charges& charges, double storedExtraMoney,
                        double count, double percent);

// The offer's scheme evaluated over the stored module's quantities, then
// as above.
ModuleMoney moduleMoney(const ModuleRecord& row, const pricing::Price_Scheme& offerScheme, const Charges& charges,
                        double percent, QChar decimalSeparator);

// The offer's total from its modules and its own charges, for a percentage
// that may not be stored yet: each module as (count, beforeCorrection).
struct OfferTotal {
    double modules = 0;     // Σ count × piece
    double charges = 0;     // the offer's own charges, corrected
    double total = 0;       // modules + charges
    double correction = 0;  // what the correction adds to the total
};
OfferTotal offerTotal(const std::vector<std::pair<double, double>>& modules, double offerCharges, double percent);

struct OfferMoney {
    std::vector<ModuleMoney> modules;  // in Modul_id order
    Charges charges;                   // the offer's own rows
    ChargeLines chargeLines;           // corrected by the percentage
    double extraMoney = 0;             // the offer's own charges, to the cent
    double modulesExtraMoney = 0;      // Σ count × the modules' extra money
    OfferTotal total;
    bool complete() const;             // every currency known and every scheme evaluated
};

// Every module of the offer (its Modul_propertis rows) and its own charges,
// priced with the scheme given (the offer's, unevaluated) and percent.
// Throws DbError.
OfferMoney offerMoney(db::Database& offers, int32_t offerId, const pricing::Price_Scheme& offerScheme,
                      double storedExtraMoney, double percent, const ChargeCurrencies& currencies,
                      QChar decimalSeparator);

}  // namespace vx::model
