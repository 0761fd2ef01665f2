// The pricing pass: the order of its steps, the numbering of kit rows
// without a brother group, and a failing pricer that leaves the others.

#include "price_fixture.h"
#include "pricing/prices/pricing_pass.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::pricing;

namespace {

// Replaces the real pricers with a log: an override appends its own name to calls, and
// accessories() appends the table it was given. One list therefore shows both the order of the
// steps and the tables handed to the accessory step.
struct RecordingSteps : PricingSteps {
    QStringList calls;
    void accessories(const QString& table) override { calls << table; }
    void profiles() override { calls << QStringLiteral("profiles"); }
    void kits() override { calls << QStringLiteral("kits"); }
    void glasses() override { calls << QStringLiteral("glasses"); }
    void blinds() override { calls << QStringLiteral("blinds"); }
    void nets() override { calls << QStringLiteral("nets"); }
    void sills() override { calls << QStringLiteral("sills"); }
    void machining() override { calls << QStringLiteral("machining"); }
    void rawMaterials() override { calls << QStringLiteral("raw"); }
    void numberKits() override { calls << QStringLiteral("number"); }
};

}  // namespace

TEST(PricingPass, StepsRunInTheirOrder)
{
    // Thirteen steps run in both modes. The list is compared whole, so a missing, repeated or
    // swapped step fails the test just as a wrong table name does.
    const QStringList order = {
        QStringLiteral("report4"),  QStringLiteral("profiles"), QStringLiteral("report5"),  QStringLiteral("kits"),
        QStringLiteral("report8"),  QStringLiteral("glasses"),  QStringLiteral("report10"), QStringLiteral("report12"),
        QStringLiteral("report14"), QStringLiteral("blinds"),   QStringLiteral("nets"),     QStringLiteral("sills"),
        QStringLiteral("machining")};
    for (bool raw : {false, true}) {
        RecordingSteps steps;
        runPricingSteps(steps, raw);
        QStringList expected = order;
        // The raw-material step comes after machining and before the numbering, which stays last:
        // 14 calls without it, 15 with it.
        if (raw)
            expected << QStringLiteral("raw");
        expected << QStringLiteral("number");
        EXPECT_EQ(steps.calls, expected);
    }
}

TEST(PricingPass, UseRawMaterialsReadsAsANumber)
{
    // The text is read as a number with either a comma or a point, and it must equal 1. "2" is a
    // number other than zero and still means no.
    const std::pair<const char*, bool> cases[] = {{"1", true},  {"1,0", true}, {"1.0", true},
                                                  {"2", false}, {"0", false},  {"", false}};
    for (const auto& [text, uses] : cases)
        EXPECT_EQ(usesRawMaterials(QLatin1String(text)), uses) << text;
}

TEST(PricingPass, UngroupedKitRowsAreNumberedInStoredOrder)
{
    test::PriceFixture f;
    // An a13 of 0 marks a row that has no number yet. The codes are deliberately out of
    // alphabetical order: numbering by s0 would give M 1001 and Z 1002, the reverse of what is
    // expected here.
    f.work->execute(QStringLiteral("INSERT INTO Report2 (s0, a13) VALUES ('Z', 0), ('A', 2), ('M', 0)"));
    numberUngroupedKits(*f.work);
    auto rs = f.work->openRecordset(QStringLiteral("SELECT a13 FROM Report2 ORDER BY rowid"),
                                    db::RecordsetType::Snapshot);
    QList<double> numbers;
    for (; !rs->eof(); rs->moveNext())
        numbers << rs->value(0).toDouble();
    // Z and M take 1001 and 1002 in rowid order. A keeps its 2 and uses up no number on the way.
    EXPECT_EQ(numbers, (QList<double>{1001, 2, 1002}));
}

TEST(PricingPass, AFailingPricerKeepsNoneOfItsRowsAndTheOthersRun)
{
    test::PriceFixture f;
    f.glazing->execute(
        QStringLiteral("INSERT INTO gl_packed (Id, Price, money, Variables) VALUES ('GP', '10', 'EUR', 'Use_price_flag=1')"));
    // A sill carries its price and currency in the variables text, one key=value pair on each
    // line.
    f.catalog->execute(QStringLiteral("INSERT INTO Sill (id, name, variables) VALUES ('S1', 'Sill', ?)"),
                       {QStringLiteral("Price=20\r\nmoney=EUR")});
    // The second glass row is own-priced in a module of count 0.
    f.work->execute(QStringLiteral("INSERT INTO Report3 (s0, a2, a7, a8, a12) VALUES ('GP', 1, 1000, 1000, 0), "
                                   "('GP', 0, 1000, 1000, 1)"));
    // A length of 1.5 at the price of 20 gives the 30 checked below.
    f.work->execute(QStringLiteral("INSERT INTO Report15 (s0, a0, a2, a7, a8) VALUES ('S1', 1.5, 1, 1500, 1500)"));
    // This kit names no currency, but its a5 of 0 means it is not converted, so the missing
    // currency logs nothing and the glass error stays the single logged text.
    f.work->execute(QStringLiteral("INSERT INTO Report2 (s0, a0, a3, a4, a5, a13) VALUES ('K', 1, 1, 5, 0, 0)"));

    QStringList hooks;
    PricingSetup setup;
    setup.catalogDb = f.catalog.get();
    setup.glazingDb = f.glazing.get();
    setup.configDb = f.config.get();
    setup.CurrencyText = QStringLiteral("EUR");
    // Switches the raw-material hook on; the comma form has to be understood here as well.
    setup.UseRawMaterials = QStringLiteral("1,0");
    setup.langText = &test::priceLangText;
    setup.log = &f.log;
    // Returning true reports success; a false would count as a failed step.
    setup.hooks.CalckOperations = [&](db::Database&, const QString& t) {
        hooks << QStringLiteral("CalckOperations ") + t;
        return true;
    };
    setup.hooks.ExpandProfileOperations = [&](db::Database&) {
        hooks << QStringLiteral("ExpandProfileOperations");
        return true;
    };
    setup.hooks.ChangeIDwithRAWmaterial = [&](db::Database& work) {
        // Runs before the numbering.
        hooks << QStringLiteral("raw %1").arg(work.scalar(QStringLiteral("SELECT a13 FROM Report2")).toInt());
        return true;
    };
    PricingPass pass(setup);
    {
        // The caller owns the transaction and commits it although a pricer failed. The pass must
        // therefore undo the failing step by itself, or the commit would keep its half-done rows.
        auto tx = f.work->transaction();
        pass.CalckFunctionsFillREport(*f.work);
        tx.commit();
    }
    // The failure does not leave the pass as an exception: it shows in failed() and in one logged
    // text, and the later steps still run.
    EXPECT_TRUE(pass.failed());
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("Error Calc_Glasses_Price:  - Division by zero")});
    // The sum takes in the first glass row, whose count is 1. A price written for it before the
    // second row failed would show up here.
    EXPECT_EQ(f.work->scalar(QStringLiteral("SELECT sum(a3) FROM Report3")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(f.work->scalar(QStringLiteral("SELECT a3 FROM Report15")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(f.work->scalar(QStringLiteral("SELECT a8 FROM Report2")).toDouble(), 5);
    EXPECT_EQ(f.work->scalar(QStringLiteral("SELECT a13 FROM Report2")).toInt(), 1001);
    // The operations hook is called for report4 and report5 alone, not for the other accessory
    // tables.
    EXPECT_EQ(hooks, (QStringList{QStringLiteral("CalckOperations report4"), QStringLiteral("CalckOperations report5"),
                                  QStringLiteral("ExpandProfileOperations"), QStringLiteral("raw 0")}));
}

TEST(PricingPass, AMachiningStepThatFailsIsRolledBackAndTheNextRuns)
{
    test::PriceFixture f;
    f.work->execute(QStringLiteral("INSERT INTO Report1 (s15, m0) VALUES ('1/2/3/1', '')"));
    PricingSetup setup;
    setup.catalogDb = f.catalog.get();
    setup.glazingDb = f.glazing.get();
    setup.configDb = f.config.get();
    setup.langText = &test::priceLangText;
    setup.log = &f.log;
    setup.hooks.CalckOperationFormula = [](db::Database& work) {
        // The hook writes first and then returns false, without throwing. The return value alone
        // must be enough to undo the write.
        work.execute(QStringLiteral("UPDATE Report1 SET M2 = 'half'"));
        return false;
    };
    setup.hooks.ExpandProfileOperations = [](db::Database& work) {
        // Writes a different column from the failing hook, so the two outcomes can be told apart
        // in the same row.
        work.execute(QStringLiteral("UPDATE Report1 SET m0 = 'next'"));
        return true;
    };
    PricingPass pass(setup);
    {
        auto tx = f.work->transaction();
        pass.CalckFunctionsFillREport(*f.work);
        tx.commit();
    }
    EXPECT_TRUE(pass.failed());
    // After the rollback M2 is back to its unset state, and coalesce turns a NULL into an empty
    // text for the comparison.
    EXPECT_EQ(f.work->scalar(QStringLiteral("SELECT coalesce(M2, '') FROM Report1")).toString(), QString());
    EXPECT_EQ(f.work->scalar(QStringLiteral("SELECT m0 FROM Report1")).toString(), QStringLiteral("next"));
}

TEST(PricingPass, RowsAreReadByS0IgnoringCaseWithTiesInStoredOrder)
{
    test::PriceFixture f;
    f.work->execute(QStringLiteral("INSERT INTO Report3 (s0, a0) VALUES ('b', 1), ('A', 2), ('B', 3), ('a', 4)"));
    QList<double> order;
    for (const ReportLine& l : readReportLines(*f.work, QStringLiteral("Report3"), LineOrder::ByS0))
        order << l.a[0];
    // The two spellings of A come first in stored order (2, 4), then those of B (1, 3). A
    // comparison by character code would put both capitals first and give 2, 3, 4, 1.
    EXPECT_EQ(order, (QList<double>{2, 4, 1, 3}));
}
