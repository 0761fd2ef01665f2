#include "shell/common_wiring.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "common/val_num.h"

namespace vx::shell {

CommonServices commonServices(vx::common::ProgramState& state, vx::common::UserSettings& settings,
                              vx::common::MessageLog* log)
{
    CommonServices s;
    s.langText = [&state](const QString& form, int msg, const QString& suffix) {
        return vx::common::LangText(state, form, msg, suffix);
    };
    s.getStatusSetting = [&settings](const QString& key, const QVariant& def) {
        return settings.GetStatusSetting(key, def);
    };
    s.saveStatusSetting = [&settings](const QString& key, const QVariant& value) {
        settings.SaveStatusSetting(key, value);
    };
    s.valNum = [](const QVariant& v) { return vx::common::ValNum(v); };
    if (log) {
        s.logMessage = [log](const QString& message, const QString& element, int code, bool context) {
            log->LogMessage(message, element, code, context);
        };
        s.runCommand = [log](const QString& name, const std::function<void()>& command) {
            log->runCommand(name, command);
        };
    }
    return s;
}

qint32 ProgramShellState::CurOfferId() const { return m_state.CurOfferId; }
qint32 ProgramShellState::CurModulId() const { return m_state.CurModulId; }
int ProgramShellState::ViewMode() const { return m_state.ViewMode; }
void ProgramShellState::setViewMode(int layer) { m_state.ViewMode = int16_t(layer); }
int ProgramShellState::DrawDimensions() const { return m_state.Dims.DrawDimensions; }
void ProgramShellState::setDrawDimensions(int style) { m_state.Dims.DrawDimensions = int16_t(style); }
int ProgramShellState::DrawPenWidth() const { return m_state.DrawPenWidth; }

}  // namespace vx::shell
