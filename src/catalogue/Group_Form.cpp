#include "catalogue/Group_Form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::catalogue {

Group_Form::Group_Form(EditorServices services, QWidget* parent)
    : CatalogueEditorWindow(makePriceGroupEditor(std::move(services)), parent)
{
    auto* frame = new QGroupBox(tr("Change"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QFormLayout(frame);
    m_base = new QLineEdit(frame);
    m_base->setObjectName(QStringLiteral("BaseDiscC"));
    m_colour = new QLineEdit(frame);
    m_colour->setObjectName(QStringLiteral("ColorCDisc"));
    m_apply = new QPushButton(tr("Apply"), frame);
    m_apply->setObjectName(QStringLiteral("Command1"));
    form->addRow(tr("+ % base price"), m_base);
    form->addRow(tr("+ % color price"), m_colour);
    form->addRow(m_apply);
    auto* box = new QVBoxLayout;
    box->addWidget(frame);
    addBelow(box);
    connect(m_apply, &QPushButton::clicked, this,
            [this] { run([this] { Command1_Click(controller(), m_base->text(), m_colour->text()); }); });
}

}  // namespace vx::catalogue
