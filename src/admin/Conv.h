#pragma once
// The administration window: its tabs and controls over ConvModel.

#include "admin/LogFrm.h"
#include "admin/conv_model.h"
#include "platform/ui/window_keys.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QTabWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;
class QPlainTextEdit;
class QListWidget;

namespace vx::admin {

class ConvModel;

class Conv : public QWidget, public vx::ui::WindowEdits {
    Q_OBJECT
public:
    explicit Conv(ConvModel& model, QWidget* parent = nullptr);

    // The load: the model's, then the controls and their texts.
    void Form_Load();
    // Limited access after a wrong password: only the database tab is left.
    void applyAccess(Access access);

    QTabWidget* tabs() const { return m_tabs; }
    // A control by its name (null when there is none).
    QWidget* control(const QString& name) const;

    // SetConvCaptions: every text of the window in the current language.
    void SetConvCaptions();
    // The controls into the model, then its OK.
    bool Command_OK_Click();
    // Settings, rights or configurations changed and not yet stored; OK's store.
    bool hasUnsavedEdits() const override;
    bool applyEdits() override { return Command_OK_Click(); }
    void Command1_Click();

    // The configuration tree shown from the model; the selection kept.
    void InitTreeCatloges();
    QTreeWidget* tree() const { return m_tree; }
    // Selects database kind of configuration config (kind -1: the
    // configuration itself), as a click on its node does.
    void selectNode(int config, int kind);
    // The database tab's commands on the selected node.
    void Command_Vexlan_browse_Click();
    void New_db_prof_Click();
    void Repair_Comp_Click();
    void Convert6To7_Click();
    void Compact_db_Click();
    // The archive modes enable their count boxes: Automatic both, Warning
    // the maximum, Disable none.
    void applyArchiveMode(const QString& group, int option);
    void MnuConfTreeDir_new_Click();
    void MnuConfTreeDir_rename_Click();
    void MnuConfTreeDir_delete_Click();
    void MnuConfTreeDir_SDefault_Click();
    void MnuConfTreeDir_Repair_Click();
    // Import of the hidden frame Frame6: the ticked groups of tables of
    // another catalogue into the installation's.
    void Command2_Click();
    // A command by its name (the names above, "Command_OK" and "close");
    // false for a name the window does not have.
    bool runCommand(const QString& name, const QStringList& args = {});

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // "Save the changes before closing?"
    QString closeQuestion() const;
    void showValues();
    // The language list from the model's columns, the language in force chosen.
    void showLanguages();
    void takeValues();
    // Each right (by its key) and setting (by its control's name) as the
    // controls show it.
    void readControls(const std::function<void(const QString& right, bool granted)>& right,
                      const std::function<void(const QString& control, const QString& value)>& setting) const;
    QStringList controlValues() const;
    void showDatabases();
    void showRights();
    int selectedConfig() const;
    void treeMenu(const QPoint& at);
    void showOldLanguages();
    static QString fieldButton(const QString& field);
    void folderButton(const QString& button);
    void applyMachineView(const ConvModel::MachineView& view);

    ConvModel& m_model;
    QTabWidget* m_tabs = nullptr;
    QHash<QString, QWidget*> m_controls;
    QRadioButton* m_dbOptions[4] = {};
    QTreeWidget* m_tree = nullptr;
    QTreeWidget* m_rights = nullptr;
    QListWidget* m_oldLanguages = nullptr;
    QHash<QString, QLabel*> m_labels;
    QPlainTextEdit* m_listing = nullptr;
    QStringList m_stored;  // controlValues() as loaded or last stored by OK
};

}  // namespace vx::admin
