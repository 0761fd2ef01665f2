#pragma once
// Key=value texts: the Variables and exNodes columns of many records hold
// lines "key=value" separated by CR LF. Keys compare without letter case and
// match only at the start of a line, so Color never matches inside FillColor.
//
// Like the former routines these take the caller's text by reference and
// tidy it (blanks before "=" removed, and VarGet appends a CR LF); the const
// overloads leave the argument alone.

#include <QString>
#include <QVariant>

namespace vx::common {

// The value of key, blanks trimmed, or the empty text.
QString VarGet(const QString& key, QString& text);
QString VarGet(const QString& key, const QString& text);

// The text with key set to value (the caller stores it). Numbers are written
// with the system's decimal separator; Null gives an empty value.
QString VarSet(const QString& key, const QVariant& value, QString& text);
QString VarSet(const QString& key, const QVariant& value, const QString& text);

// The text without key's line (the caller stores it).
QString VarRemove(const QString& key, QString& text);
QString VarRemove(const QString& key, const QString& text);

}  // namespace vx::common
