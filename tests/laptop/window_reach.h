#pragma once
// Whether the user can see and reach every button and box of a window on
// the screen: as it opens, or by scrolling to it, and by moving the keyboard
// focus onto it.

#include "support/settle.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

#include <string>

namespace vx::test {

inline bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QProgressBar*>(w);
}

inline QRect globalRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The part of w that shows: clipped by the frames that cut what does not
// fit (its window and the views of the scroll areas it lies in) and by the
// work area (global coordinates). How its own group boxes cut it is the
// window's layout, which other tests look at.
inline QRect shownPart(const QWidget* w, const QRect& work)
{
    QRect r = globalRect(w);
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const auto* scroll = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        if (p->isWindow() || (scroll && scroll->viewport() == p) || p->inherits("QMdiSubWindow"))
            r &= globalRect(p);
        if (p->isWindow())
            break;
    }
    return r & work;
}

// A box the window moved out of its frames on purpose (an add-on view's
// boxes beside the panel) is not part of what it shows.
inline bool placedOutside(const QWidget* w, const QWidget* root)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (!globalRect(p).intersects(globalRect(w)))
            return true;
        if (p == root)
            break;
    }
    return false;
}

// Where in w the keyboard works: a grid's current cell (its first one
// before it has one), a box's cursor; global coordinates.
inline QRect focusPlace(const QWidget* w)
{
    if (auto* view = qobject_cast<const QAbstractItemView*>(w)) {
        QModelIndex at = view->currentIndex();
        if (!at.isValid() && view->model())
            at = view->model()->index(0, 0, view->rootIndex());
        const QRect cell = at.isValid() ? view->visualRect(at) : QRect(0, 0, 1, 1);
        return QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    const QRect cursor = w->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return QRect(w->mapToGlobal(cursor.topLeft()), cursor.size().expandedTo(QSize(1, 1)));
}

// Whole in view; a control larger than the scroll area it lies in shows
// the place the keyboard works at instead.
inline bool wholeInView(const QWidget* w, const QRect& work)
{
    const QRect whole(w->mapToGlobal(QPoint(0, 0)), w->size());
    const QRect shown = shownPart(w, work);
    if (shown == whole)
        return true;
    const QScrollArea* scroll = nullptr;
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow() && !scroll; p = p->parentWidget())
        scroll = qobject_cast<const QScrollArea*>(p);
    if (!scroll || shown.isEmpty())
        return false;
    const QRect view = shownPart(scroll->viewport(), work);
    if (whole.width() <= view.width() && whole.height() <= view.height())
        return false;
    const QRect place = focusPlace(w) & whole;
    return (shown & place) == place;
}

// The controls of the window the user works with: not those inside another
// control (a combo box's line, a grid's cell boxes and scroll bars).
inline QList<QWidget*> controlsOf(QWidget* root)
{
    QList<QWidget*> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!isControl(w) || !w->isVisible() || w->window() != root->window() || placedOutside(w, root))
            continue;
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
            inner = inner || isControl(p);
        if (!inner)
            out << w;
    }
    return out;
}

inline std::string rect(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

inline std::string describe(const QWidget* w)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    const QString shown = text.isEmpty() ? name : name + QStringLiteral(" \"") + text + u'"';
    return shown.toStdString();
}

// One line for each control of the window that is cut by the work area and
// cannot be brought into view: by a scroll area of the window, and by the
// keyboard focus for the controls Tab stops at. The keyboard goes to each of
// those in turn, and each must be whole in view then.
inline std::string outOfReach(QWidget* root, const QRect& work, const std::string& window)
{
    std::string faults;
    const QList<QWidget*> controls = controlsOf(root);
    for (QWidget* w : controls) {
        if (wholeInView(w, work))
            continue;
        QScrollArea* scroll = nullptr;
        for (QWidget* p = w->parentWidget(); p && p != root->parentWidget() && !scroll; p = p->parentWidget())
            scroll = qobject_cast<QScrollArea*>(p);
        if (!scroll) {
            faults += window + ": " + describe(w) + " is cut and nothing scrolls to it\n";
            continue;
        }
        // As the user scrolls to it: all of it, or where it is worked at
        // when it is larger than the view.
        const QRect r(w->mapTo(scroll->widget(), QPoint(0, 0)), w->size());
        if (r.width() <= scroll->viewport()->width() && r.height() <= scroll->viewport()->height())
            scroll->ensureVisible(r.x() + r.width() / 2, r.y() + r.height() / 2, (r.width() + 1) / 2,
                                  (r.height() + 1) / 2);
        else
            scroll->ensureWidgetVisible(w, 0, 0);
        settle();
        if (!wholeInView(w, work))
            faults += window + ": " + describe(w) + " is cut and its scroll area cannot show it: " +
                      rect(globalRect(w)) + " shows " + rect(shownPart(w, work)) + "\n";
    }
    for (QWidget* w : controls) {
        if (!w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // The keyboard comes to it from elsewhere.
        if (w->hasFocus())
            w->clearFocus();
        w->setFocus(Qt::TabFocusReason);
        settle();
        if (QApplication::focusWidget() != w && !w->isAncestorOf(QApplication::focusWidget()))
            continue;  // a box that hands the focus on (a grid to its cell) is judged by the first part
        if (!wholeInView(w, work))
            faults += window + ": " + describe(w) + " is out of view when it has the keyboard\n";
    }
    return faults;
}

}  // namespace vx::test
