#include "shell/cutting_manager_shell.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::shell {

namespace {

class CuttingManagerShellHost : public vx::production::CuttingManagerHost {
public:
    CuttingManagerShellHost(vx::common::ProgramState& st, vx::common::UserSettings& settings, vx::common::MessageLog& log,
                            vx::ui::Dialogs& dialogs, std::function<vx::common::OfficeContext*()> office)
        : m_st(st), m_settings(settings), m_log(log), m_dialogs(dialogs), m_office(std::move(office))
    {
    }
    QVariant GetStatusSetting(const QString& key, const QVariant& def) override
    {
        return m_settings.GetStatusSetting(key, def);
    }
    void SaveStatusSetting(const QString& key, const QVariant& value) override { m_settings.SaveStatusSetting(key, value); }
    void LogMessage(const QString& message) override { m_log.LogMessage(message, QString(), 0); }
    QString languageText(const QString& form, int n) override { return vx::common::LangText(m_st, form, n); }
    vx::ui::Dialogs& dialogs() override { return m_dialogs; }
    QString programFolder() override { return m_st.ProgramFolder; }
    QString codePage() override { return m_st.LegacyCodePage; }
    QDateTime now() override { return m_st.now(); }
    vx::common::OfficeContext* officeContext() override { return m_office ? m_office() : nullptr; }
    bool profileDims(const QString& id, std::optional<vx::production::CatalogueProfileDims>* row,
                     QString* error) override
    {
        if (!m_st.CatalogDb) {
            if (error)
                *error = QStringLiteral("no catalogue is open");
            return false;
        }
        try {
            row->reset();
            for (const char* table : {"Frame", "Beam", "wing"}) {
                auto rs = m_st.CatalogDb->openRecordset(QStringLiteral("SELECT Dim_in, Dim_out FROM %1 WHERE Id = ?")
                                                            .arg(vx::db::sqlName(QString::fromLatin1(table))),
                                                        vx::db::RecordsetType::Snapshot, {id});
                if (!rs->eof()) {
                    *row = vx::production::CatalogueProfileDims{rs->value(QStringLiteral("Dim_in")),
                                                                rs->value(QStringLiteral("Dim_out"))};
                    return true;
                }
            }
            return true;
        } catch (const std::exception& e) {
            if (error)
                *error = QString::fromUtf8(e.what());
            return false;
        }
    }

private:
    vx::common::ProgramState& m_st;
    vx::common::UserSettings& m_settings;
    vx::common::MessageLog& m_log;
    vx::ui::Dialogs& m_dialogs;
    std::function<vx::common::OfficeContext*()> m_office;
};

}  // namespace

std::unique_ptr<vx::production::CuttingManagerHost> makeCuttingManagerHost(vx::common::ProgramState& state,
                                                                          vx::common::UserSettings& settings,
                                                                          vx::common::MessageLog& log,
                                                                          vx::ui::Dialogs& dialogs,
                                                                          std::function<vx::common::OfficeContext*()> office)
{
    return std::make_unique<CuttingManagerShellHost>(state, settings, log, dialogs, std::move(office));
}

}  // namespace vx::shell
