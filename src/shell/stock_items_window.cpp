/*
 * Shows the store's items in a grid read page by page, and lets the user filter, search, edit,
 * mark and print them. StockItemsPages holds the rows read so far and the filter they were read
 * with; the window asks a StockItemsModel for what is stored. A change of filter or order goes
 * through Set_Filter, which resets the pages and has moveTo bring back the item in m_Last_Nom_N.
 * The grid's current row then fills the fields through loadCurrent. readForm and showForm carry
 * the fields to and from the StockItemForm that New and Save work on. The user's actions check
 * stale() before they touch the store.
 */
#include "shell/stock_items_window.h"

#include "platform/ui/stored_text.h"

#include "common/message_log.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "platform/ui/window_fit.h"
#include "platform/vb/vb_number.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

namespace vx::shell {

using vx::store::StockFilter;
using vx::store::StockItemForm;
using vx::store::StockListRow;

namespace stock_items_window_detail {

// The quantity box is read-only, in the colour of the filter lists (&H00BBB5AE).
const QColor kLockedColour(0xAE, 0xB5, 0xBB);
// Rows are read from the store this many at a time, as the grid scrolls.
constexpr int kPage = 200;

}  // namespace stock_items_window_detail

using namespace stock_items_window_detail;

// The item grid's rows: the filtered list read page by page.
class StockItemsPages : public QAbstractTableModel {
public:
    StockItemsPages(vx::store::StockItemsModel& m, std::function<void(const QString&)> logError, QObject* parent)
        : QAbstractTableModel(parent), m_m(m), m_logError(std::move(logError))
    {
    }
    // Counts the rows read so far, not the whole filtered list; total() gives that. A valid parent
    // has no rows, because a table has no children.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole || !i.isValid() || i.row() >= m_rows.size())
            return {};
        const StockListRow& r = m_rows[i.row()];
        // The two columns swap with the order. Sorted by number, column 0 gives true == true, the
        // number, and column 1 false == true, the name. Sorted by name, column 0 gives true ==
        // false, the name, and column 1 the number.
        return (i.column() == 0) == byNumber() ? r.nom_N : r.Name;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // The same test as in data(), so that a heading stays above its own column when the order
        // changes.
        return (s == 0) == byNumber() ? numberHeader : nameHeader;
    }
    // The view asks this when it is scrolled to its end, and calls fetchMore while rows of the
    // filtered list are still unread.
    bool canFetchMore(const QModelIndex& p) const override { return !p.isValid() && m_rows.size() < m_total; }
    void fetchMore(const QModelIndex& p) override
    {
        if (p.isValid() || m_rows.size() >= m_total)
            return;
        QList<StockListRow> more;
        try {
            more = m_m.listItems(m_filter, int(m_rows.size()), kPage);
        } catch (const std::exception& e) {
            // After a failed read more is still empty, so the branch below also ends the paging.
            m_logError(QStringLiteral("Error Set_Filter - ") + QString::fromUtf8(e.what()));
        }
        if (more.isEmpty()) {
            // Lowering the total makes canFetchMore false, which stops the view from asking again
            // and ends the loop in ensure. With 200 rows read of 450, a failed page leaves a total
            // of 200.
            m_total = int(m_rows.size());  // nothing more can be read
            return;
        }
        // Both ends are inclusive and must be announced before the rows are added: 200 rows held
        // and 200 more give 200 to 399.
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + more.size()) - 1);
        m_rows += more;
        endInsertRows();
    }
    // The filtered list anew, its first page read. Throws DbError.
    void reset(const StockFilter& f)
    {
        // The views drop their indexes and read the headings again on a reset, which a change of
        // order needs. m_filter is replaced inside it too, so the column order never differs from
        // the rows held.
        beginResetModel();
        m_filter = f;
        m_rows.clear();
        m_total = 0;
        try {
            m_total = m_m.countItems(f);
            m_rows = m_m.listItems(f, 0, kPage);
        } catch (...) {
            // A failure leaves an empty list, not half of one. The reset has to be ended before
            // the exception goes on, since every beginResetModel needs its endResetModel.
            m_total = 0;
            m_rows.clear();
            endResetModel();
            throw;
        }
        endResetModel();
    }
    // Reads pages until row is among the rows read.
    void ensure(int row)
    {
        // Each turn either adds rows or lowers the total, so the loop ends. For row 450 of 1000
        // the rows held go 200, 400, 600. A row past the total stays unread, which moveTo checks
        // for.
        while (row >= m_rows.size() && canFetchMore({}))
            fetchMore({});
    }
    int total() const { return m_total; }
    // A row out of range, such as -1, gives an empty StockListRow instead of failing.
    StockListRow row(int r) const { return m_rows.value(r); }
    // A saved item shows its new number and name where it stands.
    void setRow(int r, const StockListRow& value)
    {
        if (r < 0 || r >= m_rows.size())
            return;
        m_rows[r] = value;
        // Both columns are reported, as either of them may hold the number. The row is neither
        // sorted nor filtered again.
        Q_EMIT dataChanged(index(r, 0), index(r, 1));
    }
    QString numberHeader, nameHeader;

private:
    // Goes by the filter of the last reset, not by the window's m_NomenShowType, which may already
    // have been switched while the old rows are still shown.
    bool byNumber() const { return m_filter.NomenShowType == 1; }
    vx::store::StockItemsModel& m_m;
    std::function<void(const QString&)> m_logError;
    StockFilter m_filter;
    QList<StockListRow> m_rows;
    // The count taken at the last reset; fetchMore lowers it to the rows held when no more can be
    // read.
    int m_total = 0;
};

StockItemsWindow::StockItemsWindow(StockItemsWindowServices s) : m_s(std::move(s))
{
    // Made before any widget, because the captions below are read from it through t. The store,
    // log, settings and rights pointers are dereferenced here and must be set.
    m_model = std::make_unique<vx::store::StockItemsModel>(*m_s.store, *m_s.log, *m_s.settings, *m_s.rights, m_s.today,
                                                           m_s.ask);
    setObjectName(QStringLiteral("Sclad_nomen"));
    auto t = [this](int n) { return m_model->text(n); };
    setWindowTitle(t(8));

    // Filters.
    m_filters = new QGroupBox(t(21), this);
    m_filters->setObjectName(QStringLiteral("Frame1"));
    m_groupFilter = new QComboBox(m_filters);
    m_groupFilter->setObjectName(QStringLiteral("DBCombo1"));
    m_quantityFilter = new QComboBox(m_filters);
    m_quantityFilter->setObjectName(QStringLiteral("Combo_col"));
    // The order of the entries matters: filter() casts the chosen index straight to a
    // QuantityFilter.
    m_quantityFilter->addItems({t(2), t(3), t(4)});
    m_cuttingFilter = new QComboBox(m_filters);
    m_cuttingFilter->setObjectName(QStringLiteral("Combo_razb"));
    // These indexes become a CuttingFilter in the same way, and print() takes the text of the
    // second entry by its position.
    m_cuttingFilter->addItems({t(5), t(6), t(7)});
    for (QComboBox* c : {m_groupFilter, m_quantityFilter, m_cuttingFilter})
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_printRazb = new QCheckBox(t(70), m_filters);
    m_printRazb->setObjectName(QStringLiteral("Print_Razb_Profils"));
    m_printRazb->setTristate(true);
    m_printRazb->setCheckState(Qt::PartiallyChecked);
    auto* filterForm = new QFormLayout(m_filters);
    filterForm->addRow(t(11), m_groupFilter);
    filterForm->addRow(t(12), m_quantityFilter);
    filterForm->addRow(t(13), m_cuttingFilter);
    filterForm->addRow(m_printRazb);

    // The list and its search box.
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSrch"));
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_pages = new StockItemsPages(
        *m_model, [this](const QString& m) { m_s.log->LogMessage(m, QString(), 0); }, this);
    m_pages->numberHeader = t(14);
    m_pages->nameHeader = t(15);
    m_grid->setModel(m_pages);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->setMinimumSize(320, 240);
    // Two filters for two events: the viewport's resize lays the columns out again, the grid's key
    // presses mark a move as made from the keyboard.
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    m_remnants = new QListWidget(this);
    m_remnants->setObjectName(QStringLiteral("DBList2"));
    m_remnants->setMinimumHeight(60);

    // The item's fields.
    auto* item = new QWidget(this);
    item->setObjectName(QStringLiteral("ItemFields"));
    m_number = new QLineEdit(item);
    m_number->setObjectName(QStringLiteral("Text1"));
    m_number->setMaxLength(50);
    m_name = new QLineEdit(item);
    m_name->setObjectName(QStringLiteral("Text2"));
    m_name->setMaxLength(50);
    m_catalog = new QLineEdit(item);
    m_catalog->setObjectName(QStringLiteral("txtCatalog"));
    // QLineEdit's own setMaxLength would also shorten a text set from code. showForm fills this
    // box through showWhole instead.
    vx::ui::setTypingLimit(m_catalog, 10);
    m_quantity = new QLineEdit(item);
    m_quantity->setObjectName(QStringLiteral("Text3"));
    m_quantity->setAlignment(Qt::AlignRight);
    // It changes only through store documents and the cutting switch.
    m_quantity->setReadOnly(true);
    QPalette locked = m_quantity->palette();
    locked.setColor(QPalette::Base, kLockedColour);
    m_quantity->setPalette(locked);
    m_unit = new QComboBox(item);
    m_unit->setObjectName(QStringLiteral("Combo1"));
    m_unit->setEditable(true);
    // A unit typed by hand stays in the edit field and is not added to the list.
    m_unit->setInsertPolicy(QComboBox::NoInsert);
    m_unit->addItems({QStringLiteral("mm"), QStringLiteral("m"), QStringLiteral("m2"), QStringLiteral("kg"),
                      QStringLiteral("n"), QStringLiteral("l")});
    // Filling an empty combo box selects its first entry, so without this "mm" would show before
    // any item is loaded.
    m_unit->setCurrentIndex(-1);
    // The store keeps five characters of a unit; a stored longer one still shows whole.
    vx::ui::setTypingLimit(m_unit->lineEdit(), 5);
    m_krit = new QLineEdit(item);
    m_krit->setObjectName(QStringLiteral("Krit_Col"));
    m_krit->setAlignment(Qt::AlignRight);
    m_kritUnit = new QLabel(item);
    m_kritUnit->setObjectName(QStringLiteral("Label10"));
    // Room for five wide characters, as many as the unit box lets one type, so that the critical
    // quantity's box hardly moves when the unit changes.
    m_kritUnit->setMinimumWidth(m_kritUnit->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")));
    m_cut = new QCheckBox(t(9), item);
    m_cut->setObjectName(QStringLiteral("Check1"));
    m_pieces = new QWidget(item);
    m_pieces->setObjectName(QStringLiteral("Frame3"));
    m_min = new QLineEdit(m_pieces);
    m_min->setObjectName(QStringLiteral("MinS"));
    m_max = new QLineEdit(m_pieces);
    m_max->setObjectName(QStringLiteral("MaxS"));
    auto* pieces = new QHBoxLayout(m_pieces);
    pieces->setContentsMargins(0, 0, 0, 0);
    pieces->addWidget(new QLabel(t(19), m_pieces));
    pieces->addWidget(new QLabel(QStringLiteral("min"), m_pieces));
    pieces->addWidget(m_min);
    pieces->addWidget(new QLabel(QStringLiteral("max"), m_pieces));
    pieces->addWidget(m_max);
    m_pieces->hide();
    m_group = new QComboBox(item);
    m_group->setObjectName(QStringLiteral("NGroup"));
    m_group->setEditable(true);
    m_group->setInsertPolicy(QComboBox::NoInsert);
    m_group->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_group->lineEdit()->setMaxLength(30);
    m_raw = new QLineEdit(item);
    m_raw->setObjectName(QStringLiteral("Text4"));
    m_raw->setMaxLength(50);
    m_comment = new QLineEdit(item);
    m_comment->setObjectName(QStringLiteral("txtComment"));
    m_comment->setMaxLength(50);

    auto* krit = new QHBoxLayout;
    krit->addWidget(m_krit);
    krit->addWidget(m_kritUnit);
    auto* fields = new QFormLayout(item);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addRow(t(14), m_number);
    fields->addRow(t(15), m_name);
    fields->addRow(t(16), m_catalog);
    fields->addRow(t(17), m_quantity);
    fields->addRow(m_unit);
    fields->addRow(t(20), krit);
    fields->addRow(m_cut);
    fields->addRow(m_pieces);
    fields->addRow(t(10), m_group);
    fields->addRow(t(63), m_raw);
    fields->addRow(m_comment);

    // Buttons.
    m_delete = new QPushButton(QStringLiteral("X"), this);
    m_delete->setObjectName(QStringLiteral("Check_Del"));
    // A toggle, not a plain button: its state is the item's del_flag, read by readForm and set by
    // showForm.
    m_delete->setCheckable(true);
    m_new = new QPushButton(QStringLiteral("+"), this);
    m_new->setObjectName(QStringLiteral("Command_New"));
    m_save = new QPushButton(QStringLiteral("S"), this);
    m_save->setObjectName(QStringLiteral("Command_Save"));
    m_print = new QPushButton(QStringLiteral("P"), this);
    m_print->setObjectName(QStringLiteral("Com_Print"));
    m_printWo = new QPushButton(QStringLiteral("P2"), this);
    m_printWo->setObjectName(QStringLiteral("Com_Print_Wo"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_new, m_save, m_delete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_print);
    buttons->addWidget(m_printWo);

    auto* left = new QVBoxLayout;
    left->addWidget(m_filters);
    left->addWidget(m_search);
    left->addWidget(m_grid, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(item);
    right->addWidget(m_remnants, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(buttons);

    if (m_s.showTooltips) {
        const struct {
            QWidget* w;
            int n;
        } tips[] = {{m_new, 22}, {m_save, 23}, {m_delete, 24}, {m_comment, 25}, {m_remnants, 27},
                    {m_print, 28}, {m_printWo, 29}, {m_min, 30}, {m_max, 31}, {m_group, 32}};
        for (const auto& tip : tips)
            tip.w->setToolTip(t(tip.n));
    }

    // activated comes from the user's choice, not from setCurrentIndex, so SetList and Set_Filter
    // can set these boxes without starting another filter run.
    for (QComboBox* c : {m_groupFilter, m_quantityFilter, m_cuttingFilter})
        connect(c, qOverload<int>(&QComboBox::activated), this, [this](int) { Set_Filter(); });
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& typed) { search(typed); });
    // Must follow setModel, which gives the grid a new selection model; a connection made earlier
    // would hang on the old one.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { loadCurrent(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        if (stale())
            return;
        // Any value other than 1 becomes 1, and 1 becomes 0. Set_Filter then reads the list in the
        // other order and returns to the item shown.
        m_NomenShowType = m_NomenShowType == 1 ? 0 : 1;
        Set_Filter();
    });
    connect(m_unit, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        const QString unit = m_unit->itemText(index);
        // Cutting goes with the unit "m": choosing it shows the switch, while choosing "kg", for
        // example, hides the switch and takes out its tick.
        showCutting(unit == QLatin1String("m"));
        m_kritUnit->setText(unit);
    });
    // clicked is not emitted by setChecked, so the lengths showForm puts in for a stored item are
    // not overwritten by these settings.
    connect(m_cut, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked) {
            // A piece cut from a bar: the optimisation's stick lengths.
            m_min->setText(vx::vb::Str(vx::common::ValNum(
                m_s.settings->GetStatusSetting(QStringLiteral("Optima min stick"), QStringLiteral("300")))));
            m_max->setText(vx::vb::Str(vx::common::ValNum(
                m_s.settings->GetStatusSetting(QStringLiteral("Optima len stick"), QStringLiteral("6000")))));
        }
        m_pieces->setVisible(ticked);
    });
    connect(m_new, &QPushButton::clicked, this, [this] { newItem(); });
    connect(m_save, &QPushButton::clicked, this, [this] { saveItem(); });
    connect(m_delete, &QPushButton::clicked, this, [this](bool mark) { markItem(mark); });
    connect(m_print, &QPushButton::clicked, this, [this] { print(false); });
    connect(m_printWo, &QPushButton::clicked, this, [this] { print(true); });
    connect(m_printRazb, &QCheckBox::clicked, this, [this] {
        // grayed, unchecked, checked, grayed again; nothing reads it
        m_printOption = m_printOption == 2 ? 0 : m_printOption == 0 ? 1 : 2;
        // Qt has already moved the box along its own cycle when clicked arrives, so the state is
        // set again from m_printOption. From grayed Qt goes to checked, and this line turns that
        // into unchecked.
        m_printRazb->setCheckState(m_printOption == 2 ? Qt::PartiallyChecked
                                   : m_printOption == 1 ? Qt::Checked
                                                        : Qt::Unchecked);
        Set_Filter();
    });

    try {
        // The groups come first because filter() reads their box, and the order is read from the
        // settings before Set_Filter uses it. Both calls log their own std::exception failures, so
        // the catch below serves mainly the settings.
        SetList();
        m_quantityFilter->setCurrentIndex(0);
        m_cuttingFilter->setCurrentIndex(0);
        m_New_Nomen = false;
        m_NomenShowType = int16_t(vx::common::ValNum(m_s.settings->GetStatusSetting(QStringLiteral("NomenShowType"), 0)));
        Set_Filter();
        m_printOption = 2;
    } catch (const std::exception& e) {
        m_s.log->LogMessage(QStringLiteral("Error in Sclad_nomen - Load ") + QString::fromUtf8(e.what()), QString(), 0);
    }
}

StockItemsWindow::~StockItemsWindow() = default;

void StockItemsWindow::fitColumns()
{
    // The number a third of the grid's width, the name what is left beside
    // the scroll bar; laid out again whenever the grid changes size.
    const int number = m_NomenShowType == 1 ? 0 : 1;
    // Column number holds the item number and 1 - number the name. With a viewport 600 wide the
    // number gets 200. The widths have to be set again when the order changes, which Set_Filter
    // does after its reset.
    vx::ui::fitColumnsToView(m_grid, 1 - number, {{number, m_grid->viewport()->width() / 3}}, 80);
}

bool StockItemsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // No return here: the resize still has to reach the grid itself.
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    // sendEvent brings the same key through this filter a second time. m_keyboardMove is then
    // true, so the event passes on to the grid, and loadCurrent runs with the flag set. Returning
    // true stops the first delivery, otherwise the grid would move twice.
    if (watched == m_grid && event->type() == QEvent::KeyPress && !m_keyboardMove) {
        // The grid handles the key here, so that a row it moves to is known
        // to have come from the keyboard. A key the grid does not take has
        // gone on from there to the window already: once is enough.
        const QScopedValueRollback<bool> keys(m_keyboardMove, true);
        QCoreApplication::sendEvent(m_grid, event);
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool StockItemsWindow::stale()
{
    // Without a storeValid callback the store counts as valid.
    if (!storeValid || storeValid())
        return false;
    // Queued, because the caller is a handler still running in this window: the close comes after
    // it has returned. A true result tells the caller to stop at once.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        QMetaObject::invokeMethod(sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    return true;
}

StockFilter StockItemsWindow::filter() const
{
    StockFilter f;
    const int g = m_groupFilter->currentIndex();
    // Relies on the order SetList fills in: index -1 or 0 means all items, 1 those without a
    // group, 2 and up a named group, whose text goes along in groupText.
    f.group = g <= 0 ? vx::store::GroupFilter::All : g == 1 ? vx::store::GroupFilter::NoGroup : vx::store::GroupFilter::Named;
    f.groupText = g > 1 ? m_groupFilter->currentText() : QString();
    // An index of -1, nothing chosen, counts as the first entry.
    f.quantity = vx::store::QuantityFilter(std::max(0, m_quantityFilter->currentIndex()));
    f.cutting = vx::store::CuttingFilter(std::max(0, m_cuttingFilter->currentIndex()));
    f.NomenShowType = m_NomenShowType;
    return f;
}

QStringList StockItemsWindow::filterTexts() const
{
    return {m_groupFilter->currentText(), m_quantityFilter->currentText(), m_cuttingFilter->currentText()};
}

QString StockItemsWindow::currentNumber() const
{
    const QModelIndex i = m_grid->currentIndex();
    // Empty when the grid has no current row, which markItem takes as nothing to mark.
    return i.isValid() ? m_pages->row(i.row()).nom_N : QString();
}

void StockItemsWindow::SetList()
{
    try {
        const QStringList entries = m_model->SetList();
        m_groupFilter->clear();
        m_groupFilter->addItems(entries);
        // Puts the group filter back to all items without reading the list again; a caller that
        // had a group chosen has to call Set_Filter, as saveItem does.
        m_groupFilter->setCurrentIndex(0);
        // The item's group box offers the same groups; a new one may be typed.
        const QString typed = m_group->currentText();
        m_group->clear();
        // The first two entries are the filter's own choices, all items and no group, and not
        // names an item can have.
        m_group->addItems(entries.mid(2));
        // clear() and addItems() change the edit field as well, so the text saved above is put
        // back.
        m_group->setEditText(typed);
    } catch (const std::exception& e) {
        m_s.log->LogMessage(QStringLiteral("Error in DBCombo1 - SetList ") + QString::fromUtf8(e.what()), QString(), 0);
    }
}

void StockItemsWindow::Set_Filter()
{
    if (stale())
        return;
    try {
        if (m_quantityFilter->currentIndex() < 0)
            m_quantityFilter->setCurrentIndex(0);
        if (m_cuttingFilter->currentIndex() < 0)
            m_cuttingFilter->setCurrentIndex(0);
        const StockFilter f = filter();
        // Keeps loadCurrent from reading an item while the rows are being exchanged. Both ways out
        // of the reset must clear it, or the fields would stop following the grid.
        m_loading = true;
        try {
            m_pages->reset(f);
        } catch (...) {
            m_loading = false;
            throw;
        }
        m_loading = false;
        fitColumns();
        if (m_pages->total() == 0) {
            // m_Last_Nom_N is left alone, so a later filter that includes the item finds it again.
            emptyFields();
            return;
        }
        // Back on the item shown; the first when it left the list, so that
        // the fields always belong to the grid's current row.
        const int row = m_Last_Nom_N.isEmpty() ? 0 : m_model->indexOf(f, m_Last_Nom_N);
        moveTo(row < 0 ? 0 : row);
    } catch (const std::exception& e) {
        m_s.log->LogMessage(QStringLiteral("Error Set_Filter - ") + QString::fromUtf8(e.what()), QString(), 0);
    }
}

void StockItemsWindow::moveTo(int row)
{
    // The row may lie beyond the pages read, and the grid can't go to a row its model doesn't have
    // yet.
    m_pages->ensure(row);
    const QModelIndex i = m_pages->index(row, 0);
    if (!i.isValid())
        return;
    // Setting the current index to the same cell again raises no currentChanged, so the item is
    // loaded directly. This happens when one more typed letter still finds the same item. On
    // another row the signal calls loadCurrent.
    if (m_grid->currentIndex().row() == row)
        loadCurrent();
    else
        m_grid->setCurrentIndex(i);
    m_grid->scrollTo(i);
}

void StockItemsWindow::emptyFields()
{
    for (QLineEdit* e : {m_number, m_name, m_quantity, m_catalog, m_comment})
        e->clear();
    m_unit->setEditText(QString());
    m_cut->setChecked(false);
    // setChecked raises no clicked, so clearing the toggle does not run markItem.
    m_delete->setChecked(false);
}

// Takes the texts as typed, without checks or conversion. The locked quantity goes along too,
// since saveItem shows the form's col_all again after Save.
StockItemForm StockItemsWindow::readForm() const
{
    StockItemForm f;
    f.nom_N = m_number->text();
    f.Name = m_name->text();
    f.col_all = m_quantity->text();
    f.f_razb = m_cut->isChecked();
    f.cod_m = m_unit->currentText();
    f.del_flag = m_delete->isChecked();
    f.Catalog = m_catalog->text();
    f.Krit_Col = m_krit->text();
    f.MinS = m_min->text();
    f.MaxS = m_max->text();
    f.Group = m_group->currentText();
    f.t1 = m_raw->text();
    f.comment = m_comment->text();
    return f;
}

// Sets the tick but not what is visible; loadCurrent calls showCutting afterwards for that.
void StockItemsWindow::showForm(const StockItemForm& f)
{
    m_number->setText(f.nom_N);
    m_name->setText(f.Name);
    m_quantity->setText(f.col_all);
    m_cut->setChecked(f.f_razb);
    vx::ui::showWhole(m_unit->lineEdit(), f.cod_m);
    m_kritUnit->setText(f.cod_m);
    m_delete->setChecked(f.del_flag);
    vx::ui::showWhole(m_catalog, f.Catalog);
    m_krit->setText(f.Krit_Col);
    m_min->setText(f.MinS);
    m_max->setText(f.MaxS);
    m_group->setEditText(f.Group);
    m_raw->setText(f.t1);
    m_comment->setText(f.comment);
    // A text longer than its box is read from its start.
    for (QLineEdit* e : {m_number, m_name, m_quantity, m_catalog, m_krit, m_min, m_max, m_raw, m_comment})
        e->setCursorPosition(0);
}

void StockItemsWindow::showCutting(bool allowed)
{
    if (allowed) {
        m_cut->show();
    } else {
        m_cut->hide();
        m_cut->setChecked(false);
    }
    // Comes after the tick may have been taken out, so the piece lengths disappear together with
    // the switch. When cutting is allowed they follow the item's own tick.
    m_pieces->setVisible(m_cut->isChecked());
}

void StockItemsWindow::loadCurrent()
{
    if (m_loading || stale())
        return;
    const QModelIndex i = m_grid->currentIndex();
    if (!i.isValid())
        return;
    try {
        const auto loaded = m_model->loadItem(m_pages->row(i.row()).nom_N);
        if (!loaded)
            return;  // gone from the store since the list was read
        showForm(loaded->form);
        // The stored number, not the one in the edit field, is what Set_Filter looks for after the
        // next reset.
        m_Last_Nom_N = loaded->form.nom_N;
        m_remnants->clear();
        m_remnants->addItems(loaded->remnants);
        // Needs the tick showForm has just set, so it can't come earlier.
        showCutting(loaded->cutAllowed);
        // The last argument is true for a move made by key or search, and false for a mouse click
        // or a filter run, so the receiver can tell them apart.
        if (LoadIDToStoreReports && handOver)
            handOver(loaded->form.nom_N, loaded->form.Name, m_keyboardMove);
    } catch (const std::exception& e) {
        m_s.log->LogMessage(QStringLiteral("Error DBGrid1_MouseDown - ") + QString::fromUtf8(e.what()), QString(), 0);
    }
}

void StockItemsWindow::search(const QString& typed)
{
    if (stale())
        return;
    const StockFilter f = filter();
    const QString found = m_model->search(f, typed);  // logs its own failure
    if (found.isEmpty())
        return;
    // A hit counts as a keyboard move, since the user is typing; loadCurrent passes this on
    // through handOver. The old value comes back on every way out, also after an exception.
    const QScopedValueRollback<bool> keys(m_keyboardMove, true);
    try {
        const int row = m_model->indexOf(f, found);
        if (row >= 0)
            moveTo(row);
    } catch (const std::exception& e) {
        m_s.log->LogMessage(QStringLiteral("Error in Sclad_nomen - txtSrch_Change ") + QString::fromUtf8(e.what()),
                            QString(), 0);
    }
}

void StockItemsWindow::newItem()
{
    if (stale())
        return;
    StockItemForm f = readForm();
    try {
        // New works on the form in place, and its result is what showForm puts on screen. A
        // refusal or an exception leaves the fields and m_New_Nomen as they were.
        if (!m_model->New(f))
            return;  // refused and logged
    } catch (const std::exception& e) {
        m_s.log->LogMessage(QStringLiteral("Error in Command_New - Click ") + QString::fromUtf8(e.what()), QString(), 0);
        return;
    }
    showForm(f);
    // Tells the next saveItem to add an item instead of changing the grid's current one.
    m_New_Nomen = true;
}

void StockItemsWindow::saveItem()
{
    if (stale())
        return;
    StockItemForm f = readForm();
    std::optional<QString> stored;
    const int row = m_grid->currentIndex().row();
    // The number the item has in the list, which the user may have changed in the box. With A1 in
    // the row and A2 typed, stored is A1 and f.nom_N is A2. With an empty list or no current row
    // it stays unset.
    if (m_pages->total() > 0 && row >= 0)
        stored = m_pages->row(row).nom_N;
    const bool wasNew = m_New_Nomen;
    const vx::store::StockSaveOutcome out = m_model->Save(f, wasNew, stored);
    // m_New_Nomen is kept as well, so a second try after a correction still adds the item.
    if (out.status == vx::store::SaveStatus::Refused || out.status == vx::store::SaveStatus::Failed)
        return;  // the model logged why; the fields keep what was typed
    if (out.status == vx::store::SaveStatus::Saved) {
        // What the save stored: the trimmed number, the quantity it kept, the switch.
        m_number->setText(f.nom_N);
        m_quantity->setText(f.col_all);
        m_cut->setChecked(f.f_razb);
        m_pieces->setVisible(f.f_razb);
        // A new item's place depends on the filter and the order, so the list is read again; for a
        // changed one it is enough to rewrite its row.
        if (wasNew) {
            m_New_Nomen = false;
            Set_Filter();
        } else {
            m_pages->setRow(row, {f.nom_N, f.Name});
            // The number may have changed. With the old one kept, the next Set_Filter would not
            // find the item and would jump to the first row.
            m_Last_Nom_N = f.nom_N;
        }
    }
    if (out.groupAdded) {
        // Has to be read before SetList, which puts the box back to index 0. If group 3 was
        // chosen, the box now says all items and the list must be read again; if it was 0 already,
        // the rows still match.
        const bool filtered = m_groupFilter->currentIndex() > 0;
        SetList();
        if (filtered)
            Set_Filter();
    }
}

void StockItemsWindow::markItem(bool mark)
{
    if (stale())
        return;
    // Works on the grid's current row, not on the number typed in the box.
    const QString current = currentNumber();
    if (current.isEmpty())
        return;  // the item's own mark waits for the save
    if (!m_model->markRemnants(current, mark)) {
        // refused or failed, and logged: the toggle shows what is stored
        m_delete->setChecked(!mark);
    }
}

void StockItemsWindow::print(bool remnants)
{
    if (stale())
        return;
    // Asked for at each print instead of being kept. Without a work database or an office service
    // nothing is printed and m_lastPrint keeps its former value.
    vx::db::Database* work = m_s.work ? m_s.work() : nullptr;
    if (!work || !m_s.office)
        return;
    // Override cursors are stacked, so this one needs exactly one restoreOverrideCursor below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_s.syncOffice)
        m_s.syncOffice();
    // The list's own filter and position stay: the print reads a filter of its own.
    m_lastPrint = remnants ? m_model->Com_Print_Wo_Click(*work, *m_s.office, filter(), filterTexts(),
                                                         m_cuttingFilter->itemText(1))
                           : m_model->Com_Print_Click(*work, *m_s.office, filter(), filterTexts());
    QApplication::restoreOverrideCursor();
}

void StockItemsWindow::closeEvent(QCloseEvent* e)
{
    // Marked items and pieces go for good; the list's order is kept for the next time.
    if ((!storeValid || storeValid()) && m_model->closeWindow())
        m_s.settings->SaveStatusSetting(QStringLiteral("NomenShowType"), m_NomenShowType);
    QWidget::closeEvent(e);
}

}  // namespace vx::shell
