// Profile, accessory and kit rows: the common steps (price, relation,
// currency, scrap, discount, machine group) and where the three differ.

#include "price_fixture.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::pricing;
using vx::test::line;

namespace {

// A profile piece: code s0, place s3, length a0 (m), count a5.
ReportLine piece(const QString& code, double length, double count = 1)
{
    // line() takes pairs of index and value: the first list fills the text fields s, the second
    // the numeric fields a.
    return line({{0, code}, {3, QStringLiteral("7/3/2/1")}}, {{0, length}, {5, count}});
}

}  // namespace

TEST(ProfilePricing, PlainAndColouredRowsTakeTheirPriceAndDiscount)
{
    test::PriceFixture f;
    // The base price is 10. The colour text adds one price for RAL9016 and another for
    // RAL9016/MAT, so the longer name must not be taken for the shorter one.
    f.profile(QStringLiteral("Frame"), QStringLiteral("P1"), 10, QStringLiteral("EUR"), QStringLiteral("m"), 1,
              QStringLiteral("RAL9016=12\r\nRAL9016/MAT=14"), QString(), QStringLiteral("GR"));
    // The group is stored as "gr" while the profile names "GR", so the lookup has to ignore case.
    // Plain rows take discount, coloured rows discount1.
    f.catalog->execute(QStringLiteral("INSERT INTO groups (Id, discount, discount1) VALUES ('gr', 5, 8)"));
    // A plain row, a row with a priced colour and the code in lower case, and a row whose colour
    // has no price.
    QList<ReportLine> rows{piece(QStringLiteral("P1"), 2, 3), piece(QStringLiteral("p1(RAL9016/MAT)"), 1),
                           piece(QStringLiteral("P1(RED)"), 1)};
    Calc_Base_Profiles_Price(rows, f.env);

    struct Expect { double a7, a8, a9, a13; };
    // a7 is the price, a9 the total length and a8 the cost: the first row has 2 m x 3 = 6 m, and 6
    // x 10 = 60. The RED row costs 0 but still gets its length and the coloured discount of 8.
    const Expect expect[] = {{10, 60, 6, 5}, {14, 14, 1, 8}, {0, 0, 1, 8}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].s[4], "m");
        EXPECT_DOUBLE_EQ(rows[i].a[7], expect[i].a7);
        EXPECT_DOUBLE_EQ(rows[i].a[8], expect[i].a8);
        EXPECT_DOUBLE_EQ(rows[i].a[9], expect[i].a9);
        EXPECT_DOUBLE_EQ(rows[i].a[13], expect[i].a13);
    }
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].code, 1101);
    // The message names the full code with its colour, since it is the colour that lacks a price.
    EXPECT_EQ(f.lines[0].text, "[14]P1(RED)[15]");
}

TEST(ProfilePricing, UnitRelationAndCurrency)
{
    // a6 is the factor applied and a8 the cost. With unit m the relation is ignored: 1.5 x 2 x 4 =
    // 12. With kg, or a capital M, it applies: 12 x 2.5 = 30. The dollar rate of 2 turns 12 into
    // 24, and a currency without a rate leaves 12 and logs 1103.
    struct Case {
        const char* unit;
        double relation;
        const char* money;
        double a6, a8;
        QList<int32_t> codes;
    };
    // 2 pieces of 1.5 m at 4 a unit.
    const Case cases[] = {
        {"m", 2.5, "EUR", 1, 12, {}},
        {"kg", 2.5, "EUR", 2.5, 30, {}},
        {"M", 2.5, "EUR", 2.5, 30, {}},  // the unit compares exactly
        {"m", 1, "USD", 1, 24, {}},
        {"m", 1, "usd", 1, 24, {}},      // the currency table ignores case
        {"m", 1, "XYZ", 1, 12, {1103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.unit), QLatin1String(c.money)).toStdString());
        // A new fixture for each case keeps the catalogue rows and logged lines of one case out of
        // the next.
        test::PriceFixture f;
        f.profile(QStringLiteral("wing"), QStringLiteral("W1"), 4, QLatin1String(c.money), QLatin1String(c.unit),
                  c.relation);
        QList<ReportLine> rows{piece(QStringLiteral("W1"), 1.5, 2)};
        Calc_Base_Profiles_Price(rows, f.env);
        EXPECT_DOUBLE_EQ(rows[0].a[6], c.a6);
        EXPECT_DOUBLE_EQ(rows[0].a[8], c.a8);
        // The row keeps the currency as the catalogue spells it, even where the rate was found
        // under another case.
        EXPECT_EQ(rows[0].s[7], QLatin1String(c.money));
        EXPECT_EQ(f.codes(), c.codes);
        if (!c.codes.isEmpty())
            EXPECT_EQ(f.lines[0].text, QStringLiteral("[16]W1[17] (XYZ)"));
    }
}

TEST(ProfilePricing, ScrapGroupIsAddedOnlyWithTheRightAndOnce)
{
    for (bool right : {true, false}) {
        SCOPED_TRACE(right);
        test::PriceFixture f;
        // The right decides whether pricing may write to the catalogue; the figures in the rows
        // are the same either way.
        f.env.mayAddScrapGroup = right;
        f.profile(QStringLiteral("Beam"), QStringLiteral("B1"), 10, QStringLiteral("EUR"), QStringLiteral("m"), 1,
                  QString(), QStringLiteral("NEW"));
        f.profile(QStringLiteral("Beam"), QStringLiteral("B2"), 10, QStringLiteral("EUR"), QStringLiteral("m"), 1,
                  QString(), QStringLiteral("OLD"));
        // Stored in lower case while the profile says "OLD": the scrap group is also found
        // regardless of case.
        f.catalog->execute(QStringLiteral("INSERT INTO Brak_group (Id, Brak, del_flag) VALUES ('old', 5, 0)"));
        // Two rows share the missing group NEW. The second must find what the first one added,
        // otherwise the group would be inserted twice.
        QList<ReportLine> rows{piece(QStringLiteral("B1"), 2), piece(QStringLiteral("B1"), 1),
                               piece(QStringLiteral("B2"), 2)};
        rows[0].a[10] = 7;  // a missing group gives no scrap, whatever the row held
        Calc_Base_Profiles_Price(rows, f.env);
        EXPECT_EQ(rows[0].a[10], 0);
        EXPECT_EQ(rows[0].a[12], 0);
        // The group's 5 percent applies to quantity and cost alike: 2 m gives 0.1 in a11, and a
        // cost of 20 gives 1 in a12.
        EXPECT_DOUBLE_EQ(rows[2].a[10], 5);
        EXPECT_DOUBLE_EQ(rows[2].a[11], 0.1);
        EXPECT_DOUBLE_EQ(rows[2].a[12], 1);
        EXPECT_EQ(f.catalog->scalar(QStringLiteral("SELECT COUNT(*) FROM Brak_group WHERE Id = 'NEW'")).toInt(),
                  right ? 1 : 0);
        // A missing scrap group is not logged, whether or not it could be added.
        EXPECT_TRUE(f.lines.empty());
    }
}

TEST(ProfilePricing, EmptyScrapGroupKeepsTheRowsScrap)
{
    test::PriceFixture f;
    f.env.mayAddScrapGroup = true;
    f.profile(QStringLiteral("Frame"), QStringLiteral("P1"), 10);
    QList<ReportLine> rows{piece(QStringLiteral("P1"), 1)};
    // The profile names no group, so the row's own 3 percent stays in force: 3 percent of a cost
    // of 10 is 0.3. This differs from a named group that is missing, which resets the scrap to 0.
    rows[0].a[10] = 3;
    Calc_Base_Profiles_Price(rows, f.env);
    EXPECT_DOUBLE_EQ(rows[0].a[12], 0.3);
    // Even with the right to add groups, no group without a name may be created.
    EXPECT_EQ(f.catalog->scalar(QStringLiteral("SELECT COUNT(*) FROM Brak_group")).toInt(), 0);
}

TEST(ProfilePricing, ShortProfileCheck)
{
    // check and size are settings values, and an invalid QVariant stands for a setting that is
    // absent. The size is in millimetres and the length in metres, so 0.35 is compared as 350.
    struct Case {
        QVariant check, size;
        double length;
        bool warned;
    };
    // A size of 0 counts as given and is not replaced by the default of 400, so nothing is short
    // of it. Settings stored as text, with a decimal comma, work like numbers.
    const Case cases[] = {
        {QVariant(), QVariant(), 0.35, false},  // off by default
        {1, 400, 0.35, true},
        {1, 400, 0.4, false},                   // exactly the size is not short
        {1, QVariant(), 0.35, true},            // size defaults to 400
        {1, 0, 0.35, false},
        {0, 400, 0.1, false},
        {QStringLiteral("1,0"), QStringLiteral("400"), 0.35, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        test::PriceFixture f;
        // An absent setting is left out of the map altogether, so the default is really exercised
        // and not an empty value.
        if (c.check.isValid())
            f.settings.insert(QStringLiteral("CheckProfWidth"), c.check);
        if (c.size.isValid())
            f.settings.insert(QStringLiteral("CheckProfWidthSize"), c.size);
        f.profile(QStringLiteral("Frame"), QStringLiteral("P1"), 10);
        QList<ReportLine> rows{piece(QStringLiteral("P1"), c.length)};
        Calc_Base_Profiles_Price(rows, f.env);
        EXPECT_EQ(f.codes(), c.warned ? QList<int32_t>{902} : QList<int32_t>{});
        // The warning gives the limit, the place from s3, the code and the length converted to
        // millimetres.
        if (c.warned)
            EXPECT_EQ(f.lines[0].text, QStringLiteral("[40]400 mm - 7/3/2/1 - P1 = 350 mm  "));
    }
}

TEST(ProfilePricing, MachineGroup)
{
    test::PriceFixture f;
    // A profile names its machine group in its variables text, not in a column of its own.
    f.profile(QStringLiteral("Frame"), QStringLiteral("P1"), 10, QStringLiteral("EUR"), QStringLiteral("m"), 1,
              QString(), QString(), QString(), QStringLiteral("Group2=G1"));
    f.profile(QStringLiteral("Frame"), QStringLiteral("P2"), 10, QStringLiteral("EUR"), QStringLiteral("m"), 1,
              QString(), QString(), QString(), QStringLiteral("Group2=G9"));
    f.profile(QStringLiteral("Frame"), QStringLiteral("P3"), 10);
    // The group's id differs in case from the profile's "G1", and the machine name comes from the
    // group's own variables.
    f.catalog->execute(
        QStringLiteral("INSERT INTO Group2 (id, MachineID, variables) VALUES ('g1', 3, 'MachineName=SAW')"));
    QList<ReportLine> rows{piece(QStringLiteral("P1"), 1), piece(QStringLiteral("P2"), 1),
                           piece(QStringLiteral("P3"), 1)};
    Calc_Base_Profiles_Price(rows, f.env);
    // s25 joins the group id as the profile spells it, the machine id and the machine name. An
    // unknown group leaves the bare id, and a profile without a group leaves the field empty.
    EXPECT_EQ(rows[0].s[25], "G1;3;SAW");
    EXPECT_EQ(rows[1].s[25], "G9");
    EXPECT_EQ(rows[2].s[25], "");
}

TEST(ProfilePricing, MissingProfileIsSkippedAndTheRestPriced)
{
    test::PriceFixture f;
    f.profile(QStringLiteral("Beam"), QStringLiteral("B1"), 10);
    // The missing profile comes first, so that the second row, written in lower case, proves the
    // loop goes on after a skip.
    QList<ReportLine> rows{piece(QStringLiteral("X9(RED)"), 1), piece(QStringLiteral("b1"), 2)};
    // A copy of the whole row, to show that a skipped row is left untouched in every field and not
    // just in its price.
    const ReportLine missing = rows[0];
    Calc_Base_Profiles_Price(rows, f.env);
    EXPECT_EQ(rows[0], missing);
    EXPECT_DOUBLE_EQ(rows[1].a[8], 20);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].code, 1001);
    // The message names the code without its colour, because it is the profile itself that was not
    // found.
    EXPECT_EQ(f.lines[0].text, "[13]X9");
    // The skip is recorded for the caller as well as logged, under the same message code and base
    // code.
    EXPECT_EQ(f.skipped, (QList<SkippedItem>{{0, 1001, QStringLiteral("X9")}}));
}

// ---------------------------------------------------------------- accessories

namespace {

// Adds one accessory to the catalogue. calcUnit is the unit its quantity is counted in and
// priceUnit the unit of its price; where the two differ, relation converts the quantity.
void accessory(test::PriceFixture& f, const QString& id, double price, const QString& calcUnit,
               const QString& priceUnit, double relation, const QString& money = QStringLiteral("EUR"),
               const QString& comment = {}, const QString& colour = {})
{
    f.catalog->execute(QStringLiteral("INSERT INTO Accessories (Id, Name, Price, calc_kod_m, val_kod_m, Relation, "
                                      "money, comment, Color) VALUES (?,?,?,?,?,?,?,?,?)"),
                       {id, QString(QStringLiteral("Name of ") + id), price, calcUnit, priceUnit, relation, money, comment,
                        colour});
}

// Quantity a0 per piece in unit s2, a3 pieces.
ReportLine accessoryRow(const QString& code, const QString& unit, double quantity, double pieces)
{
    return line({{0, code}, {2, unit}}, {{0, quantity}, {3, pieces}});
}

}  // namespace

TEST(AccessoryPricing, MissingAccessoryCodeByTableAndTheRestPriced)
{
    // The table name selects the message code and is compared exactly: "Report4" with a capital
    // matches none, so nothing is logged for it. A 0 here means no message.
    const std::pair<const char*, int32_t> tables[] = {{"report4", 1021},  {"report5", 1023},  {"report8", 1026},
                                                      {"report10", 1024}, {"report12", 1022}, {"report14", 1025},
                                                      {"Report4", 0}};
    for (const auto& [table, code] : tables) {
        SCOPED_TRACE(table);
        test::PriceFixture f;
        accessory(f, QStringLiteral("A1"), 2, QStringLiteral("n"), QStringLiteral("n"), 1);
        QList<ReportLine> rows{accessoryRow(QStringLiteral("ZZ"), QStringLiteral("n"), 1, 1),
                               accessoryRow(QStringLiteral("A1"), QStringLiteral("n"), 3, 2)};
        const ReportLine missing = rows[0];
        Calc_Accessories_price(QLatin1String(table), rows, f.env);
        EXPECT_EQ(rows[0], missing);
        // 3 a piece x 2 pieces x a price of 2 = 12, reached even when the table name is not
        // recognised.
        EXPECT_DOUBLE_EQ(rows[1].a[8], 12);
        EXPECT_EQ(f.codes(), code ? QList<int32_t>{code} : QList<int32_t>{});
        if (code)
            EXPECT_EQ(f.lines[0].text, "[25]ZZ[26]");
    }
}

TEST(AccessoryPricing, RelationUnitsAndCurrency)
{
    // a7 is the factor, a9 the converted quantity and a8 the cost. Price by the metre: 2.5 x 4 =
    // 10, and 10 x 3 = 30. Price by the kilogram: 10 x 0.8 = 8, and 8 x 3 = 24. A row unit that
    // differs from calcUnit logs 1102 but changes no figure.
    struct Case {
        const char* rowUnit;
        const char* calcUnit;
        const char* priceUnit;
        const char* money;
        double a7, a9, a8;
        QList<int32_t> codes;
    };
    // 2.5 a piece, 4 pieces, price 3.
    const Case cases[] = {
        {"m", "m", "m", "EUR", 1, 10, 30, {}},
        {"m", "m", "kg", "EUR", 0.8, 8, 24, {}},
        {"n", "m", "kg", "EUR", 0.8, 8, 24, {1102}},  // priced all the same
        {"m", "m", "m", "USD", 1, 10, 60, {}},
        {"m", "m", "m", "XYZ", 1, 10, 30, {1103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.priceUnit), QLatin1String(c.money)).toStdString());
        test::PriceFixture f;
        accessory(f, QStringLiteral("A1"), 3, QLatin1String(c.calcUnit), QLatin1String(c.priceUnit), 0.8,
                  QLatin1String(c.money));
        QList<ReportLine> rows{accessoryRow(QStringLiteral("A1"), QLatin1String(c.rowUnit), 2.5, 4)};
        Calc_Accessories_price(QStringLiteral("report4"), rows, f.env);
        EXPECT_DOUBLE_EQ(rows[0].a[7], c.a7);
        EXPECT_DOUBLE_EQ(rows[0].a[9], c.a9);
        EXPECT_DOUBLE_EQ(rows[0].a[8], c.a8);
        // a4 keeps the catalogue price before conversion, so it is 3 in the dollar case too; the
        // rate shows up in a8 alone.
        EXPECT_DOUBLE_EQ(rows[0].a[4], 3);
        // Accessory rows hold the unit in s7 and the currency in s4, the other way round from
        // profile rows.
        EXPECT_EQ(rows[0].s[7], QLatin1String(c.priceUnit));
        EXPECT_EQ(rows[0].s[4], QLatin1String(c.money));
        EXPECT_EQ(f.codes(), c.codes);
    }
}

TEST(AccessoryPricing, NameCommentRawMaterialsAndColour)
{
    for (bool raw : {false, true}) {
        SCOPED_TRACE(raw);
        test::PriceFixture f;
        f.env.useRawMaterials = raw;
        // The comment of 80 characters is longer than the row keeps: s17 takes the first 50.
        accessory(f, QStringLiteral("A1"), 3, QStringLiteral("n"), QStringLiteral("n"), 1, QStringLiteral("EUR"),
                  QString(80, u'c'), QStringLiteral("RAL9016=5"));
        QList<ReportLine> rows{accessoryRow(QStringLiteral("A1"), QStringLiteral("n"), 1, 1),
                               accessoryRow(QStringLiteral("A1(BLUE)"), QStringLiteral("n"), 1, 1)};
        // Shows whether pricing overwrites s12: the accessory's name replaces this text when raw
        // materials are in use, otherwise it stays.
        rows[0].s[12] = QStringLiteral("before");
        Calc_Accessories_price(QStringLiteral("report5"), rows, f.env);
        EXPECT_EQ(rows[0].s[1], "Name of A1");
        EXPECT_EQ(rows[0].s[12], raw ? QStringLiteral("Name of A1") : QStringLiteral("before"));
        EXPECT_EQ(rows[0].s[17], QString(50, u'c'));
        EXPECT_DOUBLE_EQ(rows[0].a[8], 3);
        // A colour the colour rules do not price.
        EXPECT_EQ(rows[1].a[4], 0);
        // A colour without a price leaves the row at 0 and logs 1101, instead of falling back to
        // the plain price of 3.
        EXPECT_EQ(rows[1].a[8], 0);
        EXPECT_EQ(f.codes(), QList<int32_t>{1101});
        EXPECT_EQ(f.lines[0].text, "[20]A1(BLUE)[21]");
    }
}

// ---------------------------------------------------------------- kits

TEST(KitPricing, LinePriceCurrencyAndScrap)
{
    // The kit row brings its own price in a4, currency in s4 and scrap percentage as text in s5.
    // At 25 for 4 pieces a8 is 100; 10 percent scrap gives 0.4 in a11 and 10 in a12. The dollar
    // rate doubles both amounts to 200 and 20. A price of 0 or below becomes 0 and logs 1101,
    // while the scrap quantity is still worked out: 2,5 percent of 4 is 0.1.
    struct Case {
        const char* money;
        double used, unitPrice;
        const char* scrap;
        double a4, a8, a11, a12;
        QList<int32_t> codes;
    };
    // One kit on a row, 4 pieces of the module.
    const Case cases[] = {
        {"EUR", 1, 25, "10", 25, 100, 0.4, 10, {}},
        {"USD", 1, 25, "10", 25, 200, 0.4, 20, {}},
        {"USD", 0, 25, "10", 25, 100, 0.4, 10, {}},  // not used: not converted
        {"EUR", 1, 0, "10", 0, 0, 0.4, 0, {1101}},
        {"EUR", 1, -3, "2,5", 0, 0, 0.1, 0, {1101}},
        {"", 1, 25, "", 25, 100, 0, 0, {1103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.money)).arg(c.unitPrice).toStdString());
        test::PriceFixture f;
        QList<ReportLine> rows{line({{0, QStringLiteral("KIT(1)")}, {4, QLatin1String(c.money)},
                                     {5, QLatin1String(c.scrap)}},
                                    {{0, 1}, {3, 4}, {4, c.unitPrice}, {5, c.used}})};
        Calc_Kits_price(rows, f.env);
        EXPECT_DOUBLE_EQ(rows[0].a[4], c.a4);
        // The quantity is kits on the row times pieces, 1 x 4, and does not depend on price or
        // currency.
        EXPECT_DOUBLE_EQ(rows[0].a[9], 4);
        EXPECT_DOUBLE_EQ(rows[0].a[8], c.a8);
        EXPECT_DOUBLE_EQ(rows[0].a[11], c.a11);
        EXPECT_DOUBLE_EQ(rows[0].a[12], c.a12);
        EXPECT_EQ(f.codes(), c.codes);
    }
    test::PriceFixture f;
    // With no currency set, the message still prints its brackets, with nothing between them.
    QList<ReportLine> rows{line({{0, QStringLiteral("KIT(1)")}}, {{0, 1}, {3, 1}, {4, 5}, {5, 1}})};
    Calc_Kits_price(rows, f.env);
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("[27]KIT(1)[28] ()")});
}
