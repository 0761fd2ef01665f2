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
    // A unit price as the bill of materials holds it (a number, or the
    // catalogue's price text with either separator): a number cell when the
    // text is wholly a number, so the office program shows it in the user's
    // form; a price formula or any other text as it stands.
    void unitPrice(int32_t column, int32_t row, const QString& price);

    // Columns 0 to 13 of a cost line, the part that every cost layout shares:
    // code and name as given, quantities, units, prices and both amounts.
    void costColumns(int32_t row, const QString& code, const QString& name, const CostLine& l);

private:
    ReportRun& m_run;
    const SheetPos& m_pos;
};

// The code and name columns of a line by ChangeIdChoice: below 2 the
// (replaced) code and name; from 2 the replaced code and the own code.
struct CodeAndName {
    QString code;
    QString name;
};
CodeAndName codeAndName(const ReportRun& run, const CostSheetServices& services, const QString& code,
                        const QString& name);
// pos.row += by, refused (with the sheet's name) past the last row of the formats.
void advanceRow(SheetPos& pos, int32_t by, const QString& sheet);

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
// Gathers with the blocks in their order and stages the lines in
// ReportTotal (emptied first) as toRow makes them; whatever was gathered
// before a failure is staged before the failure goes on to the writer.
template <typename Blocks, typename ToRow>
QList<CostLine> gatherLines(db::Database& db, CostLines& lines, Blocks blocks, ToRow toRow)
{
    emptyReportTotal(db);
    auto stage = [&] {
        QList<ReportTotalRow> rows;
        rows.reserve(lines.lines().size());
        for (const CostLine& l : lines.lines())
            rows << toRow(l);
        appendReportTotal(db, rows);
    };
    try {
        blocks();
    } catch (...) {
        try {
            stage();
        } catch (...) {
        }
        throw;
    }
    stage();
    return lines.lines();
}

// Adds an amount that may be absent: absent counts 0.
inline double orZero(const Amount& a)
{
    return a ? *a : 0.0;
}

// Adds into a total that an absent amount makes absent from there on: its
// total cell stays empty rather than showing a figure that leaves it out.
inline void addAmount(Amount& sum, const Amount& part)
{
    if (sum && part)
        *sum += *part;
    else
        sum.reset();
}

// A sheet written whole whose totals the lines of `codes` left empty, for
// want of an amount: told once through the error line and Incomplete to the
// run; nothing to tell when there are none.
WriterResult unknownAmounts(ReportRun& run, const CostSheetServices& services, const QString& prefix,
                            const QStringList& codes);

}  // namespace vx::reports::prime_cost_detail
