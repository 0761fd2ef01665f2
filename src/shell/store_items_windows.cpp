/*
 * Builds the store groups editor, the movement reports window and the exchange window, and wires
 * their widgets to the models that do the store work. User actions go straight into a model call,
 * and the lists are then filled again from the model, so a list shows what the store holds and not
 * what was typed. Records are found through the bookmark or document number kept in an entry's
 * Qt::UserRole, not through its row. The exchange window handles its two databases as sides: the
 * left list is the current one, the right list the other one, which has no path until the user
 * opens or creates it.
 */
#include "shell/store_items_windows.h"

#include "platform/ui/window_keys.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx::shell {

// Choosing an entry selects its record in the model and fills the name and the mark from it. Save
// then hands both fields to the model, which holds the chosen record itself, so nothing here
// passes a bookmark to Save.
StoreGroupsWindow::StoreGroupsWindow(vx::db::Database& store, vx::common::MessageLog& log,
                                     const std::function<QString(int)>& text, bool showTooltips)
    : m_model(store, log)
{
    setObjectName(QStringLiteral("Store_Groups"));
    setWindowTitle(text(1));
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
    if (showTooltips) {
        m_new->setToolTip(text(2));
        m_mark->setToolTip(text(3));
        m_save->setToolTip(text(4));
        m_name->setToolTip(text(5));
    }
    // The bookmark stored in the entry names the record. When select returns nothing, the name and
    // the mark keep what they showed before.
    const auto choose = [this](QListWidgetItem* item) {
        if (auto r = m_model.select(item->data(Qt::UserRole).toLongLong())) {
            m_name->setText(r->Id);
            m_mark->setChecked(r->del_flag);
        }
    };
    connect(m_list, &QListWidget::itemClicked, this, choose);
    vx::ui::keysChooseAsClicks(m_list, choose);
    connect(m_mark, &QCheckBox::clicked, m_name, qOverload<>(&QWidget::setFocus));
    connect(m_new, &QPushButton::clicked, this, [this] {
        m_model.New();
        m_name->clear();
    });
    // The list is rebuilt after Save because its texts and its current entry come from the model.
    // The focus then goes back to the list, so the keys move among the groups again.
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_model.Save(m_name->text(), m_mark->isChecked());
        refresh();
        m_list->setFocus();
    });
    refresh();
}

StoreGroupsWindow::~StoreGroupsWindow() = default;

// Rebuilds the list from the model's rows. An item constructed with the list as its parent is
// inserted and owned by it, so clear() also deletes the items of the former fill. Setting the
// current item emits no itemClicked, so the name field is not reloaded through that signal.
void StoreGroupsWindow::refresh()
{
    m_list->clear();
    for (const vx::store::StoreGroupRow& r : m_model.rows()) {
        auto* item = new QListWidgetItem(r.Id, m_list);
        item->setData(Qt::UserRole, r.bookmark);
        // The list shows the group the next Save writes to.
        if (m_model.chosen() == r.bookmark)
            m_list->setCurrentItem(item);
    }
}

// The model is told of the closing before the base class handles the event, while the widgets
// still exist.
void StoreGroupsWindow::closeEvent(QCloseEvent* e)
{
    m_model.closeWindow();
    QWidget::closeEvent(e);
}

// The date boxes start from the model's state and write each change back into it, as the
// substitution box does, so print reads the state at the click and needs nothing from the widgets.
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
    // The order of the entries matters: the index of the chosen one goes unchanged to
    // chooseReport.
    m_choice->addItems({text(22), text(4), text(23)});
    m_item = new QLineEdit(this);
    m_item->setReadOnly(true);
    m_item->hide();
    // The substitution box stands in the window: a box the user cannot reach
    // would leave its report unreachable.
    m_changeId = new QCheckBox(text(5), this);
    m_changeId->setObjectName(QStringLiteral("CheckChangeID"));
    m_print = new QPushButton(text(24), this);
    m_print->setObjectName(QStringLiteral("Com_Print"));
    form->addRow(text(2), m_from);
    form->addRow(text(3), m_to);
    form->addRow(m_choice);
    form->addRow(m_item);
    form->addRow(m_changeId);
    form->addRow(m_print);
    connect(m_from, &QDateEdit::dateChanged, this, [this](const QDate& d) { m_model.state().DateFrom = d; });
    connect(m_to, &QDateEdit::dateChanged, this, [this](const QDate& d) { m_model.state().DateTo = d; });
    // activated comes from the user's choice, also when the same entry is taken again, and not
    // from setCurrentIndex. Code that sets the index itself therefore neither shows the item box
    // nor calls pickItem.
    connect(m_choice, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        const bool one = m_model.chooseReport(index);
        m_item->setVisible(one);
        if (pickItem)
            pickItem(one);
    });
    connect(m_changeId, &QCheckBox::toggled, this,
            [this](bool on) { m_model.state().changeIdMode = on ? 1 : 0; });
    connect(m_print, &QPushButton::clicked, this, [this, print] { print(m_model.state()); });
}

StoreReportsWindow::~StoreReportsWindow() = default;

// The picker is released here whichever report was chosen, so pickItem has to accept false without
// a true before it.
void StoreReportsWindow::closeEvent(QCloseEvent* e)
{
    if (pickItem)
        pickItem(false);
    QWidget::closeEvent(e);
}

void StoreReportsWindow::LoadItemName(const QString& id, const QString& name)
{
    m_model.LoadItemName(id, name);
    m_item->setText(m_model.state().TextSelStock);
    // From its start: the number comes first, the box is narrower than most names.
    m_item->setCursorPosition(0);
}

// services is moved into m_s in the initialiser list, so the body reads the texts and callbacks
// from m_s; the parameter is empty of them by then.
StoreExchangeWindow::StoreExchangeWindow(const QString& currentPath, vx::store::DatabaseGate gate,
                                         std::function<bool(const QString&)> ask, StoreExchangeWindowServices services)
    : m_model(currentPath, std::move(gate), std::move(ask)), m_s(std::move(services))
{
    using vx::store::ExchangeSide;
    setObjectName(QStringLiteral("Store_Export"));
    setWindowTitle(m_s.text(1));
    auto* grid = new QGridLayout(this);
    m_in = new QRadioButton(m_s.text(2), this);
    m_out = new QRadioButton(m_s.text(3), this);
    // Checked before the toggled connection is made, so the lists are not filled from here; the
    // fill() at the end does that once.
    m_in->setChecked(true);
    m_left = new QListWidget(this);
    m_right = new QListWidget(this);
    for (QListWidget* l : {m_left, m_right})
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* currentPathBox = new QLineEdit(currentPath, this);
    currentPathBox->setReadOnly(true);
    m_otherPath = new QLineEdit(m_s.text(6), this);
    m_otherPath->setReadOnly(true);
    m_toRight = new QPushButton(QStringLiteral(">"), this);
    m_toLeft = new QPushButton(QStringLiteral("<"), this);
    m_delLeft = new QPushButton(QStringLiteral("X"), this);
    m_delRight = new QPushButton(QStringLiteral("X"), this);
    m_open = new QPushButton(QStringLiteral("..."), this);
    m_newDb = new QPushButton(QStringLiteral("+"), this);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(m_in);
    kinds->addWidget(m_out);
    grid->addLayout(kinds, 0, 0, 1, 3);
    grid->addWidget(currentPathBox, 1, 0);
    grid->addWidget(m_otherPath, 1, 2);
    grid->addWidget(m_left, 2, 0);
    auto* middle = new QVBoxLayout;
    middle->addWidget(m_toRight);
    middle->addWidget(m_toLeft);
    middle->addWidget(m_open);
    middle->addWidget(m_newDb);
    grid->addLayout(middle, 2, 1);
    grid->addWidget(m_right, 2, 2);
    grid->addWidget(m_delLeft, 3, 0);
    grid->addWidget(m_delRight, 3, 2);
    if (m_s.showTooltips) {
        struct Tip {
            QWidget* w;
            int n;
        };
        for (Tip t : {Tip{m_left, 4}, Tip{m_delRight, 7}, Tip{m_delLeft, 8}, Tip{m_toLeft, 9}, Tip{m_newDb, 10},
                      Tip{m_open, 11}, Tip{m_toRight, 12}, Tip{m_right, 13}})
            t.w->setToolTip(m_s.text(t.n));
    }
    // Two radio buttons with the same parent exclude each other, so this one signal covers both
    // ways: choosing m_in switches m_out off and arrives here with out false.
    connect(m_out, &QRadioButton::toggled, this, [this](bool out) {
        m_model.setKind(out ? vx::store::DocKind::Out : vx::store::DocKind::In);
        fill();
    });
    connect(m_toRight, &QPushButton::clicked, this, [this] { copy(ExchangeSide::Current); });
    connect(m_toLeft, &QPushButton::clicked, this, [this] { copy(ExchangeSide::Other); });
    connect(m_delLeft, &QPushButton::clicked, this, [this] { remove(ExchangeSide::Current); });
    connect(m_delRight, &QPushButton::clicked, this, [this] { remove(ExchangeSide::Other); });
    connect(m_open, &QPushButton::clicked, this, [this] {
        const QString path = m_s.openFile(m_s.text(29), m_s.archiveFolder);
        if (path.isEmpty())
            return;
        // Every refusal here means the file is no store database of this
        // version: the window's text says so, the name says which file.
        if (!m_model.openOther(path)) {
            m_s.show(m_s.text(30) + QStringLiteral(" ") + path);
            return;
        }
        m_otherPath->setText(path);
        fillSide(ExchangeSide::Other);
    });
    // The name withMdbExtension returns is the one checked for an existing file, while newDatabase
    // gets the name as chosen. The path shown afterwards is taken from the model, so it is the
    // file really in use. A failure that gives no reason ends silently.
    connect(m_newDb, &QPushButton::clicked, this, [this] {
        const QString start = vx::store::StoreExchangeModel::defaultNewName(m_s.archiveFolder, m_s.now());
        const QString chosen = m_s.saveFile(m_s.text(27), start);
        QString why;
        if (chosen.isEmpty())
            return;  // cancelled
        const QString target = vx::store::StoreExchangeModel::withMdbExtension(chosen);
        if (QFileInfo::exists(target)) {
            m_s.show(target + m_s.text(28));
            return;
        }
        if (!m_model.newDatabase(chosen, m_s.templatePath, &why)) {
            if (!why.isEmpty())
                m_s.show(QStringLiteral("Error New_DB_Click - ") + why);
            return;
        }
        m_otherPath->setText(m_model.otherPath());
        fillSide(ExchangeSide::Other);
    });
    fill();
}

StoreExchangeWindow::~StoreExchangeWindow() = default;

// The other side is skipped while it has no path; reading it then would bring up the message for
// an unreadable database each time the kind is switched.
void StoreExchangeWindow::fill()
{
    fillSide(vx::store::ExchangeSide::Current);
    if (!m_model.otherPath().isEmpty())
        fillSide(vx::store::ExchangeSide::Other);
}

// The list is emptied before the read, so a failed read leaves it empty beside its message instead
// of showing the documents of the former kind. The document number goes into Qt::UserRole, where
// selected() and copy() look for it.
void StoreExchangeWindow::fillSide(vx::store::ExchangeSide side)
{
    const bool current = side == vx::store::ExchangeSide::Current;
    QListWidget* list = current ? m_left : m_right;
    list->clear();
    QString why;
    const auto entries = m_model.list(side, &why);
    if (!entries) {
        m_s.show(m_s.text(current ? 26 : 30));
        return;
    }
    for (const vx::store::ExchangeEntry& e : *entries) {
        auto* item = new QListWidgetItem(e.text, list);
        item->setData(Qt::UserRole, e.number);
    }
}

// Returns the document numbers in the list's order from top to bottom, whatever the order of the
// clicks; an empty result means nothing is selected.
QList<int32_t> StoreExchangeWindow::selected(QListWidget* list) const
{
    QList<int32_t> out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            out << list->item(i)->data(Qt::UserRole).toInt();
    return out;
}

// Copies the selected documents from one side to the opposite one. With 5, 6 and 7 selected, 5 and
// 7 done and 6 refused, 5 and 7 lose their selection, the message names 6 and the target list is
// read again, so 6 is still selected for another attempt.
void StoreExchangeWindow::copy(vx::store::ExchangeSide from)
{
    using vx::store::ExchangeSide;
    const bool toRight = from == ExchangeSide::Current;
    if (m_model.otherPath().isEmpty()) {
        m_s.show(m_s.text(toRight ? 22 : 19));
        return;
    }
    QListWidget* source = toRight ? m_left : m_right;
    const vx::store::ExchangeOutcome r = m_model.copy(from, selected(source));
    if (r.status == vx::store::ExchangeStatus::NoRight) {
        m_s.show(r.message);
        return;
    }
    if (r.status != vx::store::ExchangeStatus::Done) {
        m_s.show((toRight ? QStringLiteral("Error Command111_Click - ") : QStringLiteral("Error Command411_Click - ")) +
                 r.message);
        return;
    }
    // The selection is cleared entry by entry and the source list is left standing, since a refill
    // would also drop the selection of the documents that were not copied.
    for (int i = 0; i < source->count(); ++i)
        if (r.done.contains(source->item(i)->data(Qt::UserRole).toInt()))
            source->item(i)->setSelected(false);
    if (!r.refused.isEmpty()) {
        QStringList numbers;
        for (int32_t n : r.refused)
            numbers << QString::number(n);
        m_s.show(m_s.text(toRight ? 23 : 20) + numbers.join(QStringLiteral(", ")) + m_s.text(toRight ? 24 : 21) +
                 (toRight ? m_model.otherPath() : m_model.currentPath()));
    }
    fillSide(toRight ? ExchangeSide::Other : ExchangeSide::Current);
    // Another window deleted some since the list was filled: show the source as it is.
    if (!r.gone.isEmpty())
        fillSide(from);
}

// Only the other side can be without a database, so only it is checked for a path. A declined
// question ends without a message and leaves the list and its selection alone; after a deletion
// the side is read again.
void StoreExchangeWindow::remove(vx::store::ExchangeSide side)
{
    const bool left = side == vx::store::ExchangeSide::Current;
    if (!left && m_model.otherPath().isEmpty()) {
        m_s.show(m_s.text(16));
        return;
    }
    const vx::store::ExchangeOutcome r = m_model.remove(side, selected(left ? m_left : m_right));
    if (r.status == vx::store::ExchangeStatus::Declined)
        return;
    if (r.status == vx::store::ExchangeStatus::NoRight) {
        m_s.show(r.message);
        return;
    }
    if (r.status != vx::store::ExchangeStatus::Done) {
        m_s.show((left ? QStringLiteral("Error DelOfferL_Click - ") : QStringLiteral("Error DelOfferR_Click - ")) +
                 r.message);
        return;
    }
    fillSide(side);
}

}  // namespace vx::shell
