#include "platform/ui/window_fit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>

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

QRect widestFreeColumn(const QRect& room, const QList<QRect>& taken, int top, int bottom)
{
    // The columns the rows are taken in, left to right.
    QList<QPair<int, int>> spans;
    for (const QRect& r : taken)
        if (!r.isEmpty() && r.top() <= bottom && r.bottom() >= top)
            spans.append({r.left(), r.right()});
    std::sort(spans.begin(), spans.end());
    QRect best;
    int from = room.left();
    auto consider = [&](int right) {
        if (right - from + 1 > best.width())
            best = QRect(QPoint(from, top), QPoint(right, bottom));
    };
    for (const auto& [left, right] : spans) {
        if (left > from)
            consider(std::min(left - 1, room.right()));
        from = std::max(from, right + 1);
    }
    if (from <= room.right())
        consider(room.right());
    return best;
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
    // A content that cannot shrink that far scrolls inside the frame.
    const QSize minimum = sub->minimumSizeHint().expandedTo(sub->minimumSize());
    QRect r = fitted;
    if (minimum.width() > fitted.width() || minimum.height() > fitted.height()) {
        const QSize frame = sub->size() - (sub->widget() ? sub->widget()->size() : sub->size());
        if (QScrollArea* scroll = scrollWhatDoesNotFit(sub->widget()); scroll && scroll->widget()) {
            // Where there is room, the frame takes the scroll bar beside
            // the content rather than scrolling it both ways.
            const QSize inner = scroll->widget()->minimumSizeHint().expandedTo(scroll->widget()->minimumSize());
            const QSize needed = inner + frame.expandedTo(QSize(0, 0));
            QSize size = r.size();
            if (needed.height() > size.height())
                size.setWidth(std::max(size.width(),
                                       std::min(room.width(), needed.width() + scroll->verticalScrollBar()->sizeHint().width())));
            if (needed.width() > size.width())
                size.setHeight(std::max(size.height(), std::min(room.height(), needed.height() +
                                                                    scroll->horizontalScrollBar()->sizeHint().height())));
            r = fitRect(QRect(r.topLeft(), size), room);
        }
    }
    // What still cannot shrink keeps its minimum: then it is at least
    // brought to the area's top left, where its close button is reachable.
    r.setSize(r.size().expandedTo(sub->minimumSizeHint().expandedTo(sub->minimumSize())));
    r = QRect(QPoint(std::max(0, std::min(r.left(), room.right() - r.width() + 1)),
                     std::max(0, std::min(r.top(), room.bottom() - r.height() + 1))),
              r.size());
    sub->setGeometry(r);
}

namespace {

const char* const kScrollName = "WindowScroll";

QScrollArea* windowScroll(const QWidget* content)
{
    return content ? content->findChild<QScrollArea*>(QLatin1String(kScrollName), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

// Qt's own dialogs keep their own sizes (a message box fixes its size on
// every show) and a main window's layout is its docks and bars.
bool keepsItsOwnLayout(const QWidget* w)
{
    return qobject_cast<const QMainWindow*>(w) || qobject_cast<const QMessageBox*>(w) ||
           qobject_cast<const QFileDialog*>(w) || qobject_cast<const QMdiSubWindow*>(w) ||
           qobject_cast<const QScrollArea*>(w);
}

}  // namespace

void showInScroll(QScrollArea* scroll, QWidget* w)
{
    if (!scroll || !w || !scroll->widget() || !scroll->widget()->isAncestorOf(w))
        return;
    // The place being typed at first, then the whole box where it fits.
    scroll->ensureWidgetVisible(w);
    const QRect r(w->mapTo(scroll->widget(), QPoint(0, 0)), w->size());
    const QSize view = scroll->viewport()->size();
    if (r.width() <= view.width() && r.height() <= view.height())
        scroll->ensureVisible(r.x() + r.width() / 2, r.y() + r.height() / 2, (r.width() + 1) / 2, (r.height() + 1) / 2);
}

FocusScrollArea::FocusScrollArea(QWidget* parent) : QScrollArea(parent)
{
    m_focus = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The focus only coming back from the frame or with the activation.
        if (!old || old->isAncestorOf(this))
            return;
        showInScroll(this, now);
    });
}

FocusScrollArea::~FocusScrollArea() { QObject::disconnect(m_focus); }

namespace {

// A window that scrolls keeps the limits it sets on itself later (a fixed
// size, a minimum) on its scrolled part, and its frame fits again.
class ScrolledLimits : public QObject {
public:
    ScrolledLimits(QWidget* content, QScrollArea* scroll) : QObject(scroll), m_content(content), m_scroll(scroll)
    {
        content->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_content && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) && !m_queued) {
            m_queued = true;
            QTimer::singleShot(0, this, [this] {
                m_queued = false;
                keepInside();
            });
        }
        return false;
    }

private:
    void keepInside()
    {
        QWidget* content = m_content;
        QWidget* inner = m_scroll ? m_scroll->widget() : nullptr;
        if (!content || !inner)
            return;
        const QSize unlimited(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (content->minimumSize().isNull() && content->maximumSize() == unlimited)
            return;
        inner->setMinimumSize(content->minimumSize());
        inner->setMaximumSize(content->maximumSize());
        content->setMinimumSize(0, 0);
        content->setMaximumSize(unlimited);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(content->parentWidget())) {
            if (QLayout* l = sub->layout()) {
                l->invalidate();
                l->activate();
            }
            fitIntoArea(sub, sub->mdiArea());
        } else if (content->isWindow()) {
            fitWindowToScreen(content);
        }
    }

    QPointer<QWidget> m_content;
    QPointer<QScrollArea> m_scroll;
    bool m_queued = false;
};

}  // namespace

QScrollArea* scrollWhatDoesNotFit(QWidget* content)
{
    if (!content || keepsItsOwnLayout(content))
        return nullptr;
    if (QScrollArea* done = windowScroll(content))
        return done;
    // The box the user is in keeps the keyboard through the move.
    QPointer<QWidget> focus = content->focusWidget();
    const bool hadFocus = focus && focus->hasFocus();
    // Made inside the window first, so the boxes moved into it stay in the
    // window's Tab order. A box reached by the keys, or given the focus, is
    // scrolled into view.
    auto* scroll = new FocusScrollArea(content);
    scroll->setObjectName(QLatin1String(kScrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget;
    inner->setObjectName(content->objectName() + QStringLiteral("_Content"));
    scroll->setWidget(inner);
    // Boxes a window moved out of its own rectangle stay out of view.
    const QRect used = content->childrenRect() & content->rect();
    if (QLayout* layout = content->layout())
        inner->setLayout(layout);  // takes the layout and the boxes in it
    else
        inner->setMinimumSize(used.right() + 1, used.bottom() + 1);
    // Boxes placed by their coordinates keep them.
    for (QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != scroll && !child->isWindow()) {
            const bool shown = !child->isHidden();
            const QRect place = child->geometry();
            child->setParent(inner);
            child->setGeometry(place);
            child->setVisible(shown);
        }
    // The content's own limits are its scrolled part's now.
    inner->setMinimumSize(inner->minimumSize().expandedTo(content->minimumSize()));
    inner->setMaximumSize(content->maximumSize());
    content->setMinimumSize(0, 0);
    content->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    scroll->show();
    // Its frame reads the new minimum at once.
    outer->activate();
    content->updateGeometry();
    if (QWidget* frame = content->parentWidget(); frame && frame->layout())
        frame->layout()->activate();
    new ScrolledLimits(content, scroll);
    if (hadFocus && focus)
        focus->setFocus(Qt::OtherFocusReason);
    return scroll;
}

QSize neededSize(const QWidget* window)
{
    if (!window)
        return {};
    const auto* sub = qobject_cast<const QMdiSubWindow*>(window);
    const QWidget* content = sub ? sub->widget() : window;
    const QScrollArea* scroll = windowScroll(content);
    QSize needed = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (!scroll || !scroll->widget())
        return needed;
    // What the scrolled content needs, with the frame around it.
    const QSize frame = window->size() - scroll->viewport()->size();
    return needed.expandedTo(scroll->widget()->minimumSizeHint().expandedTo(scroll->widget()->minimumSize()) + frame);
}

QRect workArea(const QWidget* window)
{
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void fitWindowToScreen(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    const QRect available = workArea(window);
    if (available.isEmpty())
        return;
    QRect inner = available.adjusted(0, 0, -kFrameAllowanceWidth, -kFrameAllowanceHeight);
    if (inner.isEmpty())
        inner = available;
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (minimum.width() > inner.width() || minimum.height() > inner.height() || window->width() > inner.width() ||
        window->height() > inner.height()) {
        const QSize wanted = window->size();
        if (minimum.width() > inner.width() || minimum.height() > inner.height())
            if (QScrollArea* scroll = scrollWhatDoesNotFit(window)) {
                // A window of a fixed size is fixed to its content: the scroll bars need room.
                if (window->maximumSize().width() < inner.width() || window->maximumSize().height() < inner.height())
                    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                if (window->minimumSize().width() > inner.width() || window->minimumSize().height() > inner.height())
                    window->setMinimumSize(0, 0);
                // A scroll bar takes room across the direction that does not scroll.
                QSize grown = wanted;
                if (wanted.height() > inner.height())
                    grown.rwidth() += scroll->verticalScrollBar()->sizeHint().width();
                if (wanted.width() > inner.width())
                    grown.rheight() += scroll->horizontalScrollBar()->sizeHint().height();
                window->resize(grown.boundedTo(inner.size()));
            }
        window->resize(window->size().boundedTo(inner.size()));
    }
    const QRect frame = window->frameGeometry();
    const QRect onScreen = fitRect(frame, available);
    if (onScreen.topLeft() != frame.topLeft())
        window->move(window->pos() + (onScreen.topLeft() - frame.topLeft()));
}

namespace {

// Fits each window as it is shown, and a sub-window again whenever its
// frame is given a size its content cannot take (maximised, or the work
// area made smaller).
class WindowFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Wheel)
            return wheelOverABoxNotInUse(o, static_cast<QWheelEvent*>(e));
        if (e->type() == QEvent::Polish)
            takesNoFocusFromTheWheel(o);
        if (e->type() != QEvent::Show && e->type() != QEvent::Resize)
            return false;
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            // Looked at once the frame has laid its content out.
            QPointer<QMdiSubWindow> guard(sub);
            QTimer::singleShot(0, sub, [guard] {
                QWidget* content = guard ? guard->widget() : nullptr;
                if (!content || !guard->isVisible() || !content->isVisible())
                    return;
                const QSize minimum = content->minimumSizeHint().expandedTo(content->minimumSize());
                bool cut = content->width() < minimum.width() || content->height() < minimum.height();
                // Maximised, a frame that cannot shrink stands out of the area.
                const QMdiArea* area = guard->mdiArea();
                const QSize room = area ? area->viewport()->size() : QSize();
                const bool maximised = area && guard->isMaximized();
                if (maximised)
                    cut = cut || guard->width() > room.width() || guard->height() > room.height();
                if (cut && scrollWhatDoesNotFit(content) && maximised)
                    guard->setGeometry(QRect(QPoint(0, 0), room));
            });
            return false;
        }
        if (e->type() != QEvent::Show || !w->isWindow())
            return false;
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool && type != Qt::Sheet)
            return false;
        if (qobject_cast<QMainWindow*>(w))
            return false;  // the main windows place themselves
        fitWindowToScreen(w);
        return false;
    }

private:
    // The desktop puts the user in a drop-down the wheel passes over (their
    // focus policy by default): these boxes take the focus by click and Tab only.
    static void takesNoFocusFromTheWheel(QObject* o)
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->focusPolicy() == Qt::WheelFocus && (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)))
            w->setFocusPolicy(Qt::StrongFocus);
    }

    // A wheel turned to scroll a window would otherwise change every drop-down
    // and number box that passes under the pointer, and a save would keep
    // the change unseen: only the box the user is in takes it; over any
    // other, the turn scrolls what holds the box.
    static bool wheelOverABoxNotInUse(QObject* o, QWheelEvent* e)
    {
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        QWidget* box = nullptr;
        for (QWidget* p = w; p && !box && (p == w || p == w->parentWidget()); p = p->parentWidget())
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))
                box = p;  // the box itself, or the line it is typed in
        // In use: the box, or the line typed in it, has the focus.
        if (!box || box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()))
            return false;
        for (QWidget* p = box->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
                QWidget* view = area->viewport();
                QWheelEvent turn(view->mapFromGlobal(e->globalPosition()), e->globalPosition(), e->pixelDelta(),
                                 e->angleDelta(), e->buttons(), e->modifiers(), e->phase(), e->inverted(),
                                 e->source());
                QCoreApplication::sendEvent(view, &turn);
                break;
            }
        e->accept();
        return true;
    }
};

}  // namespace

void fitEveryWindow()
{
    auto* app = qApp;
    const QString name = QStringLiteral("WindowFitter");
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* fitter = new WindowFitter(app);
    fitter->setObjectName(name);
    app->installEventFilter(fitter);
}

QWidget* hostWindow(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(p) || p->isWindow())
            return p;
    return nullptr;
}

void closeHostWindow(QWidget* w)
{
    if (QWidget* host = hostWindow(w))
        closeWithoutQuestion(host);
}

namespace {
const char* const kClosingItself = "vxClosingWithoutQuestion";
}

void closeWithoutQuestion(QWidget* frame)
{
    if (!frame)
        return;
    QPointer<QWidget> alive = frame;
    frame->setProperty(kClosingItself, true);
    frame->close();
    // A frame that refused to close asks again next time.
    if (alive)
        alive->setProperty(kClosingItself, QVariant());
}

bool closingWithoutQuestion(const QWidget* frame) { return frame && frame->property(kClosingItself).toBool(); }

void hideHostWindow(QWidget* w)
{
    if (QWidget* host = hostWindow(w))
        host->hide();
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

void fitColumnsToView(QTableView* view, int fill, const QList<QPair<int, int>>& widths, int minimum)
{
    QHeaderView* header = view->horizontalHeader();
    // The widths add up to the viewport: a stretched last column would undo them.
    header->setStretchLastSection(false);
    int others = 0;
    for (const auto& [column, width] : widths) {
        if (column == fill || header->isSectionHidden(column))
            continue;
        // (QTableView keeps the size hint its base makes public.)
        const int texts = static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column);
        const int needed = std::max(texts, header->isHidden() ? 0 : header->sectionSizeHint(column));
        const int w = std::max(width, needed);
        header->resizeSection(column, w);
        others += w;
    }
    header->resizeSection(fill, std::max(minimum, view->viewport()->width() - others));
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
        // A window not shown yet (a sub-window's content before it is put
        // into its frame) is fitted when it is shown, where it is shown.
        if (!sub && !p->isVisible())
            return;
        // A frame already shown keeps the minimum it was laid out with
        // until its content is laid out again.
        layOutNow(w, p);
        if (QScrollArea* scroll = windowScroll(sub ? sub->widget() : p))
            if (QWidget* inner = scroll->widget())
                if (QLayout* l = inner->layout())
                    l->activate();
        p->resize(p->size().expandedTo(neededSize(p)));
        // Grown past the area's edge, it moves back in and scrolls.
        if (sub)
            fitIntoArea(sub, sub->mdiArea());
        else
            fitWindowToScreen(p);
        return;
    }
}

}  // namespace vx::ui
