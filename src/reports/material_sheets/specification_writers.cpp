/*
 * Connects the sheet writers to the program state, user settings and message log through one
 * SheetWriterHost implementation. The registered "Spec" and "Glass" sheets share one host and are
 * run later through the registry, while ExportAutoLineFiles builds a temporary host and runs at
 * once. The host keeps references only, so the three objects behind it must outlive the registered
 * sheets.
 */
#include "reports/material_sheets/specification_writers.h"

#include "catalogue/substitution/substitution_lookup.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "platform/vb/vb_number.h"
#include "reports/material_sheets/glass_sheet.h"
#include "reports/material_sheets/sheet_writer_host.h"
#include "reports/material_sheets/specification_sheet.h"

namespace vx::reports {

namespace {

class ProgramSheetWriterHost : public SheetWriterHost {
public:
    ProgramSheetWriterHost(common::ProgramState& st, common::UserSettings& settings, common::MessageLog& log)
        : m_st(st), m_settings(settings), m_log(log)
    {
    }
    // The lookup reports through logger(), so its messages reach the same log as the sheets' own.
    QString substitutionId(const QString& code, int16_t mode) override
    {
        return catalogue::GetSubstitutionID(m_st, code, mode, logger());
    }
    QString substitutionName(const QString& code, int16_t mode, const QString& name) override
    {
        return catalogue::GetSubstitutionName(m_st, code, mode, name, logger());
    }
    QVariant statusSetting(const QString& key, const QVariant& defaultValue) override
    {
        return m_settings.GetStatusSetting(key, defaultValue);
    }
    // The caller's code is passed on, while messages arriving through logger() always carry code
    // 0.
    void log(const QString& message, int32_t code) override { m_log.LogMessage(message, QString(), code, true); }
    QString useRawMaterials() const override { return m_st.UseRawMaterials; }
    QString programFolder() const override { return m_st.ProgramFolder; }
    QChar decimalSeparator() const override { return vb::decimalSeparator(); }
    QString codePage() const override { return m_st.LegacyCodePage; }

private:
    // The returned function captures this, so it must not be kept longer than the host.
    catalogue::SubstitutionLog logger()
    {
        return [this](const QString& m) { m_log.LogMessage(m, QString(), 0, true); };
    }
    common::ProgramState& m_st;
    common::UserSettings& m_settings;
    common::MessageLog& m_log;
};

}  // namespace

std::shared_ptr<SheetWriterHost> makeSheetWriterHost(common::ProgramState& st, common::UserSettings& settings,
                                                         common::MessageLog& log)
{
    return std::make_shared<ProgramSheetWriterHost>(st, settings, log);
}

void registerSpecificationSheets(SheetRegistry& sheets, common::ProgramState& st, common::UserSettings& settings,
                                 common::MessageLog& log)
{
    // Both lambdas copy this shared pointer, which keeps the host alive after this function
    // returns and for as long as the registry holds either sheet.
    std::shared_ptr<SheetWriterHost> host = makeSheetWriterHost(st, settings, log);
    sheets.add(QStringLiteral("Spec"), [host](ReportRun& run, SheetPos& pos) { return Print_Specifikacia(run, pos, *host); });
    sheets.add(QStringLiteral("Glass"), [host](ReportRun& run, SheetPos& pos) { return Show_Glasses(run, pos, *host); });
}

AutoLineResult ExportAutoLineFiles(common::ProgramState& st, common::UserSettings& settings, common::MessageLog& log)
{
    ProgramSheetWriterHost host(st, settings, log);
    // Without a work database the failure is logged and a default-constructed result is returned,
    // since the call below dereferences the pointer.
    if (!st.WorkDb) {
        host.log(QStringLiteral("Error ExportAutoLineFiles - no work database"), 0);
        return {};
    }
    // Calls the overload that takes the database and host explicitly. The host and the text lambda
    // refer to locals and parameters of this function, so they are valid only during the call.
    return ExportAutoLineFiles(*st.WorkDb, st.ReportTitle, st.ChangeIdChoice,
                               [&st](int n) { return common::LangText(st, QStringLiteral("Print_Rep"), n); }, host);
}

}  // namespace vx::reports
