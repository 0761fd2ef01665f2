#pragma once
// The error mark of saved modules (key IsErrors of Modul_propertis.Variables).

#include <QString>
#include <cstdint>

namespace vx::db {
class Database;
}

namespace vx::catalogue {

// Get_IsErrors: the Modul_id values of the offer's modules marked in error,
// joined by ", " in module order; with modulId > 0 only that module is
// examined. Empty when none is marked. Throws DbError.
QString Get_IsErrors(db::Database& offersDb, int32_t offerId, int32_t modulId);

}  // namespace vx::catalogue
