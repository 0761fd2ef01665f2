// The formula language of quantities and prices, with either decimal separator.
#include "fuzz_support.h"
#include "formula/formula.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = vx::fuzz::text(data, size);
    vx::pricing::Formula_Vars vars;
    vars.PR = 2.5;
    vars.A = 1200;
    vx::pricing::FormulaMessages messages;
    vx::pricing::evaluateFormula(text, vars, QLatin1Char('.'), &messages);
    vx::pricing::evaluateFormula(text, vars, QLatin1Char(','), nullptr);
    return 0;
}
