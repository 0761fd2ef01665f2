#pragma once
// The optimisation window's hand-overs in the workstation: the run over the
// program's databases, the store's offcuts and stock lengths, and the pieces
// workbook import.

#include "production/optimisation/optima_window_controller.h"

namespace vx::common {
struct ProgramState;
class MessageLog;
}  // namespace vx::common
namespace vx::ui {
class Dialogs;
}

// The run's context over the open databases; the store's look-ups read the
// model's boxes, so they work without the window.
vx::production::OptimaRunContext optimaRunContext(vx::production::OptimaModel& model, vx::common::ProgramState& st,
                                                  vx::common::MessageLog& log);

vx::production::OptimaWindowHooks optimaWindowHooks(vx::production::OptimaModel& model, vx::common::ProgramState& st,
                                                    vx::common::MessageLog& log, vx::ui::Dialogs* dialogs);
