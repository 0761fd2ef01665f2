#pragma once
// The offers database's module and offer records (Modul_propertis,
// Offerta_propertis) as data for the table converter frame.

#include "converter/table_converter.h"

namespace vx::converter {

TableConversion offerModulePropertisTable();  // offerConvModul_prop
TableConversion offerOffertaPropertisTable(); // offerConvOfferta_prop

// The module record columns the current structure no longer has: read,
// carried through the steps, not written; the log names them once a run.
const QStringList& droppedModuleColumns();

}  // namespace vx::converter
