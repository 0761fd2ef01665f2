#include "reports/prime_cost/cost_sheets.h"

#include "catalogue/substitution/substitution_lookup.h"
#include "common/program_state.h"

namespace vx::reports {

CostSheetServices costSheetServices(common::ProgramState& state)
{
    common::ProgramState* st = &state;
    CostSheetServices s;
    s.currency = [st] { return st->CurrencyText; };
    s.substitutionId = [st](const QString& id, int16_t mode) { return catalogue::GetSubstitutionID(*st, id, mode); };
    s.substitutionName = [st](const QString& id, int16_t mode, const QString& name) {
        return catalogue::GetSubstitutionName(*st, id, mode, name);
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
        Writer writer = w.writer;
        sheets.add(QLatin1String(w.name),
                   [writer, services](ReportRun& run, SheetPos& pos) { return writer(run, pos, services); });
    }
}

}  // namespace vx::reports
