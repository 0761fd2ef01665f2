/*
 * Keeps a tree widget in step with the model's tree, turns clicks and arrow keys into nodeClicked,
 * and wraps a save with its cursor and report. m_items ties the two trees together by position:
 * m_items[0] is node 1, so a computed index of 0 means no node. Three flags carry state between
 * event handlers: m_filling mutes them during a refill, m_pressed leaves a node change to the
 * click that follows, and m_keepFocus tells showOneLine not to take the keyboard.
 */
#include "properties/property_form.h"

#include "platform/ui/stored_text.h"
#include "platform/ui/window_fit.h"
#include "platform/ui/window_tab.h"
#include "properties/image_list.h"
#include "properties/property_tree_view.h"
#include "standards/menus/Menu_form.h"

#include <QApplication>
#include <QCursor>
#include <QPlainTextEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace vx::properties {

namespace {
QRect pixels(const QRect& twips)
{
    // Place and size are divided separately and rounded down, so a right edge can fall a pixel
    // short: x 20 and width 25 give 1 + 1 = 2, while 45 twips would give 3.
    return {PropertyForm::px(twips.x()), PropertyForm::px(twips.y()), PropertyForm::px(twips.width()),
            PropertyForm::px(twips.height())};
}
}  // namespace

// The tree is held by reference and must outlive the window.
PropertyForm::PropertyForm(PropertyTree& tree, const QString& name, const Layout& layout, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_tree(tree)
{
    setObjectName(name);
    setFixedSize(px(layout.window.width()), px(layout.window.height()));
    TreeView2 = new QTreeWidget(this);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setHeaderHidden(true);
    TreeView2->setGeometry(pixels(layout.tree));
    ApplySelected = new QPushButton(this);
    ApplySelected->setObjectName(QStringLiteral("ApplySelected"));
    ApplySelected->setGeometry(pixels(layout.all));
    OK_Command = new QPushButton(QStringLiteral("OK"), this);
    OK_Command->setObjectName(QStringLiteral("OK_Command"));
    OK_Command->setGeometry(pixels(layout.ok));
    connect(TreeView2, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // indexOf gives -1 for an item it does not find, which becomes 0 here and is ignored
        // below.
        const int index = int(m_items.indexOf(item)) + 1;
        m_keepFocus = false;
        if (index > 0)
            nodeClicked(index);
    });
    // A node reached with the arrow keys shows its editor as a click does;
    // the keyboard stays in the tree, Tab takes it to the editor. The
    // mouse's own change of node is left to its click.
    connect(TreeView2, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The test for focus drops changes of node made by the program while the user is
        // elsewhere; a null item means that the tree has no current node.
        if (m_filling || m_pressed || !item || !TreeView2->hasFocus())
            return;
        const int index = int(m_items.indexOf(item)) + 1;
        if (index <= 0)
            return;
        m_keepFocus = true;
        nodeClicked(index);
    });
    // Mouse events of an item view arrive at its viewport, so a filter on the tree widget itself
    // would miss them.
    TreeView2->viewport()->installEventFilter(this);
    // Enter where no box takes it (the tree, a one-line editor) is OK.
    vx::ui::enterClicks(this, OK_Command);
}

void PropertyForm::showOneLine(QLineEdit* box, const QString& text, bool takesFocus)
{
    // The box being typed in keeps its cursor when it shows its text already.
    if (box->text() != text || !box->hasFocus()) {
        box->setText(text);
        box->selectAll();
    }
    if (takesFocus && !m_keepFocus)
        box->setFocus();
}

void PropertyForm::showList(QPlainTextEdit* box, const QString& text)
{
    // setPlainText would also throw away the box's undo history.
    if (vx::ui::plainText(box) != text)
        box->setPlainText(text);
}

void PropertyForm::openSelectedGroup()
{
    // The range test covers a tree with nothing selected as well as a selection that has no item
    // yet.
    if (const int sel = m_tree.selected(); sel >= 1 && sel <= m_items.size())
        m_items[sel - 1]->setExpanded(true);
}

void PropertyForm::watchOneLine(QLineEdit* box)
{
    m_oneLine = box;
    box->installEventFilter(this);
}

void PropertyForm::watchRightButton()
{
    m_rightButton = true;
}

void PropertyForm::fillTree(const QString& caption)
{
    // Stays set until the end, so that a one-line box losing the focus during the refill is not
    // written back by eventFilter.
    m_filling = true;
    QStringList closed;
    // Closed groups are remembered by key, not by index, because a node added or removed shifts
    // the indexes after it.
    for (int i = 0; i < m_items.size() && i < m_tree.count(); ++i)
        if (m_items[i]->childCount() > 0 && !m_items[i]->isExpanded())
            closed << m_items[i]->data(0, Qt::UserRole).toString();
    QWidget* focus = QApplication::focusWidget();
    m_items = fillTreeWidget(*TreeView2, m_tree);
    for (int i = 0; i < m_items.size(); ++i) {
        m_items[i]->setData(0, Qt::UserRole, m_tree.at(i + 1).key);
        if (closed.contains(m_tree.at(i + 1).key))
            m_items[i]->setExpanded(false);
    }
    // The tree's refill moves no keyboard: the editor placed next leaves it.
    m_keepFocus = true;
    // Only a focus that was inside this window and has moved is put back; one held by another
    // window is left alone.
    if (focus && isAncestorOf(focus) && QApplication::focusWidget() != focus)
        focus->setFocus(Qt::OtherFocusReason);
    vx::ui::widenColumnsToTexts(TreeView2);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    m_filling = false;
}

void PropertyForm::refreshNode(int index)
{
    refreshTreeItem(m_items, m_tree, index);
    vx::ui::widenColumnsToTexts(TreeView2);
}

void PropertyForm::loaded(bool ok, const QString& error)
{
    OK_Command->setEnabled(ok);
    // Both buttons follow ok on each call, so a good build after a failed one enables them again.
    ApplySelected->setEnabled(ok);
    if (!ok && showMessage)
        showMessage(error);
}

SaveResult PropertyForm::runWithWaitCursor(const std::function<SaveResult()>& save)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SaveResult r = save();
    QApplication::restoreOverrideCursor();
    return r;
}

void PropertyForm::report(const SaveResult& r)
{
    // The three steps are independent: a save that changed no row has ok without wrote, so it
    // skips the redraw but still takes the keyboard back, while a failed one only shows its
    // message.
    if (!r.message.isEmpty()) {
        if (showMessage)
            showMessage(r.message);
        else
            QMessageBox::warning(this, windowTitle(), r.message);
    }
    if (r.wrote && saved)
        saved();
    // A line that the save's fill or redraw logged may have opened the
    // message window over this one; the user goes on here.
    if (r.ok)
        takeKeyboardAfterFill();
}

QLabel* PropertyForm::pictureBox(QWidget* parent, const QRect& twips)
{
    auto* box = new QLabel(parent);
    box->setObjectName(QStringLiteral("Image1"));
    // The size must be set before showPicture, which draws the picture at the size the box has
    // then.
    box->setGeometry(pixels(twips));
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->lower();
    showPicture(box, QStringLiteral("empty"));
    return box;
}

void PropertyForm::showPicture(QLabel* box, const QString& key)
{
    box->setPixmap(QPixmap::fromImage(ImageList1(key, box->size())));
}

void PropertyForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        m_inSubWindow = sub != nullptr;
        // Without this, a former sub-window would still call activated() after the form has moved
        // to another parent.
        disconnect(m_subWindowState);
        if (sub)
            m_subWindowState = connect(sub, &QMdiSubWindow::windowStateChanged, this,
                                       [this](Qt::WindowStates before, Qt::WindowStates now) {
                                           // Only the step from inactive to active counts;
                                           // maximising a sub-window that is already active
                                           // changes its state too, but has the active flag on
                                           // both sides.
                                           if (!(before & Qt::WindowActive) && (now & Qt::WindowActive) &&
                                               !m_takingKeyboard)
                                               activated();
                                       });
    }
    // Inside the main window's area only the sub-window's activation counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_inSubWindow)
        activated();
    QWidget::changeEvent(event);
}

void PropertyForm::takeKeyboardAfterFill()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || !sub->mdiArea())
        return;
    // Activating the sub-window sets off the state handler in changeEvent; the flag keeps it from
    // calling activated().
    m_takingKeyboard = true;
    sub->mdiArea()->setActiveSubWindow(sub);
    m_takingKeyboard = false;
}

QString PropertyForm::choose(standards::menus::Menu_form* menus, const QString& submenu,
                             const QList<QPair<QString, QString>>& offered, const QStringList& greyed)
{
    // With A, B and C offered and B greyed, popup gets A and C, while the menu service gets all
    // three and the greyed names.
    if (popup) {
        QList<QPair<QString, QString>> enabled;
        for (const auto& item : offered)
            if (!greyed.contains(item.first))
                enabled.append(item);
        return popup(enabled);
    }
    return menus ? menus->choose(submenu, offered, QCursor::pos(), greyed) : QString();
}

bool PropertyForm::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the tree handles the press, so m_pressed is already set when the
    // press changes the current node.
    if (watched == TreeView2->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        m_pressed = true;
    else if (watched == TreeView2->viewport() && event->type() == QEvent::MouseButtonRelease)
        m_pressed = false;
    if (m_rightButton && watched == TreeView2->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The right press highlighted the node under the pointer: it is the
        // node the menu acts on, clicked first as the left button would.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const int index = int(m_items.indexOf(TreeView2->itemAt(at))) + 1;
        // A release on empty space gives index 0 and one on the selected node needs no second
        // click; in both cases the menu still opens for the present selection.
        if (index > 0 && index != m_tree.selected()) {
            m_keepFocus = false;
            nodeClicked(index);
        }
        rightButton();
        // The release is used up here and does not reach the tree.
        return true;
    }
    if (m_oneLine && watched == m_oneLine && event->type() == QEvent::FocusOut && !m_filling)
        oneLineFocusLost();
    // The focus event is passed on, so the box still does its own handling of it.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx::properties
