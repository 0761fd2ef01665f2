/*
 * Writes the materials block, the first of the optimised prime-cost sheet. It makes the sheet and
 * its headings if needed, then gathers lines table by table with a BarCosting attached, which
 * replaces the sums of cut articles by their full-length bars. The lines are staged in
 * ReportTotal, read back grouped, and written one row each above a total row. The row position is
 * shared with the blocks that follow and moves down with each row written.
 */
#include "reports/prime_cost/cost_sheets.h"
#include "reports/prime_cost/optimised_bars.h"
#include "reports/prime_cost/sheet_cells.h"

#include "common/report_texts.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <memory>

namespace vx::reports {

using namespace prime_cost_detail;

namespace optimised_cost_sheet {

// Rows of ReportTotal that agree in every text and factor make one sheet
// row; an amount is absent when a row of its group holds none.
QList<ReportTotalRow> readGroupedRows(db::Database& db)
{
    // The bar length a9 and the block letter s14 are among the keys, so bars of different lengths
    // stay on separate rows while the bar counts of equal ones add up.
    const QString keys = QStringLiteral("s0, s1, s4, s8, s9, s6, s7, s3, s10, s11, s14, a9, a10, a11, s17");
    // SUM skips nulls, so 5 and an unknown amount would add up to 5; comparing the counts makes
    // the result null instead. MAX(i0) keeps the missing-rate flag if one line of the group has
    // it.
    auto rs = db.openRecordset(
        QStringLiteral("SELECT %1, CASE WHEN COUNT(a7) = COUNT(*) THEN SUM(a7) END AS a7, SUM(a8) AS a8, "
                       "CASE WHEN COUNT(a5) = COUNT(*) THEN SUM(a5) END AS a5, "
                       "CASE WHEN COUNT(a2) = COUNT(*) THEN SUM(a2) END AS a2, MAX(i0) AS i0 "
                       "FROM ReportTotal GROUP BY %1 ORDER BY s14, s0, MIN(rowid)")
            .arg(keys),
        db::RecordsetType::Snapshot);
    QList<ReportTotalRow> rows;
    const int n = rs->fieldCount();
    for (; !rs->eof(); rs->moveNext()) {
        ReportTotalRow row;
        // Names are lowered because the cells are later looked up by lower-case column names.
        for (int i = 0; i < n; ++i)
            row.insert(rs->fieldName(i).toLower(), rs->value(i));
        rows << row;
    }
    return rows;
}

// The sheet's title and headings on a new sheet.
void startSheet(ReportRun& run, SheetPos& pos)
{
    takeSheet(run, kOptimisedSheet, pos);
    SheetCells cells(run, pos);
    cells.text(0, 0, repText(run, 2) + run.ReportTitle);
    // The headings stand in row 3, and the rows below them are reached by advancing from here.
    pos.row = 3;
    for (int c = 0; c <= 17; ++c)
        cells.text(c, 3, repText(run, 3 + c));
    // Text 16 is also the heading of column 13, so the two currency columns, one after each
    // amount, read the same.
    cells.text(18, 3, repText(run, 16));
    cells.text(19, 3, repText(run, 344));
}

}  // namespace optimised_cost_sheet

using namespace optimised_cost_sheet;

WriterResult Print_Self_Price1opt(ReportRun& run, SheetPos& pos, const CostSheetServices& services)
{
    try {
        requireRun(run);
        // The sheet comes first, so that the pieces and rests stand below
        // its head even when the materials cannot be gathered.
        if (pos.row == 0)
            startSheet(run, pos);
        db::Database& db = *run.workDb;
        const bool raw = services.useRawMaterials && services.useRawMaterials();
        CostLines lines(db, false, currencyOf(services));
        lines.setRawMaterials(raw);
        BarCosting bars(run, services, BarBlock::FullBars, 1, raw);
        // Must be set before the lines are gathered, or cut articles would be costed by their
        // sums.
        lines.setGroupCosting(&bars);
        // Declared outside the lambda so that the pointer handed to addKits stays valid until
        // gathering is over. It is null without a store database.
        std::unique_ptr<common::MaterialGroups> storeGroups;
        gatherLines(db, lines, [&] {
            const QString a14 = QStringLiteral("a14");
            const QString a10 = QStringLiteral("a10");
            // The order of the tables matters: an article's bars are costed on the first group
            // that reaches BarCosting, so that group's price, texts and letter are the ones shown.
            lines.addProfiles();
            lines.addAccessories(QStringLiteral("Report4"), QStringLiteral("B"));
            lines.addAccessories(QStringLiteral("Report10"), QStringLiteral("G"));
            if (run.storeDb)
                storeGroups = std::make_unique<common::MaterialGroups>(*run.storeDb);
            lines.addKits(storeGroups.get());
            lines.mergeAccessories(QStringLiteral("Report5"), QStringLiteral("F"), a14, 1);
            lines.mergeAccessories(QStringLiteral("Report8"), QStringLiteral("I"), a14, 1);
            // Items priced by area carry no group percentage here.
            const qsizetype areaFrom = lines.lines().size();
            lines.addAreaItems(QStringLiteral("Report3"), QStringLiteral("D"), a10, false);
            lines.addAreaItems(QStringLiteral("Report7"), QStringLiteral("H"), a10, true);
            // Has to run before Report12 is added, whose lines keep their percentage.
            lines.dropPercentFrom(areaFrom);
            lines.mergeAccessories(QStringLiteral("Report12"), QStringLiteral("K"), a14, 1);
            // Blinds stand with the glazing accessories.
            qsizetype from = lines.lines().size();
            lines.addAreaItems(QStringLiteral("Report11"), QStringLiteral("I"), a10, false);
            lines.dropPercentFrom(from);
            lines.mergeAccessories(QStringLiteral("Report14"), QStringLiteral("Q"), a14, 1);
            from = lines.lines().size();
            lines.addAreaItems(QStringLiteral("Report13"), QStringLiteral("R"), a10, false);
            lines.dropPercentFrom(from);
        }, &optimisedRow);

        SheetCells cells(run, pos);
        SheetTotals totals;
        for (const ReportTotalRow& r : readGroupedRows(db)) {
            advanceRow(pos, 1, kOptimisedSheet);
            writeOptimisedRow(run, services, cells, pos.row, r, true, totals);
        }
        // Without a row the total row shows 0, and the blocks below follow.
        advanceRow(pos, 1, kOptimisedSheet);
        writeOptimisedTotals(run, services, cells, pos.row, 22, totals);
        advanceRow(pos, 1, kOptimisedSheet);
        // The sheet is written in full even so; the status tells the caller that the total lacks
        // the rows priced in the listed currencies.
        if (bars.incomplete())
            return {WriterResult::Status::Incomplete, bars.unrated()};
        return {};
    } catch (const std::exception& e) {
        // The row position is not reset, so the next blocks continue below whatever was written
        // before the failure.
        logFailure(run, services, QStringLiteral("Error Print_Self_Price1opt: "), e);
        return {WriterResult::Status::Failed, {}};
    }
}

}  // namespace vx::reports
