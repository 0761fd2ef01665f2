#pragma once
// The price-policy check of the module save: the offer's price scheme
// evaluated over the quantities of the module being saved, giving the
// category totals that tell whether a category with items has no price.

#include "model/module_quantities.h"
#include "model/module_record.h"
#include "model/module_storage.h"
#include "formula/formula_vars.h"

namespace vx::pricing {

using model::moduleQuantities;

// GlazTotal, GlazOwnTotal, HardwareTotal, BlindTotal, BlindOwnTotal and
// MosqTotal of a copy of the scheme priced over the module's quantities.
model::CategoryTotals priceCategories(const model::ModuleRecord& r, const model::OfferPriceScheme& scheme,
                                      QChar decimalSeparator);

}  // namespace vx::pricing
