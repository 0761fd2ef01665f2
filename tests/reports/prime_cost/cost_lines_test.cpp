// The blocks that gather cost lines from the bill-of-materials tables: the
// worked lines, the merge rule and the price-unit rule of items priced by area.

#include "reports/prime_cost/cost_lines.h"

#include "cost_sheet_fixture.h"

#include "common/report_texts.h"
#include "platform/db/database.h"

#include <cmath>

namespace vx::reports::cost_sheet_test {
namespace {

using CostLinesTest = CostSheetFixture;

// The ASSERT leaves only this helper: an absent amount is reported, *a is not read, and the
// calling test goes on with its next check. The tolerance absorbs the binary error of products
// such as 18 * 0.8.
void expectNear(const Amount& a, double expected, const char* what)
{
    ASSERT_TRUE(a.has_value()) << what;
    EXPECT_NEAR(*a, expected, 1e-9) << what;
}

// Returns the first line of the article; the code is compared with its letter case, and an empty
// letter accepts any s13. The pointer leads into the caller's list, so it is valid only while that
// list lives unchanged. It is null when nothing matches.
const CostLine* lineOf(const QList<CostLine>& lines, const QString& code, const QString& letter = QString())
{
    for (const CostLine& l : lines)
        if (l.s0 == code && (letter.isEmpty() || l.s13 == letter))
            return &l;
    return nullptr;
}

TEST_F(CostLinesTest, TheProfileLineOfTheWorkedExample)
{
    // 1.5 m needed 12 times, priced 2.4 per kg at 0.8 kg/m, 10 % scrap, group 5 %.
    const QString longName = QString(45, QLatin1Char('n'));
    // The row brings its own results: a9 is 1.5 * 12 = 18 m and a8 is 18 * 0.8 * 2.4 = 34.56. The
    // line then adds the percentages one after the other: 34.56 * 1.10 = 38.016 with scrap, and
    // 38.016 * 1.05 = 39.9168 with the group.
    add("Report1", {{"s0", "P1"}, {"s1", longName}, {"s2", "line"}, {"s6", "kg"}, {"s7", "EUR"}, {"s8", "cat"},
                    {"s9", "grp"}, {"a0", 1.5}, {"a5", 12}, {"a6", 0.8}, {"a7", 2.4}, {"a8", 34.56}, {"a9", 18},
                    {"a10", 10}, {"a13", 5}});
    // Not a 'line' row: no profile line.
    add("Report1", {{"s0", "P1"}, {"s2", "cut"}, {"a9", 3}, {"a8", 1}});
    CostLines lines(*workDb, false, QStringLiteral("EUR"));
    lines.addProfiles();
    ASSERT_EQ(lines.lines().size(), 1);
    const CostLine& l = lines.lines()[0];
    expectNear(l.a0, 18, "a0");
    EXPECT_EQ(l.a10, 0.8);
    // The priced quantity is in the price unit, not in metres: 18 m * 0.8 kg/m = 14.4 kg. That is
    // why s4 reads m while s9 and s7 read kg.
    expectNear(l.a5, 14.4, "a5");
    EXPECT_EQ(l.s6, QStringLiteral("2.4"));
    EXPECT_EQ(l.a6, 2.4);
    expectNear(l.a2, 34.56, "a2");
    EXPECT_EQ(l.a3, 10);
    expectNear(l.a7, 38.016, "a7");
    EXPECT_EQ(l.a9, 5);
    expectNear(l.a4, 39.9168, "a4");
    EXPECT_EQ(l.s4, QStringLiteral("m"));
    EXPECT_EQ(l.s9, QStringLiteral("kg"));
    EXPECT_EQ(l.s7, QStringLiteral("EUR/kg"));
    // The name of 45 characters is cut to 40 in s1, while s17 keeps the whole text.
    EXPECT_EQ(l.s1.size(), 40);
    EXPECT_EQ(l.s17, longName);
    EXPECT_EQ(l.s11, QStringLiteral("grp"));
    EXPECT_EQ(l.s10, QStringLiteral("cat"));
    EXPECT_EQ(l.s13, QStringLiteral("A"));
}

TEST_F(CostLinesTest, AccessoryAndKitLinesOfTheWorkedExamples)
{
    // 12 pieces at 2.5, scrap 5 %, group 10 %.
    add("Report4", {{"s0", "ACC"}, {"s1", "Screw"}, {"s2", "pcs"}, {"s7", "pcs"}, {"s4", "EUR"}, {"a0", 1}, {"a3", 12},
                    {"a4", 2.5}, {"a7", 1}, {"a8", 30}, {"a10", 5}, {"a13", 10}});
    // 10 pieces of 1.2 m at 8 per kg, 0.2 kg/m.
    add("Report10", {{"s0", "SILL"}, {"s2", "m"}, {"s7", "kg"}, {"s4", "EUR"}, {"a0", 1.2}, {"a3", 10}, {"a4", 8},
                     {"a7", 0.2}, {"a8", 19.2}});
    // 3 kits at 45, scrap 2 %; a kit not priced by its own price is left out.
    add("Report2", {{"s0", "KIT"}, {"s2", "set"}, {"s4", "EUR"}, {"a4", 45}, {"a5", 1}, {"a9", 3}, {"a8", 135}, {"a10", 2}});
    add("Report2", {{"s0", "KIT2"}, {"s2", "set"}, {"a5", 0}, {"a9", 1}, {"a8", 10}});
    // A kit code without a store item: an empty group.
    add("Report2", {{"s0", "KIT3"}, {"s2", "set"}, {"s4", "EUR"}, {"a4", 5}, {"a5", 1}, {"a9", 1}, {"a8", 5}});
    // Only KIT gets a store item. It takes its group name from nomen, while KIT3 covers the lookup
    // that finds nothing.
    storeDb->execute(QStringLiteral("INSERT INTO nomen (nom_N, \"Group\") VALUES (?, ?)"), {"KIT", "Hardware"});
    vx::common::MaterialGroups groups(*storeDb);

    CostLines lines(*workDb, false, QStringLiteral("EUR"));
    lines.addAccessories(QStringLiteral("Report4"), QStringLiteral("B"));
    lines.addAccessories(QStringLiteral("Report10"), QStringLiteral("G"));
    lines.addKits(&groups);
    ASSERT_EQ(lines.lines().size(), 4);

    // The amounts stand in the order in which they build on one another. For ACC, 1 * 12 = 12
    // pieces at 2.5 make 30, plus 5 % scrap 31.5, plus 10 % for the group 34.65. For SILL the
    // factor a10 matters: 12 m * 0.2 = 2.4 kg, at 8 makes 19.2.
    struct Case {
        const char* code;
        double a0, a10, a5, a6, a2, a3, a7, a9, a4;
        const char* s7;
        const char* s11;
    } cases[] = {
        {"ACC", 12, 1, 12, 2.5, 30, 5, 31.5, 10, 34.65, "EUR/pcs", ""},
        {"SILL", 12, 0.2, 2.4, 8, 19.2, 0, 19.2, 0, 19.2, "EUR/kg", ""},
        {"KIT", 3, 1, 3, 45, 135, 2, 137.7, 0, 137.7, "EUR/pcs", "Hardware"},
        {"KIT3", 1, 1, 1, 5, 5, 0, 5, 0, 5, "EUR/pcs", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CostLine* l = lineOf(lines.lines(), QString::fromUtf8(c.code));
        ASSERT_NE(l, nullptr);
        expectNear(l->a0, c.a0, "a0");
        EXPECT_NEAR(l->a10, c.a10, 1e-12);
        expectNear(l->a5, c.a5, "a5");
        EXPECT_EQ(l->a6, c.a6);
        expectNear(l->a2, c.a2, "a2");
        EXPECT_EQ(l->a3, c.a3);
        expectNear(l->a7, c.a7, "a7");
        EXPECT_EQ(l->a9, c.a9);
        expectNear(l->a4, c.a4, "a4");
        EXPECT_EQ(l->s7, QString::fromUtf8(c.s7));
        EXPECT_EQ(l->s11, QString::fromUtf8(c.s11));
    }
}

TEST_F(CostLinesTest, AMergingGroupAddsIntoTheLineOfTheSameArticleOnly)
{
    // The "B" line of the worked merge: a0 10, a5 10, a2 50, a7 55, a9 10, a4 60.5.
    auto bLine = [&] {
        add("Report4", {{"s0", "X"}, {"s2", "pcs"}, {"s7", "pcs"}, {"s4", "EUR"}, {"a0", 1}, {"a3", 10}, {"a4", 5}, {"a7", 1},
                        {"a8", 50}, {"a10", 10}, {"a13", 10}});
    };
    // A kit accessory of code x (another letter case): La9 4, La0 4, La8 20, La12 2.
    auto group = [&](double a13, const char* unit, double price) {
        add("Report5", {{"s0", "x"}, {"s2", unit}, {"s7", unit}, {"s4", "EUR"}, {"a0", 1}, {"a3", 4}, {"a4", price},
                        {"a7", 1}, {"a8", 20}, {"a10", 10}, {"a13", a13}, {"a14", 1}});
        // Not priced from its accessories: never counted here.
        add("Report5", {{"s0", "x"}, {"s2", unit}, {"s7", unit}, {"a0", 1}, {"a3", 99}, {"a8", 999}, {"a14", 0}});
    };
    // Each part gets its own percentage before the sums are added. The added part has a7 22, so
    // its a4 is 24.2 at 10 % and 22 at 0 %, giving 60.5 + 24.2 = 84.7 and 60.5 + 22 = 82.5.
    // Putting the line's 10 % on the joint 77 would give 84.7 in both cases. With another unit or
    // price the B line stays as it was and a second line appears.
    struct Case {
        double a13;
        const char* unit;
        double price;
        int lines;
        double a0, a2, a7, a4;
    } cases[] = {
        {10, "pcs", 5, 1, 14, 70, 77, 84.7},
        {0, "pcs", 5, 1, 14, 70, 77, 82.5},
        // Metres are not added into pieces, nor a price of 6 under one of 5.
        {10, "m", 5, 2, 10, 50, 55, 60.5},
        {10, "pcs", 6, 2, 10, 50, 55, 60.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("a13 %1 unit %2 price %3").arg(c.a13).arg(c.unit).arg(c.price).toStdString());
        // The work database lives for the whole test, so rows of the previous case would be
        // gathered again and change the line count and the sums.
        workDb->execute(QStringLiteral("DELETE FROM Report4"));
        workDb->execute(QStringLiteral("DELETE FROM Report5"));
        bLine();
        group(c.a13, c.unit, c.price);
        CostLines lines(*workDb, false, QStringLiteral("EUR"));
        lines.addAccessories(QStringLiteral("Report4"), QStringLiteral("B"));
        // Takes only rows whose a14 equals 1, which drops the row of 99 pieces. The B lines have
        // to be gathered first, as there is nothing to merge into before that.
        lines.mergeAccessories(QStringLiteral("Report5"), QStringLiteral("F"), QStringLiteral("a14"), 1);
        ASSERT_EQ(lines.lines().size(), c.lines);
        const CostLine& b = lines.lines()[0];
        EXPECT_EQ(b.s13, QStringLiteral("B"));
        expectNear(b.a0, c.a0, "a0");
        expectNear(b.a5, c.a0, "a5");
        expectNear(b.a2, c.a2, "a2");
        expectNear(b.a7, c.a7, "a7");
        expectNear(b.a4, c.a4, "a4");
        EXPECT_EQ(b.a9, 10) << "the line keeps its first part's percentage";
        EXPECT_EQ(b.a6, 5);
        if (c.lines == 2) {
            const CostLine& f = lines.lines()[1];
            EXPECT_EQ(f.s13, QStringLiteral("F"));
            expectNear(f.a0, 4, "own line a0");
            expectNear(f.a7, 22, "own line a7");
        }
    }
}

TEST_F(CostLinesTest, ByModuleMergedLinesStayInTheirModule)
{
    add("Report4", {{"s0", "X"}, {"s2", "pcs"}, {"s7", "pcs"}, {"a0", 1}, {"a3", 1}, {"a8", 1}, {"s14", "12/7"}});
    for (const char* table : {"Report5", "Report8"})
        add(table, {{"s0", "X"}, {"s2", "pcs"}, {"s7", "pcs"}, {"a0", 1}, {"a3", 2}, {"a8", 4}, {"a14", 1}, {"s14", "12/7"}});
    add("Report5", {{"s0", "X"}, {"s2", "pcs"}, {"s7", "pcs"}, {"a0", 1}, {"a3", 3}, {"a8", 6}, {"a14", 1}, {"s14", "12/8/3"}});
    add("Report5", {{"s0", "Y"}, {"a0", 1}, {"a3", 1}, {"a8", 1}, {"a14", 1}, {"s14", "12"}});
    CostLines lines(*workDb, true, QStringLiteral("EUR"));
    lines.addAccessories(QStringLiteral("Report4"), QStringLiteral("B"));
    lines.mergeAccessories(QStringLiteral("Report5"), QStringLiteral("F"), QStringLiteral("a14"), 1);
    lines.mergeAccessories(QStringLiteral("Report8"), QStringLiteral("I"), QStringLiteral("a14"), 1);
    QStringList got;
    for (const CostLine& l : lines.lines())
        got << QStringLiteral("%1 %2 %3/%4 [%5] %6").arg(l.s13, l.s0).arg(l.a23).arg(l.a24).arg(l.s14).arg(*l.a0);
    EXPECT_EQ(got, (QStringList{"B X 12/7 [] 1", "F X 12/7 [12/7] 4", "F X 12/8 [12/8/3] 3", "F Y 0/0 [12] 1"}));
}

TEST_F(CostLinesTest, AreaItemsTakeTheirPriceUnitFromThePriceText)
{
    // The glass pack of the worked line: 3 pieces of 0.5 m2 at 40 per m2, 5 % scrap.
    add("Report3", {{"s0", "GP"}, {"s1", "4-16-4"}, {"s2", "EUR"}, {"s7", "40"}, {"s17", "comment"}, {"a0", 0.5},
                    {"a2", 3}, {"a3", 60}, {"a4", 5}, {"a5", 3}, {"a10", 1}});
    // Priced by its glasses: not a pack line.
    add("Report3", {{"s0", "GP2"}, {"a0", 1}, {"a2", 1}, {"a3", 9}, {"a10", 0}});
    // The price text decides both fields: 45,50 is read with a decimal comma as 45.5, and a
    // formula such as S*40+P*5 gives price 0 under the bare currency. An empty text also gives 0
    // but keeps EUR/m2, so a zero price alone does not tell which unit applies.
    struct Price {
        const char* text;
        const char* s7;
        double a6;
    } prices[] = {{"45,50", "EUR/m2", 45.5}, {"S*40+P*5", "EUR", 0}, {"s*40", "EUR", 0}, {"", "EUR/m2", 0},
                  // Neither a number nor a formula: 0, under the same rule.
                  {"abc", "EUR/m2", 0}, {"price", "EUR", 0}};
    int n = 0;
    for (const Price& p : prices)
        add("Report7", {{"s0", QStringLiteral("G%1").arg(n++)}, {"s1", "glass comment"}, {"s2", "EUR"}, {"s7", p.text},
                        {"a0", 1}, {"a2", 1}, {"a3", 10}, {"a10", 1}});
    CostLines lines(*workDb, false, QStringLiteral("EUR"));
    // The last argument changes where s17 comes from: with false the D line shows column s17, with
    // true the H lines show the text stored in s1.
    lines.addAreaItems(QStringLiteral("Report3"), QStringLiteral("D"), QStringLiteral("a10"), false);
    lines.addAreaItems(QStringLiteral("Report7"), QStringLiteral("H"), QStringLiteral("a10"), true);
    ASSERT_EQ(lines.lines().size(), 7);
    const CostLine& d = lines.lines()[0];
    expectNear(d.a0, 1.5, "a0");
    expectNear(d.a5, 1.5, "a5");
    EXPECT_EQ(d.a6, 40);
    EXPECT_EQ(d.s6, QStringLiteral("40"));
    EXPECT_EQ(d.s7, QStringLiteral("EUR/m2"));
    expectNear(d.a2, 60, "a2");
    EXPECT_EQ(d.a3, 5);
    expectNear(d.a7, 63, "a7");
    expectNear(d.a4, 63, "a4");
    EXPECT_EQ(d.a10, 1);
    EXPECT_EQ(d.s4, QStringLiteral("m2"));
    EXPECT_EQ(d.s9, QStringLiteral("m2"));
    EXPECT_EQ(d.s17, QStringLiteral("comment"));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(prices[i].text);
        const CostLine& h = lines.lines()[1 + i];
        EXPECT_EQ(h.s7, QString::fromUtf8(prices[i].s7));
        EXPECT_EQ(h.a6, prices[i].a6);
        EXPECT_EQ(h.s17, QStringLiteral("glass comment"));
        EXPECT_EQ(h.s13, QStringLiteral("H"));
    }
}

TEST_F(CostLinesTest, AbsentAmountsStayAbsentThroughTheSums)
{
    // An empty QVariant stores NULL in a8 instead of the column's default. Neither row names a
    // unit or a price, so the two still match as one article and merge.
    add("Report4", {{"s0", "N"}, {"a0", 1}, {"a3", 1}, {"a8", QVariant()}});
    add("Report5", {{"s0", "N"}, {"a0", 1}, {"a3", 2}, {"a8", 5}, {"a14", 1}});
    CostLines lines(*workDb, false, QStringLiteral("EUR"));
    lines.addAccessories(QStringLiteral("Report4"), QStringLiteral("B"));
    lines.mergeAccessories(QStringLiteral("Report5"), QStringLiteral("F"), QStringLiteral("a14"), 1);
    ASSERT_EQ(lines.lines().size(), 1);
    const CostLine& l = lines.lines()[0];
    // An unknown amount plus 5 stays unknown, and so do the amounts derived from it. The quantity
    // is known in both parts and is summed as usual, 1 + 2 = 3.
    EXPECT_FALSE(l.a2.has_value());
    EXPECT_FALSE(l.a7.has_value());
    EXPECT_FALSE(l.a4.has_value());
    expectNear(l.a0, 3, "a0");
}

}  // namespace
}  // namespace vx::reports::cost_sheet_test
