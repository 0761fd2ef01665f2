// The module price: the per-piece sums over hand-filled report rows of every
// category, and a module priced end to end on the demo catalogue.

#include "database/demo_catalogue.h"
#include "model/module_record.h"
#include "pricing/materials/bom_fixture.h"
#include "pricing/prices/module_price.h"
#include "price_fixture.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::pricing;

namespace {

void insert(db::Database& work, const char* table, const QList<std::pair<const char*, double>>& values)
{
    QStringList columns, marks;
    QVariantList params;
    for (const auto& [column, value] : values) {
        columns << QLatin1String(column);
        marks << QStringLiteral("?");
        params << value;
    }
    work.execute(QStringLiteral("INSERT INTO ") + QLatin1String(table) + u'(' + columns.join(u',') +
                     QStringLiteral(") VALUES (") + marks.join(u',') + u')',
                 params);
}

}  // namespace

TEST(ModulePriceSums, EveryCategoryPerPiece)
{
    test::PriceFixture f;
    db::Database& w = *f.work;
    insert(w, "report1", {{"a8", 100}, {"a12", 4}, {"a13", 5}});
    insert(w, "report1", {{"a8", 200}});
    insert(w, "report4", {{"a8", 10}, {"a12", 1}, {"a13", 10}});
    // Sills: an item row, one not used, an own-priced one; accessories of
    // an ordinary sill and of an own-priced one.
    insert(w, "report15", {{"a3", 40}, {"a5", 2}, {"a10", 1}});
    insert(w, "report15", {{"a3", 99}, {"a5", 9}});
    insert(w, "report15", {{"a10", 1}, {"a12", 1}, {"a13", 20}, {"a19", 1}, {"a14", 10}, {"a15", 3}, {"a16", 4},
                           {"a17", 5}, {"a18", 50}});
    insert(w, "report10", {{"a8", 6}, {"a13", 50}, {"a14", 1}});
    insert(w, "report10", {{"a8", 1000}, {"a13", 50}, {"a14", 1}, {"a15", 1}});
    // Kits: used and not used; kit accessories counted whatever their a15.
    insert(w, "report2", {{"a8", 30}, {"a12", 3}, {"a5", 1}, {"a13", 50}});
    insert(w, "report2", {{"a8", 500}});
    insert(w, "report5", {{"a8", 8}, {"a12", 2}, {"a13", 10}, {"a14", 1}, {"a15", 1}});
    insert(w, "report5", {{"a8", 100}});
    // Glazing: a pack, an own-priced pack, glasses of an ordinary and of an
    // own-priced pack, accessories likewise.
    insert(w, "report3", {{"a3", 60}, {"a5", 6}, {"a10", 1}});
    insert(w, "report3", {{"a10", 1}, {"a12", 1}, {"a13", 80}, {"a19", 8}, {"a14", 88}, {"a15", 1}, {"a16", 2},
                          {"a17", 3}, {"a18", 4}});
    insert(w, "report7", {{"a3", 10}, {"a5", 1}, {"a10", 1}});
    insert(w, "report7", {{"a3", 70}, {"a10", 1}, {"a15", 1}});
    insert(w, "report8", {{"a8", 4}, {"a13", 25}, {"a14", 1}});
    insert(w, "report8", {{"a8", 300}, {"a13", 25}, {"a14", 1}, {"a15", 1}});
    insert(w, "report11", {{"a3", 12}, {"a10", 1}});
    insert(w, "report11", {{"a10", 1}, {"a12", 1}, {"a13", 2}, {"a14", 2}, {"a15", 7}, {"a18", 9}});
    insert(w, "report12", {{"a8", 2}, {"a14", 1}});
    insert(w, "report13", {{"a10", 1}, {"a12", 1}, {"a13", 4}, {"a19", 2}, {"a14", 6}, {"a18", 3}});

    ModulePriceSums e;
    e.Base_profiles_price = 150;
    e.Base_profiles_brack = 2;
    e.Accessories_price = 5;
    e.Accessories_brack = 0.5;
    e.Modul_Sill_price = 23;
    e.Modul_Sill_brack = 1;
    e.Modul_SillOP_price = 10;
    e.Modul_SillOP_brack = 0.5;
    e.Modul_SillOwn_MatVal = 5;
    e.Modul_SillOwn_LabourVal = 3;
    e.Modul_SillOwn_MontVal = 4;
    e.Modul_SillOwn_ProfitVal = 5;
    e.Modul_SillOwn_Total = 50;
    e.Modul_Hardware_price = 19;
    e.Modul_Hardware_brack = 2.5;
    e.Gl_packed_price = 37;
    e.Gl_packed_brack = 3.5;
    e.Modul_Gl_packedOP_price = 40;
    e.Modul_Gl_packedOP_brack = 4;
    e.Modul_Gl_packedOwn_MatVal = 44;
    e.Modul_Gl_packedOwn_LabourVal = 1;
    e.Modul_Gl_packedOwn_MontVal = 2;
    e.Modul_Gl_packedOwn_ProfitVal = 3;
    e.Modul_Gl_packedOwn_Total = 4;
    e.Modul_Blinds_price = 7;
    e.Modul_BlindsOP_price = 1;
    e.Modul_BlindOwn_MatVal = 1;
    e.Modul_BlindOwn_LabourVal = 7;
    e.Modul_BlindOwn_Total = 9;
    e.Modul_MosquitoOP_price = 2;
    e.Modul_MosquitoOP_brack = 1;
    e.Modul_MosquitoOwn_MatVal = 3;
    e.Modul_MosquitoOwn_Total = 3;
    // (104 x 5 % + 11 x 10 % + 6 x 50 % + 10 x 10 % + 4 x 25 %) / 2
    e.price_correction = 5.65;

    const ModulePriceSums first = sumModulePrice(w, 2);
    EXPECT_EQ(first, e) << first.price_correction;
    // Every field is set, not added to: a second sum is the same.
    EXPECT_EQ(sumModulePrice(w, 2), first);

    model::ModuleRecord record;
    record.Modul_SillMatVal = 77;
    record.m2_fix = 3;
    applyModulePrice(first, record);
    EXPECT_EQ(record.Modul_Hardware_price, 19);
    EXPECT_EQ(record.Modul_MosquitoOwn_Total, 3);
    EXPECT_EQ(record.price_correction, 5.65);
    EXPECT_EQ(record.Modul_SillMatVal, 77);  // not one of the sums
    EXPECT_EQ(record.m2_fix, 3);
}

TEST(ModulePriceSums, EmptyTablesGiveZeroAndNoCountIsRefused)
{
    test::PriceFixture f;
    EXPECT_EQ(sumModulePrice(*f.work, 3), ModulePriceSums{});
    insert(*f.work, "report1", {{"a8", 300}});
    EXPECT_EQ(sumModulePrice(*f.work, 3).Base_profiles_price, 100);
    EXPECT_THROW(sumModulePrice(*f.work, 0), std::exception);
}

TEST(ModulePrice, ReportTitle)
{
    EXPECT_EQ(moduleReportTitle(12, 3), "12(3)");
    EXPECT_EQ(moduleReportTitle(7, 12), "7(12)");
}

namespace {

// The demo frame of 1000 x 800 in VF7001 with the pack 4-16-4LE in its
// cell, priced on the demo catalogue in euro.
struct PricedModule {
    test::BomFixture f;
    std::unique_ptr<db::Database> config;
    model::ModuleRecord record;
    ModulePriceContext ctx;

    explicit PricedModule(const QString& fill, int16_t count, const QString& cellNodes = QString())
    {
        const QString configPath = f.folder.filePath(QStringLiteral("Config.mdb"));
        database::createDemoDatabase(database::DbKind::Config, configPath);
        config = db::Database::open(configPath);
        const int32_t frame = f.frameModule(1000, 800, QStringLiteral("VF7001"), QString());
        f.c.at(frame + 1).Fill = fill;
        f.c.at(frame + 1).Variables = QStringLiteral("Dist_l_gl=10\r\nDist_h_gl=8");
        f.c.at(frame + 1).exNodes = QString(cellNodes).replace(QStringLiteral("%cell"), QString::number(frame + 1));
        f.prepare();
        record.Offerta_id = 7;
        record.Modul_id = 3;
        record.Modul_Count = count;
        ctx.bom = f.ctx;
        ctx.state = &f.state;
        ctx.pricing.catalogDb = f.catalog.get();
        ctx.pricing.glazingDb = f.glazing.get();
        ctx.pricing.configDb = config.get();
        ctx.pricing.CurrencyText = QStringLiteral("EUR");
        ctx.pricing.langText = &test::priceLangText;
    }
};

}  // namespace

TEST(ModulePrice, DemoFrameWithGlassEndToEnd)
{
    for (int16_t count : {1, 3}) {
        SCOPED_TRACE(count);
        PricedModule m(QStringLiteral("4-16-4LE"), count);
        const ModulePriceResult r = Calc_Modul_price(m.ctx, m.record);
        ASSERT_EQ(r.status, ModulePriceStatus::Complete);
        EXPECT_EQ(r.ReportTitle, "7(3)");
        // Four sides cut at the outline 1000 x 800: 3.6 m at 6.4, scrap 4 %
        // (PVC), discount 5 % (PVC-PROF).
        EXPECT_NEAR(m.record.Base_profiles_price, 23.04, 1e-9);
        EXPECT_NEAR(m.record.Base_profiles_brack, 0.9216, 1e-9);
        EXPECT_NEAR(m.record.price_correction, 23.9616 * 0.05, 1e-9);
        // The glass 850 x 652 (0.5542 m2, above the minimum) at 38.50, scrap 2 %.
        EXPECT_NEAR(m.record.Gl_packed_price, 0.5542 * 38.5, 1e-9);
        EXPECT_NEAR(m.record.Gl_packed_brack, 0.5542 * 38.5 * 0.02, 1e-9);
        EXPECT_EQ(m.record.Modul_Hardware_price, 0);
        EXPECT_EQ(m.record.Modul_Sill_price, 0);
        EXPECT_EQ(m.record.Modul_BlindOwn_Total, 0);

        // A second run prices the same.
        const model::ModuleRecord once = m.record;
        EXPECT_EQ(Calc_Modul_price(m.ctx, m.record).status, ModulePriceStatus::Complete);
        EXPECT_EQ(m.record, once);
        EXPECT_EQ(m.f.codes(), QList<int32_t>{});

        // A price changed since, here or by another program, is the one taken.
        m.f.catalog->execute(QStringLiteral("UPDATE Frame SET Price = 8 WHERE Id = 'VF7001'"));
        ASSERT_EQ(Calc_Modul_price(m.ctx, m.record).status, ModulePriceStatus::Complete);
        EXPECT_NEAR(m.record.Base_profiles_price, 3.6 * 8, 1e-9);
        {
            auto other = db::Database::open(m.f.catalog->path());
            other->execute(QStringLiteral("UPDATE Frame SET Price = 5 WHERE Id = 'VF7001'"));
        }
        ASSERT_EQ(Calc_Modul_price(m.ctx, m.record).status, ModulePriceStatus::Complete);
        EXPECT_NEAR(m.record.Base_profiles_price, 3.6 * 5, 1e-9);
    }
}

// What the demo's own-priced items cost a module copy does not depend on how
// many copies the module has: their formulas and percents are per copy.
TEST(ModulePrice, TheDemoOwnPricedItemsCostTheSameACopyWhateverTheCount)
{
    const QString blind = QStringLiteral("\r\nBlindS00=RB-OWN\r\nBlindS00SelStr=(%cell)\r\n");
    double glass[2] = {}, blinds[2] = {};
    for (int i = 0; i < 2; ++i) {
        const int16_t count = i == 0 ? 1 : 3;
        SCOPED_TRACE(count);
        PricedModule m(QStringLiteral("4-16-4OP"), count, blind);
        ASSERT_EQ(Calc_Modul_price(m.ctx, m.record).status, ModulePriceStatus::Complete);
        EXPECT_EQ(m.f.codes(), QList<int32_t>{});
        glass[i] = m.record.Modul_Gl_packedOwn_Total;
        blinds[i] = m.record.Modul_BlindOwn_Total;
    }
    EXPECT_GT(glass[0], 0);
    EXPECT_GT(blinds[0], 0);
    EXPECT_NEAR(glass[1], glass[0], 1e-9);
    EXPECT_NEAR(blinds[1], blinds[0], 1e-9);
}

TEST(ModulePrice, SkippedItemsLeaveItIncompleteAndFailuresLeaveTheRecord)
{
    {
        PricedModule m(QStringLiteral("NO-SUCH-PACK"), 1);
        const ModulePriceResult r = Calc_Modul_price(m.ctx, m.record);
        EXPECT_EQ(r.status, ModulePriceStatus::Incomplete);
        EXPECT_FALSE(r.skipped.isEmpty());
        EXPECT_NEAR(m.record.Base_profiles_price, 23.04, 1e-9);
        EXPECT_EQ(m.record.Gl_packed_price, 0);
    }
    {
        PricedModule m(QStringLiteral("4-16-4LE"), 0);
        m.record.Base_profiles_price = 11;
        m.record.Gl_packed_price = 12;
        const model::ModuleRecord before = m.record;
        const ModulePriceResult r = Calc_Modul_price(m.ctx, m.record);
        EXPECT_EQ(r.status, ModulePriceStatus::Failed);
        EXPECT_EQ(m.record, before);
        ASSERT_FALSE(m.f.lines.empty());
        EXPECT_EQ(m.f.lines.back().text, "Error Calc_Modul_price:  - Division by zero");
        EXPECT_EQ(m.f.lines.back().code, 0);
    }
    {
        // A pricer that fails: an own-priced glass row in the demo pack, made
        // to fail by a currency relation that overflows.
        PricedModule m(QStringLiteral("4-16-4LE"), 1);
        m.config->execute(QStringLiteral("UPDATE money_group SET Relation = 1e308 WHERE Id = 'USD'"));
        m.f.glazing->execute(QStringLiteral("UPDATE gl_packed SET money = 'USD', Price = '1e10' WHERE Id = '4-16-4LE'"));
        m.record.Gl_packed_price = 12;
        const model::ModuleRecord before = m.record;
        EXPECT_EQ(Calc_Modul_price(m.ctx, m.record).status, ModulePriceStatus::Failed);
        EXPECT_EQ(m.record, before);
    }
}

// The mark of a save: the log's count, or the price's own problems when the
// log counted fewer (an item left out whose line never reached the log).
TEST(ModulePrice, TheMarkOfASavedPriceCountsWhatItLeftOut)
{
    ModulePriceResult incomplete;
    incomplete.status = ModulePriceStatus::Incomplete;
    incomplete.skipped = {{2, 1021, QStringLiteral("ST-F70")}, {4, 1003, QStringLiteral("TT-1W")},
                          {5, 1026, QStringLiteral("4-16-4LE")}, {2, 1006, QStringLiteral("SL-150")}};
    ModulePriceResult complete;
    complete.status = ModulePriceStatus::Complete;
    ModulePriceResult failed;
    const auto allOn = [](int32_t) { return true; };
    const auto sillOnly = [](int32_t code) { return code == 1006; };
    const auto noneOn = [](int32_t) { return false; };
    struct Case {
        const char* what;
        int logged;
        const ModulePriceResult* price;
        std::function<bool(int32_t)> counts;
        int problems;
    };
    const Case cases[] = {
        {"no price", 2, nullptr, allOn, 2},
        {"complete", 0, &complete, allOn, 0},
        {"four items left out", 0, &incomplete, allOn, 4},
        {"only the sill's switch on", 0, &incomplete, sillOnly, 1},
        {"every switch off", 0, &incomplete, noneOn, 0},
        {"the log counted more", 6, &incomplete, allOn, 6},
        {"failed", 0, &failed, noneOn, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(savedModuleProblems(c.logged, c.price, c.counts), c.problems) << c.what;
}

// The glasses of a pack priced by its glasses come in their own currencies:
// converted as every other priced row, or warned about when the currency is
// unknown; a second pass over the same rows converts nothing again.
TEST(ModulePrice, PackGlassesAreConvertedIntoTheBaseCurrency)
{
    PricedModule m(QStringLiteral("TEST-GLASSES"), 1);
    m.f.glazing->execute(QStringLiteral("INSERT INTO glasses (Id, Price, comment, money, Brak_group) VALUES "
                                        "('G-USD', '10', 'usd glass', 'USD', '5'), ('G-ZZZ', '20', 'odd', 'ZZZ', '0')"));
    m.f.glazing->execute(QStringLiteral("INSERT INTO gl_packed (Id, comment, money, accessories, GWidth, Variables) "
                                        "VALUES ('TEST-GLASSES', 'pack', 'EUR', ?, '24', 'Use_price_flag=0')"),
                         {QStringLiteral("F4 = 1\r\nG-USD = 1\r\nG-ZZZ = 1")});
    const double area = 0.5542;
    // F4 in euro (scrap 2 %), G-USD at 0.92 (scrap 5 %), G-ZZZ unconverted.
    const double base = area * 9.5 + area * 10 * 0.92 + area * 20;
    const double scrap = area * 9.5 * 0.02 + area * 10 * 0.92 * 0.05;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        m.f.lines.clear();
        const ModulePriceResult r = Calc_Modul_price(m.ctx, m.record);
        ASSERT_NE(r.status, ModulePriceStatus::Failed);
        EXPECT_NEAR(m.record.Gl_packed_price, base, 1e-9);
        EXPECT_NEAR(m.record.Gl_packed_brack, scrap, 1e-9);
        int unknown = 0;
        for (const model::LogLine& l : m.f.lines)
            if (l.code == 1103) {
                ++unknown;
                EXPECT_EQ(l.text, "[33]G-ZZZ[34] (ZZZ)");
            }
        EXPECT_EQ(unknown, 1);
        // The pricing pass again over the rows as they stand.
        PricingSetup setup = m.ctx.pricing;
        setup.log = m.ctx.bom.log;
        PricingPass again(setup);
        again.CalckFunctionsFillREport(*m.f.work);
        EXPECT_NEAR(sumModulePrice(*m.f.work, 1).Gl_packed_price, base, 1e-9);
    }
}
