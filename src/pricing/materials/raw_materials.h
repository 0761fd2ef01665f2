#pragma once
// ChangeIDwithRAWmaterial: lists the profile, accessory and kit-accessory
// rows of the bill of materials as the raw materials the store keeps them
// in (nomen's t1), adding a coloured raw material to the store where only
// the plain one exists, and makes all rows of one raw material agree in the
// columns by which the material reports group them.
//
// Both databases change together: a database failure rolls back the report
// rows and the added store items, is logged, and returns false.

namespace vx::db {
class Database;
}
namespace vx::model {
class EngineLog;
}

namespace vx::pricing {

bool ChangeIDwithRAWmaterial(db::Database& workDb, db::Database& storeDb, model::EngineLog& log);

}  // namespace vx::pricing
