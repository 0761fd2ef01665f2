#include "admin/ostrel_program.h"

#include "admin/Conv.h"
#include "admin/LogFrm.h"
#include "admin/conv_model.h"
#include "common/program_state.h"
#include "common/running_program.h"
#include "common/user_settings.h"
#include "database/program_folder.h"
#include "platform/settings/settings_store.h"
#include "platform/system/system_services.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace vx::admin {

DesktopAdminSystem::DesktopAdminSystem(const QString& programName, const QString& programFolder)
    : m_programName(programName), m_programFolder(programFolder)
{
}

DesktopAdminSystem::~DesktopAdminSystem() = default;

bool DesktopAdminSystem::isPreviousInstance()
{
    // The lock is held for the life of the program.
    if (!m_guard)
        m_guard = std::make_unique<vx::sys::SingleInstanceGuard>(m_programName, m_programFolder);
    return !m_guard->isFirst();
}

bool DesktopAdminSystem::isProgramRunning(const QString& folder, const QString& programName)
{
    return vx::common::IsProgramRunning(folder, programName);
}

bool DesktopAdminSystem::startProgram(const QString& program, const QStringList& args, QString* error)
{
    return vx::sys::startProgram(program, args, error);
}

QString DesktopAdminSystem::workstationProgramPath() const
{
    return vx::sys::siblingProgramPath(QStringLiteral("vexlan2017"));
}

int runOstrel(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel2017"));
    const QString folder = vx::database::programFolder();
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    DesktopAdminSystem system(programName, folder);

    vx::common::ProgramState state;
    state.setProgramFolder(folder);
    vx::settings::SettingsStore store(vx::settings::SettingsStore::defaultPath());
    auto dialogs = vx::ui::makeQtDialogs(nullptr, adminTitle());
    vx::common::UserSettings settings(store, dialogs.get());

    AdminContext ctx{state, settings, *dialogs, system, programName,
                     QCoreApplication::arguments().mid(1).join(QLatin1Char(' '))};
    LogFrmModel login(ctx);
    const StartResult start = login.LogFrm_Load();
    if (start == StartResult::Refused)
        return 0;

    ConvModel model(ctx);
    Conv window(model);
    QObject::connect(&window, &Conv::closed, &app, &QCoreApplication::quit);
    auto open = [&](Access access) {
        model.setPassword(login.password());
        window.Form_Load();
        window.applyAccess(access);
        window.show();
    };
    LogFrm form(login);
    if (start == StartResult::FullAccess) {
        open(Access::Full);
    } else {
        QObject::connect(&form, &LogFrm::loggedIn, &window, [&](Access access) { open(access); });
        // Closing the login form without a login ends the program.
        QObject::connect(&form, &QDialog::rejected, &app, &QCoreApplication::quit);
        form.show();
    }
    return app.exec();
}

}  // namespace vx::admin
