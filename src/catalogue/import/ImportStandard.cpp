/*
 * Lays out the import window and carries choices between its controls and an ImportController,
 * which holds the state and does the work. The constructor builds the controls, has the controller
 * reset itself, connects the signals and then shows the controller's state. Each button copies the
 * choices it depends on into the controller, calls it and ends with showController, since the call
 * may have changed the path, the list or the selection.
 */
#include "catalogue/import/ImportStandard.h"

#include "catalogue/import/import_controller.h"
#include "catalogue/import/import_run.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx::catalogue {

ImportStandard::ImportStandard(ImportController& controller, QWidget* parent) : QWidget(parent), m_c(controller)
{
    setObjectName(QStringLiteral("ImportStandard"));
    setWindowTitle(tr("Import"));
    auto* layout = new QVBoxLayout(this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFrame(false);
    layout->addWidget(Text1);
    ListExStand = new QListWidget(this);
    ListExStand->setObjectName(QStringLiteral("ListExStand"));
    ListExStand->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(ListExStand, 1);
    auto* row = new QHBoxLayout;
    CommImport = new QPushButton(m_c.text(kTxtImportButton), this);
    CommImport->setObjectName(QStringLiteral("CommImport"));
    UpdateStand = new QCheckBox(m_c.text(kTxtUpdateExisting), this);
    UpdateStand->setObjectName(QStringLiteral("UpdateStand"));
    Open_List2 = new QToolButton(this);
    Open_List2->setObjectName(QStringLiteral("Open_List2"));
    Open_List2->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    row->addWidget(CommImport);
    row->addWidget(UpdateStand, 1);
    row->addWidget(Open_List2);
    layout->addLayout(row);
    // The kind of source stays visible; the supplier list needs its reader.
    Combo_file_type = new QComboBox(this);
    Combo_file_type->setObjectName(QStringLiteral("Combo_file_type"));
    Combo_file_type->addItems({QStringLiteral("Vexlan (mdb)"), QStringLiteral("MacoWin")});
    // The second entry is greyed out rather than left out, so the box's index stays the number the
    // controller tests: 0 for a database, anything else for a supplier list.
    if (auto* model = qobject_cast<QStandardItemModel*>(Combo_file_type->model()))
        model->item(1)->setEnabled(m_c.supplierListsReadable());
    layout->addWidget(Combo_file_type);

    // The window's load.
    m_c.Form_Load();
    if (m_c.showTooltips())
        Open_List2->setToolTip(m_c.text(kTxtOpenTip));

    // The user's choices go to the controller as they are made, so that a
    // refresh from it (a cancelled dialog, the next import button) keeps them.
    connect(ListExStand, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing and refilling the list emits this signal too. Without the m_showing test a
        // half-filled list would overwrite the controller's selection while showController is
        // still reading it.
        if (!m_showing)
            takeSelection();
    });
    connect(UpdateStand, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            m_c.UpdateStand = on;
    });
    connect(Combo_file_type, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_showing && i >= 0)
            m_c.Combo_file_type = i;
    });
    connect(Open_List2, &QToolButton::clicked, this, [this] {
        // Copied before the call because Open_List2_Click picks its dialog by this number.
        m_c.Combo_file_type = Combo_file_type->currentIndex();
        m_c.Open_List2_Click();
        showController();
    });
    connect(CommImport, &QPushButton::clicked, this, [this] {
        takeSelection();
        m_c.UpdateStand = UpdateStand->isChecked();
        m_c.CommImport_Click();
        showController();
    });
    showController();
}

// Copies by row number, so the list widget must still show the controller's items in their order;
// the double bound covers lists of different length.
void ImportStandard::takeSelection()
{
    for (int i = 0; i < ListExStand->count() && i < m_c.selected.size(); ++i)
        m_c.selected[i] = ListExStand->item(i)->isSelected();
}

void ImportStandard::showController()
{
    m_showing = true;
    // An empty caption, as before a mode is set, leaves the window title as it is.
    if (!m_c.caption.isEmpty())
        setWindowTitle(m_c.caption);
    Text1->setText(m_c.Text1);
    ListExStand->clear();
    ListExStand->addItems(m_c.items);
    for (int i = 0; i < ListExStand->count() && i < m_c.selected.size(); ++i)
        ListExStand->item(i)->setSelected(m_c.selected.at(i));
    // Setting the tick and the index emits toggled and currentIndexChanged, so both stay under
    // m_showing.
    UpdateStand->setChecked(m_c.UpdateStand);
    Combo_file_type->setCurrentIndex(m_c.Combo_file_type);
    m_showing = false;
}

}  // namespace vx::catalogue
