#include "common/helpers.h"

#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/vb/vb_number.h"

#include <cmath>

namespace vx::common {

QString trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b).toString();
}

namespace {

bool isBlank(const QString& s)
{
    return trimBlanks(s).isEmpty();
}

}  // namespace

QString PadLeft(int length, const QString& text, const QString& fill)
{
    if (length < 0)
        return QStringLiteral("0");
    const QString f = fill.isEmpty() ? QStringLiteral("0") : fill;
    QString t = text;
    while (t.size() < length)
        t.prepend(f);
    return t.right(length);
}

QString PadRight(int length, const QString& text, const QString& fill)
{
    if (length < 0)
        return QStringLiteral("0");
    const QString f = fill.isEmpty() ? QStringLiteral("0") : fill;
    QString t = text;
    while (t.size() < length)
        t.append(f);
    return t.left(length);
}

QString Extract_ID(const QString& code)
{
    if (isBlank(code))
        return QString();
    const qsizetype p = code.indexOf(u'(');
    return p < 0 ? code : code.left(p);
}

QString planEntryCode(const QString& entry)
{
    const QString e = entry.trimmed();
    const qsizetype blank = e.indexOf(u' ');
    if (blank < 0)
        return e;
    const qsizetype open = e.indexOf(u'(');
    if (open >= 0 && open < blank) {
        const qsizetype close = e.indexOf(u')', open);
        return close < 0 ? e : e.left(close + 1);
    }
    return e.left(blank);
}

QString Extract_Color(const QString& code)
{
    if (isBlank(code))
        return QString();
    const qsizetype p = code.indexOf(u'(');
    const qsizetype q = code.indexOf(u')');
    if (p >= 0 && p < q)
        return code.mid(p + 1, q - p - 1);
    return QString();
}

QString GetListItem(const QString& list, int16_t& n)
{
    if (n == 0)
        n = 1;
    if (!list.contains(u';'))
        return n == 1 ? list : QString();
    if (n < 1)
        return QString();
    qsizetype start = 0;
    for (int i = 1;; ++i) {
        const qsizetype sep = list.indexOf(u';', start);
        if (sep < 0) {
            // The text after the last ";" is an item only when it is not empty.
            if (i == n && start < list.size())
                return list.mid(start);
            return QString();
        }
        if (i == n)
            return list.mid(start, sep - start);
        start = sep + 1;
    }
}

int16_t GetListNumber(const QString& list, int16_t& n)
{
    QString compact = list;
    compact.remove(u' ');
    const QString item = GetListItem(compact, n);
    try {
        return vx::vb::CInt(ValNum(QVariant(item)));
    } catch (const vx::vb::OverflowError&) {
        return 0;
    }
}

QString Prof_Extract(const QString& list, int n)
{
    if (n < 0)
        return QString();
    const QString l = list + u';';
    qsizetype start = 0;
    for (int i = 0;; ++i) {
        const qsizetype sep = l.indexOf(u';', start);
        if (sep < 0)
            return QString();
        if (i == n)
            return l.mid(start, sep - start);
        start = sep + 1;
    }
}

namespace {

bool isNumberVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Bool: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

double toNumber(const QVariant& v)
{
    if (isNumberVariant(v))
        return v.typeId() == QMetaType::Bool ? (v.toBool() ? -1.0 : 0.0) : v.toDouble();
    if (isNull(v))
        throw ConversionError("Invalid use of Null");
    const auto d = parseSystemNumber(v.toString());
    if (!d)
        throw ConversionError("Type mismatch");
    return *d;
}

// a < b the way the run time compared two values.
bool lessThan(const QVariant& a, const QVariant& b)
{
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    if (aText && bText)
        return a.toString().compare(b.toString(), Qt::CaseSensitive) < 0;
    return toNumber(a) < toNumber(b);
}

}  // namespace

double MinOf(const QVariant& a, const QVariant& b)
{
    return toNumber(lessThan(a, b) ? a : b);
}

double MaxOf(const QVariant& a, const QVariant& b)
{
    return toNumber(lessThan(a, b) ? b : a);
}

double RoundTo(double x, int n)
{
    if (n >= 5)
        return x;  // 10^n no longer fits the 16-bit factor
    int f = 1;
    for (int i = 0; i < n; ++i)
        f *= 10;
    const double y = x * f;
    double r = std::floor(y);
    int32_t m = 0;
    try {
        m = vx::vb::CLng(y * 10);
    } catch (const vx::vb::OverflowError&) {
        return x;
    }
    const int32_t d = m % 10;
    if (d > 0)
        r = double(m / 10) + 1;
    else if (d == 0)
        // The next digit rounded to a whole ten (1.296 -> 13.0 tenths, 0.29
        // stored as 28.999... hundredths, -0.28 as -28.000...04): the whole
        // part is m / 10, not the floor of y, which would step one past the
        // quantity whenever the binary fraction misses the decimal one.
        r = double(m / 10);
    return r / f;
}

int16_t CheckIDchar(const QString& text)
{
    if (text.contains(u'"'))
        return 2;
    if (text.contains(u'/'))
        return 1;
    return 0;
}

bool testid(const QString& text)
{
    return !text.contains(u'"') && !text.contains(u'(') && !text.contains(u')');
}

bool TestNoQuote(const QString& text)
{
    return !text.contains(u'"');
}

QString ClrCrLFSpace(const QString& text)
{
    qsizetype i = 0;
    for (;;) {
        if (i < text.size() && text[i] == u' ')
            ++i;
        else if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
            i += 2;
        else
            break;
    }
    return text.mid(i);
}

QString ClearChr(const QString& text, int mode)
{
    QString t = text;
    QString drop;
    switch (mode) {
    case 1:
        return trimBlanks(t);
    case 2:
        t = trimBlanks(t);
        drop = QStringLiteral("\"')(");
        break;
    case 3:
        t = trimBlanks(t);
        drop = QStringLiteral("\"')(/");
        break;
    default:
        drop = QStringLiteral("\"')(\\");
        break;
    }
    QString out;
    out.reserve(t.size());
    for (QChar c : t)
        if (!drop.contains(c))
            out += c;
    return out;
}

}  // namespace vx::common
