#pragma once
// Adm_Color_Group_Form: the colour types and the colours, a tab each.

#include "catalogue/colour_editors.h"
#include "platform/ui/window_keys.h"

#include <QWidget>

class QTabWidget;

namespace vx::catalogue {

class CatalogueEditorWindow;

class Adm_Color_Group_Form : public QWidget, public vx::ui::WindowEdits {
    Q_OBJECT
public:
    explicit Adm_Color_Group_Form(EditorServices services, QWidget* parent = nullptr);

    CatalogueEditorWindow* colourTypes() const { return m_types; }
    CatalogueEditorWindow* colours() const { return m_colours; }
    QTabWidget* tabs() const { return m_tabs; }

    // Either tab's record typed or changed and not saved.
    bool hasUnsavedEdits() const override;
    // Saves each tab that holds edits; false when one was refused.
    bool applyEdits() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QTabWidget* m_tabs = nullptr;
    CatalogueEditorWindow* m_types = nullptr;
    CatalogueEditorWindow* m_colours = nullptr;
};

}  // namespace vx::catalogue
