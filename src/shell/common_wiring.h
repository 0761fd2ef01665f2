#pragma once
// The main window's services and state wired to the program's common
// services and program state.

#include "shell/main_form_peers.h"
#include "shell/shell_services.h"

namespace vx::common {
struct ProgramState;
class UserSettings;
class MessageLog;
}

namespace vx::shell {

// LangText over the state's language texts, the settings' Status section,
// ValNum, and the message log (log may be null until it exists: nothing is
// logged then).
CommonServices commonServices(vx::common::ProgramState& state, vx::common::UserSettings& settings,
                              vx::common::MessageLog* log);

// The program state as the main window reads it. DrawScale belongs to module
// storage and SelectedIds to the drawing window; until those exist the
// program may point these at its own variables (null: a scale of 1 that does
// not change, and no selection to empty).
class ProgramShellState : public ShellState {
public:
    explicit ProgramShellState(vx::common::ProgramState& state) : m_state(state) {}

    double* drawScale = nullptr;
    QString* selectedIds = nullptr;

    qint32 CurOfferId() const override;
    qint32 CurModulId() const override;
    int ViewMode() const override;
    void setViewMode(int layer) override;
    int DrawDimensions() const override;
    void setDrawDimensions(int style) override;
    double DrawScale() const override { return drawScale ? *drawScale : 1.0; }
    void setDrawScale(double scale) override
    {
        if (drawScale)
            *drawScale = scale;
    }
    int DrawPenWidth() const override;
    void setSelectedIds(const QString& ids) override
    {
        if (selectedIds)
            *selectedIds = ids;
    }

private:
    vx::common::ProgramState& m_state;
};

}  // namespace vx::shell
