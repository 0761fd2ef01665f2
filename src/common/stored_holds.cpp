#include "common/stored_holds.h"

#include "common/helpers.h"
#include "common/val_num.h"
#include "common/value_text.h"

#include <QLocale>

#include <algorithm>

namespace vx::common {

namespace {

bool isEmptyText(const QVariant& v)
{
    return isNull(v) || (isText(v) && v.toString().isEmpty());
}

bool isBlankText(const QVariant& v)
{
    return isNull(v) || (isText(v) && trimBlanks(v.toString()).isEmpty());
}

// A number as a database, a record or a cell holds it (the former engine's
// True is -1); nullopt for texts and everything else.
std::optional<double> numberOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        return std::nullopt;
    }
}

// A text that is a number, with either decimal separator.
std::optional<double> textNumber(const QString& text)
{
    const std::optional<double> point = parseNumber(text, u'.');
    return point ? point : parseNumber(text, u',');
}

std::optional<double> readsAsNumber(const QVariant& v)
{
    if (const std::optional<double> n = numberOf(v))
        return n;
    return isText(v) ? textNumber(v.toString()) : std::nullopt;
}

// Two numbers nobody can tell apart where they are kept: the same 15
// significant digits.
bool sameNumber(double a, double b)
{
    return a == b || QString::number(a, 'g', 15) == QString::number(b, 'g', 15);
}

}  // namespace

bool storedHolds(const QVariant& stored, const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool) {
        const std::optional<double> n = numberOf(stored);
        return ((n ? *n : ValNum(stored)) != 0) == value.toBool();
    }
    if (isEmptyText(stored) || isEmptyText(value))
        return isEmptyText(stored) && isEmptyText(value);
    if (numberOf(stored) || numberOf(value)) {
        const std::optional<double> a = readsAsNumber(stored), b = readsAsNumber(value);
        return a && b && sameNumber(*a, *b);
    }
    if (isText(stored) && isText(value))
        return stored.toString() == value.toString();
    return valueText(stored) == valueText(value);
}

bool storedKeyHolds(const std::optional<QString>& stored, const QVariant& value)
{
    if (!stored)
        return false;
    const QString written = valueText(value).value_or(QString());
    if (*stored == written)
        return true;
    // A text is what its readers get: "010" is no "10", "1.5" no "1,5".
    if (isText(value))
        return false;
    const std::optional<double> a = textNumber(*stored), b = numberOf(value);
    return a && b && sameNumber(*a, *b);
}

QVariant storedOr(const QVariant& stored, const QVariant& value)
{
    return storedHolds(stored, value) ? stored : value;
}

QString exportedCellText(QString text)
{
    // Every CR before a line end goes, a run of them included: "a\r\r\nb" is
    // written "a\nb", which reads back as itself.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            qsizetype j = i;
            while (j < text.size() && text[j] == u'\r')
                ++j;
            if (j < text.size() && text[j] == u'\n') {
                i = j - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

namespace {

// What LibreOffice Calc makes of a text an export wrote (as exportedCellText
// writes it) when it saves the workbook unedited, as this system reads the
// file back. A cell of one line keeps its text, but in the .ods form a
// blank after a tab goes where more follow. A cell of several lines is
// kept as paragraphs: each lone CR becomes a line end (in the .xlsx form
// one straight after a line end is dropped), and in the .ods form its tabs
// are lost.
QStringList calcSavedForms(const QString& written)
{
    if (!written.contains(u'\n')) {
        QString ods;
        for (qsizetype i = 0; i < written.size(); ++i) {
            ods += written[i];
            if (written[i] == u'\t' && i + 2 < written.size() && written[i + 1] == u' ' && written[i + 2] == u' ')
                ++i;
        }
        return {ods};
    }
    QString xlsx = written;
    xlsx.replace(QStringLiteral("\n\r"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QString ods = written;
    ods.replace(u'\r', u'\n').remove(u'\t');
    return {xlsx, ods};
}

}  // namespace

bool exportedCellHolds(const QVariant& cell, const QVariant& stored)
{
    // A workbook has no yes/no the exports write: such values compare as they are.
    const auto number = [](const QVariant& v) {
        return v.typeId() == QMetaType::Bool ? std::nullopt : numberOf(v);
    };
    if (isBlankText(cell) || isBlankText(stored))
        return isBlankText(cell) && isBlankText(stored);
    if (const std::optional<double> value = number(stored)) {
        const std::optional<double> read = isText(cell) ? textNumber(cell.toString()) : number(cell);
        // LibreOffice writes a number's value with at most 20 decimals,
        // fewer than 15 digits of a very small one.
        return read && (sameNumber(*read, *value) || QString::number(*read, 'f', 20) == QString::number(*value, 'f', 20));
    }
    if (isText(stored)) {
        const QString text = exportedCellText(trimBlanks(stored.toString()));
        if (const std::optional<double> d = number(cell))
            return text == QString::number(*d, 'g', QLocale::FloatingPointShortest) || text == QString::number(*d, 'g', 15);
        if (!isText(cell))
            return false;
        const QString read = exportedCellText(trimBlanks(cell.toString()));
        if (read == text)
            return true;
        const QStringList saved = calcSavedForms(text);
        return std::any_of(saved.begin(), saved.end(), [&read](const QString& f) { return trimBlanks(f) == read; });
    }
    return cell == stored;
}

}  // namespace vx::common
