#pragma once
// FindKitByOpening: the opening code of wing n from a kit's OpeningString list.

#include <cstdint>
#include <QString>

namespace vx::db {
class Database;
}

namespace vx::common {

// list: the ";"-separated OpeningString of a kit (component kit names, or
// opening codes). n counts from 1; 0 counts as 1 and is written back.
// 16 (no opening set) when nothing is found. catalog may be null.
int16_t FindKitByOpening(vx::db::Database* catalog, const QString& list, int16_t& n);

}  // namespace vx::common

namespace vx::common {

// Whether a kit's Variables text holds the whole line key=value, letter case
// ignored in both, blanks around "=" and at the line's ends passed over; the
// line ends with CR LF, as VarSet writes it after every value. The
// kit lists select by it: "WngsCount=1" is found by a search for one wing,
// a WngsCount of 10 is not, and neither is a key that merely ends in the
// searched one.
bool hasKitKeyLine(const QString& variables, const QString& key, const QString& value);

}  // namespace vx::common
