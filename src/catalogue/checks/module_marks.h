#pragma once
// The error mark of saved modules: the key IsErrors of a module record's
// Variables text, set after a save that logged problems.

#include <QString>
#include <cstdint>

namespace vx::db {
class Database;
}

namespace vx::catalogue {

// Get_IsErrors: the Modul_id of the marked modules joined by ", ", or the
// empty text. A module number above 0 asks for that module only, else for
// every module of the offer in stored order. A row whose key, read as a
// number and rounded half to even, is not 1 is not marked. A failing read
// counts as not marked.
QString Get_IsErrors(db::Database& offersDb, int32_t offerId, int32_t modulId);

}  // namespace vx::catalogue
