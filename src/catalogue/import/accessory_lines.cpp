/*
 * Splits an accessory text into lines, drops the empty ones, the conditions and those without "=",
 * and gets each id by passing the part before the first "=" to Extract_ID.
 */
#include "catalogue/import/accessory_lines.h"

#include "common/helpers.h"

namespace vx::catalogue {

QString trimBlanks(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == u' ')
        ++b;
    while (e > b && text.at(e - 1) == u' ')
        --e;
    return text.mid(b, e - b);
}

QStringList accessoryLineIds(const QString& text, bool dropLeadingControls)
{
    QStringList ids;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Runs before the blanks are trimmed, so "\t A1 (red) = 2" becomes "A1 (red) = 2" and "A1
        // (red)" goes to Extract_ID.
        if (dropLeadingControls) {
            qsizetype b = 0;
            while (b < line.size() && line.at(b).unicode() <= 32)
                ++b;
            line.remove(0, b);
        }
        line = trimBlanks(line);
        if (line.isEmpty())
            continue;
        // IF is matched with its following blank, so "IFX=2" still counts as an item line.
        const QString upper = line.toUpper();
        if (upper.startsWith(QLatin1String("IF ")) || upper.startsWith(QLatin1String("ELSE"))
            || upper.startsWith(QLatin1String("ENDIF")))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        ids << vx::common::Extract_ID(trimBlanks(line.left(eq)));
    }
    return ids;
}

}  // namespace vx::catalogue
