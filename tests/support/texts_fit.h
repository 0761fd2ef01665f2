#pragma once
// Whether a window's texts fit their controls and its buttons say what they
// do: a table test opens windows and collects, for every visible label,
// button, tab, frame title and combo item, what would be cut off.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace vx::test {


// The part of w that its parents up to the window's frame leave visible, in
// w's coordinates: a control placed past its frame's edge is cut by the frame.
inline QRect shownRect(QWidget* w, QWidget* window)
{
    QRect r = w->rect();
    for (QWidget* p = w->parentWidget(); p && r.isValid(); p = p->parentWidget()) {
        r = r.intersected(QRect(w->mapFrom(p, QPoint(0, 0)), p->size()));
        if (p == window)
            break;
    }
    return r;
}

inline QString plain(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument d;
        d.setHtml(text);
        return d.toPlainText();
    }
    return text;
}

// The room a button's style leaves for its caption, and what the caption
// with its icon needs there.
struct CaptionRoom {
    int room = 0;
    int needed = 0;
};

inline CaptionRoom captionRoom(QAbstractButton* b, const QRect& shown)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.rect = shown;
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    const QFontMetrics fm = b->fontMetrics();
    CaptionRoom c;
    c.needed = fm.size(Qt::TextShowMnemonic, b->text()).width();
    const int iconWidth = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    if (qobject_cast<QCheckBox*>(b)) {
        c.room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).width();
    } else if (qobject_cast<QRadioButton*>(b)) {
        c.room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b).width();
    } else if (qobject_cast<QPushButton*>(b)) {
        c.room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
        c.needed += iconWidth;
    } else {
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        c.room = shown.width() - 2 * frame;
        if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            c.needed += iconWidth;
    }
    c.room -= 2;  // the focus frame's margin inside the contents
    return c;
}

inline bool showsText(QAbstractButton* b)
{
    if (b->text().isEmpty())
        return false;
    auto* t = qobject_cast<QToolButton*>(b);
    return !t || t->toolButtonStyle() != Qt::ToolButtonIconOnly || t->icon().isNull();
}

enum class Look { TextsFit, ButtonsNamed };

// The cells of an item view (grid, list or tree) whose text its column cuts,
// and the header captions their sections cut: each as "what" for fault.
// Cells with a control of their own are the control's business.
template <typename Fault>
void collectViewFaults(QAbstractItemView* v, const Fault& fault)
{
    QAbstractItemModel* m = v->model();
    if (!m)
        return;
    if (auto* h = qobject_cast<QHeaderView*>(v)) {
        if (h->orientation() != Qt::Horizontal)
            return;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i))
                continue;
            const QString text = m->headerData(i, Qt::Horizontal).toString();
            const int needed = h->fontMetrics().horizontalAdvance(text) + 2 * margin;
            if (!text.isEmpty() && h->sectionSize(i) < needed)
                fault(QStringLiteral("heading \"%1\" needs %2 pixels, has %3").arg(text).arg(needed).arg(h->sectionSize(i)));
        }
        return;
    }
    const auto* tree = qobject_cast<QTreeView*>(v);
    // Depth first over the shown rows, as far as a window shows them at once.
    int seen = 0;
    std::function<void(const QModelIndex&)> rows = [&](const QModelIndex& parent) {
        for (int r = 0; r < m->rowCount(parent) && seen < 300; ++r, ++seen) {
            for (int c = 0; c < m->columnCount(parent); ++c) {
                const QModelIndex i = m->index(r, c, parent);
                QRect room = v->visualRect(i);
                if (room.isEmpty() || v->indexWidget(i))
                    continue;
                // A list's entry is cut by the list itself, however far it scrolls.
                if (qobject_cast<QListView*>(v))
                    room.setRight(std::min(room.right(), v->viewport()->width() - 1));
                const QString text = i.data(Qt::DisplayRole).toString();
                if (text.trimmed().isEmpty())
                    continue;
                QStyleOptionViewItem opt;
                opt.initFrom(v);
                opt.font = i.data(Qt::FontRole).isValid() ? qvariant_cast<QFont>(i.data(Qt::FontRole)) : v->font();
                opt.fontMetrics = QFontMetrics(opt.font);
                opt.rect = room;
                const int needed = v->itemDelegateForIndex(i)->sizeHint(opt, i).width();
                // A grid that wraps its words shows a longer text whole on
                // more lines, as long as its row holds them.
                if (const auto* table = qobject_cast<QTableView*>(v); table && table->wordWrap() && room.width() < needed) {
                    const int margin = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
                    const QRect textRoom = room.adjusted(margin, 0, -margin, 0);
                    const QRect wrapped =
                        opt.fontMetrics.boundingRect(QRect(0, 0, textRoom.width(), 1 << 20), Qt::TextWordWrap, text);
                    if (wrapped.width() <= textRoom.width() && wrapped.height() <= textRoom.height())
                        continue;
                }
                if (room.width() < needed)
                    fault(QStringLiteral("cell %1,%2 \"%3\" needs %4 pixels, has %5")
                              .arg(r).arg(c).arg(text).arg(needed).arg(room.width()));
            }
            if (tree && tree->isExpanded(m->index(r, 0, parent)))
                rows(m->index(r, 0, parent));
        }
    };
    rows(QModelIndex());
}

// Each fault as "window/control: what", so that a failure names the control.
// Controls inside leftOut (a work area checked window by window) are passed over.
inline void collectFaults(QWidget* window, const QString& windowName, Look look, std::set<std::string>& faults,
                          const QWidget* leftOut = nullptr)
{
    auto fault = [&](QWidget* w, const QString& what) {
        QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (QWidget* p = w->parentWidget(); p && p != window && !p->objectName().isEmpty())
            name = p->objectName() + u'.' + name;
        faults.insert(QString(windowName + u'/' + name + u": " + what).toStdString());
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || qobject_cast<QMdiSubWindow*>(w) || (leftOut && (w == leftOut || leftOut->isAncestorOf(w))))
            continue;
        // Controls inside the item views' editors and the combos' own parts are the views' business.
        if (qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        // A control its frame hides whole is not seen.
        const QRect shown = shownRect(w, window->parentWidget() ? window->parentWidget() : window);
        if (shown.isEmpty() && !w->rect().isEmpty())
            continue;
        if (look == Look::ButtonsNamed) {
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && !showsText(b) && b->toolTip().trimmed().isEmpty())
                fault(b, QStringLiteral("a button with neither caption nor tool tip"));
            continue;
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull())
                continue;
            const QString text = plain(l->text(), l->textFormat());
            const int inner = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
            const int room = inner - (l->width() - shown.width());
            if (l->wordWrap()) {
                const int height = l->heightForWidth(l->width());
                if (height > shown.height() || room < l->fontMetrics().horizontalAdvance(text.section(u' ', 0, 0)))
                    fault(l, QStringLiteral("\"%1\" wrapped needs %2 pixels high, has %3").arg(text).arg(height).arg(shown.height()));
            } else {
                const int needed = l->fontMetrics().size(0, text).width();
                if (room < needed)
                    fault(l, QStringLiteral("\"%1\" needs %2 pixels, has %3").arg(text).arg(needed).arg(room));
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!showsText(b))
                continue;
            const CaptionRoom c = captionRoom(b, shown);
            if (c.room < c.needed)
                fault(b, QStringLiteral("\"%1\" needs %2 pixels, has %3").arg(b->text()).arg(c.needed).arg(c.room));
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            const int space = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
            for (int i = 0; i < t->count(); ++i) {
                if (!t->isTabVisible(i))
                    continue;
                const int needed = t->fontMetrics().size(Qt::TextShowMnemonic, t->tabText(i)).width() + space +
                                   (t->tabIcon(i).isNull() ? 0 : t->iconSize().width() + 4);
                if (t->tabRect(i).width() < needed)
                    fault(t, QStringLiteral("tab \"%1\" needs %2 pixels, has %3").arg(t->tabText(i)).arg(needed).arg(t->tabRect(i).width()));
            }
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty()) {
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
            if (label.right() > shown.right())
                fault(g, QStringLiteral("title \"%1\" needs %2 pixels, has %3").arg(g->title()).arg(label.right() + 1).arg(shown.right() + 1));
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            collectViewFaults(v, [&](const QString& what) { fault(v, what); });
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            opt.rect = shown;
            opt.editable = c->isEditable();
            opt.subControls = QStyle::SC_All;
            const int room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width() - 2;
            for (int i = 0; i < c->count(); ++i) {
                const QString text = c->itemText(i);
                if (text.isEmpty())
                    continue;
                const int needed = c->fontMetrics().horizontalAdvance(text) +
                                   (c->itemIcon(i).isNull() ? 0 : c->iconSize().width() + 4);
                if (room < needed)
                    fault(c, QStringLiteral("item \"%1\" needs %2 pixels, has %3").arg(text).arg(needed).arg(room));
            }
        }
    }
}

}  // namespace vx::test
