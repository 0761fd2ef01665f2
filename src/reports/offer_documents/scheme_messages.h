#pragma once
// How the offer documents and price workbooks tell what a price scheme's
// evaluation reported: every formula message (an unknown word, a stray
// parenthesis, a failure) as a log line of its own code, so that no price
// comes out lower than its formula meant without a word.

#include "formula/formula.h"
#include "model/model_log.h"

namespace vx::pricing {
struct CalcTpMResult;
}

namespace vx::reports {

// The evaluator's messages as log lines; language texts of "Calc_Price"
// through langText (none: the texts read empty).
void logFormulaMessages(const pricing::FormulaMessages& messages, const pricing::LangTextFunction& langText,
                        const model::LogSink& log);

// The messages of a Calc_TpM result, then its failure as an error (code 0).
// Returns the result's ok.
bool logSchemeEvaluation(const pricing::CalcTpMResult& result, const pricing::LangTextFunction& langText,
                         const model::LogSink& log);

}  // namespace vx::reports
