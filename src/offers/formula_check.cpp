/*
 * Asks the formula scaler whether the formula is proportional and turns its verdict into true or
 * false plus log messages. Messages about the formula's text go out first, whatever the verdict;
 * overflow and exceptions share one handler and count as a failed check.
 */
#include "offers/formula_check.h"

#include "formula/formula_scaling.h"

#include <stdexcept>

namespace vx::offers {

bool Check_Formula_Consistensia(QString& formula, QChar decimalSeparator,
                                const std::function<void(const QString& text, int code)>& log,
                                const std::function<QString(const QString& form, int n)>& langText)
{
    // Serves both as the key for the language text and as the form name in the error message.
    const QString form = QStringLiteral("Propertis_Offerta_Form");
    try {
        const pricing::FormulaScaling r =
            pricing::formulaScaling(formula, decimalSeparator, pricing::ScaledQuantities::ModuleAndOpenings);
        // A word the language does not know counts as 0 and would pass the
        // check unseen: what the language reports is logged.
        pricing::logFormulaMessages(r.messages, langText, log);
        // Thrown so that overflow takes the catch path below: logged with code 0, not as warning
        // 1104.
        if (r.verdict == pricing::FormulaScaling::Overflow)
            throw std::overflow_error("Overflow");
        if (r.verdict == pricing::FormulaScaling::NotProportional) {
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
