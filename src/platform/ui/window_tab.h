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
// that takes typing in Tab order (its text selected), else to the first
// control of its pages (the default button where that is a button; a tab
// control's tabs only when no other control is there), else to the window
// itself.
void focusFirstBox(QWidget* window);

// Enter that no control of window takes (a line box, a list) clicks
// button, as a dialog's default button; a focused command button takes
// Enter itself.
void enterClicks(QWidget* window, QAbstractButton* button);

// The one entry point of the keyboard rules, for every window and dialog
// however it opens (a child of the work area, exec, show): Tab as
// followTabRule; Enter clicks the focused command or tool button and,
// elsewhere where no control takes it, the window's default button
// (enterClicks's, else the push button marked default), a multi-line box
// and a grid's cells (their editors and the boxes shown in them) keeping
// theirs; and a window that opens as a window of its own gives the focus
// to its first box, at its first showing only: shown again, it keeps the
// box the user was in. Call it once the window has its boxes.
void followKeyRules(QWidget* window);

// The keyboard back in a box the window refused, its window brought to the
// front, the box scrolled into view and its text selected, so that what the
// user types replaces it.
void backToBox(QWidget* box);

}  // namespace vx::ui
