/*
 * Gives the sheet writers their common ground: cell output, run texts and currency, taking a
 * sheet, checking the run and reporting failures. SheetCells passes each value to the office layer
 * for the sheet that its SheetPos names at that moment. The free functions use the optional
 * callbacks of the run and the services, and fall back to empty texts, the given values or the
 * run's log when one is not set.
 */
#include "reports/prime_cost/sheet_cells.h"

#include "common/message_log.h"
#include "common/val_num.h"
#include "common/office/office_output.h"
#include "platform/office/read_limits.h"
#include "platform/vb/vb_number.h"

#include <QRegularExpression>

namespace vx::reports::prime_cost_detail {

// Keeps references only, so run and pos must outlive the object. The sheet index is read from pos
// at every write, the row is passed in, and pos.row is never used.
SheetCells::SheetCells(ReportRun& run, const SheetPos& pos) : m_run(run), m_pos(pos) {}

void SheetCells::text(int32_t column, int32_t row, const QString& value)
{
    QVariant v = value;
    common::SheetSetCell(*m_run.office, m_run.office->ReportBook, int16_t(m_pos.index), column, row, v, false, false);
}

void SheetCells::number(int32_t column, int32_t row, double value)
{
    QVariant v = value;
    common::SheetSetCell(*m_run.office, m_run.office->ReportBook, int16_t(m_pos.index), column, row, v, false, false);
}

void SheetCells::amount(int32_t column, int32_t row, const Amount& value, int decimals)
{
    if (value)
        number(column, row, vb::Round(*value, decimals));
}

void SheetCells::unitPrice(int32_t column, int32_t row, const QString& price)
{
    // "12,50" and " -3.5 " count as numbers; "1.234,5", "12*1.2" and an empty text do not and are
    // written as text.
    static const QRegularExpression plainNumber(QStringLiteral("^\\s*[+-]?[0-9]+([.,][0-9]+)?\\s*$"));
    if (plainNumber.match(price).hasMatch())
        number(column, row, common::ValNum(price));
    else
        text(column, row, price);
}

CodeAndName codeAndName(const ReportRun& run, const CostSheetServices& sv, const QString& code, const QString& name)
{
    const int16_t choice = run.ChangeIdChoice;
    if (choice < 2)
        return {sv.substitutionId ? sv.substitutionId(code, choice) : code,
                sv.substitutionName ? sv.substitutionName(code, choice, name) : name};
    // The given name is not used here: the name column gets the code substituted with choice 0,
    // beside the code substituted with choice 1.
    return {sv.substitutionId ? sv.substitutionId(code, 1) : code, sv.substitutionId ? sv.substitutionId(code, 0) : code};
}

void advanceRow(SheetPos& pos, int32_t by, const QString& sheet)
{
    // Rows count from 0, so the last one allowed is kMaxRows - 1. The sum is made in 64 bits so
    // that it cannot overflow, and pos.row is unchanged when this throws.
    if (qint64(pos.row) + by >= vx::office::limits::kMaxRows)
        throw std::runtime_error(QStringLiteral("the sheet \"%1\" has no row after %2")
                                     .arg(sheet)
                                     .arg(vx::office::limits::kMaxRows)
                                     .toStdString());
    pos.row += by;
}

QString repText(const ReportRun& run, int number)
{
    return run.langText ? run.langText(QStringLiteral("Print_Rep"), number) : QString();
}

QString currencyOf(const CostSheetServices& services)
{
    return services.currency ? services.currency() : QString();
}

void logFailure(ReportRun& run, const CostSheetServices& services, const QString& prefix, const std::exception& e)
{
    // toStdString produces UTF-8, so messages built from a QString come back here with their
    // letters intact.
    const QString line = prefix + QStringLiteral(" - ") + QString::fromUtf8(e.what());
    // The services' callback takes precedence and the run's log is then not written as well. With
    // neither set the failure shows only in the writer's result.
    if (services.logError)
        services.logError(line);
    else if (run.log)
        run.log->LogMessage(line, QString(), 0, true);
}

WriterResult unknownAmounts(ReportRun& run, const CostSheetServices& services, const QString& prefix,
                            const QStringList& codes)
{
    if (codes.isEmpty())
        return {};
    // Built only to carry the text to logFailure and never thrown. Codes A1 and B2 give one line
    // with "no amount for A1, B2".
    const std::runtime_error e(QStringLiteral("no amount for %1; the totals they reach are left empty")
                                   .arg(codes.join(QStringLiteral(", ")))
                                   .toStdString());
    logFailure(run, services, prefix, e);
    return {WriterResult::Status::Incomplete, codes};
}

void takeSheet(ReportRun& run, const QString& shortName, SheetPos& pos, const QString& nameSuffix)
{
    bool taken = false;
    if (nameSuffix.isEmpty()) {
        taken = run.takeSheet(shortName, pos);
    } else {
        // A blank caption falls back to the short name, so the sheet is never named by the suffix
        // alone. The template is looked up by the short name whatever the caption says.
        QString name = run.caption(shortName);
        if (name.trimmed().isEmpty())
            name = shortName;
        name += nameSuffix;
        pos.index = common::InsertSheetInDoc(*run.office, run.office->ReportBook, name, templateSheetName(shortName));
        taken = pos.index > 0;
    }
    if (!taken)
        throw std::runtime_error("The sheet could not be added to the report workbook.");
}

// Called first inside the writers' try blocks, so a missing database or workbook is logged and
// ends as Failed before any table is emptied.
void requireRun(const ReportRun& run)
{
    if (!run.workDb)
        throw std::runtime_error("The work database is not open.");
    if (!run.office || !run.office->ReportBook.isOpen())
        throw std::runtime_error("The report workbook is not open.");
}

// The text s3 stands beside both amounts, in columns 10 and 13. Absent a0, a5, a2 or a7 leave
// gaps, while a10 and a3 are plain numbers and are written even when 0.
void SheetCells::costColumns(int32_t row, const QString& code, const QString& name, const CostLine& l)
{
    text(0, row, code);
    text(1, row, name);
    amount(2, row, l.a0, 3);
    text(3, row, l.s4);
    number(4, row, l.a10);
    amount(5, row, l.a5, 3);
    text(6, row, l.s9);
    unitPrice(7, row, l.s6);
    text(8, row, l.s7);
    amount(9, row, l.a2, 2);
    text(10, row, l.s3);
    number(11, row, l.a3);
    amount(12, row, l.a7, 2);
    text(13, row, l.s3);
}

}  // namespace vx::reports::prime_cost_detail
