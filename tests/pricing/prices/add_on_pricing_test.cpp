// Glass packs, sills, blinds and mosquito nets: the area or length price,
// the small-item minimum, the module count, the currency, the scrap and the
// own price scheme; and the accessory sums of a group.

#include "price_fixture.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::pricing;
using vx::test::line;

namespace {

// For a glass pack the scrap percent is a column of its own, while the small-item settings sit in
// the Variables text. The defaults, no scrap and EUR, keep both out of the tests that do not
// concern them.
void pack(test::PriceFixture& f, const QString& id, const QString& price, const QString& variables,
          double scrap = 0, const QString& money = QStringLiteral("EUR"))
{
    f.glazing->execute(QStringLiteral("INSERT INTO gl_packed (Id, description, Price, money, Brak_group, Variables) "
                                      "VALUES (?,?,?,?,?,?)"),
                       {id, QString(QStringLiteral("Pack ") + id), price, money, scrap, variables});
}

void blindItem(test::PriceFixture& f, const char* table, const QString& id, const QString& price,
               const QString& variables, const QString& money = QStringLiteral("EUR"))
{
    f.catalog->execute(QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                           QStringLiteral(" (id, name, Price, money, variables) VALUES (?,?,?,?,?)"),
                       {id, QString(QStringLiteral("Item ") + id), price, money, variables});
}

// A glass (or blind) w x h mm, module count n.
ReportLine area(const QString& code, double w, double h, double n, const QString& key = QStringLiteral("7/3/5"))
{
    // The key in s[3] names the group whose accessories are summed for the own price. The module
    // count goes to a[2], the width to a[7] and the height to a[8].
    return line({{0, code}, {3, key}}, {{2, n}, {7, w}, {8, h}});
}

// The minimum of 0.5 square metres applies only when both flags are 1 and the limit is above 0.
// The cases below turn off one of the three at a time and get the true area of 0.12 back.
const QString kSmall = QStringLiteral("SmalGlFlag=1\r\nTextSmalGlass=0.5\r\nUse_price_flag=1");

}  // namespace

// A plain price is multiplied by area and module count: 40 x 0.5 x 2 = 40 with the minimum, 40 x
// 0.12 x 2 = 9.6 without. A formula gives the price of one piece, so only the count is applied. S
// in it is the raised area but P the true perimeter: 0.5 x 35 + 1.4 x 4 = 23.1, twice that is
// 46.2. For "S*0+3.96" the price is rounded to 4.0 before doubling, which gives 8.
TEST(GlassPricing, AreaPriceMinimumAndFormulas)
{
    struct Case {
        const char* price;
        QString variables;
        double a0, a3;
        QList<int32_t> codes;
    };
    // 300 x 400 mm, module count 2.
    const Case cases[] = {
        {"40", kSmall, 0.5, 40, {}},
        {"40", QStringLiteral("SmalGlFlag=1\r\nTextSmalGlass=0.5\r\nUse_price_flag=0"), 0.12, 9.6, {}},
        {"40", QStringLiteral("SmalGlFlag=1\r\nTextSmalGlass=0.5"), 0.12, 9.6, {}},  // absent flag counts 0
        {"40", QStringLiteral("SmalGlFlag=0\r\nTextSmalGlass=0.5\r\nUse_price_flag=1"), 0.12, 9.6, {}},
        {"40", QStringLiteral("SmalGlFlag=1\r\nTextSmalGlass=0\r\nUse_price_flag=1"), 0.12, 9.6, {}},
        {"S*35+P*4", kSmall, 0.5, 46.2, {}},
        {"p*10", kSmall, 0.5, 28, {}},
        {"S*0+3.96", kSmall, 0.5, 8, {}},   // a formula price is rounded to 1 decimal
        {"S*0+3,96", kSmall, 0.5, 8, {}},
        {"12,5", kSmall, 0.5, 12.5, {}},
        {"12.5", kSmall, 0.5, 12.5, {}},
        {"", kSmall, 0.5, 0, {1101}},
        {"GB*2", kSmall, 0.5, 0, {1101}},   // neither S nor P: not a number
        {"GB*2", QStringLiteral("Use_price_flag=0"), 0.12, 0, {}},
    };
    // Prices typed with a point or a comma must give the same result under either system
    // separator, so the whole table runs twice.
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.price), c.variables).toStdString());
            test::PriceFixture f;
            f.env.decimalSeparator = sep;
            pack(f, QStringLiteral("GP"), QLatin1String(c.price), c.variables);
            // The row's code is in lower case while the pack is stored as GP, so the lookup has to
            // ignore case.
            QList<ReportLine> rows{area(QStringLiteral("gp"), 300, 400, 2)};
            Calc_Glasses_Price(rows, f.env);
            EXPECT_DOUBLE_EQ(rows[0].a[0], c.a0);
            // The perimeter is (300 + 400) x 2 / 1000 = 1.4 m in all cases, as the minimum raises
            // only the area.
            EXPECT_DOUBLE_EQ(rows[0].a[1], 1.4);
            EXPECT_NEAR(rows[0].a[3], c.a3, 1e-9);
            EXPECT_EQ(rows[0].s[1], "Pack GP");
            EXPECT_EQ(rows[0].s[7], QLatin1String(c.price));
            EXPECT_EQ(f.codes(), c.codes);
        }
    }
}

TEST(GlassPricing, CurrencyAndScrap)
{
    struct Case {
        const char* money;
        double a3, a5;
        QList<int32_t> codes;
    };
    // 1000 x 1500 mm at 100 a square metre, scrap 3 %.
    const Case cases[] = {{"EUR", 150, 4.5, {}}, {"USD", 300, 9, {}}, {"XYZ", 150, 4.5, {1103}}};
    // The area is 1.5, so the price is 150 in EUR and doubles in USD. An unknown currency leaves
    // the amount unconverted and logs 1103. Scrap is taken after conversion, 3 % of 300 = 9 for
    // USD, while a[6] is the scrap area, 1.5 x 0.03 = 0.045, and does not depend on the currency.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        test::PriceFixture f;
        pack(f, QStringLiteral("GP"), QStringLiteral("100"), QString(), 3, QLatin1String(c.money));
        QList<ReportLine> rows{area(QStringLiteral("GP"), 1000, 1500, 1)};
        Calc_Glasses_Price(rows, f.env);
        EXPECT_DOUBLE_EQ(rows[0].a[3], c.a3);
        EXPECT_DOUBLE_EQ(rows[0].a[4], 3);
        EXPECT_DOUBLE_EQ(rows[0].a[5], c.a5);
        EXPECT_DOUBLE_EQ(rows[0].a[6], 0.045);
        EXPECT_EQ(f.codes(), c.codes);
        if (!c.codes.isEmpty())
            EXPECT_EQ(f.lines[0].text, "[33]GP[34] (XYZ)");
    }
}

TEST(GlassPricing, OwnPriceScheme)
{
    // a3 = 200, a5 = 6 for all copies (2), tax 20 %, S = 1.5.
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        SCOPED_TRACE(QString(sep).toStdString());
        test::PriceFixture f;
        f.env.decimalSeparator = sep;
        // "S*0+" turns a fixed price into a formula. The result 100 is then the price of one piece
        // and is not multiplied by the area.
        pack(f, QStringLiteral("GP"), QStringLiteral("S*0+100"), QStringLiteral("Use_price_flag=1"), 3);
        ReportLine r = area(QStringLiteral("GP"), 1000, 1500, 2);
        r.a[12] = 1;
        r.s[15] = QStringLiteral("S*10");
        r.s[17] = QStringLiteral("10");
        r.s[19] = QStringLiteral("20");
        ReportLine formula = r;
        formula.s[18] = QStringLiteral("G*0,05");
        // Without a tax text no tax is added, so the second row differs from the first in more
        // than its profit.
        formula.s[19].clear();
        QList<ReportLine> rows{r, formula};
        Calc_Glasses_Price(rows, f.env);
        EXPECT_DOUBLE_EQ(rows[0].a[13], 200);
        EXPECT_DOUBLE_EQ(rows[0].a[19], 6);
        // Base and scrap are taxed together: (200 + 6) x 1.2 = 247.2 for both modules. Labour is
        // for one module, 1.5 x 10 x 1.2 = 18. Profit is 10 % of one module's cost, (247.2 / 2 +
        // 18) x 0.1 = 14.16, and the final price is 141.6 + 14.16 = 155.76.
        EXPECT_DOUBLE_EQ(rows[0].a[14], 247.2);
        EXPECT_DOUBLE_EQ(rows[0].a[15], 18);
        EXPECT_DOUBLE_EQ(rows[0].a[16], 0);
        EXPECT_NEAR(rows[0].a[17], 14.16, 1e-9);
        EXPECT_NEAR(rows[0].a[18], 155.76, 1e-9);
        // A profit formula replaces the percent.
        EXPECT_DOUBLE_EQ(rows[1].a[17], 10);
        EXPECT_TRUE(f.lines.empty());
    }
}

TEST(GlassPricing, OwnPriceFromAccessorySumsAndOtherNumbersUntouched)
{
    test::PriceFixture f;
    pack(f, QStringLiteral("GP"), QStringLiteral("40"), QStringLiteral("Use_price_flag=0"));
    QStringList asked;
    // With Use_price_flag=0 the base is not the pack's own price but the pair this callback
    // returns, price sum and scrap sum split by a semicolon. The second number has a decimal comma
    // and must still be read as 2.1.
    f.env.groupSums = [&](const QString& table, const QString& key) {
        asked << table + u' ' + key;
        return key == QStringLiteral("7/3/5") ? QStringLiteral("42;2,1") : QStringLiteral("0;0");
    };
    ReportLine own = area(QStringLiteral("GP"), 1000, 1000, 1);
    own.a[12] = 1;
    ReportLine none = area(QStringLiteral("GP"), 1000, 1000, 1, QStringLiteral("7/3/6"));
    none.a[12] = 1;
    ReportLine other = area(QStringLiteral("GP"), 1000, 1000, 1);
    // Only a[12] = 1 asks for an own price here. The row with 2 must keep its 99s in a[13] to
    // a[19], and the callback must not be asked for it.
    other.a[12] = 2;
    for (int i = 13; i <= 19; ++i)
        other.a[size_t(i)] = 99;
    QList<ReportLine> rows{own, none, other};
    Calc_Glasses_Price(rows, f.env);
    EXPECT_DOUBLE_EQ(rows[0].a[13], 42);
    EXPECT_DOUBLE_EQ(rows[0].a[19], 2.1);
    EXPECT_DOUBLE_EQ(rows[0].a[14], 44.1);
    EXPECT_EQ(rows[1].a[13], 0);
    EXPECT_EQ(rows[1].a[14], 0);
    for (int i = 13; i <= 19; ++i)
        EXPECT_EQ(rows[2].a[size_t(i)], 99);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("report8 7/3/5"), QStringLiteral("report8 7/3/6")}));
}

TEST(GlassPricing, EveryRowStartsWithCleanFormulaVariables)
{
    test::PriceFixture f;
    pack(f, QStringLiteral("A"), QStringLiteral("S*0+100"), QStringLiteral("Use_price_flag=1"));
    // G, GB and M2G are unset while a price is worked out, so this formula must give 0. A value
    // left over from the first row, whose base is 100, would show up in a[3].
    pack(f, QStringLiteral("B"), QStringLiteral("S*0+G+GB+M2G"), QStringLiteral("Use_price_flag=0"));
    ReportLine own = area(QStringLiteral("A"), 1000, 1000, 1);
    own.a[12] = 1;
    own.s[15] = QStringLiteral("M2GIR*5");  // a regular glass: M2GIR stays 0
    ReportLine second = area(QStringLiteral("B"), 1000, 1000, 1);
    QList<ReportLine> rows{own, second};
    Calc_Glasses_Price(rows, f.env);
    EXPECT_DOUBLE_EQ(rows[0].a[13], 100);
    EXPECT_EQ(rows[0].a[15], 0);
    EXPECT_EQ(rows[1].a[3], 0);
}

TEST(GlassPricing, MissingPackIsSkippedAndTheRestPriced)
{
    test::PriceFixture f;
    pack(f, QStringLiteral("A"), QStringLiteral("10"), QString());
    pack(f, QStringLiteral("C"), QStringLiteral("10"), QString());
    QList<ReportLine> rows{area(QStringLiteral("A"), 1000, 1000, 1), area(QStringLiteral("B"), 1000, 1000, 1),
                           area(QStringLiteral("C"), 1000, 1000, 1)};
    // The copy lets the test compare the whole row later: a row whose pack is not found must not
    // be changed in any field, and the rows after it must still be priced.
    const ReportLine missing = rows[1];
    Calc_Glasses_Price(rows, f.env);
    EXPECT_DOUBLE_EQ(rows[0].a[3], 10);
    EXPECT_EQ(rows[1], missing);
    EXPECT_DOUBLE_EQ(rows[2].a[3], 10);
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("[30]B[31]")});
    EXPECT_EQ(f.skipped, (QList<SkippedItem>{{0, 1008, QStringLiteral("B")}}));
}

TEST(GlassPricing, OwnPriceWithoutModuleCountFails)
{
    test::PriceFixture f;
    pack(f, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("Use_price_flag=1"));
    // The scheme works out costs for one module, so with a[12] = 1 a module count of 0 has to
    // raise an error and not produce a price.
    ReportLine r = area(QStringLiteral("A"), 1000, 1000, 0);
    r.a[12] = 1;
    QList<ReportLine> rows{r};
    EXPECT_THROW(Calc_Glasses_Price(rows, f.env), PricingError);
}

// ---------------------------------------------------------------- sills

namespace {

void sill(test::PriceFixture& f, const QString& id, const QString& variables)
{
    f.catalog->execute(QStringLiteral("INSERT INTO Sill (id, name, variables) VALUES (?,?,?)"),
                       {id, QString(QStringLiteral("Sill ") + id), variables});
}

// A sill 1.5 m long, module count 2.
ReportLine sillRow(const QString& code)
{
    // The length in metres is already in a[0], and sills are priced by it: 20 x 1.5 x 2 modules =
    // 60.
    return line({{0, code}, {3, QStringLiteral("7/3/2")}}, {{0, 1.5}, {2, 2}, {7, 1500}, {8, 1500}});
}

}  // namespace

// An empty price gives 0 with or without a warning; 1101 is logged for Use_price_flag=1 but not
// for 0 or 2. DEM multiplies the 60 by 1.95583, and the comma in "20,5" is read as a decimal sign,
// giving 20.5 x 1.5 x 2 = 61.5.
TEST(SillPricing, PricePerMetreCurrencyAndWarnings)
{
    struct Case {
        QString variables;
        double a3;
        QList<int32_t> codes;
    };
    const Case cases[] = {
        {QStringLiteral("Price=20\r\nmoney=EUR"), 60, {}},
        {QStringLiteral("Price=20\r\nmoney=DEM"), 117.3498, {}},
        {QStringLiteral("Price=20\r\nmoney=XYZ"), 60, {1103}},
        {QStringLiteral("Price=\r\nmoney=EUR\r\nUse_price_flag=1"), 0, {1101}},
        {QStringLiteral("Price=\r\nmoney=EUR\r\nUse_price_flag=0"), 0, {}},
        {QStringLiteral("Price=\r\nmoney=EUR\r\nUse_price_flag=2"), 0, {}},
        {QStringLiteral("Price=20,5\r\nmoney=EUR"), 61.5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variables.toStdString());
        test::PriceFixture f;
        sill(f, QStringLiteral("S1"), c.variables);
        // The sill is stored as S1, so the colour in brackets has to be left out of the lookup.
        QList<ReportLine> rows{sillRow(QStringLiteral("S1(white)"))};
        Calc_Sill_Price(rows, f.env);
        EXPECT_EQ(rows[0].s[1], "Sill S1");
        EXPECT_NEAR(rows[0].a[3], c.a3, 1e-9);
        EXPECT_EQ(rows[0].a[4], 0);
        EXPECT_EQ(rows[0].a[5], 0);
        EXPECT_EQ(rows[0].a[6], 0);
        EXPECT_EQ(f.codes(), c.codes);
    }
}

TEST(SillPricing, OwnPriceScheme)
{
    test::PriceFixture f;
    sill(f, QStringLiteral("S1"), QStringLiteral("Price=20\r\nmoney=EUR\r\nUse_price_flag=1"));
    sill(f, QStringLiteral("S2"), QStringLiteral("Price=20\r\nmoney=EUR\r\nUse_price_flag=2"));
    ReportLine r = sillRow(QStringLiteral("S1"));
    r.a[12] = 1;
    r.s[15] = QStringLiteral("SILLLT*10");
    r.s[17] = QStringLiteral("10");
    r.s[19] = QStringLiteral("20");
    ReportLine profit = sillRow(QStringLiteral("S2"));
    profit.a[12] = 1;
    profit.s[17] = QStringLiteral("50");
    // SILL is the base price of 60, so the profit is 60 x 0.05 = 3 and the unknown BL counts as 0.
    // The 50 % in s[17] is passed over, as it would give 15.
    profit.s[18] = QStringLiteral("SILL*0.05+BL");  // BL is no sill variable
    QList<ReportLine> rows{r, profit};
    Calc_Sill_Price(rows, f.env);
    EXPECT_DOUBLE_EQ(rows[0].a[13], 60);
    EXPECT_EQ(rows[0].a[19], 0);
    // There is no scrap for sills, so only the base is taxed: 60 x 1.2 = 72. Labour is 1.5 x 10 x
    // 1.2 = 18, and profit is 10 % of 72 / 2 + 18 = 54, which makes 5.4 and a final price of 59.4.
    EXPECT_DOUBLE_EQ(rows[0].a[14], 72);
    EXPECT_DOUBLE_EQ(rows[0].a[15], 18);
    EXPECT_NEAR(rows[0].a[17], 5.4, 1e-9);
    EXPECT_NEAR(rows[0].a[18], 59.4, 1e-9);
    EXPECT_DOUBLE_EQ(rows[1].a[13], 60);  // flag 2: its own price is the base
    EXPECT_DOUBLE_EQ(rows[1].a[17], 3);
}

TEST(SillPricing, MissingSillIsSkippedAndTheRestPriced)
{
    test::PriceFixture f;
    for (const char* id : {"A", "B", "D", "E"})
        sill(f, QLatin1String(id), QStringLiteral("Price=10\r\nmoney=EUR"));
    QList<ReportLine> rows;
    for (const char* id : {"A", "B", "C(red)", "D", "E"})
        rows << sillRow(QLatin1String(id));
    Calc_Sill_Price(rows, f.env);
    for (int i : {0, 1, 3, 4})
        EXPECT_DOUBLE_EQ(rows[i].a[3], 30);
    EXPECT_EQ(rows[2].a[3], 0);
    // The message shows the code as the row has it, colour included, although the lookup goes
    // without the colour.
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("[30]C(red)[31]")});
    EXPECT_EQ(f.codes(), QList<int32_t>{1006});
}

// ---------------------------------------------------------------- blinds and nets

TEST(BlindPricing, AreaMinimumAndSizeVariables)
{
    struct Case {
        const char* table;
        const char* price;
        QString variables;
        double w, h;
        double a0, a3;
        QList<int32_t> codes;
    };
    // With one module, "S*20+L*0.01" gives 1.8 x 20 + 1200 x 0.01 = 48 for a blind, where L is the
    // width in millimetres. For a net L counts as 0, which leaves 36. "L*H*0.00002" contains
    // neither S nor P, so it is not taken as a formula even for a blind and is reported as no
    // number.
    const Case cases[] = {
        {"Blinds", "40", kSmall, 400, 500, 0.5, 20, {}},
        {"Blinds", "40", QStringLiteral("SmalGlFlag=1\r\nTextSmalGlass=0.5"), 400, 500, 0.2, 8, {}},
        {"Blinds", "0", QStringLiteral("SmalGlFlag=1\r\nTextSmalGlass=0.5"), 400, 500, 0.2, 0, {}},
        {"Blinds", "S*20+L*0.01", QString(), 1200, 1500, 1.8, 48, {}},
        {"Mosquito", "S*20+L*0.01", QString(), 1200, 1500, 1.8, 36, {}},
        {"Blinds", "L*H*0.00002", QStringLiteral("Use_price_flag=1"), 1200, 1500, 1.8, 0, {1101}},
        {"Mosquito", "40", kSmall, 400, 500, 0.5, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.table), QLatin1String(c.price)).toStdString());
        test::PriceFixture f;
        blindItem(f, c.table, QStringLiteral("R45"), QLatin1String(c.price), c.variables);
        QList<ReportLine> rows{area(QStringLiteral("r45(white)"), c.w, c.h, 1)};
        if (QLatin1String(c.table) == QLatin1String("Blinds"))
            Calc_Blinds_Price(rows, f.env);
        else
            Calc_Mosquito_Price(rows, f.env);
        EXPECT_DOUBLE_EQ(rows[0].a[0], c.a0);
        EXPECT_DOUBLE_EQ(rows[0].a[1], (c.w + c.h) * 2 / 1000);
        EXPECT_NEAR(rows[0].a[3], c.a3, 1e-9);
        EXPECT_EQ(f.codes(), c.codes);
    }
}

TEST(BlindPricing, ScrapFromTheItemsVariables)
{
    test::PriceFixture f;
    // A blind has its scrap percent in the variables text and not in a column. With 5 % the amount
    // is 200 x 0.05 = 10 and the scrap area 1.8 x 0.05 = 0.09; without the entry all is 0.
    blindItem(f, "Blinds", QStringLiteral("B5"), QStringLiteral("S*0+200"), QStringLiteral("Brak_group=5"));
    blindItem(f, "Blinds", QStringLiteral("B0"), QStringLiteral("S*0+200"), QString());
    QList<ReportLine> rows{area(QStringLiteral("B0"), 1200, 1500, 1), area(QStringLiteral("B5"), 1200, 1500, 1)};
    Calc_Blinds_Price(rows, f.env);
    EXPECT_EQ(rows[0].a[4], 0);
    EXPECT_EQ(rows[0].a[5], 0);
    EXPECT_DOUBLE_EQ(rows[1].a[4], 5);
    EXPECT_DOUBLE_EQ(rows[1].a[5], 10);
    EXPECT_DOUBLE_EQ(rows[1].a[6], 0.09);
}

TEST(BlindPricing, OwnPriceOfBlindsAndNets)
{
    struct Case {
        bool blind;
        const char* labour;
        double a15;
    };
    // Each kind knows only its own area variable. BLINDM2*10 for a blind gives 1.8 x 10 x 1.2 =
    // 21.6, and the other kind's variable counts as 0 without failing the formula.
    const Case cases[] = {{true, "BLINDM2*10", 21.6}, {true, "MOSM2*10", 0}, {false, "MOSM2*10", 21.6},
                          {false, "BLINDM2*10+L", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labour);
        test::PriceFixture f;
        blindItem(f, c.blind ? "Blinds" : "Mosquito", QStringLiteral("R1"), QStringLiteral("10"),
                  QStringLiteral("Use_price_flag=0"));
        QString table;
        f.env.groupSums = [&](const QString& t, const QString&) {
            table = t;
            return QStringLiteral("42;2.1");
        };
        ReportLine r = area(QStringLiteral("R1"), 1200, 1500, 1);
        r.a[12] = 1;
        r.s[15] = QLatin1String(c.labour);
        r.s[19] = QStringLiteral("20");
        QList<ReportLine> rows{r};
        if (c.blind)
            Calc_Blinds_Price(rows, f.env);
        else
            Calc_Mosquito_Price(rows, f.env);
        // The table asked for shows that blinds and nets take their accessory sums from separate
        // reports. The sums are then taxed together, (42 + 2.1) x 1.2 = 52.92.
        EXPECT_EQ(table, c.blind ? QStringLiteral("report12") : QStringLiteral("report14"));
        EXPECT_DOUBLE_EQ(rows[0].a[13], 42);
        EXPECT_DOUBLE_EQ(rows[0].a[19], 2.1);
        EXPECT_NEAR(rows[0].a[14], 52.92, 1e-9);
        EXPECT_NEAR(rows[0].a[15], c.a15, 1e-9);
    }
}

TEST(BlindPricing, MissingItemCodes)
{
    for (bool blind : {true, false}) {
        test::PriceFixture f;
        blindItem(f, blind ? "Blinds" : "Mosquito", QStringLiteral("Z"), QStringLiteral("10"), QString());
        // The unknown item stands first, so the price of Z proves that the run goes on after it.
        QList<ReportLine> rows{area(QStringLiteral("R45(white)"), 1000, 1000, 1),
                               area(QStringLiteral("Z"), 1000, 1000, 1)};
        if (blind)
            Calc_Blinds_Price(rows, f.env);
        else
            Calc_Mosquito_Price(rows, f.env);
        EXPECT_EQ(f.codes(), QList<int32_t>{blind ? 1004 : 1007});
        EXPECT_EQ(f.lines[0].text, "[30]R45(white)[31]");
        EXPECT_DOUBLE_EQ(rows[1].a[3], 10);
    }
}

// ---------------------------------------------------------------- group sums

TEST(SumReportByGroup, SumsOneGroupInTheSystemsNumberForm)
{
    test::PriceFixture f;
    // The doubled quote is SQL's way to write one quote, so the last key is 7/3/5 followed by an
    // apostrophe. Its row of 1000 must be found by that key alone, which requires the key to reach
    // the query intact.
    f.work->execute(QStringLiteral("INSERT INTO Report8 (s3, a8, a12) VALUES ('7/3/5', 10, 0.5), ('7/3/5', 2.5, "
                                   "0.13), ('7/3/6', 100, 1), ('7/3/5''', 1000, 1)"));
    EXPECT_EQ(SumReportByGroup(*f.work, QStringLiteral("report8"), QStringLiteral("7/3/5"), u'.', f.log), "12.5;0.63");
    // The sums of a8 and a12 are joined by a semicolon, so a decimal comma in either number can't
    // be taken for the divider.
    EXPECT_EQ(SumReportByGroup(*f.work, QStringLiteral("report8"), QStringLiteral("7/3/5"), u',', f.log), "12,5;0,63");
    EXPECT_EQ(SumReportByGroup(*f.work, QStringLiteral("report8"), QStringLiteral("7/3/5'"), u'.', f.log), "1000;1");
    EXPECT_EQ(SumReportByGroup(*f.work, QStringLiteral("report8"), QStringLiteral("none"), u'.', f.log), "0;0");
    EXPECT_TRUE(f.lines.empty());
    // A group without rows gives "0;0", but a table that can't be read gives an empty text and one
    // log entry, so callers can tell the two apart.
    EXPECT_EQ(SumReportByGroup(*f.work, QStringLiteral("nosuch"), QStringLiteral("x"), u'.', f.log), "");
    EXPECT_EQ(f.codes(), QList<int32_t>{0});
}
