#pragma once
// The languages workbook: table Languages of the language database written to
// a workbook for translators, and such a workbook read back in place of the
// table (its language columns included).

#include <QString>
#include <QStringList>

namespace vx::db {
class Database;
}
namespace vx::office {
class Workbook;
}

namespace vx::admin {

// The table as a workbook: line 1 the field names, then every row ordered by
// form_id and msg_id, each value as text. An empty table gives no sheet rows
// beyond the header.
vx::office::Workbook languagesWorkbook(vx::db::Database& lang);

// Why the workbook cannot replace the table (the first fault found, naming
// the cell and its value), or empty when it can. Checks the whole workbook:
// the header "form_id", "msg_id", a third name and at least one language
// column name (no repeats, none too long); on every data line a form_id of
// at most 50 characters, a whole positive msg_id and texts of at most 255
// characters.
QString checkLanguagesWorkbook(const vx::office::Workbook& book);

// Replaces table Languages by the workbook in one transaction: its columns
// and rows go together or not at all. A line lands on the stored row of its
// form_id and msg_id, which keeps its place; a cell that still holds what
// the export wrote keeps the stored value (a Null text, CR LF), and a column
// the table keeps keeps its definition. A workbook that changes nothing
// writes nothing. Returns the number of rows. Throws std::runtime_error with
// checkLanguagesWorkbook's text, or DbError.
int importLanguagesWorkbook(vx::db::Database& lang, const vx::office::Workbook& book);

// The language column names of the table (fields from the fourth on).
QStringList languageColumns(vx::db::Database& lang);

}  // namespace vx::admin
