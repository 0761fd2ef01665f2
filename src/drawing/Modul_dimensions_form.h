#pragma once
// Modul_dimensions_form and Browse_Tree_Form: the module dimensions dialog
// and the element tree over their models.

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx::drawing {

class ModulDimensionsModel;
class ElementTreeModel;

class Modul_dimensions_form : public QWidget {
public:
    Modul_dimensions_form(ModulDimensionsModel& model, QWidget* parent = nullptr);
    QLineEdit* X_Dim = nullptr;
    QLineEdit* Y_Dim = nullptr;
    std::array<std::array<QLineEdit*, 2>, 4> legs{};
    QPushButton* OK_Command = nullptr;
    // The captions of the width, the height and each corner's two legs.
    QLabel* X_Label = nullptr;
    QLabel* Y_Label = nullptr;
    std::array<std::array<QLabel*, 2>, 4> legLabels{};
    // Runs OK on the model (set by the owner).
    std::function<void()> onOk;
    // The fields from the model; with keepTyped, a box the user typed into
    // since the last OK keeps what was typed.
    void showModel(bool keepTyped = false);
    // Caption and labels from the language texts.
    void SetFormLanguage(const std::function<QString(int)>& langText);

private:
    ModulDimensionsModel& m_model;
};

class Browse_Tree_Form : public QWidget {
public:
    Browse_Tree_Form(ElementTreeModel& model, QWidget* parent = nullptr);
    QLineEdit* Text1 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    std::function<QString(int n)> langText;
    // Rebuilds the tree from the model's groups.
    void Load_Tree_From_DB();

private:
    int32_t idOf(const QTreeWidgetItem* item) const;
    // The tree holds the model's groups and members as they are.
    bool showsGroups() const;
    ElementTreeModel& m_model;
};

}  // namespace vx::drawing
