/*
 * Builds a two-list window over an ExportModel and keeps the two in step. A button click goes
 * through run(), which copies the selection and number into the model, executes one model command
 * and then redraws from the model. The model is the lasting state: rows in the list widgets are
 * thrown away at every refresh, so a change made only in a widget is lost unless takeSelection()
 * has picked it up first.
 */
#include "offers/windows/Export.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx::offers {

Export::Export(ExchangeServices services, QWidget* parent) : QWidget(parent), m_model(std::move(services))
{
    setObjectName(QStringLiteral("Export"));
    auto* grid = new QGridLayout(this);
    m_label1 = new QLineEdit(this);
    m_label1->setObjectName(QStringLiteral("tLabel1"));
    m_label1->setReadOnly(true);
    m_label2 = new QLineEdit(this);
    m_label2->setObjectName(QStringLiteral("tLabel2"));
    m_label2->setReadOnly(true);
    m_list1 = new QListWidget(this);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list2 = new QListWidget(this);
    m_list2->setObjectName(QStringLiteral("List2"));
    m_list2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Offer_ID_Text"));
    m_number->setMaximumWidth(60);
    m_right = new QPushButton(QStringLiteral(">"), this);
    m_right->setObjectName(QStringLiteral("Command1"));
    m_left = new QPushButton(QStringLiteral("<"), this);
    m_left->setObjectName(QStringLiteral("Command4"));
    for (QPushButton* b : {m_right, m_left})
        b->setMaximumWidth(60);
    auto tool = [this](const char* name, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        return b;
    };
    m_delL = tool("DelOfferL", QStyle::SP_TrashIcon);
    m_open = tool("Open_List2", QStyle::SP_DialogOpenButton);
    m_new = tool("New_DB", QStyle::SP_FileDialogNewFolder);
    m_delR = tool("DelOfferR", QStyle::SP_TrashIcon);

    grid->addWidget(m_label1, 0, 0);
    grid->addWidget(m_label2, 0, 2);
    grid->addWidget(m_list1, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addWidget(m_number);
    middle->addWidget(m_right);
    middle->addWidget(m_left);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_list2, 1, 2);
    auto* leftButtons = new QHBoxLayout;
    leftButtons->addWidget(m_delL);
    leftButtons->addStretch();
    grid->addLayout(leftButtons, 2, 0);
    auto* rightButtons = new QHBoxLayout;
    rightButtons->addWidget(m_open);
    rightButtons->addWidget(m_new);
    rightButtons->addWidget(m_delR);
    rightButtons->addStretch();
    grid->addLayout(rightButtons, 2, 2);
    // Integer division gives a fixed size of 428 by 205 pixels.
    setFixedSize(6420 / 15, 3075 / 15);

    connect(m_right, &QPushButton::clicked, this, [this] { run(&ExportModel::Command1_Click); });
    connect(m_left, &QPushButton::clicked, this, [this] { run(&ExportModel::Command4_Click); });
    connect(m_delL, &QToolButton::clicked, this, [this] { run(&ExportModel::DelOfferL_Click); });
    connect(m_delR, &QToolButton::clicked, this, [this] { run(&ExportModel::DelOfferR_Click); });
    connect(m_new, &QToolButton::clicked, this, [this] { run(&ExportModel::New_DB_Click); });
    connect(m_open, &QToolButton::clicked, this, [this] { run(&ExportModel::Open_List2_Click); });

    // Form_Load runs before the caption, tips and lists are read, so whatever it sets in the model
    // is what appears. The title and tips are copied just once here; refresh() does not renew
    // them.
    m_model.Form_Load();
    setWindowTitle(m_model.caption.isEmpty() ? QStringLiteral("Export/Import") : m_model.caption);
    m_delR->setToolTip(m_model.tipDelOfferR);
    m_delL->setToolTip(m_model.tipDelOfferL);
    m_new->setToolTip(m_model.tipNew_DB);
    m_left->setToolTip(m_model.tipCommand4);
    m_open->setToolTip(m_model.tipOpen_List2);
    m_right->setToolTip(m_model.tipCommand1);
    m_list2->setToolTip(m_model.tipList2);
    m_list1->setToolTip(m_model.tipList1);
    refresh();
}

void Export::takeSelection()
{
    // Rows and model items are matched by index alone, so the lists must still be in the order
    // refresh() gave them. The loop stops at the shorter side: with 3 items and 2 rows, items 0
    // and 1 are updated and item 2 keeps its flag.
    auto take = [](QListWidget* w, QList<ExportModel::Item>& items) {
        for (int i = 0; i < items.size() && i < w->count(); ++i)
            items[i].selected = w->item(i)->isSelected();
    };
    take(m_list1, m_model.List1);
    take(m_list2, m_model.List2);
    m_model.Offer_ID_Text = m_number->text();
}

void Export::run(void (ExportModel::*command)())
{
    // The command reads its input from the model, so the widgets must be copied first. Redrawing
    // before this step would overwrite the user's selection and typed number with the old values.
    takeSelection();
    (m_model.*command)();
    refresh();
}

void Export::refresh()
{
    auto show = [](QListWidget* w, const QList<ExportModel::Item>& items) {
        w->clear();
        for (const auto& item : items) {
            // Passing the list as parent appends the row and hands it ownership. The row has to
            // belong to a list before setSelected(), because the selection is kept by the view and
            // not by the item.
            auto* row = new QListWidgetItem(item.text, w);
            row->setSelected(item.selected);
        }
    };
    show(m_list1, m_model.List1);
    show(m_list2, m_model.List2);
    m_label1->setText(m_model.tLabel1);
    m_label2->setText(m_model.tLabel2);
    m_number->setText(m_model.Offer_ID_Text);
}

}  // namespace vx::offers
