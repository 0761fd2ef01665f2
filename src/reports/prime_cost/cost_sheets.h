#pragma once
// The prime-cost family of report sheets: the prime-cost sheet, the
// glass-pack materials sheet, the order lists of glasses, blinds and nets,
// and the blind and net cost sheets with their pack rows. Each writer reads
// the bill-of-materials tables of the run's work database, stages its lines
// in ReportTotal, reads them back in its order and writes its sheet. A
// failure ends the writer with its error line (what it wrote stays) and a
// Failed result, so the run goes on with the next sheet.

#include "reports/run/report_run.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace vx::common {
struct ProgramState;
}

namespace vx::reports {

// What the writers need beyond the run: the report currency, the report
// ids and names of codes (by ChangeIdChoice) and where error lines go.
struct CostSheetServices {
    std::function<QString()> currency;
    // GetSubstitutionID(id, mode) and GetSubstitutionName(id, mode, name);
    // unset: the code and name as gathered.
    std::function<QString(const QString& id, int16_t mode)> substitutionId;
    std::function<QString(const QString& id, int16_t mode, const QString& name)> substitutionName;
    // An error line (code 0, empty element text, with context); unset: the run's log.
    std::function<void(const QString& message)> logError;
};

// The services from the program state (CurrencyText, the substitution
// look-ups over the catalogue, the message log).
CostSheetServices costSheetServices(common::ProgramState& state);

// Registers the seven sheets: PrCostS, GlMat, Glaz, Blind, Mosq, BlindAcc, MosqAcc.
void registerPrimeCostSheets(SheetRegistry& sheets, const CostSheetServices& services);

// The prime-cost sheet "PrCostS"; by module when run.byModuleArg is not 0.
WriterResult Print_Self_Price1(ReportRun& run, SheetPos& pos, const CostSheetServices& services);
// The glass-pack materials sheet "GlMat".
WriterResult Print_Razb_Glass_pack(ReportRun& run, SheetPos& pos, const CostSheetServices& services);

// The pack rows below a cost sheet, from the given row of the sheet that
// pos names; pos.row becomes the next free row (row + 1 when there are none).
WriterResult Print_Blinds_pack(ReportRun& run, SheetPos& pos, int32_t row, const CostSheetServices& services);
WriterResult Print_Mosquito_pack(ReportRun& run, SheetPos& pos, int32_t row, const CostSheetServices& services);

// The order lists "Glaz", "Blind" and "Mosq".
WriterResult Print_GlassesList(ReportRun& run, SheetPos& pos, const CostSheetServices& services);
WriterResult Print_BlindsList(ReportRun& run, SheetPos& pos, const CostSheetServices& services);
WriterResult Print_MosquitoList(ReportRun& run, SheetPos& pos, const CostSheetServices& services);

// The cost sheets "BlindAcc" and "MosqAcc": the pieces priced as a whole in
// the glass-list layout, then their pack rows two rows below.
WriterResult Print_BlindsAcc_Sheet(ReportRun& run, SheetPos& pos, const CostSheetServices& services);
WriterResult Print_MosquitoAcc_Sheet(ReportRun& run, SheetPos& pos, const CostSheetServices& services);

}  // namespace vx::reports
