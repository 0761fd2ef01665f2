#include "offers/formula_check.h"

#include "platform/vb/vb_number.h"
#include "formula/formula.h"

#include <cmath>
#include <stdexcept>

namespace vx::offers {

namespace {

// The offer-level quantities; element-level names, the texts, OPENING,
// SILLLT and SILLN stay 0.
void setQuantities(pricing::Formula_Vars& v, double x)
{
    for (double* f : {&v.PR, &v.PRB, &v.A, &v.AB, &v.ACC, &v.ACCB, &v.F, &v.N, &v.LT, &v.LTF, &v.LTW, &v.LTB,
                      &v.SYSLT, &v.SYSLTF, &v.SYSLTW, &v.SYSLTB, &v.SYSLTFLYB, &v.M2, &v.M2O, &v.M2F, &v.FC, &v.FW,
                      &v.BN, &v.HW, &v.HWB, &v.HWN, &v.MAT, &v.MATB, &v.MONTL, &v.SILL, &v.SILLB, &v.SILLOP,
                      &v.SILLOPB, &v.SILLOPLT, &v.SILLOPN, &v.BL, &v.BLB, &v.BLINDM2, &v.BLINDN, &v.BLOP, &v.BLOPB,
                      &v.BLINDOPM2, &v.BLINDOPN, &v.G, &v.GB, &v.M2G, &v.GN, &v.LTIR, &v.M2GIR, &v.GNIR, &v.GLASSOP,
                      &v.GLASSOPB, &v.GLASSOPM2, &v.GLASSOPN, &v.MOS, &v.MOSB, &v.MOSM2, &v.MOSN, &v.MOSQOP,
                      &v.MOSQOPB, &v.MOSQOPM2, &v.MOSQOPN})
        *f = x;
}

}  // namespace

bool Check_Formula_Consistensia(QString& formula, QChar decimalSeparator,
                                const std::function<void(const QString& text, int code)>& log,
                                const std::function<QString(const QString& form, int n)>& langText)
{
    const QString form = QStringLiteral("Propertis_Offerta_Form");
    try {
        pricing::Formula_Vars vars;
        setQuantities(vars, 1);
        // A word the language does not know counts as 0 and would pass the
        // check unseen: its message is logged (once, of the first run).
        pricing::FormulaMessages messages;
        const double f1 = pricing::Formula(formula, vars, decimalSeparator, &messages);
        pricing::logFormulaMessages(messages, langText, log);
        setQuantities(vars, 2);
        const double f2 = pricing::Formula(formula, vars, decimalSeparator);
        const double d = f2 - 2 * f1;
        if (!std::isfinite(d))
            throw std::overflow_error("Overflow");
        if (vb::Round(d, 2) != 0) {
            if (log)
                log(langText ? langText(form, 41) : QString(), 1104);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        if (log)
            log(QStringLiteral("Error ") + form + QStringLiteral("  Check_Formula_Consistensia - ") +
                    QString::fromUtf8(e.what()),
                0);
        return false;
    }
}

}  // namespace vx::offers
