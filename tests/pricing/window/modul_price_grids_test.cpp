// The module price window's grids: price rows and quantity rows of the
// information grid, the thermal table, the price-scheme table, the column
// layouts; and the formula-variables record they are evaluated over.

#include "modul_price_fixture.h"

#include "formula/formula_vars_fill.h"

using vx::pricing::ModulPriceModel;
using vx::pricing::PriceGrid;

namespace vx::test {
namespace {

class ModulPriceGrids : public ModulPriceFixture {};

TEST(FormulaVarsFill, CopiesTheSlotsUnweightedAndAddsTheDerivedSumsInOrder)
{
    const model::ModuleRecord r = demoOffer().modules[2].record;  // distinct value in every slot
    const pricing::Formula_Vars v = pricing::formulaVarsFromTotals(r);
    struct Case {
        const char* name;
        double got, expected;
    };
    const Case cases[] = {
        {"PR", v.PR, r.Base_profiles_price},
        {"F", v.F, r.Frames},
        {"LT", v.LT, r.l},
        {"M2", v.M2, r.m2_fix + r.m2_open},
        {"M2O", v.M2O, r.m2_open},
        {"A", v.A, r.Modul_Hardware_price + r.Accessories_price + r.Modul_Blinds_price + r.Modul_Mosquito_price +
                       r.Modul_Sill_price},
        {"AB", v.AB, r.Modul_Hardware_brack + r.Accessories_brack + r.Modul_Blinds_brack + r.Modul_Mosquito_brack +
                         r.Modul_Sill_brack},
        {"MAT", v.MAT, r.Accessories_price + r.Base_profiles_price + r.Modul_Hardware_price + r.Gl_packed_price +
                           r.Modul_Blinds_price + r.Modul_Mosquito_price + r.Modul_Sill_price},
        {"MATB", v.MATB, r.Accessories_brack + r.Base_profiles_brack + r.Modul_Hardware_brack + r.Gl_packed_brack +
                             r.Modul_Blinds_brack + r.Modul_Mosquito_brack + r.Modul_Sill_brack},
        {"HWN", v.HWN, r.Modul_Wings_Hardware},
        {"SILLOPLT", v.SILLOPLT, r.Modul_Lt_OPSill},
        {"GNIR", v.GNIR, r.Modul_N_GLiR},
        {"MOSQOPM2", v.MOSQOPM2, r.Modul_M2_OPMosquito},
        {"GlassOwnTotal", v.GlassOwnTotal, r.Modul_Gl_packedOwn_Total},
        {"MosqOwnProfitVal", v.MosqOwnProfitVal, r.Modul_MosquitoOwn_ProfitVal},
        {"BlindOwnMatVal", v.BlindOwnMatVal, r.Modul_BlindOwn_MatVal},
        {"SillOwnMontVal", v.SillOwnMontVal, r.Modul_SillOwn_MontVal},
        {"P", v.P, 0},
        {"W", v.W, 0},
        {"OPAD_CORR", v.OPAD_CORR, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.got, c.expected) << c.name;
    EXPECT_NE(v.A, v.MAT);
    EXPECT_TRUE(v.COLOR.isEmpty() && v.CATALOGUE.isEmpty() && v.OPEN.isEmpty());
    EXPECT_EQ(v.OPENING, 0);
}

TEST_F(ModulPriceGrids, PriceRowsShowPriceScrapAndTheirOnceRoundedSum)
{
    clearPrices();
    sf.s.record.Base_profiles_price = 100;
    sf.s.record.Base_profiles_brack = 10;
    sf.s.record.Accessories_price = 1.004;
    sf.s.record.Accessories_brack = 1.004;
    sf.s.record.Modul_SillOP_price = 0.125;
    for (const QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
        vb::setDecimalSeparatorOverride(sep);
        m->Form_Load();
        const PriceGrid& g = m->GridOfferInfo();
        const QString sum = QStringLiteral("2") + sep + QStringLiteral("01");
        const QString eighth = QStringLiteral("0") + sep + QStringLiteral("12");
        struct Cell {
            int row, col;
            QString text;
        };
        const Cell cells[] = {
            {0, 0, lang(93)}, {0, 1, lang(85)}, {0, 2, lang(66)}, {0, 3, lang(84)}, {0, 4, QString()},
            {1, 0, lang(22)}, {1, 1, QStringLiteral("100")}, {1, 2, QStringLiteral("10")}, {1, 3, QStringLiteral("110")},
            {1, 4, QStringLiteral("EUR")},
            {4, 0, lang(21)}, {4, 1, QStringLiteral("1")}, {4, 2, QStringLiteral("1")}, {4, 3, sum},
            {6, 1, QStringLiteral("0")}, {6, 3, QStringLiteral("0")}, {6, 4, QStringLiteral("EUR")},
            {11, 0, lang(127)}, {11, 1, eighth}, {11, 3, eighth},
            {12, 0, QString()},
        };
        for (const Cell& c : cells)
            EXPECT_EQ(g.text(c.row, c.col), c.text) << c.row << "," << c.col << " sep " << sep.toLatin1();
        for (int row = 0; row < 46; ++row)
            EXPECT_TRUE(g.text(row, 5).isEmpty()) << row;
    }
    const PriceGrid& g = m->GridOfferInfo();
    EXPECT_EQ(g.cell(0, 4).back, ModulPriceModel::headerColour());
    EXPECT_FALSE(g.cell(0, 5).back.isValid());
    EXPECT_EQ(g.cell(12, 2).back, ModulPriceModel::separatorColour());
    EXPECT_EQ(g.rowHeight(12), 25);
}

TEST_F(ModulPriceGrids, QuantityRowsShowEveryMeasureWithItsUnitAndRounding)
{
    model::ModuleRecord& r = sf.s.record;
    r.m2_fix = 0.1234;
    r.m2_open = 0.0004;
    r.Modul_N_GL = 2;
    r.Modul_M2_GL = 1.125;
    r.Modul_N_Sill = 1;
    r.Modul_Lt_Sill = 2.4;
    r.Modul_Beams = 0;
    r.Modul_KoefHotPriemAll = 1.4567;
    r.Modul_L_FlyBeam_SLM = 0.125;
    m->Form_Load();
    const PriceGrid& g = m->GridOfferInfo();
    struct Cell {
        int row, col;
        QString text;
    };
    const Cell cells[] = {
        {13, 1, lang(86)}, {13, 2, lang(87)}, {13, 3, lang(84)},
        // The sum of the unrounded areas, rounded after: one more than 0.123 + 0.
        {14, 0, lang(57)}, {14, 1, QStringLiteral("0.123")}, {14, 2, QStringLiteral("0")},
        {14, 3, QStringLiteral("0.124")}, {14, 4, QStringLiteral(" m2")},
        {15, 0, QString()},
        {16, 1, lang(88)}, {16, 3, lang(57)},
        {17, 0, lang(20)}, {17, 1, QStringLiteral("2")}, {17, 2, QStringLiteral("n")}, {17, 3, QStringLiteral("1.12")},
        {17, 4, QStringLiteral("m2")},
        {25, 0, lang(100)}, {25, 3, QStringLiteral("2.4")}, {25, 4, QStringLiteral("m")},
        {27, 0, lang(91)}, {27, 1, QStringLiteral("0")}, {27, 2, QStringLiteral("n")}, {27, 3, QString()},
        {38, 0, lang(106)}, {38, 1, QStringLiteral("1.457")}, {38, 2, QStringLiteral("W/m2K")},
        {43, 0, lang(133)}, {43, 1, QStringLiteral("0.12")}, {43, 2, QStringLiteral("m")},
        {44, 0, QString()}, {45, 1, QString()},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(g.text(c.row, c.col), c.text) << c.row << "," << c.col;
    EXPECT_EQ(g.cell(13, 0).back, ModulPriceModel::headerColour());
    EXPECT_EQ(g.cell(15, 4).back, ModulPriceModel::separatorColour());
    EXPECT_EQ(g.rowHeight(15), 25);
    EXPECT_EQ(g.cell(17, 2).align, Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(g.cell(14, 2).align, Qt::Alignment());
    EXPECT_EQ(g.cell(17, 3).align, Qt::Alignment());
}

TEST_F(ModulPriceGrids, ThermalTableSharesAreZeroWithoutGlassAndRowZeroIsBold)
{
    struct Case {
        double af, ag;
        const char* frameShare;
        const char* glassShare;
    };
    const Case cases[] = {{3, 1, "75", "25"}, {2.5, 0, "0", "0"}, {0, 1.2, "0", "0"}, {1, 2, "33.33", "66.67"}};
    sf.s.record.Modul_KoefHotPriemAll = 1.4567;
    sf.s.record.Modul_koefHotPremDog = 1.3;
    for (const Case& c : cases) {
        sf.s.record.Modul_koefHotPrem_M2_Dograma = c.af;
        sf.s.record.Modul_koefHotPrem_M2_GL_Vizi = c.ag;
        m->Form_Load();
        const PriceGrid& g = m->GridModulAddInfo();
        EXPECT_EQ(g.text(3, 1), QLatin1String(c.frameShare)) << c.af << "/" << c.ag;
        EXPECT_EQ(g.text(4, 1), QLatin1String(c.glassShare)) << c.af << "/" << c.ag;
        EXPECT_EQ(g.text(3, 0), lang(111) + QStringLiteral(" (%)"));
        EXPECT_EQ(g.text(4, 2), QStringLiteral("%"));
    }
    const PriceGrid& g = m->GridModulAddInfo();
    EXPECT_EQ(g.text(0, 1), QStringLiteral("1.457"));
    EXPECT_EQ(g.text(6, 1), QStringLiteral("1.3"));
    EXPECT_EQ(g.text(8, 2), QStringLiteral("W/mK"));
    EXPECT_TRUE(g.cell(0, 0).bold && g.cell(0, 1).bold);
    EXPECT_FALSE(g.cell(0, 2).bold);
    EXPECT_EQ(g.cell(5, 2).align, Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_TRUE(g.text(9, 0).isEmpty());
}

TEST_F(ModulPriceGrids, SchemeTableShowsTheTaxedGroupsTheOwnRowsAndOnceRoundedTotals)
{
    clearPrices();
    sf.s.record.Base_profiles_price = 100;
    sf.s.record.Modul_Gl_packedOwn_Total = 1.004;
    sf.s.record.Modul_SillOwn_Total = 1.004;
    sf.s.scheme.Const.Mat = QStringLiteral("PR");
    sf.s.scheme.Const.Profit = QStringLiteral("10");
    sf.s.scheme.Const.Tax = 20;
    sf.s.scheme.Glaz.Labour = QStringLiteral("   ");
    sf.s.scheme.Glaz.Tax = 20.5;
    sf.s.scheme.Hardware.Mont = QStringLiteral("7");
    sf.s.scheme.Hardware.Profit = QStringLiteral("50");
    sf.s.scheme.Hardware.ProfitFormula = QStringLiteral("1");
    m->Form_Load();
    const PriceGrid& g = m->GridPrices();
    struct Cell {
        int row, col;
        QString text;
    };
    const Cell cells[] = {
        {0, 1, lang(69)}, {0, 2, lang(60)}, {0, 3, lang(81)}, {0, 4, lang(61)}, {0, 5, lang(84)},
        {1, 0, lang(82) + QStringLiteral(" - 20% ") + lang(98)},
        {1, 1, QStringLiteral("120")}, {1, 2, QStringLiteral("0")}, {1, 3, QStringLiteral("0")},
        {1, 4, QStringLiteral("12")}, {1, 5, QStringLiteral("132")}, {1, 6, QStringLiteral("EUR")},
        {2, 0, lang(20) + QStringLiteral(" - 20.5% ") + lang(98)}, {2, 2, QStringLiteral("0")},
        {3, 0, lang(125)}, {3, 5, QStringLiteral("1")},
        // A profit formula wins over the percentage.
        {4, 0, lang(40) + QStringLiteral(" - 0% ") + lang(98)}, {4, 3, QStringLiteral("7")}, {4, 4, QStringLiteral("1")},
        {9, 0, lang(100)}, {10, 0, lang(127)}, {10, 5, QStringLiteral("1")},
        {11, 0, QString()},
        {12, 0, lang(84)}, {12, 1, QStringLiteral("120")}, {12, 5, QStringLiteral("142.01")},
        {12, 6, QStringLiteral("EUR")},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(g.text(c.row, c.col), c.text) << c.row << "," << c.col;
    EXPECT_EQ(g.cell(0, 6).back, ModulPriceModel::headerColour());
    EXPECT_EQ(g.cell(11, 6).back, ModulPriceModel::separatorColour());
    EXPECT_TRUE(g.cell(12, 5).bold);
    EXPECT_FALSE(g.cell(12, 6).bold);
    EXPECT_EQ(g.rowHeight(3), 263);
    EXPECT_EQ(g.rowHeight(11), 25);
    EXPECT_EQ(m->Price, QStringLiteral("142.01"));
}

TEST_F(ModulPriceGrids, ColumnLayoutsComeFromTheFontsTextWidths)
{
    pricing::ModulPriceServices s = services();
    s.textWidth = [](const QString& t) { return int(t.size()) * 100; };
    pricing::ModulPriceModel model(s);
    model.gridOfferInfoWidth = 6000;
    model.gridPricesWidth = 7000;
    model.gridModulAddInfoWidth = 5000;
    model.Form_Load();
    EXPECT_EQ(model.GridPrices().colWidth(1), 800);
    EXPECT_EQ(model.GridPrices().colWidth(5), 700);
    EXPECT_EQ(model.GridPrices().colWidth(6), 300);
    EXPECT_EQ(model.GridPrices().colWidth(0), 7000 - 800 - 4 * 700 - 300 - 100);
    EXPECT_EQ(model.GridPrices().colAlign(3), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model.GridPrices().colAlign(6), Qt::Alignment());
    EXPECT_EQ(model.GridOfferInfo().colWidth(0), 6000 - 3 * 1000 - 300 - 200 - 100);
    EXPECT_EQ(model.GridOfferInfo().colWidth(5), -1);
    EXPECT_EQ(model.GridModulAddInfo().colWidth(2), 600);
    EXPECT_EQ(model.GridModulAddInfo().colWidth(0), 5000 - 1000 - 600 - 200 - 100);
    EXPECT_EQ(model.GridModulAddInfo().colWidth(3), -1);
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

// A word of a scheme formula the formula language does not know drops its
// category from the price; the window tells it, on loading and on OK, as
// the offer's price sheet does.
TEST_F(ModulPriceGrids, TheSchemesFormulaMessagesAreLogged)
{
    clearPrices();
    sf.s.record.Base_profiles_price = 100;
    sf.s.scheme.Const.Mat = QStringLiteral("PRX");
    sf.s.scheme.Glaz.Mat = QStringLiteral("(G");
    const LogEntry unknown{QStringLiteral("[Calc_Price 1]PRX\r\n\r\n[Calc_Price 2]"), 1102};
    const LogEntry paren{QStringLiteral("[Calc_Price 3](\r\n\r\n[Calc_Price 2]"), 1102};
    auto count = [this](const LogEntry& e) {
        return int(std::count_if(logged.begin(), logged.end(),
                                 [&](const LogEntry& l) { return l.text == e.text && l.code == e.code; }));
    };
    m->Form_Load();
    EXPECT_EQ(count(unknown), 1);
    EXPECT_EQ(count(paren), 1);
    EXPECT_EQ(m->GridPrices().text(1, 1), QStringLiteral("0"));
    logged.clear();
    // OK prices the scheme once to store the module, and the save reloads the window.
    m->OK_Command_Click();
    EXPECT_EQ(count(unknown), 2);
    EXPECT_EQ(count(paren), 2);
}

}  // namespace
}  // namespace vx::test
