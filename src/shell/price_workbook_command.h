#pragma once
// Offert > Export to Word > Price: the open offer's price workbook, refused
// while any of its modules is marked with errors from its last save.

#include "reports/offer_documents/price_workbook.h"

namespace vx::common {
class MessageLog;
struct OfficeContext;
struct ProgramState;
}  // namespace vx::common

namespace vx::shell {

struct PriceWorkbookCommandResult {
    enum class Outcome {
        NotAvailable,  // no offer or no module open: nothing done
        Refused,       // modules marked with errors (or marks unreadable): logged, no workbook
        Ran,           // Print_Price_Report ran; see report
    } outcome = Outcome::NotAvailable;
    vx::reports::PriceWorkbookResult report;
};

// Everything the command meets (refusal, failure, a failing formula) is
// logged where it happens; the result tells a caller what became of it.
PriceWorkbookCommandResult runPriceWorkbookCommand(vx::common::ProgramState& state, vx::common::OfficeContext& office,
                                                   vx::common::MessageLog& log);

}  // namespace vx::shell
