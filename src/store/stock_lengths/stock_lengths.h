#pragma once
// The store's stock-length look-ups: the bar length and the shortest usable
// piece of a profile, and whether the store keeps it as bars with remnants.
// They read the store's item table only; the optimisation window's box values
// come in as arguments, so the look-ups need no window.

#include <QString>
#include <cstdint>

namespace vx::db {
class Database;
}
namespace vx::common {
class MessageLog;
}

namespace vx::store {

// The optimisation window's "Use Store" choice and its two length boxes.
struct StockLengthBoxes {
    bool useStore = false;
    int32_t boxLength = 6000;
    int32_t boxMinLength = 300;
};

// The stock bar length of a profile in mm: with "Use Store" the item's
// max_size (the whole code, then its id without the colour), else the box.
// A failure is logged and gives 6000, or 0 when the item table cannot be
// opened (store nullptr: there is no store database).
int32_t Get_Max_Stick_length(db::Database* store, const QString& code, const StockLengthBoxes& boxes,
                             common::MessageLog& log);
// The shortest usable piece: the same with min_size and the minimum box;
// 300 on a failure, 0 when the item table cannot be opened.
int32_t Get_Min_Stick_length(db::Database* store, const QString& code, const StockLengthBoxes& boxes,
                             common::MessageLog& log);
// false only when the item exists and is not stocked as bars (f_razb 0).
// A failure is logged and gives true, or false when the item table cannot
// be opened.
bool Get_Auto_Sklad_Sticks(db::Database* store, const QString& code, common::MessageLog& log);

}  // namespace vx::store
