#include "platform/ui/window_fit.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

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

namespace {

class EscapeCloser : public QObject {
public:
    explicit EscapeCloser(QMdiSubWindow* sub) : QObject(sub), m_sub(sub) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_sub || e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Escape || k->modifiers() != Qt::NoModifier)
            return false;
        m_sub->close();
        return true;
    }

private:
    QMdiSubWindow* m_sub;
};

}  // namespace

void closeDialogOnEscape(QMdiSubWindow* sub)
{
    if (sub)
        sub->installEventFilter(new EscapeCloser(sub));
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

}  // namespace vx::ui
