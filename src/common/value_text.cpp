/*
 * Turns values into the text they are stored as, and text back into numbers. All reading of
 * numbers ends in parseNumber, which trims blanks, swaps the separator for a point and accepts
 * only a complete, finite number; the other two functions just choose the separator.
 */
#include "common/value_text.h"

#include "platform/vb/vb_number.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace vx::common {

std::optional<QString> valueText(const QVariant& v)
{
    if (isNull(v))
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return QString::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QString::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return vx::vb::Str(v.toDouble());
    case QMetaType::QDate:
        return vx::vb::dateText(v.toDate());
    case QMetaType::QDateTime:
        return vx::vb::dateTimeText(v.toDateTime());
    case QMetaType::QString:
        return v.toString();
    default:
        // Types without a rule above give their Qt text if they convert to one; the rest get
        // nullopt, just as Null does.
        if (v.canConvert<QString>())
            return v.toString();
        return std::nullopt;
    }
}

std::optional<double> parseNumber(const QString& text, QChar sep)
{
    // Blanks are the only white space the run time skipped around a number.
    qsizetype b = 0, e = text.size();
    while (b < e && (text[b] == u' ' || text[b] == u'\t'))
        ++b;
    while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t'))
        --e;
    if (b == e)
        return std::nullopt;
    QString t = text.mid(b, e - b);
    // With a comma as separator a point refuses the text, or "12.5" would pass as a number. With a
    // point as separator, a comma is refused by the character test below.
    if (sep != u'.') {
        if (t.contains(u'.'))
            return std::nullopt;
        t.replace(sep, u'.');
    }
    // Only digits, one point, sign and exponent: refuses inf, nan and hex forms.
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == '+' || u == '-' || u == 'e' || u == 'E'))
            return std::nullopt;
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<double> parseEitherNumber(const QString& text)
{
    // "12.5" is read by the first try and "12,5" by the second; "1.234,5" fails both and gives
    // nullopt.
    const std::optional<double> point = parseNumber(text, u'.');
    return point ? point : parseNumber(text, u',');
}

std::optional<double> parseSystemNumber(const QString& text)
{
    return parseNumber(text, vx::vb::decimalSeparator());
}

}  // namespace vx::common
