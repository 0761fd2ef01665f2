#pragma once
// Windows that fit where they are shown: the first main window's share of
// the screen, a stored or designed place brought back onto the work area,
// and the close of a window whatever frame hosts it.

#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QRect>
#include <QScrollArea>

class QAbstractItemView;
class QMdiArea;
class QMdiSubWindow;
class QSize;
class QTableView;
class QWidget;

namespace vx::ui {

// The main window of a first start: most of the work area, centred on it.
QRect firstWindowRect(const QRect& available);

// wanted shrunk to the area's size and moved so that all of it lies on the
// area; a rectangle that already lies on it is returned unchanged.
QRect fitRect(const QRect& wanted, const QRect& area);

// The widest stretch of room, across the rows top to bottom, that none of
// taken covers; an empty rectangle when every column is covered.
QRect widestFreeColumn(const QRect& room, const QList<QRect>& taken, int top, int bottom);

// The main window's frame (title bar and borders) is drawn by the window
// manager around the geometry Qt is given: this much is kept free for it.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 40;

// A top-level window's wanted geometry fitted onto the screen work area,
// with room left for the window manager's frame.
QRect fitToScreen(const QRect& wanted, const QRect& available);

// The sub-window shrunk and moved so that it lies inside the area's
// viewport; a content that cannot shrink that far scrolls. Nothing happens
// while the viewport has no size of its own yet.
void fitIntoArea(QMdiSubWindow* sub, const QMdiArea* area);

// The content of a window that needs more room than it is given scrolls:
// its layout (or the boxes placed in it) moves into a scroll area inside it,
// which brings the box that gets the keyboard focus into view, so that the
// window's buttons stay reachable by keys. Done once; returns the scroll
// area, or null for windows that keep their own layout (main windows,
// message boxes, file dialogs).
QScrollArea* scrollWhatDoesNotFit(QWidget* content);

// The box w, inside the scroll area's content, scrolled into view: the
// place being typed at, and all of the box where it fits.
void showInScroll(QScrollArea* scroll, QWidget* w);

// A scroll area that brings the box of its content that gets the keyboard
// focus into view, except when the focus only comes back from its window's
// frame or with the window's activation (a press on a button that takes no
// focus passes it through the frame, and the button must stay under the
// pointer). It stops following the focus as its own destruction begins: the
// focus a drop-down inside it hands back as it closes, while the area's parts
// are being deleted, never reaches a half-gone area.
class FocusScrollArea : public QScrollArea {
public:
    explicit FocusScrollArea(QWidget* parent = nullptr);
    ~FocusScrollArea() override;

private:
    QMetaObject::Connection m_focus;
};

// What the window (or sub-window) needs to show its content without
// scrolling, also once it scrolls.
QSize neededSize(const QWidget* window);

// The work area of the screen the window is on (the primary one before it
// has one).
QRect workArea(const QWidget* window);

// A top-level window no larger than the screen's work area, with room left
// for the window manager's frame, and moved onto it; a content that needs
// more room scrolls.
void fitWindowToScreen(QWidget* window);

// From now on every window of the application fits where it is shown,
// however it is opened: a top-level window or dialog the screen's work area
// as it is shown, an MDI sub-window its area also when maximised. Main
// windows place themselves. Each program calls it once after making its
// application object.
void fitEveryWindow();

// The window that holds w: its MDI sub-window, else its own window.
QWidget* hostWindow(QWidget* w);
// Closes the window that holds w.
void closeHostWindow(QWidget* w);
// Closes frame as the window's own end (its OK, a refusal that unloads it):
// a close box that asks first (askBeforeClosing) does not ask then.
void closeWithoutQuestion(QWidget* frame);
// True while closeWithoutQuestion closes frame.
bool closingWithoutQuestion(const QWidget* frame);
// Hides the window that holds w; it stays loaded, to be shown again.
void hideHostWindow(QWidget* w);

// The shown columns of a grid or tree widened where a text (or heading)
// needs more than the column has; a column is never made narrower than laid
// out, and a hidden one stays hidden. Call it after filling the view.
void widenColumnsToTexts(QAbstractItemView* view);

// A grid's columns laid out to its viewport: each column of widths
// (column, width) gets its width, widened where its texts or heading need
// more, and the column fill takes what they leave (at least minimum). Every
// column stays in view while the viewport holds the others; a longer text in
// fill is cut at the column's edge instead of pushing the others out. Call it
// after filling the view and whenever its viewport changes size.
void fitColumnsToView(QTableView* view, int fill, const QList<QPair<int, int>>& widths, int minimum = 40);

// The window that holds w (its MDI sub-window, else its own window) grows
// to what its contents need now; it never shrinks. A sub-window grown past
// its area's edge is moved back inside.
void growToContents(QWidget* w);

}  // namespace vx::ui
