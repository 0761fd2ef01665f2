#pragma once
// Running-program check and folder choice, shared by both programs.

#include <QString>

namespace vx::ui {
class Dialogs;
}

namespace vx::common {

// true while a process runs whose executable is folder/programName (or
// programName.exe), or whose executable's name is programName, without
// letter case, from any folder. Empty arguments give false.
bool IsProgramRunning(const QString& folder, const QString& programName);

// Only file-system folders can be chosen (the one flag the callers pass).
inline constexpr int kBrowseOnlyFileSystemDirs = 1;
// The desktop as the root of the folder tree.
inline constexpr int kRootDesktop = 0;

// Shows the folder choice with title, starting at the root folder; returns
// the chosen folder or an empty text when cancelled.
QString BrowseForFolder(vx::ui::Dialogs& dialogs, const QString& title,
                        int flags = kBrowseOnlyFileSystemDirs, int rootFolder = kRootDesktop);

}  // namespace vx::common
