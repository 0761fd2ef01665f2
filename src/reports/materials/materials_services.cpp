/*
 * Joins the sheet writers to the report run. The writers put cells out through SheetCells, which
 * works on the shared SheetPos and throws when there is no workbook or no row left; a writer turns
 * that into a logged error and a return value. registerMaterialsSheets wraps each writer in a
 * function stored under its sheet name, which translates that return value into a WriterResult.
 * Settings and logging go through the services when these supply them, and otherwise through the
 * run.
 */
#include "reports/materials/materials_services.h"

#include "common/message_log.h"
#include "common/office/office_output.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "platform/office/read_limits.h"
#include "reports/materials/material_sheets.h"

#include <stdexcept>

namespace vx::reports {

namespace materials_detail {

MaterialsSettings settingsOf(const ReportRun& run, const MaterialsServices& services)
{
    // A settings function in the services replaces the stored settings entirely; the two are not
    // mixed.
    if (services.settings)
        return services.settings();
    MaterialsSettings s;
    if (run.settings) {
        // Only the value 1 switches an option on. A setting that is not stored falls back to 0 and
        // so is off.
        s.useRawMaterials = common::ValNum(run.settings->GetStatusSetting(QStringLiteral("Use raw materials"), 0)) == 1;
        s.automaticExport = common::ValNum(run.settings->GetStatusSetting(QStringLiteral("AutomaticExport"), 0)) == 1;
        s.currencyText = run.settings->GetStatusSetting(QStringLiteral("Currency"), QStringLiteral("?")).toString();
    }
    return s;
}

void logError(ReportRun& run, const MaterialsServices& services, const QString& message)
{
    // The message goes to one log only, the services' before the run's. With neither it is dropped
    // without an error.
    if (services.log)
        services.log(message, 0);
    else if (run.log)
        run.log->LogMessage(message, QString(), 0, true);
}

void SheetCells::value(int32_t column, int32_t row, const QVariant& v)
{
    if (!m_run.office)
        throw std::runtime_error("no report workbook");
    // SheetSetCell gets a local copy, so the caller's value stays as it was whatever the call does
    // with it.
    QVariant copy = v;
    common::SheetSetCell(*m_run.office, m_run.office->ReportBook, int16_t(m_pos.index), column, row, copy, false, false);
}

void SheetCells::text(int32_t column, int32_t row, const QString& t)
{
    value(column, row, QVariant(t));
}

void SheetCells::number(int32_t column, int32_t row, double v)
{
    value(column, row, QVariant(v));
}

void SheetCells::advance(int32_t by)
{
    // Rows count from 0, so kMaxRows - 1 is the last one allowed. The sum is made in 64 bits so
    // that it cannot overflow before the test, and on a throw the position is unchanged.
    if (qint64(m_pos.row) + by >= office::limits::kMaxRows)
        throw std::runtime_error(QStringLiteral("the sheet \"%1\" has no row after %2")
                                     .arg(m_name)
                                     .arg(office::limits::kMaxRows)
                                     .toStdString());
    m_pos.row += by;
}

QString SheetCells::lang(int number) const
{
    return m_run.langText ? m_run.langText(QStringLiteral("Print_Rep"), number) : QString();
}

}  // namespace materials_detail

void registerMaterialsSheets(SheetRegistry& registry, const MaterialsServices& services)
{
    using Status = WriterResult::Status;
    // The function holds its own copy of the services, because it can be called after the
    // reference passed in here has gone.
    registry.add(QStringLiteral("Mat"), [services](ReportRun& run, SheetPos& pos) {
        const MaterialsResult r = Print_Materiali(run, pos, run.callerKind, run.byModuleArg != 0, services);
        WriterResult w;
        if (r.result != 0)
            w.status = Status::Failed;
        if (r.bars == MaterialsResult::Bars::NotAvailable) {
            // The stock bars are left off the sheet: "Bars: not available".
            const QString bars = run.langText ? run.langText(QStringLiteral("Print_Rep"), 211) : QString();
            const QString na = run.langText ? run.langText(QStringLiteral("Gen_report_string"), 32) : QString();
            w.skipped << bars + QStringLiteral(": ") + na;
            // Missing stock bars lower only a written sheet to Incomplete; a failed one stays
            // Failed, though the skipped note is added in both cases.
            if (w.status == Status::Written)
                w.status = Status::Incomplete;
        }
        return w;
    });
    registry.add(QStringLiteral("MatGrp"), [services](ReportRun& run, SheetPos& pos) {
        // This writer reports success as 0, while the three registered below return true for it,
        // so the tests are not interchangeable.
        return WriterResult{Print_MaterialiGroup(run, pos, run.byModuleArg != 0, services) == 0 ? Status::Written
                                                                                                 : Status::Failed,
                            {}};
    });
    registry.add(QStringLiteral("CutSch"), [services](ReportRun& run, SheetPos& pos) {
        return WriterResult{Print_Razkroj(run, pos, run.byModuleArg != 0, services) ? Status::Written : Status::Failed, {}};
    });
    registry.add(QStringLiteral("Arcs"), [services](ReportRun& run, SheetPos& pos) {
        return WriterResult{Print_ArcRazkroj(run, pos, run.byModuleArg != 0, services) ? Status::Written : Status::Failed,
                            {}};
    });
    registry.add(QStringLiteral("MedRes"), [services](ReportRun& run, SheetPos& pos) {
        return WriterResult{Print_MedialResult(run, pos, run.byModuleArg != 0, services) ? Status::Written
                                                                                          : Status::Failed,
                            {}};
    });
}

}  // namespace vx::reports
