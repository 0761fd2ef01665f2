#pragma once
// The Compare offers window: the flat tree of offers, the selection, the
// comment box and the run button over CompareOffersModel. Thin: every rule
// is in the model; this shows its state and forwards the user's clicks.

#include "reports/windows/compare_offers_model.h"

#include <QList>
#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx::reports {

class Gen_report_string4 : public QWidget {
    Q_OBJECT
public:
    // Fixed dialog border, no minimise or maximise button.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

    // The command builds the window anew each time: the tree read afresh,
    // nothing ticked. showTips: ShowTooltips; fontName: FontName, for every
    // control.
    Gen_report_string4(std::unique_ptr<CompareOffersModel> model, bool showTips, const QString& fontName = QString(),
                       QWidget* parent = nullptr);
    ~Gen_report_string4() override;

    CompareOffersModel& model() { return *m_model; }
    QTreeWidget* TreeView1() const { return m_tree; }
    QLabel* Label1() const { return m_label1; }
    QPushButton* Gen_Comm() const { return m_run; }
    // What the last press of the button came to.
    const CompareOffersRun& lastRun() const { return m_lastRun; }

private:
    void fillTree();
    void showTicks();
    void nodeChanged(QTreeWidgetItem* item);
    void nodeClicked(QTreeWidgetItem* item);
    void runReport();

    std::unique_ptr<CompareOffersModel> m_model;
    QLabel* m_label3 = nullptr;
    QLabel* m_label1 = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPlainTextEdit* m_text1 = nullptr;
    QPushButton* m_run = nullptr;
    QList<QTreeWidgetItem*> m_items;  // by node index
    CompareOffersRun m_lastRun;
    bool m_filling = false;
};

}  // namespace vx::reports
