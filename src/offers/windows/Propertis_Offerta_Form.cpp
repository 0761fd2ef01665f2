/*
 * Shows one offer's properties: price grids, extra charges, correction, earnest and comment, all
 * backed by OfferWindowModel. The constructor only builds and connects the widgets; Form_Load
 * fills the model and the controls and takes a snapshot of the charges. Charge and correction
 * edits go to the model at once, while the other boxes wait for takeFields when OK is applied.
 * Unsaved edits are found by comparing boxes with the model and charges with the snapshot. Table
 * updates caused by an edit are queued, so an editor finishes its own signal before the table is
 * rewritten.
 */
#include "offers/windows/Propertis_Offerta_Form.h"

#include "common/program_state.h"
#include "common/value_text.h"
#include "platform/ui/stored_text.h"
#include "platform/ui/window_fit.h"
#include "platform/ui/window_tab.h"
#include "platform/vb/vb_number.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx::offers {

namespace {

// A display-only grid without headers, editing or selection; showGrid fills it.
QTableWidget* makeGrid(QWidget* parent, const char* name)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setStyleSheet(QStringLiteral("QTableWidget { background: rgb(174, 181, 187); gridline-color: rgb(192, 192, 192); }"));
    return g;
}

// A sheet grid into a table widget: texts, back colours, bold cells and
// alignment (columns 1.. right-aligned unless the cell says left).
void showGrid(QTableWidget* w, const SheetGrid& g)
{
    w->setRowCount(g.rowCount());
    w->setColumnCount(g.colCount());
    for (int r = 0; r < g.rowCount(); ++r) {
        // A sheet height of exactly 25 becomes a thin 4-pixel row; all other rows are 18 pixels
        // high.
        w->setRowHeight(r, g.rowHeight(r) == 25 ? 4 : 18);
        for (int c = 0; c < g.colCount(); ++c) {
            auto* item = new QTableWidgetItem(g.text(r, c));
            // A colour of 0 means none was given, and the cell keeps the grid's own background.
            if (const uint32_t back = g.back(r, c))
                item->setBackground(QColor::fromRgb(back));
            if (g.bold(r, c)) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            if (c > 0 && !g.leftAligned(r, c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // calls do not pile up items.
            w->setItem(r, c, item);
        }
    }
    w->resizeColumnsToContents();
}

}  // namespace

// The model is built in the initialiser list because the labels below already ask it for their
// texts. Nothing is loaded here: offer data appears only after Form_Load.
Propertis_Offerta_Form::Propertis_Offerta_Form(OfferWindowServices services, QWidget* parent)
    : QWidget(parent), m_model(std::move(services))
{
    setObjectName(QStringLiteral("Propertis_Offerta_Form"));
    auto* top = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("N"), this), 0, 0);
    m_offerId = new QLabel(this);
    m_offerId->setObjectName(QStringLiteral("Offerta_id"));
    head->addWidget(m_offerId, 0, 1);
    m_date = new QLabel(this);
    head->addWidget(m_date, 0, 2);
    m_modDate = new QLabel(this);
    m_modDate->setObjectName(QStringLiteral("Label2"));
    head->addWidget(m_modDate, 0, 3);
    m_lock = new QCheckBox(this);
    m_lock->setObjectName(QStringLiteral("Check1"));
    // The third state is there to display a Check1 of 2; a click does not set it, as the handler
    // below works out the new state itself.
    m_lock->setTristate(true);
    head->addWidget(m_lock, 0, 4);
    m_accessories = new QLabel(this);
    QFont bold = m_accessories->font();
    bold.setBold(true);
    m_accessories->setFont(bold);
    head->addWidget(m_accessories, 1, 3, 1, 2);
    m_client = new QLineEdit(this);
    m_client->setObjectName(QStringLiteral("Client_name"));
    vx::ui::setTypingLimit(m_client, 50);
    head->addWidget(m_client, 1, 0, 1, 3);
    top->addLayout(head);

    m_tab1 = new QTabWidget(this);
    m_tab1->setObjectName(QStringLiteral("SSTab1"));
    m_gridPrices = makeGrid(m_tab1, "GridPrices");
    m_gridInfo = makeGrid(m_tab1, "GridOfferInfo");
    m_tab1->addTab(m_gridPrices, QString());
    m_tab1->addTab(m_gridInfo, QString());
    top->addWidget(m_tab1, 3);

    // Each label made here is also remembered in m_currencyLabels, so showSheet can put the
    // current currency text on them together.
    auto money = [this]() {
        auto* l = new QLabel(this);
        m_currencyLabels << l;
        return l;
    };
    auto* modules = new QHBoxLayout;
    modules->addWidget(new QLabel(m_model.text(6), this));
    m_modulesMoney = new QLabel(this);
    m_modulesMoney->setObjectName(QStringLiteral("Moduls_add_money"));
    modules->addWidget(m_modulesMoney);
    modules->addWidget(money());
    modules->addStretch();
    top->addLayout(modules);

    m_tab2 = new QTabWidget(this);
    m_tab2->setObjectName(QStringLiteral("SSTab2"));
    auto* chargesPage = new QWidget(m_tab2);
    auto* cl = new QVBoxLayout(chargesPage);
    m_charges = new QTableWidget(chargesPage);
    m_charges->setObjectName(QStringLiteral("MSFlexGrid1"));
    // Column 0 holds the kind boxes made by kindBox, column 1 the amounts as plain items.
    m_charges->setColumnCount(2);
    m_charges->horizontalHeader()->hide();
    m_charges->verticalHeader()->hide();
    m_charges->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    cl->addWidget(m_charges);
    auto* buttons = new QHBoxLayout;
    m_deleteRow = new QToolButton(chargesPage);
    m_deleteRow->setObjectName(QStringLiteral("Command1"));
    m_deleteRow->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_addRow = new QToolButton(chargesPage);
    m_addRow->setObjectName(QStringLiteral("Comimport2"));
    m_addRow->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    buttons->addWidget(m_deleteRow);
    buttons->addWidget(m_addRow);
    m_correctionsLabel = new QLabel(chargesPage);
    m_correctionsLabel->setObjectName(QStringLiteral("Label5_2"));
    buttons->addWidget(m_correctionsLabel);
    buttons->addStretch();
    cl->addLayout(buttons);
    m_makeGrid = makeGrid(m_tab2, "MakeGrid");
    m_tab2->addTab(chargesPage, m_model.text(5));
    m_tab2->addTab(m_makeGrid, m_model.text(112));
    top->addWidget(m_tab2, 2);

    auto* sums = new QGridLayout;
    sums->addWidget(new QLabel(m_model.text(5), this), 0, 0);
    m_addMoney = new QLineEdit(this);
    m_addMoney->setObjectName(QStringLiteral("Add_money"));
    m_addMoney->setReadOnly(true);
    sums->addWidget(m_addMoney, 0, 1);
    sums->addWidget(money(), 0, 2);
    m_commentAddMoney = new QLineEdit(this);
    m_commentAddMoney->setObjectName(QStringLiteral("Comment_add_money"));
    vx::ui::setTypingLimit(m_commentAddMoney, 100);
    // Hidden and placed in no layout, yet it still carries the charges' comment between refresh
    // and takeFields.
    m_commentAddMoney->hide();
    sums->addWidget(new QLabel(m_model.text(104), this), 1, 0);
    m_correction = new QLineEdit(this);
    m_correction->setObjectName(QStringLiteral("TextOfferPriceCorrec"));
    sums->addWidget(m_correction, 1, 1);
    sums->addWidget(new QLabel(QStringLiteral("%  ="), this), 1, 2);
    m_correctionSum = new QLineEdit(this);
    m_correctionSum->setObjectName(QStringLiteral("TextOfferPriceCorrecSum"));
    m_correctionSum->setReadOnly(true);
    sums->addWidget(m_correctionSum, 1, 3);
    sums->addWidget(money(), 1, 4);
    sums->addWidget(new QLabel(m_model.text(3), this), 2, 0);
    m_price = new QLabel(this);
    m_price->setObjectName(QStringLiteral("Price"));
    m_price->setFont(bold);
    m_price->setAutoFillBackground(true);
    sums->addWidget(m_price, 2, 1);
    sums->addWidget(money(), 2, 2);
    sums->addWidget(new QLabel(m_model.text(96), this), 3, 0);
    m_earnest = new QLineEdit(this);
    m_earnest->setObjectName(QStringLiteral("TextEarnest"));
    sums->addWidget(m_earnest, 3, 1);
    sums->addWidget(money(), 3, 2);
    top->addLayout(sums);

    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("Comment"));
    m_comment->setMaximumHeight(60);
    top->addWidget(m_comment);

    auto* bottom = new QHBoxLayout;
    m_genPrice = new QToolButton(this);
    m_genPrice->setObjectName(QStringLiteral("Gen_Price_Command"));
    m_genPrice->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    bottom->addWidget(m_genPrice);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    bottom->addWidget(m_notice, 1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK_Command"));
    bottom->addWidget(m_ok);
    top->addLayout(bottom);
    resize(8055 / 15, 10080 / 15);

    // Tool tips from the language texts, or none at all.
    const bool tips = m_model.services().state && m_model.services().state->ShowTooltips;
    if (tips) {
        // Each widget is paired with the number of its language text.
        const std::pair<QWidget*, int> tooltips[] = {
            {m_genPrice, 21}, {m_ok, 22},       {m_commentAddMoney, 23}, {m_addMoney, 24}, {m_comment, 25},   {m_client, 26},
            {m_price, 27},    {m_modulesMoney, 28}, {m_offerId, 35},     {m_addRow, 94},   {m_deleteRow, 95},
        };
        for (const auto& [w, n] : tooltips)
            w->setToolTip(m_model.text(n));
    } else {
        for (QWidget* w : findChildren<QWidget*>())
            w->setToolTip(QString());
    }

    vx::ui::okAppliesAndCloses(m_ok, *this);
    // Enter is OK where no box takes it (the charges' cells keep theirs).
    vx::ui::enterClicks(this, m_ok);
    connect(m_genPrice, &QToolButton::clicked, this, [this] { Gen_Price_Command_Click(); });
    // Only the user's click runs the lock; setting the box from the sheet does not.
    connect(m_lock, &QCheckBox::clicked, this, [this] {
        // The new state comes from the sheet, not from the box, which has already moved on by
        // itself: 1 becomes 0, and 0 or 2 becomes 1. The refresh in run then sets the box to what
        // the model decided.
        const int newState = m_model.sheet().Check1 == 1 ? 0 : 1;
        run([this, newState] { m_model.Check1_Click(newState); });
    });
    connect(m_addRow, &QToolButton::clicked, this, [this] {
        m_model.charges().appendRow();
        showCharges();
    });
    connect(m_deleteRow, &QToolButton::clicked, this, [this] {
        // The current row is -1 when no cell is current. Table rows and charge rows share one
        // numbering, so the index can be passed straight on.
        const int r = m_charges->currentRow();
        if (r < 0)
            return;
        m_model.charges().markDeleted(r);
        showCharges();
    });
    // The price follows the correction as it is typed, as it follows the charges.
    connect(m_correction, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // textEdited is sent only for the user's typing, so text written by refresh does not
        // return here. Only the price line is redrawn, which leaves the cursor in the box alone.
        m_model.correctionTyped(typed);
        showPriceLine();
    });
    connect(m_charges, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Amounts written by showCharges also raise this signal and must not be taken as typing.
        if (m_refreshing || item->column() != 1)
            return;
        const int r = item->row();
        // The remembered text is dropped first and stored again only when the model accepts the
        // amount. A refused entry therefore has nothing to protect it, and the queued refresh puts
        // the model's amount back.
        m_keptAmounts.remove(r);
        if (m_model.charges().setAmount(r, item->text())) {
            m_model.recalcCharges();
            m_keptAmounts.insert(r, item->text());
        }
        showChargesLater();
    });
}

// Runs a model action and then redraws everything from the model, so an action need not know which
// controls it affects.
void Propertis_Offerta_Form::run(const std::function<void()>& action)
{
    action();
    refresh();
}

void Propertis_Offerta_Form::Form_Load()
{
    run([this] { m_model.Form_Load(); });
    // Taken after loading, so that the charges as loaded count as unedited.
    keepStoredCharges();
}

// Loads the offer again but puts back what the user had typed. A box counts as typed when its text
// differs from the model's; if the client was loaded as A and the box reads B, B returns after the
// reload, while an untouched box takes the newly loaded text.
void Propertis_Offerta_Form::reloadKeepingTyping()
{
    struct Box {
        QLineEdit* line;
        QPlainTextEdit* plain;
        QString shown;
        QString typed() const { return line ? vx::ui::lineText(line) : vx::ui::plainText(plain); }
    };
    const OfferWindowModel& m = m_model;
    const Box boxes[] = {{m_client, nullptr, m.Client_name},
                         {m_earnest, nullptr, m.TextEarnest},
                         {m_correction, nullptr, m.TextOfferPriceCorrec},
                         {nullptr, m_comment, m.Comment},
                         {m_commentAddMoney, nullptr, m.Comment_add_money}};
    // Collected before Form_Load, which overwrites both the boxes and the model's texts they are
    // compared with. The pointers refer to the local array, which lives until the end of the
    // method.
    QList<std::pair<const Box*, QString>> typed;
    for (const Box& b : boxes)
        if (b.typed() != b.shown)
            typed.append({&b, b.typed()});
    Form_Load();
    for (const auto& [b, text] : typed) {
        if (b->line)
            b->line->setText(text);
        else
            b->plain->setPlainText(text);
        // setText does not send textEdited, so the model is told of the restored correction by
        // hand; otherwise the price would still follow the loaded one.
        if (b->line == m_correction)
            m_model.correctionTyped(text);
    }
    if (!typed.isEmpty())
        showPriceLine();
}

// The rows that matter for saving: those already stored, and new ones that are valid. A row just
// added and not yet filled in is left out, so it does not count as an unsaved edit.
QList<ChargeRow> Propertis_Offerta_Form::chargesToStore() const
{
    QList<ChargeRow> rows;
    for (const ChargeRow& r : m_model.charges().rows())
        if (r.stored() || r.valid())
            rows << r;
    return rows;
}

// The boxes are compared with the model's texts, but the charges need the m_storedCharges
// snapshot: their handlers write to the model at once, so the model alone could show no
// difference.
bool Propertis_Offerta_Form::hasUnsavedEdits() const
{
    const OfferWindowModel& m = m_model;
    return vx::ui::lineText(m_client) != m.Client_name || vx::ui::lineText(m_earnest) != m.TextEarnest
           || vx::ui::lineText(m_correction) != m.TextOfferPriceCorrec || vx::ui::plainText(m_comment) != m.Comment
           || vx::ui::lineText(m_commentAddMoney) != m.Comment_add_money || chargesToStore() != m_storedCharges;
}

// Hands the boxes to the model and runs its OK. The result is true when the model asked for the
// window to close or reported Stored; StoredWithoutModule returns false although the data was
// stored.
bool Propertis_Offerta_Form::applyEdits()
{
    takeFields();
    const OfferWindowModel::OkOutcome outcome = m_model.ok();
    m_lastOk = outcome;
    // Returns without a refresh, as the window is going away.
    if (m_model.closeRequested) {
        vx::ui::closeHostWindow(this);
        return true;
    }
    // Both outcomes have stored the charges, so both renew the snapshot; any other leaves them
    // marked as edits.
    if (outcome == OfferWindowModel::OkOutcome::Stored || outcome == OfferWindowModel::OkOutcome::StoredWithoutModule)
        keepStoredCharges();
    refresh();
    return outcome == OfferWindowModel::OkOutcome::Stored;
}

void Propertis_Offerta_Form::takeFields()
{
    // A box the user did not edit gives back the text it was given.
    m_model.Client_name = vx::ui::lineText(m_client);
    m_model.TextEarnest = vx::ui::lineText(m_earnest);
    m_model.TextOfferPriceCorrec = vx::ui::lineText(m_correction);
    m_model.Comment = vx::ui::plainText(m_comment);
    m_model.Comment_add_money = vx::ui::lineText(m_commentAddMoney);
}

// Goes through the real button, so a call from code takes the same path as a click, and reads the
// result from m_lastOk. Unlike applyEdits it also counts StoredWithoutModule as success.
bool Propertis_Offerta_Form::OK_Command_Click()
{
    // Preset because a disabled button ignores click(); an outcome left from an earlier OK would
    // otherwise be reported.
    m_lastOk = OfferWindowModel::OkOutcome::Refused;
    m_ok->click();
    return m_lastOk == OfferWindowModel::OkOutcome::Stored || m_lastOk == OfferWindowModel::OkOutcome::StoredWithoutModule;
}

void Propertis_Offerta_Form::Gen_Price_Command_Click()
{
    // The offer record is stored as it is with the charges and their
    // comment; the other boxes keep what is typed for OK.
    m_model.Comment_add_money = vx::ui::lineText(m_commentAddMoney);
    setCursor(Qt::WaitCursor);
    m_model.Gen_Price_Command_Click();
    unsetCursor();
    // The parts are redrawn one by one instead of through refresh, which would overwrite the
    // client, earnest, correction and comment boxes with the model's texts.
    vx::ui::showWhole(m_commentAddMoney, m_model.Comment_add_money);
    m_tab1->setTabText(0, m_model.priceTabCaption);
    showSheet();
    m_notice->setText(m_model.notice);
    showCharges();
    // Stored with the offer record: no longer an edit.
    if (!m_model.charges().edited())
        keepStoredCharges();
}

// The grid shows the model again once the editor or item that reported the
// change has finished with its own signal.
void Propertis_Offerta_Form::showChargesLater()
{
    // Passing this as the context drops the queued call if the window is destroyed first.
    QMetaObject::invokeMethod(this, [this] { showCharges(); }, Qt::QueuedConnection);
}

// Says whether a cell may keep the user's own spelling of an amount. The text must be the one
// accepted for that row and must still equal the model's price: an accepted 12.50 stays while the
// price is 12.5, but gives way once the model changes it to 13.
bool Propertis_Offerta_Form::keepsTypedAmount(int r, const QString& text, double price) const
{
    if (!m_keptAmounts.contains(r) || m_keptAmounts.value(r) != text)
        return false;
    const QString t = text.trimmed();
    // The decimal point is tried first and the comma only if that fails, so either spelling can
    // match.
    std::optional<double> n = common::parseNumber(t, u'.');
    if (!n)
        n = common::parseNumber(t, u',');
    return n && *n == price;
}

// Returns the row's kind box, creating and connecting it on first use. The handlers capture the
// row number, which stays right because showCharges adds or drops table rows only at the end and
// hides deleted ones in place.
QComboBox* Propertis_Offerta_Form::kindBox(int r)
{
    if (auto* combo = qobject_cast<QComboBox*>(m_charges->cellWidget(r, 0)))
        return combo;
    auto* combo = new QComboBox(m_charges);
    combo->setEditable(true);
    // activated is sent for a choice made by the user, not for one set from code.
    connect(combo, &QComboBox::activated, this, [this, r, combo](int) {
        if (m_refreshing)
            return;
        m_model.charges().chooseKind(r, combo->currentText());
        m_model.recalcCharges();
        showChargesLater();
    });
    // editingFinished also comes when the box merely loses focus, so an unchanged text is ignored.
    // value(r) gives an empty row instead of failing when r is past the end.
    connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, r, combo] {
        if (m_refreshing || combo->currentText() == m_model.charges().rows().value(r).id)
            return;
        m_model.charges().setKindText(r, combo->currentText());
        m_model.recalcCharges();
        showChargesLater();
    });
    // Enter takes the kind and goes on to the row's amount, where what is
    // typed replaces it.
    connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [this, r] {
        QMetaObject::invokeMethod(
            this,
            [this, r] {
                // The table may have shrunk between the key press and this queued call.
                if (r >= m_charges->rowCount())
                    return;
                m_charges->setFocus(Qt::OtherFocusReason);
                m_charges->setCurrentCell(r, 1);
            },
            Qt::QueuedConnection);
    });
    m_charges->setCellWidget(r, 0, combo);
    return combo;
}

void Propertis_Offerta_Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A chance to pick up a delegate that was set after the constructor ran.
    watchAmountEditor();
}

// Listens for the end of amount editing, so that Enter leads on to the next row. The watched
// delegate is remembered: repeated calls add no second connection, and a replaced delegate is
// connected when next seen.
void Propertis_Offerta_Form::watchAmountEditor()
{
    QAbstractItemDelegate* d = m_charges->itemDelegate();
    if (!d || d == m_watchedDelegate)
        return;
    m_watchedDelegate = d;
    connect(d, &QAbstractItemDelegate::closeEditor, this, [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
        // Enter closes the editor with its edit submitted; Tab and leaving the cell do not.
        if (hint != QAbstractItemDelegate::SubmitModelCache || m_charges->currentColumn() != 1)
            return;
        // The row is read now, because the current cell may have changed by the time the queued
        // call runs.
        const int r = m_charges->currentRow();
        QMetaObject::invokeMethod(this, [this, r] { toNextKind(r); }, Qt::QueuedConnection);
    });
}

// The next shown row's kind box, a row added after the last.
void Propertis_Offerta_Form::toNextKind(int row)
{
    // Hidden rows are skipped: with row 2 deleted, Enter in row 1 goes to row 3. From the last of
    // three rows, next becomes 3, a row is added, and the new last index is again 3.
    int next = row + 1;
    while (next < m_charges->rowCount() && m_charges->isRowHidden(next))
        ++next;
    if (next >= m_charges->rowCount()) {
        m_model.charges().appendRow();
        showCharges();
        next = m_charges->rowCount() - 1;
    }
    // Covers a table that is still empty, where the last index is -1.
    if (next < 0 || next >= m_charges->rowCount())
        return;
    m_charges->setCurrentCell(next, 0);
    if (QComboBox* combo = kindBox(next))
        combo->setFocus(Qt::OtherFocusReason);
}

// The cells stay where they are: a refresh writes only what the model holds
// differently, never into the box or cell being typed in, and keeps the
// current cell and the focus, so that Tab goes on from where it was.
void Propertis_Offerta_Form::showCharges()
{
    watchAmountEditor();
    // Setting item texts below raises itemChanged, which would otherwise feed the model's own
    // values back as typing.
    m_refreshing = true;
    const auto& rows = m_model.charges().rows();
    QStringList kinds;
    for (const auto& k : m_model.charges().kinds())
        kinds << k.id;
    const QModelIndex current = m_charges->currentIndex();
    // Deleted rows are counted too, so that table row r remains charge row r everywhere.
    m_charges->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        QComboBox* combo = kindBox(r);
        // The focus is usually in the box's inner line edit, so both are checked. A box in use
        // keeps its list and text until a later refresh.
        const bool typing = combo->isAncestorOf(QApplication::focusWidget()) || combo->hasFocus();
        QStringList listed;
        for (int i = 0; i < combo->count(); ++i)
            listed << combo->itemText(i);
        // The list is rebuilt only when the kinds have changed, which spares the box on ordinary
        // refreshes.
        if (listed != kinds && !typing) {
            const QSignalBlocker block(combo);
            combo->clear();
            combo->addItems(kinds);
            // Adding items to an empty box selects the first one. The selection is cleared so that
            // the row's own kind, which need not be in the list, can be written instead.
            combo->setCurrentIndex(-1);
            combo->setEditText(rows[r].id);
        }
        if (!typing && combo->currentText() != rows[r].id) {
            const QSignalBlocker block(combo);
            combo->setEditText(rows[r].id);
        }
        // An amount typed and taken keeps its text as typed; one refused or
        // changed by the model shows the model's.
        const QString shown = rows[r].Price != 0 || rows[r].stored() ? vb::Str(rows[r].Price) : QString();
        // The text to show is empty for a price of 0 on a row not yet stored, so a new row opens
        // blank while a stored zero is displayed.
        QTableWidgetItem* amount = m_charges->item(r, 1);
        if (!amount) {
            amount = new QTableWidgetItem(shown);
            amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_charges->setItem(r, 1, amount);
        } else if (amount->text() != shown && !keepsTypedAmount(r, amount->text(), rows[r].Price) &&
                   !m_charges->indexWidget(m_charges->model()->index(r, 1))) {  // none: not being edited
            amount->setText(shown);
        }
        // Hidden rather than removed, which keeps the row numbers captured by the kind boxes
        // valid.
        m_charges->setRowHidden(r, rows[r].del_flag == 1);
    }
    // Resizing or hiding rows can move the current cell; it is put back if its row still exists.
    if (current.isValid() && current != m_charges->currentIndex() && current.row() < m_charges->rowCount())
        m_charges->setCurrentIndex(m_charges->model()->index(current.row(), current.column()));
    m_addMoney->setText(m_model.Add_money);
    showPriceLine();
    m_refreshing = false;
}

// Shows only derived values and leaves the correction box alone, so it can run on each keystroke.
// The palette colour is visible because the label was set to fill its own background.
void Propertis_Offerta_Form::showPriceLine()
{
    const OfferPriceSheet& s = m_model.sheet();
    m_correctionSum->setText(s.TextOfferPriceCorrecSum);
    m_price->setText(s.Price);
    QPalette p = m_price->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(s.PriceBackColour));
    m_price->setPalette(p);
}

// Redraws the whole window from the model, including the boxes the user types in. That is why
// applyEdits calls takeFields before it.
void Propertis_Offerta_Form::refresh()
{
    const OfferWindowModel& m = m_model;
    setWindowTitle(m.caption);
    m_offerId->setText(m.Offerta_id);
    m_date->setText(m.Cr_day + QStringLiteral(" / ") + m.Cr_month + QStringLiteral(" / ") + m.Cr_year);
    m_modDate->setText(m.Label2);
    m_lock->setText(m.text(53));
    m_accessories->setText(m.text(105) + u' ' + m.L_cOffer_AdditionalAccessories);
    vx::ui::showWhole(m_client, m.Client_name);
    m_tab1->setTabText(0, m.priceTabCaption);
    m_tab1->setTabText(1, m.text(83));
    showSheet();
    vx::ui::showWhole(m_commentAddMoney, m.Comment_add_money);
    vx::ui::showWhole(m_correction, m.TextOfferPriceCorrec);
    vx::ui::showWhole(m_earnest, m.TextEarnest);
    vx::ui::showPlain(m_comment, m.Comment);
    m_notice->setText(m.notice);
    showCharges();
}

// Redraws what the price sheet provides: the three grids, sums, lock, currency and price line. The
// typed boxes and the charges table are untouched, so it can run while the user is editing. The
// program state must be set, as the currency text is read from it.
void Propertis_Offerta_Form::showSheet()
{
    const OfferWindowModel& m = m_model;
    const common::ProgramState& st = *m.services().state;
    const OfferPriceSheet& s = m.sheet();
    showGrid(m_gridPrices, s.GridPrices);
    // Every column of the prices, the totals last, in view without scrolling.
    m_gridPrices->setMinimumWidth(m_gridPrices->horizontalHeader()->length() + 2 * m_gridPrices->frameWidth()
                                  + m_gridPrices->verticalScrollBar()->sizeHint().width());
    vx::ui::growToContents(this);
    showGrid(m_gridInfo, s.GridOfferInfo);
    showGrid(m_makeGrid, s.MakeGrid);
    m_modulesMoney->setText(s.Moduls_add_money);
    m_correctionsLabel->setText(s.Label5_2);
    for (QLabel* l : m_currencyLabels)
        l->setText(st.CurrencyText);
    {
        const QSignalBlocker block(m_lock);
        // 1 is checked, 2 is partly checked and any other value is unchecked.
        m_lock->setCheckState(s.Check1 == 1 ? Qt::Checked : s.Check1 == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    m_addMoney->setText(m.Add_money);
    showPriceLine();
}

// Recomputes and shows the sheet without refresh, so text typed in the boxes stays.
void Propertis_Offerta_Form::reloadSheet()
{
    m_model.reloadSheet();
    showSheet();
}

}  // namespace vx::offers
