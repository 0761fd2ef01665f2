#pragma once
// Whether a price formula grows in proportion to the quantities it is given:
// with every quantity at 2 it must give twice what it gives with them at 1.
// The one test behind the price scheme window's check and the offer
// window's; each tells the result in its own words.

#include "formula/formula.h"

#include <QString>

namespace vx::pricing {

// The quantities that are doubled: the module quantities of a price
// scheme's formulas, or those and the opening quantities of sills, glass
// and nets as well. Every other name stays 0.
enum class ScaledQuantities { Module, ModuleAndOpenings };

struct FormulaScaling {
    enum Verdict {
        Proportional,     // the difference, rounded half to even to hundredths, is 0
        NotProportional,
        Overflow,         // the difference is no finite number
    } verdict = Proportional;
    // What the evaluator reported of the text in either evaluation, each
    // report once: an unknown word, a bracket, a division by zero.
    FormulaMessages messages;
};

// The formula comes back in the evaluator's normalised form.
FormulaScaling formulaScaling(QString& formula, QChar decimalSeparator, ScaledQuantities scaled);

}  // namespace vx::pricing
