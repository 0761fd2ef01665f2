#pragma once
// The main window's position, size and state kept across runs in the
// per-user settings, in twips.

#include "shell/shell_services.h"

namespace vx::shell {

// Window states as the settings store them.
enum WindowState { WindowNormal = 0, WindowMinimized = 1, WindowMaximized = 2 };

struct MainPlacement {
    double left = 1;
    double top = 1;
    double height = 9500;
    double width = 11500;
    int windowState = WindowNormal;
};

// The place to open at: stored keys (written back with their defaults when
// missing), a negative edge moved to 1, the defaults after a minimised close,
// and always the normal state.
MainPlacement LoadMainPlacement(const CommonServices& services);

// Stores the placement of the moment, whatever the window state.
void SaveMainPlacement(const CommonServices& services, const MainPlacement& placement);

}  // namespace vx::shell
