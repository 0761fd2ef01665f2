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
