#include "admin/ostrel_program.h"

#include "admin/Conv.h"
#include "admin/LogFrm.h"
#include "admin/answer_script.h"
#include "admin/conv_model.h"
#include "admin/convert_older.h"
#include "admin/database_copy.h"
#include "common/program_state.h"
#include "common/running_program.h"
#include "common/user_settings.h"
#include "database/program_folder.h"
#include "database/structure_source.h"
#include "platform/settings/settings_store.h"
#include "platform/system/system_services.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_fit.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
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
    qint64 pid = 0;
    const bool ok = vx::sys::startProgram(program, args, error, &pid);
    if (ok && onStarted)
        onStarted(program, args, pid);
    return ok;
}

QString DesktopAdminSystem::workstationProgramPath() const
{
    return vx::sys::siblingProgramPath(QStringLiteral("vexlan2017"));
}

QString DesktopAdminSystem::adminProgramPath() const
{
    return vx::sys::siblingProgramPath(m_programName);
}

int runOstrel(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel2017"));
    // Every window and dialog fits the screen, scrolling what does not.
    vx::ui::fitEveryWindow();
    const QString folder = vx::database::programFolder();
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    DesktopAdminSystem system(programName, folder);

    vx::common::ProgramState state;
    state.setProgramFolder(folder);
    vx::settings::SettingsStore store(vx::settings::SettingsStore::defaultPath());
    // A test names an answer script; everyone else gets the real dialogs.
    std::unique_ptr<AnswerScript> script;
    std::unique_ptr<vx::ui::Dialogs> dialogs;
    if (const QString path = AnswerScript::pathFromEnvironment(); !path.isEmpty()) {
        script = std::make_unique<AnswerScript>(path);
        script->record(QStringLiteral("start ") + QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));
        system.onStarted = [s = script.get()](const QString& program, const QStringList& args, qint64 pid) {
            s->record(QStringLiteral("started %1 %2 pid %3").arg(QFileInfo(program).fileName(), args.join(u' ')).arg(pid));
        };
    } else {
        dialogs = vx::ui::makeQtDialogs(nullptr, adminTitle());
    }
    vx::ui::Dialogs& shown = script ? static_cast<vx::ui::Dialogs&>(*script) : *dialogs;
    vx::common::UserSettings settings(store, &shown);

    AdminContext ctx{state, settings, shown, system, programName,
                     QCoreApplication::arguments().mid(1).join(QLatin1Char(' '))};
    LogFrmModel login(ctx);
    const StartResult start = login.LogFrm_Load();
    if (start == StartResult::Refused || start == StartResult::NotSetUp) {
        if (script)
            script->record(start == StartResult::Refused ? QStringLiteral("refused") : QStringLiteral("not set up"));
        return 0;
    }

    ConvModel model(ctx);
    std::unique_ptr<vx::sys::DesktopOpener> opener;
    if (!script)
        opener = vx::sys::makeDesktopOpener();
    model.opener = opener.get();
    ChildConverterProgram converter(vx::sys::siblingProgramPath(QStringLiteral("quorbit10")), folder);
    model.converter = &converter;
    // Convert Databases' append: the converted rows into the configuration's
    // database of their kind, all or nothing.
    model.copyDatabaseInto = [folder](const QString& kind, const QString& source, const QString& target, QString* error) {
        using vx::database::DbKind;
        DbKind k = DbKind::Catalog;
        bool known = false;
        for (DbKind c : {DbKind::Catalog, DbKind::Offers, DbKind::Glazing, DbKind::Store})
            if (vx::database::kindName(c) == kind) {
                k = c;
                known = true;
            }
        if (!known) {
            if (error)
                *error = QStringLiteral("%1 is no kind a database can be appended to.").arg(kind);
            return false;
        }
        CopyServices services;
        services.programFolder = folder;
        const CopyOutcome out = copyDatabaseInto(k, source, target, services);
        if (!out.ok() && error)
            *error = out.description;
        return out.ok();
    };
    Conv window(model);
    // The window paints while the converter runs, but takes no input.
    converter.onRunning = [&window](bool running) { window.setEnabled(!running); };
    QObject::connect(&window, &Conv::closed, &app, &QCoreApplication::quit);
    auto open = [&](Access access) {
        model.setPassword(login.password());
        window.Form_Load();
        window.applyAccess(access);
        window.show();
        if (script) {
            script->record(QStringLiteral("window tab %1").arg(window.tabs()->currentIndex()));
            // The commands run once the window is up, each as its own event.
            QTimer::singleShot(0, &window, [&window, s = script.get()] {
                for (const QStringList& c : s->commands()) {
                    const bool known = window.runCommand(c.value(0), c.mid(1));
                    s->record(QStringLiteral("command %1%2").arg(c.join(u' '), known ? QString() : QStringLiteral(" (unknown)")));
                }
            });
        }
    };
    LogFrm form(login);
    if (start == StartResult::FullAccess) {
        open(Access::Full);
    } else {
        QObject::connect(&form, &LogFrm::loggedIn, &window, [&](Access access) { open(access); });
        // Closing the login form without a login ends the program.
        QObject::connect(&form, &QDialog::rejected, &app, &QCoreApplication::quit);
        form.show();
        if (script)
            QTimer::singleShot(0, &form, [&form] { form.okButton()->click(); });
    }
    return app.exec();
}

}  // namespace vx::admin
