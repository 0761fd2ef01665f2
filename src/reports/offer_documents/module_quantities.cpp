#include "reports/offer_documents/module_quantities.h"

#include "model/module_record.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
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

std::unique_ptr<db::Recordset> openStoredModuleRows(db::Database& offers, int32_t offerId,
                                                    std::optional<int32_t> modulId)
{
    static const QString columns = []() -> QString {
        QStringList names;
        for (const auto& c : model::moduleRecordColumns())
            names << QString::fromLatin1(c.name);
        return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
               QStringLiteral(", crdate, moddate, statinfo, COALESCE(Variables, '') AS Variables FROM Modul_propertis "
                              "WHERE Offerta_id = ?");
    }();
    if (modulId)
        return offers.openRecordset(columns + QStringLiteral(" AND Modul_id = ?"), db::RecordsetType::Snapshot,
                                    {offerId, *modulId});
    return offers.openRecordset(columns + QStringLiteral(" ORDER BY Modul_id"), db::RecordsetType::Snapshot,
                                {offerId});
}

}  // namespace vx::reports
