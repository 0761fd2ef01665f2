#pragma once
// Cell writing shared by the sheets of this folder.

#include "reports/prime_cost/cost_lines.h"
#include "reports/prime_cost/cost_sheets.h"

#include <QString>
#include <stdexcept>

namespace vx::reports::prime_cost_detail {

class SheetCells {
public:
    SheetCells(ReportRun& run, const SheetPos& pos);
    void text(int32_t column, int32_t row, const QString& value);
    void number(int32_t column, int32_t row, double value);
    // An absent amount leaves its cell empty.
    void amount(int32_t column, int32_t row, const Amount& value, int decimals);

    // Columns 0 to 13 of a cost line, the part that every cost layout shares:
    // code and name as given, quantities, units, prices and both amounts.
    void costColumns(int32_t row, const QString& code, const QString& name, const CostLine& l);

private:
    ReportRun& m_run;
    const SheetPos& m_pos;
};

// The run's language text of window Print_Rep.
QString repText(const ReportRun& run, int number);
// The report currency.
QString currencyOf(const CostSheetServices& services);
// Logs "<prefix> - <description>" through the services or the run's log.
void logFailure(ReportRun& run, const CostSheetServices& services, const QString& prefix, const std::exception& e);
// Takes the writer's sheet at row 0: named by its box's caption followed
// by nameSuffix. Throws when no sheet could be taken (the office layer
// logged why), so nothing is written to no sheet.
void takeSheet(ReportRun& run, const QString& shortName, SheetPos& pos, const QString& nameSuffix = QString());
// The work database and the report workbook a writer needs, or an error.
void requireRun(const ReportRun& run);
// Adds an amount that may be absent: absent counts 0.
inline double orZero(const Amount& a)
{
    return a ? *a : 0.0;
}

}  // namespace vx::reports::prime_cost_detail
