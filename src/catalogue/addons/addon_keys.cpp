/*
 * Turns the key=value text of an add-on row into one typed record and back, and prices an item by
 * its area and perimeter. Writing walks the key list of the table, while reading asks for each key
 * by name, so a new key has to be added to the list, the reader and the writer alike. Both
 * directions share the helpers that spell the own-formula keys and the four-number key. No state
 * is held between calls: a changed record takes effect only through the text that the writer
 * returns.
 */
#include "catalogue/addons/addon_keys.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"
#include "formula/formula.h"

#include <cmath>
#include <limits>

namespace vx::catalogue {

using vx::common::ValNum;
using vx::common::VarGet;

QString addonTableName(AddonTable table)
{
    switch (table) {
    case AddonTable::Blinds: return QStringLiteral("Blinds");
    case AddonTable::Mosquito: return QStringLiteral("Mosquito");
    case AddonTable::Sill: return QStringLiteral("Sill");
    case AddonTable::GlPacked: return QStringLiteral("gl_packed");
    }
    // Reached only by a value outside the enumeration, such as a number cast to it; the name is
    // then a null string.
    return QString();
}

namespace {

// The five own-formula keys; blinds spell them with their own prefix.
QStringList formulaKeys(AddonTable table)
{
    // The order is a contract: reader and writer pick these keys by position (0 labour, 1 montage,
    // 2 profit, 3 profit formula, 4 tax), so both lists must stay aligned.
    if (table == AddonTable::Blinds)
        return {QStringLiteral("BlindLabour"), QStringLiteral("BlindMont"), QStringLiteral("BlindProfit"),
                QStringLiteral("BlindProfitFormula"), QStringLiteral("BlindTax")};
    return {QStringLiteral("Labour"), QStringLiteral("Mont"), QStringLiteral("Profit"), QStringLiteral("ProfitFormula"),
            QStringLiteral("Tax")};
}

// Gives CrC for gl_packed too, although that table has no such key; ask hasCrC first.
QString crcKey(AddonTable table) { return table == AddonTable::Sill ? QStringLiteral("PriceCrC") : QStringLiteral("CrC"); }

bool hasCrC(AddonTable table) { return table != AddonTable::GlPacked; }

int32_t wholeOr(const QString& text, int32_t blank)
{
    // Only blank text takes the fallback. A stored 0 stays 0, and text that is no number also
    // gives 0.
    return text.trimmed().isEmpty() ? blank : wholeNumber(text);
}

}  // namespace

QStringList ownPriceKeyNames(AddonTable table)
{
    QStringList k;
    switch (table) {
    case AddonTable::Blinds:
        k = {QStringLiteral("Brak_group"), QStringLiteral("Fill_type"), QStringLiteral("Fill_color"),
             QStringLiteral("Use_price_flag"), QStringLiteral("Sprav_price_flag"), QStringLiteral("SmalGlFlag"),
             QStringLiteral("TextSmalGlass"), QStringLiteral("CrC"), QStringLiteral("OwnFormula")};
        break;
    case AddonTable::Mosquito:
        k = {QStringLiteral("Fill_type"), QStringLiteral("Fill_color"), QStringLiteral("Use_price_flag"),
             QStringLiteral("Brak_group"), QStringLiteral("Sprav_price_flag"), QStringLiteral("SmalGlFlag"),
             QStringLiteral("TextSmalGlass"), QStringLiteral("CrC"), QStringLiteral("OwnFormula")};
        break;
    case AddonTable::Sill:
        k = {QStringLiteral("Price"), QStringLiteral("money"), QStringLiteral("Use_price_flag"),
             QStringLiteral("ExtenderShowAs"), QStringLiteral("Sprav_price_flag"), QStringLiteral("SmalGlFlag"),
             QStringLiteral("TextSmalGlass"), QStringLiteral("PriceCrC"), QStringLiteral("OwnFormula")};
        break;
    case AddonTable::GlPacked:
        k = {QStringLiteral("Fill_type"), QStringLiteral("Fill_color"), QStringLiteral("Use_price_flag"),
             QStringLiteral("Sprav_price_flag"), QStringLiteral("SmalGlFlag"), QStringLiteral("TextSmalGlass"),
             QStringLiteral("KoefGlass"), QStringLiteral("KoefGlasHolder"), QStringLiteral("OwnFormula")};
        break;
    }
    // The own-formula keys close the set of every table, so they are appended last to a text that
    // lacks them.
    return k + formulaKeys(table);
}

int32_t wholeNumber(const QString& text)
{
    const double v = vx::vb::Round(ValNum(text), 0);
    // Infinity and NaN end here as 0. NaN would pass both range tests below, and converting it to
    // an integer is undefined.
    if (!std::isfinite(v))
        return 0;
    // The range is tested while the value is still a double, because an out-of-range conversion is
    // undefined: 3000000000 gives 2147483647.
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

std::array<double, 4> parseFourNumbers(const QString& text)
{
    std::array<double, 4> v{0, 0, 0, 0};
    const QStringList items = text.split(u';');
    // An empty item keeps its place, so "1;;3" gives 1, 0, 3, 0.
    for (int i = 0; i < 4 && i < items.size(); ++i)
        v[size_t(i)] = ValNum(items.at(i).trimmed());
    return v;
}

QString fourNumbersText(const std::array<double, 4>& values)
{
    QStringList items;
    for (double v : values)
        items << vx::vb::Str(v);
    return items.join(u';');
}

Own_Price_Keys readOwnPriceKeys(AddonTable table, const QString& variables)
{
    // Fields whose key the table does not have keep the defaults of the struct.
    Own_Price_Keys k;
    auto get = [&variables](const QString& key) { return VarGet(key, variables); };
    if (table == AddonTable::Blinds || table == AddonTable::Mosquito)
        k.Brak_group = ValNum(get(QStringLiteral("Brak_group")));
    if (table == AddonTable::Sill) {
        k.Price = ValNum(get(QStringLiteral("Price")));
        k.money = get(QStringLiteral("money"));
        k.ExtenderShowAs = wholeNumber(get(QStringLiteral("ExtenderShowAs")));
    } else {
        k.Fill_type = wholeOr(get(QStringLiteral("Fill_type")), 1);
        // Catches a stored 0, text that is no number, and a fraction such as 0.4 that rounds to 0.
        // Other values pass unchecked.
        if (k.Fill_type == 0)
            k.Fill_type = 1;
        const QString colour = get(QStringLiteral("Fill_color"));
        if (!colour.trimmed().isEmpty()) {
            const double c = vx::vb::Round(ValNum(colour), 0);
            // The bound lies just below 2^53, up to which a double holds every whole number
            // exactly. Beyond it the default colour is used, as for a blank; text that is no
            // number gives 0 instead.
            k.Fill_color = std::isfinite(c) && std::fabs(c) < 9.0e15 ? int64_t(c) : kDefaultFillColor;
        }
    }
    // Unlike the fill type, an explicit 0 survives here; only a missing or blank flag becomes 1.
    k.Use_price_flag = wholeOr(get(QStringLiteral("Use_price_flag")), 1);
    k.Sprav_price_flag = wholeNumber(get(QStringLiteral("Sprav_price_flag")));
    k.SmalGlFlag = wholeNumber(get(QStringLiteral("SmalGlFlag")));
    k.TextSmalGlass = get(QStringLiteral("TextSmalGlass"));
    if (hasCrC(table))
        k.CrC = parseFourNumbers(get(crcKey(table)));
    if (table == AddonTable::GlPacked) {
        k.KoefGlass = get(QStringLiteral("KoefGlass"));
        k.KoefGlasHolder = get(QStringLiteral("KoefGlasHolder"));
    }
    k.OwnFormula = wholeNumber(get(QStringLiteral("OwnFormula")));
    const QStringList f = formulaKeys(table);
    // These five stay text as stored; nothing is parsed or checked here.
    k.Labour = get(f.at(0));
    k.Mont = get(f.at(1));
    k.Profit = get(f.at(2));
    k.ProfitFormula = get(f.at(3));
    k.Tax = get(f.at(4));
    return k;
}

QString writeOwnPriceKeys(AddonTable table, const Own_Price_Keys& k, const QString& variables)
{
    // Takes 64 bits so that the colour and the 32-bit flags share one path.
    auto whole = [](int64_t v) { return QString::number(v); };
    const QStringList f = formulaKeys(table);
    QString text = variables;
    // Only keys of this table are written: a Brak_group set in a record for sills is ignored.
    for (const QString& key : ownPriceKeyNames(table)) {
        // Stays empty when no branch matches, so a key added to the list without a branch would be
        // written blank.
        QString value;
        if (key == u"Brak_group")
            value = vx::vb::Str(k.Brak_group);
        else if (key == u"Price")
            value = vx::vb::Str(k.Price);
        else if (key == u"money")
            value = k.money;
        else if (key == u"Fill_type")
            value = whole(k.Fill_type);
        else if (key == u"Fill_color")
            value = whole(k.Fill_color);
        else if (key == u"Use_price_flag")
            value = whole(k.Use_price_flag);
        else if (key == u"Sprav_price_flag")
            value = whole(k.Sprav_price_flag);
        else if (key == u"SmalGlFlag")
            value = whole(k.SmalGlFlag);
        else if (key == u"TextSmalGlass")
            value = k.TextSmalGlass;
        else if (key == u"CrC" || key == u"PriceCrC")
            value = fourNumbersText(k.CrC);
        else if (key == u"ExtenderShowAs")
            value = whole(k.ExtenderShowAs);
        else if (key == u"KoefGlass")
            value = k.KoefGlass;
        else if (key == u"KoefGlasHolder")
            value = k.KoefGlasHolder;
        else if (key == u"OwnFormula")
            value = whole(k.OwnFormula);
        else if (key == f.at(0))
            value = k.Labour;
        else if (key == f.at(1))
            value = k.Mont;
        else if (key == f.at(2))
            value = k.Profit;
        else if (key == f.at(3))
            value = k.ProfitFormula;
        else if (key == f.at(4))
            value = k.Tax;
        // Each pass works on the result of the one before, which lets the changes add up.
        text = vx::common::VarSet(key, value, text);
    }
    return text;
}

bool isAreaPriceFormula(const QString& price)
{
    // Looks for the letters alone, not for valid syntax: "12*s" is a formula, "12*3" is not and
    // goes through ValNum.
    return price.contains(u'S', Qt::CaseInsensitive) || price.contains(u'P', Qt::CaseInsensitive);
}

QString Area_Price_Text(const QString& typed)
{
    // A formula is kept without being evaluated, so an error in it does not show at this point.
    return isAreaPriceFormula(typed) ? typed : vx::vb::Str(ValNum(typed));
}

double areaPrice(const QString& stored, double S, double P, QChar decimalSeparator)
{
    // A plain price ignores the perimeter and the separator: 12 with an area of 2.5 gives 30.
    if (!isAreaPriceFormula(stored))
        return ValNum(stored) * S;
    vx::pricing::Formula_Vars vars;
    vars.S = S;
    vars.P = P;
    // The result is already the price of the whole item and is not multiplied by the area again:
    // 10*S+2*P with S 2.5 and P 6.5 gives 38.
    return vx::pricing::evaluateFormula(stored, vars, decimalSeparator);
}

}  // namespace vx::catalogue
