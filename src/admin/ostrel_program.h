#pragma once
// The administration program put together: login form, window, close.

#include "admin/admin_context.h"

#include <functional>
#include <memory>

namespace vx::sys {
class SingleInstanceGuard;
}

namespace vx::admin {

// The real process services: a per-user lock for the one instance, the
// process list, and the workstation beside this executable.
class DesktopAdminSystem : public AdminSystem {
public:
    DesktopAdminSystem(const QString& programName, const QString& programFolder);
    ~DesktopAdminSystem() override;
    bool isPreviousInstance() override;
    bool isProgramRunning(const QString& folder, const QString& programName) override;
    bool startProgram(const QString& program, const QStringList& args, QString* error) override;
    QString workstationProgramPath() const override;
    QString adminProgramPath() const override;
    // Told of every program started (a test's record).
    std::function<void(const QString&, const QStringList&, qint64 pid)> onStarted;

private:
    QString m_programName;
    QString m_programFolder;
    std::unique_ptr<vx::sys::SingleInstanceGuard> m_guard;
};

// main() of the administration program.
int runOstrel(int argc, char** argv);

}  // namespace vx::admin
