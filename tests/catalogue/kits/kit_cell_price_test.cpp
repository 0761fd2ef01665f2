/*
 * Checks the price GetHwPrice works out for a kit cell of size L by H, using accessories and
 * currencies held in memory by lookups(). One table pairs accessory texts with the expected
 * result, compared as text so that rounding and empty results show, and with the code of the one
 * message allowed. The context holds a pointer to the lookups and two callbacks, so the lookups
 * and the log must outlive each call. Two smaller tests look at the wording of messages and at the
 * decimal separator.
 */
#include "catalogue/kits/kit_cell_price.h"

#include <gtest/gtest.h>

namespace vx::catalogue::kits::test {

namespace {

struct Logged {
    QString text;
    int32_t code;
};

KitPriceLookups lookups()
{
    KitPriceLookups l;
    l.currencyText = QStringLiteral("EUR");
    l.addAccessory("PCS", {"pcs", "pcs", 1.0, 5.5, "EUR"});
    l.addAccessory("LEN", {"m", "m", 3.0, 10.0, "EUR"});       // same units: Relation ignored
    l.addAccessory("AREA", {"m2", "m2", 1.0, 1.0, "EUR"});
    // The units differ, so Relation counts: KG=L at L = 1000 is 1 m x 0.8 x 4.0 = 3.2.
    l.addAccessory("KG", {"m", "kg", 0.8, 4.0, "EUR"});
    l.addAccessory("BIGM", {"M", "M", 1.0, 1.0, "EUR"});       // units compare exactly: no conversion
    l.addAccessory("USD2", {"pcs", "pcs", 1.0, 3.0, "DBL"});
    l.addAccessory("LOWER", {"pcs", "pcs", 1.0, 3.0, "eur"});  // looked up, found without case
    l.addAccessory("NOCUR", {"pcs", "pcs", 1.0, 3.0, "XXX"});
    // 0.125 and 0.375 are exact in binary, so they are true ties at two decimals: the even
    // neighbour wins, giving 0.12 and 0.38.
    l.addAccessory("EIGHTH", {"pcs", "pcs", 1.0, 0.125, "EUR"});
    l.addAccessory("THREE8", {"pcs", "pcs", 1.0, 0.375, "EUR"});
    l.addAccessory("NULLPRICE", {"pcs", "pcs", 1.0, QVariant(), "EUR"});
    l.addAccessory("NULLREL", {"pcs", "kg", QVariant(), 1.0, "EUR"});
    l.addCurrency("EUR", 1);
    // The second argument is the rate the price is multiplied by: USD2=1 gives 3.0 x 2 = 6.
    l.addCurrency("DBL", 2);
    return l;
}

}  // namespace

TEST(GetHwPrice, PricesTheAccessoryTextAtTheCellsSize)
{
    const KitPriceLookups l = lookups();
    // With by = 1 the cell's own price is the result, unrounded, and 0 gives an empty text; with
    // by = 0 the accessory lines are priced. Sizes are in millimetres: LEN=2 X 1500 is 2 x 1.5 m x
    // 10.0 = 30.
    const struct {
        const char* name;
        int by;
        double ownPrice;
        int32_t L, H;
        const char* text;
        const char* expected;
        int32_t warning;  // the code of the one message expected, -1 none
    } cases[] = {
        {"no key lines", 0, 0, 100, 100, "just a note", "0", -1},
        {"own price 0", 1, 0, 100, 100, "PCS=1", "", -1},
        {"own price unrounded", 1, 12.505, 100, 100, "PCS=1", "12.505", -1},
        {"pieces", 0, 0, 100, 100, "PCS=2", "11", -1},
        {"metres", 0, 0, 1200, 100, "LEN=L", "12", -1},
        {"pieces of a length", 0, 0, 100, 100, "LEN=2 X 1500", "30", -1},
        {"square metres", 0, 0, 1000, 2000, "AREA=L*H", "2", -1},
        {"relation", 0, 0, 1000, 100, "KG=L", "3.2", -1},
        {"upper-case unit", 0, 0, 1000, 100, "BIGM=L", "1000", -1},
        {"foreign currency", 0, 0, 100, 100, "USD2=1", "6", -1},
        {"currency id in another case", 0, 0, 100, 100, "LOWER=1", "3", -1},
        {"currency missing", 0, 0, 100, 100, "NOCUR=1", "3", 1103},
        {"a colour after the id", 0, 0, 100, 100, "PCS(Gold)=1", "5.5", -1},
        {"no accessory: a nested kit", 0, 0, 100, 100, "TT-1W=1\r\nPCS=1", "5.5", -1},
        {"twice, in two wing sections", 0, 0, 100, 100, "[WING 1]\r\nPCS=1\r\n[WING 2]\r\nPCS=1", "11", -1},
        {"IF on L above", 0, 0, 1200, 100, "IF L > 1000\r\nPCS=1\r\nELSE\r\nPCS=2\r\nENDIF", "5.5", -1},
        {"IF on L below", 0, 0, 800, 100, "IF L > 1000\r\nPCS=1\r\nELSE\r\nPCS=2\r\nENDIF", "11", -1},
        {"other quantities read 0", 0, 0, 800, 100, "IF W > 0\r\nPCS=1\r\nENDIF", "0", -1},
        {"half to even down", 0, 0, 100, 100, "EIGHTH=1", "0.12", -1},
        {"half to even up", 0, 0, 100, 100, "THREE8=1", "0.38", -1},
        {"null price", 0, 0, 100, 100, "PCS=1\r\nNULLPRICE=1", "", 0},
        {"null relation", 0, 0, 100, 100, "NULLREL=1", "", 0},
    };
    for (const auto& c : cases) {
        QList<Logged> log;
        HwPriceContext ctx;
        ctx.lookups = &l;
        ctx.langText = [](const QString& form, int n) -> QString { return form + u'#' + QString::number(n) + u' '; };
        ctx.log = [&log](const QString& t, int32_t code) { log.push_back({t, code}); };
        EXPECT_EQ(GetHwPrice(c.ownPrice, c.by, c.L, c.H, QString::fromLatin1(c.text), ctx),
                  QString::fromLatin1(c.expected))
            << c.name;
        // Code 0 is a message too, so "none" has to be -1. A missing currency still gives the
        // unconverted price with its warning, while a Null value empties the whole result, even
        // after a line that was priced well.
        if (c.warning < 0) {
            EXPECT_TRUE(log.isEmpty()) << c.name << ": " << (log.isEmpty() ? "" : log[0].text.toStdString());
        } else {
            ASSERT_EQ(log.size(), 1) << c.name;
            EXPECT_EQ(log[0].code, c.warning) << c.name;
        }
    }
}

TEST(GetHwPrice, MissingCurrencyMessageNamesTheAccessoryAndCurrency)
{
    const KitPriceLookups l = lookups();
    QStringList log;
    HwPriceContext ctx;
    ctx.lookups = &l;
    ctx.langText = [](const QString& form, int n) -> QString { return QStringLiteral("[") + form + u'#' + QString::number(n) + u']'; };
    ctx.log = [&log](const QString& t, int32_t) { log << t; };
    GetHwPrice(0, 0, 100, 100, QStringLiteral("NOCUR=1"), ctx);
    // The message is put together from two language texts with the accessory's id between them and
    // the currency's id in parentheses at the end.
    EXPECT_EQ(log, QStringList{"[Calc_Price#22]NOCUR[Calc_Price#23] (XXX)"});
    log.clear();
    GetHwPrice(0, 0, 100, 100, QStringLiteral("NULLPRICE=1"), ctx);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("Error GetHwPrice "))) << log[0].toStdString();
}

TEST(GetHwPrice, TheRegionalSeparatorShowsInTheText)
{
    const KitPriceLookups l = lookups();
    HwPriceContext ctx;
    ctx.lookups = &l;
    // Only the result is checked for the comma; langText and log can stay unset because this text
    // is priced without a message.
    ctx.decimalSeparator = u',';
    EXPECT_EQ(GetHwPrice(0, 0, 1000, 100, QStringLiteral("KG=L"), ctx), QStringLiteral("3,2"));
}

}  // namespace vx::catalogue::kits::test
