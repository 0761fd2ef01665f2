/*
 * Fills two sheets of the report workbook from Report5. Both writers empty ReportTotal, copy their
 * Report5 rows into it and let the database sum a0 x a1 there, so the table is shared working
 * space and one writer must finish before the other starts. They also both overwrite
 * run.CaptionTexts. While writing, pos.row stands on the row last used, and a successful run
 * leaves it one row further. An exception ends either writer through failed(), which logs it and
 * yields a Failed result.
 */
#include "reports/material_sheets/assembly/assembly_sheets.h"

#include "catalogue/substitution/substitution_lookup.h"
#include "common/message_log.h"
#include "common/report_texts.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "reports/run/report_total.h"

#include <stdexcept>

namespace vx::reports {

namespace assembly_sheets {

const QString kRepForm = QStringLiteral("Print_Rep");

QString asText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The cells of one writer's sheet: every cell without fit or comment.
class SheetCells {
public:
    SheetCells(ReportRun& run, const SheetPos& pos) : m_run(run), m_pos(pos) {}
    void set(int32_t column, int32_t row, QVariant value)
    {
        // office is used without a check, so requireServices must have passed before the first
        // cell is set.
        common::SheetSetCell(*m_run.office, m_run.office->ReportBook, int16_t(m_pos.index), column, row, value,
                             false, false);
    }

private:
    // Both are references: run and pos must outlive this object. Only the sheet index is taken
    // from pos; the row comes from the caller at each call.
    ReportRun& m_run;
    const SheetPos& m_pos;
};

QString repText(ReportRun& run, int number)
{
    return run.langText ? run.langText(kRepForm, number) : QString();
}

// Throws instead of returning a result, so it has to be called inside a writer's try block, where
// the catch turns it into a logged failure.
void requireServices(const ReportRun& run)
{
    if (!run.office || !run.workDb)
        throw std::runtime_error("The report run has no workbook or work database");
}

WriterResult failed(ReportRun& run, const QString& operation, const QString& description)
{
    // The log is optional; without it the caller still gets the Failed status.
    if (run.log)
        run.log->LogMessage(QStringLiteral("Error ") + operation + QStringLiteral(": ") + QStringLiteral(" - ") +
                                description,
                            QString(), 0);
    WriterResult r;
    r.status = WriterResult::Status::Failed;
    return r;
}

// One total line: an accessory's code, name and unit (and, on the assembly
// sheet, catalogue number, comment and module) with its whole quantity.
struct TotalLine {
    // Only the fields named in the groupBy of totals() are filled. The others keep their defaults,
    // so a23 and a24 are 0 when the sums do not run by module.
    QString s0, s1, s4, s8, s17;
    double a23 = 0, a24 = 0;
    double La01 = 0;
};

// The sums of a0 x a1 over ReportTotal grouped by the given columns, in the
// given order. The grouping is the database's, so letter case joins codes
// as the table's keys compare them. Column names come from this file only.
QList<TotalLine> totals(db::Database& workDb, const QString& groupBy, const QString& orderBy, const QString& where,
                        const QVariantList& params)
{
    // where is glued straight onto the table name and must begin with a blank; its question marks
    // are bound from params. Two rows of one group with a0 = 1.5, a1 = 2 and a0 = 0.5, a1 = 4 give
    // La01 = 3 + 2 = 5.
    auto rs = workDb.openRecordset(QStringLiteral("SELECT ") + groupBy +
                                       QStringLiteral(", SUM(a0 * a1) AS La01 FROM ReportTotal") + where +
                                       QStringLiteral(" GROUP BY ") + groupBy + QStringLiteral(" ORDER BY ") + orderBy,
                                   db::RecordsetType::Snapshot, params);
    QList<TotalLine> out;
    // The SQL column list is also the list of fields to read, so its names must be parted by
    // exactly a comma and one blank. A new grouping column needs its own branch below, or its
    // value is read and dropped.
    const QStringList columns = groupBy.split(QStringLiteral(", "));
    for (; !rs->eof(); rs->moveNext()) {
        TotalLine t;
        for (const QString& c : columns) {
            const QVariant v = rs->value(c);
            if (c == QLatin1String("s0")) t.s0 = asText(v);
            else if (c == QLatin1String("s1")) t.s1 = asText(v);
            else if (c == QLatin1String("s4")) t.s4 = asText(v);
            else if (c == QLatin1String("s8")) t.s8 = asText(v);
            else if (c == QLatin1String("s17")) t.s17 = asText(v);
            else if (c == QLatin1String("a23")) t.a23 = v.toDouble();
            else if (c == QLatin1String("a24")) t.a24 = v.toDouble();
        }
        t.La01 = rs->value(QStringLiteral("La01")).toDouble();
        out << t;
    }
    return out;
}

}  // namespace assembly_sheets

using namespace assembly_sheets;

// Lists the accessories line by line, those with a14 = 0 before those with a14 = 1, then writes
// the totals over all rows and the totals of each flag. A row with another a14 would count in the
// overall totals but appear in neither list.
WriterResult Print_SpecifikaciaKit(ReportRun& run, SheetPos& pos)
{
    const QString sheet = QStringLiteral("Assaccs");
    try {
        requireServices(run);
        db::Database& db = *run.workDb;

        // Must come before the append: the sums run over the whole table, so rows left from an
        // earlier writer would be counted too.
        emptyReportTotal(db);
        QList<ReportTotalRow> rows;
        {
            auto rs = db.openRecordset(QStringLiteral("SELECT s0, s1, s2, s3, s10, a0, a3, a14 FROM Report5 ORDER BY rowid"),
                                       db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                // The columns change names on the way: Report5's s2 becomes s4 and its a3 becomes
                // a1. The a0 x a1 of totals() is therefore a0 x a3 of Report5.
                rows << ReportTotalRow{
                    {QStringLiteral("s0"), rs->value(0)},
                    {QStringLiteral("s1"), common::Get_Short_Text(asText(rs->value(1)))},
                    {QStringLiteral("a0"), rs->value(5).toDouble()},
                    {QStringLiteral("a1"), common::ValNum(rs->value(6))},
                    {QStringLiteral("s3"), asText(rs->value(3))},
                    {QStringLiteral("s4"), asText(rs->value(2))},
                    {QStringLiteral("s10"), asText(rs->value(4))},
                    {QStringLiteral("a14"), common::ValNum(rs->value(7))},
                };
            }
        }
        if (!rows.isEmpty())
            appendReportTotal(db, rows);

        if (!run.takeSheet(sheet, pos))
            throw std::runtime_error("No sheet could be taken for " + sheet.toStdString());
        SheetCells cells(run, pos);
        run.CaptionTexts[0] = repText(run, 96) + run.ReportTitle;
        // Entries 1 to 7 take texts 97 to 103, which become the headers of columns 0 to 6.
        for (int i = 1; i <= 7; ++i)
            run.CaptionTexts[size_t(i)] = repText(run, 96 + i);
        cells.set(0, pos.row, run.CaptionTexts[0]);

        const QList<ReportTotalRow> lines = readReportTotal(db, {QStringLiteral("s3"), QStringLiteral("s0")});
        // Moves down before each line, so it starts right below the header row and leaves pos.row
        // on the last line written.
        auto writeLines = [&](double flag) {
            for (const ReportTotalRow& l : lines) {
                if (l.value(QStringLiteral("a14")).toDouble() != flag)
                    continue;
                ++pos.row;
                cells.set(0, pos.row, asText(l.value(QStringLiteral("s0"))));
                cells.set(1, pos.row, asText(l.value(QStringLiteral("s1"))));
                cells.set(2, pos.row, l.value(QStringLiteral("a1")).toDouble());
                cells.set(3, pos.row, vb::Round(l.value(QStringLiteral("a0")).toDouble(), 3));
                cells.set(4, pos.row, asText(l.value(QStringLiteral("s4"))));
                cells.set(5, pos.row, asText(l.value(QStringLiteral("s3"))));
                cells.set(6, pos.row, asText(l.value(QStringLiteral("s10"))));
            }
        };
        // Asked before each block, so that a flag without lines leaves no empty header behind.
        auto hasLines = [&](double flag) {
            for (const ReportTotalRow& l : lines)
                if (l.value(QStringLiteral("a14")).toDouble() == flag)
                    return true;
            return false;
        };
        auto writeLineHeaders = [&] {
            for (int c = 0; c < 7; ++c)
                cells.set(c, pos.row, run.CaptionTexts[size_t(c + 1)]);
        };
        // Kits priced as a whole, then kits priced by their accessories.
        if (hasLines(0)) {
            // A fixed row, not a step from the title: headers in row 3, lines from row 4. The next
            // block steps on from where this one ends, so two lines here, in rows 4 and 5, put its
            // title in row 8, its headers in row 9 and its first line in row 10.
            pos.row = 3;
            writeLineHeaders();
            writeLines(0);
        }
        if (hasLines(1)) {
            pos.row += 3;
            cells.set(0, pos.row, run.CaptionTexts[0]);
            ++pos.row;
            writeLineHeaders();
            writeLines(1);
        }

        const QString groupBy = QStringLiteral("s0, s1, s4");
        // Totals keep the column places of the line lists above, so column 2, the multiplier a1,
        // stays empty and the full quantity stands in column 3.
        auto writeTotals = [&](int heading, const QList<TotalLine>& groups) {
            pos.row += 3;
            cells.set(0, pos.row, repText(run, heading));
            ++pos.row;
            cells.set(0, pos.row, run.CaptionTexts[1]);
            cells.set(1, pos.row, run.CaptionTexts[2]);
            cells.set(3, pos.row, run.CaptionTexts[4]);
            cells.set(4, pos.row, run.CaptionTexts[5]);
            for (const TotalLine& t : groups) {
                ++pos.row;
                cells.set(0, pos.row, t.s0);
                cells.set(1, pos.row, t.s1);
                // Rounded only when written; the sum itself was made from the unrounded values.
                cells.set(3, pos.row, vb::Round(t.La01, 3));
                cells.set(4, pos.row, t.s4);
            }
        };
        // Written even when there are no groups, in which case only the heading and the captions
        // appear. The totals by flag below are left out when empty.
        writeTotals(104, totals(db, groupBy, groupBy, QString(), {}));
        // Each group's own totals. The headings are texts of their own: the
        // numbers 253 and 254 name a column of other sheets.
        const struct {
            double flag;
            int heading;
        } groups[] = {{0, 380}, {1, 381}};
        for (const auto& g : groups) {
            const QList<TotalLine> t = totals(db, groupBy, groupBy, QStringLiteral(" WHERE a14 = ?"), {g.flag});
            if (!t.isEmpty())
                writeTotals(g.heading, t);
        }
        ++pos.row;
        return {};
    } catch (const std::exception& e) {
        return failed(run, QStringLiteral("Print_SpecifikaciaKit"), QString::fromUtf8(e.what()));
    }
}

// Writes one line per summed accessory. With byModule the sums are kept apart by offer and module:
// 2 pieces in one module and 3 in another give two lines, without it one line of 5, as long as the
// other grouped columns agree.
WriterResult Print_SpecifikaciaAssembly(ReportRun& run, SheetPos& pos, common::ProgramState& state)
{
    const QString sheet = QStringLiteral("Ass");
    try {
        requireServices(run);
        db::Database& db = *run.workDb;
        const bool byModule = run.byModuleArg != 0;

        emptyReportTotal(db);
        QList<ReportTotalRow> rows;
        {
            // The flag in s13 is text, hence the bound string "1" and not a number.
            auto rs = db.openRecordset(QStringLiteral("SELECT s0, s1, s2, s3, s8, s10, s14, s17, a0, a3, a14 FROM Report5 "
                                                      "WHERE s13 = ? ORDER BY s8, s0, rowid"),
                                       db::RecordsetType::Snapshot, {QStringLiteral("1")});
            for (; !rs->eof(); rs->moveNext()) {
                ReportTotalRow row{
                    {QStringLiteral("s0"), rs->value(0)},
                    {QStringLiteral("s1"), common::Get_Short_Text(asText(rs->value(1)))},
                    {QStringLiteral("a0"), rs->value(8).toDouble()},
                    {QStringLiteral("a1"), common::ValNum(rs->value(9))},
                    {QStringLiteral("s3"), asText(rs->value(3))},
                    {QStringLiteral("s4"), asText(rs->value(2))},
                    {QStringLiteral("s10"), asText(rs->value(5))},
                    {QStringLiteral("a14"), common::ValNum(rs->value(10))},
                    {QStringLiteral("s8"), asText(rs->value(4))},
                    {QStringLiteral("s17"), asText(rs->value(7))},
                };
                const ModuleKey key = splitS14(rs->value(6));
                // A key that cannot be split adds no a23 and a24 to the row, but the row itself
                // stays and is still summed.
                if (key.ok) {
                    row.insert(QStringLiteral("a23"), key.offer);
                    row.insert(QStringLiteral("a24"), key.module);
                }
                rows << row;
            }
        }
        if (!rows.isEmpty())
            appendReportTotal(db, rows);

        // By module, a23 and a24 must lead the ORDER BY: the loop below writes a module line at
        // each change of the pair and would repeat it if a module's lines were scattered. The sums
        // are also made before the sheet is taken, so a failing query takes none.
        const QList<TotalLine> lines =
            byModule ? totals(db, QStringLiteral("a23, a24, s0, s1, s4, s8, s17"),
                              QStringLiteral("a23, a24, s8, s0, s1, s4, s17"), QString(), {})
                     : totals(db, QStringLiteral("s0, s1, s4, s8, s17"), QStringLiteral("s8, s0, s1, s4, s17"),
                              QString(), {});

        run.CaptionTexts[0] = repText(run, 96) + run.ReportTitle;
        for (int i = 1; i <= 8; ++i)
            run.CaptionTexts[size_t(i)] = repText(run, 96 + i);
        run.loadModuleLineWords();
        if (!run.takeSheet(sheet, pos))
            throw std::runtime_error("No sheet could be taken for " + sheet.toStdString());
        SheetCells cells(run, pos);
        cells.set(0, pos.row, run.CaptionTexts[0]);
        // Without lines the sheet holds just its title, and the result is the default one, not a
        // failure.
        if (lines.isEmpty()) {
            ++pos.row;
            return {};
        }

        // CaptionTexts[3] is passed over, since these lines carry the whole quantity and have no
        // multiplier column.
        pos.row += 3;
        cells.set(0, pos.row, run.CaptionTexts[1]);
        cells.set(1, pos.row, run.CaptionTexts[2]);
        cells.set(2, pos.row, run.CaptionTexts[4]);
        cells.set(3, pos.row, run.CaptionTexts[5]);
        cells.set(4, pos.row, repText(run, 253));
        cells.set(5, pos.row, repText(run, 344));
        for (int c = 6; c <= 9; ++c)
            cells.set(c, pos.row, QString());

        const catalogue::SubstitutionLog subLog = [&run](const QString& m) {
            if (run.log)
                run.log->LogMessage(m, QString(), 0);
        };
        const int16_t choice = run.ChangeIdChoice;
        double offer = 0, module = 0;
        for (const TotalLine& t : lines) {
            ++pos.row;
            // The pair is compared because a module number can recur under another offer. Both
            // start at 0, so leading lines with 0 and 0 get no module line.
            if (byModule && (t.a23 != offer || t.a24 != module)) {
                // The gap only parts modules. After a last line in row 10, pos.row is already 11,
                // so the next module line goes to row 14 and its first accessory to row 15; the
                // first module follows the headers directly.
                if (offer > 0 && module > 0)
                    pos.row += 3;
                cells.set(0, pos.row, run.moduleLine(t.a23, t.a24));
                ++pos.row;
                offer = t.a23;
                module = t.a24;
            }
            // Choice 2 shows two ids side by side, that of choice 1 and that of choice 0, and no
            // name. Any other choice gives the id and the name.
            if (choice == 2) {
                cells.set(0, pos.row, catalogue::GetSubstitutionID(state, t.s0, 1, subLog));
                cells.set(1, pos.row, catalogue::GetSubstitutionID(state, t.s0, 0, subLog));
            } else {
                cells.set(0, pos.row, catalogue::GetSubstitutionID(state, t.s0, choice, subLog));
                cells.set(1, pos.row, catalogue::GetSubstitutionName(state, t.s0, choice, t.s1, subLog));
            }
            cells.set(2, pos.row, vb::Round(t.La01, 3));
            cells.set(3, pos.row, t.s4);
            cells.set(4, pos.row, t.s8);
            cells.set(5, pos.row, t.s17);
        }
        ++pos.row;
        return {};
    } catch (const std::exception& e) {
        return failed(run, QStringLiteral("Print_SpecifikaciaAssembly"), QString::fromUtf8(e.what()));
    }
}

}  // namespace vx::reports
