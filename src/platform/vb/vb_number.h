#pragma once
// The number rules of the former Visual Basic run time, in one place.
// Every part of the system uses these; none writes its own.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace vx::vb {

struct OverflowError : std::overflow_error {
    using std::overflow_error::overflow_error;
};

// Round: half to even on the decimal value at n decimals
// (0.125 -> 0.12, 2.5 -> 2, 3.5 -> 4, 0.1 + 0.2 -> 0.3).
// The decimal value is the number's 15 significant digits, so 1.005 at 2
// decimals is a half and gives 1. Negative decimals round to tens, hundreds...
double Round(double value, int decimals = 0);
// CInt / CLng: half to even; out of range throws OverflowError.
int16_t CInt(double value);
int32_t CLng(double value);
// Val: the leading number of a text, "." as the only decimal separator
// ("2,5" -> 2, "12abc" -> 12, "  -3.5e2x" -> -350, "&H1F" -> 31, "" -> 0).
// Blanks, tabs and line ends inside the number are skipped (" 1 2 3" -> 123).
// "&H"/"&O" give the plain non-negative value ("&HFFFF" -> 65535, not the
// former 16-bit -1). A number too large for a double throws OverflowError.
double Val(const QString& text);

// Number to text: up to 15 significant digits, no grouping, no trailing
// zeros, the decimal separator from decimalSeparator() ("333.333333333333").
QString Str(double value);               // with the system's separator
QString Str(double value, QChar decimalSeparator);
// The system's decimal separator: the setting's override, else the locale's.
QChar decimalSeparator();
void setDecimalSeparatorOverride(QChar sep);  // QChar() clears the override

// Date-time texts in the run time's short forms ("dd.MM.yyyy", "dd.MM.yyyy HH:mm:ss").
QString dateText(const QDate& d);
QString dateTimeText(const QDateTime& dt);
QDateTime parseDateTime(const QString& text);  // invalid when the text is no date

}  // namespace vx::vb
