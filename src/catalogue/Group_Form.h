#pragma once
// Group_Form: the price-group editor with its Apply frame.

#include "catalogue/catalogue_editor_window.h"
#include "catalogue/price_group_editor.h"

class QLineEdit;
class QPushButton;

namespace vx::catalogue {

class Group_Form : public CatalogueEditorWindow {
    Q_OBJECT
public:
    explicit Group_Form(EditorServices services, QWidget* parent = nullptr);

    QLineEdit* BaseDiscC() const { return m_base; }
    QLineEdit* ColorCDisc() const { return m_colour; }
    QPushButton* Command1() const { return m_apply; }

private:
    QLineEdit* m_base = nullptr;
    QLineEdit* m_colour = nullptr;
    QPushButton* m_apply = nullptr;
};

}  // namespace vx::catalogue
