#pragma once
// The Extended price window: the selection tree, the selection, a comment
// box and the run button over ExtendedPriceModel.

#include "reports/windows/extended_price_model.h"
#include "reports/windows/report_tree_window.h"

namespace vx::reports {

class Gen_report_string6 : public ReportTreeWindow<ExtendedPriceModel> {
    Q_OBJECT
public:
    // The window keeps its model while it is loaded: closing it and opening
    // it again reads the tree afresh. showTips: ShowTooltips; fontName:
    // FontName, for every control.
    Gen_report_string6(std::unique_ptr<ExtendedPriceModel> model, bool showTips, const QString& fontName = QString(),
                       QWidget* parent = nullptr);
    ~Gen_report_string6() override;
};

}  // namespace vx::reports
