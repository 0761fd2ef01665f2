/*
 * Builds the window for cutting profiles out of sticks from Qt widgets and keeps it in step with
 * an OptimaModel through a controller. Clicks and edits go down to the controller or its model,
 * and the model's changed signal comes back to refresh, which repaints the widgets from what the
 * model holds. A setter that returns false has refused the input, and the window then repaints to
 * put the old state back. m_refreshing is up while the window writes to its own widgets, so the
 * signals this causes are not taken for user input. Unloading runs once, on close or in the
 * destructor, whichever comes first.
 */
#include "shell/Optima_l_Form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractItemDelegate>
#include <QTabWidget>
#include <QColor>
#include <QPalette>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace vx::shell {

using vx::production::OptimaCutMode;

namespace optima_form {

// An empty tip is allowed and shows nothing, so callers can pass the result of the tip lambdas in
// build without a check.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(tip);
    return b;
}

// What can be typed over is green-grey, what only shows a result blue-grey.
const QColor kEditColour(182, 201, 194);
const QColor kReadOutColour(174, 181, 187);

// Works on a copy of the widget's palette and replaces the Base role alone, so the text and
// selection colours stay as they were.
void paintBase(QWidget* w, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Base, colour);
    w->setPalette(palette);
}

// The one flag decides both behaviour and colour, so a box cannot look editable and refuse typing.
QLineEdit* box(QWidget* parent, const char* name, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    paintBase(e, readOnly ? kReadOutColour : kEditColour);
    return e;
}

// Creates the cell on first use and afterwards changes only its text. The editable flag therefore
// counts only at creation: a later call with another value for the same cell has no effect on it.
void setCell(QTableWidget* grid, int row, int column, const QString& text, bool editable = true)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem(text);
        if (!editable)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        // The table owns the item from here on and deletes it when its row goes or the table is
        // destroyed.
        grid->setItem(row, column, item);
    } else if (item->text() != text) {
        item->setText(text);
    }
}

// Compares first because setText moves the cursor to the end and drops the selection. When the
// user types 12 and the model answers with the same 12, the box is left alone and the typing goes
// on undisturbed.
void setBoxText(QLineEdit* e, const QString& text)
{
    if (e->text() != text)
        e->setText(text);
}

}  // namespace optima_form

// The order matters: the controller comes first because build reads its texts, and the widgets
// must exist before the load can trigger a refresh. The model has to outlive this window, since
// unloading still reaches it through the controller.
Optima_l_Form::Optima_l_Form(vx::production::OptimaModel& model, vx::production::OptimaWindowServices services,
                             vx::production::OptimaWindowHooks hooks, bool showTooltips, QWidget* parent)
    : QWidget(parent),
      m_controller(std::make_unique<vx::production::OptimaWindowController>(model, services, std::move(hooks)))
{
    setObjectName(QStringLiteral("Optima_l_Form"));
    build(showTooltips);
    // Connected before the load, so a change announced during it is shown. The refresh after the
    // load paints the widgets even if nothing was announced.
    connect(&model, &vx::production::OptimaModel::changed, this, &Optima_l_Form::refresh);
    // Form_Load.
    m_loaded = m_controller->Fill_Optima_L_form();
    refresh();
}

// The controller is still alive here, because members are destroyed only after the destructor's
// body. After a normal close m_unloaded is set and the call does nothing.
Optima_l_Form::~Optima_l_Form()
{
    // Deleted without a close (the program's end): the settings still go.
    Form_Unload();
}

void Optima_l_Form::closeEvent(QCloseEvent* event)
{
    // A run works in this window's grids and returns into its handlers: it
    // must end (Stop) before the window goes.
    if (m_controller->model().OptimaBusy()) {
        // Ignoring the event keeps the window open; nothing has been unloaded yet, so it goes on
        // working as before.
        event->ignore();
        return;
    }
    // Saved at once: the menu loads the window afresh before this one is deleted.
    Form_Unload();
    event->accept();
}

void Optima_l_Form::Form_Unload()
{
    if (m_unloaded)
        return;
    // Set before the work below, so a second call made in the middle of unloading returns at once.
    m_unloaded = true;
    // Cut off before the controller unloads, so a change announced by the unloading no longer
    // repaints this window.
    disconnect(&m_controller->model(), nullptr, this, nullptr);
    m_controller->Form_Unload();
}

// Creates the widgets first and makes nearly all connections at the end, because the handlers use
// the member pointers. No values are filled in here; the constructor's load and refresh do that.
// The object names are plain identifiers, separate from the captions, which depend on the
// controller's texts.
void Optima_l_Form::build(bool showTooltips)
{
    using namespace optima_form;
    auto& c = *m_controller;
    // Looks up text n and falls back to the built-in English when the lookup gives an empty
    // string: t(8, "Start") shows Start if text 8 is empty. A caption is thus blank only if both
    // are.
    auto t = [&c](int n, const char* design) {
        const QString s = c.text(n);
        return s.isEmpty() ? QString::fromUtf8(design) : s;
    };
    // With an empty fallback, as in tip(21, ""), a missing text means no tip at all rather than an
    // English one.
    auto tip = [&](int n, const char* design) { return showTooltips ? t(n, design) : QString(); };
    // Without tool tips the design ones go too.
    auto design = [showTooltips](const char* text) { return showTooltips ? QString::fromUtf8(text) : QString(); };
    setWindowTitle(t(1, "Optimization"));

    // Whose pieces these are: a price of one module leaves that module's.
    m_source = new QLabel(this);
    m_source->setObjectName(QStringLiteral("PiecesSource"));
    m_source->setWordWrap(true);

    // The profiles and the mode.
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    paintBase(m_list, kReadOutColour);
    // Radio buttons exclude each other among siblings of one parent. Option1 and Option2 sit in
    // this frame and the two OptionSZ buttons in Frame2, so choosing in one pair leaves the other
    // pair alone.
    auto* frame1 = new QWidget(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    m_option1 = new QRadioButton(QStringLiteral("x 1"), frame1);
    m_option1->setObjectName(QStringLiteral("Option1"));
    m_option2 = new QRadioButton(QStringLiteral("x 2"), frame1);
    m_option2->setObjectName(QStringLiteral("Option2"));
    auto* modeRow = new QHBoxLayout(frame1);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->addWidget(m_option1);
    modeRow->addWidget(m_option2);
    m_import = toolButton(this, "Import_Command", QStringLiteral("..."), tip(28, "Import pieces from a workbook"));
    auto* left = new QVBoxLayout;
    left->addWidget(m_source);
    left->addWidget(m_list, 1);
    left->addWidget(frame1);
    left->addWidget(m_import);

    // The two grids.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* cutTab = new QWidget(m_tabs);
    // The column order is a contract: refreshPieces fills count, length, two angles and position
    // in this order, and an edit is passed to setPieceCell by its column number. Moving a column
    // means changing all of these places.
    m_pieces = new QTableWidget(0, 5, cutTab);
    m_pieces->setObjectName(QStringLiteral("List_Razkroi"));
    m_pieces->setHorizontalHeaderLabels({t(48, "Qty"), QStringLiteral("L    "), QStringLiteral("AL  "),
                                         QStringLiteral("AR  "), QStringLiteral("O/M")});
    m_ins = toolButton(cutTab, "Ins_comm", QStringLiteral("+"), design("Insert Line"));
    m_add = toolButton(cutTab, "Add_comm", QStringLiteral("++"), design("Add Line"));
    m_del = toolButton(cutTab, "Del_comm", QStringLiteral("-"), design("Delete Line"));
    m_save = toolButton(cutTab, "Save_Comm", QStringLiteral("S"), tip(21, ""));
    auto* cutButtons = new QHBoxLayout;
    for (QToolButton* b : {m_ins, m_add, m_del, m_save})
        cutButtons->addWidget(b);
    cutButtons->addStretch(1);
    auto* cutLayout = new QVBoxLayout(cutTab);
    cutLayout->addWidget(m_pieces, 1);
    cutLayout->addLayout(cutButtons);
    m_tabs->addTab(cutTab, t(5, "Cut scheme"));

    auto* sticksTab = new QWidget(m_tabs);
    // The four columns match the order code, total, count, length in refreshSticks and the column
    // numbers given to setStickCell.
    m_sticks = new QTableWidget(0, 4, sticksTab);
    m_sticks->setObjectName(QStringLiteral("Sticks_Grid"));
    m_sticks->setHorizontalHeaderLabels({t(49, "Profile"), t(50, "Count"), t(51, "Free"), QStringLiteral("L= (mm)")});
    m_sticksIns = toolButton(sticksTab, "Sticks_ins_Comm", QStringLiteral("+"), design("Insert Line"));
    m_sticksAdd = toolButton(sticksTab, "Sticks_add_Comm", QStringLiteral("++"), design("Add Line"));
    m_sticksDel = toolButton(sticksTab, "Sticks_del_Comm", QStringLiteral("-"), design("Delete Line"));
    m_sticksLoad = toolButton(sticksTab, "Sticks_load_Comm", QStringLiteral("..."), tip(20, "Load pieces from store"));
    auto* sticksButtons = new QHBoxLayout;
    for (QToolButton* b : {m_sticksIns, m_sticksAdd, m_sticksDel, m_sticksLoad})
        sticksButtons->addWidget(b);
    sticksButtons->addStretch(1);
    auto* sticksLayout = new QVBoxLayout(sticksTab);
    sticksLayout->addWidget(m_sticks, 1);
    sticksLayout->addLayout(sticksButtons);
    m_tabs->addTab(sticksTab, t(6, "Offcuts"));
    // Settings that both grids share.
    for (QTableWidget* g : {m_pieces, m_sticks}) {
        g->verticalHeader()->hide();
        paintBase(g, kEditColour);
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        // A press on a cell opens its editor at once, its text chosen, as
        // the grids have always done: a single click is enough to type over it.
        connect(g, &QAbstractItemView::pressed, g, [g](const QModelIndex& index) {
            if (QTableWidgetItem* item = g->item(index.row(), index.column()))
                g->editItem(item);
        });
    }

    // The settings, the run and its read-outs.
    auto* frame2 = new QGroupBox(t(60, "Rods"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    m_len = box(frame2, "Len_Text");
    m_len->setToolTip(tip(31, ""));
    m_minStick = box(frame2, "Min_stick_Text");
    m_minStick->setToolTip(tip(22, ""));
    m_optionSZ1 = new QRadioButton(frame2);
    m_optionSZ1->setObjectName(QStringLiteral("OptionSZ1"));
    // It has no caption: its tip is all that says what it chooses.
    if (showTooltips)
        m_optionSZ1->setToolTip(c.ownText(9));
    m_optionSZ2 = new QRadioButton(t(59, "Use Store"), frame2);
    m_optionSZ2->setObjectName(QStringLiteral("OptionSZ2"));
    auto* rods = new QGridLayout(frame2);
    rods->addWidget(new QLabel(t(16, "Stick length"), frame2), 0, 0);
    rods->addWidget(m_len, 0, 1);
    rods->addWidget(new QLabel(QStringLiteral("mm"), frame2), 0, 2);
    rods->addWidget(new QLabel(t(10, "Min piece"), frame2), 1, 0);
    rods->addWidget(m_minStick, 1, 1);
    rods->addWidget(new QLabel(QStringLiteral("mm"), frame2), 1, 2);
    rods->addWidget(m_optionSZ1, 2, 0);
    rods->addWidget(m_optionSZ2, 2, 1, 1, 2);

    m_cut = box(this, "Cut_Text");
    m_cut->setToolTip(tip(30, ""));
    m_useOffcuts = new QCheckBox(t(4, "Use Offcuts"), this);
    m_useOffcuts->setObjectName(QStringLiteral("Sklad_Sticks_Check"));
    auto button = [this](const char* name, const QString& caption, const QString& toolTip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(toolTip);
        return b;
    };
    m_start = button("Start", t(8, "Start"), tip(29, "Start optimization"));
    m_stop = button("Stop_Command", t(2, "Stop"), tip(17, "Stop optimization"));
    m_show = button("Print1Btn", t(7, "Show"), tip(27, "Print optimization result"));
    m_store = button("GenScladDoc", t(3, "Store"), tip(18, "Generate Store documents"));
    m_savePlan = button("SaveOptInList", t(55, "Save"), tip(56, ""));

    auto* right = new QGridLayout;
    // r is the next free row, and only the last widget placed in a row advances it. Frame2 takes
    // row 0, the blade width row 1, the check box row 2, the five buttons rows 3 to 7 and the
    // read-outs rows 8 to 12, which leaves row 13 for the stretch.
    int r = 0;
    right->addWidget(frame2, r++, 0, 1, 3);
    right->addWidget(new QLabel(t(15, "Blade width"), this), r, 0);
    right->addWidget(m_cut, r, 1);
    right->addWidget(new QLabel(QStringLiteral("mm"), this), r++, 2);
    right->addWidget(m_useOffcuts, r++, 0, 1, 3);
    for (QPushButton* b : {m_start, m_stop, m_show, m_store, m_savePlan})
        right->addWidget(b, r++, 0, 1, 3);
    // Each entry pairs a box's name with the text numbers of its label and its tip. The position
    // counts as well: entry i becomes m_text[i], which refresh fills with the controller's total
    // of the same index.
    const struct {
        const char* name;
        int label, tip;
        const char* design;
    } readOuts[] = {{"Text1", 14, 26, "Parts"},
                    {"Text2", 13, 25, "Real Sticks"},
                    {"Text3", 12, 24, "Opt. Sticks"},
                    {"Text4", 11, 23, "Scrap"},
                    {"Text5", 9, 19, "Pieces"}};
    for (int i = 0; i < 5; ++i) {
        m_text[i] = box(this, readOuts[i].name, true);
        m_text[i]->setToolTip(tip(readOuts[i].tip, ""));
        right->addWidget(new QLabel(t(readOuts[i].label, readOuts[i].design), this), r, 0);
        right->addWidget(m_text[i], r++, 1, 1, 2);
    }
    // The empty row below the last read-out takes the spare height, so the rows above stay
    // together at the top.
    right->setRowStretch(r, 1);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    // The stretch factors 1, 3 and 1 give the grids about three fifths of the width, as far as the
    // minimum sizes allow.
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(m_tabs, 3);
    top->addLayout(right, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(m_progress);

    // Clicks go to the controller; the model's changes come back through refresh.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_controller->List1_Click(m_list->row(item));
    });
    // A tick arrives here as a change of the item, apart from the click handled above. If the
    // model refuses it, refresh sets the box back to the model's state.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_refreshing && !m_controller->model().setTicked(m_list->row(item), item->checkState() == Qt::Checked))
            refresh();
    });
    // Makes the handler for one mode button. A switch toggles both buttons, one off and one on,
    // and only the one going on acts, so the controller gets one setMode for each switch.
    auto mode = [this](OptimaCutMode m) {
        return [this, m](bool on) {
            if (!m_refreshing && on && !m_controller->setMode(m))
                refresh();
        };
    };
    connect(m_option1, &QRadioButton::toggled, this, mode(OptimaCutMode::Single));
    connect(m_option2, &QRadioButton::toggled, this, mode(OptimaCutMode::Paired));
    // One connection serves the pair: choosing OptionSZ1 switches this button off, which arrives
    // here as false.
    connect(m_optionSZ2, &QRadioButton::toggled, this, [this](bool on) {
        if (!m_refreshing && !m_controller->model().setUseStore(on))
            refresh();
    });
    connect(m_useOffcuts, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing && !m_controller->model().setUseOffcuts(on))
            refresh();
    });
    // textEdited fires for the user's typing but not for setText, so these three need no
    // m_refreshing check when refresh writes the boxes.
    connect(m_cut, &QLineEdit::textEdited, this, [this](const QString& s) { m_controller->model().setCut_Text(s); });
    connect(m_len, &QLineEdit::textEdited, this, [this](const QString& s) { m_controller->model().setLen_Text(s); });
    connect(m_minStick, &QLineEdit::textEdited, this,
            [this](const QString& s) { m_controller->model().setMin_stick_Text(s); });
    // itemChanged also fires when the program sets a cell's text, so without the check filling the
    // grid would send each value back to the controller as an edit.
    connect(m_pieces, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_refreshing)
            return;
        if (!m_controller->setPieceCell(item->row(), item->column(), item->text()))
            refreshPieces();  // an emptied cell keeps its text
    });
    connect(m_sticks, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_refreshing)
            return;
        if (!m_controller->setStickCell(item->row(), item->column(), item->text()))
            refreshSticks();
    });
    // What a cell editor still holds is taken before a command reads or
    // changes the grids, also when the press left the keyboard in the cell.
    auto takeEditors = [this] {
        // indexWidget gives the open editor of the current cell, or null if none is open, in which
        // case that grid is skipped.
        for (QTableWidget* g : {m_pieces, m_sticks})
            if (QWidget* editor = g->indexWidget(g->currentIndex())) {
                // Committing writes the editor's text into the item, which fires itemChanged and
                // so reaches the controller. It must come before closing, because closing alone
                // would drop the text.
                emit g->itemDelegate()->commitData(editor);
                emit g->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
    };
    // The line commands, Save and Load end with the keyboard in the blade
    // width, its text chosen: what the user types next replaces it.
    auto thenBladeWidth = [this, takeEditors](std::function<void()> command) {
        // Captures by value, since command and takeEditors are locals of build and are gone by the
        // time a button is clicked.
        return [this, takeEditors, command] {
            takeEditors();
            command();
            m_cut->setFocus(Qt::OtherFocusReason);
            m_cut->selectAll();
        };
    };
    // The row is read at the click, after the open editor was taken. It is -1 when the grid has no
    // current cell, and the controller is given that value as it is.
    connect(m_ins, &QToolButton::clicked, this,
            thenBladeWidth([this] { m_controller->Ins_comm_Click(m_pieces->currentRow()); }));
    connect(m_add, &QToolButton::clicked, this, thenBladeWidth([this] { m_controller->Add_comm_Click(); }));
    connect(m_del, &QToolButton::clicked, this,
            thenBladeWidth([this] { m_controller->Del_comm_Click(m_pieces->currentRow()); }));
    connect(m_save, &QToolButton::clicked, this, thenBladeWidth([this] { m_controller->Save_Comm_Click(); }));
    connect(m_sticksIns, &QToolButton::clicked, this,
            thenBladeWidth([this] { m_controller->Sticks_ins_Comm_Click(m_sticks->currentRow()); }));
    connect(m_sticksAdd, &QToolButton::clicked, this, thenBladeWidth([this] { m_controller->Sticks_add_Comm_Click(); }));
    connect(m_sticksDel, &QToolButton::clicked, this,
            thenBladeWidth([this] { m_controller->Sticks_del_Comm_Click(m_sticks->currentRow()); }));
    connect(m_sticksLoad, &QToolButton::clicked, this, [this] {
        // Load asks for the store's figures: a count still being typed in
        // the grid is dropped, not taken into the reloaded rows.
        if (QTableWidgetItem* item = m_sticks->currentItem())
            m_sticks->closePersistentEditor(item);
        m_controller->Sticks_load_Comm_Click();
        m_cut->setFocus(Qt::OtherFocusReason);
        m_cut->selectAll();
    });
    connect(m_import, &QToolButton::clicked, this, [this] { m_controller->Import_Command_Click(); });
    // The open cell is committed first so that the run works with what the user sees. The refresh
    // afterwards shows the end state even if the last change was not announced.
    connect(m_start, &QPushButton::clicked, this, [this, takeEditors] {
        takeEditors();
        m_controller->Start_Click();
        refresh();
    });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_controller->Stop_Command_Click(); });
    connect(m_show, &QPushButton::clicked, this, [this] { m_controller->Print1Btn_Click(); });
    connect(m_store, &QPushButton::clicked, this, [this] { m_controller->GenScladDoc_Click(); });
    connect(m_savePlan, &QPushButton::clicked, this, [this] { m_controller->SaveOptInList_Click(); });
}

void Optima_l_Form::refreshPieces()
{
    // The old value is put back rather than false, because refresh calls this with the flag
    // already up. Clearing it here would let the rest of that refresh be taken for user input.
    const bool was = m_refreshing;
    m_refreshing = true;
    const auto& lines = m_controller->model().pieceLines;
    // Extra rows go together with their items and new rows start without any, which is why setCell
    // creates items on demand. Rows that stay keep their items, and so the current cell.
    m_pieces->setRowCount(int(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i) {
        const auto& l = lines[size_t(i)];
        const QString cells[] = {l.count, l.length, l.angle1, l.angle2, l.position};
        for (int col = 0; col < 5; ++col)
            optima_form::setCell(m_pieces, i, col, cells[col]);
    }
    m_refreshing = was;
}

// Works like refreshPieces, over the rows of Sticks_Grid.
void Optima_l_Form::refreshSticks()
{
    const bool was = m_refreshing;
    m_refreshing = true;
    const auto& rows = m_controller->model().Sticks_Grid;
    m_sticks->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const auto& s = rows[size_t(i)];
        const QString cells[] = {s.code, s.total, s.count, s.length};
        // Column 2, the one that shows s.count under the Free heading, is a result and is created
        // read-only; the other three can be typed over.
        for (int col = 0; col < 4; ++col)
            optima_form::setCell(m_sticks, i, col, cells[col], col != 2);
    }
    m_refreshing = was;
}

// Copies the whole state of the model into the widgets, changing texts and ticks only where they
// differ. It may be called at any moment: a call that arrives while one is under way returns at
// once.
void Optima_l_Form::refresh()
{
    using namespace optima_form;
    if (m_refreshing)
        return;
    m_refreshing = true;
    auto& model = m_controller->model();

    const QString source = m_controller->ownText(14) + QLatin1Char(' ') + m_controller->piecesSource();
    if (m_source->text() != source)
        m_source->setText(source);
    // The list is rebuilt only if the number or the codes of the profiles changed, because clear
    // also drops the selection. With A and B listed, ticking B leaves the codes equal, so only its
    // check state is updated further down.
    bool sameList = m_list->count() == model.profiles.size();
    for (int i = 0; sameList && i < m_list->count(); ++i)
        sameList = m_list->item(i)->text() == model.profiles[i].code;
    if (!sameList) {
        m_list->clear();
        for (const auto& e : model.profiles) {
            auto* item = new QListWidgetItem(e.code, m_list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The tick box shows only once the item holds a state.
            item->setCheckState(e.ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
    // The rows and model.profiles have the same length and order here, either found equal or just
    // rebuilt, so one index serves both.
    for (int i = 0; i < m_list->count(); ++i) {
        const Qt::CheckState state = model.profiles[i].ticked ? Qt::Checked : Qt::Unchecked;
        if (m_list->item(i)->checkState() != state)
            m_list->item(i)->setCheckState(state);
    }
    // Qt ignores setChecked(false) on the checked button of an exclusive pair. Going from single
    // to paired, the first line therefore does nothing, and the second checks Option2, which
    // unchecks Option1.
    m_option1->setChecked(model.mode() == OptimaCutMode::Single);
    m_option2->setChecked(model.mode() == OptimaCutMode::Paired);
    m_optionSZ1->setChecked(!model.useStore());
    m_optionSZ2->setChecked(model.useStore());
    m_useOffcuts->setChecked(model.useOffcuts());
    setBoxText(m_cut, model.Cut_Text());
    setBoxText(m_len, model.Len_Text());
    setBoxText(m_minStick, model.Min_stick_Text());
    refreshPieces();
    refreshSticks();

    const auto totals = m_controller->totalsTexts();
    const QString texts[] = {totals.Text1, totals.Text2, totals.Text3, totals.Text4, totals.Text5};
    for (int i = 0; i < 5; ++i)
        setBoxText(m_text[i], texts[i]);
    // QProgressBar ignores a value outside its range of 0 to 100 and keeps the one it showed
    // before.
    m_progress->setValue(totals.progressPercent);

    // While a run lasts only Stop answers.
    const bool inputs = model.inputsEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_list, m_pieces, m_sticks, m_ins, m_add, m_del, m_save, m_sticksIns, m_sticksAdd, m_sticksDel,
             m_sticksLoad, m_import, m_option1, m_option2, m_optionSZ1, m_optionSZ2, m_cut, m_useOffcuts, m_start})
        w->setEnabled(inputs);
    // The typed stick length and minimum piece are open only while the store is not in use: with
    // inputs enabled and useStore true, both boxes are greyed.
    m_len->setEnabled(inputs && !model.useStore());
    m_minStick->setEnabled(inputs && !model.useStore());
    m_stop->setEnabled(model.stopEnabled());
    // These three need both conditions: the model must have enabled the plan's buttons, and no run
    // may be holding the inputs.
    for (QPushButton* b : {m_show, m_store, m_savePlan})
        b->setEnabled(inputs && model.planButtonsEnabled);
    // Lowered only after the last widget is written, since each setter above may fire a signal
    // that the handlers have to ignore.
    m_refreshing = false;
}

}  // namespace vx::shell
