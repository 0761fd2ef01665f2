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

#include "model/charge_currency.h"
#include "model/model_log.h"

#include <QString>
#include <cstdint>

namespace vx::db {
class Database;
}

namespace vx::model {

struct AddCosts_Summary {
    QString Lines;                     // "<id>: <price> <currency>" and LF per row
    QString Total = QStringLiteral("0");  // the prices summed in the base currency, without the percentage
    bool complete = true;              // false: a failure stopped the reading, or a currency is unknown (logged)
};

// The rows of the offer and module (0: the offer's own) in the table's
// order. Each price counts in the base currency (currencies.base(), the
// label of every line) by the rule the windows use; an unknown currency
// counts as it stands and is told (1103). Each line shows that amount
// raised by percent (the raise rounded to 2 decimals, half to even), to the
// cent; a row without a price shows no amount and adds 0.
// The columns that place a charge row (its order and its module) rather than
// describe the charge: a copy writes them anew, a comparison passes them by.
bool isChargePlacingColumn(const QString& name);

AddCosts_Summary GetAddCosts(db::Database& offers, int32_t offerId, int32_t modulId, double percent,
                             const ChargeCurrencies& currencies, const LogSink& log);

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
