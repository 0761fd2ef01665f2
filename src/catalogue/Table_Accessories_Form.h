#pragma once
// Table_Accessories_Form: the accessory editor with its search and sort.

#include "catalogue/accessory_editor.h"
#include "catalogue/catalogue_editor_window.h"

class QRadioButton;

namespace vx::catalogue {

class Table_Accessories_Form : public CatalogueEditorWindow {
    Q_OBJECT
public:
    explicit Table_Accessories_Form(EditorServices services, QWidget* parent = nullptr);

    QToolButton* Command_search_id() const { return m_search; }
    QToolButton* Command_import_from_xls() const { return m_workbook; }
    QRadioButton* Option1(int i) const { return i == 0 ? m_byId : m_byName; }

private:
    QToolButton* m_search = nullptr;
    QToolButton* m_workbook = nullptr;
    QRadioButton* m_byId = nullptr;
    QRadioButton* m_byName = nullptr;
};

}  // namespace vx::catalogue
