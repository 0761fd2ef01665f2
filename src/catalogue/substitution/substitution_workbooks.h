#pragma once
// The table substitution_id filled from the catalogue and exchanged with
// workbooks: the plain layout (ID, substitution_id, substitution_name) and
// the price layout (the same with the catalogue record's price and
// currency), and the import of either layout back into the table.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace vx::common {
struct OfficeContext;
}
namespace vx::db {
class Database;
}
namespace vx::office {
class Workbook;
}

namespace vx::catalogue {

// The widest id, report id and report name the table holds.
inline constexpr int kSubstitutionFieldSize = 50;

// The ids a catalogue record calls for, in order: the Id itself; then for
// each key of its colour price text, in line order, Id(key) for a key with
// "/", and Id(key/colour) for every colour followed by Id(key) for one
// without. colours: the trimmed, non-empty ids of Colors in table order.
QStringList idsCalledFor(const QString& id, const QString& colourText, const QStringList& colours);

struct SubstitutionFill {
    int32_t added = 0;
    // Ids too long for the table, not added.
    QStringList tooLong;
};

// Adds, in one transaction, every id the records of wing, Frame, Beam and
// Accessories call for that the table lacks (letter case ignored), with
// empty substitutes. Existing rows are never changed. Throws DbError; then
// nothing was added.
SubstitutionFill fillSubstitutionTable(vx::db::Database& catalog);

// The table as a workbook of one sheet: header row, then one row per table
// row in stored order (plain), or per row with a non-empty substitution_id,
// with the price of the record it names in D and its currency in E (price
// layout). Every cell is text. The workbook is written to the reports folder
// and opened for the user; returns its path, or an empty text when the table
// has no rows or no workbook could be made (the office layer said so).
// Throws DbError or OfficeError.
QString exportSubstitutionWorkbook(vx::common::OfficeContext& office, vx::db::Database& catalog, bool withPrices);

struct SubstitutionImport {
    int32_t rowsRead = 0;   // data rows with an id
    int32_t updated = 0;    // table rows changed
    int32_t unknown = 0;    // ids the table does not hold
};

// UpdateSubsID over a workbook already read: from the second row of the
// first sheet down to five empty id cells in a row, stores the trimmed
// columns B and C into the row whose id equals column A (as read), each only
// when not empty and no longer holding what the export wrote (exportedCellHolds:
// a stored CR LF or Null is no edit); all in one transaction. A value too long for the table
// refuses the whole import with the row's number (nothing is written).
// Throws DbError (then nothing was written) or std::invalid_argument.
SubstitutionImport importSubstitutionSheet(const vx::office::Workbook& book, vx::db::Database& catalog);

}  // namespace vx::catalogue
