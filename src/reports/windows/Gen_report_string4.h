#pragma once
// The Compare offers window: the flat tree of offers, the selection, the
// comment box and the run button over CompareOffersModel.

#include "reports/windows/compare_offers_model.h"
#include "reports/windows/report_tree_window.h"

namespace vx::reports {

class Gen_report_string4 : public ReportTreeWindow<CompareOffersModel> {
    Q_OBJECT
public:
    // The command builds the window anew each time: the tree read afresh,
    // nothing ticked. showTips: ShowTooltips; fontName: FontName, for every
    // control.
    Gen_report_string4(std::unique_ptr<CompareOffersModel> model, bool showTips, const QString& fontName = QString(),
                       QWidget* parent = nullptr);
    ~Gen_report_string4() override;
};

}  // namespace vx::reports
