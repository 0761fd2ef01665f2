#pragma once
// Value <-> text conversions of the former run time that several common
// services share: what counts as Null, the value-to-text conversion used when
// a value is stored as text, and the strict text-to-number conversion.

#include <QString>
#include <QVariant>
#include <optional>

namespace vx::common {

// The former Variant's Null: an invalid QVariant or a database Null.
inline bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }
// A value that holds text (a byte string or one character included).
inline bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray || v.typeId() == QMetaType::QChar;
}

// The standard value-to-text conversion: whole numbers as digits, fractions
// with the system's decimal separator, booleans as True/False, dates in the
// short form, text unchanged. Null has no text form: nullopt.
std::optional<QString> valueText(const QVariant& v);

// Text to number with the system's rules: blanks around, a sign and an
// exponent are accepted, only the system's decimal separator, and the whole
// text must be a number. nullopt otherwise.
std::optional<double> parseSystemNumber(const QString& text);
// The same with an explicit decimal separator ('.' or ',').
std::optional<double> parseNumber(const QString& text, QChar decimalSeparator);
// The same with either separator, as ValNum reads a stored or typed number,
// but nullopt where ValNum would make 0 of a text that is no number.
std::optional<double> parseEitherNumber(const QString& text);

}  // namespace vx::common
