/*
 * Runs the price workbook for the open offer as one guarded step. The offer's error marks are read
 * first, and an empty text from them lets Print_Price_Report run over a context borrowed from the
 * program state. CurAction names the action in between and is cleared after both the refusal and
 * the run.
 */
#include "shell/price_workbook_command.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/office/office_output.h"
#include "common/program_state.h"
#include "model/module_marks.h"
#include "platform/vb/vb_number.h"

namespace vx::shell {

PriceWorkbookCommandResult runPriceWorkbookCommand(vx::common::ProgramState& st, vx::common::OfficeContext& office,
                                                   vx::common::MessageLog& log)
{
    PriceWorkbookCommandResult result;
    // Leaving here keeps the default outcome NotAvailable and CurAction as it was.
    if (st.CurOfferId <= 0 || st.CurModulId <= 0 || !st.OffersDb)
        return result;
    st.CurAction = vx::common::makeCurAction(QStringLiteral("Print_Price_Report"));
    // Marks that cannot be read refuse the workbook as a mark does.
    const QString marked =
        vx::catalogue::isErrorsRefusal(vx::catalogue::Get_IsErrors(*st.OffersDb, st.CurOfferId, 0));
    if (!marked.isEmpty()) {
        // With offer 12 and marks "3" the logged line is the language text followed by "12(3); ".
        log.LogMessage(vx::common::LangText(st, QStringLiteral("Main_form"), 145) + QString::number(st.CurOfferId) +
                           u'(' + marked + QStringLiteral("); "),
                       QString(), 0);
        result.outcome = PriceWorkbookCommandResult::Outcome::Refused;
    } else {
        vx::reports::PriceWorkbookContext ctx(*st.OffersDb, office);
        ctx.config = st.ConfigDb.get();
        ctx.langText = [&st](const QString& form, int n) { return vx::common::LangText(st, form, n); };
        ctx.CurrencyText = st.CurrencyText;
        ctx.decimalSeparator = vx::vb::decimalSeparator();
        ctx.offerRec = &st.OfferRec;
        ctx.log = [&log](const vx::model::LogLine& l) { log.LogMessage(l.text, l.elementText, l.code, l.withContext); };
        result.report = vx::reports::Print_Price_Report(ctx, st.CurOfferId);
        // Ran says only that the report was called; its success or failure is in result.report.
        result.outcome = PriceWorkbookCommandResult::Outcome::Ran;
    }
    st.CurAction.clear();
    return result;
}

}  // namespace vx::shell
