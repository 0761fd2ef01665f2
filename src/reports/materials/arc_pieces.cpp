// The arc pieces sheet "Arcs": every curved profile piece with its radius,
// angle, quantities and three amounts, module subtotals and a grand total.

#include "reports/materials/material_collectors.h"
#include "reports/materials/material_sheets.h"

#include "common/report_texts.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

#include <exception>
#include <stdexcept>

namespace vx::reports {

namespace {

using namespace materials_detail;

// Running totals of the three amount columns: the plain value, the value with scrap, and that
// amount with the a12 percentage added. One instance serves the current module block and another
// the whole sheet.
struct ArcSums {
    double value = 0;
    double withScrap = 0;
    double withGroup = 0;
};

}  // namespace

// Reads the arc pieces, passes them through ReportTotal for sorting, then writes them with their
// sums. The data is ready before the sheet is taken, so a database error leaves no half-started
// sheet. On an exception it logs, returns false and leaves pos.row where writing stopped.
bool Print_ArcRazkroj(ReportRun& run, SheetPos& pos, bool byModule, const MaterialsServices& services)
{
    try {
        if (!run.workDb)
            throw std::runtime_error("no work database");
        const MaterialsSettings settings = settingsOf(run, services);
        // Pieces equal in all listed columns become one record and only a5 is summed. A column
        // added to the select must also go into the grouping, or equal pieces would no longer be
        // merged correctly.
        const auto records = groupedRecords(
            *run.workDb,
            QStringLiteral("SELECT s0, s1, s3, s10, s6, s7, s8, s9, s14, a0, a1, a2, a4, a3, a6, a7, a8, a9, a10, a11, a13, "
                           "SUM(a5) AS sa5 FROM Report1 WHERE s2 = ? "
                           "GROUP BY s0, s1, s3, s10, s6, s7, s8, s9, s14, a0, a1, a2, a4, a3, a6, a7, a8, a9, a10, a11, a13 "
                           "ORDER BY s0, s1, s3, s10, s6, s7, s8, s9, s14, a0, a1, a2, a4, a3, a6, a7, a8, a9, a10, a11, a13"),
            {QStringLiteral("arc")});
        // The table is emptied only after the query has succeeded, so a failing query leaves its
        // earlier content in place.
        emptyReportTotal(*run.workDb);
        QList<ReportTotalRow> rows;
        auto num = [](const QVariantMap& r, const char* c) { return common::ValNum(r.value(QLatin1String(c))); };
        for (const QVariantMap& r : records) {
            ReportTotalRow row;
            const QString s0 = textOf(r, "s0");
            row.insert(QStringLiteral("s0"), s0);
            row.insert(QStringLiteral("s1"), common::Get_Short_Text(textOf(r, "s1")));
            row.insert(QStringLiteral("s2"),
                       placeWithRawMaterial(textOf(r, "s3"), s0, textOf(r, "s10"), settings.useRawMaterials));
            row.insert(QStringLiteral("s4"), QStringLiteral("mm"));
            row.insert(QStringLiteral("s5"), QStringLiteral("m"));
            row.insert(QStringLiteral("s6"), textOf(r, "s6"));
            row.insert(QStringLiteral("s7"), textOf(r, "s7"));
            row.insert(QStringLiteral("s8"), textOf(r, "s8"));
            row.insert(QStringLiteral("s9"), textOf(r, "s9"));
            row.insert(QStringLiteral("s14"), textOf(r, "s14"));
            // The source length is multiplied by 1000 to match the "mm" unit in s4 and kept to one
            // decimal: 1.23456 becomes 1234.6.
            row.insert(QStringLiteral("a0"), vb::Round(num(r, "a0") * 1000, 1));
            row.insert(QStringLiteral("a1"), num(r, "a1"));
            row.insert(QStringLiteral("a2"), num(r, "a2"));
            // The columns change places from here: the summed a5 is stored as a3, the source a3 as
            // a5, and a13 further down as a12. The writing loop uses the new names.
            row.insert(QStringLiteral("a3"), num(r, "sa5"));
            row.insert(QStringLiteral("a5"), num(r, "a3"));
            row.insert(QStringLiteral("a4"), num(r, "a4"));
            row.insert(QStringLiteral("a6"), num(r, "a6"));
            row.insert(QStringLiteral("a7"), num(r, "a7"));
            row.insert(QStringLiteral("a8"), num(r, "a8"));
            row.insert(QStringLiteral("a9"), num(r, "a9"));
            row.insert(QStringLiteral("a10"), num(r, "a10"));
            row.insert(QStringLiteral("a11"), num(r, "a11"));
            row.insert(QStringLiteral("a12"), num(r, "a13"));
            rows << row;
        }
        appendReportTotal(*run.workDb, rows);
        // Rows without a module are moved to the front, so they form one leading block and do not
        // appear under some module's line.
        const QList<ReportTotalRow> sorted =
            moduleRowsFirstWithout(readReportTotal(*run.workDb, {QStringLiteral("s14"), QStringLiteral("s0")}));

        SheetCells cells(run, pos, run.caption(QStringLiteral("Arcs")));
        // Kept in a variable because pos is handed to takeSheet and its row is then set to 3,
        // while the title and headers depend on the row at entry.
        const bool start = pos.row == 0;
        if (start && !run.takeSheet(QStringLiteral("Arcs"), pos))
            throw std::runtime_error("the sheet could not be taken");
        // Caption 7 labels the block subtotals and caption 8 the grand total. Captions 9 and 10
        // are read for the module lines in the loop.
        run.CaptionTexts[7] = cells.lang(262);
        run.CaptionTexts[8] = cells.lang(142);
        run.loadModuleLineWords();
        if (start) {
            cells.text(0, 0, cells.lang(240) + run.ReportTitle);
            pos.row = 3;
            // The 0 in the eighth place is a filler: column 7 gets the fixed header "R" and its
            // number is never looked up.
            const int headers[] = {165, 166, 167, 168, 171, 172, 169, 0, 125, 126, 127, 128, 129,
                                   130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141};
            for (int col = 0; col < 25; ++col)
                cells.text(col, pos.row, col == 7 ? QStringLiteral("R") : cells.lang(headers[col]));
        }
        // Writes the sums on the current row without moving it. Columns 15, 18 and 21 are the
        // amount columns of the piece rows, so each sum stands under its own column.
        auto sumRow = [&](const QString& caption, const ArcSums& s) {
            cells.text(14, pos.row, caption);
            cells.number(15, pos.row, vb::Round(s.value, 2));
            cells.text(16, pos.row, settings.currencyText);
            cells.number(18, pos.row, vb::Round(s.withScrap, 2));
            cells.text(19, pos.row, settings.currencyText);
            cells.number(21, pos.row, vb::Round(s.withGroup, 2));
            cells.text(22, pos.row, settings.currencyText);
        };
        ArcSums moduleSums;
        ArcSums sheetSums;
        QString prevModule;
        bool blockHasRows = false;
        for (const ReportTotalRow& r : sorted) {
            cells.advance(1);
            const QString s14 = r.value(QStringLiteral("s14")).toString();
            // If a block's last piece is on row 6, its subtotal goes to row 7, the next module
            // line to row 10 and the first piece to row 11. An empty s14 equals the initial
            // prevModule, so leading rows without a module open no new block.
            if (byModule && s14 != prevModule) {
                // A block closes with its subtotal when it has rows (those of
                // no module form a block of their own, without a line).
                if (blockHasRows) {
                    sumRow(run.CaptionTexts[7], moduleSums);
                    cells.advance(3);
                    moduleSums = ArcSums{};
                }
                const ModuleKey k = splitS14(s14);
                if (k.ok) {
                    cells.text(0, pos.row, moduleLine(run.CaptionTexts[9], k.offerText, run.CaptionTexts[10], k.moduleText));
                    cells.advance(1);
                }
                blockHasRows = false;
            }
            prevModule = s14;
            blockHasRows = true;
            // Read only after the block change above, which may have moved pos.row.
            const int32_t row = pos.row;
            auto d = [&r](const char* c) { return r.value(QLatin1String(c)).toDouble(); };
            auto t = [&r](const char* c) { return r.value(QLatin1String(c)).toString(); };
            const double a8 = d("a8");
            // The amount with scrap: the value and its scrap percentage of it.
            const double withScrap = a8 + a8 * d("a10") / 100;
            const double value = vb::Round(a8, 2);
            const double scrapCell = vb::Round(withScrap, 2);
            // Built on the unrounded amount with scrap, so rounding happens once per cell. With a8
            // = 100, a10 = 10 and a12 = 20 the three cells show 100, 110 and 132.
            const double groupCell = vb::Round(withScrap + withScrap * d("a12") / 100, 2);
            cells.text(0, row, t("s0"));
            cells.text(1, row, t("s1"));
            cells.number(2, row, d("a0"));
            cells.text(3, row, t("s4"));
            cells.number(4, row, d("a3"));
            cells.text(5, row, t("s2"));
            cells.number(6, row, d("a5"));
            cells.number(7, row, d("a4"));
            cells.number(8, row, d("a9"));
            cells.text(9, row, t("s5"));
            cells.number(10, row, d("a6"));
            // The product of columns 10 and 8, worked out here because ReportTotal does not hold
            // it.
            cells.number(11, row, vb::Round(d("a6") * d("a9"), 2));
            cells.text(12, row, t("s6"));
            cells.number(13, row, d("a7"));
            cells.text(14, row, t("s7") + QLatin1Char('/') + t("s6"));
            cells.number(15, row, value);
            cells.text(16, row, t("s7"));
            cells.number(17, row, d("a10"));
            cells.number(18, row, scrapCell);
            cells.text(19, row, t("s7"));
            cells.number(20, row, d("a12"));
            cells.number(21, row, groupCell);
            cells.text(22, row, t("s7"));
            cells.text(23, row, t("s8"));
            cells.text(24, row, t("s9"));
            // The rounded cell values are added, so a total equals the sum of the figures shown.
            // Three pieces of 0.333 give 0.99, not 1.00.
            for (ArcSums* s : {&moduleSums, &sheetSums}) {
                s->value += value;
                s->withScrap += scrapCell;
                s->withGroup += groupCell;
            }
        }
        // The last block has no following module to close it, so its subtotal is written here.
        // Without byModule nothing resets moduleSums, and this row repeats the grand total. With
        // no pieces at all both rows are still written, with zeros.
        cells.advance(1);
        sumRow(run.CaptionTexts[7], moduleSums);
        cells.advance(2);
        sumRow(run.CaptionTexts[8], sheetSums);
        // Leaves pos.row just below the grand total. With the last piece on row 20, the subtotal
        // is on 21, the grand total on 23 and pos.row ends at 24.
        cells.advance(1);
    } catch (const std::exception& e) {
        logError(run, services, QStringLiteral(" Erorr Print_ArcRazkroj:  - ") + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

}  // namespace vx::reports
