/*
 * Splits, searches and extends the text lists of machining operations, and turns a row's key=value
 * text into a record of numbers. Lists stay plain strings between calls, and no helper keeps
 * state. appendLine relies on listHoldsLine, which relies on operationLines, so the three agree on
 * what a line is.
 */
#include "production/operations/operation_lines.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/vb/vb_number.h"

#include <cmath>
#include <limits>

namespace vx::production {

QStringList operationLines(const QString& list)
{
    QString text = list;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<double> operationPosition(const QString& field)
{
    const QString text = field.trimmed();
    // The point is tried first and the comma only when that fails, so "12.5" and "12,5" both give
    // 12.5.
    if (auto v = common::parseNumber(text, u'.'))
        return v;
    return common::parseNumber(text, u',');
}

bool listHoldsLine(const QString& list, const QString& line)
{
    const QStringList lines = operationLines(list);
    return lines.contains(line, Qt::CaseSensitive);
}

QString appendLine(const QString& list, const QString& line)
{
    if (listHoldsLine(list, line))
        return list;
    // The list must be empty or end with a line end, else the new line runs on from the last one:
    // "a" and "b" give "ab".
    return list + line + QStringLiteral("\r\n");
}

Profile_Position GetProfilePosition(const QString& text)
{
    const common::VarLookup t = common::VarTable(text);
    auto num = [&](const char* key) { return common::ValNum(common::VarOf(t, QString::fromLatin1(key))); };
    Profile_Position p;
    const double sub = num("SubTyp");
    // CLng overflows beyond 32 bits, so such a value, like NaN or infinity, leaves SubTyp at 0.
    if (std::isfinite(sub) && std::fabs(sub) < 2147483647.0)
        p.SubTyp = vx::vb::CLng(sub);
    p.Left_Y1 = num("Left_Y1");
    p.Left_Y2 = num("Left_Y2");
    p.Left_Y1_Cell = num("Left_Y1_Cell");
    p.Left_Y2_Cell = num("Left_Y2_Cell");
    p.Down_X1 = num("Down_X1");
    p.Down_X2 = num("Down_X2");
    p.Down_X1_Cell = num("Down_X1_Cell");
    p.Down_X2_Cell = num("Down_X2_Cell");
    p.Right_Y1 = num("Right_Y1");
    p.Right_Y2 = num("Right_Y2");
    p.Right_Y1_Cell = num("Right_Y1_Cell");
    p.Right_Y2_Cell = num("Right_Y2_Cell");
    p.Up_X1 = num("Up_X1");
    p.Up_X2 = num("Up_X2");
    p.Up_X1_Cell = num("Up_X1_Cell");
    p.Up_X2_Cell = num("Up_X2_Cell");
    p.Pl_a1 = num("Pl_a1");
    p.Pl_a2 = num("Pl_a2");
    p.dim_in = num("dim_in");
    p.dim_out = num("dim_out");
    p.Position = num("Position");
    p.Pl_t_cor = num("Pl_t_cor");
    p.Pero_corr_a1 = num("Pero_corr_a1");
    p.Pero_corr_a2 = num("Pero_corr_a2");
    p.Lenght = num("Lenght");
    p.Original_Lenght = num("Original_Lenght");
    p.framePrPos = num("framePrPos");
    p.W = num("W");
    return p;
}

QString ChangeTool(const QString& pair, const QString& fromList, const QString& toList)
{
    const QStringList from = fromList.split(u'|');
    const QStringList to = toList.split(u'|');
    int32_t found = -1;
    // The loop runs on after a hit, so the last one counts: "B" in "A|B|B" gives index 2, and
    // "X|Y|Z" then yields "Z".
    for (int32_t i = 0; i < int32_t(from.size()); ++i)
        if (from[i] == pair)
            found = i;
    if (found < 0 || found >= int32_t(to.size()))
        return {};
    return to[found];
}

bool listHoldsPair(const QString& list, const QString& pair)
{
    // The bars at both ends let the first and last entries match whole: "1;2" is found in
    // "1;2|3;4" but not in "11;2".
    const QString wrapped = u'|' + list + u'|';
    return wrapped.contains(QString(u'|' + pair + u'|'), Qt::CaseSensitive);
}

}  // namespace vx::production
