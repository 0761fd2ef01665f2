#pragma once
// Whether a price formula scales with the quantities it is given: with every
// offer-level quantity at 2 it must give twice what it gives with them at 1
// (the test of formula/formula_scaling.h, told in the offer window's words).

#include <QString>
#include <functional>

namespace vx::offers {

// Check_Formula_Consistensia: the formula comes back normalised (no "=" or
// blanks, the given decimal separator, upper case). False when the two
// results differ by a hundredth or more after rounding half to even; then
// the window's text 41 is logged as warning 1104. What the formula language
// reports about the text (an unknown word, an unbalanced parenthesis) is
// logged under its own code. A failure of the check itself is logged with
// code 0 and gives false.
bool Check_Formula_Consistensia(QString& formula, QChar decimalSeparator,
                                const std::function<void(const QString& text, int code)>& log,
                                const std::function<QString(const QString& form, int n)>& langText);

}  // namespace vx::offers
