#pragma once
// "Does this still hold what is stored?", answered in one place for every
// save and every import, so that nothing nobody changed is written again.
// The question has two forms:
// - a save, before it writes a value over a stored column value or a key of
//   a stored key=value text: storedHolds, storedKeyHolds, storedOr;
// - an import, reading a workbook cell back against the stored value an
//   export wrote there: exportedCellHolds.
// Both judge by what the value becomes where it is kept, never by the
// in-memory double: numbers are the same when their 15 significant digits
// are (the digits a key text, a box and an office program keep), so a
// recomputed 10.399999999999999 holds a stored 10.4.

#include <QString>
#include <QVariant>
#include <optional>

namespace vx::common {

// Whether writing value over the stored column value would change nothing
// anyone reads: Null and an empty text are one (a box shows both empty);
// numbers compare as numbers, a text that reads as a number against a
// number included; a yes/no value holds a stored value that reads as it
// (any number but 0 is yes); texts compare exactly, line ends and letter
// case included.
bool storedHolds(const QVariant& stored, const QVariant& value);

// The same for a key of a key=value text, stored as the text its readers
// get (nullopt: the key is missing, which holds nothing, as the text is to
// carry the key). A number being written holds a key text that reads as
// it: "10,4" and "10.40" hold 10.4. A text being written (what a user typed,
// a formula) holds only the same text: "010" does not hold "10", so a key
// its readers read as text keeps what was typed.
bool storedKeyHolds(const std::optional<QString>& stored, const QVariant& value);

// What a save writes into a column: the stored value where it still holds
// value (a Null text stays Null, a number keeps all its digits), else value.
QVariant storedOr(const QVariant& stored, const QVariant& value);

// A text as an export writes it into a workbook cell: its line ends as
// cells keep them (every CR before a LF dropped, so CR CR LF is one line end
// too; a lone CR and a tab stay). Written again, the text is the same.
QString exportedCellText(QString text);

// Whether a cell read back from a workbook still holds what an export wrote
// there for the stored value, so that the import keeps the stored value and
// an unedited workbook changes nothing:
// - a blank cell (none, or blanks only) holds Null and a text of blanks;
// - a number holds the same number: a number cell, or a text cell that
//   reads as it with either decimal separator;
// - a text holds the same text, both trimmed of blanks and written as
//   exportedCellText writes it, or a number cell showing that text, or the
//   text as LibreOffice Calc saves it unedited (a text of several lines as
//   paragraphs, its lone CRs made line ends; in .ods without its tabs; a
//   tab's first blank of several lost in .ods).
bool exportedCellHolds(const QVariant& cell, const QVariant& stored);

}  // namespace vx::common
