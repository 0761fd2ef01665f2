#pragma once
// Repair and compaction of one closed database file in place. The file is
// only ever replaced by a complete, checked copy: a failure keeps it as it was.

#include "shell/shell_context.h"

namespace vx::ui {
class ProgressModel;
}

namespace vx::shell {

// Repairs (a damaged file is set aside under a dated name and rebuilt from
// what can be read) and compacts path. Every handle on the file must be
// closed first. Returns false after a failure, logged in one line: the main
// window's text 76, then the reason. With a progress model each of the two
// steps is named there and runs while the windows keep answering.
bool Rep_Comp(const ShellContext& ctx, const QString& path, vx::ui::ProgressModel* progress = nullptr);

}  // namespace vx::shell
