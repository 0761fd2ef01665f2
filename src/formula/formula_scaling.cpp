/*
 * Evaluates one formula twice, with the chosen quantities first all at 1 and then all at 2, and
 * judges from the two results whether the price doubles with them. One variables record serves
 * both runs, so names outside the chosen set read 0 in both. The first run also leaves the
 * caller's text normalised, and the second run reads that text.
 */
#include "formula/formula_scaling.h"

#include "platform/vb/vb_number.h"

#include <cmath>

namespace vx::pricing {

namespace {

void setQuantities(Formula_Vars& v, double x, ScaledQuantities scaled)
{
    for (double* f : {&v.PR, &v.PRB, &v.A, &v.AB, &v.ACC, &v.ACCB, &v.F, &v.N, &v.LT, &v.LTF, &v.LTW, &v.LTB,
                      &v.SYSLT, &v.SYSLTF, &v.SYSLTW, &v.SYSLTB, &v.SYSLTFLYB, &v.M2, &v.M2O, &v.M2F, &v.FC,
                      &v.FW, &v.BN, &v.HW, &v.HWB, &v.HWN, &v.MAT, &v.MATB, &v.MONTL, &v.SILL, &v.SILLB, &v.BL,
                      &v.BLB, &v.BLINDM2, &v.BLINDN, &v.BLOP, &v.BLOPB, &v.BLINDOPM2, &v.BLINDOPN, &v.G, &v.GB,
                      &v.M2G, &v.GN, &v.LTIR, &v.M2GIR, &v.GNIR, &v.MOS, &v.MOSB, &v.MOSM2, &v.MOSN})
        *f = x;
    if (scaled != ScaledQuantities::ModuleAndOpenings)
        return;
    for (double* f : {&v.SILLOP, &v.SILLOPB, &v.SILLOPLT, &v.SILLOPN, &v.GLASSOP, &v.GLASSOPB, &v.GLASSOPM2,
                      &v.GLASSOPN, &v.MOSQOP, &v.MOSQOPB, &v.MOSQOPM2, &v.MOSQOPN})
        *f = x;
}

}  // namespace

FormulaScaling formulaScaling(QString& formula, QChar decimalSeparator, ScaledQuantities scaled)
{
    FormulaScaling result;
    Formula_Vars vars;
    setQuantities(vars, 1, scaled);
    const double f1 = Formula(formula, vars, decimalSeparator, &result.messages);
    setQuantities(vars, 2, scaled);
    // The second evaluation reads the same text: only what it adds counts.
    FormulaMessages second;
    const double f2 = Formula(formula, vars, decimalSeparator, &second);
    for (const FormulaMessage& m : std::as_const(second))
        if (!result.messages.contains(m))
            result.messages.append(m);
    // A fixed part shows up as its own negative: PR*3 gives 3 and 6, so 6 - 2*3 = 0, but PR+5
    // gives 6 and 7, so 7 - 12 = -5.
    const double d = f2 - 2 * f1;
    if (!std::isfinite(d))
        result.verdict = FormulaScaling::Overflow;
    else if (vb::Round(d, 2) != 0)
        result.verdict = FormulaScaling::NotProportional;
    return result;
}

}  // namespace vx::pricing
