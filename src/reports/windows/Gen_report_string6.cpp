/*
 * Sets up the extended price window by handing its model, run icon and layout settings to
 * ReportTreeWindow, which supplies the window's behaviour.
 */
#include "reports/windows/Gen_report_string6.h"

namespace vx::reports {

Gen_report_string6::Gen_report_string6(std::unique_ptr<ExtendedPriceModel> model, bool showTips,
                                       const QString& fontName, QWidget* parent)
    : ReportTreeWindow(std::move(model), {QStyle::SP_FileDialogDetailedView, 3, false, false}, showTips, fontName, parent)
{
}

Gen_report_string6::~Gen_report_string6() = default;

}  // namespace vx::reports
