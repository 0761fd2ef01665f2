#pragma once
// Price schemes: the keys under which a scheme is stored (in formuli's
// Variables and in an offer's copy), loading a scheme from such a text, and
// evaluating it into the six categories' prices.

#include "formula/formula.h"
#include "common/price_scheme_record.h"

#include <QVariant>
#include <utility>
#include <vector>

#include <QStringList>

namespace vx::pricing {

// The categories by key prefix.
enum class SchemeCategory { Const, Hardware, Glaz, Blind, Mosq, Sill };
QString categoryPrefix(SchemeCategory c);
Price_Scheme_Category& category(Price_Scheme& scheme, SchemeCategory c);
const Price_Scheme_Category& category(const Price_Scheme& scheme, SchemeCategory c);
// Whether the category carries own values (glazing, blinds, mosquito nets, sills).
bool hasOwnValues(SchemeCategory c);

// The six items a scheme stores per category, in their stored order.
const QStringList& schemeItems();      // Mat, Labour, Mont, Profit, ProfitFormula, Tax
const QStringList& resultItems();      // MatVal, LabourVal, MontVal, ProfitVal, Total
const QStringList& ownItems();         // OwnMatVal ... OwnTotal

// Price_Scheme_Keys of formuli.Variables, in the order a new row gets them:
// Const, Hardware, Glaz, Blind, Mosq, Sill with the six items each, then
// AdditionalAccess.
const QStringList& formuliVariableKeys();
// Price_Scheme_Keys of an offer's copy, in the order an empty text gets
// them: AFormula_Name, AFormula_Note, then Const, Glaz, Hardware, Blind,
// Mosq, Sill with scheme, result and own items.
const QStringList& offerCopyKeys();

// Load_OpM: a scheme from an offer's Variables text. AdditionalAccess is
// not part of the copy and stays 0; absent keys read empty or 0.
Price_Scheme Load_OpM(const QString& variables);

// The offer's copy of a scheme as offerCopyKeys() in order with their values.
std::vector<std::pair<QString, QVariant>> offerCopyPairs(const Price_Scheme& scheme);
// The offer's copy of a scheme written into its Variables text; the
// other keys of the text are kept where they are.
QString priceSchemeOfferCopy(const Price_Scheme& scheme, const QString& variables);

// A scheme as a formuli row holds it: name, note, the choice and the six
// items of every category. Results stay 0.
Price_Scheme priceSchemeFromRow(const QString& name, const QString& note, const QString& variables);
// A formuli row's scheme applied to an offer's: name, note, the choice and
// the six items of every category are taken; the results stay until the
// offer is priced again.
void applySchemeInputs(Price_Scheme& offer, const Price_Scheme& fromRow);
// Whether a scheme's additional-accessories choice says anything: -1, a
// scheme saved while nothing was chosen, leaves the offer's choice.
inline bool additionalAccessChosen(int16_t choice) { return choice != -1; }

// The additional-accessories choice stored in a Variables text, kept to the
// list's range: -1 (nothing chosen), 0 or 1. A text without it reads 0.
int16_t additionalAccessOf(const QString& variables);

struct CalcTpMResult {
    bool ok = true;
    QString error;             // the log line of a failure (code 0)
    FormulaMessages messages;  // what the evaluator reported about the formulas
};

// An own-price formula with tax: "(formula)*factor", the factor written in
// the system's number form; 0 for a blank formula.
double taxedFormula(const QString& formula, double factor, const Formula_Vars& vars, QChar decimalSeparator,
                    FormulaMessages* messages);
// The profit of a percentage: taken of the amount before tax, then taxed.
// factor is not 0.
double profitOfPercent(double amountWithTax, double factor, double percent);

// Calc_TpM: evaluates every formula of the scheme against vars and writes
// the values, tax included, into it. On a failure (a tax of -100 with a
// profit percentage, an overflow) every result and own value of the scheme
// is 0, so that no value of an earlier evaluation survives.
CalcTpMResult Calc_TpM(Price_Scheme& scheme, const Formula_Vars& vars, QChar decimalSeparator);

}  // namespace vx::pricing
