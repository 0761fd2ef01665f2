/*
 * Checks the price scheme: calculating the values of its categories, and loading and saving it as
 * key=value text. Calc_TpM evaluates the formulas of a scheme and writes the results into the same
 * object, and a table of cases sets up a scheme, runs it and inspects it. Load_OpM and
 * priceSchemeOfferCopy are tested as a pair, so what one writes the other must read back under
 * either decimal separator. The last tests fix the order of the keys and what is taken from a
 * stored row.
 */
#include "formula/price_scheme.h"

#include "common/key_value_text.h"
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vx::pricing;

namespace {

// Sets the system's decimal separator for one scope (the offer copy writes numbers with it).
class SeparatorScope {
public:
    // Changes a setting that outlives the object, so a scope must be a named local variable; an
    // unnamed temporary would end at once.
    explicit SeparatorScope(QChar sep) { vx::vb::setDecimalSeparatorOverride(sep); }
    // Sets a null QChar and not the override that was there before. Scopes therefore must not be
    // nested; the round-trip loop ends one before it starts the next.
    ~SeparatorScope() { vx::vb::setDecimalSeparatorOverride(QChar()); }
};

struct TpmCase {
    const char* name;
    // Called without a test for empty, as is check, so every case has to supply both, even if one
    // does nothing.
    std::function<void(Price_Scheme&, Formula_Vars&)> setup;
    QChar sep;
    // Also decides about the error text, which must be empty exactly when this is true.
    bool ok;
    std::function<void(const Price_Scheme&)> check;
};

void PrintTo(const TpmCase& c, std::ostream* os) { *os << c.name; }

// Compares within 1e-9 because percentages rarely come out exact in binary. Own values are not
// looked at; cases that need them check them separately.
void expectCategory(const Price_Scheme_Category& c, double mat, double labour, double mont, double profit,
                    double total)
{
    EXPECT_NEAR(c.MatVal, mat, 1e-9);
    EXPECT_NEAR(c.LabourVal, labour, 1e-9);
    EXPECT_NEAR(c.MontVal, mont, 1e-9);
    EXPECT_NEAR(c.ProfitVal, profit, 1e-9);
    EXPECT_NEAR(c.Total, total, 1e-9);
}

// Fills the results with 99, a value no case expects, so that a field which Calc_TpM fails to
// overwrite shows up.
void stale(Price_Scheme& s)
{
    for (Price_Scheme_Category* c : {&s.Const, &s.Glaz, &s.Hardware, &s.Mosq, &s.Blind, &s.Sill}) {
        c->MatVal = c->LabourVal = c->MontVal = c->ProfitVal = c->Total = 99;
        c->OwnTotal = 99;
    }
}

class CalcTpMCases : public ::testing::TestWithParam<TpmCase> {};

// The check runs after a failed calculation too. This is how the last case proves that no partial
// or earlier results remain.
TEST_P(CalcTpMCases, ValuesOfTheScheme)
{
    const TpmCase& c = GetParam();
    Price_Scheme s;
    Formula_Vars v;
    c.setup(s, v);
    const CalcTpMResult r = Calc_TpM(s, v, c.sep);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.error.isEmpty(), c.ok);
    c.check(s);
}

// With G=10 and tax 20, G*1.5 is 15 and becomes 18 with tax; the 10 percent profit is taken from
// 15 and taxed, 1.5 * 1.2 = 1.8, for a total of 19.8. A profit formula wins over the percentage:
// BL/4 with BL=40 is 10, with tax 11, and the 50 is ignored. Tax -100 makes the tax factor 0,
// which fails in the percentage calculation but gives plain zeros when a profit formula is used.
INSTANTIATE_TEST_SUITE_P(
    Schemes, CalcTpMCases,
    ::testing::Values(
        TpmCase{"blank category gives 0 everywhere, also over stale values", [](Price_Scheme& s, Formula_Vars&) { stale(s); },
                u'.', true,
                [](const Price_Scheme& s) {
                    expectCategory(s.Const, 0, 0, 0, 0, 0);
                    expectCategory(s.Sill, 0, 0, 0, 0, 0);
                }},
        TpmCase{"blank tax: the values are the formulas",
                [](Price_Scheme& s, Formula_Vars& v) {
                    v.PR = 10;
                    s.Const.Mat = QStringLiteral("PR*2");
                    s.Const.Labour = QStringLiteral(" pr ");
                    s.Const.Mont = QStringLiteral("5");
                },
                u'.', true, [](const Price_Scheme& s) { expectCategory(s.Const, 20, 10, 5, 0, 35); }},
        TpmCase{"tax 20 with a comma separator, profit percentage of the sum without tax",
                [](Price_Scheme& s, Formula_Vars& v) {
                    v.G = 10;
                    s.Glaz.Mat = QStringLiteral("G*1.5");
                    s.Glaz.Profit = QStringLiteral("10");
                    s.Glaz.Tax = 20;
                },
                u',', true, [](const Price_Scheme& s) { expectCategory(s.Glaz, 18, 0, 0, 1.8, 19.8); }},
        TpmCase{"profit as a percentage",
                [](Price_Scheme& s, Formula_Vars&) {
                    s.Hardware.Mat = QStringLiteral("100");
                    s.Hardware.Labour = QStringLiteral("50");
                    s.Hardware.Mont = QStringLiteral("50");
                    s.Hardware.Profit = QStringLiteral("12,5");
                },
                u'.', true, [](const Price_Scheme& s) { expectCategory(s.Hardware, 100, 50, 50, 25, 225); }},
        TpmCase{"a profit formula replaces the percentage and gets the tax",
                [](Price_Scheme& s, Formula_Vars& v) {
                    v.BL = 40;
                    s.Blind.Mat = QStringLiteral("BL");
                    s.Blind.ProfitFormula = QStringLiteral("BL/4");
                    s.Blind.Profit = QStringLiteral("50");
                    s.Blind.Tax = 10;
                },
                u'.', true, [](const Price_Scheme& s) { expectCategory(s.Blind, 44, 0, 0, 11, 55); }},
        TpmCase{"a profit formula of blanks counts as blank",
                [](Price_Scheme& s, Formula_Vars&) {
                    s.Mosq.Mat = QStringLiteral("200");
                    s.Mosq.ProfitFormula = QStringLiteral("   ");
                    s.Mosq.Profit = QStringLiteral("10");
                },
                u'.', true, [](const Price_Scheme& s) { expectCategory(s.Mosq, 200, 0, 0, 20, 220); }},
        TpmCase{"own values are copied and kept out of Total",
                [](Price_Scheme& s, Formula_Vars& v) {
                    v.GlassOwnMatVal = 1;
                    v.GlassOwnLabourVal = 2;
                    v.GlassOwnMontVal = 3;
                    v.GlassOwnProfitVal = 4;
                    v.GlassOwnTotal = 10;
                    v.SillOwnTotal = 7;
                    v.MosqOwnTotal = 8;
                    v.BlindOwnTotal = 9;
                    s.Glaz.Mat = QStringLiteral("5");
                },
                u'.', true,
                [](const Price_Scheme& s) {
                    expectCategory(s.Glaz, 5, 0, 0, 0, 5);
                    EXPECT_EQ(s.Glaz.OwnMatVal, 1);
                    EXPECT_EQ(s.Glaz.OwnLabourVal, 2);
                    EXPECT_EQ(s.Glaz.OwnMontVal, 3);
                    EXPECT_EQ(s.Glaz.OwnProfitVal, 4);
                    EXPECT_EQ(s.Glaz.OwnTotal, 10);
                    EXPECT_EQ(s.Sill.OwnTotal, 7);
                    EXPECT_EQ(s.Mosq.OwnTotal, 8);
                    EXPECT_EQ(s.Blind.OwnTotal, 9);
                    EXPECT_EQ(s.Const.OwnTotal, 0);
                }},
        TpmCase{"tax -100 with a profit formula: every value 0",
                [](Price_Scheme& s, Formula_Vars& v) {
                    v.PR = 10;
                    s.Const.Mat = QStringLiteral("PR");
                    s.Const.ProfitFormula = QStringLiteral("PR");
                    s.Const.Tax = -100;
                },
                u'.', true, [](const Price_Scheme& s) { expectCategory(s.Const, 0, 0, 0, 0, 0); }},
        TpmCase{"tax -100 with a percentage fails and leaves no stale value",
                [](Price_Scheme& s, Formula_Vars& v) {
                    stale(s);
                    v.PR = 10;
                    v.SillOwnTotal = 5;
                    s.Const.Mat = QStringLiteral("PR");
                    s.Const.Profit = QStringLiteral("10");
                    s.Hardware.Mat = QStringLiteral("PR");
                    s.Hardware.Tax = -100;
                },
                u'.', false,
                [](const Price_Scheme& s) {
                    for (const Price_Scheme_Category* c : {&s.Const, &s.Glaz, &s.Hardware, &s.Mosq, &s.Blind, &s.Sill}) {
                        expectCategory(*c, 0, 0, 0, 0, 0);
                        EXPECT_EQ(c->OwnTotal, 0);
                    }
                }}));

// A failure does not discard what the evaluator reported before it: the unknown QQ from Const is
// still in messages when Sill fails.
TEST(Calc_TpM, FailureTextAndEvaluatorMessages)
{
    Price_Scheme s;
    s.Const.Mat = QStringLiteral("PR*QQ");
    // Sill has no formulas at all, yet this tax is enough for the division by zero, because a
    // blank profit formula leads to the percentage calculation.
    s.Sill.Tax = -100;
    const CalcTpMResult r = Calc_TpM(s, Formula_Vars(), u'.');
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("Error   Calc_TpM - Division by zero"));
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_EQ(r.messages.at(0), (FormulaMessage{FormulaMessage::UnknownWord, QStringLiteral("QQ")}));
}

// Keys match in any letter case and the first one wins, so CONSTMAT=PR*2 beats the later
// ConstMat=ACC. The blank after PR*2 is trimmed, and numbers are read with a comma or a point.
TEST(Load_OpM, EmptyTextKeyCaseAndFirstOccurrence)
{
    EXPECT_EQ(Load_OpM(QString()), Price_Scheme());
    const Price_Scheme s = Load_OpM(QStringLiteral("\r\nglaztax=20\r\nCONSTMAT=PR*2 \r\nConstMat=ACC\r\n"
                                                   "AFormula_Name=Retail\r\nSillTotal=1,5\r\nAdditionalAccess=1\r\n"
                                                   "MosqOwnTotal=2.5\r\nConstOwnTotal=9\r\n"));
    EXPECT_EQ(s.Glaz.Tax, 20);
    EXPECT_EQ(s.Const.Mat, QStringLiteral("PR*2"));
    EXPECT_EQ(s.Name, QStringLiteral("Retail"));
    EXPECT_EQ(s.Sill.Total, 1.5);
    EXPECT_EQ(s.Mosq.OwnTotal, 2.5);
    EXPECT_EQ(s.Const.OwnTotal, 0);  // construction has no own values
    // The text says 1, but Load_OpM does not take this key over; priceSchemeFromRow does.
    EXPECT_EQ(s.AdditionalAccess, 0);
}

// Fills the scheme with distinct results, writes it into a text that already has another key,
// loads it and compares everything at once.
TEST(Load_OpM, OfferCopyRoundTrip)
{
    for (QChar sep : {u'.', u','}) {
        SeparatorScope scope(sep);
        Price_Scheme s;
        s.Name = QStringLiteral("Retail");
        s.Note = QStringLiteral("note");
        s.AdditionalAccess = 1;
        // Grows by 10 for each category, so result values never coincide: Const starts at 1.25 and
        // the next category at 11.25. Two mixed-up keys would therefore break the comparison.
        double n = 1;
        for (SchemeCategory c : {SchemeCategory::Const, SchemeCategory::Hardware, SchemeCategory::Glaz,
                                 SchemeCategory::Blind, SchemeCategory::Mosq, SchemeCategory::Sill}) {
            Price_Scheme_Category& k = category(s, c);
            const QString p = categoryPrefix(c);
            // The comma is part of a formula text and must come back unchanged under both
            // separators, unlike the numbers.
            k.Mat = p + QStringLiteral("*1,5");
            k.Labour = QStringLiteral("PR");
            k.Mont = QStringLiteral("ACC/2");
            k.Profit = QStringLiteral("12.5");
            k.ProfitFormula = QStringLiteral("G");
            // The fraction matters: a whole number would look the same with either separator and
            // test nothing about it.
            k.Tax = 20.25 + n;
            k.MatVal = n + 0.25;
            k.LabourVal = n + 1;
            k.MontVal = n + 2;
            k.ProfitVal = n + 3;
            k.Total = n + 4;
            // Setting own values on a category without them would break the final comparison,
            // since no keys exist to carry them.
            if (hasOwnValues(c)) {
                k.OwnMatVal = n + 5;
                k.OwnLabourVal = n + 6;
                k.OwnMontVal = n + 7;
                k.OwnProfitVal = n + 8;
                k.OwnTotal = n + 9.5;
            }
            n += 10;
        }
        const QString text = priceSchemeOfferCopy(s, QStringLiteral("\r\nOfferta_Earnest=30\r\n"));
        Price_Scheme back = Load_OpM(text);
        EXPECT_EQ(back.AdditionalAccess, 0);
        // The copy does not carry this field, so it is put back by hand before the whole schemes
        // are compared.
        back.AdditionalAccess = s.AdditionalAccess;
        EXPECT_EQ(back, s) << "separator " << sep.toLatin1();
        // Keys that do not belong to the scheme must survive the copy.
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("Offerta_Earnest"), text), QStringLiteral("30"));
    }
}

// Both lists hold all categories but in different orders: Hardware follows Const in the first,
// Glaz follows Const in the second.
TEST(PriceSchemeKeys, OrderOfANewText)
{
    const QStringList& f = formuliVariableKeys();
    // Six formula keys for each of six categories make 36, and AdditionalAccess is the last one.
    ASSERT_EQ(f.size(), 37);
    EXPECT_EQ(f.mid(0, 7), (QStringList{"ConstMat", "ConstLabour", "ConstMont", "ConstProfit", "ConstProfitFormula",
                                        "ConstTax", "HardwareMat"}));
    EXPECT_EQ(f.at(12), QStringLiteral("GlazMat"));
    EXPECT_EQ(f.last(), QStringLiteral("AdditionalAccess"));
    const QStringList& o = offerCopyKeys();
    // The name and note, then 6*6 formula keys, 6*5 results and 5 own values for each of the four
    // categories that have them.
    EXPECT_EQ(o.size(), 2 + 36 + 30 + 20);
    EXPECT_EQ(o.mid(0, 3), (QStringList{"AFormula_Name", "AFormula_Note", "ConstMat"}));
    EXPECT_EQ(o.at(2 + 11), QStringLiteral("GlazMat"));
    // Const takes 11 keys, six formulas and five results. Glaz takes 11 more before its own values
    // begin.
    EXPECT_EQ(o.at(2 + 11 + 11), QStringLiteral("GlazOwnMatVal"));
    // A copy into an empty text has the keys in that order.
    QStringList written;
    // A default scheme is enough, since keys are written even when their values are blank or 0.
    // Cutting each line at the equals sign leaves the key.
    for (const QString& line : priceSchemeOfferCopy(Price_Scheme(), QString()).split(QStringLiteral("\r\n"),
                                                                                       Qt::SkipEmptyParts))
        written << line.section(u'=', 0, 0);
    EXPECT_EQ(written, o);
}

// A missing choice gives 0 and a value outside the range gives -1. 99999999 does not fit into
// int16_t, so it must be checked before it is narrowed; otherwise it could wrap to some other
// number.
TEST(PriceSchemeFromRow, ChoiceKeptInItsRange)
{
    struct C {
        const char* variables;
        int16_t expected;
    };
    for (const C& c : {C{"", 0}, C{"AdditionalAccess=1", 1}, C{"AdditionalAccess=-1", -1},
                       C{"AdditionalAccess=7", -1}, C{"AdditionalAccess=99999999", -1}})
        EXPECT_EQ(priceSchemeFromRow(QString(), QString(), QString::fromUtf8(c.variables)).AdditionalAccess,
                  c.expected)
            << c.variables;
    const Price_Scheme s = priceSchemeFromRow(QStringLiteral("N"), QStringLiteral("C"),
                                              QStringLiteral("SillTax=7,5\r\nSillMat=SILL\r\nSillTotal=4"));
    EXPECT_EQ(s.Sill.Tax, 7.5);
    EXPECT_EQ(s.Sill.Mat, QStringLiteral("SILL"));
    // Results are not taken from a row: SillTotal=4 is ignored although the tax and the formula
    // beside it are read.
    EXPECT_EQ(s.Sill.Total, 0);
}

}  // namespace
