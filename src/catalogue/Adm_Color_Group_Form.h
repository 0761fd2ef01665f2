#pragma once
// Adm_Color_Group_Form: the colour types and the colours, a tab each.

#include "catalogue/colour_editors.h"

#include <QWidget>

class QTabWidget;

namespace vx::catalogue {

class CatalogueEditorWindow;

class Adm_Color_Group_Form : public QWidget {
    Q_OBJECT
public:
    explicit Adm_Color_Group_Form(EditorServices services, QWidget* parent = nullptr);

    CatalogueEditorWindow* colourTypes() const { return m_types; }
    CatalogueEditorWindow* colours() const { return m_colours; }
    QTabWidget* tabs() const { return m_tabs; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QTabWidget* m_tabs = nullptr;
    CatalogueEditorWindow* m_types = nullptr;
    CatalogueEditorWindow* m_colours = nullptr;
};

}  // namespace vx::catalogue
