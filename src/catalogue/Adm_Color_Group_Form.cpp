#include "catalogue/Adm_Color_Group_Form.h"

#include "catalogue/catalogue_editor_window.h"
#include "common/program_state.h"

#include <QCloseEvent>
#include <QListView>
#include <QToolButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vx::catalogue {

Adm_Color_Group_Form::Adm_Color_Group_Form(EditorServices services, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Adm_Color_Group_Form"));
    if (services.state && !services.state->FontName.isEmpty()) {
        QFont f = font();
        f.setFamily(services.state->FontName);
        setFont(f);
    }
    m_tabs = new QTabWidget(this);
    m_types = new CatalogueEditorWindow(makeColourTypeEditor(services), m_tabs);
    m_types->setObjectName(QStringLiteral("ColorTypes"));
    m_colours = new CatalogueEditorWindow(makeColourEditor(services), m_tabs);
    m_colours->setObjectName(QStringLiteral("Colors"));
    // The colours tab's controls have names of their own.
    m_colours->list()->setObjectName(QStringLiteral("DBList2"));
    m_colours->Command_new()->setObjectName(QStringLiteral("Command2New"));
    m_colours->Command_Save()->setObjectName(QStringLiteral("Command2Save"));
    m_colours->Check1()->setObjectName(QStringLiteral("Check2Del"));
    const QString caption = m_types->controller().text(1).trimmed();
    setWindowTitle(caption.isEmpty() ? objectName() : caption);
    const QString typesTab = m_types->controller().text(14).trimmed();
    m_tabs->addTab(m_types, typesTab.isEmpty() ? QStringLiteral("Color types") : typesTab);
    m_tabs->addTab(m_colours, caption.isEmpty() ? QStringLiteral("Colors") : caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
}

bool Adm_Color_Group_Form::hasUnsavedEdits() const
{
    return m_types->hasUnsavedEdits() || m_colours->hasUnsavedEdits();
}

bool Adm_Color_Group_Form::applyEdits()
{
    for (CatalogueEditorWindow* tab : {m_types, m_colours})
        if (tab->hasUnsavedEdits() && !tab->applyEdits()) {
            m_tabs->setCurrentWidget(tab);
            return false;
        }
    return true;
}

void Adm_Color_Group_Form::closeEvent(QCloseEvent* e)
{
    // One purge for both tables: colour types first, then colours.
    m_types->controller().Form_Unload();
    e->accept();
}

}  // namespace vx::catalogue
