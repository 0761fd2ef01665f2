#include "shell/shutdown.h"

#include "common/message_log.h"
#include "common/program_state.h"
#include "common/settings_backup.h"
#include "common/user_settings.h"
#include "model/module_storage.h"
#include "model/undo_snapshots.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/progress.h"
#include "shell/rep_comp.h"

#include <QRegularExpression>

namespace vx::shell {

namespace {

template <typename Fn>
void quietly(Fn&& fn)
{
    try {
        fn();
    } catch (...) {
    }
}

}  // namespace

MainShutdown::MainShutdown(ShellContext ctx, ShutdownHooks hooks) : m_ctx(ctx), m_hooks(std::move(hooks)) {}

bool MainShutdown::isSnapshotTable(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^Working_Table[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

void MainShutdown::QueryUnload(bool infoFormLoaded)
{
    quietly([&] { m_ctx.settings.SaveStatusSetting(QStringLiteral("InfoForm_Show"), infoFormLoaded ? 1 : 0); });
}

void MainShutdown::MDIForm_Unload()
{
    vx::common::ProgramState& st = m_ctx.state;
    vx::db::Database* work = st.WorkDb.get();
    if (work) {
        // The construction, its copy and a module a run kept go together:
        // a kill in between leaves none of them half gone.
        quietly([&] { vx::model::clearRecoveryCopy(*work); });
        for (const char* table : {"ReportTotal", "Modul_propertis", "offerta_propertis", "working_table"})
            quietly([&] { work->execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table)); });
        if (m_hooks.undo)
            quietly([&] { m_hooks.undo->Working_Snapshots_Clear(*work); });
        // Snapshots of an earlier run (left by the hand-over to the
        // administration program) go as well.
        quietly([&] {
            for (const QString& name : work->tableNames())
                if (isSnapshotTable(name))
                    quietly([&] { work->dropTable(name); });
        });
    }
    quietly([&] { m_ctx.settings.SaveStatusSetting(QStringLiteral("Program started"), 0); });
    quietly([&] {
        QString stamp = st.DateFirstStart;
        if (stamp.isEmpty())
            stamp = m_ctx.settings.GetStatusSettingQuietly(QStringLiteral("DateFirstStart"), QString()).toString();
        vx::common::BackupSettings(m_ctx.settings, st.utilFolder(), stamp);
    });
    quietly([&] { m_ctx.log.PurgeEventLog(); });

    // Cursors before their databases; then every database is closed.
    st.OptionsRs.reset();
    st.ErrorLogRs.reset();
    st.WorkRs.reset();
    st.WorkRs2.reset();
    st.WorkRs3.reset();
    st.WorkRs4.reset();
    st.NomenRs.reset();
    st.SubstitutionRs.reset();
    st.SubstitutionIdx.reset();
    for (auto* db : {&st.WorkDb, &st.LangDb, &st.ConfigDb, &st.CatalogDb, &st.OffersDb, &st.GlazingDb, &st.StoreDb}) {
        quietly([&] {
            if (*db)
                (*db)->close();
        });
        db->reset();
    }

    quietly([&] {
        if (m_hooks.savePlacement)
            m_hooks.savePlacement();
    });
    quietly([&] {
        const QString started = m_ctx.settings.GetStatusSetting(QStringLiteral("Program started"), 0).toString();
        if (started == QLatin1String("0") && !st.WorkDbPath.isEmpty()) {
            // A large work database takes seconds: the user sees what runs.
            if (m_hooks.progress)
                m_hooks.progress->begin(QStringLiteral("Vexlan"), 2);
            Rep_Comp(m_ctx, st.WorkDbPath, m_hooks.progress);
            if (m_hooks.progress)
                m_hooks.progress->finish();
        }
    });
    quietly([&] {
        if (m_hooks.unloadWindows)
            m_hooks.unloadWindows();
    });
}

}  // namespace vx::shell
