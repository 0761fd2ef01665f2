/*
 * Checks an offer's price sheet from the sums over its module rows up to the final price, then the
 * scaling check for formulas and the list of modules marked as in error. Tests on SheetFixture
 * fill the tables, the scheme and the offer, call run() and compare the texts in the grids. run()
 * works on the same sheet and scheme each time, so a second call shows what is replaced and what
 * stays. Texts come from a stub that prints word and number, so Propertis_Offerta_Form#84 in an
 * expectation is a text key, not a translation.
 */
#include "offer_fixtures.h"

#include "model/module_marks.h"
#include "offers/formula_check.h"
#include "offers/offer_price_sheet.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::test::OfferFixture;
using vx::test::SeparatorScope;

namespace {

// The log callback keeps the address of this fixture, so a fixture has to stay where it was built.
// The context only borrows the offers database, which the base fixture owns.
struct SheetFixture : OfferFixture {
    // Prices are printed with the separator in force, so it is held at a point for the life of the
    // fixture; expected texts such as 127.51 depend on it.
    SeparatorScope point{u'.'};
    QList<QPair<QString, int>> logged;
    offers::SheetContext sheetCtx;
    offers::OfferPriceSheet sheet;

    SheetFixture()
    {
        sheetCtx.offersDb = offers.get();
        sheetCtx.langText = [](const QString& w, int n) -> QString { return QStringLiteral("%1#%2").arg(w).arg(n); };
        sheetCtx.log = [this](const QString& t, int code) { logged << qMakePair(t, code); };
        sheetCtx.CurrencyText = QStringLiteral("EUR");
    }
    // The offer number is fixed, so rows meant for the sheet must be added under 12. A successful
    // run also writes the evaluated results into s.scheme; a failing one returns false.
    bool run() { return offers::Offerta_Show_Price(sheetCtx, 12, s.offer, s.scheme, sheet); }
};

}  // namespace

// Each sum is the value times Modul_Count: count 2 turns 100 into 200 and 2.5 into 5, a negative
// count subtracts, and a Null count weighs as 0. No separator is set here, so "2,5" and "2.5" must
// read alike whatever the system uses.
TEST(OfferPriceSheet, ModuleCountsWeighEveryColumnAndKeyAndLocksFollowOneRule)
{
    struct Case {
        const char* name;
        QVariant count;
        QVariant variables;
        double profiles;  // Base_profiles_price sum of one row priced 100
        double frameLength;
        bool locked;
    };
    // The flags behave as whole numbers rounded half to even, where a result other than 0 locks:
    // 0,5 becomes 0 and stays open, 1.5 becomes 2 and locks, and -1 locks as well.
    const Case cases[] = {
        {"count 2", 2, QStringLiteral("Modul_L_Frame=2,5\r\nlock_flag=1"), 200, 5, true},
        {"count 1", 1, QStringLiteral("Modul_L_Frame=2.5\r\nlock_flag=0,5"), 100, 2.5, false},
        {"count 0", 0, QStringLiteral("Modul_L_Frame=2.5\r\nlock_flag=-1"), 0, 0, true},
        {"count -1", -1, QStringLiteral("Modul_L_Frame=2.5\r\nlock_flag=1.5"), -100, -2.5, true},
        {"Null count", QVariant(), QStringLiteral("Modul_L_Frame=2.5\r\nlock_flag=0"), 0, 0, false},
        {"Null Variables", 1, QVariant(), 100, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferFixture f;
        f.addModule(12, 1, c.count, {{QStringLiteral("Base_profiles_price"), 100}}, c.variables);
        // A row of another offer with large values. If the sum lost its filter on the offer,
        // profiles would grow by 5 x 1000 and the locked counter by 1.
        f.addModule(13, 1, 5, {{QStringLiteral("Base_profiles_price"), 1000}}, QStringLiteral("lock_flag=1"));
        const auto sums = offers::sumOfferModules(*f.offers, 12);
        EXPECT_DOUBLE_EQ(sums.totals.Base_profiles_price, c.profiles);
        EXPECT_DOUBLE_EQ(sums.totals.Modul_L_Frame, c.frameLength);
        // Rows are counted, not pieces: the module with count 0 is still one module, and its lock
        // still counts although it adds nothing to the sums.
        EXPECT_EQ(sums.modules, 1);
        EXPECT_EQ(sums.locked, c.locked ? 1 : 0);
    }
}

TEST(OfferPriceSheet, LockBoxFromTheCounters)
{
    // The result is 0 for no locked module, 1 for all of them and 2 for some. With no modules the
    // two counters are equal too, so that case must be settled before the test for all, or {0, 0}
    // would give 1.
    const std::tuple<int, int, int> cases[] = {{0, 0, 0}, {3, 0, 0}, {3, 1, 2}, {3, 2, 2}, {3, 3, 1}, {1, 1, 1}};
    for (const auto& [modules, locked, box] : cases)
        EXPECT_EQ(offers::lockBoxState(modules, locked), box) << modules << " " << locked;
}

TEST(OfferPriceSheet, DerivedFormulaVariablesLeaveOwnPricedItemsOut)
{
    pricing::PriceTotals t;
    // Powers of two, so each sum shows which slots it took.
    t.Modul_Hardware_price = 1;
    t.Accessories_price = 2;
    t.Modul_Blinds_price = 4;
    t.Modul_Mosquito_price = 8;
    t.Modul_Sill_price = 16;
    t.Base_profiles_price = 32;
    t.Gl_packed_price = 64;
    // From here on come the OP and Own slots. None of them may enter A or MAT, and since the
    // smallest is 128, one taken by mistake would push MAT past its expected 127.
    t.Modul_Gl_packedOP_price = 128;
    t.Modul_MosquitoOP_price = 256;
    t.Modul_SillOP_price = 512;
    t.Modul_BlindsOP_price = 1024;
    t.Modul_Gl_packedOwn_Total = 2048;
    t.Modul_SillOwn_MatVal = 4096;
    t.Modul_Hardware_brack = 0.5;
    t.Gl_packed_brack = 0.25;
    // Far larger than the other two brack values, so a leak into MATB would show at once: 0.5 +
    // 0.25 has to stay 0.75.
    t.Modul_BlindsOP_brack = 100;
    t.m2_fix = 1.5;
    t.m2_open = 2;
    t.Frames = 3;
    const pricing::Formula_Vars v = pricing::formulaVarsFrom(t);
    // A is 1 + 2 + 4 + 8 + 16, that is hardware, accessories, blinds, mosquito and sill. MAT adds
    // the profiles' 32 and the packed glass's 64, which makes 127.
    EXPECT_EQ(v.A, 31);
    EXPECT_EQ(v.MAT, 127);
    EXPECT_EQ(v.AB, 0.5);
    EXPECT_EQ(v.MATB, 0.75);
    EXPECT_EQ(v.M2, 3.5);
    EXPECT_EQ(v.M2F, 1.5);
    EXPECT_EQ(v.GLASSOP, 128);
    EXPECT_EQ(v.BLOPB, 100);
    EXPECT_EQ(v.GlassOwnTotal, 2048);
    EXPECT_EQ(v.SillOwnMatVal, 4096);
    EXPECT_EQ(v.F, 3);
    EXPECT_EQ(v.P, 0);
    EXPECT_EQ(v.COLOR, QString());

    // Totals left at their defaults must give zeros, because the scheme of an offer without
    // modules is evaluated on such quantities.
    const pricing::Formula_Vars zero = pricing::formulaVarsFrom({});
    EXPECT_EQ(zero.MAT, 0);
    EXPECT_EQ(zero.M2, 0);
}

TEST(OfferPriceSheet, SchemeTableShowsTaxedGroupsAndSumsUnroundedValues)
{
    SheetFixture f;
    // The quantities come from two places: the profile and glass prices from columns, the hardware
    // price and the glass own total from the Variables text.
    f.addModule(12, 1, 1, {{QStringLiteral("Base_profiles_price"), 100}, {QStringLiteral("Gl_packed_price"), 1.004}},
                QStringLiteral("Modul_Hardware_price=1.004\r\nModul_Gl_packedOwn_Total=7"));
    f.s.scheme.Const.Mat = QStringLiteral("PR");
    f.s.scheme.Const.Profit = QStringLiteral("10");
    f.s.scheme.Const.Tax = 20;
    f.s.scheme.Glaz.Mat = QStringLiteral("G");
    f.s.scheme.Hardware.Mat = QStringLiteral("HW");
    f.s.scheme.Sill.Mat = QStringLiteral("5");
    f.s.scheme.Sill.Tax = 10;
    ASSERT_TRUE(f.run());
    const auto& g = f.sheet.GridPrices;
    // Column 0 is the label, 1 to 4 are the parts of the price, 5 is the total and 6 the currency.
    auto row = [&g](int r) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << g.text(r, c);
        return cells.join(u'|');
    };
    EXPECT_EQ(row(0), QStringLiteral("|Propertis_Offerta_Form#69|Propertis_Offerta_Form#60|Propertis_Offerta_Form#81|"
                                     "Propertis_Offerta_Form#61|Propertis_Offerta_Form#84|"));
    // Tax is worked into the amounts instead of getting a column: material 100 x 1.2 = 120, profit
    // 10 x 1.2 = 12, total 132.
    EXPECT_EQ(row(1), QStringLiteral("Propertis_Offerta_Form#82 +20% Propertis_Offerta_Form#97|120|0|0|12|132|EUR"));
    // This 1.004 and the one in row 4 print as 1. Adding the printed cells of column 1 would give
    // 120 + 1 + 1 + 5.5 = 127.5, where the sheet must show 127.51.
    EXPECT_EQ(row(2), QStringLiteral("Propertis_Offerta_Form#15 +0% Propertis_Offerta_Form#97|1|0|0|0|1|EUR"));
    // The own total appears in column 5 alone and without a tax label. It therefore enters the
    // last row's total, 132 + 1.004 + 7 + 1.004 + 5.5 = 146.508, but none of the parts before it.
    EXPECT_EQ(row(3), QStringLiteral("Propertis_Offerta_Form#120|0|0|0|0|7|EUR"));
    EXPECT_EQ(row(4), QStringLiteral("Propertis_Offerta_Form#55 +0% Propertis_Offerta_Form#97|1|0|0|0|1|EUR"));
    // A bare number is a valid formula. The sill's 5 is charged with its tax, 5 x 1.1 = 5.5,
    // although the module has no sill quantities.
    EXPECT_EQ(row(9), QStringLiteral("Propertis_Offerta_Form#99|5.5|0|0|0|5.5|EUR"));
    // 120 + 1.004 + 1.004 + 5.5 in column 1: the unrounded values are added
    // (and the glass own total 7 in column 5).
    EXPECT_EQ(row(12), QStringLiteral("Propertis_Offerta_Form#84|127.51|0|0|12|146.51|EUR"));
    EXPECT_TRUE(g.bold(12, 5));
    EXPECT_FALSE(g.bold(12, 6));
    EXPECT_EQ(g.rowHeight(11), 25);
    EXPECT_EQ(g.back(11, 6), offers::kSeparatorColour);
    EXPECT_EQ(g.back(0, 6), offers::kHeaderColour);
    EXPECT_EQ(f.s.scheme.Const.Total, 132);  // the results stay in the scheme
}

TEST(OfferPriceSheet, InformationTableRoundsHalfToEvenAfterSumming)
{
    SheetFixture f;
    // 0.03125 and 0.0625 are exact in binary, so doubling them gives true halves at the last
    // printed decimal. A value such as 0.005 is not exact and would not prove which way a half
    // goes.
    f.addModule(12, 1, 2, {{QStringLiteral("Base_profiles_price"), 100}, {QStringLiteral("Base_profiles_brack"), 10},
                           {QStringLiteral("Accessories_price"), 0.004}, {QStringLiteral("m2_fix"), 0.03125}},
                QStringLiteral("Modul_Hardware_price=0.0625\r\nModul_Lt_Sill=1.5"));
    f.addModule(12, 2, 1, {{QStringLiteral("Base_profiles_price"), 50}, {QStringLiteral("Base_profiles_brack"), 5},
                           {QStringLiteral("Accessories_price"), 0.004}, {QStringLiteral("Nuts"), QStringLiteral("3,7")}});
    ASSERT_TRUE(f.run());
    const auto& g = f.sheet.GridOfferInfo;
    // Two pieces at 100 and one at 50 give 250, their brack gives 2 x 10 + 5 = 25, and column 3
    // adds both.
    EXPECT_EQ(g.text(1, 1), QStringLiteral("250"));
    EXPECT_EQ(g.text(1, 2), QStringLiteral("25"));
    EXPECT_EQ(g.text(1, 3), QStringLiteral("275"));
    EXPECT_EQ(g.text(4, 1), QStringLiteral("0.01"));   // 3 x 0.004 = 0.012
    EXPECT_EQ(g.text(5, 1), QStringLiteral("0.12"));   // 2 x 0.0625 = 0.125
    // This quantity prints with three decimals where the prices print with two.
    EXPECT_EQ(g.text(14, 1), QStringLiteral("0.062")); // 2 x 0.03125 = 0.0625
    EXPECT_EQ(g.text(14, 4), QStringLiteral(" m2"));
    EXPECT_EQ(g.text(25, 3), QStringLiteral("3"));
    EXPECT_EQ(g.text(25, 4), QStringLiteral("m"));
    EXPECT_EQ(g.text(30, 1), QStringLiteral("3"));     // joints: the leading number of "3,7"
    EXPECT_EQ(g.text(30, 2), QStringLiteral("n"));
    EXPECT_TRUE(g.leftAligned(30, 2));
    EXPECT_EQ(g.text(42, 0), QStringLiteral("Propertis_Offerta_Form#128"));
    EXPECT_EQ(g.text(43, 0), QString());
    EXPECT_EQ(g.text(27, 3), QString());
    EXPECT_EQ(g.back(13, 4), offers::kHeaderColour);
    EXPECT_EQ(g.rowHeight(12), 25);
    // Again rows and not pieces: two module rows that stand for three pieces.
    EXPECT_EQ(f.sheet.OfferModulCount, 2);
}

TEST(OfferPriceSheet, FinalPriceWithTheOffersCorrection)
{
    struct Case {
        double total, percent;
        const char* correction;
        const char* price;
    };
    // The percentage may be negative: 200 at -5 gives a correction of -10 and a price of 190.
    // 2.125 is an exact half and prints as the even 2.12.
    const Case cases[] = {{1000, 10, "100", "1100"}, {200, -5, "-10", "190"}, {2.125, 0, "0", "2.12"},
                          {0, 10, "0", "0"}};
    SeparatorScope point(u'.');
    for (const Case& c : cases) {
        // The amount as one piece of a module, and as the offer's own charges.
        for (bool asModule : {true, false}) {
            // A new sheet for each pass, because showFinalPrice takes the module pieces from the
            // sheet itself; pieces left from the pass before would be priced again.
            offers::OfferPriceSheet sheet;
            if (asModule)
                sheet.ModulePieces = {{1, c.total}};
            offers::showFinalPrice(sheet, asModule ? 0 : c.total, c.percent);
            EXPECT_EQ(sheet.TextOfferPriceCorrecSum, QString::fromLatin1(c.correction)) << c.total << " " << asModule;
            EXPECT_EQ(sheet.Price, QString::fromLatin1(c.price)) << c.total << " " << asModule;
        }
    }

    SheetFixture f;
    // Both amounts are per piece and the count is 2, so the charge shows as 100 and the price
    // correction as 2 x -1.005 = -2.01 in the label.
    f.addModule(12, 1, 2, {{QStringLiteral("Add_money"), 50}, {QStringLiteral("price_correction"), -1.005}});
    f.s.scheme.Const.Mat = QStringLiteral("100");
    f.s.offer.Add_money = 800;
    f.s.offer.Comment_add_money = QStringLiteral("crane");
    f.s.offer.Offerta_PriceCorrPr = 10;
    ASSERT_TRUE(f.run());
    EXPECT_EQ(f.sheet.Moduls_add_money, QStringLiteral("100"));
    EXPECT_EQ(f.sheet.Add_money, QStringLiteral("800"));
    EXPECT_EQ(f.sheet.Comment_add_money, QStringLiteral("crane"));
    // Each piece is priced as the documents print it, the scheme's fixed 100
    // for each of the two: 2 x (100 + 50) x 1.1 + 800 x 1.1.
    EXPECT_EQ(f.sheet.TextOfferPriceCorrecSum, QStringLiteral("110"));
    // Taking the scheme's fixed 100 once for the whole offer would give (100 + 100 + 800) x 1.1 =
    // 1100, so this value tells the two ways apart.
    EXPECT_EQ(f.sheet.Price, QStringLiteral("1210"));
    EXPECT_EQ(f.sheet.PriceBackColour, offers::kReadOnlyColour);
    EXPECT_EQ(f.sheet.Label5_2,
              QStringLiteral("Propertis_Offerta_Form#5 ( Propertis_Offerta_Form#19 -2.01 EUR)"));
}

TEST(OfferPriceSheet, ModulesInErrorShowAZeroPriceOnRedAndOneNotice)
{
    SheetFixture f;
    // Inserted as 5, 3, 4, so the notice must put the numbers in order to read (3, 5). Module 4
    // carries the key with 0 and must stay out.
    f.addModule(12, 5, 1, {}, QStringLiteral("IsErrors=1"));
    f.addModule(12, 3, 1, {}, QStringLiteral("IsErrors=1"));
    f.addModule(12, 4, 1, {}, QStringLiteral("IsErrors=0"));
    f.s.scheme.Const.Mat = QStringLiteral("100");
    ASSERT_TRUE(f.run());
    // One marked module is enough to withhold the price of the whole offer, module 4 included. The
    // text has a blank after the zero, unlike the plain "0" of an offer that really costs nothing.
    EXPECT_EQ(f.sheet.Price, QStringLiteral("0 "));
    EXPECT_EQ(f.sheet.PriceBackColour, offers::kErrorColour);
    ASSERT_EQ(f.logged.size(), 1);
    EXPECT_EQ(f.logged[0].first, QStringLiteral("Main_form#14512(3, 5); "));
    EXPECT_EQ(f.logged[0].second, 5001);

    // Without a WHERE clause this clears the mark of all three modules. The log is not emptied, so
    // its size of 1 at the end means the second run added no notice.
    f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Variables = 'IsErrors=0'"));
    ASSERT_TRUE(f.run());
    // Each of the three pieces at the scheme's fixed 100, as the documents print them.
    EXPECT_EQ(f.sheet.Price, QStringLiteral("300"));
    EXPECT_EQ(f.sheet.PriceBackColour, offers::kReadOnlyColour);
    EXPECT_EQ(f.logged.size(), 1);
}

TEST(OfferPriceSheet, ProductionDatesGrowWithTheOfferAndRowsBelowAreEmptied)
{
    SheetFixture f;
    for (int m = 1; m <= 35; ++m)
        f.addModule(12, m, 1, {}, m == 2 ? QStringLiteral("Modul_ConfirmDate=01.02.2026\r\nModul_MakePeriod=10") : QString());
    ASSERT_TRUE(f.run());
    const auto& g = f.sheet.MakeGrid;
    // 35 module rows and the header.
    EXPECT_EQ(g.rowCount(), 36);
    EXPECT_EQ(g.text(0, 0), QStringLiteral("Propertis_Offerta_Form#114"));
    EXPECT_EQ(g.text(2, 0), QStringLiteral("2"));
    EXPECT_EQ(g.text(2, 1), QStringLiteral("01.02.2026"));
    EXPECT_EQ(g.text(2, 2), QString());
    EXPECT_EQ(g.text(2, 3), QStringLiteral("10"));
    EXPECT_EQ(g.text(35, 4), QStringLiteral("Propertis_Offerta_Form#113"));

    // The grid keeps its 36 rows when modules go, so rows 34 and 35 have to be emptied in every
    // column or they would go on showing deleted modules.
    f.offers->execute(QStringLiteral("DELETE FROM Modul_propertis WHERE Modul_id > 33"));
    ASSERT_TRUE(f.run());
    EXPECT_EQ(g.rowCount(), 36);
    EXPECT_EQ(g.text(33, 0), QStringLiteral("33"));
    EXPECT_EQ(g.text(34, 0), QString());
    EXPECT_EQ(g.text(35, 4), QString());
}

TEST(OfferPriceSheet, AFailingRunChangesNeitherTheSheetNorTheScheme)
{
    struct Case {
        const char* name;
        std::function<void(SheetFixture&)> arrange;
    };
    const Case cases[] = {
        {"a scheme that cannot be evaluated",
         [](SheetFixture& f) {
             // The tax factor 1 + Tax / 100, which turned 100 into 120 at a tax of 20, is 0 at
             // -100.
             f.s.scheme.Glaz.Tax = -100;
             f.s.scheme.Glaz.Profit = QStringLiteral("10");
             f.s.scheme.Glaz.Mat = QStringLiteral("1");
         }},
        {"a sum past the doubles",
         [](SheetFixture& f) {
             // 10 x 1e308 lies beyond the largest double, about 1.8e308, although the stored price
             // itself still fits.
             f.addModule(12, 2, 10, {{QStringLiteral("Base_profiles_price"), 1e308}});
         }},
        {"no offers database", [](SheetFixture& f) { f.sheetCtx.offersDb = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetFixture f;
        f.addModule(12, 1, 1, {{QStringLiteral("Base_profiles_price"), 10}}, QStringLiteral("lock_flag=1"));
        f.s.scheme.Const.Mat = QStringLiteral("PR");
        // The good run comes first, so the sheet holds values that a failing run could spoil. Its
        // one locked module is what sets Check1 to 1.
        ASSERT_TRUE(f.run());
        const offers::OfferPriceSheet shown = f.sheet;
        c.arrange(f);
        // Copied after arrange, which may edit the scheme itself; the sheet was copied before it
        // because arrange leaves the sheet alone.
        const model::OfferPriceScheme before = f.s.scheme;
        f.logged.clear();
        EXPECT_FALSE(f.run());
        EXPECT_EQ(f.s.scheme, before);
        EXPECT_EQ(f.sheet.GridPrices, shown.GridPrices);
        EXPECT_EQ(f.sheet.GridOfferInfo, shown.GridOfferInfo);
        EXPECT_EQ(f.sheet.Price, shown.Price);
        EXPECT_EQ(f.sheet.Check1, 1);
        ASSERT_FALSE(f.logged.isEmpty());
        // Just the last entry is tested, since a cause may be logged ahead of it. The list was
        // emptied before the run, so the entry cannot stem from the first one.
        EXPECT_TRUE(f.logged.last().first.startsWith(QStringLiteral("Error Propertis_Offerta_Form  Offerta_Show_Price - ")))
            << f.logged.last().first.toStdString();
        EXPECT_EQ(f.logged.last().second, 0);
    }
}

TEST(OfferPriceSheet, AnOfferWithoutModulesPricesZeroQuantities)
{
    SheetFixture f;
    f.s.scheme.Const.Mat = QStringLiteral("PR+50");
    f.s.scheme.Const.Tax = 20;
    f.s.offer.Add_money = 5;
    // Text from an offer shown earlier. It must vanish even though this offer has no module to
    // write over it.
    f.sheet.MakeGrid.setText(3, 0, QStringLiteral("left over"));
    ASSERT_TRUE(f.run());
    EXPECT_EQ(f.sheet.Moduls_add_money, QStringLiteral("0"));
    EXPECT_EQ(f.sheet.Check1, 0);
    // The scheme's table is evaluated on zero quantities, but no piece is
    // priced: the offer costs its own charges, as its documents total it.
    EXPECT_EQ(f.sheet.GridPrices.text(1, 5), QStringLiteral("60"));
    EXPECT_EQ(f.sheet.Price, QStringLiteral("5"));
    EXPECT_EQ(f.sheet.GridOfferInfo.text(1, 3), QStringLiteral("0"));
    EXPECT_EQ(f.sheet.MakeGrid.rowCount(), 30);
    EXPECT_EQ(f.sheet.MakeGrid.text(3, 0), QString());
}

TEST(FormulaConsistency, ProportionalFormulasUnderBothSeparators)
{
    struct Case {
        const char* formula;
        bool consistent;
    };
    // A formula passes when its price grows in step with the quantities. PR+100 has a fixed part
    // and M2*M2 grows with the square, so both fail. The check has a tolerance: a fixed 0.001
    // passes and 0.006 does not. An empty formula passes.
    const Case cases[] = {
        {"PR*1,2+ACC", true}, {"PR*1.2+ACC", true}, {"PR+100", false}, {"M2*M2", false},
        {"S*10+SILLLT", true}, {"", true},         {"PR*0.3333333+MAT*0.001", true}, {"= pr * 2", true},
        {"PR+0.001", true},   {"PR+0.006", false},
    };
    // The separator is handed over as an argument, and both spellings, 1,2 and 1.2, must work
    // under either one.
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.formula) + " sep " + char(sep.unicode()));
            QList<QPair<QString, int>> logged;
            QString formula = QString::fromLatin1(c.formula);
            // The formula is passed by reference and rewritten in place: blanks go and letters
            // become capitals, also when the check fails. Each pass therefore starts from a new
            // copy.
            const bool ok = offers::Check_Formula_Consistensia(
                formula, sep, [&logged](const QString& t, int code) { logged << qMakePair(t, code); },
                [](const QString& w, int n) -> QString { return QStringLiteral("%1#%2").arg(w).arg(n); });
            EXPECT_EQ(ok, c.consistent);
            EXPECT_FALSE(formula.contains(u' '));
            EXPECT_EQ(formula, formula.toUpper());
            if (c.consistent) {
                EXPECT_TRUE(logged.isEmpty());
            } else {
                ASSERT_EQ(logged.size(), 1);
                EXPECT_EQ(logged[0], qMakePair(QStringLiteral("Propertis_Offerta_Form#41"), 1104));
            }
        }
    }
}

// A word the formula language does not know counts as 0, so a typo can pass
// the scaling check: what the language reports is logged all the same.
TEST(FormulaConsistency, TheFormulaLanguagesMessagesAreLogged)
{
    struct Case {
        const char* formula;
        bool consistent;
        QList<QPair<QString, int>> logged;
    };
    const QPair<QString, int> unknown{QStringLiteral("Calc_Price#1ACX\r\n\r\nCalc_Price#2"), 1102};
    const QPair<QString, int> notScaling{QStringLiteral("Propertis_Offerta_Form#41"), 1104};
    // ACX counts as 0, so PR*2+ACX still scales and logs one message. The added 100 breaks the
    // scaling, and the order matters: the language's message comes first, the verdict second.
    const Case cases[] = {
        {"PR*2+ACX", true, {unknown}},
        {"PR*2+ACX+100", false, {unknown, notScaling}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        QList<QPair<QString, int>> logged;
        QString formula = QString::fromLatin1(c.formula);
        EXPECT_EQ(offers::Check_Formula_Consistensia(
                      formula, u'.', [&logged](const QString& t, int code) { logged << qMakePair(t, code); },
                      [](const QString& w, int n) -> QString { return QStringLiteral("%1#%2").arg(w).arg(n); }),
                  c.consistent);
        EXPECT_EQ(logged, c.logged);
    }
}

TEST(ModuleErrorMark, ListsTheMarkedModulesOfAnOfferOrOneModule)
{
    OfferFixture f;
    // Added out of order to show that the list is sorted by module number. The mark must round to
    // exactly 1, unlike a lock flag, where 2 counts too; Null Variables mean no mark.
    f.addModule(7, 9, 1, {}, QStringLiteral("IsErrors=1"));
    f.addModule(7, 2, 1, {}, QStringLiteral("IsErrors=1,2"));  // rounds to 1
    f.addModule(7, 4, 1, {}, QVariant());
    f.addModule(7, 6, 1, {}, QStringLiteral("IsErrors=2"));
    f.addModule(8, 1, 1, {}, QStringLiteral("IsErrors=1"));
    // A module number of 0 or -1 asks for the whole offer, a positive one for that module alone.
    // No mark, an unknown module and an unknown offer all give an empty text.
    const std::tuple<int, int, const char*> cases[] = {
        {7, 0, "2, 9"}, {7, -1, "2, 9"}, {7, 9, "9"}, {7, 4, ""}, {7, 6, ""}, {7, 99, ""}, {8, 0, "1"}, {99, 0, ""},
    };
    for (const auto& [offer, modul, expected] : cases)
        EXPECT_EQ(catalogue::Get_IsErrors(*f.offers, offer, modul), QString::fromLatin1(expected)) << offer << "/" << modul;
}
