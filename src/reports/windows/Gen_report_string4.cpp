/*
 * Sets up the comparison window by handing its model, run icon and layout settings to
 * ReportTreeWindow, which supplies the window's behaviour.
 */
#include "reports/windows/Gen_report_string4.h"

namespace vx::reports {

Gen_report_string4::Gen_report_string4(std::unique_ptr<CompareOffersModel> model, bool showTips,
                                       const QString& fontName, QWidget* parent)
    : ReportTreeWindow(std::move(model), {QStyle::SP_FileDialogContentsView, 5, true, true}, showTips, fontName, parent)
{
}

Gen_report_string4::~Gen_report_string4() = default;

}  // namespace vx::reports
