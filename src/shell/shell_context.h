#pragma once
// What the start-up, the shutdown and the main window's own commands work
// with: the program state, the settings, the message log, the dialogs, and
// the operating system's process services behind a small interface, so that
// a test runs them against a temporary program folder with fakes.

#include <QString>
#include <QStringList>

namespace vx::common {
struct ProgramState;
class UserSettings;
class MessageLog;
}
namespace vx::ui {
class Dialogs;
}
namespace vx::sys {
class DesktopOpener;
}

namespace vx::shell {

class SystemServices {
public:
    virtual ~SystemServices() = default;
    // Another instance of this program already runs for this user and folder.
    virtual bool isPreviousInstance() = 0;
    // A process of programName runs from folder, or under that name from anywhere.
    virtual bool isProgramRunning(const QString& folder, const QString& programName) = 0;
    // Starts a program detached, with an argument list; false with error set when it cannot.
    virtual bool startProgram(const QString& program, const QStringList& args, QString* error) = 0;
    // The administration program's executable.
    virtual QString adminProgramPath() const = 0;
};

// The open module as the shutdown and the hand-over to the administration
// program see it. Module storage owns it; until it exists nothing is changed.
class OpenModule {
public:
    virtual ~OpenModule() = default;
    // It holds what its stored rows lack: the one test of every question
    // that offers to save it first.
    virtual bool unsaved() const = 0;
    // A save under its numbers would be refused for a lock. A lock that
    // cannot be read is none: the save tells why.
    virtual bool locked() const = 0;
    // The box Module > Save shows for that lock when it is not the module's
    // own flag but a lock of the stored modules it would replace or join;
    // empty: the module's own lock.
    virtual QString lockRefusal() const { return QString(); }
    // Why the locks a save under its numbers would meet cannot be read
    // (the line Module > Save logs and shows), empty when they can.
    virtual QString lockUnread() const { return QString(); }
};

struct ShellContext {
    vx::common::ProgramState& state;
    vx::common::UserSettings& settings;
    vx::common::MessageLog& log;
    vx::ui::Dialogs& dialogs;
    SystemServices& system;
};

// The language text of the main window (LangText("Main_form", number)).
QString mainText(const ShellContext& ctx, int number);

}  // namespace vx::shell
