/*
 * Turns a stored module into the variables that price formulas read, and opens the rows such
 * modules are read from. The query takes its column list from moduleRecordColumns, so a column
 * added to that table is fetched here too; crdate, moddate and Variables are spelled out because
 * readModuleRecord reads them outside the table.
 */
#include "model/module_quantities.h"

#include "formula/formula_vars_fill.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::model {

pricing::Formula_Vars moduleQuantities(const ModuleRecord& r)
{
    // What the price windows read of a module's totals, the sums A, AB, MAT
    // and MATB among them, then what only a stored module's record adds.
    pricing::Formula_Vars v = pricing::formulaVarsFromTotals(r);
    v.SillMatVal = r.Modul_SillMatVal;
    v.SillLabourVal = r.Modul_SillLabourVal;
    v.SillMontVal = r.Modul_SillMontVal;
    v.SillProfitVal = r.Modul_SillProfitVal;
    v.SillTotal = r.Modul_SillTotal;
    v.M2OPGLiR = r.Modul_M2_OPGLiR;
    v.NOPGLiR = r.Modul_N_OPGLiR;
    return v;
}

std::unique_ptr<db::Recordset> openStoredModuleRows(db::Database& offers, int32_t offerId,
                                                    std::optional<int32_t> modulId)
{
    // Built once, on the first call; both queries below append to a copy of it.
    static const QString columns = []() -> QString {
        QStringList names;
        for (const auto& c : moduleRecordColumns())
            names << QString::fromLatin1(c.name);
        return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
               QStringLiteral(", crdate, moddate, statinfo, COALESCE(Variables, '') AS Variables FROM Modul_propertis "
                              "WHERE Offerta_id = ?");
    }();
    // The bound values follow the question marks: the offer stands first because its condition is
    // in the shared text.
    if (modulId)
        return offers.openRecordset(columns + QStringLiteral(" AND Modul_id = ?"), db::RecordsetType::Snapshot,
                                    {offerId, *modulId});
    return offers.openRecordset(columns + QStringLiteral(" ORDER BY Modul_id"), db::RecordsetType::Snapshot,
                                {offerId});
}

}  // namespace vx::model
