/*
 * Shows the currencies of a MoneyModel as a list, with one entry open for editing above it. The
 * two line edits write to the model as the user types. Choosing a row or pressing a button goes
 * through run(), which performs the model's action, fills the window again and moves the focus
 * where the model wants it. The constructor connects the widgets, then loads the model and shows
 * it for the first time.
 */
#include "pricing/windows/Adm_money_Form.h"

#include "common/program_state.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx::pricing {

Adm_money_Form::Adm_money_Form(PricingWindowServices services, QWidget* parent)
    : QWidget(parent), m_model(std::move(services))
{
    setObjectName(QStringLiteral("Adm_money_Form"));
    setWindowTitle(QStringLiteral("Currency"));
    // May be null; the window then keeps its font and has no tooltips.
    const vx::common::ProgramState* st = m_model.services().state;
    if (st && !st->FontName.isEmpty()) {
        QFont f = font();
        f.setFamily(st->FontName);
        setFont(f);
    }
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("Text0"));
    m_rate = new QLineEdit(this);
    m_rate->setObjectName(QStringLiteral("Text1"));
    m_rate->setAlignment(Qt::AlignRight);
    m_base = new QLabel(this);
    m_base->setObjectName(QStringLiteral("Label3"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("DBList1"));
    // The form is parent and owner of each button and supplies the style for its icon.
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

    // The line reads as an equation: with id USD, rate 0.92 and base text EUR it shows 1 USD =
    // 0.92 EUR.
    auto* line = new QHBoxLayout;
    auto* one = new QLabel(QStringLiteral("1"), this);
    one->setObjectName(QStringLiteral("Label1"));
    auto* equals = new QLabel(QStringLiteral("="), this);
    equals->setObjectName(QStringLiteral("Label6"));
    line->addWidget(one);
    line->addWidget(m_id);
    line->addWidget(equals);
    line->addWidget(m_rate);
    line->addWidget(m_base);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_new);
    buttons->addWidget(m_save);
    buttons->addWidget(m_check);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    const MoneyModel& m = m_model;
    // An empty text keeps the title set above.
    if (!m.text(1).isEmpty())
        setWindowTitle(m.text(1));
    const bool tips = st && st->ShowTooltips;
    auto tip = [&](QWidget* w, int n) { w->setToolTip(tips ? m.text(n) : QString()); };
    tip(m_new, 2);
    tip(m_check, 3);
    tip(m_save, 4);
    tip(m_rate, 5);
    tip(m_id, 6);
    tip(m_base, 7);

    // textEdited is not sent by setText(), so refresh() can fill both boxes without echoing into
    // the model.
    connect(m_id, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.idBox = t; });
    connect(m_rate, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.rateBox = t; });
    // Row -1 means that no row is current and is no choice. The flag stops a refill of the list
    // from being taken for a click.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0)
            run([this, row] { m_model.chooseRow(row); });
    });
    connect(m_new, &QToolButton::clicked, this, [this] { run([this] { m_model.Command_new_Click(); }); });
    connect(m_save, &QToolButton::clicked, this, [this] { run([this] { m_model.Command_Save_Click(); }); });
    connect(m_check, &QToolButton::clicked, this, [this](bool on) {
        // The new state of the button goes into the model first, because Check1_Click() takes no
        // argument and refresh() sets the button from mark.
        m_model.mark = on;
        run([this] { m_model.Check1_Click(); });
    });
    // Loading precedes the first refresh(), which shows only what the model holds at that moment.
    m_model.Form_Load();
    refresh();
}

void Adm_money_Form::refresh()
{
    m_refreshing = true;
    {
        // Clearing and refilling the list changes its current row; without the blocker each change
        // would be reported as a choice.
        QSignalBlocker block(m_list);
        m_list->clear();
        for (const MoneyModel::Row& r : m_model.rows())
            m_list->addItem(r.Id);
        // With no current row in the model, the list just refilled is left without one too.
        if (m_model.currentRow() >= 0)
            m_list->setCurrentRow(m_model.currentRow());
    }
    m_id->setText(m_model.idBox);
    m_rate->setText(m_model.rateBox);
    m_base->setText(m_model.baseCurrencyText);
    // setChecked() sends no clicked, so this does not run Check1_Click() again.
    m_check->setChecked(m_model.mark);
    m_refreshing = false;
}

void Adm_money_Form::run(const std::function<void()>& action)
{
    // An action that names no target must find this empty, or the focus would jump to the target
    // of an earlier one.
    m_model.focus.clear();
    action();
    // Redrawn before the focus is set, so the widget that gets it already shows the new values.
    refresh();
    const QString& f = m_model.focus;
    // The casts give the branches one common type, which the conditional operator needs for
    // pointers to different widgets. A name that matches none gives null, and the focus stays.
    QWidget* target = f == QLatin1String(MoneyModel::kIdBox)     ? static_cast<QWidget*>(m_id)
                      : f == QLatin1String(MoneyModel::kRateBox) ? static_cast<QWidget*>(m_rate)
                      : f == QLatin1String(MoneyModel::kMark)    ? static_cast<QWidget*>(m_check)
                      : f == QLatin1String(MoneyModel::kList)    ? static_cast<QWidget*>(m_list)
                                                                 : nullptr;
    if (target)
        target->setFocus();
}

void Adm_money_Form::closeEvent(QCloseEvent* e)
{
    // Form_Unload() runs before the base class handles the event.
    m_model.Form_Unload();
    QWidget::closeEvent(e);
}

}  // namespace vx::pricing
