/*
 * Declares the one factory that gives production code a host over the shell's state, settings, log
 * and dialogs.
 */
#pragma once
// The workstation as the cutting manager and its plan chooser use it.

#include "production/cutting_manager/cutting_manager_host.h"

#include <functional>
#include <memory>

namespace vx::common {
class MessageLog;
struct OfficeContext;
class UserSettings;
struct ProgramState;
}  // namespace vx::common

namespace vx::shell {

// The caller owns the returned host. An office callback left out is an empty std::function: test
// it before calling, as calling an empty one throws.
std::unique_ptr<vx::production::CuttingManagerHost> makeCuttingManagerHost(vx::common::ProgramState& state,
                                                                          vx::common::UserSettings& settings,
                                                                          vx::common::MessageLog& log,
                                                                          vx::ui::Dialogs& dialogs,
                                                                          std::function<vx::common::OfficeContext*()> office = {});

}  // namespace vx::shell
