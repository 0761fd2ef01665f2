#pragma once
// The prime-cost family of report sheets: the prime-cost sheet and its
// optimised form over the cutting plan, the glass-pack materials sheet, the order lists of glasses, blinds and nets,
// and the blind and net cost sheets with their pack rows. Each writer reads
// the bill-of-materials tables of the run's work database, stages its lines
// in ReportTotal, reads them back in its order and writes its sheet. A
// failure ends the writer with its error line (what it wrote stays) and a
// Failed result, so the run goes on with the next sheet.

#include "reports/run/report_run.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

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
    // A warning with its switchable code (empty element text, with
    // context); unset: the run's log.
    std::function<void(const QString& message, int32_t code)> logWarning;

    // What only the optimised sheet reads.
    // "Use raw materials" reads 1; unset: no.
    std::function<bool()> useRawMaterials;
    // money_group's Relation of a currency (its Id without letter case);
    // none for a currency it lacks; unset: no currency has a rate.
    std::function<std::optional<double>(const QString& currency)> exchangeRate;
    // The stock bar length and the shortest usable piece of a code in mm, as
    // the cutting optimisation took them; unset: the optimisation window's
    // default boxes.
    std::function<int32_t(const QString& code)> maxStickLength;
    std::function<int32_t(const QString& code)> minStickLength;
};

// The services from the program state (CurrencyText, the substitution
// look-ups over the catalogue, the message log).
CostSheetServices costSheetServices(common::ProgramState& state);

// Registers the seven sheets: PrCostS, GlMat, Glaz, Blind, Mosq, BlindAcc, MosqAcc.
void registerPrimeCostSheets(SheetRegistry& sheets, const CostSheetServices& services);
// Registers the optimised sheet "PrCost": its three blocks in turn. Its
// services carry the optimisation's stick lengths, so the caller that holds
// the optimisation registers it.
void registerOptimisedCostSheet(SheetRegistry& sheets, const CostSheetServices& services);

// The prime-cost sheet "PrCostS"; by module when run.byModuleArg is not 0.
WriterResult Print_Self_Price1(ReportRun& run, SheetPos& pos, const CostSheetServices& services);
// The optimised prime-cost sheet "PrCost", for the bars of the cutting
// optimisation's plan (Report, Report0), in three blocks one below the
// other. Each takes the sheet when no row of it is written yet, logs its
// own error line and, on success, leaves pos.row on the row after its last.
// The materials: full-length bars, and the bill of materials' sums of what
// was not cut; a total row even when there is nothing.
WriterResult Print_Self_Price1opt(ReportRun& run, SheetPos& pos, const CostSheetServices& services);
// The bars shorter than their stock length down to the shortest usable piece.
WriterResult Print_Self_Price1optPieces(ReportRun& run, SheetPos& pos, const CostSheetServices& services);
// The rests longer than the shortest usable piece.
WriterResult Print_Self_Price1optRest(ReportRun& run, SheetPos& pos, const CostSheetServices& services);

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
