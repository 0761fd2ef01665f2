#include "pricing/colour_price/colour_price.h"

#include "common/helpers.h"
#include "common/val_num.h"

namespace vx::pricing {

double SearchColorPrice(const QString& colour, const QString& priceText)
{
    const qsizetype slash = colour.indexOf(u'/');
    // Blanks only are trimmed: a tab or a bare line end stays part of a name.
    const QString wantedName = common::trimBlanks(slash < 0 ? colour : colour.left(slash)).toUpper();
    const QString wantedSub = slash < 0 ? QString() : common::trimBlanks(colour.mid(slash + 1));
    int best = 0;
    QString result;
    for (const QString& line : priceText.split(QStringLiteral("\r\n"))) {
        const qsizetype eq = line.indexOf(u'=');
        // A line without "=" or without a name before it gives no price.
        if (eq < 0)
            continue;
        const QString namePart = common::trimBlanks(line.left(eq));
        if (namePart.isEmpty())
            continue;
        const qsizetype s = namePart.indexOf(u'/');
        const QString name = common::trimBlanks(s < 0 ? namePart : namePart.left(s)).toUpper();
        const QString sub = s < 0 ? QString() : namePart.mid(s + 1);
        if (name != wantedName)
            continue;
        const int rank = (!sub.isEmpty() && sub == wantedSub) ? 2 : 1;
        if (rank > best) {
            best = rank;
            result = line.mid(eq + 1);
        }
    }
    const double price = common::ValNum(result);
    return price != 0 ? price : -1;
}

}  // namespace vx::pricing
