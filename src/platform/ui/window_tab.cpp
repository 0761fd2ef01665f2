#include "platform/ui/window_tab.h"

#include "platform/ui/window_fit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace vx::ui {

namespace {

// Marks a grid whose Tab rule is chosen (true: walked cell by cell), so that
// followTabRule leaves it.
const char* const kRuleChosen = "vxGridTabCells";
// Marks a widget shown in a cell that the grid's Tab reaches.
const char* const kCellWidget = "vxGridTabCellWidget";
// The focus chain runs through every widget of the main window: a walk
// along it stops at the window it started from, or here at the latest.
constexpr int kChainGuard = 100000;

// Tab or Shift+Tab as the focus chain reads them; forward tells which.
bool isTab(const QEvent* e, bool& forward)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<const QKeyEvent*>(e);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier))) {
        forward = false;
        return true;
    }
    if (k->key() == Qt::Key_Tab) {
        forward = true;
        return true;
    }
    return false;
}

class GridTabRule;

// The grid's own editor: Tab in its last cell (Shift+Tab in its first)
// stores what was typed and leaves the grid instead of going round to the
// other end.
class LeavingDelegate : public QStyledItemDelegate {
public:
    LeavingDelegate(GridTabRule* rule, QAbstractItemView* view) : QStyledItemDelegate(view), m_rule(rule), m_view(view) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QPointer<GridTabRule> m_rule;  // goes with the grid, maybe before its editor
    QAbstractItemView* m_view;
};

class GridTabRule : public QObject {
public:
    GridTabRule(QTableView* view) : QObject(view), m_view(view), m_viewport(view->viewport())
    {
        view->setProperty(kRuleChosen, true);
        view->setTabKeyNavigation(true);
        view->installEventFilter(this);
        m_viewport->installEventFilter(this);
        // Only the grid's plain editor is replaced: a window's own stays.
        if (QAbstractItemDelegate* d = view->itemDelegate(); d && d->metaObject() == &QStyledItemDelegate::staticMetaObject)
            view->setItemDelegate(new LeavingDelegate(this, view));
        takeCellWidgets();
    }

    // The shown, enabled cell after (or before) from in reading order;
    // invalid past the grid's end. From no cell, the first (or last).
    QModelIndex neighbour(const QModelIndex& from, bool forward) const
    {
        const QAbstractItemModel* m = m_view->model();
        if (!m)
            return {};
        const QHeaderView* rows = m_view->verticalHeader();
        const QHeaderView* cols = m_view->horizontalHeader();
        const int nRows = m->rowCount(m_view->rootIndex()), nCols = m->columnCount(m_view->rootIndex());
        if (nRows == 0 || nCols == 0)
            return {};
        const int step = forward ? 1 : -1;
        int r = from.isValid() ? rows->visualIndex(from.row()) : (forward ? 0 : nRows - 1);
        int c = from.isValid() ? cols->visualIndex(from.column()) + step : (forward ? 0 : nCols - 1);
        for (; r >= 0 && r < nRows; r += step, c = forward ? 0 : nCols - 1) {
            const int row = rows->logicalIndex(r);
            if (m_view->isRowHidden(row))
                continue;
            for (; c >= 0 && c < nCols; c += step) {
                const int col = cols->logicalIndex(c);
                if (m_view->isColumnHidden(col))
                    continue;
                const QModelIndex cell = m->index(row, col, m_view->rootIndex());
                if (cell.flags() & Qt::ItemIsEnabled)
                    return cell;
            }
        }
        return {};
    }

    // Tab goes on to the window's next (or previous) box: the grid hands
    // the key to the window's own focus chain.
    void leave(bool forward)
    {
        QPointer<QTableView> view = m_view;
        if (!view->hasFocus())
            view->setFocus(Qt::OtherFocusReason);
        m_leaving = true;
        view->setTabKeyNavigation(false);
        QKeyEvent key(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                      forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(view, &key);
        if (view)
            view->setTabKeyNavigation(true);
        m_leaving = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Compared as pointers only: the grid may be on its way out.
        if (watched == m_viewport) {
            // A widget put into a cell later is taken in once it is placed.
            if (e->type() == QEvent::ChildAdded && !m_scanQueued) {
                m_scanQueued = true;
                QMetaObject::invokeMethod(this, [this] {
                    m_scanQueued = false;
                    takeCellWidgets();
                }, Qt::QueuedConnection);
            }
            return false;
        }
        bool forward = true;
        if (watched == m_view) {
            if (e->type() == QEvent::FocusIn) {
                enteredBy(static_cast<QFocusEvent*>(e)->reason());
                return false;
            }
            if (m_leaving || !isTab(e, forward))
                return false;
            step(m_view->currentIndex(), forward);
            return true;
        }
        if (!isTab(e, forward))
            return false;
        for (auto* w = qobject_cast<QWidget*>(watched); w && w != m_view; w = w->parentWidget())
            if (const QModelIndex cell = cellOf(w); cell.isValid()) {
                step(cell, forward);
                return true;
            }
        return false;
    }

private:
    void step(const QModelIndex& from, bool forward)
    {
        const QModelIndex next = neighbour(from, forward);
        if (next.isValid())
            enter(next);
        else
            leave(forward);
    }

    // Tab from the box before the grid starts at its first cell, Shift+Tab
    // from the box after it at its last.
    void enteredBy(Qt::FocusReason reason)
    {
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
            return;
        const QModelIndex cell = neighbour({}, reason == Qt::TabFocusReason);
        if (!cell.isValid())
            return;
        m_view->scrollTo(cell);
        m_view->setCurrentIndex(cell);
        // The focus moves on to the cell's widget once this focus change is over.
        if (QWidget* w = m_view->indexWidget(cell))
            QMetaObject::invokeMethod(this, [w = QPointer<QWidget>(w)] {
                if (w && w->isVisible() && w->isEnabled())
                    w->setFocus(Qt::TabFocusReason);
            }, Qt::QueuedConnection);
    }

    void enter(const QModelIndex& cell)
    {
        // Into view first: a window that redraws its grid on scrolling then
        // still finds the cell it had.
        m_view->scrollTo(cell);
        m_view->setCurrentIndex(cell);
        QWidget* w = m_view->indexWidget(cell);
        if (w && w->isVisible() && w->isEnabled())
            w->setFocus(Qt::TabFocusReason);
        else if (!m_view->hasFocus())
            m_view->setFocus(Qt::OtherFocusReason);
    }

    QModelIndex cellOf(const QWidget* w) const
    {
        const QAbstractItemModel* m = m_view->model();
        if (!m)
            return {};
        for (int r = 0; r < m->rowCount(m_view->rootIndex()); ++r)
            for (int c = 0; c < m->columnCount(m_view->rootIndex()); ++c) {
                const QModelIndex cell = m->index(r, c, m_view->rootIndex());
                if (m_view->indexWidget(cell) == w)
                    return cell;
            }
        return {};
    }

    // A widget shown in a cell is reached through the grid's Tab, not as a
    // box of its own after the window's last one.
    void takeCellWidgets()
    {
        const QAbstractItemModel* m = m_view->model();
        if (!m)
            return;
        for (int r = 0; r < m->rowCount(m_view->rootIndex()); ++r)
            for (int c = 0; c < m->columnCount(m_view->rootIndex()); ++c) {
                QWidget* w = m_view->indexWidget(m->index(r, c, m_view->rootIndex()));
                if (!w || w->property(kCellWidget).isValid())
                    continue;
                w->setProperty(kCellWidget, true);
                w->installEventFilter(this);
                for (QWidget* part : w->findChildren<QWidget*>())
                    part->installEventFilter(this);
                if (w->focusPolicy() & Qt::TabFocus)
                    w->setFocusPolicy(Qt::ClickFocus);
            }
    }

    QTableView* m_view;
    QWidget* m_viewport;
    bool m_leaving = false;
    bool m_scanQueued = false;
};

bool LeavingDelegate::eventFilter(QObject* object, QEvent* event)
{
    bool forward = true;
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && m_rule && isTab(event, forward) && !m_rule->neighbour(m_view->currentIndex(), forward).isValid()) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_rule->leave(forward);
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// Takes typing on one line (a spin box's too) or in cells: what a window's
// first box is.
bool takesTyping(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->isEditable();
    if (const auto* v = qobject_cast<const QAbstractItemView*>(w))
        return v->property(kRuleChosen).toBool();
    return false;
}

// A box Tab stops at: a widget that hands the focus on (to its inner part,
// as a tab control or a spin box does, or to its control) is none.
bool isTabStop(const QWidget* w)
{
    return !w->isWindow() && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus);
}

// The control that hands the focus on to its part stop, if any: Tab
// reaches the part through it, so it stands just before the part.
QWidget* compoundOf(QWidget* stop, const QWidget* window)
{
    QWidget* compound = nullptr;
    for (QWidget* p = stop->parentWidget(); p && p != window; p = p->parentWidget()) {
        QWidget* proxy = p->focusProxy();
        while (proxy && proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (proxy == stop)
            compound = p;
    }
    return compound;
}

// Widgets in reading order: rows from the top, each row from the left; a
// widget whose top lies in the upper half of a row's lowest widget joins it.
void sortByPlace(QList<QWidget*>& widgets)
{
    std::stable_sort(widgets.begin(), widgets.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    for (qsizetype start = 0; start < widgets.size();) {
        int rowEnd = widgets[start]->y() + std::max(1, widgets[start]->height() / 2);
        qsizetype end = start + 1;
        for (; end < widgets.size() && widgets[end]->y() < rowEnd; ++end)
            rowEnd = std::min(rowEnd, widgets[end]->y() + std::max(1, widgets[end]->height() / 2));
        std::stable_sort(widgets.begin() + start, widgets.begin() + end,
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        start = end;
    }
}

// The widgets a layout places, as the user reads them: a grid row by row,
// a form line by line (caption, then field), a row or column in its order.
void layoutWidgets(QLayout* layout, QList<QWidget*>& out)
{
    struct Item {
        int row, column;
        QLayoutItem* item;
    };
    QList<Item> items;
    for (int i = 0; i < layout->count(); ++i) {
        Item it{0, i, layout->itemAt(i)};
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &it.row, &it.column, &rowSpan, &columnSpan);
        } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getItemPosition(i, &it.row, &role);
            it.column = int(role);
        } else if (auto* box = qobject_cast<QBoxLayout*>(layout);
                   box && (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop)) {
            it.column = -i;
        }
        items << it;
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    for (const Item& it : items) {
        if (QWidget* w = it.item->widget())
            out << w;
        else if (QLayout* sub = it.item->layout())
            layoutWidgets(sub, out);
    }
}

// The Tab stops under parent in reading order: the children its layout
// places in the layout's order, the others by their place; each child
// before the stops inside it. A tab control's tabs come before its pages.
void readingOrder(QWidget* parent, QList<QWidget*>& out)
{
    QList<QWidget*> children;
    if (auto* tabs = qobject_cast<QTabWidget*>(parent))
        children << tabs->tabBar();
    if (QLayout* l = parent->layout())
        layoutWidgets(l, children);
    QList<QWidget*> placed;
    for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !children.contains(w))
            placed << w;
    sortByPlace(placed);
    children << placed;
    for (QWidget* w : children) {
        if (w->parentWidget() != parent)
            continue;  // a layout may hold a widget of another parent
        if (isTabStop(w))
            out << w;
        readingOrder(w, out);
    }
}

// The window's Tab stops in the order the focus chain has them now.
QList<QWidget*> chainOrder(QWidget* window)
{
    QList<QWidget*> out;
    QWidget* w = window->nextInFocusChain();
    for (int guard = 0; w && w != window && guard < kChainGuard; w = w->nextInFocusChain(), ++guard)
        if (window->isAncestorOf(w) && isTabStop(w))
            out << w;
    return out;
}

// Windows whose Tab order is their own design (a sketch of the module).
const char* const kOwnTabOrder = "vxOwnTabOrder";

bool isEnter(const QKeyEvent* k)
{
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Enter here keeps its own meaning: a multi-line box, or a grid's cell
// editor or a box shown over its cells.
bool keepsEnter(const QWidget* focus, const QWidget* window)
{
    for (const QWidget* w = focus; w && w != window; w = w->parentWidget()) {
        if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
            return true;
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w); view && view != focus)
            return true;
    }
    return false;
}

QAbstractButton* defaultButtonOf(QWidget* window);

// The keyboard rules of one window: the Enter rule, and the first box at
// the window's first showing. One per window, a child of it.
class KeyRules : public QObject {
public:
    // The window's rules, null when it has none.
    static KeyRules* find(const QWidget* window)
    {
        for (QObject* o : window->children())
            if (auto* rules = dynamic_cast<KeyRules*>(o))
                return rules;
        return nullptr;
    }
    static KeyRules* of(QWidget* window)
    {
        KeyRules* rules = find(window);
        return rules ? rules : new KeyRules(window);
    }

    QPointer<QAbstractButton> defaultButton;  // enterClicks's
    bool focusAtShow = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_window)
            return false;
        if (e->type() == QEvent::Show && focusAtShow && m_window->isWindow()) {
            // Shown again, the window keeps the box the user was in.
            if (!m_shown || !m_window->focusWidget())
                focusFirstBox(m_window);
            m_shown = true;
        }
        if (e->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent*>(e)))
            return false;
        // Here only when no control took the key.
        QWidget* focus = m_window->focusWidget();
        if (focus && keepsEnter(focus, m_window))
            return false;
        // A command button outside a dialog leaves Enter to its window.
        auto* b = qobject_cast<QAbstractButton*>(focus);
        if (b && (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) && b->isVisible() && b->isEnabled()) {
            b->click();
            return true;
        }
        QAbstractButton* button = defaultButtonOf(m_window);
        if (!button || !button->isVisible() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }

private:
    explicit KeyRules(QWidget* window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    QWidget* m_window;
    bool m_shown = false;
};

// The button Enter clicks in window where no control takes it.
QAbstractButton* defaultButtonOf(QWidget* window)
{
    if (const KeyRules* rules = KeyRules::find(window); rules && rules->defaultButton)
        return rules->defaultButton;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isDefault() && b->window() == window->window() && b->isVisibleTo(window) && b->isEnabled())
            return b;
    return nullptr;
}

}  // namespace

void followGridTab(QAbstractItemView* grid, GridTab how)
{
    if (!grid || grid->property(kRuleChosen).isValid())
        return;
    auto* table = qobject_cast<QTableView*>(grid);
    if (how == GridTab::Cells && table) {
        new GridTabRule(table);
        return;
    }
    grid->setProperty(kRuleChosen, false);
    grid->setTabKeyNavigation(false);
}

void followTabRule(QWidget* window)
{
    if (!window)
        return;
    // Popups (a combo box's list, a date box's calendar) have their own keys.
    const QWidget* top = window->window();
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>())
        if (v->window() == top && v->tabKeyNavigation())
            followGridTab(v, v->editTriggers() == QAbstractItemView::NoEditTriggers ? GridTab::Stop : GridTab::Cells);
    for (QPlainTextEdit* e : window->findChildren<QPlainTextEdit*>())
        if (e->window() == top)
            e->setTabChangesFocus(true);
    for (QTextEdit* e : window->findChildren<QTextEdit*>())
        if (e->window() == top)
            e->setTabChangesFocus(true);
    if (window->property(kOwnTabOrder).toBool())
        return;
    // Tab follows the window's layout, whatever order its boxes were made in.
    QList<QWidget*> order;
    readingOrder(window, order);
    if (order == chainOrder(window))
        return;
    QWidget* previous = nullptr;
    for (QWidget* stop : order) {
        QWidget* compound = compoundOf(stop, window);
        if (previous)
            QWidget::setTabOrder(previous, compound ? compound : stop);
        if (compound)
            QWidget::setTabOrder(compound, stop);
        previous = stop;
    }
}

void keepOwnTabOrder(QWidget* window)
{
    if (window)
        window->setProperty(kOwnTabOrder, true);
}

void focusFirstBox(QWidget* window)
{
    if (!window)
        return;
    QWidget* firstControl = nullptr;
    QWidget* w = window->nextInFocusChain();
    for (int guard = 0; w && w != window && guard < kChainGuard; w = w->nextInFocusChain(), ++guard) {
        // A widget with a focus proxy hands the focus on: the proxy is the stop.
        if (!window->isAncestorOf(w) || !isTabStop(w) || !w->isVisibleTo(window) || !w->isEnabled())
            continue;
        if (takesTyping(w)) {
            w->setFocus(Qt::TabFocusReason);
            // What the user types replaces the value the box proposes, also
            // when the box had the focus already.
            if (auto* line = qobject_cast<QLineEdit*>(w))
                line->selectAll();
            return;
        }
        // A tab control's tabs only when its pages offer nothing.
        if (!firstControl || (qobject_cast<QTabBar*>(firstControl) && !qobject_cast<QTabBar*>(w)))
            firstControl = w;
    }
    // Among buttons Enter's comes first: Enter and Space then agree (a
    // message box's No stays its default).
    if (qobject_cast<QPushButton*>(firstControl))
        if (QAbstractButton* d = defaultButtonOf(window); d && d->isVisibleTo(window) && d->isEnabled())
            firstControl = d;
    if (firstControl)
        firstControl->setFocus(Qt::TabFocusReason);
    else
        window->setFocus(Qt::OtherFocusReason);
}

void enterClicks(QWidget* window, QAbstractButton* button)
{
    if (window && button)
        KeyRules::of(window)->defaultButton = button;
}

void followKeyRules(QWidget* window)
{
    if (!window)
        return;
    followTabRule(window);
    KeyRules::of(window)->focusAtShow = true;
}

void backToBox(QWidget* box)
{
    if (!box)
        return;
    // A window of the work area first comes to the front of the others.
    for (QWidget* p = box->parentWidget(); p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            if (QMdiArea* area = sub->mdiArea(); area && area->activeSubWindow() != sub)
                area->setActiveSubWindow(sub);
            break;
        }
    if (!box->isActiveWindow())
        box->activateWindow();
    box->setFocus(Qt::OtherFocusReason);
    // It may have kept the focus while the boxes around it scrolled away.
    for (QWidget* p = box->parentWidget(); p; p = p->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(p))
            showInScroll(scroll, box);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        spin->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

}  // namespace vx::ui
