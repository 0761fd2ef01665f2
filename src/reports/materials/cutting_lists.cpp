// The cutting scheme "CutSch" (every straight profile piece and every bar
// piece of accessory material, in millimetres) and the medial results
// "MedRes" (the straight pieces by their medial result length).

#include "reports/materials/material_collectors.h"
#include "reports/materials/material_sheets.h"

#include "common/report_texts.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace vx::reports {

namespace materials_detail {

// Moves rows whose s14 names no module to the front and keeps the sorted order inside both groups,
// which is why the partition must be stable. Left among the others, such rows would appear under
// the preceding module's line, because they get no line of their own.
QList<ReportTotalRow> moduleRowsFirstWithout(QList<ReportTotalRow> rows)
{
    std::stable_partition(rows.begin(), rows.end(),
                          [](const ReportTotalRow& r) { return !splitS14(r.value(QStringLiteral("s14"))).ok; });
    return rows;
}

// Adds the raw material to the place only when it differs from the code, ignoring case. Place "K1"
// with code "AB" stays "K1" for raw "ab" and becomes "K1/CD" for raw "CD".
QString placeWithRawMaterial(const QString& place, const QString& code, const QString& raw, bool useRawMaterials)
{
    if (useRawMaterials && code.compare(raw, Qt::CaseInsensitive) != 0)
        return place + QLatin1Char('/') + raw;
    return place;
}

// Module lines of the cutting lists: three empty rows before every line
// but the first.
class ModuleLines {
public:
    // Keeps references to the run and the cells, so both must outlive this object. One instance
    // serves one sheet, since it remembers the last module and whether a line was written.
    ModuleLines(ReportRun& run, SheetCells& cells) : m_run(run), m_cells(cells) {}
    // Before a data row (pos.row already on it).
    void before(const QString& s14)
    {
        // Compares the raw s14 text, so rows of one module must come one after another or its line
        // would be repeated.
        if (s14 == m_prev)
            return;
        // Stored before the key is checked, so a run of rows with the same unusable s14 is split
        // only once.
        m_prev = s14;
        const ModuleKey k = splitS14(s14);
        if (!k.ok)
            return;
        // If a data row was due on row 12, the module line moves to row 15 and the data row to 16.
        // The first line has no gap, even when rows without a module stand above it.
        if (m_written)
            m_cells.advance(3);
        m_cells.text(0, m_cells.row(),
                     moduleLine(m_run.CaptionTexts[9], k.offerText, m_run.CaptionTexts[10], k.moduleText));
        // Leaves pos.row on the row for the data, so the caller must read pos.row after this call.
        m_cells.advance(1);
        m_written = true;
    }

private:
    ReportRun& m_run;
    SheetCells& m_cells;
    QString m_prev;
    bool m_written = false;
};

}  // namespace materials_detail

namespace {

using namespace materials_detail;

// Code, name, length and unit, the two angles, pieces and place: the
// columns the cutting scheme and the medial results share.
void pieceColumns(SheetCells& cells, int32_t row, const ReportTotalRow& r)
{
    // Relies on the ReportTotal keys, not on the source columns, so each collector has to map its
    // own columns to these keys first.
    cells.text(0, row, r.value(QStringLiteral("s0")).toString());
    cells.text(1, row, r.value(QStringLiteral("s1")).toString());
    cells.number(2, row, r.value(QStringLiteral("a0")).toDouble());
    cells.text(3, row, r.value(QStringLiteral("s4")).toString());
    cells.number(4, row, r.value(QStringLiteral("a1")).toDouble());
    cells.number(5, row, r.value(QStringLiteral("a2")).toDouble());
    cells.number(6, row, r.value(QStringLiteral("a3")).toDouble());
    cells.text(7, row, r.value(QStringLiteral("s2")).toString());
}

// One accessory table to read for the cutting scheme. The letter is stored as s13 in ReportTotal
// and sorts the sections, while the s13 tested by listedOnly is a different column, in the source
// table.
struct BarSource {
    const char* table;
    bool listedOnly;   // s13 = "1"
    const char* letter;
};

// The first three tables share the letter "A" with the profiles, so their bars are sorted among
// the profiles by code. M, P and Q follow as sections of their own within a module.
const BarSource kBarSources[] = {
    {"Report4", false, "A"}, {"Report10", false, "A"}, {"Report5", true, "A"},
    {"Report8", true, "M"},  {"Report12", true, "P"},  {"Report14", true, "Q"},
};

// Appends to out as it goes instead of returning a list, so the rows gathered before a failing
// query are still available to the caller.
void collectCutting(db::Database& workDb, bool useRaw, QList<ReportTotalRow>& out)
{
    // Straight pieces equal in every listed column become one record with their a5 summed. The
    // descending length order applies to this query only; ReportTotal is sorted again by other
    // keys later.
    const auto profiles = groupedRecords(
        workDb,
        QStringLiteral("SELECT s0, s1, s3, s10, s14, s8, s9, a0, a1, a2, SUM(a5) AS sa5 FROM Report1 WHERE s2 = ? "
                       "GROUP BY s0, s1, s3, s10, s14, s8, s9, a0, a1, a2 ORDER BY s0, a0 DESC, s1, s3, s10, s14, s8, s9, a1, a2"),
        {QStringLiteral("line")});
    for (const QVariantMap& r : profiles) {
        ReportTotalRow row;
        const QString s0 = textOf(r, "s0");
        row.insert(QStringLiteral("s0"), s0);
        row.insert(QStringLiteral("s1"), common::Get_Short_Text(textOf(r, "s1")));
        // Profiles have no separate long text here, so the full s1 goes to s17 while s1 keeps its
        // short form. The accessory tables below supply an s17 of their own.
        row.insert(QStringLiteral("s17"), textOf(r, "s1"));
        row.insert(QStringLiteral("s2"), placeWithRawMaterial(textOf(r, "s3"), s0, textOf(r, "s10"), useRaw));
        row.insert(QStringLiteral("s4"), QStringLiteral("mm"));
        // Converted to millimetres with one decimal, so 2.34567 becomes 2345.7.
        row.insert(QStringLiteral("a0"), vb::Round(common::ValNum(r.value(QStringLiteral("a0"))) * 1000, 1));
        row.insert(QStringLiteral("a1"), common::ValNum(r.value(QStringLiteral("a1"))));
        row.insert(QStringLiteral("a2"), common::ValNum(r.value(QStringLiteral("a2"))));
        row.insert(QStringLiteral("a3"), common::ValNum(r.value(QStringLiteral("sa5"))));
        row.insert(QStringLiteral("s13"), QStringLiteral("A"));
        row.insert(QStringLiteral("s14"), textOf(r, "s14"));
        row.insert(QStringLiteral("s8"), textOf(r, "s8"));
        row.insert(QStringLiteral("s9"), textOf(r, "s9"));
        out << row;
    }
    for (const BarSource& b : kBarSources) {
        // Only rows marked "optima" in s6 are taken. The parameters must be added in the same
        // order as the question marks in the text.
        QString where = QStringLiteral("s6 = ?");
        QVariantList params{QStringLiteral("optima")};
        if (b.listedOnly) {
            where += QStringLiteral(" AND s13 = ?");
            params << QStringLiteral("1");
        }
        // The table name cannot be a bound parameter, so it is put into the text from the fixed
        // list above, while the compared values are bound.
        const auto bars = groupedRecords(
            workDb,
            QStringLiteral("SELECT s0, s1, s3, s11, s14, s8, s9, a0, a5, a6, SUM(a3) AS sa3, s17 FROM %1 WHERE %2 "
                           "GROUP BY s0, s1, s3, s11, s14, s8, s9, a0, a5, a6, s17 "
                           "ORDER BY s0, a0 DESC, s1, s3, s11, s14, s8, s9, a5, a6, s17")
                .arg(QLatin1String(b.table), where),
            params);
        for (const QVariantMap& r : bars) {
            ReportTotalRow row;
            const QString s0 = textOf(r, "s0");
            row.insert(QStringLiteral("s0"), s0);
            row.insert(QStringLiteral("s1"), common::Get_Short_Text(textOf(r, "s1")));
            row.insert(QStringLiteral("s17"), textOf(r, "s17"));
            // The accessory tables keep the raw material in s11, where the profile table has it in
            // s10.
            row.insert(QStringLiteral("s2"), placeWithRawMaterial(textOf(r, "s3"), s0, textOf(r, "s11"), useRaw));
            row.insert(QStringLiteral("s4"), QStringLiteral("mm"));
            // Bar lengths as computed, not rounded.
            row.insert(QStringLiteral("a0"), common::ValNum(r.value(QStringLiteral("a0"))) * 1000);
            // The angles come from a5 and a6 here and the piece count from the summed a3. They are
            // stored under the same keys as for profiles, so one writer serves both.
            row.insert(QStringLiteral("a1"), common::ValNum(r.value(QStringLiteral("a5"))));
            row.insert(QStringLiteral("a2"), common::ValNum(r.value(QStringLiteral("a6"))));
            row.insert(QStringLiteral("a3"), common::ValNum(r.value(QStringLiteral("sa3"))));
            row.insert(QStringLiteral("s13"), QLatin1String(b.letter));
            row.insert(QStringLiteral("s14"), textOf(r, "s14"));
            row.insert(QStringLiteral("s8"), textOf(r, "s8"));
            row.insert(QStringLiteral("s9"), textOf(r, "s9"));
            out << row;
        }
    }
}

// Returns false so that a catch block can log and leave in one statement. The text is a prefix
// placed directly before the exception's message.
bool finishWithError(ReportRun& run, const MaterialsServices& services, const QString& text, const std::exception& e)
{
    logError(run, services, text + QString::fromUtf8(e.what()));
    return false;
}

}  // namespace

// Collects the pieces into ReportTotal, reads them back by module, section letter and code, then
// writes one row for each. Returns false after logging when a standard exception is caught, with
// pos.row left where it had got to.
bool Print_Razkroj(ReportRun& run, SheetPos& pos, bool byModule, const MaterialsServices& services)
{
    const QString errorText = QStringLiteral(" Erorr Print_Razkroj:  - ");
    try {
        if (!run.workDb)
            throw std::runtime_error("no work database");
        const MaterialsSettings settings = settingsOf(run, services);
        QList<ReportTotalRow> rows;
        // Emptied before collecting, so after a failed query the table holds rows of this run only
        // and none of an earlier report.
        emptyReportTotal(*run.workDb);
        try {
            collectCutting(*run.workDb, settings.useRawMaterials, rows);
        } catch (...) {
            // What was collected stays in the table, as the run left it.
            try {
                // A second failure while saving the partial rows is swallowed, so that the first
                // error is the one reported.
                appendReportTotal(*run.workDb, rows);
            } catch (const std::exception&) {
            }
            // Rethrows the collecting error, not the one caught just above, because that inner
            // handler has already ended. The outer catch then logs it.
            throw;
        }
        appendReportTotal(*run.workDb, rows);
        const QList<ReportTotalRow> sorted = moduleRowsFirstWithout(
            readReportTotal(*run.workDb, {QStringLiteral("s14"), QStringLiteral("s13"), QStringLiteral("s0")}));

        SheetCells cells(run, pos, run.caption(QStringLiteral("CutSch")));
        // The sheet is taken only once the rows are ready. A fresh sheet has its title on row 0,
        // headers on row 3 and the first row on 4; otherwise writing goes on below pos.row.
        if (pos.row == 0) {
            if (!run.takeSheet(QStringLiteral("CutSch"), pos))
                throw std::runtime_error("the sheet could not be taken");
            cells.text(0, 0, cells.lang(164) + run.ReportTitle);
            pos.row = 3;
            const int headers[] = {165, 166, 167, 168, 169, 170, 171, 172, 39, 40, 344};
            for (int col = 0; col < 11; ++col)
                cells.text(col, pos.row, cells.lang(headers[col]));
        }
        // Must come before the loop, where the module lines use the caption texts.
        run.loadModuleLineWords();
        ModuleLines lines(run, cells);
        for (const ReportTotalRow& r : sorted) {
            cells.advance(1);
            if (byModule)
                lines.before(r.value(QStringLiteral("s14")).toString());
            // Taken after the module line, which can move pos.row by up to four rows.
            const int32_t row = pos.row;
            pieceColumns(cells, row, r);
            cells.text(8, row, r.value(QStringLiteral("s8")).toString());
            cells.text(9, row, r.value(QStringLiteral("s9")).toString());
            cells.text(10, row, r.value(QStringLiteral("s17")).toString());
        }
        // Leaves pos.row on the row after the last one written. With no pieces on a fresh sheet it
        // ends at 4, just below the headers.
        pos.row += 1;
    } catch (const std::exception& e) {
        return finishWithError(run, services, errorText, e);
    }
    return true;
}

// Works like the cutting scheme, but covers only the straight profile pieces and takes their
// length from a14 instead of a0. The shared columns 0 to 7 are its whole width.
bool Print_MedialResult(ReportRun& run, SheetPos& pos, bool byModule, const MaterialsServices& services)
{
    // The medial sheet's error line is the cutting scheme's, as it always was.
    const QString errorText = QStringLiteral(" Erorr Print_Razkroj:  - ");
    try {
        if (!run.workDb)
            throw std::runtime_error("no work database");
        const MaterialsSettings settings = settingsOf(run, services);
        // Grouping by a14 and not a0 merges pieces of different a0 when their medial length and
        // other listed columns agree. As the query runs before the table is emptied, its failure
        // leaves ReportTotal unchanged.
        const auto records = groupedRecords(
            *run.workDb,
            QStringLiteral("SELECT s0, s1, s3, s10, s14, a14, a1, a2, SUM(a5) AS sa5 FROM Report1 WHERE s2 = ? "
                           "GROUP BY s0, s1, s3, s10, s14, a14, a1, a2 ORDER BY s0, a14 DESC, s1, s3, s10, s14, a1, a2"),
            {QStringLiteral("line")});
        emptyReportTotal(*run.workDb);
        QList<ReportTotalRow> rows;
        for (const QVariantMap& r : records) {
            ReportTotalRow row;
            const QString s0 = textOf(r, "s0");
            row.insert(QStringLiteral("s0"), s0);
            row.insert(QStringLiteral("s1"), common::Get_Short_Text(textOf(r, "s1")));
            row.insert(QStringLiteral("s2"),
                       placeWithRawMaterial(textOf(r, "s3"), s0, textOf(r, "s10"), settings.useRawMaterials));
            row.insert(QStringLiteral("s4"), QStringLiteral("mm"));
            // The medial length is stored under a0 because pieceColumns reads the length from that
            // key: an a14 of 1.5 is shown as 1500.
            row.insert(QStringLiteral("a0"), vb::Round(common::ValNum(r.value(QStringLiteral("a14"))) * 1000, 1));
            row.insert(QStringLiteral("a1"), common::ValNum(r.value(QStringLiteral("a1"))));
            row.insert(QStringLiteral("a2"), common::ValNum(r.value(QStringLiteral("a2"))));
            row.insert(QStringLiteral("a3"), common::ValNum(r.value(QStringLiteral("sa5"))));
            row.insert(QStringLiteral("s14"), textOf(r, "s14"));
            rows << row;
        }
        appendReportTotal(*run.workDb, rows);
        run.loadModuleLineWords();
        // There is no section letter in the sort, since all rows come from one table and s13 is
        // not filled.
        const QList<ReportTotalRow> sorted =
            moduleRowsFirstWithout(readReportTotal(*run.workDb, {QStringLiteral("s14"), QStringLiteral("s0")}));

        SheetCells cells(run, pos, run.caption(QStringLiteral("MedRes")));
        if (pos.row == 0) {
            if (!run.takeSheet(QStringLiteral("MedRes"), pos))
                throw std::runtime_error("the sheet could not be taken");
            cells.text(0, 0, cells.lang(248) + run.ReportTitle);
            pos.row = 3;
            const int headers[] = {165, 166, 167, 168, 169, 170, 171, 172};
            for (int col = 0; col < 8; ++col)
                cells.text(col, pos.row, cells.lang(headers[col]));
        }
        // Created for this sheet alone, so its first module line again has no gap above it.
        ModuleLines lines(run, cells);
        for (const ReportTotalRow& r : sorted) {
            cells.advance(1);
            if (byModule)
                lines.before(r.value(QStringLiteral("s14")).toString());
            const int32_t row = pos.row;
            pieceColumns(cells, row, r);
        }
        pos.row += 1;
    } catch (const std::exception& e) {
        return finishWithError(run, services, errorText, e);
    }
    return true;
}

}  // namespace vx::reports
