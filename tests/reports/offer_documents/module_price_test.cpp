/*
 * Checks how a module's price quantities are read from its Variables text and its stored row, and
 * how a saved module is priced from the offers database. The first two tests need no database:
 * they give GetModulVariables a text or a filled record. The others use PriceFixture, which saves
 * the demo modules first, then call GetModulPrice and hold its result against the record and
 * scheme in memory. Log lines gather in the fixture, so a quiet run can be told from a reported
 * one.
 */
#include "reports/offer_documents/module_price.h"
#include "reports/offer_documents/module_quantities.h"

#include "formula/price_scheme.h"
#include "model/storage_fixtures.h"
#include "platform/vb/vb_number.h"
#include "pricing/prices/price_categories.h"

#include <gtest/gtest.h>

using namespace vx;
using reports::GetModulPrice;
using reports::GetModulVariables;

namespace {

// The fields of the record that these tests tell apart.
std::vector<double> numbers(const pricing::Formula_Vars& v)
{
    // Records are compared through this list, so a field missing here can differ without failing a
    // test. The text fields and OPENING are left out; the first test checks them on their own.
    return {v.PR, v.PRB, v.A, v.AB, v.ACC, v.ACCB, v.F, v.N, v.LT, v.LTF, v.LTW, v.LTB, v.M2, v.M2O, v.M2F,
            v.HW, v.MAT, v.MATB, v.SILL, v.BL, v.MOS, v.G, v.GB, v.GN, v.M2G, v.M2GIR, v.M2OPGLiR, v.MOSN};
}

}  // namespace

TEST(ModuleQuantities, ReadingsOfTheVariablesText)
{
    struct Case {
        const char* name;
        const char* text;
        double pricing::Formula_Vars::*field;
        double expected;
    };
    using V = pricing::Formula_Vars;
    // A text that appears twice checks two fields of one reading: with Modul_N_GL=abc, GN must be
    // 0 while M2G from the next line is still 3.
    const Case cases[] = {
        {"point", "\r\nModul_L_Frame=1.25\r\n", &V::LTF, 1.25},
        {"comma", "\r\nModul_L_Frame=1,25\r\n", &V::LTF, 1.25},
        {"lower case and a blank before =", "\r\nmodul_l_frame =2\r\n", &V::LTF, 2},
        {"blanks around the value", "\r\nModul_L_Beam=   7 \r\n", &V::LTB, 7},
        {"letters read 0", "\r\nModul_N_GL=abc\r\nModul_M2_GL=3\r\n", &V::GN, 0},
        {"... and the others read on", "\r\nModul_N_GL=abc\r\nModul_M2_GL=3\r\n", &V::M2G, 3},
        {"a number followed by text reads 0", "\r\nModul_L_Wing=12abc\r\n", &V::LTW, 0},
        {"a repeated key: the first wins", "\r\nModul_L_Wing=4\r\nModul_L_Wing=5\r\n", &V::LTW, 4},
        {"shaped glass has its own key", "\r\nModul_M2_GLiR=1.5\r\nModul_M2_OPGLiR=0.7\r\n", &V::M2GIR, 1.5},
        {"... and so has own-price shaped glass", "\r\nModul_M2_GLiR=1.5\r\nModul_M2_OPGLiR=0.7\r\n",
         &V::M2OPGLiR, 0.7},
        {"a key of no field is ignored", "\r\nModul_Robot=5\r\nModul_KoefHotPriemAll=3\r\n", &V::LTF, 0},
        {"a key that the record reader refuses does not stop the others",
         "\r\nlock_flag=999999\r\nModul_L_Frame=3\r\n", &V::LTF, 3},
        {"an empty text", "", &V::MAT, 0},
    };
    // The decimal separator in force must not change a reading: 1.25 and 1,25 give the same number
    // under both.
    for (QChar separator : {QChar(u'.'), QChar(u',')}) {
        vb::setDecimalSeparatorOverride(separator);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with the separator " + char(separator.unicode()));
            const auto v = GetModulVariables(QString::fromUtf8(c.text));
            EXPECT_DOUBLE_EQ(v.*c.field, c.expected);
            EXPECT_TRUE(v.COLOR.isEmpty() && v.OPEN.isEmpty() && v.CATALOGUE.isEmpty());
            EXPECT_EQ(v.OPENING, 0);
        }
    }
    // The override is not bound to the test's scope, so it is taken back here. The checks in the
    // loop are EXPECT, not ASSERT, so a failed one does not leave before this line.
    vb::setDecimalSeparatorOverride(QChar());
}

TEST(ModuleQuantities, SumsTakeTheRowColumnsIn)
{
    const QString text = QStringLiteral(
        "\r\nModul_Hardware_price=10\r\nModul_Blinds_price=5\r\nModul_Mosquito_price=2\r\nModul_Sill_price=3\r\n"
        "Modul_Hardware_brack=1\r\n");
    // With the text alone, A is 10 + 5 + 2 + 3 = 20. No profiles or glass are given, so MAT is the
    // same 20, and the single _brack value of 1 is both AB and MATB.
    const auto alone = GetModulVariables(text);
    EXPECT_DOUBLE_EQ(alone.A, 20);
    EXPECT_DOUBLE_EQ(alone.MAT, 20);
    EXPECT_DOUBLE_EQ(alone.AB, 1);
    EXPECT_DOUBLE_EQ(alone.MATB, 1);

    // The module price window prices the open module from its record; the
    // stored row must give the same quantities, profiles and glass included.
    model::ModuleRecord row;
    model::readModuleRecordKeys(row, text);
    row.Base_profiles_price = 100;
    row.Base_profiles_brack = 4;
    row.Accessories_price = 7;
    row.Gl_packed_price = 30;
    row.m2_open = 1.5;
    row.m2_fix = 0.5;
    row.Frames = 2;
    row.Nuts = 6;
    row.l = 12.5;
    // The sums now take the columns in: A = 20 + 7 = 27, MAT = 100 + 27 + 30 = 157, MATB = 4 + 1 =
    // 5 and M2 = 1.5 + 0.5 = 2.
    const auto v = GetModulVariables(row);
    EXPECT_DOUBLE_EQ(v.PR, 100);
    EXPECT_DOUBLE_EQ(v.A, 27);
    EXPECT_DOUBLE_EQ(v.MAT, 157);
    EXPECT_DOUBLE_EQ(v.MATB, 5);
    EXPECT_DOUBLE_EQ(v.M2, 2);
    EXPECT_DOUBLE_EQ(v.M2O, 1.5);
    EXPECT_DOUBLE_EQ(v.M2F, 0.5);
    EXPECT_DOUBLE_EQ(v.F, 2);
    EXPECT_DOUBLE_EQ(v.N, 6);
    EXPECT_DOUBLE_EQ(v.LT, 12.5);
    EXPECT_EQ(numbers(v), numbers(pricing::moduleQuantities(row)));
}

namespace {

struct PriceFixture : test::StorageFixture {
    test::DemoOffer o = test::demoOffer();
    PriceFixture()
    {
        // Quantities a stored module carries, so the evaluation shows.
        o.scheme.Const.Mat = QStringLiteral("MAT+LT*2");
        for (const auto& m : o.modules) {
            openInMemory(m, o);
            // A constructor cannot use the ASSERT macros, which return from the function, so a
            // failed save is noted and the loop goes on.
            if (!model::Modul_save(ctx, s))
                ADD_FAILURE() << "the demo module was not saved";
        }
        // Whatever the saving logged is dropped, so that the line counts in the tests cover
        // GetModulPrice alone.
        lines.clear();
    }
    // The sink appends to the fixture's own list through this, so it must not be used after the
    // fixture is gone.
    model::LogSink sink() { return [this](const model::LogLine& l) { lines << l; }; }
};

}  // namespace

TEST(ModulePrice, SavedModuleIsPricedAsTheOpenOne)
{
    PriceFixture f;
    // Taken before the pricing and compared after it: GetModulPrice must leave the offers database
    // as it was.
    const test::Rows before = f.offersState();
    for (const auto& m : f.o.modules) {
        SCOPED_TRACE(m.record.Modul_id);
        const auto p = GetModulPrice(*f.offers, 41, m.record.Modul_id, u'.', {}, f.sink());
        EXPECT_TRUE(p.complete);
        EXPECT_EQ(p.Modul_Count, m.record.Modul_Count);
        EXPECT_EQ(numbers(p.Args), numbers(pricing::moduleQuantities(m.record)));
        // Calc_TpM writes its results into the scheme it is given, so it works on a copy and the
        // demo offer's scheme stays fit for the next module.
        pricing::Price_Scheme expected = f.o.scheme;
        ASSERT_TRUE(pricing::Calc_TpM(expected, pricing::moduleQuantities(m.record), u'.').ok);
        EXPECT_EQ(p.Scheme, expected);
        // Without this, two schemes that both came out as zero would pass the comparison above.
        EXPECT_GT(p.Scheme.Const.Total, 0);
        EXPECT_DOUBLE_EQ(p.Offerta_Earnest, 300);
        EXPECT_DOUBLE_EQ(p.Offerta_PriceCorrPr, -2.5);
        // A second call gives the same.
        const auto again = GetModulPrice(*f.offers, 41, m.record.Modul_id, u'.', {}, f.sink());
        EXPECT_EQ(again.Scheme, p.Scheme);
        EXPECT_EQ(numbers(again.Args), numbers(p.Args));
    }
    EXPECT_EQ(f.offersState(), before);
    EXPECT_TRUE(f.lines.isEmpty());
}

// Each block builds its own fixture, so changed rows and logged lines do not reach the next one. A
// module that is not there still counts as complete, while a missing offer or a Null price column
// does not.
TEST(ModulePrice, MissingModuleOfferAndBadRow)
{
    {
        SCOPED_TRACE("a module the offer lacks: zeros, the offer's values read");
        PriceFixture f;
        const auto p = GetModulPrice(*f.offers, 41, 9, u'.', {}, f.sink());
        EXPECT_TRUE(p.complete);
        EXPECT_EQ(p.Modul_Count, 0);
        EXPECT_EQ(numbers(p.Args), numbers(pricing::Formula_Vars{}));
        EXPECT_DOUBLE_EQ(p.Offerta_Earnest, 300);
        EXPECT_DOUBLE_EQ(p.Offerta_PriceCorrPr, -2.5);
        // The scheme as the offer stores it, not evaluated.
        EXPECT_EQ(p.Scheme.Name, QStringLiteral("Retail"));
        EXPECT_DOUBLE_EQ(p.Scheme.Glaz.Total, 200);
        EXPECT_TRUE(f.lines.isEmpty());
    }
    {
        SCOPED_TRACE("an offer that does not exist: one line, an empty record");
        PriceFixture f;
        const auto p = GetModulPrice(*f.offers, 77, 1, u'.', {}, f.sink());
        EXPECT_FALSE(p.complete);
        EXPECT_EQ(p.Modul_Count, 0);
        EXPECT_EQ(p.Scheme, pricing::Price_Scheme{});
        EXPECT_EQ(numbers(p.Args), numbers(pricing::Formula_Vars{}));
        EXPECT_EQ(p.Offerta_Earnest, 0);
        ASSERT_EQ(f.lines.size(), 1);
        EXPECT_TRUE(f.lines[0].text.startsWith(QStringLiteral(" Erorr Print_Price_Report:  - ")));
        EXPECT_EQ(f.lines[0].code, 0);
    }
    {
        SCOPED_TRACE("an empty price column ends it, logged");
        PriceFixture f;
        f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Gl_packed_price = NULL WHERE Modul_id = 2"));
        const auto p = GetModulPrice(*f.offers, 41, 2, u'.', {}, f.sink());
        EXPECT_FALSE(p.complete);
        EXPECT_EQ(p.Modul_Count, 0);
        // The offer's values survive the failure of the module row: complete is false, yet the
        // earnest is there.
        EXPECT_DOUBLE_EQ(p.Offerta_Earnest, 300);
        ASSERT_EQ(f.lines.size(), 1);
        EXPECT_TRUE(f.lines[0].text.contains(QStringLiteral("Gl_packed_price")));
    }
    {
        SCOPED_TRACE("a word the scheme does not know is logged, the module still priced");
        PriceFixture f;
        pricing::Price_Scheme scheme = f.o.scheme;
        scheme.Const.Mat = QStringLiteral("MAT+XYZ");
        f.offers->execute(QStringLiteral("UPDATE Offerta_propertis SET Variables = ? WHERE Offerta_id = 41"),
                          {pricing::priceSchemeOfferCopy(scheme, f.offers->scalar(QStringLiteral(
                              "SELECT Variables FROM Offerta_propertis WHERE Offerta_id = 41")).toString())});
        const auto p = GetModulPrice(*f.offers, 41, 1, u'.',
                                     [](const QString& form, int n) { return QStringLiteral("[%1 %2]").arg(form).arg(n); },
                                     f.sink());
        EXPECT_TRUE(p.complete);
        // XYZ counts as 0, so MAT+XYZ must give the value of plain MAT. The expected value is
        // worked out from the quantities GetModulPrice returned.
        pricing::Price_Scheme plain = scheme;
        plain.Const.Mat = QStringLiteral("MAT");
        ASSERT_TRUE(pricing::Calc_TpM(plain, p.Args, u'.').ok);
        // Keeps the next check from passing on 0 = 0.
        EXPECT_GT(plain.Const.MatVal, 0);
        EXPECT_DOUBLE_EQ(p.Scheme.Const.MatVal, plain.Const.MatVal);
        ASSERT_EQ(f.lines.size(), 1);
        EXPECT_EQ(f.lines[0].code, 1102);
        // The label function given above turns a form name and number into a bracketed mark, which
        // shows where the two language texts stand around the unknown word.
        EXPECT_EQ(f.lines[0].text, QStringLiteral("[Calc_Price 1]XYZ\r\n\r\n[Calc_Price 2]"));
    }
    // A Null text (an older or converted row) reads as an empty one.
    for (const QVariant& text : {QVariant(QString()), QVariant()}) {
        SCOPED_TRACE(text.isNull() ? "a Null Variables text still takes the row's columns"
                                   : "an empty Variables text still takes the row's columns");
        PriceFixture f;
        f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Variables = ?, Base_profiles_price = 80, "
                                         "Accessories_price = 5, Gl_packed_price = 15 WHERE Modul_id = 1"),
                          {text});
        const auto p = GetModulPrice(*f.offers, 41, 1, u'.', {}, f.sink());
        EXPECT_TRUE(p.complete);
        EXPECT_EQ(p.Modul_Count, 1);
        EXPECT_DOUBLE_EQ(p.Args.PR, 80);
        EXPECT_DOUBLE_EQ(p.Args.A, 5);
        // MAT is 80 + 5 + 15 = 100: without a text, nothing but the three columns adds to it.
        EXPECT_DOUBLE_EQ(p.Args.MAT, 100);
        EXPECT_DOUBLE_EQ(p.Args.HW, 0);
        EXPECT_TRUE(f.lines.isEmpty());
    }
}
