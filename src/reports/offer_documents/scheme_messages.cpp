/*
 * Passes the outcome of a price evaluation to a log sink: the formula messages first, each under
 * its own code, then the failure text under code 0.
 */
#include "reports/offer_documents/scheme_messages.h"

#include "formula/price_scheme.h"

namespace vx::reports {

void logFormulaMessages(const pricing::FormulaMessages& messages, const pricing::LangTextFunction& langText,
                        const model::LogSink& log)
{
    if (!log)
        return;
    pricing::logFormulaMessages(messages, langText, [&log](const QString& text, int code) {
        log(model::LogLine{text, QString(), code, true});
    });
}

bool logSchemeEvaluation(const pricing::CalcTpMResult& result, const pricing::LangTextFunction& langText,
                         const model::LogSink& log)
{
    logFormulaMessages(result.messages, langText, log);
    // An empty sink drops only the text; the caller still learns of the failure from the return
    // value.
    if (!result.ok && log)
        log(model::LogLine{result.error, QString(), 0, true});
    return result.ok;
}

}  // namespace vx::reports
