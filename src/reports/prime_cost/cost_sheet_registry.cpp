/*
 * Connects the cost-sheet writers to the sheet registry. One function turns the program state into
 * a set of callbacks. The two registering functions wrap writers in lambdas that each hold a copy
 * of those callbacks, so the registry can run a sheet from a run and a position alone.
 */
#include "reports/prime_cost/cost_sheets.h"

#include "catalogue/substitution/substitution_lookup.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::reports {

// The callbacks keep a pointer to state and read it when called, so state must outlive every copy
// of the services. The log and stick-length callbacks stay unset here.
CostSheetServices costSheetServices(common::ProgramState& state)
{
    common::ProgramState* st = &state;
    CostSheetServices s;
    s.currency = [st] { return st->CurrencyText; };
    s.substitutionId = [st](const QString& id, int16_t mode) { return catalogue::GetSubstitutionID(*st, id, mode); };
    s.substitutionName = [st](const QString& id, int16_t mode, const QString& name) {
        return catalogue::GetSubstitutionName(*st, id, mode, name);
    };
    s.useRawMaterials = [st] { return common::ValNum(st->UseRawMaterials) == 1; };
    s.exchangeRate = [st](const QString& currency) -> std::optional<double> {
        if (!st->ConfigDb)
            return std::nullopt;
        auto rs = st->ConfigDb->openRecordset(QStringLiteral("SELECT Relation FROM money_group WHERE Id = ?"),
                                              db::RecordsetType::Snapshot, {currency});
        if (rs->eof() || rs->value(0).isNull())
            return std::nullopt;
        return rs->value(0).toDouble();
    };
    return s;
}

void registerPrimeCostSheets(SheetRegistry& sheets, const CostSheetServices& services)
{
    using Writer = WriterResult (*)(ReportRun&, SheetPos&, const CostSheetServices&);
    const struct {
        const char* name;
        Writer writer;
    } writers[] = {
        {"PrCostS", &Print_Self_Price1},    {"GlMat", &Print_Razb_Glass_pack},
        {"Glaz", &Print_GlassesList},       {"Blind", &Print_BlindsList},
        {"Mosq", &Print_MosquitoList},      {"BlindAcc", &Print_BlindsAcc_Sheet},
        {"MosqAcc", &Print_MosquitoAcc_Sheet},
    };
    for (const auto& w : writers) {
        // The pointer is copied out because the writers table is local and gone by the time a
        // sheet runs.
        Writer writer = w.writer;
        sheets.add(QLatin1String(w.name),
                   [writer, services](ReportRun& run, SheetPos& pos) { return writer(run, pos, services); });
    }
}

void registerOptimisedCostSheet(SheetRegistry& sheets, const CostSheetServices& services)
{
    // The list order is the order of the blocks down the sheet.
    QList<SheetWriter> blocks;
    for (auto block : {&Print_Self_Price1opt, &Print_Self_Price1optPieces, &Print_Self_Price1optRest})
        blocks << [block, services](ReportRun& run, SheetPos& pos) { return block(run, pos, services); };
    sheets.add(QStringLiteral("PrCost"), blocksInTurn(blocks));
}

}  // namespace vx::reports
