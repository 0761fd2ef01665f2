#pragma once
// The production order window: the tree of offers and modules (locked ones
// bold and ticked, offers coloured), the production dates and period, the
// order button and "Sch", over ProductionOrderModel. Thin: every rule is in
// the model; this shows its state and forwards the user's actions.

#include "reports/windows/production_order_model.h"

#include <QList>
#include <QWidget>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx::reports {

class Gen_report_string2 : public QWidget {
    Q_OBJECT
public:
    // Fixed dialog border, no minimise or maximise button.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

    // showTips: ShowTooltips; fontName: FontName, for every control.
    Gen_report_string2(std::unique_ptr<ProductionOrderModel> model, bool showTips, const QString& fontName = QString(),
                       QWidget* parent = nullptr);
    ~Gen_report_string2() override;

    ProductionOrderModel& model() { return *m_model; }
    QTreeWidget* TreeView1() const { return m_tree; }
    QLabel* Label1() const { return m_label1; }
    QPushButton* Gen_Comm() const { return m_run; }
    QPushButton* Shema() const { return m_scheme; }
    // What the last press of the order button came to.
    const ProductionOrderRun& lastRun() const { return m_lastRun; }
    // What the last press of "Sch" came to.
    GenReportResult::Status lastScheme() const { return m_lastScheme; }

private:
    void Form_Load();
    void showDates();
    void fillTree();
    void showTicks();
    void nodeChanged(QTreeWidgetItem* item);
    void nodeClicked(QTreeWidgetItem* item);
    void runOrder();
    void runScheme();

    std::unique_ptr<ProductionOrderModel> m_model;
    QLabel* m_label1 = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPlainTextEdit* m_text1 = nullptr;
    QCheckBox* m_check2 = nullptr;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_text3 = nullptr;
    QList<QLabel*> m_dateLabels;
    QPushButton* m_run = nullptr;
    QPushButton* m_scheme = nullptr;
    QList<QTreeWidgetItem*> m_items;  // by node index
    ProductionOrderRun m_lastRun;
    GenReportResult::Status m_lastScheme = GenReportResult::Status::Completed;
    bool m_filling = false;
};

}  // namespace vx::reports
