#pragma once
// The in-place tree editor window: a thin borderless view over TreeEditBox.
// It shows the box, list and picture the model chose for the selected node
// of a caller's tree, sizes itself to them and passes every edit to the
// model, which writes it into the node's Text. The caller places it.

#include "properties/tree_edit_box.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace vx::properties {

class Propertis_TreeEdit : public QWidget {
public:
    explicit Propertis_TreeEdit(QWidget* parent = nullptr);

    // The editor for tree's selected node; tmpVarStr is the caller's
    // key=value text. The tree must stay while the window edits it.
    void ShowEditBox(PropertyTree& tree, const QString& tmpVarStr);
    // After each edit written into the node (the caller shows it).
    std::function<void()> edited;

    TreeEditBox& model() { return m_box; }

    QLineEdit* TxtCorValSm;
    QPlainTextEdit* TxtCorVal;
    QComboBox* Combo2;
    QComboBox* Combo1;
    QLabel* Image1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(bool fillTexts);
    void changed();

    TreeEditBox m_box;
    bool m_filling = false;
};

}  // namespace vx::properties
