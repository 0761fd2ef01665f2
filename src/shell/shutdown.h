#pragma once
// The main program's shutdown (MDIForm_Unload): the work tables emptied, the
// undo snapshots dropped, the settings backed up, week-old events purged,
// the databases closed and the work database repaired and compacted.

#include "shell/shell_context.h"

#include <functional>

namespace vx::model {
class UndoSnapshots;
}
namespace vx::ui {
class ProgressModel;
}

namespace vx::shell {

struct ShutdownHooks {
    // The undo counters of the construction being edited; null: none kept.
    vx::model::UndoSnapshots* undo = nullptr;
    std::function<void()> savePlacement;
    // Unloads the windows that stay behind (standards tree pop-up, drawing viewer).
    std::function<void()> unloadWindows;
    // Where the closing compaction names its steps; null: it runs unseen.
    vx::ui::ProgressModel* progress = nullptr;
};

class MainShutdown {
public:
    MainShutdown(ShellContext ctx, ShutdownHooks hooks);

    // Before the window closes through the window system: remembers whether
    // the module information window was open.
    void QueryUnload(bool infoFormLoaded);

    // The shutdown sequence; every step runs whatever the earlier ones did.
    // The caller ends the program afterwards.
    void MDIForm_Unload();

    static bool isSnapshotTable(const QString& name);

private:
    ShellContext m_ctx;
    ShutdownHooks m_hooks;
};

}  // namespace vx::shell
