#include "catalogue/substitution/window/Replace_Form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vx::catalogue {

Replace_Form::Replace_Form(std::unique_ptr<ReplaceFormController> controller, QWidget* parent)
    : QWidget(parent), m_c(std::move(controller))
{
    setObjectName(QString::fromLatin1(kReplaceFormWindow));
    setWindowTitle(QStringLiteral("Replace"));
    auto edit = [this](const char* name) {
        auto* e = new QPlainTextEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setLineWrapMode(QPlainTextEdit::NoWrap);
        return e;
    };
    m_find = edit("Text2replace");
    m_with = edit("ReplaceWith");
    m_scope = new QCheckBox(QStringLiteral("Hardware accessories"), this);
    m_scope->setObjectName(QStringLiteral("Check_Hardware_accessories"));
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_replace = button("Command_replace", "Replace");
    m_check = button("Check_hardware", "Check_hardware");
    m_add = button("Add_Accsessories", "Add Accsessories");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Replace"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("With"), this), 0, 1);
    grid->addWidget(m_find, 1, 0);
    grid->addWidget(m_with, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("in"), this), 2, 0);
    grid->addWidget(m_scope, 3, 0);
    grid->addWidget(m_replace, 4, 0);
    grid->addWidget(m_check, 4, 1);
    grid->addWidget(m_add, 5, 0);

    connect(m_replace, &QPushButton::clicked, this, [this] { run([this] { m_c->Command_replace_Click(); }); });
    connect(m_check, &QPushButton::clicked, this, [this] { run([this] { m_c->Check_hardware_Click(); }); });
    connect(m_add, &QPushButton::clicked, this, [this] { run([this] { m_c->Add_Accsessories_Click(); }); });
    resize(417, 208);  // 6255 x 3120 twips
}

Replace_Form::~Replace_Form() = default;

void Replace_Form::run(const std::function<void()>& action)
{
    m_c->Text2replace = m_find->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    m_c->ReplaceWith = m_with->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    m_c->Check_Hardware_accessories = m_scope->isChecked();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    action();
    QApplication::restoreOverrideCursor();
}

}  // namespace vx::catalogue
