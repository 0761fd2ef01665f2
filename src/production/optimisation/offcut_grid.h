#pragma once
// The stock-bars grid (Sticks_Grid) from the store's remnants: one row per
// remnant length of each listed profile, with how many of them the run may
// use under the chosen cutting mode.

#include <QString>

namespace vx::db {
class Database;
}
namespace vx::common {
class MessageLog;
}

namespace vx::production {

class OptimaModel;

// Appends the store's remnants of one profile. "x 2" offers pairs (col \ 2,
// rows with col above 1); "x 1" offers every remnant, or only the odd one
// when the profile also has paired pieces in Report60, whose pairs stay for
// the "x 2" run. A full stock bar is no remnant. A failure is logged; the
// rows added before it stay. store nullptr: no store database.
void Load_PartProfil_Grid(OptimaModel& model, db::Database& work, db::Database* store, const QString& profile,
                          common::MessageLog& log);

// Empties the grid, loads the remnants of every listed profile (ticked or
// not, in list order) and pads it to 8 blank rows for typing.
void Sticks_load_Comm_Click(OptimaModel& model, db::Database& work, db::Database* store, common::MessageLog& log);

}  // namespace vx::production
