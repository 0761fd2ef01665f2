#pragma once
// The workstation's wiring of the specification and glass sheets and of the
// production line's material files: one call each, over the program state.

#include "reports/material_sheets/autoline_files.h"

#include <memory>

namespace vx::common {
struct ProgramState;
class UserSettings;
class MessageLog;
}  // namespace vx::common

namespace vx::reports {

class SheetRegistry;
class SheetWriterHost;

// The program's own SheetWriterHost.
std::shared_ptr<SheetWriterHost> makeSheetWriterHost(common::ProgramState& st, common::UserSettings& settings,
                                                         common::MessageLog& log);

// Registers "Spec" and "Glass".
void registerSpecificationSheets(SheetRegistry& sheets, common::ProgramState& st, common::UserSettings& settings,
                                 common::MessageLog& log);

// ExportAutoLineFiles over the work database, ReportTitle and the report id
// choice of the program state, for the production order.
AutoLineResult ExportAutoLineFiles(common::ProgramState& st, common::UserSettings& settings, common::MessageLog& log);

}  // namespace vx::reports
