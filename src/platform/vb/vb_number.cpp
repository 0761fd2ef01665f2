#include "platform/vb/vb_number.h"

#include <QLocale>
#include <QVarLengthArray>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace vx::vb {

namespace {

// Powers of ten that a double holds exactly (10^0 .. 10^22), so that k / 10^n
// is the closest double to the decimal k * 10^-n.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Significant digits of the "decimal value" of a double: what the run time
// shows for it, and what people typed.
constexpr int kSignificant = 15;

// value as its 15 significant digits: digits[0..14] and the decimal exponent
// of digits[0] (value = d0.d1d2... * 10^exp10).
struct Decimal15 {
    char digits[kSignificant];
    int exp10 = 0;
};

Decimal15 toDecimal15(double absValue) {
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, absValue, std::chars_format::scientific,
                             kSignificant - 1);
    *res.ptr = '\0';
    Decimal15 d;
    // "d.dddddddddddddde+XX"
    d.digits[0] = buf[0];
    std::memcpy(d.digits + 1, buf + 2, kSignificant - 1);
    const char* e = std::strchr(buf, 'e');
    int exp = 0;
    std::from_chars(e + 2, res.ptr, exp);
    d.exp10 = exp;
    if (e[1] == '-')
        d.exp10 = -exp;
    return d;
}

// k * 10^-n as the closest double.
double scaleDown(long long k, int n) {
    if (n >= 0 && n <= 22)
        return double(k) / kPow10[n];
    if (n < 0 && -n <= 22)
        return double(k) * kPow10[-n];
    char buf[48];
    auto res = std::to_chars(buf, buf + sizeof buf - 8, k);
    char* p = res.ptr;
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, -n).ptr;
    double out = 0;
    std::from_chars(buf, p, out);
    return out;
}

// Half to even on the 15-digit decimal value of v, keeping n decimals.
double roundDecimal(double v, int n) {
    const bool neg = v < 0;
    const Decimal15 d = toDecimal15(std::fabs(v));
    const int keep = d.exp10 + n + 1;  // digits left of the rounding position
    if (keep >= kSignificant)
        return v;  // nothing below the position within 15 digits
    if (keep < 0)
        return 0.0;
    long long k = 0;
    for (int i = 0; i < keep; ++i)
        k = k * 10 + (d.digits[i] - '0');
    const int first = d.digits[keep] - '0';
    bool restZero = true;
    for (int i = keep + 1; i < kSignificant; ++i) {
        if (d.digits[i] != '0') {
            restZero = false;
            break;
        }
    }
    if (first > 5 || (first == 5 && (!restZero || (k & 1))))
        ++k;
    if (k == 0)
        return 0.0;
    const double r = scaleDown(k, n);
    return neg ? -r : r;
}

std::atomic<char16_t> g_separatorOverride{0};

QChar localeSeparator() {
    static const QChar sep = [] {
        const QString p = QLocale::system().decimalPoint();
        return p.isEmpty() ? QChar(u'.') : p.at(0);
    }();
    return sep;
}

}  // namespace

double Round(double value, int decimals) {
    if (!std::isfinite(value) || value == 0)
        return value;
    if (decimals >= 0 && decimals <= 15) {
        // Fast path: away from a half, rounding the scaled binary value gives
        // the same result as rounding its decimal digits.
        const double p = kPow10[decimals];
        const double scaled = value * p;
        const double a = std::fabs(scaled);
        if (a < 1e15) {
            const double frac = a - std::floor(a);
            if (std::fabs(frac - 0.5) > a * 1e-14 + 1e-14) {
                const double k = std::nearbyint(scaled);
                return k == 0 ? 0.0 : k / p;
            }
        } else {
            // The rounding position lies beyond 15 significant digits: the
            // binary value is all we have.
            if (!std::isfinite(scaled))
                return value;
            if (decimals == 0)
                return std::nearbyint(value);
            return std::nearbyint(scaled) / p;
        }
    }
    return roundDecimal(value, decimals);
}

namespace {

// The value rounded half to even into the integer type; out of its range
// (or not a number) is an overflow, named after the conversion.
template <typename T>
T roundedInto(double value, const char* name)
{
    if (std::isnan(value))
        throw OverflowError(std::string(name) + ": not a number");
    const double r = Round(value, 0);
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        throw OverflowError(std::string(name) + ": value out of range");
    return T(r);
}

}  // namespace

int16_t CInt(double value) { return roundedInto<int16_t>(value, "CInt"); }

int32_t CLng(double value) { return roundedInto<int32_t>(value, "CLng"); }

double Val(const QString& text) {
    // The run time skips blanks, tabs and line feeds anywhere in the number.
    auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* end = p + text.size();
    auto skip = [&] {
        while (p < end && isBlank(*p))
            ++p;
    };
    skip();
    if (p == end)
        return 0;

    if (*p == u'&') {
        ++p;
        skip();
        int base = 8;
        if (p < end && (*p == u'H' || *p == u'h')) {
            base = 16;
            ++p;
        } else if (p < end && (*p == u'O' || *p == u'o')) {
            ++p;
        }
        double v = 0;
        for (;; ++p) {
            skip();
            if (p == end)
                break;
            int digit;
            const char16_t c = *p;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (base == 16 && c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (base == 16 && c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            else
                break;
            if (digit >= base)
                break;
            v = v * base + digit;
        }
        return v;
    }

    // Gather the number's characters without blanks, then convert once.
    QVarLengthArray<char, 64> buf;
    auto put = [&](char c) { buf.append(c); };
    bool neg = false;
    if (*p == u'-' || *p == u'+') {
        neg = *p == u'-';
        ++p;
        skip();
    }
    int mantissaDigits = 0;
    for (; p < end; ++p) {
        if (isBlank(*p))
            continue;
        if (*p < u'0' || *p > u'9')
            break;
        put(char(*p));
        ++mantissaDigits;
    }
    if (p < end && *p == u'.') {
        put('.');
        for (++p; p < end; ++p) {
            if (isBlank(*p))
                continue;
            if (*p < u'0' || *p > u'9')
                break;
            put(char(*p));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return 0;
    if (p < end && (*p == u'e' || *p == u'E' || *p == u'd' || *p == u'D')) {
        // The exponent counts only when digits follow it.
        const char16_t* q = p + 1;
        while (q < end && isBlank(*q))
            ++q;
        char expSign = '+';
        if (q < end && (*q == u'-' || *q == u'+')) {
            expSign = char(*q);
            ++q;
        }
        int expDigits = 0;
        char expBuf[16];
        int expLen = 0;
        for (; q < end; ++q) {
            if (isBlank(*q))
                continue;
            if (*q < u'0' || *q > u'9')
                break;
            if (expLen == 0 && *q == u'0')
                { ++expDigits; continue; }  // leading zeros of the exponent
            if (expLen < 8)
                expBuf[expLen++] = char(*q);
            else
                expBuf[expLen - 1] = '9';  // absurdly long: saturate
            ++expDigits;
        }
        if (expDigits > 0) {
            put('e');
            put(expSign);
            if (expLen == 0)
                put('0');
            for (int i = 0; i < expLen; ++i)
                put(expBuf[i]);
        }
    }
    double v = 0;
    const auto res = std::from_chars(buf.constData(), buf.constData() + buf.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow is zero; overflow is the run time's overflow error.
        // Tell them apart by the decimal magnitude of the text.
        long long magnitude = 0;
        bool seenNonZero = false, afterPoint = false;
        qsizetype i = 0;
        for (; i < buf.size() && buf[i] != 'e'; ++i) {
            const char c = buf[i];
            if (c == '.') {
                afterPoint = true;
            } else if (!seenNonZero) {
                if (c != '0')
                    seenNonZero = true;
                if (!afterPoint && seenNonZero)
                    ++magnitude;
                else if (afterPoint && !seenNonZero)
                    --magnitude;
            } else if (!afterPoint) {
                ++magnitude;
            }
        }
        if (i < buf.size()) {
            long long e = 0;
            for (qsizetype j = i + 2; j < buf.size(); ++j)
                e = e * 10 + (buf[j] - '0');
            magnitude += buf[i + 1] == '-' ? -e : e;
        }
        if (magnitude < 0)
            return 0;
        throw OverflowError("Val: number too large");
    }
    return neg ? -v : v;
}

QString Str(double value, QChar sep) {
    if (value == 0)
        return QStringLiteral("0");
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // %.15g: fixed for exponents -5 < e < 15, else d.ddE+XX, no trailing zeros.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general,
                                   kSignificant);
    QString out;
    out.resize(res.ptr - buf);
    QChar* o = out.data();
    for (const char* c = buf; c < res.ptr; ++c, ++o) {
        if (*c == '.')
            *o = sep;
        else if (*c == 'e')
            *o = QLatin1Char('E');
        else
            *o = QLatin1Char(*c);
    }
    return out;
}

QString Str(double value) {
    return Str(value, decimalSeparator());
}

QChar decimalSeparator() {
    const char16_t o = g_separatorOverride.load(std::memory_order_relaxed);
    return o ? QChar(o) : localeSeparator();
}

void setDecimalSeparatorOverride(QChar sep) {
    g_separatorOverride.store(sep.unicode(), std::memory_order_relaxed);
}

QString dateText(const QDate& d) {
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

QString dateTimeText(const QDateTime& dt) {
    return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

namespace {

// Reads 1..maxDigits ASCII digits at pos.
bool readNumber(const QString& s, qsizetype& pos, int minDigits, int maxDigits, int& out) {
    int n = 0;
    int v = 0;
    while (pos < s.size() && n < maxDigits && s.at(pos) >= u'0' && s.at(pos) <= u'9') {
        v = v * 10 + (s.at(pos).unicode() - u'0');
        ++pos;
        ++n;
    }
    if (n < minDigits)
        return false;
    if (pos < s.size() && s.at(pos) >= u'0' && s.at(pos) <= u'9')
        return false;  // too many digits
    out = v;
    return true;
}

bool expect(const QString& s, qsizetype& pos, QChar c) {
    if (pos < s.size() && s.at(pos) == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

QDateTime parseDateTime(const QString& input) {
    const QString s = input.trimmed();
    qsizetype pos = 0;
    int year = 0, month = 0, day = 0;
    int first = 0;
    if (!readNumber(s, pos, 1, 4, first))
        return {};
    if (pos == 4) {
        // ISO yyyy-MM-dd
        year = first;
        if (!expect(s, pos, u'-') || !readNumber(s, pos, 1, 2, month) || !expect(s, pos, u'-') ||
            !readNumber(s, pos, 1, 2, day))
            return {};
    } else {
        // dd.MM.yyyy or dd/MM/yyyy, the same separator twice
        day = first;
        if (pos > 2 || pos >= s.size())
            return {};
        const QChar sep = s.at(pos);
        if (sep != u'.' && sep != u'/')
            return {};
        ++pos;
        if (!readNumber(s, pos, 1, 2, month) || !expect(s, pos, sep) ||
            !readNumber(s, pos, 4, 4, year))
            return {};
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    QTime time(0, 0, 0);
    if (pos < s.size()) {
        if (s.at(pos) == u'T') {
            ++pos;
        } else if (s.at(pos) == u' ') {
            while (pos < s.size() && s.at(pos) == u' ')
                ++pos;
        } else {
            return {};
        }
        int h = 0, m = 0, sec = 0;
        if (!readNumber(s, pos, 1, 2, h) || !expect(s, pos, u':') || !readNumber(s, pos, 2, 2, m))
            return {};
        if (expect(s, pos, u':') && !readNumber(s, pos, 2, 2, sec))
            return {};
        if (pos != s.size())
            return {};
        time = QTime(h, m, sec);
        if (!time.isValid())
            return {};
    }
    return QDateTime(date, time);
}

}  // namespace vx::vb
