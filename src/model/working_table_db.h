#pragma once
// Working_table in the work database and the typed construction: every
// column bound to its field of Element by the table's column name.

#include "model/working_table.h"

#include <QVariant>
#include <vector>

namespace vx::db {
class Database;
}

namespace vx::model {

struct WorkingColumn {
    const char* name;
    QVariant (*get)(const Element&);
    void (*set)(Element&, const QVariant&);
    bool (*same)(const Element&, const Element&);  // the member holds the same value in both
    bool coordinate = false;  // a coordinate or size: Null makes the record invalid
};

// The columns of Working_table, in the table's order.
const std::vector<WorkingColumn>& workingColumns();

// Replaces c.rows with the rows of Working_table (IdCounter and CurNivel
// belong to the module record and are left alone). Null reads as 0 or
// empty text; a Null coordinate or size is also noted in the element's
// nullNumbers. Throws DbError.
void loadWorkingTable(db::Database& workDb, Construction& c);

// Replaces the content of Working_table with c.rows in one transaction: a
// failure leaves the table as it was; the columns an element notes in
// nullNumbers are written Null. Throws DbError.
void saveWorkingTable(db::Database& workDb, const Construction& c);

}  // namespace vx::model
