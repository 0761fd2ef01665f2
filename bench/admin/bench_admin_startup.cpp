// The administration program's start over the demo program folder: the login
// form's load (refusal checks, repair and compaction of the three local
// databases, the password row) and the window's load to the shown window.
// Target: at most 1 s. (This file holds the program's main for bench_admin.)

#include "admin/Conv.h"
#include "admin/LogFrm.h"
#include "admin/conv_model.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "database/program_folder.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/scripted_dialogs.h"
#include "support/quick.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct QuietSystem : vx::admin::AdminSystem {
    bool isPreviousInstance() override { return false; }
    bool isProgramRunning(const QString&, const QString&) override { return false; }
    bool startProgram(const QString&, const QStringList&, QString*) override { return true; }
    QString workstationProgramPath() const override { return QString(); }
    QString adminProgramPath() const override { return QString(); }
};

void startToShownWindow(benchmark::State& st)
{
    QTemporaryDir dir;
    vx::settings::SettingsStore store(dir.filePath(QStringLiteral("settings.ini")));
    vx::database::createProgramFolder(dir.path(), store);
    vx::ui::ScriptedDialogs dialogs;
    vx::common::UserSettings settings(store, &dialogs);
    QuietSystem system;
    for (auto _ : st) {
        vx::common::ProgramState state;
        state.setProgramFolder(dir.path());
        vx::admin::AdminContext ctx{state, settings, dialogs, system, QStringLiteral("ostrel2017"), QString()};
        vx::admin::LogFrmModel login(ctx);
        if (login.LogFrm_Load() != vx::admin::StartResult::FullAccess)
            st.SkipWithError("the demo folder asks for a password");
        vx::admin::ConvModel model(ctx);
        vx::admin::Conv window(model);
        window.Form_Load();
        window.show();
        QApplication::processEvents();
        window.close();
        dialogs.calls.clear();
    }
}
BENCHMARK(startToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(5));

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
