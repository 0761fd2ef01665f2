#include "catalogue/Group2_Form.h"

#include <QFormLayout>
#include <QTabWidget>
#include <QToolButton>

namespace vx::catalogue {

Group2_Form::Group2_Form(EditorServices services, QWidget* parent)
    : CatalogueEditorWindow(makeMachineGroupEditor(std::move(services)), parent)
{
    m_folder = new QToolButton(this);
    m_folder->setObjectName(QStringLiteral("CentMachineFolderCommand"));
    m_folder->setText(QStringLiteral("..."));
    // Beside the job folder on the line page.
    if (auto* page = qobject_cast<QFormLayout*>(panel(QStringLiteral("SSTab1(1)"))->layout()))
        page->addRow(m_folder);
    connect(m_folder, &QToolButton::clicked, this, [this] { run([this] { CentMachineFolderCommand_Click(controller()); }); });
    setFormLanguage();
    showState();
}

void Group2_Form::showState()
{
    // The saw link shows only for the saws that have one.
    const SawLinkShown link = sawLinkShown(controller());
    panel(QStringLiteral("FrameKaban"))->setVisible(link.frame);
    for (const char* box : {"Check_Change_Ang", "CheckSkipKabanCheck"})
        boxWidget(QString::fromLatin1(box))->setVisible(link.checks);
    // The tab follows the group shown, once when it is shown: a tick, a
    // Save or the mark afterwards leaves the page the user turned to. No
    // machine leaves it.
    if (controller().shownKey() == m_tabFor)
        return;
    m_tabFor = controller().shownKey();
    QTabWidget* tabs = tabControl(QStringLiteral("SSTab1"));
    if (!controller().box(QStringLiteral("CutMachines")).isEmpty())
        tabs->setCurrentIndex(0);
    else if (!controller().box(QStringLiteral("AssemblyLine")).isEmpty())
        tabs->setCurrentIndex(1);
}

}  // namespace vx::catalogue
