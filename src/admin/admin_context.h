#pragma once
// What the administration program's windows share: the program state, the
// per-user settings, the dialogs and the process services, handed in so
// that tests wire their own.

#include <QString>
#include <QStringList>

namespace vx::common {
struct ProgramState;
class UserSettings;
}
namespace vx::ui {
class Dialogs;
}

namespace vx::admin {

class AdminSystem {
public:
    virtual ~AdminSystem() = default;
    // Another instance of the administration program runs for this user and
    // program folder (this one not counted).
    virtual bool isPreviousInstance() = 0;
    // A process of programName runs from folder, or under that name from anywhere.
    virtual bool isProgramRunning(const QString& folder, const QString& programName) = 0;
    // Starts a program detached with an argument list; false with error set when it cannot.
    virtual bool startProgram(const QString& program, const QStringList& args, QString* error) = 0;
    // The workstation's executable.
    virtual QString workstationProgramPath() const = 0;
    // This program's own executable, as it is started again.
    virtual QString adminProgramPath() const = 0;
};

struct AdminContext {
    vx::common::ProgramState& state;
    vx::common::UserSettings& settings;
    vx::ui::Dialogs& dialogs;
    AdminSystem& system;
    // The executable's name without folder and extension.
    QString programName;
    // The command line as given (arguments joined by one space).
    QString commandLine;
};

// One space, the command line, one space: every argument is enclosed in spaces.
inline QString commandText(const QString& commandLine)
{
    return QLatin1Char(' ') + commandLine + QLatin1Char(' ');
}

// The message box title of the program.
inline QString adminTitle()
{
    return QStringLiteral("Admin - Vexlan");
}

}  // namespace vx::admin
