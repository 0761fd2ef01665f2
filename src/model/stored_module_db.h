#pragma once
// A module stored in the offers database, read without touching the
// construction being edited: its element rows (Main, the columns of
// Working_table) into a construction of its own, and its size and corners
// from Modul_propertis. Nothing is written.

#include "model/modul_corners.h"
#include "model/working_table.h"

#include <QList>
#include <stdexcept>

namespace vx::db {
class Database;
}

namespace vx::model {

struct StoredModule {
    int32_t offerId = 0;
    int32_t modulId = 0;
    ModuleShape shape;          // X_Dim, Y_Dim and the four corners
    Construction construction;  // IdCounter from the record's Id_Counter
};

// A module the offer does not hold.
class MissingModule : public std::runtime_error {
public:
    MissingModule(int32_t offerId, int32_t modulId);
};

// The module numbers of an offer, ascending. Throws DbError.
QList<int32_t> storedModuleIds(db::Database& offersDb, int32_t offerId);

// One stored module. Throws MissingModule when it has no Modul_propertis
// row, DbError on a failing read.
StoredModule loadStoredModule(db::Database& offersDb, int32_t offerId, int32_t modulId);

}  // namespace vx::model
