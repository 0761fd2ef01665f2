#pragma once
// Key=value texts: the Variables and exNodes columns of many records hold
// lines "key=value" separated by CR LF. Keys compare without letter case and
// match only at the start of a line (blanks before them passed over), so
// Color never matches inside FillColor.
// Blanks before an "=" are ignored. The caller's text is never changed: the
// former routines tidied it in place (and VarGet appended a CR LF on every
// call), which let a stored text grow; VarSet and VarRemove return the tidy
// text for the caller to store.

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace vx::common {

// How VarSet writes a value. Plain: as the former routines did, line ends
// dropped, and the reader trims its edge blanks (a tab in it goes at the next
// VarSet on the text). Exact: a value that a plain line would not give back
// (a line end, a tab, a blank at either end or before an "=") is written
// between \" and ", with \\ for a backslash, \r, \n, \t, and \s for a
// blank before an "=", so that every reader gets it back byte for byte.
// Other values are plain in both forms. Readers take any value not in that
// form as before.
enum class VarValues : int8_t { Plain, Exact };

// The value of key, blanks trimmed, or the empty text.
QString VarGet(const QString& key, const QString& text);

// The text with key set to value (the caller stores it). Numbers are written
// with the system's decimal separator; Null gives an empty value.
QString VarSet(const QString& key, const QVariant& value, const QString& text,
               VarValues form = VarValues::Plain);

// The text without key's line (the caller stores it).
QString VarRemove(const QString& key, const QString& text);

// For readers and writers of many keys of one text (a record's Variables):
// the same results as VarGet and VarSet key after key, in one pass.
//
// VarSetAll: the text VarSet gives when the pairs are set in order.
QString VarSetAll(const std::vector<std::pair<QString, QVariant>>& pairs, const QString& text,
                  VarValues form = VarValues::Plain);
// One value as VarSet writes it on its line.
QString VarValueText(const QVariant& value, VarValues form = VarValues::Plain);
// VarTable: every key of the text with the value VarGet gives for it (the
// first line of a key wins), under its case-folded key; look up with VarOf.
using VarLookup = QHash<QString, QString>;
VarLookup VarTable(const QString& text);
QString VarOf(const VarLookup& table, const QString& key);
// The same, telling a key that is missing (nullopt) from one whose value
// is empty or only blanks (an empty text).
std::optional<QString> VarFind(const VarLookup& table, const QString& key);

}  // namespace vx::common
