/*
 * Moves price schemes between keyed Variables texts and Price_Scheme records, and turns their
 * formulas into taxed prices. The inputs come from a stored row through priceSchemeFromRow(),
 * applySchemeInputs() carries them into an offer's scheme, Calc_TpM() adds the results, and
 * priceSchemeOfferCopy() writes both into the offer's text, where Load_OpM() finds them again.
 * Each key is a category prefix plus an item name, so readers, writers and key lists have to agree
 * on both.
 */
#include "formula/price_scheme.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"

#include <cmath>

namespace vx::pricing {

namespace {

using vx::common::ValNum;
using vx::common::VarGet;
using vx::common::VarSet;

// Three orders of the same six categories, not interchangeable: the first two fix the key order of
// formuli rows and of offer copies, the last the order in which Calc_TpM() evaluates and so
// collects its messages. A new category has to go into all three.
constexpr SchemeCategory kStoredOrder[] = {SchemeCategory::Const, SchemeCategory::Hardware, SchemeCategory::Glaz,
                                           SchemeCategory::Blind, SchemeCategory::Mosq,     SchemeCategory::Sill};
constexpr SchemeCategory kCopyOrder[] = {SchemeCategory::Const, SchemeCategory::Glaz, SchemeCategory::Hardware,
                                         SchemeCategory::Blind, SchemeCategory::Mosq, SchemeCategory::Sill};
constexpr SchemeCategory kEvaluationOrder[] = {SchemeCategory::Const, SchemeCategory::Glaz, SchemeCategory::Hardware,
                                               SchemeCategory::Mosq,  SchemeCategory::Blind, SchemeCategory::Sill};

// Thrown and caught inside Calc_TpM(), so that a failure at any depth of its loop reaches the one
// place that clears the whole scheme.
struct Failure {
    QString description;
};

// Passes a finite value through and turns infinity or NaN into a Failure, which stops the sums at
// the first bad step instead of carrying it into Total.
double finite(double v)
{
    if (!std::isfinite(v))
        throw Failure{QStringLiteral("Overflow")};
    return v;
}

// Leaves the inputs (formulas, profit and tax) alone, so the scheme can be corrected and evaluated
// again.
void zeroResults(Price_Scheme_Category& c)
{
    c.MatVal = c.LabourVal = c.MontVal = c.ProfitVal = c.Total = 0;
    c.OwnMatVal = c.OwnLabourVal = c.OwnMontVal = c.OwnProfitVal = c.OwnTotal = 0;
}

void copyOwn(Price_Scheme_Category& c, double mat, double labour, double mont, double profit, double total)
{
    c.OwnMatVal = mat;
    c.OwnLabourVal = labour;
    c.OwnMontVal = mont;
    c.OwnProfitVal = profit;
    c.OwnTotal = total;
}

}  // namespace

QString categoryPrefix(SchemeCategory c)
{
    switch (c) {
    case SchemeCategory::Const: return QStringLiteral("Const");
    case SchemeCategory::Hardware: return QStringLiteral("Hardware");
    case SchemeCategory::Glaz: return QStringLiteral("Glaz");
    case SchemeCategory::Blind: return QStringLiteral("Blind");
    case SchemeCategory::Mosq: return QStringLiteral("Mosq");
    case SchemeCategory::Sill: return QStringLiteral("Sill");
    }
    return QString();
}

Price_Scheme_Category& category(Price_Scheme& s, SchemeCategory c)
{
    switch (c) {
    case SchemeCategory::Const: return s.Const;
    case SchemeCategory::Hardware: return s.Hardware;
    case SchemeCategory::Glaz: return s.Glaz;
    case SchemeCategory::Blind: return s.Blind;
    case SchemeCategory::Mosq: return s.Mosq;
    case SchemeCategory::Sill: return s.Sill;
    }
    // A reference has to be returned, so a value outside the enumeration falls back to Const.
    return s.Const;
}

const Price_Scheme_Category& category(const Price_Scheme& s, SchemeCategory c)
{
    // Reuses the switch above: that overload only picks a member and writes nothing, and the
    // reference is const again on return.
    return category(const_cast<Price_Scheme&>(s), c);
}

// For Const and Hardware the own fields are neither loaded nor copied nor filled by Calc_TpM();
// only a failure sets them, to 0.
bool hasOwnValues(SchemeCategory c)
{
    return c == SchemeCategory::Glaz || c == SchemeCategory::Blind || c == SchemeCategory::Mosq
           || c == SchemeCategory::Sill;
}

const QStringList& schemeItems()
{
    static const QStringList items{QStringLiteral("Mat"),    QStringLiteral("Labour"),
                                   QStringLiteral("Mont"),   QStringLiteral("Profit"),
                                   QStringLiteral("ProfitFormula"), QStringLiteral("Tax")};
    return items;
}

const QStringList& resultItems()
{
    static const QStringList items{QStringLiteral("MatVal"), QStringLiteral("LabourVal"), QStringLiteral("MontVal"),
                                   QStringLiteral("ProfitVal"), QStringLiteral("Total")};
    return items;
}

const QStringList& ownItems()
{
    static const QStringList items{QStringLiteral("OwnMatVal"), QStringLiteral("OwnLabourVal"),
                                   QStringLiteral("OwnMontVal"), QStringLiteral("OwnProfitVal"),
                                   QStringLiteral("OwnTotal")};
    return items;
}

const QStringList& formuliVariableKeys()
{
    // Built once, on first use: six categories with six items give 36 keys, and AdditionalAccess
    // makes 37.
    static const QStringList keys = [] {
        QStringList k;
        for (SchemeCategory c : kStoredOrder)
            for (const QString& item : schemeItems())
                k << categoryPrefix(c) + item;
        k << QStringLiteral("AdditionalAccess");
        return k;
    }();
    return keys;
}

// offerCopyPairs() builds the same keys by hand, so a changed item or order has to be changed
// there and in Load_OpM() as well.
const QStringList& offerCopyKeys()
{
    static const QStringList keys = [] {
        QStringList k{QStringLiteral("AFormula_Name"), QStringLiteral("AFormula_Note")};
        for (SchemeCategory c : kCopyOrder) {
            for (const QString& item : schemeItems())
                k << categoryPrefix(c) + item;
            for (const QString& item : resultItems())
                k << categoryPrefix(c) + item;
            if (hasOwnValues(c))
                for (const QString& item : ownItems())
                    k << categoryPrefix(c) + item;
        }
        return k;
    }();
    return keys;
}

Price_Scheme Load_OpM(const QString& variables)
{
    Price_Scheme s;
    // The text is turned into a lookup once, because 88 keys are read from it below.
    const common::VarLookup table = common::VarTable(variables);
    s.Name = common::VarOf(table, QStringLiteral("AFormula_Name"));
    s.Note = common::VarOf(table, QStringLiteral("AFormula_Note"));
    for (SchemeCategory cat : kCopyOrder) {
        Price_Scheme_Category& c = category(s, cat);
        const QString p = categoryPrefix(cat);
        auto text = [&](const char* item) { return common::VarOf(table, p + QLatin1String(item)); };
        auto number = [&](const char* item) { return ValNum(common::VarOf(table, p + QLatin1String(item))); };
        c.Mat = text("Mat");
        c.Labour = text("Labour");
        c.Mont = text("Mont");
        c.Profit = text("Profit");
        c.ProfitFormula = text("ProfitFormula");
        c.Tax = number("Tax");
        c.MatVal = number("MatVal");
        c.LabourVal = number("LabourVal");
        c.MontVal = number("MontVal");
        c.ProfitVal = number("ProfitVal");
        c.Total = number("Total");
        if (hasOwnValues(cat)) {
            c.OwnMatVal = number("OwnMatVal");
            c.OwnLabourVal = number("OwnLabourVal");
            c.OwnMontVal = number("OwnMontVal");
            c.OwnProfitVal = number("OwnProfitVal");
            c.OwnTotal = number("OwnTotal");
        }
    }
    return s;
}

std::vector<std::pair<QString, QVariant>> offerCopyPairs(const Price_Scheme& s)
{
    std::vector<std::pair<QString, QVariant>> pairs;
    // Two name keys, 6 x 11 scheme and result items and 4 x 5 own items make 88.
    pairs.reserve(88);
    pairs.emplace_back(QStringLiteral("AFormula_Name"), s.Name);
    pairs.emplace_back(QStringLiteral("AFormula_Note"), s.Note);
    for (SchemeCategory cat : kCopyOrder) {
        const Price_Scheme_Category& c = category(s, cat);
        const QString p = categoryPrefix(cat);
        auto set = [&](const char* item, const QVariant& v) { pairs.emplace_back(p + QLatin1String(item), v); };
        set("Mat", c.Mat);
        set("Labour", c.Labour);
        set("Mont", c.Mont);
        set("Profit", c.Profit);
        set("ProfitFormula", c.ProfitFormula);
        // A number, so that a stored tax its readers read as this number holds.
        set("Tax", c.Tax);
        set("MatVal", c.MatVal);
        set("LabourVal", c.LabourVal);
        set("MontVal", c.MontVal);
        set("ProfitVal", c.ProfitVal);
        set("Total", c.Total);
        if (hasOwnValues(cat)) {
            set("OwnMatVal", c.OwnMatVal);
            set("OwnLabourVal", c.OwnLabourVal);
            set("OwnMontVal", c.OwnMontVal);
            set("OwnProfitVal", c.OwnProfitVal);
            set("OwnTotal", c.OwnTotal);
        }
    }
    return pairs;
}

QString priceSchemeOfferCopy(const Price_Scheme& s, const QString& variables)
{
    QString t = variables;
    // Each call works on the text the previous one returned, so the pairs add up in one text and
    // the caller's string stays unchanged.
    for (const auto& [key, value] : offerCopyPairs(s))
        t = VarSet(key, value, t, common::VarValues::Exact);
    return t;
}

int16_t additionalAccessOf(const QString& variables)
{
    const double v = vx::vb::Round(ValNum(VarGet(QStringLiteral("AdditionalAccess"), variables)), 0);
    // Rounding comes before this range check: 1.4 becomes 1 and is kept, while 2 is out of range
    // and gives -1. NaN fails both comparisons and gives -1 too. The cast sees only values from -1
    // to 1, so it cannot overflow.
    return v >= -1 && v <= 1 ? int16_t(v) : int16_t(-1);
}

Price_Scheme priceSchemeFromRow(const QString& name, const QString& note, const QString& variables)
{
    Price_Scheme s;
    s.Name = name;
    s.Note = note;
    s.AdditionalAccess = additionalAccessOf(variables);
    for (SchemeCategory cat : kCopyOrder) {
        Price_Scheme_Category& c = category(s, cat);
        const QString p = categoryPrefix(cat);
        c.Mat = VarGet(p + QLatin1String("Mat"), variables);
        c.Labour = VarGet(p + QLatin1String("Labour"), variables);
        c.Mont = VarGet(p + QLatin1String("Mont"), variables);
        c.Profit = VarGet(p + QLatin1String("Profit"), variables);
        c.ProfitFormula = VarGet(p + QLatin1String("ProfitFormula"), variables);
        c.Tax = ValNum(VarGet(p + QLatin1String("Tax"), variables));
    }
    return s;
}

// Copies field by field, because assigning the whole record would overwrite the offer's results as
// well. AdditionalAccess is taken as it stands, -1 included; additionalAccessChosen() tells a
// caller whether it says anything.
void applySchemeInputs(Price_Scheme& offer, const Price_Scheme& fromRow)
{
    offer.Name = fromRow.Name;
    offer.Note = fromRow.Note;
    offer.AdditionalAccess = fromRow.AdditionalAccess;
    for (SchemeCategory c : kCopyOrder) {
        Price_Scheme_Category& to = category(offer, c);
        const Price_Scheme_Category& from = category(fromRow, c);
        to.Mat = from.Mat;
        to.Labour = from.Labour;
        to.Mont = from.Mont;
        to.Profit = from.Profit;
        to.ProfitFormula = from.ProfitFormula;
        to.Tax = from.Tax;
    }
}

double taxedFormula(const QString& formula, double factor, const Formula_Vars& vars, QChar decimalSeparator,
                    FormulaMessages* messages)
{
    // A blank formula ends here, before brackets are put round it, so it is not evaluated and
    // reports no message.
    if (formula.trimmed().isEmpty())
        return 0;
    // The brackets make the tax cover the whole formula: PR+A at a factor of 1.2 becomes
    // (PR+A)*1.2, not PR+A*1.2. Formula() normalises its text in place, so it gets this working
    // copy and the scheme keeps the formula as typed.
    QString work = QStringLiteral("(") + formula + QStringLiteral(")*") + vx::vb::Str(factor, decimalSeparator);
    return Formula(work, vars, decimalSeparator, messages);
}

double profitOfPercent(double amountWithTax, double factor, double percent)
{
    // With 120 including tax, a factor of 1.2 and 10 percent, the steps give 100, then 10, then
    // 12. A factor of 0 would divide by zero, which Calc_TpM() rules out before calling.
    return amountWithTax / factor * (percent * 0.01) * factor;
}

// Takes one category at a time: material, labour and mounting first, then the profit, then the
// total. The formulas read vars and not the scheme's results, so no category depends on the prices
// of another.
CalcTpMResult Calc_TpM(Price_Scheme& scheme, const Formula_Vars& vars, QChar decimalSeparator)
{
    CalcTpMResult result;
    // The messages of all formulas gather in one list and stay there after a failure. A formula
    // that fails by itself yields 0 and a message while ok remains true, so a caller has to look
    // at both.
    auto evaluate = [&](const QString& formula, double factor) -> double {
        return taxedFormula(formula, factor, vars, decimalSeparator, &result.messages);
    };
    try {
        for (SchemeCategory cat : kEvaluationOrder) {
            Price_Scheme_Category& c = category(scheme, cat);
            // A tax of 20 gives a factor of 1.2, and a tax of -100 gives 0.
            const double factor = finite(c.Tax * 0.01 + 1);
            c.MatVal = evaluate(c.Mat, factor);
            c.LabourVal = evaluate(c.Labour, factor);
            c.MontVal = evaluate(c.Mont, factor);
            const double sum = finite(finite(c.LabourVal + c.MatVal) + c.MontVal);
            // A profit formula takes precedence over the percentage and is evaluated from vars,
            // not from the sum above. One made of blanks counts as absent.
            if (!c.ProfitFormula.trimmed().isEmpty()) {
                c.ProfitVal = evaluate(c.ProfitFormula, factor);
            } else {
                // Only this branch divides by the factor. A tax of -100 therefore fails here,
                // while with a profit formula it passes and multiplies each formula by 0.
                if (factor == 0)
                    throw Failure{QStringLiteral("Division by zero")};
                c.ProfitVal = finite(profitOfPercent(sum, factor, ValNum(c.Profit)));
            }
            c.Total = finite(sum + c.ProfitVal);
            // The own values are copied from vars as they are, without the tax factor, and enter
            // neither the sum nor Total.
            switch (cat) {
            case SchemeCategory::Glaz:
                copyOwn(c, vars.GlassOwnMatVal, vars.GlassOwnLabourVal, vars.GlassOwnMontVal, vars.GlassOwnProfitVal,
                        vars.GlassOwnTotal);
                break;
            case SchemeCategory::Mosq:
                copyOwn(c, vars.MosqOwnMatVal, vars.MosqOwnLabourVal, vars.MosqOwnMontVal, vars.MosqOwnProfitVal,
                        vars.MosqOwnTotal);
                break;
            case SchemeCategory::Blind:
                copyOwn(c, vars.BlindOwnMatVal, vars.BlindOwnLabourVal, vars.BlindOwnMontVal,
                        vars.BlindOwnProfitVal, vars.BlindOwnTotal);
                break;
            case SchemeCategory::Sill:
                copyOwn(c, vars.SillOwnMatVal, vars.SillOwnLabourVal, vars.SillOwnMontVal, vars.SillOwnProfitVal,
                        vars.SillOwnTotal);
                break;
            default:
                break;
            }
        }
    } catch (const Failure& f) {
        // Categories finished before the failing one are cleared too, so the scheme is not left
        // with a mixture of new and old prices.
        for (SchemeCategory cat : kEvaluationOrder)
            zeroResults(category(scheme, cat));
        result.ok = false;
        result.error = QStringLiteral("Error ") + QStringLiteral("  Calc_TpM - ") + f.description;
    }
    return result;
}

}  // namespace vx::pricing
