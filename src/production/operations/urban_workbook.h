#pragma once
// The Urban operations table (OperationsUrban of the catalogue) exchanged
// with a workbook: row 1 the field names, one table row a sheet row after
// it, the fields in table order from column A.

#include "common/office/office_output.h"

#include <QString>
#include <QStringList>

namespace vx::db {
class Database;
}

namespace vx::production {

// The fields in table order; texts are the profile, MACRO, Type, M3, CqCCw
// and t1 to t4, id a 16-bit whole number, the rest numbers.
const QStringList& urbanFields();
bool urbanFieldIsText(int column);

// ExportUrban: a new workbook of the whole table saved in the reports
// folder and opened for the user. The path, or empty after a failure
// (logged through the office context).
QString ExportUrban(common::OfficeContext& office, db::Database& catalogDb);

struct UrbanImport {
    bool ok = false;
    int rows = 0;
    QString error;  // names the row and column of the first bad cell
};

// UpdateUrban: reads the workbook (.xlsx, .ods, .csv or .xls), checks every
// row, then replaces the table in one transaction. A row lands on the stored
// row of its id, where each cell that still holds what the export wrote keeps
// the stored value; a workbook that changes no value writes nothing. A bad row (empty
// profile, duplicate id, id beyond 16 bits, a number cell empty or no
// number), an unreadable file or a missing right changes nothing.
UrbanImport UpdateUrban(common::OfficeContext& office, db::Database& catalogDb, const QString& path,
                        bool mayChangeDatabase);

}  // namespace vx::production
