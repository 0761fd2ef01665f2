#pragma once
// Small text, number and code helpers used throughout the program:
// fixed-width padding, article references "id(colour)", ";"-separated
// lists, minima and maxima, upward rounding and identifier checks.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <stdexcept>

namespace vx::common {

// A value that MinOf/MaxOf cannot read as a number.
struct ConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The text without leading and trailing spaces, as the former run time's
// Trim: tabs and line ends stay.
QString trimBlanks(QStringView s);

QString PadLeft(int length, const QString& text, const QString& fill);
QString PadRight(int length, const QString& text, const QString& fill);

// Profile_Code: an article id, "(", its colour, ")".
QString Extract_ID(const QString& code);
QString Extract_Color(const QString& code);
// The profile code of a cutting plan's profile entry, which carries one
// blank and the profile's comment after the code: up to the colour's ")"
// when a "(" comes before the first blank, else up to the first blank.
QString planEntryCode(const QString& entry);

// The n-th item (from 1) of a ";"-separated list; n 0 counts as 1 and is
// written back.
QString GetListItem(const QString& list, int16_t& n);
// The same item, blanks removed, as a 16-bit number (0 when there is none).
int16_t GetListNumber(const QString& list, int16_t& n);
// The item at index n counting from 0.
QString Prof_Extract(const QString& list, int n);

// Numbers compare numerically, two texts as texts; throws ConversionError
// when the chosen value is no number.
double MinOf(const QVariant& a, const QVariant& b);
double MaxOf(const QVariant& a, const QVariant& b);
inline double MinDbl(double a, double b) { return a < b ? a : b; }
inline double MaxDbl(double a, double b) { return a > b ? a : b; }

// Rounds a quantity up at n decimals, judged by the next digit only.
double RoundTo(double x, int n);

// 0: neither "/" nor a double quote; 1: "/"; 2: a double quote.
int16_t CheckIDchar(const QString& text);
// No double quote, "(" or ")".
bool testid(const QString& text);
// No double quote.
bool TestNoQuote(const QString& text);
// Drops leading blanks and CR LF pairs.
QString ClrCrLFSpace(const QString& text);
// Cleans an identifier typed into a catalogue window (modes 1, 2, 3, other).
QString ClearChr(const QString& text, int mode);

}  // namespace vx::common
