/*
 * Carries the requests of the plan code to the program: settings, log messages, language texts,
 * the save question and the shortest usable stick length each go to the matching service. The host
 * holds references and a plain dialog pointer and owns none of them, so the state, settings, log
 * and dialogs must outlive it. programPlanContext then sets a host beside the state's databases,
 * so that an export takes both from one object.
 */
#include "production/plans/program_plan_host.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "platform/ui/dialogs.h"

#include <QDir>

namespace vx::production {

ProgramPlanHost::ProgramPlanHost(common::ProgramState& st, common::UserSettings& settings, common::MessageLog& log,
                                 ui::Dialogs* dialogs, std::function<store::StockLengthBoxes()> boxes)
    : m_st(st), m_settings(settings), m_log(log), m_dialogs(dialogs), m_boxes(std::move(boxes))
{
}

QVariant ProgramPlanHost::GetStatusSetting(const QString& key, const QVariant& def)
{
    return m_settings.GetStatusSetting(key, def);
}

void ProgramPlanHost::SaveStatusSetting(const QString& key, const QVariant& value)
{
    m_settings.SaveStatusSetting(key, value);
}

void ProgramPlanHost::LogMessage(const QString& message, int32_t code)
{
    m_log.LogMessage(message, QString(), code);
}

QString ProgramPlanHost::LangText(const QString& window, int number)
{
    return common::LangText(m_st, window, number);
}

QString ProgramPlanHost::chooseSaveFile(const QString& title, const QString& folder, const QString& name)
{
    if (!m_dialogs)
        return {};
    return m_dialogs->saveFileName(title, QDir(folder).filePath(name), QStringLiteral("Cutting plans (*.opt)"));
}

void ProgramPlanHost::plansChanged(const QString& path)
{
    if (onPlansChanged)
        onPlansChanged(path);
}

int32_t ProgramPlanHost::minStickLength(const QString& code)
{
    // The boxes are asked anew on each call, so a change in the window counts at once. Calling an
    // empty std::function would throw, hence the default boxes.
    return store::Get_Min_Stick_length(m_st.StoreDb.get(), code, m_boxes ? m_boxes() : store::StockLengthBoxes{},
                                       m_log);
}

PlanContext programPlanContext(common::ProgramState& st, PlanHost& host)
{
    // The context borrows its database pointers and the host, so it must not outlive either. The
    // clock is read once here, which gives a run a single time.
    PlanContext ctx;
    ctx.work = st.WorkDb.get();
    ctx.catalog = st.CatalogDb.get();
    ctx.offers = st.OffersDb.get();
    ctx.store = st.StoreDb.get();
    ctx.programFolder = st.ProgramFolder;
    ctx.reportTitle = st.ReportTitle;
    ctx.codePage = st.LegacyCodePage;
    ctx.now = st.now();
    ctx.host = &host;
    return ctx;
}

}  // namespace vx::production
