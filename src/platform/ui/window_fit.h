#pragma once
// Windows that fit where they are shown: the first main window's share of
// the screen, a stored or designed place brought back onto the work area,
// and the close of a window whatever frame hosts it.

#include <QRect>

class QAbstractItemView;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace vx::ui {

// The main window of a first start: most of the work area, centred on it.
QRect firstWindowRect(const QRect& available);

// wanted shrunk to the area's size and moved so that all of it lies on the
// area; a rectangle that already lies on it is returned unchanged.
QRect fitRect(const QRect& wanted, const QRect& area);

// The main window's frame (title bar and borders) is drawn by the window
// manager around the geometry Qt is given: this much is kept free for it.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 40;

// A top-level window's wanted geometry fitted onto the screen work area,
// with room left for the window manager's frame.
QRect fitToScreen(const QRect& wanted, const QRect& available);

// The sub-window shrunk (down to what its content allows) and moved so that
// it lies inside the area's viewport. Nothing happens while the viewport has
// no size of its own yet.
void fitIntoArea(QMdiSubWindow* sub, const QMdiArea* area);

// Closes the window that holds w: its MDI sub-window, else its own window.
void closeHostWindow(QWidget* w);

// The shown columns of a grid or tree widened where a text (or heading)
// needs more than the column has; a column is never made narrower than laid
// out, and a hidden one stays hidden. Call it after filling the view.
void widenColumnsToTexts(QAbstractItemView* view);

// The window that holds w (its MDI sub-window, else its own window) grows
// to what its contents need now; it never shrinks. A sub-window grown past
// its area's edge is moved back inside.
void growToContents(QWidget* w);

}  // namespace vx::ui
