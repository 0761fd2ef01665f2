/*
 * Runs the goods-in and goods-out document windows, the item picker they share, and the shell that
 * creates and places them. Events from the widgets go to a window model, and refresh() then copies
 * the model's whole state back into the widgets, with m_refreshing set so that the signals this
 * raises are not taken for user input. The picker reports back through handedOver, after which the
 * document windows redraw and the one it served takes the focus. Callbacks compare the store
 * database a window was opened on with the present one, and a window whose database is gone closes
 * itself instead of calling its model.
 */
#include "shell/store_windows_shell.h"

#include "catalogue/substitution/substitution_lookup.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/office/office_output.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_fit.h"
#include "platform/ui/window_tab.h"
#include "store/documents/store_doc_print.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vx::shell {

QString CatalogueSubstitutions::GetSubstitutionID(const QString& id, int16_t mode)
{
    return vx::catalogue::GetSubstitutionID(m_st, id, mode);
}

QString CatalogueSubstitutions::GetSubstitutionName(const QString& id, int16_t mode, const QString& name)
{
    return vx::catalogue::GetSubstitutionName(m_st, id, mode, name);
}

using vx::store::DocKind;

namespace {

// The store windows' cell colour (&H00C2C9B6) and the pickers' list colour (&H00BBB5AE).
const QColor kCellColour(0xB6, 0xC9, 0xC2);
// The hexadecimal values in the comment above hold blue, green and red in that order, while QColor
// takes red first: BBB5AE becomes 0xAE, 0xB5, 0xBB.
const QColor kListColour(0xAE, 0xB5, 0xBB);

// Turns a key event into the character code the models expect. Both Enter keys give 13, Esc gives
// 27, and a single printable character gives its UTF-16 code, so "a" is 97 and a Cyrillic letter
// lies above 255. Arrows, Tab, Backspace and Delete give 0, which callers read as a key that is
// not theirs.
int keyAscii(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return 13;
    if (e->key() == Qt::Key_Escape)
        return 27;
    const QString t = e->text();
    return t.size() == 1 && t.at(0).isPrint() ? t.at(0).unicode() : 0;
}

// The comment box: what is typed or pasted stops at what the document
// keeps, so that the save stores what the box shows.
class CommentBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Only keys that would add text are stopped when the box is full. Arrows, Backspace and Delete
    // go on to the base class, and so do Ctrl combinations; a paste is cut to length in
    // insertFromMimeData.
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool inserts = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ||
                             (!e->text().isEmpty() && e->text().at(0).isPrint());
        if (inserts && !(e->modifiers() & Qt::ControlModifier) && room() < 1) {
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    // The clamp to 0 is needed because QString::left returns the whole string for a negative
    // length, and room() is negative when a loaded comment is already longer than the limit. Only
    // plain text is taken over.
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source && source->hasText())
            insertPlainText(source->text().left(std::max(room(), 0)));
    }

private:
    // Counts the selected text as free, since typing or pasting replaces it. With a limit of 100,
    // a text of 98 characters and 3 of them selected, the room is 100 - (98 - 3) = 5.
    int room() const
    {
        return vx::store::kCommentLength -
               static_cast<int>(toPlainText().size() - textCursor().selectedText().size());
    }
};

}  // namespace

// --- the document window ---

StoreDocWindow::StoreDocWindow(std::unique_ptr<vx::store::StoreDocHost> host, const vx::store::StoreDocTwin& twin,
                               vx::db::Database& store, std::shared_ptr<vx::store::StockSelectModel> picker,
                               vx::store::StoreDocRights rights, const QString& caption, bool showTooltips)
    : m_host(std::move(host)), m_picker(std::move(picker))
{
    setObjectName(twin.windowName);
    setWindowTitle(caption);
    // The model works on the host and the picker through references, so both members have to be
    // set before it is created.
    m_model = std::make_unique<vx::store::StoreDocWindowModel>(twin, store, *m_host, *m_picker, rights);

    auto* top = new QGridLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("DBList1"));
    m_list->setFixedWidth(150);
    // The right button refreshes the list when it is released (below): no
    // context menu, which a desktop may deliver on the press.
    m_list->setContextMenuPolicy(Qt::PreventContextMenu);
    // Mouse events of an item view arrive at its viewport and key events at the view itself, which
    // is why the list is watched through its viewport and the grid below through both.
    m_list->viewport()->installEventFilter(this);
    top->addWidget(m_list, 0, 0, 2, 1);

    auto* head = new QHBoxLayout;
    // The two kinds number their texts the other way round: goods-in takes text 3 for the number
    // and 2 for the date, goods-out 2 for the number and 3 for the date.
    auto* label1 = new QLabel(m_host->languageText(twin.kind == DocKind::In ? 3 : 2), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("Leb_doc_out_N"));
    auto* label2 = new QLabel(m_host->languageText(twin.kind == DocKind::In ? 2 : 3), this);
    label2->setObjectName(QStringLiteral("Label2"));
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("Leb_Date"));
    for (QLabel* l : {m_number, m_date})
        l->setStyleSheet(QStringLiteral("color: #0000C0"));
    head->addWidget(label1);
    head->addWidget(m_number);
    head->addWidget(label2);
    head->addWidget(m_date);
    head->addStretch();
    top->addLayout(head, 0, 1);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("Doc_List_Grid"));
    m_grid->setColumnCount(vx::store::kGridColumns);
    // The first row holds the column headers: shown in the header, which
    // stays when the lines scroll, and hidden among the lines.
    m_grid->horizontalHeader()->setSectionsClickable(false);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setMinimumSize(380, 270);
    QPalette pal = m_grid->palette();
    pal.setColor(QPalette::Base, kCellColour);
    m_grid->setPalette(pal);
    // The hidden columns are still filled by refresh() and still compared by shownDocument(), so a
    // change in one of them counts as an edit too.
    for (int c = 5; c < vx::store::kGridColumns; ++c)
        m_grid->setColumnHidden(c, true);
    vx::ui::followGridTab(m_grid, vx::ui::GridTab::Cells);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    top->addWidget(m_grid, 1, 1);

    // The editor is a child of the grid's viewport, so the rectangle visualRect gives for a cell
    // can be used as its geometry without any mapping.
    m_editor = new QLineEdit(m_grid->viewport());
    m_editor->setObjectName(QStringLiteral("DBNomen1"));
    m_editor->setPalette(pal);
    m_editor->hide();
    m_editor->installEventFilter(this);

    auto* left = new QHBoxLayout;
    m_new = new QPushButton(QStringLiteral("+"), this);
    m_new->setObjectName(QStringLiteral("Command_New"));
    m_delete = new QPushButton(QStringLiteral("-"), this);
    m_delete->setObjectName(QStringLiteral("Check_Del"));
    left->addWidget(m_new);
    left->addWidget(m_delete);
    top->addLayout(left, 3, 0);

    // Lines are added and removed from buttons too, not only by keys and the right button.
    auto* lineButtons = new QHBoxLayout;
    m_addLine = new QPushButton(m_host->languageText(60), this);
    m_addLine->setObjectName(QStringLiteral("Add_line"));
    m_deleteLine = new QPushButton(m_host->languageText(61), this);
    m_deleteLine->setObjectName(QStringLiteral("Delete_line"));
    lineButtons->addWidget(m_addLine);
    lineButtons->addWidget(m_deleteLine);
    lineButtons->addStretch();
    top->addLayout(lineButtons, 2, 1);

    auto* bottom = new QHBoxLayout;
    m_comment = new CommentBox(this);
    m_comment->setObjectName(QStringLiteral("Text2"));
    m_comment->setFixedHeight(48);
    m_print = new QPushButton(QStringLiteral("P"), this);
    m_print->setObjectName(QStringLiteral("Com_Print"));
    m_save = new QPushButton(QStringLiteral("S"), this);
    m_save->setObjectName(QStringLiteral("Command_Save"));
    m_changeId = new QCheckBox(m_host->languageText(32), this);
    m_changeId->setObjectName(QStringLiteral("CheckChangeID"));
    m_changeId->hide();
    bottom->addWidget(m_comment);
    bottom->addWidget(m_print);
    bottom->addWidget(m_save);
    top->addLayout(bottom, 3, 1);

    // Each tool tip has one text number per kind of document: the save button shows text 9 in the
    // goods-in window and text 6 in the goods-out window.
    struct Tip {
        QWidget* w;
        int in, out;
    };
    if (showTooltips)
        for (Tip t : {Tip{m_list, 4, 4}, Tip{m_comment, 10, 5}, Tip{m_save, 9, 6}, Tip{m_print, 12, 7},
                      Tip{m_grid, 13, 8}, Tip{m_new, 8, 9}, Tip{m_delete, 11, 13}, Tip{m_addLine, 62, 62},
                      Tip{m_deleteLine, 63, 63}})
            t.w->setToolTip(m_host->languageText(twin.kind == DocKind::In ? t.in : t.out));

    // The item is used inside the command only before refresh() clears the list, which deletes it.
    // Nothing after the model call may touch the pointer.
    const auto choose = [this](QListWidgetItem* item) {
        command([this, item] { m_model->DBList1_Click(m_list->row(item)); });
    };
    connect(m_list, &QListWidget::itemClicked, this, choose);
    vx::ui::keysChooseAsClicks(m_list, choose, [this] { return m_refreshing; });
    connect(m_new, &QPushButton::clicked, this, [this] { command([this] { m_model->Command_new_Click(); }); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { command([this] { m_model->Check_Del_Click(); }); });
    // When the model reports the document as saved after printing, what is shown becomes the state
    // that later edits are compared with.
    connect(m_print, &QPushButton::clicked, this, [this] {
        command([this] { m_model->Com_Print_Click(); });
        if (m_model->saved())
            m_kept = shownDocument();
    });
    connect(m_addLine, &QPushButton::clicked, this, [this] { addLine(); });
    connect(m_deleteLine, &QPushButton::clicked, this, [this] { command([this] { m_model->del_comm_Click(); }); });
    m_comment->viewport()->installEventFilter(this);
    // refresh() can set this text as well; without the guard the model would get its own comment
    // back as if the user had typed it.
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            m_model->setComment(m_comment->toPlainText());
    });
    // textEdited is emitted for the user's typing and not for setText, so placeEditor() can
    // correct the text from the refresh() here without starting a loop.
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (stale())
            return;
        m_model->DBNomen1_Change(t);
        refresh();
    });
    // Setting the row count or the current cell in refresh() emits this signal too; the guard
    // keeps such steps from moving the model's current cell halfway through a redraw.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        if (!m_refreshing)
            m_model->setCurrentCell(row, col);
    });
    // The editor does not move with the cells, so after a scroll it would lie over another line.
    // It is closed instead, through the model, which owns the open or closed state.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_refreshing) {
            m_model->closeEditor();
            refresh();
        }
    });

    // The order matters: the model loads, the widgets take over its state, and only then is the
    // kept copy made, so a window just opened has no unsaved edits.
    m_model->Form_Load();
    refresh();
    m_kept = shownDocument();
}

StoreDocWindow::~StoreDocWindow() = default;

// Gives the document as a list of texts that can be compared: number, a mark for a new document,
// comment, then one tab-joined text per line. Row 0 is left out because it holds the headers.
// Lines with nothing but blanks are left out too, so adding an empty line is no edit, whereas
// changing a count from 2 to 3 is.
QStringList StoreDocWindow::shownDocument() const
{
    const auto& m = *m_model;
    QStringList shown{QString::number(m.number()), m.isNew() ? QStringLiteral("new") : QString(), m.comment()};
    for (int r = 1; r < m.rows(); ++r) {
        QStringList cells;
        bool any = false;
        for (int c = 0; c < vx::store::kGridColumns; ++c) {
            cells << m.cell(r, c);
            any = any || !cells.last().trimmed().isEmpty();
        }
        if (any)
            shown << cells.join(u'\t');
    }
    return shown;
}

// m_kept is taken anew when the window loads, after a save or print that leaves the model saved,
// and when a command brings up another document.
bool StoreDocWindow::hasUnsavedEdits() const { return shownDocument() != m_kept; }

// A refused save changes neither the number nor the new mark, so command() leaves m_kept alone as
// well and the comparison still finds the edits.
void StoreDocWindow::save()
{
    command([this] { m_model->Command_Save_Click(); });
    // Stored, the grid shows what was stored; a refused save keeps the edits
    // as unsaved.
    if (m_model->saved())
        m_kept = shownDocument();
}

// Tells the caller whether the edits were stored; false means that the document still has to be
// dealt with before the window goes.
bool StoreDocWindow::applyEdits()
{
    save();
    return m_model->saved();
}

void StoreDocWindow::addLine()
{
    command([this] {
        auto& m = *m_model;
        int row = -1;
        for (int r = 1; r < m.rows() && row < 0; ++r)
            if (m.cell(r, 0).trimmed().isEmpty() && !m.isRemnantLine(r))
                row = r;
        if (row < 0) {
            m.Add_comm_Click();
            row = m.rows() - 1;
        }
        // The cell is set before the picker is opened, since the picker is placed by the model's
        // current row and its choice is meant for this line.
        m.setCurrentCell(row, 0);
        m.ShowSelectForm(QString());
    });
}

// The model's unload is skipped when the store database is gone, but closed is called in either
// case, so the shell can close the picker. Both happen before the base class handles the event. An
// unset storeValid counts as valid.
void StoreDocWindow::closeEvent(QCloseEvent* e)
{
    if (!storeValid || storeValid())
        m_model->Form_Unload();
    if (closed)
        closed();
    QWidget::closeEvent(e);
}

// The subwindow is reached through the parent, which is not there yet in the constructor, so the
// connection is made at the first show that finds it. m_connected keeps later shows from
// connecting a second time, which would run the activation twice.
void StoreDocWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_connected)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || !sub->mdiArea())
        return;
    m_connected = true;
    // The window counts as active from its first show, so the activation that comes with opening
    // does not run Form_Activate on top of Form_Load.
    m_active = true;
    // The signal comes for every subwindow of the area, and with null when none is active any
    // longer, which counts as leaving this window. m_active turns this into one call per real
    // change: going from one foreign window to another calls nothing here.
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* now) {
        if (stale())
            return;
        if (now == sub && !m_active) {
            m_active = true;
            m_model->Form_Activate();
            refresh();
        } else if (now != sub && m_active) {
            m_active = false;
            m_model->Form_Deactivate();
        }
    });
}

// Returns true when the caller must not touch the model any more. The close is queued so that the
// event handler which found this out can finish first, and the subwindow is the context object, so
// the call is dropped if it is destroyed before that.
bool StoreDocWindow::stale()
{
    if (!storeValid || storeValid())
        return false;
    // The store it showed is gone: nothing typed can be stored, so the
    // close asks nothing.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        QMetaObject::invokeMethod(sub, [sub] { vx::ui::closeWithoutQuestion(sub); }, Qt::QueuedConnection);
    return true;
}

// The common path for actions that may switch the document. Moving from document 5 to 7 changes
// the number, and saving a new document changes its new mark; in both cases m_kept is taken again.
// A command that only alters a line of document 5 changes neither, so the difference stays visible
// as an unsaved edit.
void StoreDocWindow::command(const std::function<void()>& run)
{
    if (stale())
        return;
    const bool wasNew = m_model->isNew();
    const int32_t shown = m_model->number();
    run();
    refresh();
    // Another document shown: what is shown now is its stored state.
    if (m_model->number() != shown || m_model->isNew() != wasNew)
        m_kept = shownDocument();
}

// Draws the model's whole state into the widgets. The flag is set first and cleared last, because
// filling the list, the comment and the grid raises the same signals as the user's own actions.
void StoreDocWindow::refresh()
{
    m_refreshing = true;
    const auto& m = *m_model;
    m_list->clear();
    for (int i = 0; i < m.headers().size(); ++i)
        m_list->addItem(m.listEntry(i));
    if (m.listIndex() >= 0)
        m_list->setCurrentRow(m.listIndex());
    m_number->setText(QString::number(m.number()));
    m_date->setText(m.date());
    // The text is set only when it differs, because setPlainText puts the cursor back to the start
    // and drops the undo history, which would disturb the user in the middle of typing.
    if (m_comment->toPlainText() != m.comment())
        m_comment->setPlainText(m.comment());
    m_grid->setRowCount(m.rows());
    for (int c = 0; c < vx::store::kGridColumns; ++c) {
        // Header and cell items are created once and then reused; setRowCount keeps those of the
        // remaining rows and deletes the surplus. Only text and colours change from one redraw to
        // the next.
        QTableWidgetItem* h = m_grid->horizontalHeaderItem(c);
        if (!h) {
            h = new QTableWidgetItem;
            h->setTextAlignment(Qt::AlignBottom | (c == 1 || c == 3 || c == 4 ? Qt::AlignRight : Qt::AlignLeft));
            m_grid->setHorizontalHeaderItem(c, h);
        }
        h->setText(m.cell(0, c));
    }
    // Row 0 is hidden and not left out, so a row number means the same line in the grid and in the
    // model and needs no conversion.
    if (m.rows() > 0)
        m_grid->setRowHidden(0, true);
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < vx::store::kGridColumns; ++c) {
            QTableWidgetItem* it = m_grid->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                it->setTextAlignment(Qt::AlignBottom | (c == 1 || c == 3 || c == 4 ? Qt::AlignRight : Qt::AlignLeft));
                m_grid->setItem(r, c, it);
            }
            it->setText(m.cell(r, c));
            // The highlight covers just the item cell of the model's highlighted row; the other
            // cells of that line keep the normal colour.
            const bool highlighted = r == m.highlightedRow() && c == 0;
            it->setBackground(highlighted ? palette().highlight() : QBrush(r == 0 ? palette().button().color() : kCellColour));
            it->setForeground(highlighted ? palette().highlightedText() : palette().windowText());
        }
    // Column widths come before the editor is placed, since the editor takes its rectangle from
    // the cell as laid out at that moment.
    fitItemColumn();
    m_grid->setCurrentCell(m.currentRow(), m.currentCol());
    for (QPushButton* b : {m_save, m_delete, m_print})
        b->setEnabled(!m.busy());
    placeEditor();
    m_refreshing = false;
}

void StoreDocWindow::fitItemColumn()
{
    // The item's column takes what the others leave of the grid as it is
    // shown, so that the unit stays in view beside the scroll bar; a longer
    // item text is cut at the column's edge.
    const QFontMetrics fm(font());
    // The widths are measured in the window's own font, so the number columns and the unit keep
    // room for the same count of characters when the font changes.
    const int five = fm.horizontalAdvance(QStringLiteral("wwwww"));
    vx::ui::fitColumnsToView(m_grid, 0, {{1, five}, {2, fm.horizontalAdvance(QStringLiteral("wwww"))}, {3, five}, {4, five}}, 80);
}

// Brings the one editor widget in line with the model: hidden, or over the model's cell with the
// model's text.
void StoreDocWindow::placeEditor()
{
    const auto& m = *m_model;
    if (!m.editorOpen()) {
        // The grid gets the focus only if the editor had it. When the editor was closed by a click
        // into the comment, for instance, the focus stays where the user went.
        if (m_editor->isVisible() && m_editor->hasFocus())
            m_grid->setFocus();
        m_editor->hide();
        return;
    }
    m_editor->setGeometry(m_grid->visualRect(m_grid->model()->index(m.editorRow(), m.editorCol())));
    // Setting an equal text again would move the cursor to the end while the user is typing in the
    // middle.
    if (m_editor->text() != m.editorText())
        m_editor->setText(m.editorText());
    // Opened on a cell, also by a move of the editor already shown (Enter
    // from the count to the size, a click on another cell): the proposed
    // value is selected, so what the user types replaces it.
    const bool opened = m.editorOpenings() != m_editorPlaced;
    // The model counts its openings, so a changed count shows a new opening even when the widget
    // was visible all along. If the count goes from 3 to 4, the value is selected once; further
    // redraws at 4 leave the cursor and the selection alone.
    m_editorPlaced = m.editorOpenings();
    if (!m_editor->isVisible()) {
        m_editor->show();
        m_editor->setFocus();
    }
    if (opened) {
        if (m.editorSelectAll())
            m_editor->selectAll();
        else
            m_editor->end(false);
    }
}

// The shell calls this on both document windows. Each redraws, but only the one whose activateFrom
// equals the picker's is brought to the front and takes the focus, so the twin does not pull it
// away.
void StoreDocWindow::afterPick()
{
    // The window the picker served takes the focus back.
    if (m_model->twin().activateFrom == m_picker->ActivateFrom)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    refresh();
    if (m_model->twin().activateFrom != m_picker->ActivateFrom)
        return;
    // The selection is set here again because placeEditor() does so only for a new opening, while
    // this may be a return to an editor that was already open.
    if (m_model->editorOpen()) {
        m_editor->setFocus();
        if (m_model->editorSelectAll())
            m_editor->selectAll();
        else
            m_editor->end(false);
    } else {
        m_grid->setFocus();
    }
}

// Filters the events of the list, the grid, the comment and the cell editor before they see them.
// True swallows an event and false lets the widget act on it as well. A press, release or key that
// arrives after the store was closed or replaced is swallowed first, so the branches below can use
// the model.
bool StoreDocWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (stale())
            return true;
        break;
    default:
        break;
    }
    // A resize changes the room for the item column and so the cell under the editor; both are
    // laid out again in that order. The guard leaves resizes during a redraw to refresh(), which
    // does the same steps itself.
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize && !m_refreshing) {
        fitItemColumn();
        placeEditor();
        return false;
    }
    if (watched == m_list->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
         event->type() == QEvent::MouseButtonRelease)) {
        // The right button's press and double click are swallowed, so they do not move the
        // selection. Its release counts only while the pointer is still over the list, which lets
        // the user drop the action by dragging away.
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::RightButton)
            return false;
        // Only the left button chooses an entry; the right one's release
        // over the list runs the list again and reloads the chosen document.
        if (event->type() == QEvent::MouseButtonRelease && m_list->viewport()->rect().contains(e->position().toPoint()))
            command([this] { m_model->DBList1_MouseUp(2); });
        return true;
    }
    if (m_comment && watched == m_comment->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The cell editor is closed before the comment takes the click. The event is passed on, so
        // the click still places the text cursor.
        m_model->closeEditor();
        refresh();
        return false;
    }
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        const QModelIndex at = m_grid->indexAt(e->position().toPoint());
        // The current cell is set before the mouse handler runs, because that handler gets only
        // the button, 2 for the right one and 1 otherwise. A release below the last line finds no
        // cell and leaves the current one as it was.
        if (at.isValid())
            m_model->setCurrentCell(at.row(), at.column());
        m_model->Doc_List_Grid_MouseUp(e->button() == Qt::RightButton ? 2 : 1);
        refresh();
        return false;
    }
    // The grid's own keys are not the menus' shortcuts (F1 would open the
    // manual, Delete the drawing's delete).
    if (watched == m_grid && event->type() == QEvent::ShortcutOverride) {
        auto* e = static_cast<QKeyEvent*>(event);
        // Accepting a ShortcutOverride tells Qt to deliver the key as an ordinary key press to
        // this widget and not to trigger the shortcut bound to it. With a modifier held, the key
        // is left to the menus.
        if (e->modifiers() == Qt::NoModifier &&
            (e->key() == Qt::Key_F1 || e->key() == Qt::Key_Insert || e->key() == Qt::Key_Delete)) {
            e->accept();
            return true;
        }
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        // Esc with no cell being edited is the window's.
        if (e->key() == Qt::Key_Escape && !m_model->editorOpen())
            return false;
        // Characters, Enter and Esc go to the model, which decides whether they open the editor.
        // Keys with code 0, such as arrows and Tab, fall through, and the grid moves by them
        // itself.
        if (const int a = keyAscii(e)) {
            m_model->Doc_List_Grid_KeyPress(a);
            refresh();
            return true;
        }
    }
    if (watched == m_grid && event->type() == QEvent::KeyRelease) {
        auto* e = static_cast<QKeyEvent*>(event);
        // 45, 46 and 112 are the Windows virtual key codes of Insert, Delete and F1. A key held
        // down sends repeated releases marked as auto-repeat; these are skipped, so one press adds
        // or deletes one line at most.
        const int code = e->key() == Qt::Key_Insert ? 45 : e->key() == Qt::Key_Delete ? 46 : e->key() == Qt::Key_F1 ? 112 : 0;
        if (code && !e->isAutoRepeat()) {
            m_model->Doc_List_Grid_KeyUp(code);
            refresh();
            return true;
        }
    }
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        const int a = keyAscii(e);
        // Only Enter and Esc are taken from the editor here. Other characters reach the line edit,
        // and the model hears of them through textEdited.
        if (a == 13 || a == 27) {
            m_model->DBNomen1_KeyPress(a);
            refresh();
            return true;
        }
        // Tab leaves the cell as a click elsewhere does; the grid then moves
        // on. Ctrl+Tab stays the work area's.
        if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
            (e->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
            m_model->closeEditor();
            refresh();
            m_grid->setFocus();
            // The key is sent on to the grid as a new event and passes through this filter again,
            // now with the grid as its target. It carries no text, so keyAscii gives 0 and the
            // grid's own Tab handling gets it.
            QKeyEvent move(QEvent::KeyPress, e->key(), e->modifiers());
            QApplication::sendEvent(m_grid, &move);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- the item picker ---

class StockListModel : public QAbstractTableModel {
public:
    StockListModel(vx::store::StockSelectModel& m, QObject* parent) : QAbstractTableModel(parent), m_m(m) {}
    // Children of a valid index count as none, as Qt expects of a flat table; the same holds for
    // the columns.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_m.items().size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 4; }
    // The field behind a column is looked up by name in columnFields(), because a header click can
    // change the order of the columns. A field other than the three compared is shown as cod_m.
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole || !i.isValid())
            return {};
        const vx::store::StockListItem& it = m_m.items()[i.row()];
        const std::string f = m_m.columnFields()[i.column()];
        if (f == "name")
            return it.name;
        if (f == "nom_N")
            return it.nom_N;
        if (f == "col_all")
            return it.col_all;
        return it.cod_m;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        const std::string f = m_m.columnFields()[s];
        // The header texts are stored in the order of language texts 2 to 5, so the text follows
        // the field and not the column position. For col_all the key is 4 and the header is
        // headers.value(2), wherever that column stands; value() gives an empty text if the list
        // is too short.
        const int key = f == "nom_N" ? 2 : f == "name" ? 3 : f == "col_all" ? 4 : 5;
        return headers.value(key - 2);
    }
    // The items change inside the picker's model without Qt's row signals, so the view is told to
    // read everything again. This drops its selection, which StockSelectWindow::refresh() sets
    // again from the model's current row.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    QStringList headers;

private:
    vx::store::StockSelectModel& m_m;
};

// m_keep holds a share of the picker model, and m_model refers into it. The model therefore lives
// as long as this window, even if the shell has taken up another picker in the meantime.
StockSelectWindow::StockSelectWindow(std::shared_ptr<vx::store::StockSelectModel> model, const QStringList& headers,
                                     const QString& caption)
    : m_keep(std::move(model)), m_model(*m_keep), m_headers(headers)
{
    setObjectName(QStringLiteral("Stock_select"));
    setWindowTitle(caption);
    auto* v = new QVBoxLayout(this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSel"));
    QPalette pal = m_search->palette();
    pal.setColor(QPalette::Base, kCellColour);
    m_search->setPalette(pal);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("DBGrid1"));
    m_items = new StockListModel(m_model, this);
    m_items->headers = headers;
    m_list->setModel(m_items);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    QPalette lp = m_list->palette();
    lp.setColor(QPalette::Base, kListColour);
    m_list->setPalette(lp);
    // Rows of one text line, and room for nine of them under the headers,
    // as many as the grid of the design holds.
    m_list->setWordWrap(false);
    const int rowHeight = m_list->fontMetrics().height() + 6;
    m_list->verticalHeader()->setMinimumSectionSize(rowHeight);
    m_list->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The minimum height is the header, nine rows, the frame on both sides and 2 pixels. With a
    // font height of 16 a row is 22 high, so the rows take 198.
    m_list->setMinimumSize(480, m_list->horizontalHeader()->sizeHint().height() + 9 * rowHeight + 2 * m_list->frameWidth() + 2);
    // As a child of the viewport the drop-down can be placed with the rectangles of the cells, but
    // it does not scroll along with them.
    m_drop = new QComboBox(m_list->viewport());
    m_drop->setObjectName(QStringLiteral("DBCombo1"));
    m_drop->hide();
    v->addWidget(m_search);
    v->addWidget(m_list);

    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (stale())
            return;
        m_model.setSearchText(t);
        refresh();
    });
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (stale())
            return;
        m_model.setCurrentRow(i.row());
        refresh();
    });
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (stale())
            return;
        // The count of picks is read before the model call, so that handOver() can tell from the
        // difference whether the double click really chose an item.
        const quint64 picks = m_model.picks();
        m_model.doubleClickRow(i.row());
        handOver(picks);
    });
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int) {
        if (stale())
            return;
        m_model.headerClick();
        // The columns can stand for other fields while the number of rows is the same, so the
        // reset is made here and does not wait for the checks in refresh().
        m_items->reset();
        refresh();
    });
    connect(m_drop, &QComboBox::activated, this, [this](int i) {
        if (stale())
            return;
        const quint64 picks = m_model.picks();
        // The remnant's text is read from the box before handOver(), whose refresh may clear the
        // entries.
        m_model.chooseRemnant(m_drop->itemText(i));
        handOver(picks);
    });
    // The drop-down belongs under its row: scrolling the list hides it.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // refresh() scrolls to the current row itself; without the guard that would hide the
        // drop-down it is about to place.
        if (m_refreshing)
            return;
        m_model.hideDropDown();
        m_drop->hide();
    });
    for (QWidget* w : {static_cast<QWidget*>(m_search), static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_drop)})
        w->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    // The popup list of a combo box is a window of its own, so its events do not pass through the
    // combo box and it needs the filter separately.
    m_drop->view()->window()->installEventFilter(this);
    m_items->reset();
    refresh();
}

void StockSelectWindow::fitColumns()
{
    // Shares of the list's whole width: the number a quarter, the quantity
    // and the unit an eighth each; the name what is left beside the scroll bar.
    const int whole = m_list->width();
    const auto fields = m_model.columnFields();
    QList<QPair<int, int>> widths;
    int nameColumn = 0;
    // The name column is found by its field and not by a fixed number, as the columns can change
    // places. With a list 480 wide, the number gets 120, the quantity and the unit 60 each, and
    // the name the rest.
    for (int c = 0; c < int(fields.size()); ++c) {
        const std::string f = fields[size_t(c)];
        if (f == "name")
            nameColumn = c;
        else
            widths.append({c, f == "nom_N" ? whole / 4 : whole / 8});
    }
    vx::ui::fitColumnsToView(m_list, nameColumn, widths);
}

StockSelectWindow::~StockSelectWindow() = default;

bool StockSelectWindow::stale()
{
    if (!storeValid || storeValid())
        return false;
    // Queued for the same reason as in the document window: the handler that noticed the lost
    // store returns before the window closes.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        QMetaObject::invokeMethod(sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    return true;
}

// The model is unloaded first, so the document windows that handedOver redraws find the picker
// already finished. This call is also what returns the focus to the document when the picker is
// closed without a choice.
void StockSelectWindow::closeEvent(QCloseEvent* e)
{
    if (m_model.isLoaded() && (!storeValid || storeValid()))
        m_model.Form_Unload();
    if (handedOver)
        handedOver();
    QWidget::closeEvent(e);
}

void StockSelectWindow::refresh()
{
    m_refreshing = true;
    if (m_search->text() != m_model.txtSel)
        m_search->setText(m_model.txtSel);
    // The row count alone would miss a new search that finds as many items as the last one, so the
    // list version is compared too. Without a change no reset is made, and the view keeps its
    // state.
    if (m_items->rowCount() != m_model.items().size() || m_listShown != m_model.listVersion()) {
        m_items->reset();
        m_listShown = m_model.listVersion();
    }
    fitColumns();
    const int row = m_model.currentRow();
    if (row >= 0) {
        // The selection comes after a possible reset, which would have cleared it. A negative row
        // means that there is nothing to select.
        m_list->selectRow(row);
        m_list->scrollTo(m_items->index(row, 0));
    }
    if (m_model.dropDownVisible()) {
        m_drop->clear();
        for (const auto& r : m_model.remnantRows())
            m_drop->addItem(r.ColRaz);
        // Under its row over the quantity column; above the row where the
        // list's bottom would cut it.
        const auto fields = m_model.columnFields();
        const int quantity = int(std::find_if(fields.begin(), fields.end(), [](const char* f) {
                                     return std::string(f) == "col_all";
                                 }) - fields.begin());
        const QRect at = m_list->visualRect(m_items->index(std::max(row, 0), quantity));
        const QRect room = m_list->viewport()->rect();
        const int w = std::min(90, room.width()), h = std::max(at.height() + 4, m_drop->minimumSizeHint().height());
        int y = at.bottom() + 1;
        // QRect::bottom() is the last pixel inside, hence the + 1 on both sides. For a row at 180
        // with height 22, y is 202; a box 26 high would end at 228, so in a viewport 220 high it
        // moves to 180 - 26 = 154.
        if (y + h > room.bottom() + 1)
            y = at.top() - h;
        // w is at most the viewport's width, so the upper bound of the clamp cannot fall below 0,
        // which std::clamp requires.
        m_drop->setGeometry(std::clamp(at.left(), 0, room.width() - w), std::max(0, y), w, h);
        m_drop->show();
    } else {
        m_drop->hide();
    }
    m_refreshing = false;
}

void StockSelectWindow::keyPress(int ascii)
{
    const quint64 picks = m_model.picks();
    m_model.Form_KeyPress(ascii);
    handOver(picks);
}

// Ends an action that may have chosen an item: redraw, let the document windows follow, then close
// if the count of picks moved. A count of 4 before and 5 now closes the picker; an action that
// chose nothing leaves it at 4 and the window stays open.
void StockSelectWindow::handOver(quint64 picksBefore)
{
    refresh();
    if (handedOver)
        handedOver();
    // An item handed over is the picker's work done: it closes, once the
    // event that chose it is over.
    if (m_model.picks() != picksBefore)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            QMetaObject::invokeMethod(sub, &QMdiSubWindow::close, Qt::QueuedConnection);
}

// Turns the keys of the search box, the list and the drop-down into calls of the picker's model.
// The order of the branches matters: Enter on the drop-down is caught before the general Enter and
// Esc, and those before the rules for single widgets.
bool StockSelectWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport()) {
        if (event->type() == QEvent::Resize && !m_refreshing)
            fitColumns();
        return false;
    }
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && stale())
        return true;
    // F1 opens the remnant list here, not the manual.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
            e->accept();
            return true;
        }
    }
    // A double click anywhere on the drop-down takes the remnant it shows:
    // its first press has opened the list, which then gets the double click.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == m_drop || watched == m_drop->view()->window()) &&
        m_drop->isVisible()) {
        // The popup is closed before the hand-over, which may hide the combo box and close the
        // whole window.
        m_drop->hidePopup();
        const quint64 picks = m_model.picks();
        m_model.chooseRemnant(m_drop->currentText());
        handOver(picks);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        const int a = keyAscii(e);
        // Enter on the visible drop-down takes the remnant it shows. Further down it would go to
        // the model as a plain Enter, without the chosen remnant.
        if (a == 13 && watched == m_drop && m_drop->isVisible()) {
            const quint64 picks = m_model.picks();
            m_model.chooseRemnant(m_drop->currentText());
            handOver(picks);
            return true;
        }
        if (a == 13 || a == 27) {
            keyPress(a);
            return true;
        }
        if (watched == m_list && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down))
            return true;  // moved on release, once
        if (watched == m_drop) {
            // A remnant is chosen by a click on an entry or by Enter only: the
            // combo box's own keys would choose one by moving through it.
            if (e->key() == Qt::Key_Left) {
                // Left leaves the remnants without choosing one: the model hides the drop-down,
                // the redraw follows it, and the list gets the keys back.
                m_model.hideDropDown();
                refresh();
                m_list->setFocus();
                return true;
            }
            const bool opensList = e->key() == Qt::Key_F4 || e->key() == Qt::Key_Space ||
                                   ((e->modifiers() & Qt::AltModifier) && e->key() == Qt::Key_Down);
            // F4, Space and Alt+Down open the popup and are let through; other keys stop here, so
            // they cannot change the shown entry.
            if (!opensList)
                return true;
        }
    }
    // The wheel would step a combo box through its entries as well, so it is swallowed for the
    // same reason as the keys.
    if (event->type() == QEvent::Wheel && watched == m_drop)
        return true;
    if (event->type() == QEvent::KeyRelease) {
        auto* e = static_cast<QKeyEvent*>(event);
        // F1 works from each of the watched widgets, Right only from the list, because in the
        // search box it moves the text cursor. Only F1 also moves the focus into the drop-down;
        // after Right the list keeps it.
        if (e->key() == Qt::Key_F1 || (watched == m_list && e->key() == Qt::Key_Right)) {
            m_model.requestDropDown();
            refresh();
            if (m_drop->isVisible() && e->key() == Qt::Key_F1)
                m_drop->setFocus();
            return true;
        }
        if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
            // 38 and 40 are the virtual key codes of Up and Down. The list reports them as a key
            // of the grid first; keyUpArrow then runs for the search box as well, so the arrows
            // work while the user is still typing a search.
            if (watched == m_list)
                m_model.gridKey(e->key() == Qt::Key_Up ? 38 : 40);
            m_model.keyUpArrow(e->key() == Qt::Key_Down);
            refresh();
            return true;
        }
        if (watched == m_list && e->key() == Qt::Key_Left) {
            // 37 is the virtual key code of Left. Unlike the keys above, the release is not
            // swallowed afterwards.
            m_model.gridKey(37);
            refresh();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- the shell ---

class StoreWindowsShell::DocHost : public vx::store::StoreDocHost {
public:
    // The host reaches the log, settings and dialogs through a reference to the shell, so the
    // shell has to outlive the document windows that own such hosts.
    DocHost(StoreWindowsShell& shell, QString windowName, DocKind kind)
        : m_shell(shell), m_name(std::move(windowName)), m_kind(kind)
    {
    }
    void LogMessage(const QString& text, int code) override { m_shell.m_s.log->LogMessage(text, QString(), code); }
    QString languageText(int n) override { return vx::common::LangText(*m_shell.m_s.state, m_name, n); }
    QVariant GetStatusSetting(const QString& key, const QVariant& def) override
    {
        return m_shell.m_s.settings->GetStatusSetting(key, def);
    }
    bool askYesNo(const QString& text) override
    {
        // No is passed as the default answer, and whatever is not a clear Yes counts as a refusal.
        return m_shell.m_s.log->MsgBoxOrLog(text, vx::ui::vbYesNo, vx::ui::vbNo) == vx::ui::vbYes;
    }
    void showMessage(const QString& text) override { m_shell.m_s.dialogs->msgBox(text, vx::ui::vbOKOnly); }
    QDate today() override { return m_shell.m_s.state->now().date(); }
    void showPicker() override { m_shell.showPicker(); }
    // Prints one document from the store and work databases and throws when either is not open,
    // before any office work begins. lookups and job live on the stack and the text callback
    // refers to this host, so nothing of the job may be kept after the call.
    void printDocument(int32_t number, const QString& comment) override
    {
        vx::common::ProgramState& st = *m_shell.m_s.state;
        if (!st.WorkDb || !st.StoreDb)
            throw std::runtime_error("The work or store database is not open.");
        // The office settings are brought up to date before the office context is used for the
        // output.
        if (m_shell.m_s.syncOffice)
            m_shell.m_s.syncOffice();
        CatalogueSubstitutions lookups(st);
        vx::store::StoreDocPrintJob job;
        job.kind = m_kind;
        job.number = number;
        job.comment = comment;
        job.caption = languageText(1);
        job.text = [this](int n) { return languageText(n); };
        job.lookups = &lookups;
        vx::store::printStoreDocument(*st.StoreDb, *st.WorkDb, *m_shell.m_s.office, job);
    }

private:
    StoreWindowsShell& m_shell;
    QString m_name;
    DocKind m_kind;
};

class StoreWindowsShell::PickerHost : public vx::store::StockSelectHost {
public:
    explicit PickerHost(StoreWindowsServices& s) : m_s(s) {}
    QVariant GetStatusSetting(const QString& key, const QVariant& def) override
    {
        return m_s.settings->GetStatusSetting(key, def);
    }
    void SaveStatusSetting(const QString& key, const QVariant& value) override
    {
        m_s.settings->SaveStatusSetting(key, value);
    }
    void LogMessage(const QString& text) override { m_s.log->LogMessage(text, QString(), 0); }

private:
    // A copy and not a reference: the picker model is shared with its window, so this host can
    // outlive the shell's own services.
    StoreWindowsServices m_s;
};

StoreWindowsShell::StoreWindowsShell(StoreWindowsServices s) : m_s(std::move(s)) {}

StoreWindowsShell::~StoreWindowsShell() = default;

// Gives null when the window is not open, since qobject_cast accepts null and returns it; callers
// test the result.
StoreDocWindow* StoreWindowsShell::window(DocKind kind) const
{
    return qobject_cast<StoreDocWindow*>(m_s.childWindow(kind == DocKind::In ? QStringLiteral("Sclad_Doc_In_List")
                                                                             : QStringLiteral("Sclad_Doc_Out_List")));
}

// Opens or shows the document window of one kind. Without a store database it only writes to the
// log. The picker has to exist before the window does, because the window's model is built on it.
void StoreWindowsShell::open(DocKind kind)
{
    vx::common::ProgramState& st = *m_s.state;
    const vx::store::StoreDocTwin& twin =
        kind == DocKind::In ? vx::store::StoreDocTwin::goodsIn() : vx::store::StoreDocTwin::goodsOut();
    if (!st.StoreDb) {
        m_s.log->LogMessage(QStringLiteral("Error in ") + twin.windowName + QStringLiteral(" - Form_Load "), QString(), 0);
        return;
    }
    // One picker for both windows, made anew for another store database.
    if (!m_picker || (m_pickerDb != st.StoreDb.get() && !window(DocKind::In) && !window(DocKind::Out))) {
        // The host is declared before the model because members are constructed in the order of
        // declaration and the model takes a reference to the host. While a document window is
        // still open the picker is not replaced, since that window refers to it.
        struct Bundle {
            explicit Bundle(StoreWindowsServices& s, vx::db::Database& db) : host(s), model(db, host) {}
            PickerHost host;
            vx::store::StockSelectModel model;
        };
        auto bundle = std::make_shared<Bundle>(m_s, *st.StoreDb);
        // This shared pointer points at the model but owns the whole bundle, so the host lives for
        // as long as somebody holds the model.
        m_picker = std::shared_ptr<vx::store::StockSelectModel>(bundle, &bundle->model);
        m_pickerDb = st.StoreDb.get();
    }
    // Read before showChild, which makes the window exist; only a window opened by this call is
    // moved below.
    const bool opened = window(kind) != nullptr;
    m_s.showChild(twin.windowName, [this, &st, &twin, kind]() -> QWidget* {
        vx::store::StoreDocRights rights;
        rights.change = st.Rights.ChangeStoreDocuments != 0;
        rights.remove = st.Rights.DeleteStoreDocuments != 0;
        auto* w = new StoreDocWindow(std::make_unique<DocHost>(*this, twin.windowName, kind), twin, *st.StoreDb,
                                     m_picker, rights, vx::common::LangText(st, twin.windowName, 1), st.ShowTooltips);
        w->closed = [this] { closePickers(); };
        // The database pointer is remembered as it was at creation. Once the program holds another
        // database or none, the comparison fails and the window closes itself at the next event.
        w->storeValid = [&st, db = st.StoreDb.get()] { return st.StoreDb.get() == db; };
        return w;
    }, StoreDocWindow::kWindowFlags);
    // The twins open a little apart, so that neither hides the other's title.
    if (!opened && kind == DocKind::Out)
        if (StoreDocWindow* w = window(kind))
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && sub->mdiArea()) {
                const QRect area = sub->mdiArea()->viewport()->rect();
                const QPoint to = sub->pos() + QPoint(-32, 32);
                // The shift is kept inside the area: from position (20, 10) the target is (-12,
                // 42), and x becomes 0. The max with 0 serves a window larger than the area, where
                // the upper bound would otherwise be negative and std::clamp undefined.
                sub->move(std::clamp(to.x(), 0, std::max(0, area.width() - sub->width())),
                          std::clamp(to.y(), 0, std::max(0, area.height() - sub->height())));
            }
}

// Shows the picker for the document window named by the model's ActivateFrom, 1 for goods-in and
// otherwise goods-out. The position is set only when the window is new, so a picker the user has
// moved stays there; the redraw and the focus come on each call.
void StoreWindowsShell::showPicker()
{
    vx::common::ProgramState& st = *m_s.state;
    std::shared_ptr<vx::store::StockSelectModel> picker = m_picker;
    const bool loaded = m_s.childWindow(QStringLiteral("Stock_select")) != nullptr;
    m_s.showChild(QStringLiteral("Stock_select"), [this, &st, picker]() -> QWidget* {
        QStringList headers;
        // Texts 2 to 5 in this order are what StockListModel::headerData counts on when it
        // subtracts 2 from the key.
        for (int n = 2; n <= 5; ++n)
            headers << vx::common::LangText(st, QStringLiteral("Stock_select"), n);
        auto* w = new StockSelectWindow(picker, headers, vx::common::LangText(st, QStringLiteral("Stock_select"), 1));
        w->storeValid = [&st, db = m_pickerDb] { return st.StoreDb.get() == db; };
        // Both document windows are told, whichever asked; afterPick() decides by itself which one
        // takes the focus.
        w->handedOver = [this] {
            for (DocKind k : {DocKind::In, DocKind::Out})
                if (StoreDocWindow* d = window(k))
                    d->afterPick();
        };
        return w;
    }, StockSelectWindow::kWindowFlags);
    if (auto* w = qobject_cast<StockSelectWindow*>(m_s.childWindow(QStringLiteral("Stock_select")))) {
        // Placed once, when it loads: just under the caller's current cell.
        StoreDocWindow* caller = window(picker->ActivateFrom == 1 ? DocKind::In : DocKind::Out);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (!loaded && caller && sub && sub->mdiArea()) {
            QTableWidget* g = caller->grid();
            const QRect cell = g->visualRect(g->model()->index(caller->model().currentRow(), 0));
            // move() works in the coordinates of the subwindow's parent, so the cell's corner goes
            // from the grid's viewport through the screen to that parent. The offset of one and a
            // half cell heights, 45 for a cell of 30, leaves the line being filled in view.
            const QPoint at = sub->parentWidget()->mapFromGlobal(g->viewport()->mapToGlobal(cell.bottomLeft())) +
                              QPoint(13, cell.height() * 3 / 2);
            const QRect area = sub->parentWidget()->rect();
            sub->move(std::clamp(at.x(), 0, std::max(0, area.width() - sub->width())),
                      std::clamp(at.y(), 0, std::max(0, area.height() - sub->height())));
        }
        // A picker that was already open did not pass through its constructor again, so it is
        // redrawn here from the model. The whole search text is then selected, and the first key
        // typed replaces it.
        w->refresh();
        w->search()->setFocus();
        w->search()->selectAll();
    }
}

// Runs when a document window closes. Closing the subwindow sends the picker through its own
// closeEvent, with the unload and the hand-over there; when no picker is open, nothing happens.
void StoreWindowsShell::closePickers()
{
    if (QWidget* w = m_s.childWindow(QStringLiteral("Stock_select")))
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->close();
}

}  // namespace vx::shell
