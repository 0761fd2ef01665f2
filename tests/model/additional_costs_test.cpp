/*
 * Runs the functions for an offer's extra charges against AddCostsList in a test database: summing
 * up, copying and deleting. A test makes a Costs object, puts rows in with add(), calls a function
 * with f.offers and f.sink(), then compares the returned summary or the dumped rows with fixed
 * text. What the function logs gathers in f.lines, so a test can also tell that a good run stays
 * silent. Rows are picked by offer and module together, and module 0 stands for the offer's own
 * rows, not for all modules.
 */
#include "model/additional_costs.h"

#include "model/storage_fixtures.h"
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>

using namespace vx::model;
using vx::test::StorageFixture;

namespace {

struct Costs : StorageFixture {
    // Amounts are compared as text such as "109.99", so the decimal sign is fixed to a point
    // whatever the machine's regional settings are.
    Costs() { vx::vb::setDecimalSeparatorOverride(u'.'); }
    // The override is set through a free function and would outlive this object, so a null QChar
    // takes its place for the tests that follow.
    ~Costs() { vx::vb::setDecimalSeparatorOverride(QChar()); }
    // The sink keeps a pointer to this fixture and must not be called once the fixture is gone.
    LogSink sink() { return [this](const LogLine& l) { lines << l; }; }
    // The comment column is not filled, and the dumps show it empty. A QVariant() as price is
    // bound as NULL, which is how the empty price case is made.
    void add(int32_t offer, int32_t modul, const QString& id, const QVariant& price, const QString& name = {})
    {
        offers->execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, name, Price, money, "
                                       "del_flag, variables, bType) VALUES (?, ?, ?, ?, ?, 'EUR', 1, 'k=v', 2)"),
                        {offer, modul, id, name, price});
    }
    // Sorted by idx, so a dump also shows whether new rows went in after the old ones.
    vx::test::Rows rows(const char* columns = "offerid, modulid, id, name, comment, Price, money, del_flag, variables, bType")
    {
        return vx::test::dumpRows(*offers, QStringLiteral("SELECT %1 FROM AddCostsList ORDER BY idx").arg(QLatin1String(columns)));
    }
};

}  // namespace

TEST(AdditionalCosts, LinesAndTotal)
{
    struct Case {
        const char* name;
        QVariant price;
        double percent;
        const char* line;
        const char* total;
    };
    // The percentage changes the lines only; the total stays the plain sum. 99.99 * 1.1 = 109.989
    // is shown as 109.99, while the total reads 99.99. 2.5 * 1.05 = 2.625 lies halfway between two
    // cents and goes to the even one, 2.62.
    const Case cases[] = {
        {"99.99 at 10 %", 99.99, 10, "T: 109.99 EUR\n", "99.99"},
        {"2.5 at 5 %: the raise 0.125 goes to the even digit", 2.5, 5, "T: 2.62 EUR\n", "2.5"},
        {"100 at 20 %", 100.0, 20, "T: 120 EUR\n", "100"},
        {"percent 0", 12.5, 0, "T: 12.5 EUR\n", "12.5"},
        {"a percentage with decimals is not rounded to a whole", 100.0, 2.5, "T: 102.5 EUR\n", "100"},
        {"2 at 2.5 %", 2.0, 2.5, "T: 2.05 EUR\n", "2"},
        {"an empty price shows no amount and adds 0", QVariant(), 20, "T:  EUR\n", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Costs f;
        f.add(7, 3, QStringLiteral("T"), c.price);
        // A row of the same offer under another module; if the module were not part of the filter,
        // 1000 would turn up in the total.
        f.add(7, 4, QStringLiteral("other module"), 1000.0);
        const AddCosts_Summary s = GetAddCosts(*f.offers, 7, 3, c.percent, ChargeCurrencies(QStringLiteral("EUR")), f.sink());
        EXPECT_EQ(s.Lines, QString::fromUtf8(c.line));
        EXPECT_EQ(s.Total, QString::fromUtf8(c.total));
        EXPECT_TRUE(s.complete);
        EXPECT_TRUE(f.lines.isEmpty());
    }
}

TEST(AdditionalCosts, RowsInTableOrderAndOfferOwnRows)
{
    Costs f;
    EXPECT_EQ(GetAddCosts(*f.offers, 7, 0, 10, ChargeCurrencies(QStringLiteral("EUR")), f.sink()).Lines, QString());
    // With no rows the lines are empty, but the total is still a number, "0".
    EXPECT_EQ(GetAddCosts(*f.offers, 7, 0, 10, ChargeCurrencies(QStringLiteral("EUR")), f.sink()).Total, QStringLiteral("0"));
    // Zeta goes in before Alpha, so sorting by id would show up as a swapped text.
    f.add(7, 0, QStringLiteral("Zeta"), 10.0);
    f.add(7, 0, QStringLiteral("Alpha"), 2.25);
    // Module 0 must not pick this row up: the total is 10 + 2.25 = 12.25, not 17.25.
    f.add(7, 1, QStringLiteral("module"), 5.0);
    const AddCosts_Summary s = GetAddCosts(*f.offers, 7, 0, 0, ChargeCurrencies(QStringLiteral("EUR")), f.sink());
    EXPECT_EQ(s.Lines, QStringLiteral("Zeta: 10 EUR\nAlpha: 2.25 EUR\n"));
    EXPECT_EQ(s.Total, QStringLiteral("12.25"));
}

// Each row counts in the base currency by the currencies' relations, the
// base and a blank currency as they stand; an unknown one counts as it
// stands, is told and leaves the summary incomplete.
TEST(AdditionalCosts, ChargesOfOtherCurrenciesCountInTheBaseCurrency)
{
    struct Case {
        const char* name;
        const char* money;
        double percent;
        const char* line;
        const char* total;
        bool known;
    };
    // The total is converted without the percentage: 10 USD count 10 * 0.92 = 9.2, and the line at
    // -5.5 % reads 9.2 * 0.945 = 8.694, so 8.69. For GBP, 10 * 0.9234 = 9.234 gives the total
    // 9.23, and the line is 9.234 * 1.03 = 9.511, so 9.51.
    const Case cases[] = {
        {"the base currency", "EUR", 0, "Fee: 10 EUR\n", "10", true},
        {"a blank currency is the base", "  ", 0, "Fee: 10 EUR\n", "10", true},
        {"10 USD at 0.92", "USD", 0, "Fee: 9.2 EUR\n", "9.2", true},
        {"... in another letter case, with blanks", " usd ", 0, "Fee: 9.2 EUR\n", "9.2", true},
        {"... lowered by 5.5 %: the line to the cent", "USD", -5.5, "Fee: 8.69 EUR\n", "9.2", true},
        {"0.9234 to a unit: the line and the extra money to the cent", "GBP", 3, "Fee: 9.51 EUR\n", "9.23", true},
        {"an unknown currency", "XYZ", 0, "Fee: 10 EUR\n", "10", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Costs f;
        f.offers->execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, Price, money) VALUES (7, 2, 'Fee', 10, ?)"),
                          {QString::fromLatin1(c.money)});
        ChargeCurrencies currencies(QStringLiteral("EUR"));
        currencies.setRelation(QStringLiteral("USD"), 0.92);
        // Set in small letters while the row holds "GBP", so letter case must not matter on the
        // table's side either.
        currencies.setRelation(QStringLiteral("gbp"), 0.9234);
        const AddCosts_Summary s = GetAddCosts(*f.offers, 7, 2, c.percent, currencies, f.sink());
        EXPECT_EQ(s.Lines, QString::fromUtf8(c.line));
        EXPECT_EQ(s.Total, QString::fromUtf8(c.total));
        EXPECT_EQ(s.complete, c.known);
        if (c.known) {
            EXPECT_TRUE(f.lines.isEmpty());
        } else {
            // ASSERT, because the next checks index lines[0].
            ASSERT_EQ(f.lines.size(), 1);
            EXPECT_EQ(f.lines[0].code, 1103);
            EXPECT_EQ(f.lines[0].text, QStringLiteral("The currency XYZ of the extra charge Fee is not in the currency table"));
        }
    }
}

TEST(AdditionalCosts, CopyAddsAfterExistingRowsByName)
{
    Costs f;
    f.add(7, 1, QStringLiteral("Transport"), 100.0, QStringLiteral("truck"));
    f.add(7, 1, QStringLiteral("Mounting"), 50.0);
    // The target already has a row. The target's offer and module come first in the call, then the
    // source's, and the copies must land behind this row.
    f.add(9, 2, QStringLiteral("Kept"), 1.0);
    // Columns in another order than the table's: the copy matches names.
    ASSERT_TRUE(SaveAsAddCosts(*f.offers, 9, 2, 7, 1, f.sink()));
    EXPECT_EQ(f.rows(), (vx::test::Rows{
                            "offerid=7|modulid=1|id=Transport|name=truck|comment=|Price=100|money=EUR|del_flag=1|variables=k=v|bType=2",
                            "offerid=7|modulid=1|id=Mounting|name=|comment=|Price=50|money=EUR|del_flag=1|variables=k=v|bType=2",
                            "offerid=9|modulid=2|id=Kept|name=|comment=|Price=1|money=EUR|del_flag=1|variables=k=v|bType=2",
                            "offerid=9|modulid=2|id=Transport|name=truck|comment=|Price=100|money=EUR|del_flag=1|variables=k=v|bType=2",
                            "offerid=9|modulid=2|id=Mounting|name=|comment=|Price=50|money=EUR|del_flag=1|variables=k=v|bType=2",
                        }));
    // Onto itself: each row once more, not endlessly.
    ASSERT_TRUE(SaveAsAddCosts(*f.offers, 7, 1, 7, 1, f.sink()));
    // Two rows were there and two are added. A copy that read its own new rows as source would go
    // past 4.
    EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM AddCostsList WHERE offerid = 7")).toInt(), 4);
    EXPECT_TRUE(f.lines.isEmpty());
}

TEST(AdditionalCosts, Deletes)
{
    // One row for each thing a delete must tell apart: the offer's own row, two modules, and
    // another offer with module 0 as well.
    auto fill = [](Costs& f) {
        f.add(7, 0, QStringLiteral("own"), 1.0);
        f.add(7, 1, QStringLiteral("m1"), 1.0);
        f.add(7, 2, QStringLiteral("m2"), 1.0);
        f.add(8, 0, QStringLiteral("other"), 1.0);
    };
    {
        SCOPED_TRACE("one module");
        Costs f;
        fill(f);
        ASSERT_TRUE(DeleteAddCosts(*f.offers, 7, 1, f.sink()));
        EXPECT_EQ(f.rows("id"), (vx::test::Rows{"id=own", "id=m2", "id=other"}));
    }
    {
        SCOPED_TRACE("module 0: only the offer's own rows");
        Costs f;
        fill(f);
        ASSERT_TRUE(DeleteAddCosts(*f.offers, 7, 0, f.sink()));
        EXPECT_EQ(f.rows("id"), (vx::test::Rows{"id=m1", "id=m2", "id=other"}));
    }
    {
        SCOPED_TRACE("the whole offer, its own rows included");
        Costs f;
        fill(f);
        ASSERT_TRUE(DeleteAddCostsOfferAll(*f.offers, 7, f.sink()));
        // Module 0 of offer 8 stays, so the offer number limits this delete too.
        EXPECT_EQ(f.rows("id"), (vx::test::Rows{"id=other"}));
    }
}

TEST(AdditionalCosts, FailuresAreLoggedAndUndoTheirOwnWrites)
{
    {
        SCOPED_TRACE("a copy refused at its second row stores none");
        Costs f;
        f.add(7, 1, QStringLiteral("a"), 1.0);
        f.add(7, 1, QStringLiteral("b"), 2.0);
        // In SQLite, RAISE(ABORT) takes back only the failing INSERT. Row 'a', stored just before,
        // would stay in the table if the copy did not undo its own work, so the count of 0 below
        // proves that it does.
        f.offers->execute(QStringLiteral("CREATE TRIGGER refuse_b BEFORE INSERT ON AddCostsList WHEN NEW.id = 'b' "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        EXPECT_FALSE(SaveAsAddCosts(*f.offers, 9, 1, 7, 1, f.sink()));
        EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM AddCostsList WHERE offerid = 9")).toInt(), 0);
        ASSERT_EQ(f.lines.size(), 1);
        EXPECT_TRUE(f.lines[0].text.startsWith(QStringLiteral("Error SaveAsAddCosts:  - "))) << f.lines[0].text.toStdString();
        EXPECT_EQ(f.lines[0].code, 0);
    }
    {
        SCOPED_TRACE("without the table");
        Costs f;
        f.offers->execute(QStringLiteral("DROP TABLE AddCostsList"));
        const AddCosts_Summary s = GetAddCosts(*f.offers, 7, 1, 0, ChargeCurrencies(QStringLiteral("EUR")), f.sink());
        EXPECT_FALSE(s.complete);
        EXPECT_EQ(s.Total, QStringLiteral("0"));
        EXPECT_FALSE(DeleteAddCosts(*f.offers, 7, 1, f.sink()));
        EXPECT_FALSE(DeleteAddCostsOfferAll(*f.offers, 7, f.sink()));
        // Each text is cut at its first " - ", since what follows is the error's own wording and
        // not fixed here.
        QStringList starts;
        for (const LogLine& l : f.lines)
            starts << l.text.section(QStringLiteral(" - "), 0, 0);
        // One line for each of the three failed calls, in the order they were made.
        EXPECT_EQ(starts, (QStringList{QStringLiteral("Error GetAddCosts: "), QStringLiteral("Error DeleteAddCosts: "),
                                       QStringLiteral("Error DeleteAddCostsOfferAll: ")}));
    }
}
