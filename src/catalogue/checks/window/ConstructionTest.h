/*
 * Declares a window whose constructor loads and shows the switches, after which the handlers set
 * there pass each user change to the model, which stores it.
 */
#pragma once
// ConstructionTest: the window of the construction test's and the message
// log's switches, thin over ConstructionTestModel.

#include "catalogue/checks/window/construction_test_model.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx::catalogue {

class ConstructionTest : public QWidget {
    Q_OBJECT
public:
    // With CustomizeWindowHint the title bar gets only the parts named here, so there are no
    // minimize or maximize buttons. The constructor does not set these flags itself.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::MSWindowsFixedSizeDialogHint |
                                                    Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    ConstructionTest(common::UserSettings& settings, const common::ProgramState& state, QWidget* parent = nullptr);

    // The model sends no signals, so a change made directly through this reference is not drawn.
    ConstructionTestModel& model() { return m_model; }
    QTreeWidget* TreeViewOptions() const { return m_tree; }
    QCheckBox* Check6() const { return m_check6; }
    QLineEdit* Text1() const { return m_text1; }
    QCheckBox* DisableWarnings() const { return m_disable; }
    QTreeWidgetItem* item(const QString& key) const;

private:
    void showModel();
    void showNode(QTreeWidgetItem* item, const ConstructionTestModel::Node& n);

    // Keeps references to the settings and program state given to the constructor, so both must
    // outlive the window.
    ConstructionTestModel m_model;
    QTreeWidget* m_tree = nullptr;
    QCheckBox* m_check6 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QLabel* m_label1 = nullptr;
    QCheckBox* m_disable = nullptr;
    // True while code writes to the tree; itemChanged is then ignored.
    bool m_showing = false;
};

}  // namespace vx::catalogue
