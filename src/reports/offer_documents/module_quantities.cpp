#include "reports/offer_documents/module_quantities.h"

#include "model/module_record.h"
#include "pricing/prices/price_categories.h"

namespace vx::reports {

pricing::Formula_Vars GetModulVariables(const QString& variables)
{
    model::ModuleRecord r;
    // A key whose value does not read keeps 0, as a missing one does.
    model::readModuleRecordKeys(r, variables);
    return pricing::moduleQuantities(r);
}

pricing::Formula_Vars GetModulVariables(const model::ModuleRecord& row)
{
    return pricing::moduleQuantities(row);
}

}  // namespace vx::reports
