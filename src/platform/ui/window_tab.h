#pragma once
// Tab through a window as the user reads it: a window opened with the focus
// gives it to its first box, Tab goes from box to box and never stays inside
// a grid or a multi-line box.

class QAbstractButton;
class QAbstractItemView;
class QWidget;

namespace vx::ui {

// How Tab treats a grid. Stop: the grid is one box, the arrows move in it.
// Cells: Tab and Shift+Tab step through its shown cells in reading order,
// the widgets shown in cells included, and a cell being edited takes what
// was typed before Tab moves on. Either way Tab after the last cell, and
// Shift+Tab before the first, go on to the window's next or previous box.
enum class GridTab { Stop, Cells };
void followGridTab(QAbstractItemView* grid, GridTab how);

// Tab through window in reading order: its boxes in the order its layouts
// place them (rows from the top, each from the left; a tab control's tabs
// before its pages), unless the window keeps its own order; every grid
// walked cell by cell where its own editing is on, one box otherwise,
// unless followGridTab chose already; and every multi-line box passes Tab
// on. Call it once the window has its boxes.
void followTabRule(QWidget* window);

// The window's Tab order is the order its boxes were made in, by design
// (a sketch whose first box is not the top left one).
void keepOwnTabOrder(QWidget* window);

// The focus to the box the window gave it itself, else to the first box
// that takes typing in Tab order, else to the first control, else to the
// window itself.
void focusFirstBox(QWidget* window);

// Enter that no control of window takes (a line box, a list, a button
// without a default of its own) clicks button, as a dialog's default button.
void enterClicks(QWidget* window, QAbstractButton* button);

}  // namespace vx::ui
