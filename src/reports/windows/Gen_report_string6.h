#pragma once
// The Extended price window: the selection tree, the selection, a comment
// box and the run button over ExtendedPriceModel. Thin: every rule is in the
// model; this shows its state and forwards the user's clicks.

#include "reports/windows/extended_price_model.h"

#include <QList>
#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx::reports {

class Gen_report_string6 : public QWidget {
    Q_OBJECT
public:
    // Fixed dialog border, no minimise or maximise button.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

    // The window keeps its model while it is loaded: closing it and opening
    // it again reads the tree afresh. showTips: ShowTooltips; fontName:
    // FontName, for every control.
    Gen_report_string6(std::unique_ptr<ExtendedPriceModel> model, bool showTips, const QString& fontName = QString(),
                       QWidget* parent = nullptr);
    ~Gen_report_string6() override;

    ExtendedPriceModel& model() { return *m_model; }
    QTreeWidget* TreeView1() const { return m_tree; }
    QLabel* Label1() const { return m_label1; }
    QPushButton* Gen_Comm() const { return m_run; }
    // What the last press of the button came to.
    const ExtendedPriceRun& lastRun() const { return m_lastRun; }

private:
    void fillTree();
    void showTicks();
    void nodeChanged(QTreeWidgetItem* item);
    void nodeClicked(QTreeWidgetItem* item);
    void runReport();

    std::unique_ptr<ExtendedPriceModel> m_model;
    QLabel* m_label3 = nullptr;
    QLabel* m_label1 = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPlainTextEdit* m_text1 = nullptr;
    QPushButton* m_run = nullptr;
    QList<QTreeWidgetItem*> m_items;  // by node index
    ExtendedPriceRun m_lastRun;
    bool m_filling = false;
};

}  // namespace vx::reports
