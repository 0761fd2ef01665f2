#pragma once
// The Generate reports window: the selection tree, the report boxes, the
// Change ID combo and the run button over GenerateReportsModel. Thin: every
// rule is in the model; this shows its state and forwards the user's clicks.

#include "reports/windows/gen_report_string_model.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx::db {
class Database;
}

namespace vx::reports {

class ReportTree;

class Gen_report_string : public QWidget {
    Q_OBJECT
public:
    // Fixed dialog border, no minimise or maximise button.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

    // The window keeps its model and tree while it is loaded: closing it
    // and opening it again reads the tree afresh. tree: loaded here
    // (Load_From_DB, Load_Report_Str_To_Tree); offersDb for the comments.
    // showTips: ShowTooltips; fontName: FontName, for every control.
    Gen_report_string(std::unique_ptr<GenerateReportsModel> model, std::unique_ptr<ReportTree> tree,
                      db::Database* offersDb, bool showTips, const QString& fontName = QString(),
                      QWidget* parent = nullptr);
    ~Gen_report_string() override;

    GenerateReportsModel& model() { return *m_modelOwned; }
    QCheckBox* box(const QString& name) const { return m_boxes.value(name); }
    QComboBox* Change_ID_Combo() const { return m_combo; }
    QPushButton* Gen_Comm() const { return m_run; }
    QTreeWidget* TreeView1() const { return m_tree; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void fillTree();
    void showTicks();
    void showBoxes();
    void nodeChanged(QTreeWidgetItem* item);
    void nodeClicked(QTreeWidgetItem* item);
    void runReports();

    std::unique_ptr<GenerateReportsModel> m_modelOwned;
    std::unique_ptr<ReportTree> m_treeOwned;
    GenerateReportsModel& m_model;
    ReportTree& m_reportTree;
    db::Database* m_offersDb;
    bool m_showTips;
    QLabel* m_label7 = nullptr;
    QLabel* m_label9 = nullptr;
    QLabel* m_label1 = nullptr;
    QComboBox* m_combo = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPlainTextEdit* m_text1 = nullptr;
    QPushButton* m_run = nullptr;
    QHash<QString, QCheckBox*> m_boxes;
    QList<QTreeWidgetItem*> m_items;  // by node index
    bool m_filling = false;
    bool m_activationWatched = false;
};

}  // namespace vx::reports
