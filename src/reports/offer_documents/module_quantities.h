#pragma once
// The quantities of a saved module as the formula language reads them, from
// its Modul_propertis row: the keys of the row's Variables text (read as the
// module record reads them) and, with the row completion, the row's prices,
// lengths, areas and counts.
//
// The sums A, AB, MAT and MATB are taken after the row's columns are in, as
// the offer window and the module price window take them, so a module is
// priced the same wherever it is shown.

#include "formula/formula_vars.h"
#include "model/module_quantities.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace vx::db {
class Database;
class Recordset;
}
namespace vx::model {
struct ModuleRecord;
}

namespace vx::reports {

// The text alone: every column-fed field (PR, ACC, G, F, LT, the areas, N...)
// is 0. A key is found without letter case, " =" reads as "=", a value with
// either decimal separator reads right, the first of repeated keys wins,
// and a value that is no number reads 0.
pricing::Formula_Vars GetModulVariables(const QString& variables);

// With the row completion: the text's keys and the row's columns, already
// read into the record.
pricing::Formula_Vars GetModulVariables(const model::ModuleRecord& row);

using model::openStoredModuleRows;

}  // namespace vx::reports
