/*
 * Prices a private copy of the scheme and returns six of its totals.
 */
#include "pricing/prices/price_categories.h"

#include "formula/price_scheme.h"

namespace vx::pricing {

model::CategoryTotals priceCategories(const model::ModuleRecord& r, const model::OfferPriceScheme& scheme,
                                      QChar decimalSeparator)
{
    // Calc_TpM leaves its totals in the scheme it is given, hence the copy.
    Price_Scheme copy = scheme;
    Calc_TpM(copy, moduleQuantities(r), decimalSeparator);
    return {copy.Glaz.Total, copy.Glaz.OwnTotal, copy.Hardware.Total, copy.Blind.Total, copy.Blind.OwnTotal,
            copy.Mosq.Total};
}

}  // namespace vx::pricing
