#include "catalogue/Table_Accessories_Form.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolButton>

namespace vx::catalogue {

Table_Accessories_Form::Table_Accessories_Form(EditorServices services, QWidget* parent)
    : CatalogueEditorWindow(makeAccessoryEditor(std::move(services)), parent)
{
    m_search = new QToolButton(this);
    m_search->setObjectName(QStringLiteral("Command_search_id"));
    m_search->setText(QStringLiteral("?"));
    m_byId = new QRadioButton(tr("Id"), this);
    m_byId->setObjectName(QStringLiteral("Option1(0)"));
    m_byId->setChecked(true);
    m_byName = new QRadioButton(tr("Name"), this);
    m_byName->setObjectName(QStringLiteral("Option1(1)"));
    m_workbook = new QToolButton(this);
    m_workbook->setObjectName(QStringLiteral("Command_import_from_xls"));
    m_workbook->setText(tr("Workbook"));
    // The "?" sits beside the Id box it searches with.
    QWidget* id = boxWidget(QStringLiteral("Id"));
    auto* idLine = new QWidget(this);
    QLayout* holder = id->parentWidget()->layout();
    if (QLayoutItem* old = holder ? holder->replaceWidget(id, idLine) : nullptr) {
        delete old;  // the item that held the Id box; the box itself moves on
        auto* h = new QHBoxLayout(idLine);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(id, 1);
        h->addWidget(m_search);
    } else {
        delete idLine;
    }
    auto* row = new QHBoxLayout;
    row->addWidget(m_byId);
    row->addWidget(m_byName);
    row->addStretch();
    if (!m_search->parentWidget() || m_search->parentWidget() == this)
        row->addWidget(m_search);
    row->addWidget(m_workbook);
    addBelow(row);
    connect(m_search, &QToolButton::clicked, this, [this] { run([this] { Command_search_id_Click(controller()); }); });
    connect(m_workbook, &QToolButton::clicked, this,
            [this] { run([this] { Command_import_from_xls_Click(controller()); }); });
    connect(m_byId, &QRadioButton::clicked, this, [this] { run([this] { Option1_Click(controller(), false); }); });
    connect(m_byName, &QRadioButton::clicked, this, [this] { run([this] { Option1_Click(controller(), true); }); });
    // The sort buttons' captions are the window's texts too.
    setFormLanguage();
}

}  // namespace vx::catalogue
