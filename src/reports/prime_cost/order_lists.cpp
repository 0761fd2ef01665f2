/*
 * Writes the order lists and cost sheets of glasses, blinds and nets, and the pack rows under
 * them, into the report workbook. writeOrderList groups a source table into the scratch table
 * ReportTotal, reads it back in print order and writes lines, subtotals by code and a total;
 * writePackRows does similar work for accessory tables through CostLines. Both empty and refill
 * ReportTotal, so one must have read its rows back before the other starts. SheetPos carries the
 * sheet index and the row reached from one writer to the next. A std::exception is logged here and
 * becomes a Failed result.
 */
#include "reports/prime_cost/cost_lines.h"
#include "reports/prime_cost/cost_sheets.h"
#include "reports/prime_cost/sheet_cells.h"

#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <optional>

namespace vx::reports {

using namespace prime_cost_detail;

namespace {

// ---- pack rows --------------------------------------------------------------

WriterResult writePackRows(ReportRun& run, SheetPos& pos, int32_t row, const CostSheetServices& sv,
                           const QString& table, int titleText, const QString& errorPrefix)
{
    // Takes no sheet of its own, so pos must already hold one. row is a copy and pos.row is set
    // only at the two normal ends: after a failure pos.row is where it was, even if some cells
    // were written.
    try {
        requireRun(run);
        db::Database& db = *run.workDb;
        // ReportTotal is shared by the writers; rows left by an earlier one would be read back
        // below as pack rows.
        emptyReportTotal(db);
        CostLines gathered(db, false, currencyOf(sv));
        gathered.mergeAccessories(table, QString(), QStringLiteral("a14"), 1);
        QList<ReportTotalRow> staged;
        for (const CostLine& l : gathered.lines())
            staged << l.toRow();
        appendReportTotal(db, staged);
        const QList<ReportTotalRow> back = readReportTotal(db, {"s14", "s0"});
        // Without lines there is neither title nor heading, and the position moves to just one row
        // after the given one.
        if (back.isEmpty()) {
            pos.row = row + 1;
            return {};
        }
        SheetCells cells(run, pos);
        // Started at row 10 with three lines, the title stands in row 10, the headings in 11, the
        // lines in 12 to 14 and the sums in 15; pos.row ends at 16.
        cells.text(0, row, repText(run, titleText) + run.ReportTitle);
        ++row;
        for (int c = 0; c <= 13; ++c)
            cells.text(c, row, repText(run, 123 + c));
        // The totals add the exact amounts.
        Amount sumA2 = 0.0;
        Amount sumA7 = 0.0;
        QStringList unknown;
        for (const ReportTotalRow& r : back) {
            const CostLine l = CostLine::fromRow(r);
            ++row;
            cells.costColumns(row, l.s0, l.s1, l);
            // Only the amounts summed here are checked; a4 has no column in this layout. A code
            // with two such lines is listed twice.
            if (!l.a2 || !l.a7)
                unknown << l.s0;
            // Rounding waits until the sum is written: two lines of 0.004 both show 0.00, yet
            // their sum shows 0.01.
            addAmount(sumA2, l.a2);
            addAmount(sumA7, l.a7);
        }
        ++row;
        const QString currency = currencyOf(sv);
        cells.text(8, row, repText(run, 262));
        cells.amount(9, row, sumA2, 2);
        cells.text(10, row, currency);
        cells.amount(12, row, sumA7, 2);
        cells.text(13, row, currency);
        pos.row = row + 1;
        // The rows are complete by now, so unknown amounts make the result Incomplete, not Failed.
        return unknownAmounts(run, sv, errorPrefix, unknown);
    } catch (const std::exception& e) {
        logFailure(run, sv, errorPrefix, e);
        return {WriterResult::Status::Failed, {}};
    }
}

// ---- order lists and cost sheets ----------------------------------------------

struct OrderList {
    QString shortName;
    QString table;
    // Number for repText; the run's ReportTitle is appended to that text.
    int titleText;
    bool glassLayout;  // 14 columns with perimeter and prices; else the short 9
    bool splitIds;     // orders the lines of a code by offer, module and element
    bool costSheet;    // only pieces priced as a whole, every line priced, title alone on a new sheet
    QString errorPrefix;
};

// Stages the groups of equal rows in ReportTotal. Rows that agree in every
// column but their pieces and price are one line: both are summed.
void stageOrderList(db::Database& db, const OrderList& list)
{
    // What makes two rows the same line. The string serves as select list, grouping and final sort
    // order at once, so a column added here also splits lines that were merged before.
    const QString group = QStringLiteral("s0, s1, s3, s7, s2, a7, a8, a0, a1, a9, a10");
    // With this filter a cost sheet holds nothing but rows with a10 = 1, so the writer can price
    // its lines without testing a10 again.
    const QString where = list.costSheet ? QStringLiteral(" WHERE a10 = ?") : QString();
    auto rs = db.openRecordset(QStringLiteral("SELECT %1, SUM(a2) AS sa2, SUM(a3) AS sa3 FROM %2%3 GROUP BY %1 "
                                              "ORDER BY s0, a7, a8, %1")
                                   .arg(group, list.table, where),
                               db::RecordsetType::Snapshot, list.costSheet ? QVariantList{1} : QVariantList{});
    emptyReportTotal(db);
    QList<ReportTotalRow> rows;
    for (; !rs->eof(); rs->moveNext()) {
        ReportTotalRow r;
        // Columns change names on the way into ReportTotal: s3 goes to s2, s2 to s7 and s7 to s6,
        // while a7, a8 and a9 become a1, a2 and a7. Code that reads the rows back must use the new
        // names.
        const QString ids = valueText(rs->value(QStringLiteral("s3")));
        r.insert(QStringLiteral("s0"), valueText(rs->value(QStringLiteral("s0"))));
        r.insert(QStringLiteral("s1"), valueText(rs->value(QStringLiteral("s1"))));
        r.insert(QStringLiteral("s2"), ids);
        r.insert(QStringLiteral("s4"), QStringLiteral("mm"));
        r.insert(QStringLiteral("s6"), valueText(rs->value(QStringLiteral("s7"))));
        r.insert(QStringLiteral("s7"), valueText(rs->value(QStringLiteral("s2"))));
        r.insert(QStringLiteral("a1"), common::ValNum(rs->value(QStringLiteral("a7"))));
        r.insert(QStringLiteral("a2"), common::ValNum(rs->value(QStringLiteral("a8"))));
        // Rows of 2 and 3 pieces priced 10 and 15 become one line of 5 pieces priced 25. The price
        // therefore belongs to the whole line and must not be multiplied by the pieces again.
        r.insert(QStringLiteral("a3"), common::ValNum(rs->value(QStringLiteral("sa2"))));
        r.insert(QStringLiteral("a4"), common::ValNum(rs->value(QStringLiteral("sa3"))));
        r.insert(QStringLiteral("a5"), common::ValNum(rs->value(QStringLiteral("a0"))));
        r.insert(QStringLiteral("a6"), common::ValNum(rs->value(QStringLiteral("a1"))));
        r.insert(QStringLiteral("a7"), common::ValNum(rs->value(QStringLiteral("a9"))));
        r.insert(QStringLiteral("a10"), common::ValNum(rs->value(QStringLiteral("a10"))));
        if (list.splitIds) {
            // The parts are stored as numbers so that 12/9/1 sorts before 12/10/1, which text
            // order would reverse. Parts after the third are ignored; fewer than three, as with an
            // empty text, stop the whole list.
            const QStringList parts = ids.split(QLatin1Char('/'));
            if (parts.size() < 3)
                throw std::runtime_error(
                    QStringLiteral("The ids \"%1\" are not offer/module/element.").arg(ids).toStdString());
            r.insert(QStringLiteral("i0"), qlonglong(common::ValNum(parts[0])));
            r.insert(QStringLiteral("i1"), qlonglong(common::ValNum(parts[1])));
            r.insert(QStringLiteral("i2"), qlonglong(common::ValNum(parts[2])));
        }
        rows << r;
    }
    appendReportTotal(db, rows);
}

// Row 0 in pos means that no sheet has been taken yet, so one is added and titled; any other row
// continues that sheet on the row below. finished may be null; otherwise it becomes true only at a
// normal end, also for an empty list.
WriterResult writeOrderList(ReportRun& run, SheetPos& pos, const CostSheetServices& sv, const OrderList& list,
                            bool* finished)
{
    if (finished)
        *finished = false;
    try {
        requireRun(run);
        db::Database& db = *run.workDb;
        // Staging and reading back come before the sheet is taken, so a failing query or a
        // malformed id adds no empty sheet to the workbook.
        stageOrderList(db, list);
        const QList<ReportTotalRow> back = readReportTotal(
            db, list.splitIds ? QStringList{"a7", "s0", "i0", "i1", "i2"} : QStringList{"a7", "s0"});
        const bool glass = list.glassLayout;
        // The headings follow the order of the cells written in the loop below. The short list
        // leaves out 197 and 199 to 202, the columns filled only in the glass layout; a column
        // change has to be made in both places.
        static const QList<int> glassHeadings = {191, 192, 254, 255, 194, 195, 196, 197, 198, 256, 199, 200, 201, 202};
        static const QList<int> shortHeadings = {191, 192, 254, 255, 194, 195, 196, 198, 256};
        // A reference, so rows are counted in pos itself and after a failure pos.row shows the row
        // reached.
        int32_t& row = pos.row;
        if (row == 0) {
            takeSheet(run, list.shortName, pos);
            SheetCells start(run, pos);
            start.text(0, 0, repText(run, list.titleText) + run.ReportTitle);
            if (!list.costSheet) {
                row = 3;
                const QList<int>& headings = glass ? glassHeadings : shortHeadings;
                for (int c = 0; c < headings.size(); ++c)
                    start.text(c, row, repText(run, headings[c]));
            }
        }
        SheetCells cells(run, pos);
        // On a new sheet an empty list stays at row 3. An empty cost sheet moves from row 0 to 1,
        // and its pack rows, if there are any, then start at row 3.
        if (back.isEmpty()) {
            // A list ends at its heading row; a cost sheet goes on to its pack rows.
            if (list.costSheet)
                ++row;
            if (finished)
                *finished = true;
            return {};
        }
        // Row 0 here can only be a new cost sheet that has lines, since a list has already moved
        // to row 3. Its headings were held back until there was something to put under them.
        if (row == 0) {
            row = 3;
            for (int c = 0; c < glassHeadings.size(); ++c)
                cells.text(c, row, repText(run, glassHeadings[c]));
        }
        // The glass layout has the a6 column before the areas, which shifts them by one.
        const int areaColumn = glass ? 9 : 8;
        const QString currency = currencyOf(sv);
        // Writes into the current row without moving it. The price part is dropped when the sum is
        // 0, as when no line of the code has a10 = 1.
        auto subtotal = [&](double area, double price) {
            cells.text(areaColumn - 1, row, repText(run, 257));
            cells.number(areaColumn, row, vb::Round(area, 3));
            if (glass && price != 0) {
                cells.text(11, row, repText(run, 257));
                cells.number(12, row, vb::Round(price, 2));
            }
        };
        // Absent until the first line: an empty code is a code of its own.
        std::optional<QString> previous;
        // Counts changes of code in reading order, not distinct codes. Rows are read by a7 first,
        // so A and B with a7 = 0 followed by A with a7 = 1 count as three.
        int codes = 0;
        int32_t sectionSum = 0;
        double groupArea = 0;
        double totalArea = 0;
        double groupPrice = 0;
        double totalPrice = 0;
        for (const ReportTotalRow& r : back) {
            ++row;
            const QString code = valueText(r.value(QStringLiteral("s0")));
            // A code is closed when the next one begins, using the row just counted for the new
            // line. With code A in rows 4 and 5, its subtotal goes to row 6 and the first line of
            // code B to row 8.
            if (!previous || *previous != code) {
                if (previous) {
                    subtotal(groupArea, groupPrice);
                    groupArea = 0;
                    groupPrice = 0;
                    row += 2;
                }
                previous = code;
                ++codes;
            }
            // Because rows are sorted by a7, the running sum meets 1 once: values 0, 0, 1, 1 give
            // sums 0, 0, 1, 2. Heading 238 then stands above the third line only, after an empty
            // row.
            sectionSum += vb::CLng(r.value(QStringLiteral("a7")).toDouble());
            if (sectionSum == 1) {
                ++row;
                cells.text(0, row, repText(run, 238));
                ++row;
            }
            const double pieces = r.value(QStringLiteral("a3")).toDouble();
            const double pieceArea = r.value(QStringLiteral("a5")).toDouble();
            cells.text(0, row, code);
            cells.text(1, row, valueText(r.value(QStringLiteral("s1"))));
            cells.number(2, row, r.value(QStringLiteral("a1")).toDouble());
            cells.number(3, row, r.value(QStringLiteral("a2")).toDouble());
            cells.text(4, row, QLatin1Char(' ') + valueText(r.value(QStringLiteral("s4"))));
            cells.text(5, row, QLatin1Char(' ') + valueText(r.value(QStringLiteral("s2"))));
            cells.number(6, row, pieces);
            int c = 7;
            if (glass)
                cells.number(c++, row, r.value(QStringLiteral("a6")).toDouble());
            cells.number(c++, row, vb::Round(pieceArea, 3));
            // Computed from the unrounded piece area: 0.3334 for 10 pieces shows 0.333 beside
            // 3.334. The subtotals add these rounded line areas and so agree with the printed
            // column.
            const double lineArea = vb::Round(pieceArea * pieces, 3);
            cells.number(c, row, lineArea);
            groupArea += lineArea;
            totalArea += lineArea;
            // In the glass list a line whose a10 is not 1 keeps columns 10 to 13 empty and adds
            // nothing to the price sums.
            if (glass && (list.costSheet || r.value(QStringLiteral("a10")).toDouble() == 1)) {
                const double price = vb::Round(r.value(QStringLiteral("a4")).toDouble(), 2);
                cells.unitPrice(10, row, valueText(r.value(QStringLiteral("s6"))));
                cells.text(11, row, valueText(r.value(QStringLiteral("s7"))));
                cells.number(12, row, price);
                cells.text(13, row, currency);
                groupPrice += price;
                totalPrice += price;
            }
        }
        ++row;
        // No further code follows to close the last one, so it is closed here. With the last line
        // in row 10 the subtotal is in row 11, a total would be in row 13, and pos.row ends at 14
        // with or without it.
        subtotal(groupArea, groupPrice);
        row += 2;
        // The list's total stands whenever it adds more than one code.
        if (codes > 1) {
            cells.text(areaColumn - 1, row, repText(run, 258));
            cells.number(areaColumn, row, vb::Round(totalArea, 3));
            if (glass) {
                cells.text(11, row, repText(run, 258));
                cells.number(12, row, vb::Round(totalPrice, 2));
            }
        }
        ++row;
        if (finished)
            *finished = true;
        return {};
    } catch (const std::exception& e) {
        logFailure(run, sv, list.errorPrefix, e);
        return {WriterResult::Status::Failed, {}};
    }
}

// Puts the cost lines and the pack rows on one sheet. When the list fails the pack is not tried,
// as it relies on the sheet and the row that the list leaves in pos.
WriterResult writeCostSheetWithPack(ReportRun& run, SheetPos& pos, const CostSheetServices& sv, const OrderList& list,
                                    const QString& packTable, int packTitle, const QString& packPrefix)
{
    bool finished = false;
    WriterResult r = writeOrderList(run, pos, sv, list, &finished);
    if (!finished)
        return r;
    // This empties ReportTotal again, which is possible only now that the list's rows have been
    // read and written.
    const WriterResult pack = writePackRows(run, pos, pos.row + 2, sv, packTable, packTitle, packPrefix);
    // Even a failed pack gives Incomplete, because the cost lines above it are already on the
    // sheet. Its skipped codes are passed on.
    if (pack.status != WriterResult::Status::Written)
        return {WriterResult::Status::Incomplete, pack.skipped};
    return r;
}

// The three flags stand for glassLayout, splitIds and costSheet, in that order. Only the glasses
// are sorted by the parts of their ids.
const OrderList kGlasses{QStringLiteral("Glaz"), QStringLiteral("Report3"), 190, true, true, false,
                         QStringLiteral("Error Print Glassess: ")};
const OrderList kBlinds{QStringLiteral("Blind"), QStringLiteral("Report11"), 297, false, false, false,
                        QStringLiteral("Error Print Blinds: ")};
const OrderList kNets{QStringLiteral("Mosq"), QStringLiteral("Report13"), 302, false, false, false,
                      QStringLiteral("Error Print Mosquito: ")};
// Reads the same table as kBlinds, but in the glass layout, limited to a10 = 1 and under its own
// sheet name. kNetCosts stands in the same relation to kNets.
const OrderList kBlindCosts{QStringLiteral("BlindAcc"), QStringLiteral("Report11"), 298, true, false, true,
                            QStringLiteral("Error Print BlindsAcc_Sheet: ")};
const OrderList kNetCosts{QStringLiteral("MosqAcc"), QStringLiteral("Report13"), 303, true, false, true,
                          QStringLiteral("Error Print Mosquito: ")};

}  // namespace

// Starts at the given row and ignores pos.row; the sheet in pos must have been taken before.
WriterResult Print_Blinds_pack(ReportRun& run, SheetPos& pos, int32_t row, const CostSheetServices& services)
{
    return writePackRows(run, pos, row, services, QStringLiteral("Report12"), 300,
                         QStringLiteral("Error Print_Blinds_pack: "));
}

WriterResult Print_Mosquito_pack(ReportRun& run, SheetPos& pos, int32_t row, const CostSheetServices& services)
{
    return writePackRows(run, pos, row, services, QStringLiteral("Report14"), 305,
                         QStringLiteral("Error Print_Mosquito_pack: "));
}

WriterResult Print_GlassesList(ReportRun& run, SheetPos& pos, const CostSheetServices& services)
{
    return writeOrderList(run, pos, services, kGlasses, nullptr);
}

WriterResult Print_BlindsList(ReportRun& run, SheetPos& pos, const CostSheetServices& services)
{
    return writeOrderList(run, pos, services, kBlinds, nullptr);
}

WriterResult Print_MosquitoList(ReportRun& run, SheetPos& pos, const CostSheetServices& services)
{
    return writeOrderList(run, pos, services, kNets, nullptr);
}

// Table, title and prefix of the pack repeat those in Print_Blinds_pack, so a change to one
// belongs in the other too.
WriterResult Print_BlindsAcc_Sheet(ReportRun& run, SheetPos& pos, const CostSheetServices& services)
{
    return writeCostSheetWithPack(run, pos, services, kBlindCosts, QStringLiteral("Report12"), 300,
                                  QStringLiteral("Error Print_Blinds_pack: "));
}

// Shares its pack table, title and prefix with Print_Mosquito_pack in the same way.
WriterResult Print_MosquitoAcc_Sheet(ReportRun& run, SheetPos& pos, const CostSheetServices& services)
{
    return writeCostSheetWithPack(run, pos, services, kNetCosts, QStringLiteral("Report14"), 305,
                                  QStringLiteral("Error Print_Mosquito_pack: "));
}

}  // namespace vx::reports
