#pragma once
// The additional-cost list: the AddCostsList rows of an offer (module id 0)
// and of its modules in the offers database. Reading them as printable
// lines, copying them from one module to another and deleting them.
//
// Here, below module storage and the offer windows, because both delete and
// copy through these; the offer documents read through GetAddCosts.
//
// Each operation runs inside the caller's transaction (on its own when
// there is none) and is whole: a failure undoes its own writes, is logged
// ("Error <operation>:  - " and the description, code 0) and is returned, so
// a caller in the middle of a larger write rolls that back too.

#include "model/charge_money.h"
#include "model/model_log.h"

#include <QString>
#include <cstdint>

namespace vx::db {
class Database;
}

namespace vx::model {

struct AddCosts_Summary {
    QString Lines;                     // "<id>: <price> <currency>" and LF per row
    QString Total = QStringLiteral("0");  // the extra money: the prices in the base currency, to the cent, without the percentage
    double extraMoney = 0;             // Total as a number
    double correctedTotal = 0;         // the prices with the percentage, to the cent: what the lines add up to
    bool complete = true;              // false: a failure stopped the reading, or a currency is unknown (logged)
};

// The rows of the offer and module (0: the offer's own) in the table's
// order, by the money rule (model/charge_money.h): each price counts in the
// base currency (currencies.base(), the label of every line) at the
// relation fixed with the row; an unknown currency counts as it stands and
// is told (1103). Each line shows its amount raised by percent, rounded
// once to the cent, the lines together making the corrected total; a row
// without a price shows no amount and adds 0.
// The columns that place a charge row (its order and its module) rather than
// describe the charge: a copy writes them anew, a comparison passes them by.
bool isChargePlacingColumn(const QString& name);

AddCosts_Summary GetAddCosts(db::Database& offers, int32_t offerId, int32_t modulId, double percent,
                             const ChargeCurrencies& currencies, const LogSink& log);
// The same of charges already read: their lines in the base currency named
// base, an unknown currency told (1103).
AddCosts_Summary chargeSummary(const Charges& charges, double percent, const QString& base, const LogSink& log);

// Adds a copy of every source row to the target (existing target rows stay),
// columns matched by name. False when nothing was copied (logged).
bool SaveAsAddCosts(db::Database& offers, int32_t toOfferId, int32_t toModulId, int32_t fromOfferId,
                    int32_t fromModulId, const LogSink& log);

// The rows of one module (0: the offer's own rows only). False (logged) when
// nothing was deleted.
bool DeleteAddCosts(db::Database& offers, int32_t offerId, int32_t modulId, const LogSink& log);

// Every row of the offer, its own and its modules'. False (logged) when
// nothing was deleted.
bool DeleteAddCostsOfferAll(db::Database& offers, int32_t offerId, const LogSink& log);

}  // namespace vx::model
