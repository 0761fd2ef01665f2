/*
 * Lets the user edit additional costs, with a form for one entry above a table of them all. Id,
 * name, price and currency reach the AddCostsModel as soon as they are edited, but the comment is
 * fetched by run() just before an action. run() then calls the model, shows its state through
 * refresh() and sets the focus. The delete mark is the exception among the buttons: it only
 * changes the model and starts no action.
 */
#include "pricing/windows/Table_AddCosts.h"

#include "common/program_state.h"
#include "platform/ui/stored_text.h"
#include "platform/ui/window_fit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx::pricing {

Table_AddCosts::Table_AddCosts(PricingWindowServices services, QWidget* parent)
    : QWidget(parent), m_model(std::move(services))
{
    setObjectName(QStringLiteral("Table_AddCosts"));
    setWindowTitle(QStringLiteral("Additional Costs"));
    // Can be null; font and tooltips are then left at their defaults.
    const vx::common::ProgramState* st = m_model.services().state;
    if (st && !st->FontName.isEmpty()) {
        QFont f = font();
        f.setFamily(st->FontName);
        setFont(f);
    }
    const AddCostsModel& m = m_model;
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("Text0"));
    // The limits for id and name come from the model, so the window holds no lengths of its own
    // that could drift from it.
    vx::ui::setTypingLimit(m_id, AddCostsModel::kMaxIdLength);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text17"));
    vx::ui::setTypingLimit(m_name, AddCostsModel::kMaxNameLength);
    m_price = new QLineEdit(this);
    m_price->setObjectName(QStringLiteral("Text3"));
    m_price->setAlignment(Qt::AlignRight);
    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("Text1"));
    m_comment->setMaximumHeight(50);
    // The currency of the price, shown so that the user sees what is stored.
    m_currency = new QComboBox(this);
    m_currency->setObjectName(QStringLiteral("DBCombo1"));
    m_base = new QLabel(this);
    m_base->setObjectName(QStringLiteral("LabelBM"));
    // Nine columns in the order of the headers below; refresh() builds its cells in the same
    // order, so a new column has to be added in all three places.
    m_grid = new QTableWidget(0, 9, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("idx"), QStringLiteral("id"), QStringLiteral("name"),
                                       QStringLiteral("comment"), QStringLiteral("Price"), QStringLiteral("money"),
                                       QStringLiteral("del_flag"), QStringLiteral("variables"),
                                       QStringLiteral("bType")});
    m_grid->verticalHeader()->hide();
    // The table only shows and selects. Changes are made in the boxes above it and reach the table
    // through the model.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    auto button = [this](const char* name, QStyle::StandardPixmap p) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(p));
        return b;
    };
    m_new = button("Command_new", QStyle::SP_FileIcon);
    m_save = button("Command_Save", QStyle::SP_DialogSaveButton);
    m_check = button("Check1", QStyle::SP_TrashIcon);
    m_check->setCheckable(true);

    // Takes the model's text for the caption, or the design caption if that text is empty. Since
    // it is read here, once, a caption does not change while the window is open.
    auto label = [this](const char* name, const char* design, const QString& text) {
        auto* l = new QLabel(text.isEmpty() ? QString::fromLatin1(design) : text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto* form = new QGridLayout;
    form->addWidget(label("Label3", "Id", m.text(4)), 0, 0);
    form->addWidget(m_id, 0, 1, 1, 2);
    form->addWidget(label("Label1type1", "Name", m.text(18)), 1, 0);
    form->addWidget(m_name, 1, 1, 1, 2);
    form->addWidget(label("Label4", "Price", m.text(5)), 2, 0);
    form->addWidget(m_price, 2, 1);
    form->addWidget(m_currency, 2, 2);
    form->addWidget(m_base, 2, 3);
    form->addWidget(label("LabelComment", "Comment", m.text(11)), 3, 0, Qt::AlignTop);
    form->addWidget(m_comment, 3, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_new);
    buttons->addWidget(m_save);
    buttons->addWidget(m_check);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);

    if (!m.text(1).isEmpty())
        setWindowTitle(m.text(1));
    // Needs both a program state and its setting; otherwise the tooltips are set to empty strings,
    // which shows none.
    const bool tips = st && st->ShowTooltips;
    auto tip = [&](QWidget* w, int n) { w->setToolTip(tips ? m.text(n) : QString()); };
    tip(m_new, 7);
    tip(m_check, 8);
    tip(m_save, 9);
    tip(m_comment, 11);
    tip(m_price, 12);
    tip(m_grid, 13);

    // These signals come from typing only, so the values that refresh() puts into the boxes are
    // not sent back to the model.
    connect(m_id, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.idBox = t; });
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.nameBox = t; });
    connect(m_price, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.priceBox = t; });
    // activated is sent when the user picks an entry, not when refresh() fills the box. The model
    // gets the text, not the index, because the list is rebuilt on every refresh.
    connect(m_currency, &QComboBox::activated, this, [this](int) { m_model.currency = m_currency->currentText(); });
    // Ignores -1, which means no current cell, and changes made while refresh() is at work.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0)
            run([this, row] { m_model.rowChange(row); });
    });
    connect(m_new, &QToolButton::clicked, this, [this] { run([this] { m_model.Command_new_Click(); }); });
    connect(m_save, &QToolButton::clicked, this, [this] { run([this] { m_model.Command_Save_Click(); }); });
    // No run() here: nothing is redrawn, and the mark waits in the model for the next action. The
    // button already shows its new state from the click.
    connect(m_check, &QToolButton::clicked, this, [this](bool on) { m_model.mark = on; });
    // Loaded only once the widgets and connections exist, and shown right after.
    m_model.Form_Load();
    refresh();
}

// Writes the model's state into the widgets and discards what they held. A comment typed but not
// yet copied would be lost here, which is why run() fetches it first.
void Table_AddCosts::refresh()
{
    m_refreshing = true;
    const AddCostsModel& m = m_model;
    {
        // Resizing the table and setting the current cell would otherwise report a row change and
        // call rowChange() from within the redraw.
        QSignalBlocker block(m_grid);
        m_grid->setRowCount(int(m.rows().size()));
        for (int i = 0; i < m.rows().size(); ++i) {
            const AddCostsModel::Row& r = m.rows().at(i);
            // In the order of the table's headers. The price goes through the model's
            // shownPrice(), so its format is decided there and not in the window.
            const QStringList cells{QString::number(r.idx), r.id, r.name, r.comment, AddCostsModel::shownPrice(r.Price), r.money,
                                    QString::number(r.del_flag), r.variables, QString::number(r.bType)};
            for (int c = 0; c < cells.size(); ++c)
                m_grid->setItem(i, c, new QTableWidgetItem(cells.at(c)));
        }
        // Each column as wide as its texts (the grid scrolls across).
        vx::ui::widenColumnsToTexts(m_grid);
        // Column 1 is the id; with whole rows selected, the column decides only where the current
        // cell lies.
        if (m.currentRow() >= 0)
            m_grid->setCurrentCell(m.currentRow(), 1);
    }
    {
        // The box is emptied and refilled, which moves its index several times before the right
        // one is set.
        QSignalBlocker block(m_currency);
        m_currency->clear();
        m_currency->addItems(m.currencies());
        // A stored currency missing from the list is added for display, so it is not silently
        // replaced by another. With EUR and USD in the list and CHF stored, findText() gives -1,
        // CHF is added at index 2 and then selected.
        if (!m.currency.isEmpty() && m_currency->findText(m.currency) < 0)
            m_currency->addItem(m.currency);
        // If the currency is empty and the list has no empty entry, the index is -1 and the box
        // shows no choice.
        m_currency->setCurrentIndex(m_currency->findText(m.currency));
    }
    vx::ui::showWhole(m_id, m.idBox);
    vx::ui::showWhole(m_name, m.nameBox);
    m_price->setText(m.priceBox);
    vx::ui::showPlain(m_comment, m.commentBox);
    m_base->setText(m.baseCurrencyText);
    m_check->setChecked(m.mark);
    // Reset last, so that the row handler listens to the user again only when the window is
    // complete.
    m_refreshing = false;
}

void Table_AddCosts::run(const std::function<void()>& action)
{
    // The comment box has no handler of its own, so this is where its text enters the model. It
    // has to come before the action, which may save it, and before refresh(), which overwrites the
    // box from the model.
    m_model.commentBox = vx::ui::plainText(m_comment);
    // Emptied first, so that the focus moves only if this action asks for it.
    m_model.focus.clear();
    action();
    refresh();
    const QString& f = m_model.focus;
    // Compares the name set by the model with the four boxes it can ask for. Any other name, or an
    // empty one, gives null and leaves the focus alone.
    QWidget* target = f == QLatin1String(AddCostsModel::kIdBox)        ? static_cast<QWidget*>(m_id)
                      : f == QLatin1String(AddCostsModel::kNameBox)    ? static_cast<QWidget*>(m_name)
                      : f == QLatin1String(AddCostsModel::kPriceBox)   ? static_cast<QWidget*>(m_price)
                      : f == QLatin1String(AddCostsModel::kCommentBox) ? static_cast<QWidget*>(m_comment)
                                                                       : nullptr;
    if (target)
        target->setFocus();
}

void Table_AddCosts::closeEvent(QCloseEvent* e)
{
    // The model's unload step comes before the base class deals with the event.
    m_model.Form_Unload();
    QWidget::closeEvent(e);
}

}  // namespace vx::pricing
