#include "shell/store_items_windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::shell {

StoreGroupsWindow::StoreGroupsWindow(vx::db::Database& store, vx::common::MessageLog& log, const QString& caption)
    : m_model(store, log)
{
    setObjectName(QStringLiteral("Store_Groups"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(30);
    m_mark = new QCheckBox(QStringLiteral("X"), this);
    m_new = new QPushButton(QStringLiteral("+"), this);
    m_save = new QPushButton(QStringLiteral("OK"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_name, 1);
    row->addWidget(m_mark);
    row->addWidget(m_new);
    row->addWidget(m_save);
    layout->addWidget(m_list, 1);
    layout->addLayout(row);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (auto r = m_model.select(item->data(Qt::UserRole).toLongLong())) {
            m_name->setText(r->Id);
            m_mark->setChecked(r->del_flag);
        }
    });
    connect(m_mark, &QCheckBox::clicked, m_name, qOverload<>(&QWidget::setFocus));
    connect(m_new, &QPushButton::clicked, this, [this] {
        m_model.New();
        m_name->clear();
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_model.Save(m_name->text(), m_mark->isChecked());
        refresh();
        m_list->setFocus();
    });
    refresh();
}

StoreGroupsWindow::~StoreGroupsWindow() = default;

void StoreGroupsWindow::refresh()
{
    m_list->clear();
    for (const vx::store::StoreGroupRow& r : m_model.rows()) {
        auto* item = new QListWidgetItem(r.Id, m_list);
        item->setData(Qt::UserRole, r.bookmark);
    }
}

void StoreGroupsWindow::closeEvent(QCloseEvent* e)
{
    m_model.closeWindow();
    QWidget::closeEvent(e);
}

StoreReportsWindow::StoreReportsWindow(const QDate& today, std::function<QString(int)> text,
                                       std::function<void(const vx::store::StoreReportsState&)> print)
    : m_model(today)
{
    setObjectName(QStringLiteral("StoreReports"));
    setWindowTitle(text(1));
    auto* form = new QFormLayout(this);
    m_from = new QDateEdit(m_model.state().DateFrom, this);
    m_to = new QDateEdit(m_model.state().DateTo, this);
    for (QDateEdit* d : {m_from, m_to})
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_choice = new QComboBox(this);
    m_choice->addItems({text(22), text(4), text(23)});
    m_item = new QLineEdit(this);
    m_item->setReadOnly(true);
    m_item->hide();
    m_print = new QPushButton(QStringLiteral("Print"), this);
    form->addRow(text(2), m_from);
    form->addRow(text(3), m_to);
    form->addRow(m_choice);
    form->addRow(m_item);
    form->addRow(m_print);
    connect(m_from, &QDateEdit::dateChanged, this, [this](const QDate& d) { m_model.state().DateFrom = d; });
    connect(m_to, &QDateEdit::dateChanged, this, [this](const QDate& d) { m_model.state().DateTo = d; });
    connect(m_choice, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_item->setVisible(m_model.chooseReport(index));
    });
    connect(m_print, &QPushButton::clicked, this, [this, print] { print(m_model.state()); });
}

StoreReportsWindow::~StoreReportsWindow() = default;

void StoreReportsWindow::LoadItemName(const QString& id, const QString& name)
{
    m_model.LoadItemName(id, name);
    m_item->setText(m_model.state().TextSelStock);
}

}  // namespace vx::shell
