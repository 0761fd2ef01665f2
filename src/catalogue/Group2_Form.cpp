#include "catalogue/Group2_Form.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace vx::catalogue {

Group2_Form::Group2_Form(EditorServices services, QWidget* parent)
    : CatalogueEditorWindow(makeMachineGroupEditor(std::move(services)), parent)
{
    m_folder = new QToolButton(this);
    m_folder->setObjectName(QStringLiteral("CentMachineFolderCommand"));
    m_folder->setText(QStringLiteral("..."));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_folder);
    addBelow(row);
    connect(m_folder, &QToolButton::clicked, this, [this] { run([this] { CentMachineFolderCommand_Click(controller()); }); });
}

}  // namespace vx::catalogue
