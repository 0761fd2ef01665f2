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
    // Why nothing changed: a file of another kind (by its name, its contents,
    // or a first row that does not name the table's fields), a workbook with
    // no row below its heading, or any other failure.
    enum class Refusal { None, OtherKind, NoRows, Failed };
    bool ok = false;
    int rows = 0;
    Refusal refusal = Refusal::None;
    QString error;  // names the row and column of the first bad cell
};

// UpdateUrban: reads the workbook (.xlsx, .ods, .csv or .xls), checks every
// row, then replaces the table in one transaction. A row lands on the stored
// row of its id, where each cell that still holds what the export wrote keeps
// the stored value; a workbook that changes no value writes nothing. A file
// of another kind, an empty or cut-short file, a heading with no row below
// it, a bad row (empty profile, duplicate id, id beyond 16 bits, a number
// cell empty or no number) or a missing right changes nothing.
UrbanImport UpdateUrban(common::OfficeContext& office, db::Database& catalogDb, const QString& path,
                        bool mayChangeDatabase);

}  // namespace vx::production
