#include "reports/prime_cost/cost_sheets.h"
#include "reports/prime_cost/optimised_bars.h"
#include "reports/prime_cost/sheet_cells.h"

#include "platform/db/database.h"

namespace vx::reports {

using namespace prime_cost_detail;

namespace optimised_cuts_rests {

// What tells the pieces block and the rests block apart.
struct BarsBlockLayout {
    BarBlock block;
    int missingRateText;
    int titleText;
    int firstCaptionText;  // columns 0 to 18; 19 is the long text
    int totalText;
    const char* errorPrefix;
};

// Gathers the bars of the block from the profiles and the six accessory
// tables, then writes them as gathered: a title two rows down, captions,
// one row each and a total row; nothing (but a row) when there are none.
WriterResult writeBarsBlock(ReportRun& run, SheetPos& pos, const CostSheetServices& services,
                            const BarsBlockLayout& layout)
{
    try {
        requireRun(run);
        // Run alone, the block takes the sheet the first block would have made.
        if (pos.row == 0)
            takeSheet(run, kOptimisedSheet, pos);
        db::Database& db = *run.workDb;
        const bool raw = services.useRawMaterials && services.useRawMaterials();
        CostLines lines(db, false, currencyOf(services));
        lines.setRawMaterials(raw);
        BarCosting bars(run, services, layout.block, layout.missingRateText, raw);
        lines.setGroupCosting(&bars);
        gatherLines(db, lines, [&] {
            const QString a14 = QStringLiteral("a14");
            lines.addProfiles();
            lines.addAccessories(QStringLiteral("Report4"), QString());
            lines.addAccessories(QStringLiteral("Report10"), QString());
            for (const char* table : {"Report5", "Report8", "Report12", "Report14"})
                lines.mergeAccessories(QLatin1String(table), QString(), a14, 1);
        }, &optimisedRow);

        const QList<ReportTotalRow> rows = readReportTotal(db, {});
        if (rows.isEmpty()) {
            advanceRow(pos, 1, kOptimisedSheet);
            return {};
        }
        SheetCells cells(run, pos);
        advanceRow(pos, 2, kOptimisedSheet);
        cells.text(0, pos.row, repText(run, layout.titleText));
        advanceRow(pos, 1, kOptimisedSheet);
        for (int c = 0; c <= 18; ++c)
            cells.text(c, pos.row, repText(run, layout.firstCaptionText + c));
        cells.text(19, pos.row, repText(run, 344));
        SheetTotals totals;
        for (const ReportTotalRow& r : rows) {
            advanceRow(pos, 1, kOptimisedSheet);
            writeOptimisedRow(run, services, cells, pos.row, r, false, totals);
        }
        advanceRow(pos, 1, kOptimisedSheet);
        writeOptimisedTotals(run, services, cells, pos.row, layout.totalText, totals);
        advanceRow(pos, 1, kOptimisedSheet);
        if (bars.incomplete())
            return {WriterResult::Status::Incomplete, bars.unrated()};
        return {};
    } catch (const std::exception& e) {
        logFailure(run, services, QLatin1String(layout.errorPrefix), e);
        return {WriterResult::Status::Failed, {}};
    }
}

}  // namespace optimised_cuts_rests

using namespace optimised_cuts_rests;

WriterResult Print_Self_Price1optPieces(ReportRun& run, SheetPos& pos, const CostSheetServices& services)
{
    return writeBarsBlock(run, pos, services, {BarBlock::Pieces, 23, 24, 25, 44, "Error Print_Self_Price1optPieces: "});
}

WriterResult Print_Self_Price1optRest(ReportRun& run, SheetPos& pos, const CostSheetServices& services)
{
    return writeBarsBlock(run, pos, services, {BarBlock::Rests, 45, 46, 47, 66, "Error Print_Self_Price1optRest: "});
}

}  // namespace vx::reports
