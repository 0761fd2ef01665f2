#pragma once
// The program as the cutting plans and exports use it: settings, the
// message log, language texts, the save dialog and the store's remnant
// length. The optimisation window, the production order and the
// machining-operations window build one and a context over the program state.

#include "production/plans/plan_context.h"
#include "store/stock_lengths/stock_lengths.h"

#include <functional>

namespace vx::common {
struct ProgramState;
class UserSettings;
class MessageLog;
}  // namespace vx::common
namespace vx::ui {
class Dialogs;
}

namespace vx::production {

class ProgramPlanHost : public PlanHost {
public:
    // dialogs may be null (a dialog then reads as Cancel). boxes gives the
    // optimisation window's "Use Store" and length boxes at the time of the call.
    ProgramPlanHost(common::ProgramState& st, common::UserSettings& settings, common::MessageLog& log,
                    ui::Dialogs* dialogs, std::function<store::StockLengthBoxes()> boxes);

    QVariant GetStatusSetting(const QString& key, const QVariant& def) override;
    void SaveStatusSetting(const QString& key, const QVariant& value) override;
    void LogMessage(const QString& message, int32_t code) override;
    QString LangText(const QString& window, int number) override;
    QString chooseSaveFile(const QString& title, const QString& folder, const QString& name) override;
    void plansChanged(const QString& path) override;
    int32_t minStickLength(const QString& code) override;

    // Called after each plan file written, with its path (the plan
    // chooser's and the cutting manager's refresh).
    std::function<void(const QString& path)> onPlansChanged;

private:
    common::ProgramState& m_st;
    common::UserSettings& m_settings;
    common::MessageLog& m_log;
    ui::Dialogs* m_dialogs;
    std::function<store::StockLengthBoxes()> m_boxes;
};

// The context over the program state's databases, title, code page and clock.
PlanContext programPlanContext(common::ProgramState& st, PlanHost& host);

}  // namespace vx::production
