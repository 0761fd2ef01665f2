/*
 * Turns one module's report tables into its price. Calc_Modul_price clears the tables, has them
 * filled with a PricingPass attached, commits, sums them per piece and copies the sums into the
 * module record. fillReportTables and priceReportTables do the filling and the pricing as separate
 * calls, each on the rows found in the same work database. The cart and pair counters in ctx.state
 * are shared by the runs, so they have to move together with the tables.
 */
#include "pricing/prices/module_price.h"

#include "common/val_num.h"
#include "model/model_log.h"
#include "model/module_record.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <algorithm>
#include <cmath>

namespace vx::pricing {

namespace {

// One query's result. A statement selects only some of these, and the rest stay 0.
struct Sums {
    double base = 0, scrap = 0, discount = 0;
    double mat = 0, labour = 0, mont = 0, profit = 0, total = 0;
};

// One statement of sums over a report table; every value through ValNum, so
// an empty sum is 0.
Sums sumOf(db::Database& db, const QString& sql)
{
    auto rs = db.openRecordset(sql, db::RecordsetType::Snapshot);
    Sums s;
    if (rs->eof())
        return s;
    // A statement need not have every alias: accessorySums yields no RMatVal, for example, which
    // then reads as 0.
    auto get = [&](const char* alias) {
        return rs->fieldIndex(QLatin1String(alias)) >= 0 ? common::ValNum(rs->value(QLatin1String(alias))) : 0.0;
    };
    s.base = get("RBase");
    s.scrap = get("RBrak");
    s.discount = get("RDisc");
    s.mat = get("RMatVal");
    s.labour = get("RLabVal");
    s.mont = get("RMontVal");
    s.profit = get("RProfitVal");
    s.total = get("RTotalVal");
    // An infinite or undefined sum stops the calculation here, before it can be divided and stored
    // as a price.
    for (double v : {s.base, s.scrap, s.discount, s.mat, s.labour, s.mont, s.profit, s.total})
        if (!std::isfinite(v))
            throw std::overflow_error("Overflow");
    return s;
}

// The discount is a percentage of base and scrap together: a8 90, a12 10 and a13 5 give 5. The
// where text is appended directly, so it must be empty or start with a space.
QString accessorySums(const char* table, const char* where)
{
    return QStringLiteral("SELECT sum(a8) AS RBase, sum(a12) AS RBrak, sum((a8 + a12) * a13 / 100) AS RDisc FROM ") +
           QLatin1String(table) + QLatin1String(where);
}
// Leaves out the rows with a12 = 1, which ownSums picks up, so no item is counted in both.
QString itemSums(const char* table)
{
    return QStringLiteral("SELECT sum(a3) AS RBase, sum(a5) AS RBrak FROM ") + QLatin1String(table) +
           QStringLiteral(" WHERE a10 = 1 AND a12 = 0");
}
// Here the base comes from a13 and the scrap from a19, not from a3 and a5 as in itemSums.
QString ownSums(const char* table)
{
    return QStringLiteral("SELECT sum(a14) AS RMatVal, sum(a15) AS RLabVal, sum(a16) AS RMontVal, sum(a17) AS "
                          "RProfitVal, sum(a18) AS RTotalVal, sum(a13) AS RBase, sum(a19) AS RBrak FROM ") +
           QLatin1String(table) + QStringLiteral(" WHERE a12 = 1");
}

}  // namespace

// Offer 12 with module 3 gives 12(3).
QString moduleReportTitle(int32_t offerId, int32_t modulId)
{
    return QString::number(offerId) + u'(' + QString::number(modulId) + u')';
}

// Reads the tables as they stand, so they must be filled and priced first. Most groups add an item
// table and an accessory table, and the discounts of all groups gather in the single
// price_correction. A base of 300 and scrap of 30 for 3 pieces give 100 and 10.
ModulePriceSums sumModulePrice(db::Database& workDb, double count)
{
    // Written as a negation so that NaN is refused too.
    if (!(count > 0))
        throw std::invalid_argument("Division by zero");
    const double n = count;
    ModulePriceSums r;
    // Own-priced items: base, scrap and material cover all pieces; labour,
    // installation, profit and total are already per piece.
    auto own = [&](const Sums& s, double& price, double& brack, double& mat, double& labour, double& mont,
                   double& profit, double& total) {
        price = s.base / n;
        brack = s.scrap / n;
        mat = s.mat / n;
        labour = s.labour;
        mont = s.mont;
        profit = s.profit;
        total = s.total;
    };

    Sums s = sumOf(workDb, accessorySums("report1", ""));
    r.Base_profiles_price = s.base / n;
    r.Base_profiles_brack = s.scrap / n;
    // Sets the correction; the later groups add to it, so this one has to stay first.
    r.price_correction = s.discount / n;

    s = sumOf(workDb, accessorySums("report4", ""));
    r.Accessories_price = s.base / n;
    r.Accessories_brack = s.scrap / n;
    r.price_correction += s.discount / n;

    s = sumOf(workDb, itemSums("report15"));
    r.Modul_Sill_price = s.base / n;
    r.Modul_Sill_brack = s.scrap / n;
    // Adds the accessories to the item sums just stored, while the own-priced items go to separate
    // fields and are not part of this price.
    s = sumOf(workDb, accessorySums("report10", " WHERE a14 = 1 AND a15 = 0"));
    r.Modul_Sill_price += s.base / n;
    r.Modul_Sill_brack += s.scrap / n;
    r.price_correction += s.discount / n;
    own(sumOf(workDb, ownSums("report15")), r.Modul_SillOP_price, r.Modul_SillOP_brack, r.Modul_SillOwn_MatVal,
        r.Modul_SillOwn_LabourVal, r.Modul_SillOwn_MontVal, r.Modul_SillOwn_ProfitVal, r.Modul_SillOwn_Total);

    // Selects no discount, so only the report5 accessories of this group affect the correction.
    s = sumOf(workDb, QStringLiteral("SELECT sum(a8) AS RBase, sum(a12) AS RBrak FROM report2 WHERE a5 = 1"));
    r.Modul_Hardware_price = s.base / n;
    r.Modul_Hardware_brack = s.scrap / n;
    s = sumOf(workDb, accessorySums("report5", " WHERE a14 = 1"));
    r.Modul_Hardware_price += s.base / n;
    r.Modul_Hardware_brack += s.scrap / n;
    r.price_correction += s.discount / n;

    s = sumOf(workDb, itemSums("report3"));
    r.Gl_packed_price = s.base / n;
    r.Gl_packed_brack = s.scrap / n;
    // Written out because report7 marks the rows to leave out in a15, where itemSums tests a12.
    s = sumOf(workDb, QStringLiteral("SELECT sum(a3) AS RBase, sum(a5) AS RBrak FROM report7 WHERE a10 = 1 AND a15 = 0"));
    r.Gl_packed_price += s.base / n;
    r.Gl_packed_brack += s.scrap / n;
    s = sumOf(workDb, accessorySums("report8", " WHERE a14 = 1 AND a15 = 0"));
    r.Gl_packed_price += s.base / n;
    r.Gl_packed_brack += s.scrap / n;
    r.price_correction += s.discount / n;
    own(sumOf(workDb, ownSums("report3")), r.Modul_Gl_packedOP_price, r.Modul_Gl_packedOP_brack,
        r.Modul_Gl_packedOwn_MatVal, r.Modul_Gl_packedOwn_LabourVal, r.Modul_Gl_packedOwn_MontVal,
        r.Modul_Gl_packedOwn_ProfitVal, r.Modul_Gl_packedOwn_Total);

    s = sumOf(workDb, itemSums("report11"));
    r.Modul_Blinds_price = s.base / n;
    r.Modul_Blinds_brack = s.scrap / n;
    s = sumOf(workDb, accessorySums("report12", " WHERE a14 = 1 AND a15 = 0"));
    r.Modul_Blinds_price += s.base / n;
    r.Modul_Blinds_brack += s.scrap / n;
    r.price_correction += s.discount / n;
    own(sumOf(workDb, ownSums("report11")), r.Modul_BlindsOP_price, r.Modul_BlindsOP_brack, r.Modul_BlindOwn_MatVal,
        r.Modul_BlindOwn_LabourVal, r.Modul_BlindOwn_MontVal, r.Modul_BlindOwn_ProfitVal, r.Modul_BlindOwn_Total);

    s = sumOf(workDb, itemSums("report13"));
    r.Modul_Mosquito_price = s.base / n;
    r.Modul_Mosquito_brack = s.scrap / n;
    s = sumOf(workDb, accessorySums("report14", " WHERE a14 = 1 AND a15 = 0"));
    r.Modul_Mosquito_price += s.base / n;
    r.Modul_Mosquito_brack += s.scrap / n;
    r.price_correction += s.discount / n;
    own(sumOf(workDb, ownSums("report13")), r.Modul_MosquitoOP_price, r.Modul_MosquitoOP_brack,
        r.Modul_MosquitoOwn_MatVal, r.Modul_MosquitoOwn_LabourVal, r.Modul_MosquitoOwn_MontVal,
        r.Modul_MosquitoOwn_ProfitVal, r.Modul_MosquitoOwn_Total);
    return r;
}

// Overwrites the earlier prices instead of adding to them, so it can be repeated. A field added to
// ModulePriceSums reaches the record only if it is copied here as well.
void applyModulePrice(const ModulePriceSums& s, model::ModuleRecord& r)
{
    r.Base_profiles_price = s.Base_profiles_price;
    r.Base_profiles_brack = s.Base_profiles_brack;
    r.Accessories_price = s.Accessories_price;
    r.Accessories_brack = s.Accessories_brack;
    r.Modul_Hardware_price = s.Modul_Hardware_price;
    r.Modul_Hardware_brack = s.Modul_Hardware_brack;
    r.Gl_packed_price = s.Gl_packed_price;
    r.Gl_packed_brack = s.Gl_packed_brack;
    r.Modul_Gl_packedOP_price = s.Modul_Gl_packedOP_price;
    r.Modul_Gl_packedOP_brack = s.Modul_Gl_packedOP_brack;
    r.Modul_Gl_packedOwn_MatVal = s.Modul_Gl_packedOwn_MatVal;
    r.Modul_Gl_packedOwn_LabourVal = s.Modul_Gl_packedOwn_LabourVal;
    r.Modul_Gl_packedOwn_MontVal = s.Modul_Gl_packedOwn_MontVal;
    r.Modul_Gl_packedOwn_ProfitVal = s.Modul_Gl_packedOwn_ProfitVal;
    r.Modul_Gl_packedOwn_Total = s.Modul_Gl_packedOwn_Total;
    r.Modul_Blinds_price = s.Modul_Blinds_price;
    r.Modul_Blinds_brack = s.Modul_Blinds_brack;
    r.Modul_BlindsOP_price = s.Modul_BlindsOP_price;
    r.Modul_BlindsOP_brack = s.Modul_BlindsOP_brack;
    r.Modul_BlindOwn_MatVal = s.Modul_BlindOwn_MatVal;
    r.Modul_BlindOwn_LabourVal = s.Modul_BlindOwn_LabourVal;
    r.Modul_BlindOwn_MontVal = s.Modul_BlindOwn_MontVal;
    r.Modul_BlindOwn_ProfitVal = s.Modul_BlindOwn_ProfitVal;
    r.Modul_BlindOwn_Total = s.Modul_BlindOwn_Total;
    r.Modul_Mosquito_price = s.Modul_Mosquito_price;
    r.Modul_Mosquito_brack = s.Modul_Mosquito_brack;
    r.Modul_MosquitoOP_price = s.Modul_MosquitoOP_price;
    r.Modul_MosquitoOP_brack = s.Modul_MosquitoOP_brack;
    r.Modul_MosquitoOwn_MatVal = s.Modul_MosquitoOwn_MatVal;
    r.Modul_MosquitoOwn_LabourVal = s.Modul_MosquitoOwn_LabourVal;
    r.Modul_MosquitoOwn_MontVal = s.Modul_MosquitoOwn_MontVal;
    r.Modul_MosquitoOwn_ProfitVal = s.Modul_MosquitoOwn_ProfitVal;
    r.Modul_MosquitoOwn_Total = s.Modul_MosquitoOwn_Total;
    r.Modul_Sill_price = s.Modul_Sill_price;
    r.Modul_Sill_brack = s.Modul_Sill_brack;
    r.Modul_SillOP_price = s.Modul_SillOP_price;
    r.Modul_SillOP_brack = s.Modul_SillOP_brack;
    r.Modul_SillOwn_MatVal = s.Modul_SillOwn_MatVal;
    r.Modul_SillOwn_LabourVal = s.Modul_SillOwn_LabourVal;
    r.Modul_SillOwn_MontVal = s.Modul_SillOwn_MontVal;
    r.Modul_SillOwn_ProfitVal = s.Modul_SillOwn_ProfitVal;
    r.Modul_SillOwn_Total = s.Modul_SillOwn_Total;
    r.price_correction = s.price_correction;
}

// Takes the larger of the two counts, not their sum, so a problem found in both is not counted
// twice. With 2 logged, a failed price and 3 skipped items of which 2 count, the own count is 3
// and the answer is 3.
int savedModuleProblems(int logged, const ModulePriceResult* price, const std::function<bool(int32_t code)>& counts)
{
    // Without a price result, only the log can tell.
    if (!price)
        return logged;
    int own = price->status == ModulePriceStatus::Failed ? 1 : 0;
    // With no filter given, every skipped item counts.
    for (const SkippedItem& s : price->skipped)
        if (!counts || counts(s.code))
            ++own;
    return std::max(logged, own);
}

// Fills the tables without a pricing pass and does not clear them first, so the counters in
// ctx.state carry on from where they are.
BomResult fillReportTables(const ModulePriceContext& ctx, const model::ModuleRecord& record, bool PerPiece)
{
    // Works on a copy, so the caller's context keeps its own ids, count and pass.
    BomContext bom = ctx.bom;
    bom.pricing = nullptr;
    bom.CurOfferId = record.Offerta_id;
    bom.CurModulId = record.Modul_id;
    bom.Modul_Count = record.Modul_Count;
    BomResult out = Fill_Report_Tables(bom, *ctx.state, PerPiece);
    const PricingHooks& h = ctx.pricing.hooks;
    // The operations step is optional: without the hook, the result of the filling stands as it
    // is.
    if (!out.ok || !h.CalckOperations || !ctx.bom.workDb)
        return out;
    // Placing a line twice adds nothing: the pass's own placement of the
    // last module leaves what was placed here as it is.
    auto tx = ctx.bom.workDb->transaction();
    // Both tables must succeed. If report4 fails, report5 is not tried, and the transaction ends
    // without a commit.
    if (h.CalckOperations(*ctx.bom.workDb, QStringLiteral("report4")) &&
        h.CalckOperations(*ctx.bom.workDb, QStringLiteral("report5")))
        tx.commit();
    else
        out.ok = false;
    return out;
}

// Prices rows that are already in the tables; ctx.bom.workDb must be set, as it is used unchecked.
TablesPricing priceReportTables(const ModulePriceContext& ctx)
{
    // Declared before the pass, so that it outlives the pass that may hold its address.
    model::EngineLog quiet;
    PricingSetup setup = ctx.pricing;
    if (!setup.log)
        setup.log = ctx.bom.log ? ctx.bom.log : &quiet;
    PricingPass pass(std::move(setup));
    auto tx = ctx.bom.workDb->transaction();
    pass.CalckFunctionsFillREport(*ctx.bom.workDb);
    TablesPricing out;
    // Taken before the failure check, so the caller learns of the skipped items even when no
    // prices are kept.
    out.skipped = pass.skipped();
    if (pass.failed())
        return out;
    tx.commit();
    out.ok = true;
    return out;
}

// The record is changed only at the very end, so each failure leaves its old prices in place.
// Skipped items do not count as failure: the prices are still applied and the status becomes
// Incomplete.
ModulePriceResult Calc_Modul_price(ModulePriceContext& ctx, model::ModuleRecord& record)
{
    ModulePriceResult result;
    result.ReportTitle = moduleReportTitle(record.Offerta_id, record.Modul_id);
    model::EngineLog quiet;
    model::EngineLog& log = ctx.bom.log ? *ctx.bom.log : quiet;
    // Returns a copy of the result as filled so far, so skipped items already gathered reach the
    // caller with the failure.
    auto fail = [&](const QString& description) {
        log.error(QStringLiteral("Error Calc_Modul_price: ") + QStringLiteral(" - ") + description);
        result.status = ModulePriceStatus::Failed;
        return result;
    };
    if (!ctx.bom.workDb || !ctx.state)
        return fail(QStringLiteral("no work database"));
    // The sums are divided by this count; refusing it here keeps the tables from being cleared for
    // nothing.
    if (record.Modul_Count < 1)
        return fail(QStringLiteral("Division by zero"));
    // Clearing zeroes the counters and filling advances them, but a database rollback does not
    // reach them. This copy puts them back.
    const ReportState stateBefore = *ctx.state;
    bool committed = false;
    try {
        // One transaction for the clearing, the rows and their prices: one
        // commit, whatever the parts do inside it.
        auto tx = ctx.bom.workDb->transaction();
        if (!Clear_Report_Tables(*ctx.bom.workDb, *ctx.state, log)) {
            *ctx.state = stateBefore;
            return fail(QStringLiteral("the report tables could not be cleared"));
        }
        PricingSetup setup = ctx.pricing;
        if (!setup.log)
            setup.log = &log;
        PricingPass pass(std::move(setup));
        BomContext bom = ctx.bom;
        // Lets the filling use the pass, so rows and prices come about within the one transaction.
        bom.pricing = &pass;
        bom.CurOfferId = record.Offerta_id;
        bom.CurModulId = record.Modul_id;
        bom.Modul_Count = record.Modul_Count;
        const BomResult filled = Fill_Report_Tables(bom, *ctx.state, false);
        result.skipped = filled.skipped;
        // Read only after the filling, when the pass has done its work.
        result.skipped += pass.skipped();
        // Comes before the two checks below, so when one of them reports a failure the rows
        // written and the advanced counters both stay.
        tx.commit();
        committed = true;
        if (!filled.ok)
            return fail(QStringLiteral("the bill of materials failed"));
        if (pass.failed())
            return fail(QStringLiteral("the pricing failed"));
        // Runs after the commit: an exception from here still fails the calculation, but the
        // counters are not put back, since the rows they number are stored.
        result.sums = sumModulePrice(*ctx.bom.workDb, record.Modul_Count);
    } catch (const std::exception& e) {
        // Nothing of the run stays unless it was committed.
        if (!committed)
            *ctx.state = stateBefore;
        return fail(QString::fromUtf8(e.what()));
    }
    applyModulePrice(result.sums, record);
    result.status = result.skipped.isEmpty() ? ModulePriceStatus::Complete : ModulePriceStatus::Incomplete;
    return result;
}

}  // namespace vx::pricing
