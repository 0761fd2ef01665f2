/*
 * Copies an offer under a new number, with a grid where old values and colours can be given
 * replacements. Form_Load() fills the model and then draws the texts, tree and grid from it; user
 * input flows back through take() for the text fields and writeCell() for the grid. Grid cells are
 * edited by widgets laid over them, and m_row remembers which row the open one belongs to. Tree
 * rows and grid rows are matched to the model's nodes and grid by index, so a change in the
 * model's order needs a redraw before the next click.
 */
#include "offers/windows/FormSaveOfferAs.h"

#include "drawing/drawing_catalogue.h"
#include "platform/ui/stored_text.h"
#include "platform/ui/window_fit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vx::offers {

namespace {
const QColor kHeaderBack(154, 162, 169);
const QColor kGroupBack(174, 181, 187);
}  // namespace

// Only builds and connects the widgets. The model is not loaded here, so the tree and grid stay
// empty until Form_Load() is called.
FormSaveOfferAs::FormSaveOfferAs(OfferBuildHost& host, SaveOfferAsServices services, QWidget* parent)
    : QWidget(parent), m_model(host, std::move(services))
{
    setObjectName(QStringLiteral("FormSaveOfferAs"));
    setWindowTitle(QStringLiteral("Save offer as"));
    auto* v = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setToolTip(QStringLiteral("Select Modul"));
    v->addWidget(m_tree, 3);
    auto* frame = m_frame = new QGroupBox(QStringLiteral("Save offer as"), this);
    auto* g = new QGridLayout(frame);
    m_label1 = new QLabel(QStringLiteral("ID"), frame);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label2 = new QLabel(QStringLiteral("Name"), frame);
    m_label5 = new QLabel(QStringLiteral("Comment"), frame);
    m_id = new QLineEdit(frame);
    m_id->setObjectName(QStringLiteral("TextNewID"));
    m_id->setToolTip(QStringLiteral("Offer"));
    m_name = new QLineEdit(frame);
    m_name->setObjectName(QStringLiteral("TextNewName"));
    m_name->setToolTip(QStringLiteral("Offer"));
    m_comment = new QPlainTextEdit(frame);
    m_comment->setObjectName(QStringLiteral("TextNewComment"));
    m_comment->setToolTip(QStringLiteral("Comment to selected object"));
    m_comment->setMaximumHeight(60);
    g->addWidget(m_label1, 0, 0);
    g->addWidget(m_id, 0, 1);
    g->addWidget(m_label2, 1, 0);
    g->addWidget(m_name, 1, 1);
    g->addWidget(m_label5, 2, 0);
    g->addWidget(m_comment, 2, 1);
    v->addWidget(frame);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_grid->setColumnCount(11);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    // Qt's own cell editing is off, because a text typed straight into a cell would change the
    // table and not the model. Edits go through writeCell(), which updates both.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Of the 11 columns only 3, 4, 6 and 7 stay visible: old value, old colour, new value and new
    // colour. Column numbers elsewhere in this class count the hidden ones too.
    for (int c : {0, 1, 2, 5, 8, 9, 10})
        m_grid->setColumnHidden(c, true);
    v->addWidget(m_grid, 4);
    m_save = new QPushButton(QStringLiteral("Save As"), this);
    m_save->setObjectName(QStringLiteral("Gen_Comm"));
    v->addWidget(m_save, 0, Qt::AlignRight);

    // The in-cell editors: children of the grid's viewport, hidden until a click places one.
    m_combo1 = new QComboBox(m_grid->viewport());
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setEditable(true);
    m_colourFrame = new QFrame(m_grid->viewport());
    m_colourFrame->setObjectName(QStringLiteral("FrameColor"));
    auto* h = new QHBoxLayout(m_colourFrame);
    h->setContentsMargins(0, 0, 0, 0);
    m_swatch = new QFrame(m_colourFrame);
    m_swatch->setObjectName(QStringLiteral("Picture1"));
    m_swatch->setFixedSize(300 / 15, 300 / 15);
    m_swatch->setFrameShape(QFrame::Box);
    m_swatch->setAutoFillBackground(true);
    m_type = new QComboBox(m_colourFrame);
    m_type->setObjectName(QStringLiteral("ComTypeColor"));
    m_colour = new QComboBox(m_colourFrame);
    m_colour->setObjectName(QStringLiteral("Color_Descr"));
    m_colour->setEditable(true);
    auto* apply = new QPushButton(QStringLiteral(">"), m_colourFrame);
    apply->setObjectName(QStringLiteral("CommandColorSt"));
    h->addWidget(m_swatch);
    h->addWidget(m_type);
    h->addWidget(new QLabel(QStringLiteral(" /"), m_colourFrame));
    h->addWidget(m_colour);
    h->addWidget(apply);
    m_list = new QComboBox(m_grid->viewport());
    m_list->setObjectName(QStringLiteral("Hardware_Color"));
    hideEditors();

    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // The typed texts are saved first, since showTexts() below overwrites the fields from the
        // model. The editors are closed because the grid may be refilled and m_row would then
        // point at another row.
        take();
        m_model.TreeView1_NodeClick(m_tree->indexOfTopLevelItem(item));
        hideEditors();
        showTexts();
        showGrid();
    });
    // The ticked offers' list (the model's Label1) takes no part in the copy:
    // the label beside the new offer's number keeps its caption.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        m_model.TreeView1_NodeCheck(m_tree->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    });
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int r, int c) { MSFlexGrid1_Click(r, c); });
    // An editor is placed once, at the cell's pixel position, so a vertical scroll closes it
    // instead of leaving it over the wrong row.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideEditors(); });
    // Only an item of the list is a new value: a text typed and confirmed
    // with Enter names nothing the copy could apply.
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    connect(m_combo1, &QComboBox::activated, this, [this](int index) {
        // When the text differs from the item's name, this returns with the cell unchanged and the
        // editor still open. With item "White" at the index and "Whit" in the box, nothing is
        // written.
        if (index < 0 || index >= m_combo1->count() || m_combo1->currentText() != m_combo1->itemText(index))
            return;
        writeCell(m_row, 6, m_combo1->itemText(index));
        m_combo1->hide();
    });
    connect(m_list, &QComboBox::activated, this, [this](int index) {
        // The first entry of the list writes an empty colour, not its own text.
        writeCell(m_row, 7, index == 0 ? QString() : m_list->currentText());
        m_list->hide();
    });
    connect(m_type, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // Without a type the colour has no meaning, so it is cleared as well.
        if (t.isEmpty())
            m_colour->setCurrentText(QString());
        showSwatch();
    });
    connect(m_colour, &QComboBox::currentTextChanged, this, [this] { showSwatch(); });
    connect(apply, &QPushButton::clicked, this, [this] {
        // Choosing a type or colour changes just the swatch; the cell and the model are written
        // only when this button is clicked.
        writeCell(m_row, 7, SaveOfferAsModel::colourFrameText(m_type->currentText(), m_colour->currentText()));
        m_colourFrame->hide();
    });
    connect(m_save, &QPushButton::pressed, this, [this] { Gen_Comm_MouseDown(); });
    resize(8190 / 15, 8700 / 15);
}

void FormSaveOfferAs::Form_Load()
{
    // An empty text from the model leaves the caption set by the constructor in place.
    const auto set = [this](int n, const std::function<void(const QString&)>& to) {
        const QString t = m_model.text(n);
        if (!t.isEmpty())
            to(t);
    };
    set(1, [this](const QString& t) { setWindowTitle(t); });
    set(1, [this](const QString& t) { m_frame->setTitle(t); });
    set(7, [this](const QString& t) { m_label1->setText(t); });
    set(2, [this](const QString& t) { m_label2->setText(t); });
    set(5, [this](const QString& t) { m_label5->setText(t); });
    set(8, [this](const QString& t) { m_save->setText(t); });
    if (!m_model.showTooltips())
        ClearToolTips();
    // The model has to load before the lists below are read from it. The two boxes are cleared
    // first, so a repeated load does not double their entries.
    m_model.Form_Load();
    showTexts();
    m_type->clear();
    m_type->addItems(m_model.ComTypeColorItems);
    m_colour->clear();
    m_colour->addItems(m_model.Color_DescrItems);
    showSwatch();
    showTree();
    showGrid();
}

// The swatch: the colour of type/colour when both are chosen, else of the
// type alone (light grey for a type, white for none).
void FormSaveOfferAs::showSwatch()
{
    const QString type = m_type->currentText().trimmed(), colour = m_colour->currentText().trimmed();
    drawing::DrawingCatalogueDb colours(m_model.catalog(), nullptr);
    // The lookup key joins both parts with a slash: type "A" and colour "5" give "A/5", type "A"
    // alone gives "A". A colour without a type is ignored, and the key is then empty.
    const double rgb = drawing::GetColors(!type.isEmpty() && !colour.isEmpty() ? type + u'/' + colour : type, &colours);
    // The colour number holds red in its lowest byte, then green, then blue: 33023 is 0x0080FF and
    // becomes red 255, green 128, blue 0. Going through a signed 64-bit integer keeps a negative
    // number well defined, so -1 masks to 0xFFFFFF, which is white.
    const auto v = uint32_t(int64_t(rgb) & 0xFFFFFF);
    QPalette p = m_swatch->palette();
    p.setColor(m_swatch->backgroundRole(), QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)));
    m_swatch->setPalette(p);
}

void FormSaveOfferAs::ClearToolTips()
{
    // The search is recursive, so it also reaches the editors inside the grid's viewport.
    // MSFlexGrid1_Click() sets a tip on m_list later and therefore checks showTooltips() itself.
    for (QWidget* w : findChildren<QWidget*>())
        w->setToolTip(QString());
}

void FormSaveOfferAs::showTree()
{
    // Filling an item emits itemChanged, which would call TreeView1_NodeCheck() in the model while
    // this loop is still walking its nodes. The blocker holds the signals back until the function
    // returns.
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    for (const OfferTreeNode& n : std::as_const(m_model.nodes)) {
        // Nodes become top-level items in the model's order, which is why the click handlers can
        // pass indexOfTopLevelItem() as the node's index.
        auto* item = new QTreeWidgetItem(m_tree, {n.text});
        item->setData(0, Qt::UserRole, n.tag);
        item->setCheckState(0, n.checked ? Qt::Checked : Qt::Unchecked);
    }
    // A negative index means that no node is selected, and the tree is left without a current
    // item.
    if (m_model.selected >= 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(m_model.selected));
}

void FormSaveOfferAs::showGrid()
{
    m_grid->clearContents();
    m_grid->setRowCount(int(m_model.grid.size()));
    const int w = m_grid->viewport()->width();
    // Value columns get a little more than a quarter of the width and colour columns a little
    // less. For a viewport 600 wide, 2000 / 15 is 133, so they get 183 and 116, 598 in all. The
    // minimums of 60 and 40 apply when the viewport is very narrow.
    m_grid->setColumnWidth(3, std::max(60, (w + 2000 / 15) / 4));
    m_grid->setColumnWidth(4, std::max(40, (w - 2000 / 15) / 4));
    m_grid->setColumnWidth(6, std::max(60, (w + 2000 / 15) / 4));
    m_grid->setColumnWidth(7, std::max(40, (w - 2000 / 15) / 4));
    // Set at the first header and never reset, so rows above the first header keep the plain
    // background.
    bool inGroup = false;
    for (int r = 0; r < m_model.grid.size(); ++r) {
        const ReplacementRow& row = m_model.grid[r];
        // The position in this array is the column number. The last three entries are not listed
        // and so are empty strings.
        const QString cells[11] = {row.kind, {}, {}, row.oldValue, row.oldColour, {}, row.newValue, row.newColour};
        // Every cell gets an item, even an empty one, because the code below uses item(r, c)
        // without a null check. The table owns the items and deletes those it replaces.
        for (int c = 0; c < 11; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
        if (row.isHeader()) {
            inGroup = true;
            for (int c : {3, 4, 6, 7})
                m_grid->item(r, c)->setBackground(kHeaderBack);
        } else if (inGroup) {
            for (int c : {3, 4})
                m_grid->item(r, c)->setBackground(kGroupBack);
        }
        // Values right, colours left; hardware colours and fillings keep the default.
        const int kind = row.kindCode();
        if (!row.isHeader() && kind != 0 && kind != KindFilling) {
            for (int c : {3, 6})
                m_grid->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (kind != KindKit)
                for (int c : {4, 7})
                    m_grid->item(r, c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    // Runs last, when the base widths and the cell texts are both in place.
    vx::ui::widenColumnsToTexts(m_grid);
}

// Closing an editor writes nothing: a value not yet confirmed is dropped.
void FormSaveOfferAs::hideEditors()
{
    m_combo1->hide();
    m_colourFrame->hide();
    m_list->hide();
}

// The offer's client and comment are shown as stored and given back so
// until the user edits them (CR LF and Null included).
void FormSaveOfferAs::showTexts()
{
    m_id->setText(m_model.TextNewID);
    vx::ui::showWhole(m_name, m_model.TextNewName);
    vx::ui::showPlain(m_comment, m_model.TextNewComment);
}

// The counterpart of showTexts(). It must run before a model call that uses these fields and
// before they are redrawn. Name and comment are read with the helpers that match those used to
// show them.
void FormSaveOfferAs::take()
{
    m_model.TextNewID = m_id->text();
    m_model.TextNewName = vx::ui::lineText(m_name);
    m_model.TextNewComment = vx::ui::plainText(m_comment);
}

void FormSaveOfferAs::writeCell(int row, int column, const QString& text)
{
    // m_row is -1 until a cell has been clicked, and it can lie past the end if the grid has
    // become shorter since.
    if (row < 0 || row >= m_model.grid.size())
        return;
    // Column 6 means the new value and any other column the new colour, so callers must pass 6 or
    // 7. The model is written even if the table has no item at that place.
    ReplacementRow& r = m_model.grid[row];
    (column == 6 ? r.newValue : r.newColour) = text;
    if (QTableWidgetItem* item = m_grid->item(row, column))
        item->setText(text);
}

void FormSaveOfferAs::MSFlexGrid1_Click(int row, int column)
{
    // Closing whatever is open first ensures that at most one editor is visible.
    hideEditors();
    if (row < 0 || row >= m_model.grid.size())
        return;
    const ReplacementRow& r = m_model.grid[row];
    // Headers and rows without a kind have nothing to replace, so no editor opens on them.
    if (r.kind.isEmpty() || r.isHeader())
        return;
    // The editors' handlers run later and know their row only from here.
    m_row = row;
    m_column = column;
    // The rectangle is in viewport coordinates, which fits the editors because they are the
    // viewport's children.
    const QRect cell(m_grid->columnViewportPosition(column), m_grid->rowViewportPosition(row),
                     m_grid->columnWidth(column), m_grid->rowHeight(row));
    const int kind = r.kindCode();
    // The cells are narrow: the open list takes the width of its longest name.
    const auto widenList = [](QComboBox* box) {
        QAbstractItemView* view = box->view();
        // Measured from the list's contents, so the box must be filled before this is called. A
        // text width of 180, a scroll bar of 16 and a frame of 1 give 198.
        view->setMinimumWidth(view->sizeHintForColumn(0) + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                              2 * view->frameWidth());
    };
    if (column == 6) {
        // Refilling and preselecting does not change the cell: the handler listens to activated,
        // which Qt emits only for a user's choice.
        m_combo1->clear();
        m_combo1->addItems(m_model.FillCombo1(kind));
        widenList(m_combo1);
        // The list's current item is the one shown, so that another item's
        // name typed and confirmed is taken as chosen.
        m_combo1->setCurrentIndex(m_combo1->findText(r.newValue));
        // If the stored value is not in the list, findText() gives -1 and no item is current, yet
        // the value still appears in the edit field.
        m_combo1->setEditText(r.newValue);
        m_combo1->setGeometry(cell);
        m_combo1->show();
        m_combo1->setFocus();
        // What the user types replaces the value the cell proposes.
        m_combo1->lineEdit()->selectAll();
    } else if (column == 7 && (kind == KindStandard || kind == KindSill)) {
        // The frame is sized first because its width decides where it goes. It is aligned to the
        // cell's right edge: 200 wide in a cell ending at 500, it starts at 300 and may cover the
        // columns to the left.
        m_colourFrame->adjustSize();
        m_colourFrame->move(cell.right() - m_colourFrame->width(), cell.top());
        m_colourFrame->show();
    } else if (column == 7 && (kind == KindKit || kind == KindMosquito || kind == KindBlind)) {
        m_list->clear();
        m_list->addItems(kind == KindKit        ? m_model.Hardware_ColorItems
                         : kind == KindMosquito ? m_model.MosquitosColorsItems
                                                : m_model.BlindsColorsItems);
        // One list stands for the three; each kind keeps its own tip.
        m_list->setToolTip(!m_model.showTooltips() ? QString()
                           : kind == KindKit       ? QStringLiteral("Hardware Color")
                           : kind == KindMosquito  ? QStringLiteral("MosquitosColors")
                                                   : QString());
        widenList(m_list);
        // This box is not editable, so a colour missing from the list leaves the first entry
        // showing. The cell keeps its colour until the user picks something.
        m_list->setCurrentText(r.newColour);
        m_list->setGeometry(cell);
        m_list->show();
    }
}

void FormSaveOfferAs::Gen_Comm_MouseDown()
{
    take();
    hideEditors();
    // Disabled during the copy, so that a second press cannot start another one should the model
    // process events, for instance in a message box.
    m_save->setEnabled(false);
    setCursor(Qt::WaitCursor);
    m_model.Gen_Comm_MouseDown();
    unsetCursor();
    m_save->setEnabled(true);
    // Only the number and the tree are read back from the model; the name, comment and grid stay
    // as the user left them.
    m_id->setText(m_model.TextNewID);
    showTree();
    // What was refused is chosen or typed again where it was refused.
    if (m_model.refused == SaveOfferAsModel::Refused::Number) {
        m_id->setFocus(Qt::OtherFocusReason);
        // With the whole number selected, the next key typed replaces it.
        m_id->selectAll();
    } else if (m_model.refused == SaveOfferAsModel::Refused::Source) {
        m_tree->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace vx::offers
