/*
 * Builds the specification rows from the material sources, stores them in the ReportTotal table of
 * the work database, reads them back sorted and writes them to the report sheet. The table does
 * the sorting: gather returns rows in source order, and readReportTotal gives them back by offer,
 * module, section letter, code and position. The table must therefore be emptied and filled before
 * it is read. SheetPos carries the sheet row in and out, so a later call can go on below an
 * earlier one, while SheetWriterHost supplies settings, substitutions and the log.
 */
#include "reports/material_sheets/specification_sheet.h"

#include "common/office/office_output.h"
#include "common/report_texts.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"
#include "reports/run/report_total.h"
#include "reports/material_sheets/material_sources.h"
#include "reports/material_sheets/sheet_writer_host.h"

#include <exception>

namespace vx::reports {

namespace {

// An unset langText gives an empty string, so titles and headers come out blank and the sheet is
// still written.
QString printRep(const ReportRun& run, int n)
{
    return run.langText ? run.langText(QStringLiteral("Print_Rep"), n) : QString();
}

// Takes only the sheet index from pos. The row is passed separately because the writer keeps its
// own counter and stores it in pos at the end.
void put(ReportRun& run, const SheetPos& pos, int32_t column, int32_t row, QVariant value)
{
    common::SheetSetCell(*run.office, run.office->ReportBook, static_cast<int16_t>(pos.index), column, row, value,
                         false, false);
}

// Turns each material group into one ReportTotal row. The column keys are shared by all sources,
// so the branches below decide what a key holds for each family.
QList<ReportTotalRow> gather(db::Database& workDb, SheetWriterHost& host, bool byModule)
{
    const bool rawRule = common::ValNum(host.useRawMaterials()) == 1;
    const QChar sep = host.decimalSeparator();
    QList<ReportTotalRow> rows;
    for (const MaterialSource& source : materialSources()) {
        for (const MaterialGroup& g : readMaterialGroups(workDb, source, SourceUse::Sheet)) {
            ReportTotalRow r;
            const bool sized = source.family == SourceFamily::Sized;
            r.insert(QStringLiteral("s0"), g.s0);
            r.insert(QStringLiteral("s1"), sized ? g.s1 : common::Get_Short_Text(g.s1));
            r.insert(QStringLiteral("s17"), source.longTextOwn ? g.s17 : g.s1);
            r.insert(QStringLiteral("a1"), g.quantity);
            // Sized sources show two measures in s6, such as "a7 x a8" in mm, and a null measure
            // leaves its side of the " x " empty. They store neither s8 nor s9.
            if (sized) {
                auto number = [sep](const QVariant& v) { return v.isNull() ? QString() : vb::Str(v.toDouble(), sep); };
                r.insert(QStringLiteral("s6"), QString(number(g.a7) + QStringLiteral(" x ") + number(g.a8)));
                r.insert(QStringLiteral("s4"), QStringLiteral("mm"));
            } else {
                r.insert(QStringLiteral("s6"), g.a0.isNull() ? QString() : vb::Str(g.a0.toDouble(), sep));
                r.insert(QStringLiteral("s4"),
                         source.family == SourceFamily::Profile ? QStringLiteral("m") : g.s2);
                r.insert(QStringLiteral("s8"), g.s8);
                if (source.groupColumn)
                    r.insert(QStringLiteral("s9"), g.s9);
            }
            QString position = g.s3;
            // With the raw material rule on, a group at position "K1" with code "A" and raw "B"
            // becomes "K1/B". With raw "A" it stays "K1".
            if (rawRule && source.rawMaterialRule && g.raw != g.s0)
                position += QLatin1Char('/') + g.raw;
            r.insert(QStringLiteral("s3"), position);
            r.insert(QStringLiteral("s13"), QString::fromLatin1(source.letter));
            if (byModule) {
                const ModuleKey key = splitS14(g.s14);
                // A group whose s14 does not split into offer and module gets no a23 and a24, but
                // its row is still kept.
                if (key.ok) {
                    r.insert(QStringLiteral("a23"), key.offer);
                    r.insert(QStringLiteral("a24"), key.module);
                }
            }
            rows << r;
        }
    }
    return rows;
}

}  // namespace

// Returns Failed when an exception is caught or the sheet cannot be taken; the second case is not
// logged here. ReportTotal has already been replaced by then.
WriterResult Print_Specifikacia(ReportRun& run, SheetPos& pos, SheetWriterHost& host)
{
    WriterResult result;
    int32_t row = pos.row;
    try {
        if (!run.workDb || !run.office)
            throw std::runtime_error("no work database or office context");
        const bool byModule = run.byModuleArg != 0;
        emptyReportTotal(*run.workDb);
        appendReportTotal(*run.workDb, gather(*run.workDb, host, byModule));

        run.loadModuleLineWords();
        // Row 0 means a fresh sheet: title on row 0, headers on row 3, first line on row 4. Any
        // other value continues the sheet in pos without title or headers.
        if (row == 0) {
            if (!run.takeSheet(QStringLiteral("Spec"), pos)) {
                result.status = WriterResult::Status::Failed;
                return result;
            }
            put(run, pos, 0, 0, QString(printRep(run, 115) + run.ReportTitle));
            row = 3;
            // Text numbers in column order. They must stay in step with the nine cells written for
            // each line below.
            const int headers[] = {116, 117, 118, 119, 120, 121, 39, 40, 344};
            for (int c = 0; c < 9; ++c)
                put(run, pos, c, row, printRep(run, headers[c]));
        }

        const QList<ReportTotalRow> lines = readReportTotal(
            *run.workDb, {QStringLiteral("a23"), QStringLiteral("a24"), QStringLiteral("s13"), QStringLiteral("s0"),
                          QStringLiteral("s3")});
        // Starting from 0 means that leading rows whose offer and module read as 0 get no module
        // line.
        double prevOffer = 0;
        double prevModule = 0;
        const int16_t choice = run.ChangeIdChoice;
        for (const ReportTotalRow& r : lines) {
            ++row;
            const double offer = common::ValNum(r.value(QStringLiteral("a23")));
            const double module = common::ValNum(r.value(QStringLiteral("a24")));
            // If a module's last item is on row 9, the next module's line goes to row 13 and its
            // first item to row 14, leaving rows 10 to 12 empty. The gap is left out when the
            // previous row had no module.
            if (byModule && (module != prevModule || offer != prevOffer)) {
                if (prevOffer > 0 && prevModule > 0)
                    row += 3;
                put(run, pos, 0, row, run.moduleLine(offer, module));
                ++row;
            }
            prevOffer = offer;
            prevModule = module;
            const QString code = r.value(QStringLiteral("s0")).toString();
            // Code and name are looked up with the same choice, so both cells follow the same
            // substitution mode.
            put(run, pos, 0, row, host.substitutionId(code, choice));
            put(run, pos, 1, row, host.substitutionName(code, choice, r.value(QStringLiteral("s1")).toString()));
            put(run, pos, 2, row, r.value(QStringLiteral("a1")).toDouble());
            int column = 3;
            // Fills columns 3 to 8. This order, not the key names, ties each value to its header.
            for (const char* c : {"s6", "s4", "s3", "s8", "s9", "s17"})
                put(run, pos, column++, row, r.value(QString::fromLatin1(c)).toString());
        }
        pos.row = row + 1;
    } catch (const std::exception& e) {
        // The counter keeps the row reached: what was written stays.
        pos.row = row;
        host.log(QStringLiteral("Error Print_Specifikacia: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()), 0);
        result.status = WriterResult::Status::Failed;
    }
    return result;
}

}  // namespace vx::reports
