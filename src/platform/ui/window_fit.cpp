#include "platform/ui/window_fit.h"

#include <QHeaderView>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace vx::ui {

QRect firstWindowRect(const QRect& available)
{
    if (available.isEmpty())
        return available;
    // Large enough for the toolbar and the child windows, with the desktop
    // still showing around it.
    const int w = std::max(1, available.width() * 9 / 10);
    const int h = std::max(1, available.height() * 9 / 10);
    QRect r(0, 0, w, h);
    r.moveCenter(available.center());
    return r;
}

QRect fitRect(const QRect& wanted, const QRect& area)
{
    if (area.isEmpty())
        return wanted;
    QRect r = wanted;
    r.setWidth(std::clamp(r.width(), 1, area.width()));
    r.setHeight(std::clamp(r.height(), 1, area.height()));
    // Moving the left edge into the area first keeps the top left visible
    // when the window is as large as the area.
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

QRect fitToScreen(const QRect& wanted, const QRect& available)
{
    if (available.isEmpty())
        return wanted;
    // The client area fits where the frame leaves room for it.
    QRect inner = available.adjusted(0, 0, -kFrameAllowanceWidth, -kFrameAllowanceHeight);
    if (inner.isEmpty())
        inner = available;
    return fitRect(wanted, inner);
}

void fitIntoArea(QMdiSubWindow* sub, const QMdiArea* area)
{
    if (!sub || !area)
        return;
    const QWidget* viewport = area->viewport();
    // A viewport that was never laid out has Qt's placeholder size: the
    // host fits its windows again once the area is shown.
    if (!viewport || !area->isVisible())
        return;
    const QRect room(QPoint(0, 0), viewport->size());
    if (room.isEmpty())
        return;
    const QRect fitted = fitRect(sub->geometry(), room);
    if (fitted == sub->geometry())
        return;
    // A content that cannot shrink keeps its minimum: then it is at least
    // brought to the area's top left, where its close button is reachable.
    const QSize minimum = sub->minimumSizeHint().expandedTo(sub->minimumSize());
    QRect r = fitted;
    r.setSize(r.size().expandedTo(minimum));
    r = QRect(QPoint(std::max(0, std::min(r.left(), room.right() - r.width() + 1)),
                     std::max(0, std::min(r.top(), room.bottom() - r.height() + 1))),
              r.size());
    sub->setGeometry(r);
}

void closeHostWindow(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            sub->close();
            return;
        }
        if (p->isWindow()) {
            p->close();
            return;
        }
    }
}

void widenColumnsToTexts(QAbstractItemView* view)
{
    QHeaderView* header = nullptr;
    if (auto* table = qobject_cast<QTableView*>(view))
        header = table->horizontalHeader();
    else if (auto* tree = qobject_cast<QTreeView*>(view))
        header = tree->header();
    if (!header)
        return;
    int last = header->count() - 1;
    while (last >= 0 && header->isSectionHidden(last))
        --last;
    for (int c = 0; c <= last; ++c) {
        const int laidOut = header->sectionSize(c);
        if (header->isSectionHidden(c))
            continue;
        const int needed = std::max(view->sizeHintForColumn(c), header->isHidden() ? 0 : header->sectionSizeHint(c));
        if (needed <= laidOut)
            continue;
        // A stretched last column would be held to the view's width: it
        // then keeps its texts' width and the view scrolls.
        if (c == last && header->stretchLastSection())
            header->setStretchLastSection(false);
        header->resizeSection(c, needed);
    }
}

namespace {

// Lays out, from w up to its host, what a change of a control's size has only
// marked to be laid out later: the minimum sizes read next are the new ones.
void layOutNow(QWidget* w, const QWidget* host)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (QLayout* l = p->layout())
            l->activate();
        if (p == host)
            return;
    }
}

}  // namespace

void growToContents(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        auto* sub = qobject_cast<QMdiSubWindow*>(p);
        if (!sub && !p->isWindow())
            continue;
        // A frame already shown keeps the minimum it was laid out with
        // until its content is laid out again.
        layOutNow(w, p);
        p->resize(p->size().expandedTo(p->minimumSizeHint()));
        // Grown past the area's edge, it moves back in.
        if (sub)
            fitIntoArea(sub, sub->mdiArea());
        return;
    }
}

}  // namespace vx::ui
