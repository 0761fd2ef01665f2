#pragma once
// A stored module's quantities as the formula language reads them: its
// measured totals and the prices of one piece, with the sums A, AB, MAT and
// MATB of its prices. Every document, workbook and the offer window price a
// module over these.

#include "formula/formula_vars.h"
#include "model/module_record.h"

#include <memory>
#include <optional>

namespace vx::db {
class Database;
class Recordset;
}

namespace vx::model {

pricing::Formula_Vars moduleQuantities(const ModuleRecord& r);

// The offer's module rows in Modul_id order (with a modulId, that module's
// row only), with the columns readModuleRecord takes and statinfo. A Null
// Variables text reads as an empty one, so such a module is priced from its
// columns by every window, document and workbook alike. Throws DbError.
std::unique_ptr<db::Recordset> openStoredModuleRows(db::Database& offers, int32_t offerId,
                                                    std::optional<int32_t> modulId = std::nullopt);

}  // namespace vx::model
