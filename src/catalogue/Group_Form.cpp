#include "catalogue/Group_Form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::catalogue {

Group_Form::Group_Form(EditorServices services, QWidget* parent)
    : CatalogueEditorWindow(makePriceGroupEditor(std::move(services)), parent)
{
    // The Apply frame: "+", the change box and what it changes, twice, then Apply.
    auto* frame = new QGroupBox(QStringLiteral("Change"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    auto label = [frame](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), frame);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_base = new QLineEdit(frame);
    m_base->setObjectName(QStringLiteral("BaseDiscC"));
    m_colour = new QLineEdit(frame);
    m_colour->setObjectName(QStringLiteral("ColorCDisc"));
    m_apply = new QPushButton(QStringLiteral("Apply"), frame);
    m_apply->setObjectName(QStringLiteral("Command1"));
    grid->addWidget(label("Label2", "+"), 0, 0);
    grid->addWidget(m_base, 0, 1);
    grid->addWidget(label("Label1(3)", "% base price"), 0, 2);
    grid->addWidget(label("Label3", "+"), 1, 0);
    grid->addWidget(m_colour, 1, 1);
    grid->addWidget(label("Label1(2)", "% color price"), 1, 2);
    grid->addWidget(m_apply, 2, 0, 1, 3);
    auto* box = new QVBoxLayout;
    box->addWidget(frame);
    addBelow(box);
    connect(m_apply, &QPushButton::clicked, this,
            [this] { run([this] { Command1_Click(controller(), m_base->text(), m_colour->text()); }); });
    // The frame's texts are the window's too.
    setFormLanguage();
}

}  // namespace vx::catalogue
