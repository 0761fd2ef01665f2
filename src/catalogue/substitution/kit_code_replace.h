#pragma once
// Replace_in_hardware: one text replaced by another in the accessory texts
// of every kit cell (Kit_types.accessories) of the catalogue, in one
// transaction. The find text is matched anywhere and with exact letter case
// (A1 also changes A10 and XA1; "A1=" limits it to codes ending in A1), after
// the blanks next to "=" are taken out of both texts; only the cells where it
// is found are rewritten, the others keep their text byte for byte.

#include <QString>
#include <cstdint>

namespace vx::db {
class Database;
}

namespace vx::catalogue {

// No blank stays next to an "=": " =" and "= " become "=" until none is left.
QString normaliseAccessoryText(const QString& text);

struct KitReplaceResult {
    int32_t changedCells = 0;
};

// find and replacement are taken trimmed of blanks; either empty changes
// nothing (count 0). Throws DbError; then no cell was changed.
KitReplaceResult Replace_in_hardware(vx::db::Database& catalog, const QString& find, const QString& replacement);

}  // namespace vx::catalogue
