#pragma once
// Calc_Modul_price: the price of one piece of the open module. The bill of
// materials is built again (its pricing pass prices every row) and the
// priced rows of the report tables are summed category by category.
//
// The sums go into a temporary set first and reach the module record only
// when the run did not fail, so a record never holds a mix of old and new
// prices. Rows the run or the pricers skipped (a missing catalogue item)
// leave the price incomplete: the fields are still set, the skipped items
// were logged under their codes, and the caller marks the module as the
// message log's switches decide.

#include "pricing/materials/bill_of_materials.h"
#include "pricing/prices/pricing_pass.h"

#include <QList>
#include <QString>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::model {
struct ModuleRecord;
}

namespace vx::pricing {

// The price fields of one piece of the module, as the module record holds them.
struct ModulePriceSums {
    double Base_profiles_price = 0, Base_profiles_brack = 0;
    double Accessories_price = 0, Accessories_brack = 0;
    double Modul_Hardware_price = 0, Modul_Hardware_brack = 0;
    double Gl_packed_price = 0, Gl_packed_brack = 0;
    double Modul_Gl_packedOP_price = 0, Modul_Gl_packedOP_brack = 0;
    double Modul_Gl_packedOwn_MatVal = 0, Modul_Gl_packedOwn_LabourVal = 0, Modul_Gl_packedOwn_MontVal = 0,
           Modul_Gl_packedOwn_ProfitVal = 0, Modul_Gl_packedOwn_Total = 0;
    double Modul_Blinds_price = 0, Modul_Blinds_brack = 0;
    double Modul_BlindsOP_price = 0, Modul_BlindsOP_brack = 0;
    double Modul_BlindOwn_MatVal = 0, Modul_BlindOwn_LabourVal = 0, Modul_BlindOwn_MontVal = 0,
           Modul_BlindOwn_ProfitVal = 0, Modul_BlindOwn_Total = 0;
    double Modul_Mosquito_price = 0, Modul_Mosquito_brack = 0;
    double Modul_MosquitoOP_price = 0, Modul_MosquitoOP_brack = 0;
    double Modul_MosquitoOwn_MatVal = 0, Modul_MosquitoOwn_LabourVal = 0, Modul_MosquitoOwn_MontVal = 0,
           Modul_MosquitoOwn_ProfitVal = 0, Modul_MosquitoOwn_Total = 0;
    double Modul_Sill_price = 0, Modul_Sill_brack = 0;
    double Modul_SillOP_price = 0, Modul_SillOP_brack = 0;
    double Modul_SillOwn_MatVal = 0, Modul_SillOwn_LabourVal = 0, Modul_SillOwn_MontVal = 0,
           Modul_SillOwn_ProfitVal = 0, Modul_SillOwn_Total = 0;
    double price_correction = 0;

    bool operator==(const ModulePriceSums&) const = default;
};

enum class ModulePriceStatus {
    Complete,    // every row priced; the record holds the new prices
    Incomplete,  // rows were skipped (see skipped); the record holds the new prices
    Failed,      // the run, a pricer or the sums failed, or Modul_Count < 1: the record is unchanged
};

struct ModulePriceResult {
    ModulePriceStatus status = ModulePriceStatus::Failed;
    ModulePriceSums sums;             // what was written (Failed: what could be computed, unused)
    QList<SkippedItem> skipped;       // by the bill of materials and by the pricers, with their codes
    QString ReportTitle;              // "offer(module)"
};

// What a price needs besides the module record: the bill of materials' own
// context (its pricing member is set here) and the pass's.
struct ModulePriceContext {
    BomContext bom;
    ReportState* state = nullptr;  // the caller's counters, kept across clears
    PricingSetup pricing;
};

// The title of the open offer and module: 12(3).
QString moduleReportTitle(int32_t offerId, int32_t modulId);

// A run that adds module after module to the tables fills each without its
// pricing pass and prices the tables once at the end: each module's own
// pass would price every row of the modules before it again (and log
// their missing items again). The accessory operations of the module are
// placed on its profiles here, while its construction is the open one: the
// pass at the end knows the last module's construction alone. A failed
// placement (logged) is rolled back and the result is not ok.
BomResult fillReportTables(const ModulePriceContext& ctx, const model::ModuleRecord& record, bool PerPiece);
// The pricing pass over the report tables as they stand, in one
// transaction: a failed pass (logged) leaves them as they were. Throws
// DbError when the transaction cannot start.
struct TablesPricing {
    bool ok = false;
    QList<SkippedItem> skipped;
};
TablesPricing priceReportTables(const ModulePriceContext& ctx);

// Clears and fills the report tables (mode 0) for the record's module and
// count, prices them and sets the record's price fields. Logs its own
// failures ("Error Calc_Modul_price: ..."), never throws.
ModulePriceResult Calc_Modul_price(ModulePriceContext& ctx, model::ModuleRecord& record);

// The sums over the report tables as they stand, divided by count (> 0)
// where a field is per piece. Throws DbError.
ModulePriceSums sumModulePrice(db::Database& workDb, double count);

// The problem count a module saved after this price is marked with (its
// "IsErrors"): the problems the message log counted meanwhile (logged), or,
// when the price itself holds more, those: a failed run, and each item it
// left out whose code counts as an error under the warning switches
// (counts). No price (null): the log's count alone.
int savedModuleProblems(int logged, const ModulePriceResult* price, const std::function<bool(int32_t code)>& counts);

// Sets the record's price fields from the sums; no other field changes.
void applyModulePrice(const ModulePriceSums& sums, model::ModuleRecord& record);

}  // namespace vx::pricing
