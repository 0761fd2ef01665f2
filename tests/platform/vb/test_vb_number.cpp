/*
 * Checks that the number, text and date functions give the results of Visual Basic, mostly by
 * tables of input and expected value. Rounding is to half even on the decimal value at 15
 * significant digits, not on the binary one, and is also compared with a slower reference that
 * works on printed text. The conversions to integers round the same way and throw OverflowError
 * outside their range. Val and Str are tested apart and then against each other, and the separator
 * override must be reset after use because Str reads it.
 */
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <random>
#include <string>
#include <limits>

using namespace vx::vb;

namespace {

// The expected value is compared exactly, without a tolerance.
struct RoundCase {
    double value;
    int decimals;
    double expected;
};

TEST(VbRound, HalfToEvenOnTheDecimalValue)
{
    // The double nearest to 2.675 lies slightly below it, but at 15 digits it is a tie, so the odd
    // 7 goes up and gives 2.68; 1.005 is a tie that stays at the even 1.00. Negative decimals
    // round to the left of the point: 1250 at -2 is 12.5 hundreds and gives 1200, 1350 gives 1400.
    // For 1e300 at 15 decimals, multiplying by a power of ten would overflow, so the value must
    // come back unchanged.
    const RoundCase cases[] = {
        {2.5, 0, 2},          {3.5, 0, 4},          {-2.5, 0, -2},       {-3.5, 0, -4},
        {0.5, 0, 0},          {1.5, 0, 2},          {2.4999, 0, 2},      {2.5001, 0, 3},
        {0.125, 2, 0.12},     {0.375, 2, 0.38},     {1.005, 2, 1.0},     {2.675, 2, 2.68},
        {1.015, 2, 1.02},     {-0.125, 2, -0.12},   {0.1 + 0.2, 1, 0.3}, {0.1 + 0.2, 2, 0.3},
        {1234.5678, 2, 1234.57}, {1234.5678, 0, 1235}, {0.0001, 2, 0},   {-0.004, 2, 0},
        {0.005, 2, 0},        {0.015, 2, 0.02},     {0.000125, 5, 0.00012}, {1e20, 2, 1e20},
        {123456789.125, 2, 123456789.12}, {9.995, 2, 10.0}, {0.3, 20, 0.3}, {1e-300, 2, 0},
        {7.0, 0, 7},          {-7.45, 1, -7.4},     {-7.55, 1, -7.6},
        {1e300, 15, 1e300},   {-1.7e308, 10, -1.7e308}, {1250, -2, 1200}, {1350, -2, 1400},
    };
    for (const auto& c : cases) {
        const double r = Round(c.value, c.decimals);
        EXPECT_EQ(r, c.expected) << "Round(" << c.value << ", " << c.decimals << ")";
        // Negative zero compares equal to 0, so the check above cannot see it. Rounding -0.004 to
        // 2 decimals has to give a plain 0.
        EXPECT_FALSE(std::signbit(r) && r == 0) << "negative zero from Round(" << c.value << ")";
    }
}

TEST(VbRound, ResultIsTheClosestDoubleToTheDecimal)
{
    // 0.1 * 3 rounded must be the same double as the literal 0.3, so that
    // Str and comparisons see the decimal number.
    EXPECT_EQ(Round(0.1 * 3, 2), 0.3);
    EXPECT_EQ(Round(1.1 * 1.1, 2), 1.21);
    EXPECT_EQ(Round(100.0 / 3.0, 4), 33.3333);
    // Every n-decimal value rounds to itself.
    for (int i = -5000; i <= 5000; ++i) {
        // Dividing two exact numbers gives the double closest to the decimal, the same one a
        // literal would give, so exact comparison is fair.
        const double v = i / 1000.0;
        ASSERT_EQ(Round(v, 3), v) << v;
    }
}

TEST(VbRound, HalvesAtThreeDecimalsGoToEven)
{
    // x.xxx5 exactly at 15 digits: the kept last digit must end even.
    for (int i = 0; i < 2000; ++i) {
        const double v = (i * 10 + 5) / 10000.0;  // 0.0005, 0.0015, ...
        // The tie lies between i and i + 1 thousandths, and the even one wins: i = 1 is 0.0015 and
        // gives 0.002, i = 2 is 0.0025 and gives 0.002 as well.
        const int kept = (i % 2 == 0) ? i : i + 1;
        ASSERT_EQ(Round(v, 3), kept / 1000.0) << v;
        ASSERT_EQ(Round(-v, 3), -(kept / 1000.0)) << -v;
    }
}

// Reference: half to even on the printed 15-digit decimal, by text.
double referenceRound(double v, int n)
{
    // One digit before the point and 14 after it make 15 significant digits. 2.675 prints as
    // 2.67500000000000e+00.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // Joins the digits without the point, which sits at buf[1].
    std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 14);
    const int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
    // Number of leading digits that survive. For 2.675 at 2 decimals it is 0 + 2 + 1 = 3, so 267
    // is kept and the rest starts with 5; that is a tie, 267 is odd, and the result is 268e-2 =
    // 2.68.
    const int keep = exp10 + n + 1;
    // No printed digit is cut off. Returning here also keeps rest from being empty below, where
    // its size minus 1 would wrap around.
    if (keep >= 15)
        return v;
    // The value is below a tenth of the last kept unit and cannot reach a half. With keep equal to
    // 0 it still can: 0.7 at 0 decimals becomes 1.
    if (keep < 0)
        return 0;
    long long k = keep ? std::stoll(digits.substr(0, size_t(keep))) : 0;
    const std::string rest = digits.substr(size_t(keep));
    // Same length as rest, so comparing the two as text orders them like numbers.
    const std::string half = "5" + std::string(rest.size() - 1, '0');
    if (rest > half || (rest == half && (k & 1)))
        ++k;
    // Parsing the decimal text gives the double closest to it, without the error of a scaling
    // step.
    const double r = std::stod(std::to_string(k) + "e" + std::to_string(-n));
    return k == 0 ? 0.0 : (v < 0 ? -r : r);
}

TEST(VbRound, AgreesWithDecimalReferenceOnManyValues)
{
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 rng(12345);
    std::uniform_int_distribution<long long> mant(-99999999, 99999999);
    std::uniform_int_distribution<int> scale(0, 8);
    std::uniform_int_distribution<int> decimals(0, 6);
    for (int i = 0; i < 200000; ++i) {
        // Values with few decimals hit halves often; add arithmetic noise.
        double v = double(mant(rng)) / std::pow(10.0, scale(rng));
        // Disturbs the last bits of every third value. Both functions get the same disturbed v, so
        // they must still agree.
        if (i % 3 == 0)
            v = v * 3 / 3 + 0.1 - 0.1;
        const int n = decimals(rng);
        ASSERT_EQ(Round(v, n), referenceRound(v, n)) << std::setprecision(17) << v << " at " << n;
    }
}

TEST(VbRound, NonFiniteValuesPassThrough)
{
    // NaN is not equal even to itself, so it needs isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(Round(std::nan(""), 2)));
    EXPECT_EQ(Round(std::numeric_limits<double>::infinity(), 2),
              std::numeric_limits<double>::infinity());
}

TEST(VbConvert, CIntAndCLngRoundHalfToEven)
{
    // The range applies to the rounded value: 32767.4 becomes 32767, and the tie -32768.5 goes to
    // the even -32768, which still fits.
    const struct {
        double value;
        int expected;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.51, 3},
                 {-0.4, 0}, {32767.4, 32767}, {-32768.5, -32768}, {1.0000000000000002, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(c.value), c.expected) << c.value;
        EXPECT_EQ(CLng(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(CLng(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
}

TEST(VbConvert, OutOfRangeIsAnOverflowError)
{
    // 32767.5 is a tie that goes to the even 32768, one too many; -32768.6 rounds to -32769.
    for (double v : {32767.5, 32768.0, -32768.6, -40000.0, 1e10})
        EXPECT_THROW(CInt(v), OverflowError) << v;
    for (double v : {2147483647.5, 2147483648.0, -2147483648.6, 1e300,
                     std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_THROW(CLng(v), OverflowError) << v;
    EXPECT_THROW(CInt(std::nan("")), OverflowError);
}

TEST(VbVal, LeadingNumberWithPointOnly)
{
    // Blanks are skipped even inside a number, so " 1 2 3" is 123 and "1E 2" is 100. Reading stops
    // at the first character that does not fit: a comma, a second point, or the 9 in the octal
    // "&O19", which leaves 1. An exponent without digits is dropped, D works like E, and a bare &
    // means octal. "&HFFFF" is 65535, not a negative 16-bit number.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0},          {"abc", 0},        {"2,5", 2},         {"12abc", 12},
        {" 1 2 3", 123},  {"-3.5e2x", -350}, {"  -3.5e2x", -350}, {"&H1F", 31},
        {"&h1f", 31},     {"&O17", 15},      {"&17", 15},        {"&H", 0},
        {"&HFFFF", 65535}, {"&O19", 1},       {"3.14", 3.14},     {".5", 0.5},
        {"-.5", -0.5},    {"+7", 7},         {"- 7", -7},        {"1.2.3", 1.2},
        {"1e", 1},        {"1e+", 1},        {"1e-2", 0.01},     {"2D3", 2000},
        {"1E 2", 100},    {"\t\n 42\r\n", 42}, {"-", 0},          {".", 0},
        {"0x1A", 0},      {"1e-400", 0},     {"007", 7},         {"12 345.5 kg", 12345.5},
        {"1e0000000000000002", 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Val(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(VbVal, AbsurdMagnitudes)
{
    // Too large a number is an error, whereas one too small, like 1e-400 above, quietly becomes 0.
    EXPECT_THROW(Val(QStringLiteral("1e400")), OverflowError);
    EXPECT_THROW(Val(QString(400, QLatin1Char('9'))), OverflowError);
    // Many digits that still fit must not be cut short.
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("1") + QString(300, QLatin1Char('0'))), 1e300);
    EXPECT_EQ(Val(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1")), 0);
    // The digits alone are 1e400, beyond a double, but with the exponent the value is 100.
    // Overflow can only be judged once both are combined.
    EXPECT_EQ(Val(QStringLiteral("1") + QString(400, QLatin1Char('0')) + QStringLiteral("e-398")),
              100);
}

TEST(VbStr, FifteenSignificantDigitsNoGrouping)
{
    // Up to 15 digits before the point are written out; 1e15 has 16 and switches to an exponent.
    // On the small side 0.0001 is still plain and 0.00001 becomes 1E-05, with at least two
    // exponent digits. Cutting at 15 digits also hides binary noise, so 0.1 + 0.2 reads 0.3.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1.5, "-1.5"},
        {1000.0 / 3, "333.333333333333"},
        {0.1 + 0.2 - 0.2, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1234567.0, "1234567"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1e16, "1E+16"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-0.000012345, "-1.2345E-05"},
        {1e100, "1E+100"},
        {2.5e-300, "2.5E-300"},
        {100, "100"},
        {0.5, "0.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Str(c.value, QLatin1Char('.')), QString::fromLatin1(c.expected)) << c.value;
    EXPECT_EQ(Str(1000.0 / 3, QLatin1Char(',')), QStringLiteral("333,333333333333"));
    EXPECT_EQ(Str(1.25e-7, QLatin1Char(',')), QStringLiteral("1,25E-07"));
}

TEST(VbStr, ValReadsWhatStrWrote)
{
    // Str keeps 15 digits, so 1.0 / 3 does not survive the trip unchanged. The expected value is
    // therefore read from the same text and not taken from v.
    for (double v : {0.1, 1.0 / 3, 123.456, -98765.4321, 1e-7, 6.02e23, 2.5})
        EXPECT_EQ(Val(Str(v, QLatin1Char('.'))), std::stod(Str(v, QLatin1Char('.')).toStdString()));
}

TEST(VbStr, SeparatorOverride)
{
    setDecimalSeparatorOverride(QLatin1Char(','));
    EXPECT_EQ(decimalSeparator(), QLatin1Char(','));
    EXPECT_EQ(Str(2.5), QStringLiteral("2,5"));
    setDecimalSeparatorOverride(QLatin1Char('.'));
    EXPECT_EQ(Str(2.5), QStringLiteral("2.5"));
    // A null character removes the override. Without this, a later Str call with no separator
    // argument would still use the point set here.
    setDecimalSeparatorOverride(QChar());
    const QChar sep = decimalSeparator();
    EXPECT_FALSE(sep.isNull());
    EXPECT_EQ(Str(2.5), QStringLiteral("2") + sep + QStringLiteral("5"));
}

TEST(VbDate, TextsInTheShortForms)
{
    // The time has no milliseconds; the text stops at seconds, so they would be lost on the way
    // back.
    const QDateTime dt(QDate(2024, 3, 7), QTime(9, 5, 3));
    EXPECT_EQ(dateText(dt.date()), QStringLiteral("07.03.2024"));
    EXPECT_EQ(dateTimeText(dt), QStringLiteral("07.03.2024 09:05:03"));
    EXPECT_EQ(parseDateTime(dateTimeText(dt)), dt);
}

TEST(VbDate, ParseAcceptedForms)
{
    // A missing time means midnight and missing seconds mean 0. The form with slashes is day first
    // as well: 07/03/2024 is 7 March.
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"07.03.2024", QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
        {"7.3.2024", QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
        {"07.03.2024 09:05:03", QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3))},
        {" 07.03.2024 9:05 ", QDateTime(QDate(2024, 3, 7), QTime(9, 5))},
        {"07/03/2024", QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
        {"07/03/2024 23:59:59", QDateTime(QDate(2024, 3, 7), QTime(23, 59, 59))},
        {"2024-03-07", QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
        {"2024-03-07 10:11:12", QDateTime(QDate(2024, 3, 7), QTime(10, 11, 12))},
        {"2024-03-07T10:11:12", QDateTime(QDate(2024, 3, 7), QTime(10, 11, 12))},
        {"29.02.2024", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseDateTime(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(VbDate, ParseRefusesNonDates)
{
    // The whole text has to match: two-digit years, mixed separators, an hour without minutes and
    // trailing text are refused, and so are days the calendar lacks, such as 29 February 2023.
    for (const char* text : {"", "abc", "31.02.2024", "29.02.2023", "07.03.24", "07.03/2024",
                             "2024/03/07", "07.03.2024 25:00", "07.03.2024 10:61",
                             "07.03.2024x", "07.03.2024 10:00:00 extra", "123.03.2024",
                             "2024-3", "07-03-2024", "07.03.2024 10"})
        EXPECT_FALSE(parseDateTime(QString::fromLatin1(text)).isValid()) << text;
}

}  // namespace
