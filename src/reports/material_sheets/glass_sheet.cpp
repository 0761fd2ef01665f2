/*
 * Fills the glass sheet with one row per group of equal panes and then starts the glass-cutting
 * export. Show_Glasses counts rows in a local variable and hands the position back through pos.row
 * once the rows are written or an error has stopped them. The sheet is finished before the export
 * begins, so a failed export marks the result Incomplete, while an error in the sheet itself marks
 * it Failed.
 */
#include "reports/material_sheets/glass_sheet.h"

#include "common/office/office_output.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "reports/run/report_total.h"
#include "reports/material_sheets/glass_export.h"
#include "reports/material_sheets/sheet_writer_host.h"

#include <exception>

namespace vx::reports {

namespace {

void cell(ReportRun& run, const SheetPos& pos, int32_t column, int32_t row, QVariant value)
{
    common::SheetSetCell(*run.office, run.office->ReportBook, static_cast<int16_t>(pos.index), column, row, value,
                         false, false);
}

}  // namespace

WriterResult Show_Glasses(ReportRun& run, SheetPos& pos, SheetWriterHost& host)
{
    WriterResult result;
    int32_t row = pos.row;
    auto printRep = [&run](int n) { return run.langText ? run.langText(QStringLiteral("Print_Rep"), n) : QString(); };
    try {
        if (!run.workDb || !run.office)
            throw std::runtime_error("no work database or office context");
        const bool byModule = run.byModuleArg != 0;
        // Panes equal in all the listed columns become one row with their counts added up. s14 is
        // among them in both modes, so the same pane in two modules gives two rows. By module, s14
        // must lead the sorting, because the loop starts a heading whenever it changes.
        auto rs = run.workDb->openRecordset(
            QStringLiteral("SELECT s0, s3, s8, s14, a7, a8, a9, SUM(a2) AS sa2 FROM Report7 WHERE a11 = 1 "
                           "GROUP BY s0, s3, s8, s14, a7, a8, a9 ORDER BY ") +
                (byModule ? QStringLiteral("s14, a9, a7, s0") : QStringLiteral("a9, a7, s0")),
            db::RecordsetType::Snapshot);
        run.loadModuleLineWords();
        if (row == 0) {
            if (!run.takeSheet(QStringLiteral("Glass"), pos)) {
                result.status = WriterResult::Status::Failed;
                return result;
            }
            cell(run, pos, 0, 0, QString(printRep(89) + run.ReportTitle));
            // The headers take row 3 with the texts 90 to 95. The loop raises row before writing,
            // so the first row after them is 4.
            row = 3;
            for (int c = 0; c < 6; ++c)
                cell(run, pos, c, row, printRep(90 + c));
        }
        QString previousModule;
        // One sub-heading per sheet, above its first irregular pane, by
        // module too: a later module's panes follow without one.
        bool irregularHeading = false;
        auto text = [&rs](const char* c) {
            const QVariant v = rs->value(QLatin1String(c));
            return v.isNull() ? QString() : v.toString();
        };
        for (; !rs->eof(); rs->moveNext()) {
            ++row;
            const QString s14 = text("s14");
            // If the last pane stood in row 10, the new heading goes to row 14 and its first pane
            // to row 15, leaving three rows empty. An empty s14 equals the starting value of
            // previousModule, so panes without a module at the top get no heading.
            if (byModule && s14 != previousModule) {
                if (!previousModule.isEmpty())
                    row += 3;
                // "12/3" gives offer "12" and module "3"; without a slash the whole text is the
                // offer.
                const int slash = s14.indexOf(QLatin1Char('/'));
                const QString offer = slash < 0 ? s14 : s14.left(slash);
                const QString module = slash < 0 ? QString() : s14.mid(slash + 1);
                cell(run, pos, 0, row, moduleLine(run.CaptionTexts[9], offer, run.CaptionTexts[10], module));
                ++row;
            }
            previousModule = s14;
            // After a pane in row 10 the sub-heading goes to row 12 and the irregular pane to row
            // 13.
            if (!irregularHeading && common::ValNum(rs->value(QStringLiteral("a9"))) != 0) {
                irregularHeading = true;
                ++row;
                cell(run, pos, 0, row, printRep(259));
                ++row;
            }
            cell(run, pos, 0, row, text("s0"));
            cell(run, pos, 1, row, common::ValNum(rs->value(QStringLiteral("sa2"))));
            cell(run, pos, 2, row, common::ValNum(rs->value(QStringLiteral("a7"))));
            cell(run, pos, 3, row, common::ValNum(rs->value(QStringLiteral("a8"))));
            cell(run, pos, 4, row, text("s8"));
            cell(run, pos, 5, row, text("s3"));
        }
        // The sheet's recordset is let go before the export opens its own on the same database.
        rs.reset();
        // The sheet is whole whatever the export meets.
        pos.row = row + 1;
        const QDate today = run.clock ? run.clock().date() : QDate::currentDate();
        const GlassExportResult exported =
            exportGlasses(*run.workDb, run.offersDb, run.ReportTitle, today, printRep, host);
        if (!exported.ok) {
            result.status = WriterResult::Status::Incomplete;
            result.skipped << QStringLiteral("glass-cutting export");
        }
    } catch (const std::exception& e) {
        // Here pos.row is the last row reached, without the extra one added after a complete
        // sheet.
        pos.row = row;
        host.log(QStringLiteral("Error Show Glasses: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()), 0);
        result.status = WriterResult::Status::Failed;
    }
    return result;
}

}  // namespace vx::reports
