#include "common/running_program.h"

#include "platform/system/system_services.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QStandardPaths>

namespace vx::common {

bool IsProgramRunning(const QString& folder, const QString& programName)
{
    if (folder.isEmpty() || programName.isEmpty())
        return false;
    try {
        // The name alone decides: a copy running from another folder counts.
        return vx::sys::isProgramRunning(programName) ||
               vx::sys::isProgramRunning(QDir(folder).filePath(programName));
    } catch (...) {
        return false;
    }
}

QString BrowseForFolder(vx::ui::Dialogs& dialogs, const QString& title, int /*flags*/, int rootFolder)
{
    // Only the desktop root is used by the callers; other roots start at home.
    QString root = QDir::homePath();
    if (rootFolder == kRootDesktop) {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        if (!desktop.isEmpty() && QDir(desktop).exists())
            root = desktop;
    }
    return dialogs.browseFolder(title, root);
}

}  // namespace vx::common
