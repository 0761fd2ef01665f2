#pragma once
// The price of one saved module of an offer, without opening it: the offer's
// current price scheme evaluated over the module's stored quantities, with
// the module's piece count and the offer's earnest and price correction.

#include "common/price_scheme_record.h"
#include "formula/formula.h"
#include "formula/formula_vars.h"
#include "model/model_log.h"

#include <QChar>
#include <cstdint>

namespace vx::db {
class Database;
}

namespace vx::reports {

struct Modul_Price_Rec {
    pricing::Formula_Vars Args;      // the module's quantities, completed from its row
    pricing::Price_Scheme Scheme;    // the offer's scheme, evaluated for one piece when the module exists
    int32_t Modul_Count = 0;
    double Offerta_Earnest = 0;
    double Offerta_PriceCorrPr = 0;
    // False when a failure stopped the reading or the evaluation (logged):
    // the record holds what was read before it.
    bool complete = true;
};

// A module the offer lacks gives zero quantities, count 0 and the scheme as
// the offer stores it. A missing offer is logged and gives an empty record.
// Reads only; the ids are bound values. What the scheme's formulas report
// is logged with the language texts of langText.
Modul_Price_Rec GetModulPrice(db::Database& offers, int32_t offerId, int32_t modulId, QChar decimalSeparator,
                              const pricing::LangTextFunction& langText, const model::LogSink& log);

}  // namespace vx::reports
