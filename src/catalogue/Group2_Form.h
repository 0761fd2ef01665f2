#pragma once
// Group2_Form: the machine-group editor with its job folder button.

#include "catalogue/catalogue_editor_window.h"
#include "catalogue/machine_group_editor.h"

namespace vx::catalogue {

class Group2_Form : public CatalogueEditorWindow {
    Q_OBJECT
public:
    explicit Group2_Form(EditorServices services, QWidget* parent = nullptr);

    QToolButton* CentMachineFolderCommand() const { return m_folder; }

protected:
    void showState() override;

private:
    QToolButton* m_folder = nullptr;
    QString m_tabFor;  // the group the tab was last turned to
};

}  // namespace vx::catalogue
