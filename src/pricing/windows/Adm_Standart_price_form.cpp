/*
 * Builds the price scheme window and keeps it in step with its PriceSchemeModel. Typing goes
 * straight into the model's boxes, while the list, the buttons and the profit options go through
 * run(), which calls the model, redraws the whole window from it and then places the focus.
 * Widgets are found by object name: the same strings key m_boxes, the model's boxes and the
 * lookups in SetFormLanguage(). The constructor therefore builds the widgets first, then sets the
 * language, then loads the model and shows it.
 */
#include "pricing/windows/Adm_Standart_price_form.h"

#include "common/program_state.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/stored_text.h"
#include "platform/ui/window_fit.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx::pricing {

namespace {

// Design captions of the tabs, the option names and the legend grids, by tab.
const char* const kTabDesign[] = {"Construction", "Hardware", "Glazing", "Mosquito net", "Blinds", "Sill"};
// Numbers of the model's texts for the tab captions, in tab order. This and the arrays around it
// are read with the same index, so a change to the order of the tabs must be made in each of them
// and agree with PriceSchemeModel::kTabs.
const int kTabText[] = {15, 21, 22, 23, 17, 34};
// Numbers in the object names of the radio buttons: tab 0 gets Option1 for the formula and Option2
// for the percentage. The last tab breaks the pattern, with Option14 for the formula and Option13
// for the percentage.
const int kFormulaOption[] = {1, 3, 5, 7, 9, 14};
const int kPercentOption[] = {2, 4, 6, 8, 10, 13};
const char* const kLegendName[] = {"GridCoInfo", "GridHW", "GridGZ", "GridMos", "GridBL", "GridSill"};
// Only the pixel width of these strings in the form's font counts; it becomes the width of the
// legend's second column.
const char* const kLegendWidth[] = {"wwwwwww", "wwwww", "wwwww", "wwwwww", "wwwwww", "wwwwww"};

// The parent owns the button and also supplies the style the icon comes from.
QToolButton* imageButton(QWidget* parent, const char* name, QStyle::StandardPixmap pixmap)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(parent->style()->standardIcon(pixmap));
    b->setIconSize(QSize(24, 24));
    return b;
}

}  // namespace

// The order of the steps matters. The tab widget must exist before buildTab() fills it,
// SetFormLanguage() looks up widgets that have to be there already, and refresh() comes last so
// that it shows what Form_Load() put into the model.
Adm_Standart_price_form::Adm_Standart_price_form(PricingWindowServices services, QWidget* parent)
    : QWidget(parent), m_model(std::move(services))
{
    setObjectName(QStringLiteral("Adm_Standart_price_form"));
    setWindowTitle(QStringLiteral("Price Scheme"));
    // The state may be null; the form then keeps the font it has and shows no tooltips.
    const vx::common::ProgramState* st = m_model.services().state;
    if (st && !st->FontName.isEmpty()) {
        // Set before the children are made and before SetFormLanguage() measures text, so the
        // column widths fit the font really used.
        QFont f = font();
        f.setFamily(st->FontName);
        setFont(f);
    }

    m_list = new QTableWidget(0, 1, this);
    m_list->setObjectName(QStringLiteral("DBGrid1"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("Formula_name")});
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumWidth(180);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Formula_name_Text"));
    m_name->setMaxLength(50);
    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("Formula_comment_text"));
    m_comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_comment->setMaximumHeight(60);
    // Kept with the row, never shown.
    m_formula = new QLineEdit(this);
    m_formula->setObjectName(QStringLiteral("Formula_text"));
    m_formula->hide();
    m_access = new QComboBox(this);
    m_access->setObjectName(QStringLiteral("cOffer_AdditionalAccessories"));
    m_access->addItems({QStringLiteral("with additional accessories"), QStringLiteral("without additional accessories")});

    auto* nameLabel = new QLabel(QStringLiteral("Name"), this);
    nameLabel->setObjectName(QStringLiteral("Label_Name"));
    auto* commentLabel = new QLabel(QStringLiteral("Comment"), this);
    commentLabel->setObjectName(QStringLiteral("Label_Comment"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    for (int tab = 0; tab < 6; ++tab)
        buildTab(tab);

    m_new = imageButton(this, "Command_new", QStyle::SP_FileIcon);
    m_save = imageButton(this, "Command_Save", QStyle::SP_DialogSaveButton);
    m_check = imageButton(this, "Check1", QStyle::SP_TrashIcon);
    // Checkable, so that the button itself shows whether the delete mark is on.
    m_check->setCheckable(true);
    m_loadFromOffer = imageButton(this, "CommandLoadFromOffer", QStyle::SP_ArrowDown);
    m_apply = imageButton(this, "Command1", QStyle::SP_DialogApplyButton);

    auto* head = new QGridLayout;
    head->addWidget(nameLabel, 0, 0);
    head->addWidget(m_name, 0, 1);
    head->addWidget(m_access, 0, 2);
    head->addWidget(commentLabel, 1, 0, Qt::AlignTop);
    head->addWidget(m_comment, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QToolButton* b : {m_new, m_save, m_check, m_loadFromOffer, m_apply})
        buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addLayout(head);
    right->addWidget(m_tabs, 1);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addWidget(m_list);
    top->addLayout(right, 1);

    // The row is -1 when the table has no current cell, and that is not a choice of the user. The
    // flag keeps a redraw from calling showRow() for a row the model has just chosen itself.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0)
            run([this, row] { m_model.showRow(row); });
    });
    // The page the user turns to is the model's, so that a refresh keeps it in front.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!m_refreshing && tab >= 0)
            m_model.currentTab = tab;
    });
    // textEdited is emitted for typing but not for setText(), so refresh() can fill the box
    // without writing back to the model. The boxes made in buildTab() rely on the same.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.nameBox = t; });
    // Unlike textEdited, textChanged also comes when the program sets the text, hence the check of
    // the flag.
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            m_model.commentBox = vx::ui::plainText(m_comment);
    });
    // activated is sent for a choice by the user, even when the same entry is picked again. The
    // index itself is what the model stores: 0 is with accessories, 1 without.
    connect(m_access, &QComboBox::activated, this, [this](int i) { m_model.additionalAccess = int16_t(i); });
    connect(m_new, &QToolButton::clicked, this, [this] { run([this] { m_model.Command_new_Click(); }); });
    connect(m_save, &QToolButton::clicked, this, [this] { run([this] { m_model.Command_Save_Click(); }); });
    connect(m_check, &QToolButton::clicked, this, [this](bool on) {
        // clicked passes the new state of the button. It must be in the model before
        // Check1_Click() runs, and before the refresh that sets the button from deleteMark.
        m_model.deleteMark = on;
        run([this] { m_model.Check1_Click(); });
    });
    connect(m_apply, &QToolButton::clicked, this, [this] { run([this] { m_model.Command1_Click(); }); });
    connect(m_loadFromOffer, &QToolButton::clicked, this,
            [this] { run([this] { m_model.CommandLoadFromOffer_Click(); }); });

    SetFormLanguage();
    m_model.Form_Load();
    refresh();
}

// Builds one page: the legend at the left, the formula boxes at the right. The category prefix
// plus a fixed ending names each box, and that name is its key in m_boxes and in the model.
// refresh() and SetFormLanguage() put the same names together again, so an ending changed here
// must be changed there too.
void Adm_Standart_price_form::buildTab(int tab)
{
    auto* page = new QWidget(m_tabs);
    auto* legend = new QTableWidget(0, 2, page);
    legend->setObjectName(QString::fromLatin1(kLegendName[tab]));
    legend->horizontalHeader()->hide();
    legend->verticalHeader()->hide();
    legend->setEditTriggers(QAbstractItemView::NoEditTriggers);
    legend->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    legend->setMinimumWidth(260);
    m_legend[size_t(tab)] = legend;
    // Every legend copies the cell double-clicked, for pasting into a formula.
    connect(legend, &QTableWidget::cellDoubleClicked, this, [legend](int row, int col) {
        // Cells without an item, such as those in rows the legend does not fill, leave the
        // clipboard as it was.
        if (QTableWidgetItem* item = legend->item(row, col))
            if (QClipboard* c = QApplication::clipboard())
                c->setText(item->text());
    });

    const QString prefix = categoryPrefix(PriceSchemeModel::kTabs[size_t(tab)]);
    auto* frame = new QGroupBox(QStringLiteral("Formula"), page);
    frame->setObjectName(QStringLiteral("Frame_") + prefix);
    auto* grid = new QGridLayout(frame);
    grid->setColumnStretch(1, 1);
    // Creates a box, registers it under its name and connects it to the model's entry of the same
    // key. The key is captured by value because the connection outlives this call; the pointer to
    // the box is not needed in the handler.
    auto addBox = [&](const char* item, int row, int col) {
        auto* e = new QLineEdit(frame);
        e->setObjectName(prefix + QLatin1String(item));
        const QString key = e->objectName();
        m_boxes.insert(key, e);
        connect(e, &QLineEdit::textEdited, this, [this, key](const QString& t) { m_model.boxes[key] = t; });
        grid->addWidget(e, row, col);
        return e;
    };
    const char* const captions[] = {"Materials:", "labor cost:", "Montage"};
    const char* const items[] = {"Mat", "Labour", "Mont"};
    // Caption and box share a row: i = 1 puts the labour caption at (1, 0) and its box, named
    // prefix + "Labour", at (1, 1).
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(captions[i]), frame);
        l->setObjectName(QStringLiteral("Label_") + prefix + QLatin1String(items[i]));
        grid->addWidget(l, i, 0);
        addBox(items[i], i, 1);
    }
    auto* profit = new QGroupBox(QStringLiteral("Profit"), frame);
    profit->setObjectName(QStringLiteral("Profit_") + prefix);
    auto* pg = new QGridLayout(profit);
    // Both options have the profit group as parent, and radio buttons with one parent exclude each
    // other. The choice on one tab therefore does not touch the other tabs.
    auto* formulaOption = new QRadioButton(QStringLiteral("Formula"), profit);
    formulaOption->setObjectName(QStringLiteral("Option%1").arg(kFormulaOption[tab]));
    auto* percentOption = new QRadioButton(QStringLiteral("Percentage"), profit);
    percentOption->setObjectName(QStringLiteral("Option%1").arg(kPercentOption[tab]));
    m_formulaOption[size_t(tab)] = formulaOption;
    m_percentOption[size_t(tab)] = percentOption;
    auto* formulaBox = new QLineEdit(profit);
    formulaBox->setObjectName(prefix + QStringLiteral("ProfitFormula"));
    auto* percentBox = new QLineEdit(profit);
    percentBox->setObjectName(prefix + QStringLiteral("Profit"));
    // These two are children of the profit group and sit in its layout, so addBox() does not fit
    // them, but they need the same registration and connection.
    for (QLineEdit* e : {formulaBox, percentBox}) {
        const QString key = e->objectName();
        m_boxes.insert(key, e);
        connect(e, &QLineEdit::textEdited, this, [this, key](const QString& t) { m_model.boxes[key] = t; });
    }
    pg->addWidget(formulaOption, 0, 0);
    pg->addWidget(formulaBox, 0, 1);
    pg->addWidget(percentOption, 1, 0);
    pg->addWidget(percentBox, 1, 1);
    pg->addWidget(new QLabel(QStringLiteral("%"), profit), 1, 2);
    grid->addWidget(profit, 3, 0, 1, 3);
    auto* taxLabel = new QLabel(QStringLiteral("Tax"), frame);
    taxLabel->setObjectName(QStringLiteral("Label_") + prefix + QStringLiteral("Tax"));
    grid->addWidget(taxLabel, 4, 0);
    addBox("Tax", 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), frame), 4, 2);
    // clicked rather than toggled: refresh() sets the options with setChecked(), which sends no
    // clicked and so cannot start another run().
    connect(formulaOption, &QRadioButton::clicked, this,
            [this, tab] { run([this, tab] { m_model.chooseProfitFormula(tab, true); }); });
    connect(percentOption, &QRadioButton::clicked, this,
            [this, tab] { run([this, tab] { m_model.chooseProfitFormula(tab, false); }); });

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(legend, 1);
    layout->addWidget(frame, 1);
    // Pages are added in the order of the calls, so the page's index equals tab. The model's
    // currentTab and the caption code depend on that.
    m_tabs->addTab(page, QString::fromLatin1(kTabDesign[tab]));
}

// Puts the model's texts over the design captions. An empty text leaves the caption from the
// constructor standing, so a language without some entry still gives a readable window.
void Adm_Standart_price_form::SetFormLanguage()
{
    PriceSchemeModel& m = m_model;
    // A widget that was not found is passed over like an empty text. Types other than labels and
    // group boxes are left alone; the radio buttons are handled separately below.
    auto set = [](QWidget* w, const QString& t) {
        if (!w || t.isEmpty())
            return;
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(t);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(t);
    };
    if (!m.text(1).isEmpty())
        setWindowTitle(m.text(1));
    set(findChild<QLabel*>(QStringLiteral("Label_Name")), m.text(3));
    set(findChild<QLabel*>(QStringLiteral("Label_Comment")), m.text(4));
    const QFontMetrics fm(font());
    for (int tab = 0; tab < 6; ++tab) {
        QTableWidget* g = m_legend[size_t(tab)];
        const auto rows = m.legend(tab);
        // The number of rows is fixed for each tab and not taken from the legend, so a shorter
        // legend leaves empty rows at the end.
        g->setRowCount(tab == 0 ? 23 : 10);
        for (int r = 0; r < rows.size(); ++r) {
            g->setItem(r, 0, new QTableWidgetItem(rows.at(r).first));
            g->setItem(r, 1, new QTableWidgetItem(rows.at(r).second));
        }
        // The first column gets what the second leaves of the grid's minimum width, less a margin
        // and the width of "ww", but at least 60 pixels. If c1 is 60, the margin 7 and "ww" 18, it
        // gets 260 - 60 - 7 - 18 = 175. The minimum width is used because the window has not been
        // laid out yet.
        const int c1 = fm.horizontalAdvance(QString::fromLatin1(kLegendWidth[tab]));
        g->setColumnWidth(1, c1);
        g->setColumnWidth(0, qMax(60, g->minimumWidth() - c1 - vx::ui::twipsToPixels(100)
                                          - fm.horizontalAdvance(QStringLiteral("ww"))));
        // Comes after the items and the computed widths are set, since it works from both.
        vx::ui::widenColumnsToTexts(g);
        if (!m.text(kTabText[tab]).isEmpty())
            m_tabs->setTabText(tab, m.text(kTabText[tab]) + QStringLiteral("  "));
        const QString p = categoryPrefix(PriceSchemeModel::kTabs[size_t(tab)]);
        set(findChild<QGroupBox*>(QStringLiteral("Frame_") + p), m.text(2));
        set(findChild<QLabel*>(QStringLiteral("Label_") + p + QStringLiteral("Mat")), m.text(16));
        set(findChild<QLabel*>(QStringLiteral("Label_") + p + QStringLiteral("Labour")), m.text(18));
        set(findChild<QLabel*>(QStringLiteral("Label_") + p + QStringLiteral("Mont")), m.text(14));
        set(findChild<QGroupBox*>(QStringLiteral("Profit_") + p), m.text(19));
        // Text 2 serves twice: as the title of the frame and as the caption of the formula option.
        if (!m.text(2).isEmpty())
            m_formulaOption[size_t(tab)]->setText(m.text(2));
        if (!m.text(45).isEmpty())
            m_percentOption[size_t(tab)]->setText(m.text(45));
        set(findChild<QLabel*>(QStringLiteral("Label_") + p + QStringLiteral("Tax")), m.text(20));
    }
    if (!m.text(38).isEmpty())
        m_access->setItemText(0, m.text(38));
    if (!m.text(39).isEmpty())
        m_access->setItemText(1, m.text(39));
    // With tooltips off or no program state, tip() sets an empty string, which means no tooltip.
    const bool tips = m.services().state && m.services().state->ShowTooltips;
    auto tip = [&](QWidget* w, int n) { w->setToolTip(tips ? m.text(n) : QString()); };
    tip(m_new, 11);
    tip(m_save, 7);
    tip(m_check, 8);
    tip(m_loadFromOffer, 26);
    tip(m_apply, 27);
    tip(m_comment, 5);
    tip(m_name, 6);
    tip(m_formula, 9);
    tip(m_list, 10);
}

// Rewrites the widgets from the model. Whatever the user changed has to be in the model by then,
// or it is overwritten; run() and the edit handlers see to that.
void Adm_Standart_price_form::refresh()
{
    // Holds back the handlers of the comment box and the tabs, whose signals are not blocked
    // below. It must stay set until the last widget is written.
    m_refreshing = true;
    const PriceSchemeModel& m = m_model;
    {
        // Changing the row count or the current cell would report a new current row; the blocker
        // ends with this scope, so clicks count again afterwards.
        QSignalBlocker block(m_list);
        m_list->setRowCount(int(m.rows().size()));
        for (int i = 0; i < m.rows().size(); ++i)
            m_list->setItem(i, 0, new QTableWidgetItem(m.rows().at(i).name));
        if (m.currentRow() >= 0)
            m_list->setCurrentCell(m.currentRow(), 0);
    }
    m_name->setText(m.nameBox);
    m_formula->setText(m.formulaBox);
    vx::ui::showPlain(m_comment, m.commentBox);
    // A key the model has no entry for gives an empty string, so the box is cleared and does not
    // keep its old text.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setText(m.boxes.value(it.key()));
    for (int tab = 0; tab < 6; ++tab) {
        const bool formula = m.profitFormulaChosen[size_t(tab)];
        const QString p = categoryPrefix(PriceSchemeModel::kTabs[size_t(tab)]);
        // Qt ignores unchecking the checked button of an exclusive pair, but checking one unchecks
        // the other. With formula false the first call may do nothing, and the second then moves
        // the mark, so both calls are needed.
        m_formulaOption[size_t(tab)]->setChecked(formula);
        m_percentOption[size_t(tab)]->setChecked(!formula);
        // Only the box of the chosen kind can be edited. The result of the lookup is used without
        // a test, so buildTab() must have registered both names for each tab.
        m_boxes.value(p + QStringLiteral("ProfitFormula"))->setEnabled(formula);
        m_boxes.value(p + QStringLiteral("Profit"))->setEnabled(!formula);
    }
    {
        QSignalBlocker block(m_access);
        m_access->setCurrentIndex(m.additionalAccess);
    }
    m_check->setChecked(m.deleteMark);
    m_tabs->setCurrentIndex(m.currentTab);
    m_refreshing = false;
}

// The model names its target by a string: the name box, the list, or the key of a box in m_boxes.
// An empty or unknown name finds nothing and the focus stays where it is.
void Adm_Standart_price_form::applyFocus()
{
    QWidget* target = nullptr;
    if (m_model.focus == QLatin1String(PriceSchemeModel::kNameBox))
        target = m_name;
    else if (m_model.focus == QLatin1String(PriceSchemeModel::kList))
        target = m_list;
    else
        target = m_boxes.value(m_model.focus);
    if (!target)
        return;
    target->setFocus();
    // Selecting the text lets the user type over the value at once; it applies to line edits only,
    // not to the list.
    if (auto* e = qobject_cast<QLineEdit*>(target); e && m_model.selectFocusText)
        e->selectAll();
}

void Adm_Standart_price_form::run(const std::function<void()>& action)
{
    // The comment box reports every keystroke; the other boxes are current.
    m_model.commentBox = vx::ui::plainText(m_comment);
    // Cleared before the action, so that a target left by an earlier action does not pull the
    // focus again.
    m_model.focus.clear();
    m_model.selectFocusText = false;
    action();
    // The redraw comes before the focus: it brings the model's tab to the front and enables the
    // right boxes, and a disabled box or one on a hidden page cannot take the focus. It would also
    // undo the selection of text if it came later.
    refresh();
    applyFocus();
}

void Adm_Standart_price_form::closeEvent(QCloseEvent* e)
{
    // The model is told first, then the base class handles the event.
    m_model.Form_Unload();
    QWidget::closeEvent(e);
}

}  // namespace vx::pricing
